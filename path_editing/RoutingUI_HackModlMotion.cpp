/*
 * Adapts the host's motion block to routing paths by keeping two states in step: the base frame
 * and delta held by the motion object, and the frame shown by the orientation manipulator.
 * UpdateComps carries the motion to the manipulator; update carries a drag back to the motion,
 * either as a new base frame or as a translation and a rotation. The motion comes from
 * ask_component and may be null: then the host block does the work, or only the manipulator is
 * placed.
 */
#include "RoutingUI_HackModlMotion.hpp"

#include "RoutingUI_Utilities.hpp"
#include "geom/Math.hpp"
#include "geom/ModlMotion.hpp"
#include "routing/TransformPathBuilder.hpp"
#include "ui/UIFW.hpp"

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_HackModlMotion";
constexpr int kScope = 3;
namespace Type = Modl::MotionType;

} // namespace

void HackModlMotion::set_default_configuration() {
    // The host block's defaults come first, so that the settings below are applied over them.
    UIModl::UICompModlMotion::set_default_configuration();
    set_option_visibility("Delta XYZ", false);
    for (UICOMP* child : AskScopedChildren())
        SetSelectionScope(child, kScope);
    SetOrientationUnspecified();
}

UICOMP* HackModlMotion::ask_default_focus() {
    const Modl::ModlMotion* motion = ask_component();
    // A block without a motion is given -1, which matches no option and so ends in the default
    // branch.
    switch (motion ? motion->AskType() : -1) {
    case Type::DeltaXyz:
        return GetDeltaX()->ask_default_focus();
    case Type::Distance:
        return GetDistanceVector();
    case Type::Angle:
        return GetAngularAxis();
    case Type::DistanceBetweenPoints:
        return GetDistanceBetweenPointsOriginPoint();
    case Type::RadialDistance:
        return GetRadialAxis();
    case Type::PointToPoint:
        return GetFromPoint();
    case Type::ThreePoints:
        return GetRotateVector();
    case Type::AlignAxes:
        return GetAlignVector();
    case Type::CoordinateSystems:
        return GetFromCsys();
    case Type::Dynamic:
        return GetOrientation();
    default:
        return UICOMP::ask_default_focus();
    }
}

void HackModlMotion::UpdateComps(int option) {
    const Modl::ModlMotion* motion = ask_component();
    if (option != Type::Dynamic || !motion) {
        UIModl::UICompModlMotion::UpdateComps(option);
        return;
    }
    const Math::Point3& base = motion->AskBaseOrigin();
    const Math::Vector3 delta = motion->AskDeltaTranslation();
    // The delta is added component by component: a base origin of (10, 0, 0) with a delta of (0,
    // 5, 0) shows the manipulator at (10, 5, 0).
    GetOrientation()->set_origin({base.x + delta.x, base.y + delta.y, base.z + delta.z});
    const Math::Matrix3 baseOrientation = motion->AskBaseOrientation();
    const Math::Matrix3 deltaRotation = motion->AskDeltaRotation();
    Math::Matrix3 shown;
    // Matrix products do not commute in general, so the base stays the left operand and the delta
    // the right one.
    MTX3_multiply(&baseOrientation, &deltaRotation, &shown);
    GetOrientation()->set_matrix(shown);
}

void HackModlMotion::SetDefaultOrientation(const Math::Point3& origin, const Math::Matrix3& orientation) {
    // The manipulator stands there also when the block has no motion left to edit.
    Modl::ModlMotion* motion = ask_component();
    if (motion) {
        motion->SetBaseOrigin(origin);
        motion->SetBaseOrientation(orientation);
        // An old delta would be added on top of the new base frame. With zero translation and
        // identity rotation both frames coincide, so the UpdateComps call at the end leaves the
        // manipulator where it is put here.
        motion->SetDeltaTranslation({0, 0, 0});
        motion->SetDeltaRotation(Math::Matrix3::Identity());
    }
    GetOrientation()->set_origin(origin);
    GetOrientation()->set_matrix(orientation);
    if (motion)
        UpdateComps(motion->AskType());
}

bool HackModlMotion::DetermineDynamicTransform(const Modl::ModlMotion& motion, double transform[16]) {
    const auto* builder = dynamic_cast<const Routing::TransformPathBuilder*>(GetBuilder());
    if (!builder)
        return false;
    // The start is the motion's base frame and not the previous drag position, so each drag gives
    // the whole transform and not an increment.
    builder->DetermineDynamicTransform(motion.AskBaseOrigin(), motion.AskBaseOrientation(),
                                       GetOrientation()->get_origin(), GetOrientation()->get_matrix(),
                                       transform);
    return true;
}

void HackModlMotion::SetOrientationUnspecified() { GetOrientation()->SetOriginUnspecified(); }

OM::UpdateResult HackModlMotion::update() {
    Modl::ModlMotion* motion = ask_component();
    if (!motion)
        return UIModl::UICompModlMotion::update();
    if (ask_event(GetOrientation())) {
        if (motion->AskMoveHandleOnly()) {
            motion->SetBaseOrigin(GetOrientation()->get_origin());
            motion->SetBaseOrientation(GetOrientation()->get_matrix());
            return OM::UpdateResult(0);
        }
        double transform[16];
        if (!DetermineDynamicTransform(*motion, transform))
            return UIModl::UICompModlMotion::update();
        auto* motions = JAM::GetInterface<JAM::ModlMotionInterface>("GeometricUtilities.ModlMotion");
        // The 16 values lie row by row, four to a row, so the translation is the last entry of the
        // first three rows: indices 3, 7 and 11.
        RaiseIfFailed(motions->SetTranslation(motion->Tag(), {transform[3], transform[7], transform[11]}),
                      kStem, __LINE__, "SetTranslation");
        // The rotation part transposed, column by column: its rows one after the other.
        const double rotation[9] = {transform[0], transform[1], transform[2], transform[4], transform[5],
                                    transform[6], transform[8], transform[9], transform[10]};
        RaiseIfFailed(motions->SetRotation(motion->Tag(), rotation), kStem, __LINE__, "SetRotation");
        return OM::UpdateResult(1);
    }
    if (ask_event(GetMotionOption()) && GetMotionOption()->ask_value() == Type::Dynamic) {
        // This branch answers before the host block's update can run, so the visibility of the
        // dynamic blocks and of the plane has to be set here.
        SetChildVisibility(Type::Dynamic);
        SetPlaneVisibility(false);
        ask_framework()->set_focus(GetOrientation());
        return OM::UpdateResult(0);
    }
    return UIModl::UICompModlMotion::update();
}

} // namespace Velt::RoutingUI
