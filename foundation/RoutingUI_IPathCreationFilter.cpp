/*
 * Resolves a pick to its work-part object and then puts that object through a chain of host
 * queries, where the first failing one rejects it. A pick without such an object skips the chain
 * and is judged as a possible interpart link instead. For a segment, the chain can call itself on
 * an end object lying close to the cursor.
 */
#include "RoutingUI_IPathCreationFilter.hpp"

#include "RoutingUI_Utilities.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "geom/Math.hpp"
#include "geom/View.hpp"
#include "part/Assembly.hpp"
#include "routing/Route.hpp"
#include "selection/LinkSelection.hpp"
#include "selection/Snap.hpp"
#include "ui/blocks/Widget.hpp"

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_IPathCreationFilter";

int EntityType(tag_t object) {
    int type = 0;
    RM_ask_entity_type(object, &type);
    return type;
}

// The model point under the cursor of the client's latest gesture, snapped onto the segment;
// false when the selection has no view or the cursor does not snap onto the segment.
bool CursorOnSegment(UIFW_git_client* client, tag_t segment, Math::Point3* model) {
    UIFW_git* git = client ? client->ask_git() : nullptr;
    if (!git)
        return false;
    const QVUI_selection_s* selection = git->ask_selection();
    INFER_PT_data_p_t inference =
        INFER_PT_create_data(segment, NULL_TAG, GIT_ask_snap_toggles_mask(selection), 0);
    // Frees the inference data on every way out, including the returns where snapping fails.
    struct Free {
        INFER_PT_data_p_t data;
        ~Free() { INFER_PT_free_data(data); }
    } release{inference};
    INFER_PT_set_vdc_pos(inference, DISPLAY_ask_tag_of_active_vseq(selection->viewNumber),
                         &selection->cursor);
    // The model point is written only once the cursor has been rectified, so callers may read it
    // only after a true result.
    return selection->view != NULL_TAG && INFER_PT_rectify_pos(inference) &&
           INFER_PT_ask_rectified_pos(inference, nullptr, model);
}

} // namespace

IPathCreationFilter::~IPathCreationFilter() = default;

tag_t IPathCreationFilter::GetWorkPartObject(tag_t object) {
    if (object == NULL_TAG)
        return NULL_TAG;
    if (!OCC_is_occurrence(object))
        return object;
    const tag_t inWork = ROUTE_ask_object_in_work(object);
    // The lookup can hand back another occurrence, which is no work-part object, so it counts as
    // having no counterpart.
    if (inWork == NULL_TAG || OCC_is_occurrence(inWork))
        return NULL_TAG;
    return inWork;
}

bool IPathCreationFilter::FilterPathCreationObject(UIFW_git_client* client, tag_t object) {
    const tag_t inWork = GetWorkPartObject(object);
    UI::Comp::LinkSelectionManager* links = UI::Comp::GetLinkSelectionManager(nullptr);
    // The link manager is tested before it is queried, so without one the pick is rejected. A link
    // already present for the object also rejects it.
    if (inWork == NULL_TAG) {
        // Only as a new interpart link.
        return !ROUTE_qtr3_is_being_dragged(object) && !FACET_is_body(object) && links &&
               !links->IsLinkPresent(object, SEL__ask_associative_interpart_toggle());
    }
    return IsValidPathCreationObject(client, inWork);
}

bool IPathCreationFilter::IsValidPathCreationObject(UIFW_git_client* client, tag_t object) {
    if (object == NULL_TAG) {
        ERROR_assertion_failed(kStem, 88, "%s", "object != NULL_TAG");
        return false;
    }
    // Occurrences leave here, so none of the later checks apply to them. FilterPathCreationObject
    // as written here passes none in, since GetWorkPartObject turns them into the null tag; the
    // branch serves direct calls and segment ends.
    if (OCC_is_occurrence(object))
        return !FACET_is_body(object);
    if (UPDATE_is_entity_logged_to_delete(object))
        return false;
    if (ROUTE_ask_tag_corner_info(object, nullptr, nullptr))
        return false;
    if (FACET_is_body(object))
        return false;

    const int type = EntityType(object);
    if (type == EntityType::ControlPoint && IsControlPointOnBend(object))
        return false;

    if (ROUTE_is_segment(object)) {
        if (ES_ROUTE_is_segment_built_in_path(object) || IsSegmentEndOnPreviewBend(object))
            return false;
        Math::Point3 cursor;
        if (CursorOnSegment(client, object, &cursor)) {
            tag_t ends[2] = {NULL_TAG, NULL_TAG};
            ES_ROUTE_ask_segment_end_objs(object, ends);
            // A pick near an end would start the path at that end, so the end must pass the same
            // checks. With a tolerance of 0.01, a cursor 0.004 away from an end has that end
            // checked, while one 5 away leaves the verdict to the segment's own checks. The call
            // is virtual, so a deriving class's override also judges the ends.
            for (tag_t end : ends) {
                auto* position = dynamic_cast<ROUTE_position*>(TAG_ask_pointer_of_tag(end));
                if (position &&
                    Math::Distance(cursor, position->GetPosition()) <= ROUTE_ask_length_tolerance() &&
                    !IsValidPathCreationObject(client, end))
                    return false;
            }
        }
    }

    if (type == EntityType::Point && Routing::StockOffset::FindStockOffset(object))
        return false;
    if ((type == EntityType::Solid || type == EntityType::Port) &&
        (ROUTE_ask_object_stock(object) != NULL_TAG || IsExcludedBodyFaceOrEdge(object)))
        return false;
    if (ROUTE_qtr3_is_being_dragged(object))
        return false;
    // Even a single referring violation rejects the object; a count of zero accepts it.
    return OM_count_referencing_top_objects(object, Routing::DesignRuleViolationLocation::ClassId()) <= 0;
}

void IPathCreationFilter::ReleaseUnusedLinks() {
    UI::Comp::LinkSelectionManager* links = UI::Comp::GetLinkSelectionManager(nullptr);
    if (!links)
        return;
    links->ReleaseAllLinksNotReferencedByAFeature(false);
    links->SetPreventDuplicateLinks(true);
}

} // namespace Velt::RoutingUI
