// A small owner of the placement-solutions and placement-location blocks, as Place Part holds
// them: both are its child blocks, built by the framework's tree.
#pragma once

#include "RoutingUI_PlacementSolutions.hpp"
#include "RoutingUI_RoutePlacePartSelection.hpp"
#include "control/hostsim.hpp"

#include <functional>

namespace Velt::RoutingUI::Testing {

#define VOXA_ATTRIBUTES_PlacementBlocksOwner(A, V)                                                           \
    A(ChildBlock<PlacementSolutions>, m_solutions, Solutions, 0x80000000)                                    \
    A(ChildBlock<RoutePlacePartSelection>, m_location, Location, 0x80000001)

VOXA_CLASS_ID(PlacementBlocksOwner)
class PlacementBlocksOwner : public UICOMP {
    VOXA_UI_CLASS(PlacementBlocksOwner, UICOMP, "Velt::RoutingUI::Testing::PlacementBlocksOwner", 0x80000002,
                  KindUi, VOXA_ATTRIBUTES_PlacementBlocksOwner)
public:
    // Counts the location block's and the solutions block's change events.
    OM::UpdateResult update() override;
    int locationEvents = 0;
    int solutionsEvents = 0;

private:
    void implement_init(void* initObject);
};

// Runs the owner with the user acting on its two blocks; answers the command's answer. Errors
// the blocks raise reach the caller.
int RunPlacementBlocks(hostsim::Host& host,
                       std::function<void(hostsim::Dialog& solutions, PlacementSolutions& block,
                                          RoutePlacePartSelection& location)>
                           user);

} // namespace Velt::RoutingUI::Testing
