/*
 * Collects routing segments for a simplify-path builder that the route manager makes in the work
 * part. Preselected objects pass the same filter as picks before the builder is created, so both
 * ways in obey one rule. The builder is attached before the blocks are created, and OK then rests
 * on the builder's own validation.
 */
#include "RoutingUI_SimplifyPathUI.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/Base.hpp"
#include "part/Assembly.hpp"
#include "routing/PathCreation.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "routing/RouteSearch.hpp"
#include "routing/SimplifyPathBuilder.hpp"
#include "routing/StockQueries.hpp"

#include <set>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_SimplifyPathUI";
// The line the host's error of a failed builder creation names for this dialog.
constexpr int kCreateBuilderLine = 55;
// The kind of flexing that keeps a segment from being simplified.
constexpr int kFlexedKind = 32;

} // namespace

void SimplifyPathUI::implement_filter(UIFW_git_client*, tag_t candidate, bool* accept) {
    if (!accept) {
        ERROR_assertion_failed(kStem, __LINE__, "flag != NULL");
        return;
    }
    if (!*accept)
        return;
    *accept = ROUTE_is_segment(candidate) && !ROUTE_is_object_flexed(candidate, kFlexedKind) &&
              !ROUTE_IsEccentricLineSegment(candidate);
}

void SimplifyPathUI::implement_init(void* initObject) {
    HostTagArray accepted;
    auto* preselected = static_cast<std::set<tag_t>*>(initObject);
    if (preselected) {
        // The array has room for the whole set, but only kept objects advance the count: of five
        // preselected objects with two refused, the builder gets three. An empty set allocates
        // nothing and the count stays 0.
        if (!preselected->empty())
            accepted.items = static_cast<tag_t*>(SM_alloc(preselected->size() * sizeof(tag_t)));
        for (tag_t member : *preselected) {
            // Has to start true: this dialog's filter leaves a false flag alone, so a false start
            // would drop every object.
            bool keep = true;
            filter(nullptr, member, &keep);
            if (keep)
                accepted.items[accepted.count++] = member;
        }
        preselected->clear();
    }
    tag_t made = NULL_TAG;
    const int status = RouteManagerJournal()->CreateSimplifyPathBuilder(
        CONTEXT_ask_work_part(), accepted.count, accepted.items, &made);
    AttachCreatedBuilder<Routing::SimplifyPathBuilder>(this, status, made, "SimplifyPathBuilder", kStem,
                                                       kCreateBuilderLine);
    create_tree(initObject != nullptr);
}

void SimplifyPathUI::set_default_configuration() {
    set_title("Simplify Path");
    m_segmentCollector->set_with_group(true);
    m_segmentCollector->set_title("Segments to Simplify");
    m_segmentCollector->SetSelectionLabel("Select Routing Path");
    m_segmentCollector->SetSelectionTooltip("Routing Object");
    m_segmentCollector->SetSelectionCue("Select routing segments");
    m_segmentCollector->SetSelectionScope(SelectionScope::WorkPart);
    m_segmentCollector->SetRouteTypes(Routing::RouteTypeSegments);
    m_segmentCollector->SetSelectionMethod(RouteMethodPath);
}

bool SimplifyPathUI::okay() {
    // Without a builder OK stays off, as it does for any nonzero result of Validate.
    const JAX_BUILDER* builder = GetBuilder();
    return builder && builder->Validate() == 0;
}

} // namespace Velt::RoutingUI
