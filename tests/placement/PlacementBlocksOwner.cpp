/*
 * Builds a dialog that holds the two blocks under test, counts the change events of each in
 * update(), and lets a caller's function act as the user before the dialog is cancelled.
 */
#include "PlacementBlocksOwner.hpp"

namespace Velt::RoutingUI::Testing {

VOXA_SCHEMA("Velt::RoutingUI::Testing::PlacementBlocksOwner")
VOXA_REGISTER_CLASS(PlacementBlocksOwner, VOXA_ATTRIBUTES_PlacementBlocksOwner)

void PlacementBlocksOwner::implement_init(void*) { create_tree(false); }

OM::UpdateResult PlacementBlocksOwner::update() {
    if (ask_event(m_location))
        ++locationEvents;
    if (ask_event(m_solutions))
        ++solutionsEvents;
    return OM::UpdateResult(1);
}

int RunPlacementBlocks(
    hostsim::Host& host,
    std::function<void(hostsim::Dialog&, PlacementSolutions&, RoutePlacePartSelection&)> user) {
    host.user().on(PlacementBlocksOwner::kFullName, [user](hostsim::Dialog& dialog) {
        hostsim::Dialog solutions = dialog.child("m_solutions");
        user(solutions, dynamic_cast<PlacementSolutions&>(solutions.component()),
             dynamic_cast<RoutePlacePartSelection&>(dialog.child("m_location").component()));
        // The user function has returned by now, so Cancel just ends the dialog; an exception from
        // it skips this line.
        return hostsim::Press::Cancel;
    });
    return host.framework().createCommand(PlacementBlocksOwner::kFullName);
}

} // namespace Velt::RoutingUI::Testing
