// "Simplify Path": the designer picks routing segments of existing paths, and the host's
// Routing::SimplifyPathBuilder simplifies their paths when the framework's apply commits it.
// Started by the host with the set of the user's preselected objects (a std::set<tag_t>, emptied
// here) as init object, or with none.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_RouteObjectCollector.hpp"

namespace Velt::Routing {
class SimplifyPathBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_SimplifyPathUI(A, V)                                                                 \
    A(ChildBlock<RouteObjectCollector>, m_segmentCollector, SegmentCollector, 0x80000000)

VOXA_CLASS_ID(SimplifyPathUI)
class SimplifyPathUI : public UICOMP {
    VOXA_UI_CLASS(SimplifyPathUI, UICOMP, "Velt::RoutingUI::SimplifyPathUI", 0x80000001, KindUi,
                  VOXA_ATTRIBUTES_SimplifyPathUI)
public:
    void set_default_configuration() override;
    // The builder's own check passes.
    bool okay() override;

private:
    // Each preselected object is offered to the dialog's own filter (the whole chain) in the set's
    // order; those it keeps reach the builder in that order. The caller's set is emptied, the
    // kept ones too. A refused creation raises "Create SimplifyPathBuilder failed" with the host's
    // status; the tag array is freed on every way out.
    void implement_init(void* initObject);
    // Of every block's pick: only a segment that is neither flexed nor an eccentric line segment
    // keeps the flag; an object an earlier filter refused stays refused, and is not asked about.
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
};

} // namespace Velt::RoutingUI
