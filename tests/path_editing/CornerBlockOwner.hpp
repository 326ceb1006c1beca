// A small owner of the corner-type block, as Assign Corner holds it: the block is its child,
// built by the framework's tree, with the retain flags the run asks for.
#pragma once

#include "RoutingUI_CornerTypeUI.hpp"
#include "control/hostsim.hpp"

#include <functional>
#include <vector>

namespace Velt::RoutingUI::Testing {

#define VOXA_ATTRIBUTES_CornerBlockOwner(A, V) A(ChildBlock<CornerTypeUI>, m_corner, Corner, 0x80000000)

VOXA_CLASS_ID(CornerBlockOwner)
class CornerBlockOwner : public UICOMP {
    VOXA_UI_CLASS(CornerBlockOwner, UICOMP, "Velt::RoutingUI::Testing::CornerBlockOwner", 0x80000001, KindUi,
                  VOXA_ATTRIBUTES_CornerBlockOwner)
public:
    // The retain flags of the run, then the corner preference when the run asks for it.
    void set_default_configuration() override;
    // Records the block's four change flags after each of its changes.
    OM::UpdateResult update() override;

private:
    void implement_init(void* initObject);
};

// How the owner runs: the retain flags it gives the block, whether the block applies the
// routing corner preference, and the builder handed to the block (null: the block makes one).
struct CornerBlockRun {
    bool retain = false;
    bool applyPreference = false;
    Routing::CornerTypeBuilder* builder = nullptr;
};

// The block's change flags after a change: bend options, linear portion, radius, ratio.
struct CornerChangeFlags {
    bool bendOptions, linearPortion, radius, ratio;
};
// The flags seen since the run began.
const std::vector<CornerChangeFlags>& SeenChangeFlags();

// Runs the owner with the user acting on the block; answers the command's answer.
int RunCornerBlock(hostsim::Host& host, const CornerBlockRun& run,
                   std::function<void(hostsim::Dialog& block, CornerTypeUI& corner)> user);

} // namespace Velt::RoutingUI::Testing
