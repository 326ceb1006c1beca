// Changes a dialog announces while it handles another.
#pragma once

#include "ui/UICOMP.hpp"

#include <vector>

namespace Velt::RoutingUI {

// The children whose changes a dialog's running updates handle, outermost first. A change the
// dialog announces while it handles another (a method forced by the paths, a shape read from the
// picked segments) comes back into its update at once, with the first change still reported: the
// child in hand is skipped then, or the two would call each other for ever.
class ChildrenInHand {
public:
    // Whether the child reported a change to the owner that no running update handles yet.
    bool Changed(const UICOMP& owner, const UICOMP* child) const;
    // The first child of the order that Changed answers for; null when none.
    const UICOMP* FirstChanged(const UICOMP& owner, const std::vector<const UICOMP*>& order) const;
    // The child (null too) is in hand for as long as the hold lasts.
    class Hold {
    public:
        explicit Hold(std::vector<const UICOMP*>& children) : m_children(children) {}
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold() { m_children.pop_back(); }

    private:
        std::vector<const UICOMP*>& m_children;
    };
    [[nodiscard]] Hold Take(const UICOMP* child) {
        m_children.push_back(child);
        return Hold(m_children);
    }

private:
    std::vector<const UICOMP*> m_children;
};

} // namespace Velt::RoutingUI
