// Changes a dialog announces while it handles another.
#include "RoutingUI_Utilities_ChildrenInHand.hpp"

#include "RoutingUI_Utilities.hpp"

#include <algorithm>

namespace Velt::RoutingUI {

// Finds the change a dialog should handle next. A child counts only while it reports an event to
// the owner and is not among those in hand; FirstChanged puts that test to each child in the
// caller's order, so the earliest wins.
bool ChildrenInHand::Changed(const UICOMP& owner, const UICOMP* child) const {
    return owner.ask_event(child) != 0 &&
           std::find(m_children.begin(), m_children.end(), child) == m_children.end();
}

const UICOMP* ChildrenInHand::FirstChanged(const UICOMP& owner,
                                           const std::vector<const UICOMP*>& order) const {
    for (const UICOMP* child : order)
        if (Changed(owner, child))
            return child;
    return nullptr;
}

} // namespace Velt::RoutingUI
