/*
 * Turns moves of an axis manipulator into preview control points of a linear path builder, and
 * turns the slope type and text into one angle in radians. dialog_post_constructor and update keep
 * that angle in m_slopeAngle; UpdatePosition and SnapToSlopePlane read it when an axis handle is
 * dragged. Gaining focus drops the builder's previews and puts the manipulator on the last control
 * point, from which drags are then measured. The manipulator works in display coordinates and the
 * builder in work-part coordinates, so positions are converted at each crossing. The reduced build
 * differs in how it makes points, applies the slope and keeps the drag distance.
 */
#include "RoutingUI_RoutingManipComp.hpp"

#include "RoutingUI_Utilities.hpp"
#include "geom/Construction.hpp"
#include "geom/Geometry.hpp"
#include "part/Assembly.hpp"
#include "part/CurrentPart.hpp"
#include "prefs/RoutingPathPreferences.hpp"
#include "routing/Route.hpp"
#include "selection/Snap.hpp"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_RoutingManipComp";
// The slope dialog items are shown by the host's slope-entry component.
constexpr unsigned kSnapToggle = 0x20;

bool IsBlank(char c) { return c == ' '; }

// After optional leading blanks and one optional "-": digits, blanks and at most one decimal
// separator ("." or ","). Nothing after the sign is a valid text too.
bool IsValidNumber(const std::string& text) {
    // An empty text passes too and reads as 0 in NumberOf. "-2,5" passes, "1.5.2" and "+3" do not.
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    if (i < text.size() && text[i] == '-')
        ++i;
    int separators = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            continue;
        if (IsBlank(c))
            continue;
        // The count rises only on a separator, so a second one fails the comparison and falls
        // through to the refusal.
        if ((c == '.' || c == ',') && ++separators == 1)
            continue;
        return false;
    }
    return true;
}

// The number the text starts with. A decimal comma, which the check above accepts, is read as
// the decimal separator it stands for.
double NumberOf(std::string text) {
    for (char& c : text) {
        if (c == ',')
            c = '.';
    }
    return std::atof(text.c_str());
}

// The text's parts between colons and blanks; empty parts do not count.
std::vector<std::string> RatioParts(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == ':' || IsBlank(c)) {
            // Skipping empty parts lets "1 : 2" give the same two parts as "1:2", although three
            // delimiters stand between the digits.
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

// SnapToSlopePlane takes matrix row handle - 1, so this range also keeps that index within 0 to 2.
bool IsAxisHandle(int handle) { return handle >= 1 && handle <= 3; }

} // namespace

// Each default must parse as valid under its own type and give angle 0; for a ratio, "0:1" gives
// atan2(0, 1) = 0. A plain "0.0" would be refused there for want of a second part.
const char* RoutingManipComp::DefaultSlopeText(int slopeType) {
    return slopeType == SlopeRatio ? "0:1" : "0.0";
}

void RoutingManipComp::implement_init(void* initObject) {
    SetHelper(LinearPathBuilderOf(initObject));
    // The slope fields are built on no builder of their own.
    SetBuilder(nullptr);
    create_tree(false);
}

int RoutingManipComp::GetSlopeType() { return m_slopeType ? m_slopeType->ask_value() : SlopeDegrees; }

// The same text means different slopes: "100" as percent is atan(1), about 0.785 rad, while "1:2"
// as ratio is atan2(1, 2), about 0.464 rad. A refused text can still leave a nonzero angle in the
// result, so callers must look at *valid before using it. A null text counts as empty, and an
// unknown slope type is refused.
double RoutingManipComp::ComputeSlopeAngle(const char* text, bool* valid) {
    const std::string value = text ? text : "";
    bool ok = false;
    double angle = 0.0;
    switch (GetSlopeType()) {
    case SlopeDegrees:
        ok = IsValidNumber(value);
        angle = NumberOf(value) * Math::DegreesToRadians;
        break;
    case SlopePercent:
        ok = IsValidNumber(value);
        angle = std::atan(NumberOf(value) * 0.01);
        break;
    case SlopeRatio: {
        const std::vector<std::string> parts = RatioParts(value);
        // Stopping at the first bad part keeps its failure from being overwritten by a good part
        // after it.
        for (const std::string& part : parts) {
            ok = IsValidNumber(part);
            if (!ok)
                break;
        }
        // One part, three parts or a run of practically zero is refused: "5", "1:2:3" and "1:0"
        // all end with angle 0.
        if (parts.size() == 2 && std::fabs(NumberOf(parts[1])) > kMargin) {
            angle = std::atan2(NumberOf(parts[0]), NumberOf(parts[1]));
        } else {
            ok = false;
            angle = 0.0;
        }
        break;
    }
    default:
        break;
    }
    if (valid)
        *valid = ok;
    return angle;
}

// Without a value block the default text of the current type is parsed, which gives a valid slope
// of 0.
double RoutingManipComp::SlopeOfCurrentText(bool* valid) {
    const UString text = m_slopeValue ? m_slopeValue->ask_value() : UString(DefaultSlopeText(GetSlopeType()));
    bool ok = false;
    const double angle = ComputeSlopeAngle(text.c_str(), &ok);
    if (valid)
        *valid = ok;
    // A text the field refuses is replaced by the default text, whose slope is none: the path
    // must not bend by a value the user no longer sees.
    return ok ? angle : 0.0;
}

// The verdict depends on the slope type as well as the text: "1:2" passes for a ratio and fails
// for degrees.
bool RoutingManipComp::Validate(UICOMP*) {
    bool valid = false;
    SlopeOfCurrentText(&valid);
    return valid;
}

void RoutingManipComp::set_default_configuration() {
    UICOMP_manip::set_default_configuration();
    if (m_slopeType) {
        m_slopeType->set_title("Slope Type");
        // The order must follow RoutingManipSlopeType, because GetSlopeType's value is compared
        // with those constants.
        m_slopeType->set_options(
            std::vector<UString>{UString("Degrees"), UString("Percent"), UString("Ratio")});
    }
    if (m_slopeValue) {
        m_slopeValue->set_title("Slope Value");
        m_slopeValue->SetEntryStyle(0);
        m_slopeValue->SetValidator(this);
        m_slopeValue->SetHistoryMode(0);
    }
    SetHasOriginGwif(false);
#ifndef VOXA_REDUCED_BUILD
    // The reduced block leaves the snap toggles as they are.
    if (UIFW_git* git = ask_git()) {
        QVUI_selection_s* selection = git->ask_selection();
        // The bit is added to the current mask so that the other snap toggles keep their state.
        GIT_set_snap_toggles_mask(selection, GIT_ask_snap_toggles_mask(selection) | kSnapToggle);
    }
#endif
}

void RoutingManipComp::set_data_from_customer_default() {
    UICOMP_manip::set_data_from_customer_default();
    // Type and text are reset together, since a text left from another type could be invalid for
    // degrees.
    if (m_slopeType)
        m_slopeType->set_value(SlopeDegrees);
    if (m_slopeValue)
        m_slopeValue->set_value(UString(DefaultSlopeText(SlopeDegrees)));
}

void RoutingManipComp::dialog_post_constructor() {
    UICOMP_manip::dialog_post_constructor();
    // Brings m_slopeAngle in line with the text the dialog opens with, before any change event has
    // reached update.
    SetSlopeAngle(SlopeOfCurrentText(nullptr));
}

// The 2 must match the slots ask_dialog_items fills after the base class's own items.
int RoutingManipComp::ask_num_dialog_items() { return UICOMP_manip::ask_num_dialog_items() + 2; }

void RoutingManipComp::ask_dialog_items(UIFW_dialog_item_s* items) {
    const int own = UICOMP_manip::ask_num_dialog_items();
    UICOMP_manip::ask_dialog_items(items);
    items[own] = RoutingDialogItem(m_slopeType);
    items[own + 1] = RoutingDialogItem(m_slopeValue);
}

int RoutingManipComp::step_status(UICOMP*) { return 4; }

OM::UpdateResult RoutingManipComp::update() {
    // The type is handled before the value: a text kept across a type change would get another
    // meaning, "45" degrees becoming 45 percent. It therefore starts again from the new type's
    // default with no slope.
    if (m_slopeType && ask_event(m_slopeType) != 0) {
        if (m_slopeValue)
            m_slopeValue->set_value(UString(DefaultSlopeText(GetSlopeType())));
        SetSlopeAngle(0.0);
    }
    if (m_slopeValue && ask_event(m_slopeValue) != 0) {
        bool valid = false;
        const double angle = SlopeOfCurrentText(&valid);
        // SlopeOfCurrentText already returned 0 for the refused text, so the default shown here
        // and the stored angle agree.
        if (!valid)
            m_slopeValue->set_value(UString(DefaultSlopeText(GetSlopeType())));
        SetSlopeAngle(angle);
    }
    return UICOMP_manip::update();
}

void RoutingManipComp::implement_focus_notify(OM::Object*, bool gained) {
    Routing::LinearPathBuilder* builder = GetHelper();
    if (!gained || !builder)
        return;
    // Previews go first, and they go even when the path has no control point to place the
    // manipulator on.
    builder->RemovePreviewControlPoints();
    const Routing::PathControlPoint* last = builder->GetLastControlPoint();
    if (!last)
        return;
    Math::Point3 position = last->GetPosition();
    Math::Matrix3 axes;
    // When no axes are available, the manipulator keeps its orientation and only its origin moves.
    if (last->AskPositionAndAxes(&position, &axes)) {
        Math::Matrix3 spanned;
        // The orientation is built anew from the first two axes; the third row is not used.
        MTX3_init(&axes.rows[0], &axes.rows[1], &spanned);
        Math::Matrix3 shown;
        CONTEXT_adjust_matrix(Assy::WorkContext, Assy::DisplayContext, &spanned, &shown);
        set_matrix(shown);
    }
    Math::Point3 origin;
    CONTEXT_adjust_point(Assy::WorkContext, Assy::DisplayContext, &position, &origin);
    set_origin(origin);
}

// Reverses the conversion made on focus. Points handed to the builder must come from here, or they
// would be misplaced when the work part is positioned differently from the displayed part.
Math::Point3 RoutingManipComp::GetWorkPartOrigin() {
    Math::Point3 origin;
    CONTEXT_adjust_point(Assy::DisplayContext, Assy::WorkContext, &ask_origin(), &origin);
    return origin;
}

Math::Matrix3 RoutingManipComp::GetWorkPartMatrix() {
    Math::Matrix3 matrix;
    CONTEXT_adjust_matrix(Assy::DisplayContext, Assy::WorkContext, &ask_matrix(), &matrix);
    return matrix;
}

bool RoutingManipComp::UpdatePosition() {
    Routing::LinearPathBuilder* builder = GetHelper();
    if (!builder)
        return false;
    const int moveType = get_move_type();
    // The slope applies only to a drag along one axis; with other handles the origin is taken as
    // it is.
    const bool sloped = std::fabs(m_slopeAngle) > kMargin && IsAxisHandle(get_current_handle());
    if (moveType == UICOMP_MANIP_MOVE_RELEASE || moveType == UICOMP_MANIP_MOVE_TYPED) {
        tag_t point = NULL_TAG;
#ifdef VOXA_REDUCED_BUILD
        // The reduced block makes the point in the current part directly, with no slope snap.
        const Math::Point3 origin = GetWorkPartOrigin();
        RaiseIfFailed(ES_create_point_in_part_condemn(RM_ask_current_part(), &origin, &point), kStem,
                      __LINE__, "Create point");
#else
        // A typed origin is kept exactly as entered; only a release is moved onto the slope.
        if (moveType == UICOMP_MANIP_MOVE_RELEASE && sloped)
            SnapToSlopePlane();
        // Read after the snap, which may have moved the origin.
        const Math::Point3 origin = GetWorkPartOrigin();
        RaiseIfFailed(JAM::GetInterface<JAM::PointCollectionInterface>("PointCollection")
                          ->CreatePoint(CONTEXT_ask_work_part(), origin, &point),
                      kStem, __LINE__, "Create point");
#endif
        MoveOrAddPreviewControlPoint(builder, origin);
        builder->UpdatePreview();
        // The fixed point ends this measurement, so the next one starts from distance 0.
        set_initial_distance_value(0.0);
        Routing::PathControlPoint* preview = builder->GetPreviewControlPoint(0);
        if (!preview)
            return false;
        // Ties the preview control point to the point object created above, which from then on
        // defines it.
        LinearPathBuilderJournal()->SetControlPointDefiningPoint(builder, preview->Tag(), point);
        return true;
    }
    if (moveType == UICOMP_MANIP_MOVE_DRAG || moveType == UICOMP_MANIP_MOVE_SNAPPED) {
        if (sloped)
            SnapToSlopePlane();
        const Math::Point3 origin = GetWorkPartOrigin();
        MoveOrAddPreviewControlPoint(builder, origin);
        builder->UpdatePreview();
#ifndef VOXA_REDUCED_BUILD
        // The reduced block shows no distance while dragging.
        const Routing::PathControlPoint* last = builder->GetLastControlPoint();
        // SnapToSlopePlane reads this distance back at the next move, so it is stored after the
        // origin has been snapped.
        set_initial_distance_value(last ? Math::Norm(origin - last->GetPosition()) : 0.0);
#endif
    }
    return false;
}

void RoutingManipComp::SnapToSlopePlane() {
    Routing::LinearPathBuilder* builder = GetHelper();
    const Routing::PathControlPoint* last = builder ? builder->GetLastControlPoint() : nullptr;
    const int handle = get_current_handle();
    if (!last || !IsAxisHandle(handle))
        return;
    tag_t downDirection = NULL_TAG;
    ROUTE_ask_prefs_down_dir(NULL_TAG, &downDirection);
    Math::Vector3 down;
    DIRR_ask_direction(downDirection, &down);

    // The reduced block works on its own origin and axes as they are.
    Math::Vector3 axis = VOXA_FULL_ONLY(GetWorkPartMatrix()) VOXA_REDUCED_ONLY(ask_matrix()).rows[handle - 1];
    const Math::Point3 start = last->GetPosition();
    const Math::Point3 origin = VOXA_FULL_ONLY(GetWorkPartOrigin()) VOXA_REDUCED_ONLY(ask_origin());
    const double tolerance = ROUTE_ask_length_tolerance();
    const double dragged = Math::Norm(origin - start);
    // A drag this short has no reliable direction, and a zero length would be divided by below.
    if (dragged <= tolerance)
        return;
    const Math::Vector3 along = (origin - start) / dragged;
    const Math::Vector3 reference = Math::Cross(along, axis);
    double angle = 0.0;
    VEC3_angle_between(&along, &axis, &reference, &angle);
    // The axis as the drag went.
    if (angle > 1.5707963267948954 - tolerance && angle < 4.712388980384686 + tolerance)
        axis = -axis;
    // Turning about down x axis tilts the axis within its vertical plane. With down (0,0,-1), axis
    // (1,0,0) gives (0,-1,0) and the reversed axis gives (0,1,0), so the slope tilts to the same
    // side of the horizontal whichever way the user drags.
    Math::Vector3 rotationAxis = Math::Cross(down, axis);
    if (Math::Norm(rotationAxis) <= kMargin)
        return; // a vertical axis has no horizontal to slope from
    Math::Matrix3 rotation;
    MTX3_rot_about_axis(&rotationAxis, m_slopeAngle, &rotation);
    Math::Vector3 sloped;
    MTX3_vec_multiply(&axis, &rotation, &sloped);
    sloped = Math::Unit(sloped);

#ifdef VOXA_REDUCED_BUILD
    // The reduced block keeps the distance the origin lies from the start, along the slope.
    const Math::Point3 snapped = start + sloped * dragged;
    if (Math::Norm(snapped - origin) > tolerance)
        set_origin(snapped);
#else
    // The point at the initial distance along the sloped direction, measured against the origin
    // in the same (work-part) coordinates.
    const double initial = get_initial_distance_value();
    const Math::Point3 atInitial = start + sloped * initial;
    const double apart = Math::Norm(origin - atInitial);
    // With no gap the zero vector avoids a division by zero, and the distance below stays at the
    // initial value.
    const Math::Vector3 towardOrigin = apart > 0.0 ? (origin - atInitial) / apart : Math::Vector3{};
    // With an initial distance of 10, an origin 2 further along the axis from that point gives 12,
    // and one 2 back gives 8.
    const double distance = Math::Norm(towardOrigin - axis) <= kMargin ? initial + apart : initial - apart;
    const Math::Point3 snapped = start + sloped * distance;
    // The origin is set only when it really moves; a difference within the length tolerance is
    // left alone.
    if (Math::Norm(snapped - origin) > tolerance) {
        Math::Point3 shown;
        CONTEXT_adjust_point(Assy::WorkContext, Assy::DisplayContext, &snapped, &shown);
        set_origin(shown);
    }
#endif
}

void RoutingManipComp::implement_destroy() {
    // The builder can be null here, as in the other methods that ask for it.
    if (Routing::LinearPathBuilder* builder = GetHelper())
        builder->RemovePreviewControlPoints();
}

} // namespace Velt::RoutingUI
