// "Remove Discontinuity": the designer picks discontinuities of routing paths, as segments or as
// control points that carry discontinuity corners, and the host's Routing::RemoveDiscontinuityBuilder
// removes them when the framework's apply commits it. Whenever the selection changes, it is
// replaced by the objects the builder holds. Started by the host with the set of the user's
// preselected objects (a std::set<tag_t>, emptied here) as init object, or with none.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_RouteObjectCollector.hpp"
#include "ui/blocks/ValueBlocks.hpp"

namespace Velt::Routing {
class RemoveDiscontinuityBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_RemoveDiscontinuity(A, V)                                                            \
    A(ChildBlock<UICOMP_group>, m_groupDisc, GroupDisc, 0x80000000)                                          \
    A(ChildBlock<RouteObjectCollector>, m_discontinuityCorner, DiscontinuityCorner, 0x80000001)

VOXA_CLASS_ID(RemoveDiscontinuity)
class RemoveDiscontinuity : public UICOMP {
    VOXA_UI_CLASS(RemoveDiscontinuity, UICOMP, "Velt::RoutingUI::RemoveDiscontinuity", 0x80000002, KindUi,
                  VOXA_ATTRIBUTES_RemoveDiscontinuity)
public:
    // The attached builder; null when it is of another class.
    Routing::RemoveDiscontinuityBuilder* GetRemoveDiscontinuityBuilder();

    // A change of the discontinuity selection empties it and inserts the objects the builder
    // holds, in ascending tag order; a change of anything else does nothing. Always 1.
    OM::UpdateResult update() override;
    void set_default_configuration() override;

private:
    // The preselected objects, whatever they are, reach the builder as they stand (not filtered);
    // the caller's set is emptied first. A refused creation raises "Create
    // RemoveDiscontinuityBuilder failed" with the host's status. The tag array is freed on every
    // way out.
    void implement_init(void* initObject);
    // Of any block's pick: a segment of the work part is taken, whatever the flag held; a control
    // point (not an occurrence) is taken when it carries at least one discontinuity corner; anything
    // else is refused. The flag is written every time.
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
};

} // namespace Velt::RoutingUI
