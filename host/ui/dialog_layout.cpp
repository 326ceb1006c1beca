/*
 * Keeps, for each pair of block and side, the block it is attached to. Setting and asking share
 * one map keyed by that pair, so a later attachment on the same side replaces the earlier one.
 */
#include "base/ScriptedFailures.hpp"
#include "ui/DialogLayout.hpp"

void UIFW_dialog_layout::attach(Velt::UICOMP* block, Side side, Velt::UICOMP* target) {
    m_attachments[{block, side}] = target;
}

void UIFW_dialog_layout::set_left_attachment(Velt::UICOMP* block, Velt::UICOMP* target) {
    Velt::host::ScriptedRaise("UIFW_dialog_layout::set_left_attachment");
    if (target)
        m_attachments[{block, Left}] = target;
    else
        m_attachments.erase({block, Left});
}

UIFW_dialog_layout::Attachment UIFW_dialog_layout::ask_attachment(const Velt::UICOMP* block,
                                                                  Side side) const {
    // A pair stored with a null target still counts as found, so it differs from a pair that was
    // never attached.
    const auto found = m_attachments.find({block, side});
    return found == m_attachments.end() ? Attachment{} : Attachment{true, found->second};
}
