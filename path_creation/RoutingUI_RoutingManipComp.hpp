// "Dynamic Axis": a manipulator on the last placed control point of the path. Dragging it
// previews the next control point, releasing it fixes that point; a slope ("Degrees",
// "Percent" or "Ratio") bends a drag along an axis out of the horizontal.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "geom/Math.hpp"
#include "routing/LinearPathBuilder.hpp"
#include "ui/blocks/Blocks.hpp"

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_RoutingManipComp(A, V)                                                               \
    A(Real, m_slopeAngle, SlopeAngle, VOXA_TAG(0x8000001C, 0x80000013))                                      \
    A(PathBuilderReference<Routing::LinearPathBuilder>, m_createPathHelper, Helper,                          \
      VOXA_TAG(0x8000001D, 0x80000014))                                                                      \
    A(ChildBlock<UICOMP_enum>, m_slopeType, SlopeTypeComp, VOXA_TAG(0x8000001E, 0x80000015))                 \
    A(ChildBlock<UICOMP_string>, m_slopeValue, SlopeValueComp, VOXA_TAG(0x8000001F, 0x80000016))

// Slope types of "Slope Type".
enum RoutingManipSlopeType { SlopeDegrees = 0, SlopePercent = 1, SlopeRatio = 2 };

VOXA_CLASS_ID(RoutingManipComp)
class RoutingManipComp : public UICOMP_manip, public UI::FW::IValidator {
    VOXA_UI_CLASS(RoutingManipComp, UICOMP_manip, "Velt::RoutingUI::RoutingManipComp",
                  VOXA_TAG(0x80000032, 0x80000021), KindUi, VOXA_ATTRIBUTES_RoutingManipComp)
public:
    // Previews the point at the manipulator's origin while it is dragged and fixes it when the
    // drag ends or an origin is typed. True only when a control point was defined.
    virtual bool UpdatePosition();
    virtual int GetSlopeType();
    // The slope of the text in radians for the current slope type; *valid tells whether the text
    // is one the type accepts. A ratio is "rise:run" (or "rise run") with a run above 1e-10.
    virtual double ComputeSlopeAngle(const char* text, bool* valid);
    // Moves the origin onto the direction the slope bends the dragged axis to.
    virtual void SnapToSlopePlane();
    // The origin and orientation in work-part coordinates (context 4).
    virtual Math::Point3 GetWorkPartOrigin();
    virtual Math::Matrix3 GetWorkPartMatrix();

    bool Validate(UICOMP* component) override;

    OM::UpdateResult update() override;
    void set_default_configuration() override;
    void set_data_from_customer_default() override;
    void dialog_post_constructor() override;
    int ask_num_dialog_items() override;
    void ask_dialog_items(UIFW_dialog_item_s* items) override;
    int step_status(UICOMP* child) override;

    // The text a slope type starts with ("0.0", "0.0", "0:1").
    static const char* DefaultSlopeText(int slopeType);

private:
    void implement_init(void* initObject);
    void implement_focus_notify(OM::Object* object, bool gained);
    // The preview control points the block made go with it.
    void implement_destroy();
    // The slope of the current "Slope Value" text; an invalid text counts as no slope.
    double SlopeOfCurrentText(bool* valid);
};

} // namespace Velt::RoutingUI
