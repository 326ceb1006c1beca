// Internal state of the link-selection managers, shared with the test-control API. Not for
// library code.
#pragma once

#include "selection/LinkSelection.hpp"

#include <map>
#include <memory>

namespace Velt::host {

struct LinkSelectionState {
    std::unique_ptr<UI::Comp::LinkSelectionManager> global =
        std::make_unique<UI::Comp::LinkSelectionManager>();
    // By the tag of the dialog that owns the manager.
    std::map<tag_t, std::unique_ptr<UI::Comp::LinkSelectionManager>> dialogs;
    bool associativeInterpart = true;
};

LinkSelectionState& linkSelection();

} // namespace Velt::host
