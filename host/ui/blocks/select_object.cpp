/*
 * Keeps the one object of a selection that may not have its block yet. Before Bind that is the tag
 * in m_initial, which reads as nothing once it no longer resolves. After Bind the block's own list
 * is read and written instead, and the block is looked up from its tag each time.
 */
#include "ui/blocks/SelectObject.hpp"

#include "base/ScriptedFailures.hpp"
#include "om/OM.hpp"
#include "ui/blocks/SelectionBlock.hpp"

namespace Velt {

UICOMP_selection* SELECT_OBJECT::Bound() const {
    return m_bound == NULL_TAG ? nullptr : dynamic_cast<UICOMP_selection*>(OM::ObjectOfTag(m_bound));
}

tag_t SELECT_OBJECT::GetValue() const {
    if (host::ScriptedEmpty("SELECT_OBJECT::GetValue"))
        return NULL_TAG;
    return Held();
}

tag_t SELECT_OBJECT::Held() const {
    if (m_bound == NULL_TAG)
        return OM::ObjectOfTag(m_initial) ? m_initial : NULL_TAG;
    const UICOMP_selection* block = Bound();
    return block && !block->ask_selected().empty() ? block->ask_selected().front() : NULL_TAG;
}

void SELECT_OBJECT::SetValue(tag_t object) {
    host::ScriptedRaise("SELECT_OBJECT::SetValue");
    if (m_bound == NULL_TAG) {
        m_initial = object;
        return;
    }
    if (UICOMP_selection* block = Bound()) {
        block->remove_all();
        if (object != NULL_TAG)
            block->insert(object);
    }
}

void SELECT_OBJECT::Bind(UICOMP_selection* block) {
    if (!block)
        return;
    const tag_t held = OM::ObjectOfTag(m_initial) ? m_initial : NULL_TAG;
    m_bound = block->Tag();
    block->set_many(false);
    // insert only appends, even with many off, so the old list has to go first.
    block->remove_all();
    if (held != NULL_TAG)
        block->insert(held);
}

} // namespace Velt
