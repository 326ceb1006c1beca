// Selection checks: picks the framework excludes or warns of; the display's highlights taken off.
#include "RoutingUI_Utilities_SelectionChecks.hpp"

#include "RoutingUI_Utilities.hpp"
#include "geom/Display.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "geom/Topology.hpp"
#include "part/Assembly.hpp"
#include "ui/RoutingHighlight.hpp"
#include "ui/UIFW.hpp"

namespace Velt::RoutingUI {

// Checks picked objects for the selection dialogs and clears highlights. A pick is tested either
// for a body the framework excludes, for which an occurrence is followed to its prototype and a
// face or edge to its body, or for sitting in a component whose position varies. Null objects
// answer false in both tests. The warning is separate, so the caller decides whether to show it
// after the second test.
bool IsExcludedBodyFaceOrEdge(tag_t object) {
    if (object == NULL_TAG || OM_is_stub(TAG_ask_pointer_of_tag(object)))
        return false;
    int type = 0;
    RM_ask_entity_type(object, &type);
    if (type != EntityType::Solid)
        return false;
    tag_t solid = object;
    if (OCC_is_occurrence(solid)) {
        solid = OCC_ask_prototype_of_occ(solid);
        // The prototype is checked again, since an occurrence that is loaded itself can still lead
        // to no prototype or to a stub.
        if (solid == NULL_TAG || OM_is_stub(TAG_ask_pointer_of_tag(solid)))
            return false;
    }
    int subtype = 0;
    RM_ask_entity_type_and_subtype(solid, &type, &subtype);
    // A solid that is neither face nor edge stands for itself as the body.
    tag_t body = solid;
    if (subtype == EntitySubtype::Face)
        body = PX_face_ask_body_sm(solid);
    else if (subtype == EntitySubtype::Edge)
        body = PX_edge_ask_body_sm(solid);
    return UIFW_ask_uifw()->ask_body_excluded(body);
}

bool IsInIndividuallyPositionedComponent(tag_t object) {
    if (object == NULL_TAG || !OCC_is_occurrence(object))
        return false;
    const tag_t partOccurrence = OCC_ask_part_occurrence(object);
    if (partOccurrence == NULL_TAG)
        return false;
    // The call insists on two outputs, but only its answer matters here.
    int unused1 = 0;
    int unused2 = 0;
    return CONFG_is_position_varied(partOccurrence, &unused1, &unused2);
}

void WarnIndividuallyPositioned() {
    UIFW_ask_uifw()->DisplayMessage(UString(
        nat110("Selected object is in an Individually Positioned component.  This will cause inconsistent "
               "update behavior.  Change the component arrangement positioning to Same Position in All.")));
}

void UnhighlightAll() {
    HostTagArray highlighted;
    DISPLAY_ask_highlighted_objects(&highlighted.count, &highlighted.items);
    // With nothing highlighted the host is not called, so it never gets an empty list.
    if (highlighted.count > 0)
        UI_ROUTE_unhighlight_tags(highlighted.count, highlighted.items);
}

} // namespace Velt::RoutingUI
