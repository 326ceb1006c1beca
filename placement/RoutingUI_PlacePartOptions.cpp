/*
 * Holds the set-up, update and screw-seat placement of a block of part options. An update boils
 * the events of the child blocks down to one event type and passes the change to the parent. For a
 * loaded screw seat it also runs the handlers for picks, length and angle, which store start, end
 * and intersection points, lay the handles along them and then align the loaded part. The owner
 * has to supply the loaded instance and the placement object first, since the pick filter, the
 * blind-flange test and the alignment depend on them. Handles must be built before the alignment,
 * which reads its direction from the angle handle.
 */
#include "RoutingUI_PlacePartOptions.hpp"
#include "RoutingUI_Utilities.hpp"

#include "base/ErrorAcknowledge.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "part/Assembly.hpp"
#include "prefs/LibraryAppView.hpp"
#include "routing/PartPlacement.hpp"
#include "routing/PathFinder.hpp"
#include "routing/Route.hpp"
#include "routing/RouteContext.hpp"
#include "routing/StockData.hpp"
#include "selection/SelectionFilter.hpp"
#include "ui/UIFW.hpp"
#include "ui/blocks/ExpressionBlock.hpp"

#include <cmath>
#include <set>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_PlacePartOptions";
// The source line a failed screw-seat placement is recorded at.
constexpr int kPlacementFailureLine = 428;
constexpr const char* kEntirePart = "Entire Part";
constexpr const char* kRefSetProperty = "REFSET";
constexpr const char* kComponentId = "ISOGEN_COMPONENT_ID";
// 4: the host's mask bit of a property the framework keeps for the dialog's next use.
constexpr unsigned kKeptProperty = 4;
// The event a block reports when its value was set for it rather than by the user.
constexpr int kSetForTheUser = 4;
// The characteristic kind of every characteristic an object carries.
constexpr int kAllCharacteristics = 6;
// The handle setting of the angle's handle.
constexpr int kRotationHandleSetting = 8;

// STR_compare_i answers 0 for equal texts, so "Model" and "MODEL" count as the same name here.
bool SameTextNoCase(const UString& a, const UString& b) { return STR_compare_i(a.c_str(), b.c_str()) == 0; }

// The block's messages are the running dialog's, not tied to one of its fields.
void Warn(const char* text) { UIFW_ask_uifw()->Warning(UString(text), false); }

} // namespace

// --- Set-up ---------------------------------------------------------------------------------

void PlacePartOptions::implement_init(void*) {
    // SetAvailableRefSets compares against this text, so it has a value before the dialog memory
    // or SetCurrentRefSet replaces it.
    SetPrevRefSet(UString(""));
    create_tree(false);
}

void PlacePartOptions::set_default_configuration() {
    int partLayer = 0;
    // Without an application view the layer stays 0, which the code below turns into the Work
    // option.
    if (const Routing::ApplicationView* view = ROUTE_ask_current_app_view())
        partLayer = ROUTE_ask_app_view_part_layer(view);

    m_partName->set_value(UString(""));
    m_partName->set_title(UString("Component Name"));
    // The order must follow the LayerOption enum, because GetLayerOption hands the chosen value
    // out as one of its numbers.
    m_layerOptions->set_options({UString("##17Work"), UString("##18Original"), UString("As Specified")});
    m_layerOptions->set_title(UString("Layer Options"));
    m_layer->set_title(UString("Layer"));
    m_referenceSet->set_title(UString("Reference Set"));

    // 0 puts the part on the work layer, -1 on the layer it was modelled on; both need no number.
    if (partLayer == 0 || partLayer == -1) {
        // The greyed field holds 1, so GetLayer answers 1 here and not 0 or -1; a caller has to
        // ask GetLayerOption to tell the cases apart.
        m_layerOptions->set_value(partLayer == 0 ? WorkLayer : OriginalLayer);
        m_layer->set_value(1);
        m_layer->set_sensitivity(false);
    } else {
        // A part layer of 25, for example, selects As Specified and shows 25 in the field.
        m_layerOptions->set_value(AsSpecifiedLayer);
        m_layer->set_value(partLayer);
    }

    m_alternatePlacement->set_title(UString("Alternate Placement Options"));
    // The order must follow the AlternatePlacement enum: update compares the chosen value with
    // RoutingPlacement, which is 0, the first entry.
    m_alternatePlacement->set_options({UString("Routing Placement"), UString("Routing Transform"),
                                       UString("Assembly Constraints"), UString("##57Absolute"),
                                       UString("Along Curve")});
    // Icons pair with the options by position, so a new option needs its icon at the same place.
    m_alternatePlacement->set_option_icons({UString("rt_part"), UString("rt_path_transform"),
                                            UString("mate_components"), UString("point"), UString("spline")});
    m_alternatePlacement->SetPresentationStyle(1);
    m_alternatePlacement->SetUpdateAlways(true);
    m_alternatePlacement->set_with_group(false);
    m_alternatePlacement->set_value(RoutingPlacement);

    // The reference sets are chosen from the part's, never typed.
    m_referenceSet->ask_entries()->set_enabled(true);
    m_referenceSet->SetReadWrite(false);

    m_defaultOStock->set_title(UString("Apply Default Overstock"));
    m_defaultOStock->set_value(false);
    m_lockEngagement->set_title(UString("Lock Engagement"));
    m_lockEngagement->set_value(true);
    m_lockRotation->set_title(UString("Lock Rotation"));
    m_lockRotation->set_value(true);
    m_fixPart->set_title(UString("Fix Part"));
    m_fixPart->set_value(false);
    // These toggles sit in the settings group, which itself becomes a member of the main group
    // further down.
    for (UICOMP* member :
         std::initializer_list<UICOMP*>{m_lockEngagement, m_lockRotation, m_fixPart, m_defaultOStock})
        m_settingsGroup->AddMember(member);
    m_settingsGroup->set_title(UString("Settings"));
    m_settingsGroup->SetExpanded(false);

    const int pickTypes[] = {EntityType::ControlPoint, EntityType::Port, EntityType::Run};
    for (UICOMP_selection* pick : {m_screwSeatStartSelectPoint, m_screwSeatEndSelectPoint}) {
        pick->set_label(UString(nat110("Select Point")));
        pick->set_many(false);
        pick->set_scope(SelectionScope::Anywhere);
        SEL_filter_s* filter = pick->ask_filter();
        // Clearing the filter first leaves just the types enabled on the next line pickable.
        SEL_disable_all_types(filter);
        // The count must equal the length of pickTypes, and implement_filter has a case for each
        // of these types; a type added here needs one there, or its candidates fall to the default
        // case.
        SEL_enable_rm_types(filter, 3, pickTypes);
    }
    m_screwSeatLength->set_title(UString(nat110("Length")));
    m_screwSeatAngle->set_title(UString(nat110("Angle")));
    m_screwSeatLocationGroup->set_title(UString(nat110("Measurement Holder Location")));
    for (UICOMP* member : std::initializer_list<UICOMP*>{
             m_screwSeatStartSelectPoint, m_screwSeatEndSelectPoint, m_screwSeatLength, m_screwSeatAngle})
        m_screwSeatLocationGroup->AddMember(member);

    // Members must end up under the main group, directly or through a nested group, because that
    // group is the single item handed to the framework.
    for (UICOMP* member :
         std::initializer_list<UICOMP*>{m_partName, m_referenceSet, m_layerOptions, m_layer, m_settingsGroup,
                                        m_screwSeatLocationGroup, m_alternatePlacement})
        m_mainGroup->AddMember(member);
    m_mainGroup->set_title(UString("Part Options"));
    m_mainGroup->SetExpanded(false);
    // The location fields matter just for a loaded screw seat, so they start out hidden.
    m_screwSeatLocationGroup->set_visibility(false);
}

// Must agree with the length of the list in ask_dialog_items.
int PlacePartOptions::ask_num_dialog_items() { return 1; }

void PlacePartOptions::ask_dialog_items(UIFW_dialog_item_s* items) { FillDialogItems(items, {m_mainGroup}); }

// --- Reference set through the dialog memory ------------------------------------------------

void PlacePartOptions::implement_ask_properties(UI::FW::PropertyList& properties) {
    const UString current = GetCurrentReferenceSet();
    // An empty field writes no property, so no blank name is handed over as the last choice.
    if (current.empty())
        return;
    properties.push_back({UString(kRefSetProperty), current, PlacePartOptionsClassId, kKeptProperty});
}

void PlacePartOptions::implement_set_property(const UI::FW::Property& property) {
    // Properties with other names are ignored; the name is matched without regard to letter case.
    if (!SameTextNoCase(property.privateName, UString(kRefSetProperty)))
        return;
    // A value of another type than text leaves the remembered name as it was.
    if (const auto* text = std::get_if<UString>(&property.value))
        SetPrevRefSet(*text);
}

// The field is first reset to "Entire Part" and then moved to a match. With the names "Entire
// Part" and "MODEL" and "model" remembered, it ends on "MODEL", in the spelling of the list.
void PlacePartOptions::SetAvailableRefSets(const std::vector<UString>& names) {
    m_referenceSet->ask_entries()->set_entries(names);
    // This stays when no name matches. The remembered name is not overwritten, so a later part
    // that has that reference set still gets it.
    m_referenceSet->set_value(UString(kEntirePart));
    const UString previous = GetPrevRefSet();
    for (const UString& name : names) {
        if (SameTextNoCase(name, previous)) {
            m_referenceSet->set_value(name);
            // Stopping here makes the first match win when two names differ in letter case alone.
            break;
        }
    }
}

void PlacePartOptions::SetCurrentRefSet(const UString& name) {
    m_referenceSet->set_value(name);
    // SetAvailableRefSets resets the field, so the name must also be remembered for it to be
    // chosen again afterwards.
    SetPrevRefSet(name);
}

void PlacePartOptions::SetPartName(const UString& name) { m_partName->set_value(name); }

UString PlacePartOptions::GetPartName() { return m_partName->ask_value(); }

UString PlacePartOptions::GetCurrentReferenceSet() { return m_referenceSet->ask_value(); }

// --- Layer and settings ---------------------------------------------------------------------

int PlacePartOptions::GetLayerOption() { return m_layerOptions->ask_value(); }

int PlacePartOptions::GetLayer() { return m_layer->ask_value(); }

// With option 2 and layer 40 the field shows 40 and is open for typing; with option 0 it holds 40
// but is greyed.
void PlacePartOptions::SetLayerData(int layerOption, int layer) {
    m_layer->set_value(layer);
    m_layerOptions->set_value(layerOption);
    // The option is set for the user, so its own update does not run: the layer field follows
    // it here, as it does when the user chooses it.
    m_layer->set_sensitivity(layerOption == AsSpecifiedLayer);
    // This comes last, so that whoever reacts to the change finds both values and the sensitivity
    // already in place.
    m_layer->changed(m_layer, kSetForTheUser);
}

// A greyed toggle keeps its value but counts as off, so a caller need not ask for the sensitivity
// itself.
bool PlacePartOptions::GetLockEngagementFlag() {
    return m_lockEngagement->ask_sensitivity() && m_lockEngagement->ask_value();
}

bool PlacePartOptions::GetLockRotationFlag() {
    return m_lockRotation->ask_sensitivity() && m_lockRotation->ask_value();
}

// Unlike the lock and fix flags, this one does not depend on the toggle's sensitivity.
bool PlacePartOptions::GetDefualtOStockFlag() { return m_defaultOStock->ask_value(); }

bool PlacePartOptions::GetFixPartFlag() { return m_fixPart->ask_sensitivity() && m_fixPart->ask_value(); }

// --- Update ---------------------------------------------------------------------------------

OM::UpdateResult PlacePartOptions::update() {
    // Without this reset an update that changes none of the watched fields would report the
    // previous event again.
    SetEventType(NoEvent);
    // Later checks win: a reference-set change outranks a layer change reported with it.
    if (ask_event(m_layerOptions) != 0) {
        m_layer->set_sensitivity(GetLayerOption() == AsSpecifiedLayer);
        SetEventType(LayerChanged);
    }
    if (ask_event(m_layer) != 0)
        SetEventType(LayerChanged);
    // Going back to Routing Placement is no event of its own; the type then stays as the checks
    // above left it.
    if (ask_event(m_alternatePlacement) != 0 && m_alternatePlacement->ask_value() != RoutingPlacement)
        SetEventType(AlternatePlacementChosen);
    // If the layer option and the reference set both report, the type goes from LayerChanged (1)
    // to ReferenceSetChanged (0), and the owner sees the latter.
    if (ask_event(m_referenceSet) != 0)
        SetEventType(ReferenceSetChanged);

    if (Routing::IsScrewSeat(GetLoadedInstance())) {
        // Cleared before the handlers run, so one that returns early, for example because a pick
        // is still missing, leaves the screw seat counted as not placed.
        SetScrewSeatSuccessfullyPlaced(false);
        if (ask_event(m_screwSeatStartSelectPoint) != 0)
            PickChanged(m_screwSeatStartSelectPoint, true);
        if (ask_event(m_screwSeatEndSelectPoint) != 0)
            PickChanged(m_screwSeatEndSelectPoint, false);
        // Length and angle come after the picks, since they work on the points the picks have just
        // stored.
        if (ask_event(m_screwSeatLength) != 0)
            LengthChanged();
        if (ask_event(m_screwSeatAngle) != 0)
            AngleChanged();
    }
    // The owner reads the event type when it hears of the change.
    if (ask_parent())
        changed(this, 2);
    return OM::UpdateResult(1);
}

void PlacePartOptions::PickChanged(UICOMP_selection* pick, bool start) {
    tag_t last = NULL_TAG;
    int gesture = UIFW_GESTURE_RESET;
    pick->ask_last(&last, &gesture);
    if (gesture == UIFW_GESTURE_DESELECT) {
        // A deselect empties the pick and does no more: the stored point keeps its last value and
        // no alignment runs.
        pick->remove_all();
        return;
    }
    if (start)
        SetScrewSeatStartPoint();
    else
        SetScrewSeatEndPoint();
    // The first of the two picks just stores its point, and the second one starts the placement,
    // in whichever order they are made. A blind flange passes at once.
    if (ValidateScrewSeatSelection())
        RestartAtMaxLength();
}

void PlacePartOptions::RestartAtMaxLength() {
    // The handles must exist first, as UpdateScrewSeatLocation takes the direction from the angle
    // handle.
    CreatingHandles();
    // For a start of (0, 0, 0) and an end of (30, 40, 0) the length is 50, which becomes both the
    // upper limit and the current value.
    const double length = CalculateMaxScrewSeatLength();
    // A value block that is no expression gets no limit, but the length is still set.
    if (auto* value = dynamic_cast<UICOMP_expression*>(m_screwSeatLength->ask_value_block()))
        value->SetMaxLimit(length);
    // The limit is set before the value, and LengthChanged does not touch it, so after a
    // shortening the user can go back up to the picked distance.
    m_screwSeatLength->set_offset(length);
    UpdateScrewSeatLocation();
}

void PlacePartOptions::LengthChanged() {
    // The selection is checked first, which also hides the handles when a pick is missing. A
    // length below the length tolerance counts as zero.
    if (!ValidateScrewSeatSelection() || m_screwSeatLength->ask_value() < ROUTE_ask_length_tolerance()) {
        Warn("Length should not be less than or equal to zero.");
        return;
    }
    // The handle is laid along the current path before its position is read as the new end;
    // reading it earlier would give the position from the former path.
    CreatingHandles();
    const Math::Point3 end = m_screwSeatLength->ask_handle_position();
    SetScrewSeatEnd(end);
    // On a blind flange the path runs to the intersection point and not to the end, so that point
    // has to move along or the next handles would follow the old length.
    if (IsScrewSeatToBePlacedOnBlindFlange())
        SetScrewSeatIntersectionPoint(end);
    UpdateScrewSeatLocation();
}

void PlacePartOptions::AngleChanged() {
    if (!ValidateScrewSeatSelection())
        return;
    // Rebuilt from the stored points before the angle is applied, so the direction read later
    // belongs to the current path.
    CreatingHandles();
    UIFW_ask_uifw()->activate(m_screwSeatAngle);
    // The angle is brought into range and written back, so the field and the handle agree before
    // the handle's direction is used.
    m_screwSeatAngle->set_offset(ROUTE_range_angle(m_screwSeatAngle->ask_value(), ROUTE_ANGLE_DEGREES));
    if (IsScrewSeatToBePlacedOnBlindFlange()) {
        Math::Point3 centre;
        // Without the flange's direction there is no face to turn about; the warning was given.
        if (!GetFaceCenterForBlindFlange(&centre))
            return;
        // The turn keeps the distance from the face centre. With the centre at (0, 0, 0), the
        // intersection at (5, 0, 0) and a handle direction of (0, 2, 0), the radius is 5 and the
        // new point (0, 5, 0).
        const double radius = Math::Distance(centre, GetScrewSeatIntersectionPoint());
        // Scaling to a unit vector keeps the length of the handle's direction out of the radius.
        SetScrewSeatIntersectionPoint(centre + Math::Unit(AngleHandleDirection()) * radius);
    }
    UpdateScrewSeatLocation();
}

// --- Picks ----------------------------------------------------------------------------------

void PlacePartOptions::implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept) {
    // The filter can refuse a candidate but never brings back one that was already refused.
    if (!accept || !*accept)
        return;
    // Requests from other fields keep the answer they came with.
    if (requester != m_screwSeatStartSelectPoint && requester != m_screwSeatEndSelectPoint)
        return;
    // Picks must belong to the placement object, so while there is none both fields refuse
    // everything.
    const tag_t object = GetObjectForScrewSeatPlacement();
    if (object == NULL_TAG) {
        *accept = false;
        return;
    }
    // Shortcut for placing directly on a stock: a candidate that lies on that stock needs none of
    // the tests below.
    if (const tag_t stock = ROUTE_ask_object_stock(candidate); stock != NULL_TAG && stock == object)
        return;

    // From here a candidate passes in one of two ways: its part occurrence is the target, or the
    // target's stock is among those collected from its segments. Each case fills in one of the
    // two.
    const tag_t target = OCC_is_occurrence(object) ? OCC_ask_part_occurrence(object) : object;
    tag_t occurrence = NULL_TAG;
    std::set<tag_t> stocks;
    int type = 0;
    RM_ask_entity_type(candidate, &type);
    switch (type) {
    case EntityType::ControlPoint: {
        tag_t port = NULL_TAG;
        // A control point at a port is judged by the part that owns the port, and its segments are
        // not looked at.
        if (ROUTE_is_rcp_at_port(candidate, &port)) {
            occurrence = Routing::GetPartOccurrence(port);
            break;
        }
        int count = 0;
        tag_t* segments = nullptr;
        // The segments are asked from the prototype of the control point, not from the candidate
        // itself.
        ES_ROUTE_ask_rcp_segments(ROUTE_ask_proto_object(candidate), &count, &segments);
        // A control point without segments has no stock to compare; the array is released on this
        // way out too.
        if (count < 1) {
            SM_free(segments);
            *accept = false;
            return;
        }
        // A control point can join several segments, so the stocks of all of them count. If its
        // segments carry stocks A and B, a target on B is accepted and a target on C is refused.
        for (int i = 0; i < count; ++i) {
            int stockCount = 0;
            tag_t* onSegment = nullptr;
            ROUTE_ask_segment_all_stocks(segments[i], &stockCount, &onSegment);
            stocks.insert(onSegment, onSegment + stockCount);
            // Each segment gets an array of its own, so it is released within the loop, after its
            // tags were copied into the set.
            SM_free(onSegment);
        }
        SM_free(segments);
        break;
    }
    case EntityType::Port:
        // An occurrence is first mapped from the root to the work part's context, because the
        // target is compared by tag.
        occurrence = OCC_is_occurrence(candidate)
                         ? OCC_ask_part_occurrence(ROUTE_remap_root_occ_to_work_occ(candidate))
                         : Routing::GetPartOccurrence(candidate);
        break;
    case EntityType::Run:
        occurrence = Routing::GetPartOccurrence(candidate);
        // The mapped occurrence is taken when there is one; otherwise the unmapped one stays for
        // the comparison.
        if (const tag_t remapped = ROUTE_remap_root_occ_to_work_occ(occurrence))
            occurrence = remapped;
        break;
    // Other types leave the occurrence null and the stocks empty, so the last test refuses them.
    default:
        break;
    }
    if (occurrence != NULL_TAG && occurrence == target)
        return;
    int targetType = 0;
    RM_ask_entity_type(target, &targetType);
    // The target may be a stock itself; otherwise the stock it carries is used. Ports and runs
    // collect no stocks, so for them a different occurrence means refusal.
    const tag_t targetStock = targetType == EntityType::Stock ? target : ROUTE_ask_object_stock(target);
    if (targetStock == NULL_TAG || stocks.count(targetStock) == 0)
        *accept = false;
}

// --- Screw-seat geometry --------------------------------------------------------------------

namespace {
// Where the pick's last object stands; a pick of something that stands nowhere gives its pick
// point. False when the pick holds nothing.
bool LastPickPoint(const UICOMP_selection* pick, Math::Point3* point) {
    tag_t last = NULL_TAG;
    int gesture = UIFW_GESTURE_RESET;
    pick->ask_last(&last, &gesture);
    if (last == NULL_TAG)
        return false;
    // GetPositionInContext answers 0 on success, so the pick point is asked for just when that
    // call fails.
    return Routing::GetPositionInContext(last, point) == 0 || pick->ask_pick_point(last, point);
}
} // namespace

void PlacePartOptions::SetScrewSeatStartPoint() {
    Math::Point3 point;
    // An empty pick leaves the stored start point untouched.
    if (LastPickPoint(m_screwSeatStartSelectPoint, &point))
        SetScrewSeatStart(point);
}

void PlacePartOptions::SetScrewSeatEndPoint() {
    Math::Point3 point;
    if (LastPickPoint(m_screwSeatEndSelectPoint, &point))
        SetScrewSeatEnd(point);
}

double PlacePartOptions::CalculateMaxScrewSeatLength() {
    // Measures between the stored points, which a length change or a blind-flange placement can
    // have moved away from the picks.
    return Math::Distance(GetScrewSeatStart(), GetScrewSeatEnd());
}

bool PlacePartOptions::ValidateScrewSeatSelection() {
    // Asked first, so that a blind flange with empty picks keeps its handles.
    if (IsScrewSeatToBePlacedOnBlindFlange())
        return true;
    if (m_screwSeatStartSelectPoint->ask_count() == 1 && m_screwSeatEndSelectPoint->ask_count() == 1)
        return true;
    // Handles that were never created are skipped; this runs as early as the first pick, before
    // CreatingHandles has been called.
    if (m_screwSeatLength->ask_has_handle())
        m_screwSeatLength->set_handle_visibility(true, false);
    if (m_screwSeatAngle->ask_has_handle())
        m_screwSeatAngle->set_handle_visibility(true, false);
    return false;
}

void PlacePartOptions::GetScrewSeatPathOrientation(Math::Point3* origin, Math::Vector3* direction) {
    const Math::Point3 start = GetScrewSeatStart();
    // LengthChanged and AngleChanged keep the intersection point of a blind flange current, while
    // its end point is moved to the far side by a placement.
    const Math::Point3 towards =
        IsScrewSeatToBePlacedOnBlindFlange() ? GetScrewSeatIntersectionPoint() : GetScrewSeatEnd();
    const Math::Vector3 along = towards - start;
    const double length = Math::Norm(along);
    // Dividing by a length near zero would give a useless direction. Both outputs are filled here
    // as well, so callers need no check. Normally a start of (0, 0, 0) and a target of (0, 0, 10)
    // give the direction (0, 0, 1).
    if (length <= kMargin) {
        *origin = Math::Point3{0, 0, 0};
        *direction = Math::Vector3{1, 0, 0};
        return;
    }
    *origin = start;
    *direction = along / length;
}

void PlacePartOptions::CreatingHandles() {
    Math::Point3 origin;
    Math::Vector3 direction;
    GetScrewSeatPathOrientation(&origin, &direction);
    m_screwSeatLength->set_origin(origin);
    m_screwSeatLength->set_orientation(direction);
    m_screwSeatLength->create_handle(origin, direction);
    m_screwSeatLength->set_handle_visibility(true, true);
    // The angle handle uses the same path, so it is renewed together with the length handle.
    UpdateScrewRotationHandle();
}

void PlacePartOptions::UpdateScrewRotationHandle() {
    Math::Point3 origin;
    Math::Vector3 direction;
    GetScrewSeatPathOrientation(&origin, &direction);
    Math::Point3 handlePoint = GetScrewSeatEnd();
    // The radius stays 1 except on a blind flange, where it is measured from the face centre.
    double radius = 1.0;
    if (IsScrewSeatToBePlacedOnBlindFlange()) {
        Math::Vector3 portDirection;
        Math::Point3 centre;
        // A flange without a port has no axis to turn about: no handle (the warning was given).
        if (!ComputeBlindFlangePortDirection(&portDirection) || !FaceCentreAlong(portDirection, &centre))
            return;
        radius = Math::Distance(centre, GetScrewSeatEnd());
        handlePoint = GetScrewSeatStart();
        // Points the same way as the search for the face centre, so the handle turns about the
        // flange's axis and not about the holder path.
        direction = -portDirection;
    }
    Math::Vector3 rotation;
    ComputeRotationVector(direction, &rotation);
    if (PlacementComponentIdIs("ELBOW")) {
        Math::Transform placement;
        Math::Point3 elbowOrigin;
        Math::Matrix3 orientation;
        // On an elbow the zero position points from the elbow's origin to the handle. If the
        // transform can't be read, the vector computed above stays in use.
        if (OCC_ask_transform_of_part_occ(PlacementPartOccurrence(), &placement) == 0) {
            OCC_convert_to_point_and_matrix(&placement, &elbowOrigin, &orientation);
            rotation = handlePoint - elbowOrigin;
        }
    }
    m_screwSeatAngle->set_handle(handlePoint, direction, rotation, radius, true);
    m_screwSeatAngle->SetHandleSetting(kRotationHandleSetting);
    m_screwSeatAngle->set_handle_visibility(true, true);
}

// Takes the part of the reference that lies across the direction. For (1, 0, 0) the inner product
// is (0, -1, 0) and the result (0, 0, 1). The result is not scaled to length 1: (0.6, 0, 0.8)
// gives (-0.48, 0, 0.36), which has length 0.6.
void PlacePartOptions::ComputeRotationVector(const Math::Vector3& direction, Math::Vector3* vector) {
    const Math::Vector3 up{0, 0, 1};
    const bool alongUp = VEC3_is_parallel(&direction, &up, ROUTE_ask_length_tolerance());
    // With a direction along Z the cross product with up would vanish, so minus X stands in: (0,
    // 0, 1) then gives (-1, 0, 0).
    const Math::Vector3 reference = alongUp ? Math::Vector3{-1, 0, 0} : up;
    Math::Vector3 r = Math::Cross(Math::Cross(direction, reference), direction);
    if ((!alongUp && r.z < -kMargin) || (alongUp && r.x > kMargin))
        r = -r;
    *vector = r;
}

tag_t PlacePartOptions::PlacementPartOccurrence() const {
    const tag_t object = m_objectForScrewSeatPlacement;
    // A placement object that is no occurrence, such as a bare stock, gives null here, and the
    // component id tests then answer false.
    return object != NULL_TAG && OCC_is_occurrence(object) ? OCC_ask_part_occurrence(object) : NULL_TAG;
}

bool PlacePartOptions::PlacementComponentIdIs(const char* id) const {
    const tag_t occurrence = PlacementPartOccurrence();
    if (occurrence == NULL_TAG)
        return false;
    Routing::RouteCharacteristicValue value;
    // A part without the characteristic counts as no match; the value is read just after it was
    // found.
    return Routing::GetCharxValueFromPartOccurrence(occurrence, UString(kComponentId), &value) &&
           value.GetUStringValue().str() == id;
}

// Chooses between the two ways of placing. It reads the characteristic at each call, so the answer
// follows a change of the placement object at once.
bool PlacePartOptions::IsScrewSeatToBePlacedOnBlindFlange() { return PlacementComponentIdIs("FLANGE-BLIND"); }

bool PlacePartOptions::IsScrewSeatToBePlacedOnTeeJoint() {
    if (GetObjectForScrewSeatPlacement() == NULL_TAG)
        return false;
    Routing::CharxMap all;
    ROUTE_AskAllCharx(PlacementPartOccurrence(), kAllCharacteristics, &all);
    const auto found = all.find(UString(kComponentId));
    // The type is checked before the text is read, so a characteristic of another kind answers
    // false.
    return found != all.end() && found->second.GetType() == Routing::RouteCharacteristicValue::String &&
           found->second.GetUStringValue().str() == "TEE";
}

void PlacePartOptions::GetCenterForPart(Math::Point3* point) {
    Math::Transform placement;
    // When the transform can't be read, the caller's point keeps the value it came with.
    if (OCC_ask_transform_of_part_occ(PlacementPartOccurrence(), &placement) != 0)
        return;
    Math::Matrix3 orientation;
    OCC_convert_to_point_and_matrix(&placement, point, &orientation);
}

bool PlacePartOptions::ComputeBlindFlangePortDirection(Math::Vector3* vector) {
    if (GetObjectForScrewSeatPlacement() == NULL_TAG)
        return false;
    int count = 0;
    tag_t* ports = nullptr;
    ROUTE_find_port_occs(PlacementPartOccurrence(), &count, &ports);
    Math::Vector3 align;
    // The count guards the access to the first port, which alone decides the direction.
    const bool found = count > 0 && Routing::GetAlignVectorInContext(ports[0], &align) == 0;
    // Released before the result is looked at, so both ways out are covered.
    SM_free(ports);
    if (!found) {
        Warn("Blind Flange doesn't has valid port.");
        return false;
    }
    *vector = align;
    return true;
}

bool PlacePartOptions::FaceCentreAlong(const Math::Vector3& portDirection, Math::Point3* point) {
    Math::Point3 centre;
    GetCenterForPart(&centre);
    // The blind face lies opposite the port, hence the minus sign: for a port direction of (0, 0,
    // 1) the search runs from the part's origin along (0, 0, -1).
    return Routing::FindFarthestPointInGivenDirection(GetObjectForScrewSeatPlacement(), centre,
                                                      -portDirection, point) == 0;
}

bool PlacePartOptions::GetFaceCenterForBlindFlange(Math::Point3* point) {
    Math::Vector3 portDirection;
    // The search runs only with a valid direction, so a missing port leaves the caller's point
    // alone.
    return ComputeBlindFlangePortDirection(&portDirection) && FaceCentreAlong(portDirection, point);
}

Math::Vector3 PlacePartOptions::AngleHandleDirection() const {
    return m_screwSeatAngle->ask_handle_direction();
}

void PlacePartOptions::UpdateScrewSeatLocation() {
    // Only a completed placement sets the flag again: Place Part's OK relies on it.
    SetScrewSeatSuccessfullyPlaced(false);
    try {
        const tag_t occurrence = ROUTE_ask_part_occ_of_instance(GetLoadedInstance());
        const Math::Point3 end = GetScrewSeatEnd();
        const Math::Vector3 direction = AngleHandleDirection();
        const tag_t object = GetObjectForScrewSeatPlacement();
        if (object == NULL_TAG)
            return;
        Math::Point3 intersection;
        if (!IsScrewSeatToBePlacedOnBlindFlange()) {
            // This call both finds the meeting point and aligns the part, so there is no separate
            // alignment on this branch.
            Routing::FindIntersectionPointAndAlignPart(end, direction, object, occurrence, true,
                                                       &intersection);
        } else {
            // On a blind flange the point is already known from the length or angle handler, and
            // the part is aligned between it and the far side.
            intersection = GetScrewSeatIntersectionPoint();
            Math::Vector3 portDirection;
            // No flange direction, no far side to measure to: not placed (the warning was given).
            if (!ComputeBlindFlangePortDirection(&portDirection))
                return;
            Math::Point3 farSide;
            // Searches along the port direction itself, opposite to the search for the face
            // centre.
            if (Routing::FindFarthestPointInGivenDirection(object, intersection, portDirection, &farSide) !=
                0) {
                Warn("Screw Seat placement not successful.");
                return;
            }
            std::vector<tag_t> free;
            Routing::FindAvailablePorts(occurrence, &free);
            // The empty test must come first, as front() on an empty vector is undefined.
            if (!free.empty() &&
                Routing::AlignPartAlongPort(occurrence, free.front(), farSide, intersection, true) != 0) {
                Warn("Screw Seat placement not successful.");
                return;
            }
            // The far side becomes the end only with a placement that went through.
            SetScrewSeatEnd(farSide);
        }
        // Stored only after the alignment, so a failed attempt leaves the former intersection
        // point in place.
        SetScrewSeatIntersectionPoint(intersection);
        SetScrewSeatSuccessfullyPlaced(true);
    } catch (Error::Exception& failure) {
        // Recorded before the code is tested, so an error that is passed on carries the position
        // too.
        failure.SetFileLine(kStem, kPlacementFailureLine);
        if (failure.Code() != ROUTE_ERR_SCREW_SEAT_NO_INTERSECTION)
            throw;
        // The expected failure ends here: it is acknowledged and told to the user, and the flag
        // keeps the false it got at the start.
        ERROR_acknowledge(failure);
        Warn("Screw Seat placement not successful.");
    }
}

} // namespace Velt::RoutingUI
