#include "ui/DialogLayout.hpp"

void UIFW_dialog_layout::attach(Velt::UICOMP* block, Side side, Velt::UICOMP* target) {
    m_attachments[{block, side}] = target;
}

UIFW_dialog_layout::Attachment UIFW_dialog_layout::ask_attachment(const Velt::UICOMP* block,
                                                                  Side side) const {
    const auto found = m_attachments.find({block, side});
    return found == m_attachments.end() ? Attachment{} : Attachment{true, found->second};
}
