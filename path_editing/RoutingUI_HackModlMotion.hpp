// The motion block of Transform Path: the host's motion block moving routing paths. It never
// offers "Delta XYZ", works in selection scope 3, and turns a drag of the orientation
// manipulator into the transform the routing transform builder determines, which it hands to the
// motion object through "GeometricUtilities.ModlMotion". Its owner gives the manipulator its
// default orientation, or leaves its origin unspecified.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "ui/blocks/ModlMotionBlock.hpp"

namespace Velt::RoutingUI {

VOXA_CLASS_ID(HackModlMotion)
class HackModlMotion : public UIModl::UICompModlMotion {
    VOXA_UI_CLASS(HackModlMotion, UIModl::UICompModlMotion, "Velt::RoutingUI::HackModlMotion", 0x8000001C,
                  KindUi, VOXA_NO_ATTRIBUTES)
public:
    // A manipulator drag: with the motion's "move handle only" flag the base frame follows the
    // manipulator (answer 0); otherwise the builder's dynamic transform goes to the motion object
    // (answer 1). Choosing the dynamic option shows its blocks without the plane and gives the
    // manipulator the focus. Everything else is the host block's.
    OM::UpdateResult update() override;
    // The block serving the motion's option: 0 the delta block's own focus, 1 to 9 the distance
    // vector, angular axis, origin point of distance between points, radial axis, from point,
    // rotate vector, align vector, from coordinate system and manipulator; else the framework's.
    UICOMP* ask_default_focus() override;
    // The host block's configuration, then "Delta XYZ" hidden, scope 3 on every scoped child and
    // the manipulator's origin unspecified.
    void set_default_configuration() override;
    // The dynamic option puts the manipulator at the base frame moved by the delta; other
    // options are the host block's.
    void UpdateComps(int option) override;

    // The motion's base frame becomes the given one with no delta, and the manipulator stands
    // there.
    virtual void SetDefaultOrientation(const Math::Point3& origin, const Math::Matrix3& orientation);
    virtual void SetOrientationUnspecified();

private:
    // The transform the routing transform builder determines from the motion's base frame to the
    // manipulator's; false without such a builder.
    bool DetermineDynamicTransform(const Modl::ModlMotion& motion, double transform[16]);
};

} // namespace Velt::RoutingUI
