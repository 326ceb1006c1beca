#include "base/ScriptedFailures.hpp"
#include "journal/Builder.hpp"
#include "ui/blocks/SelectionBlock.hpp"

namespace Velt {

void UICOMP_selection::init(void* initObject) {
    UICOMP_widget::init(initObject);
    if (auto* binding = dynamic_cast<UI::FW::ISelectionBinding*>(GetBuilder()))
        binding->BindSelection(this);
    // An object the block starts with (a preselection, the object edited) counts as its last
    // pick, as if the user had just selected it.
    if (m_lastGesture == UIFW_GESTURE_RESET && !m_selected.empty()) {
        m_lastObject = m_selected.back();
        m_lastGesture = UIFW_GESTURE_OBJECT;
        m_lastSelected = m_selected;
    }
}

void UICOMP_selection::set_mask(int mask) {
    if (UIFW_git* git = ask_git())
        git->set_mask(mask);
}

} // namespace Velt

SEL_selection_p_t SEL_ask_selection_of(Velt::UICOMP_selection* component) {
    if (Velt::host::ScriptedEmpty("SEL_ask_selection_of"))
        return nullptr;
    return Velt::host::SelectionOfComponent(component);
}
