// The point tools of path creation: host point blocks that keep a preview control point of the
// linear path builder under the cursor and fix it where the user picks.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "routing/LinearPathBuilder.hpp"

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_RoutingPointToolComp(A, V)                                                           \
    A(Reference<Routing::LinearPathBuilder>, m_createPathHelper, Helper, VOXA_TAG(0x80000019, 0x80000010))   \
    A(Logical, m_handledGesture, HandledGesture, VOXA_TAG(0x8000001A, 0x80000011))

VOXA_CLASS_ID(RoutingPointToolComp)
class RoutingPointToolComp : public UICOMP_point {
    VOXA_UI_CLASS(RoutingPointToolComp, UICOMP_point, "Velt::RoutingUI::RoutingPointToolComp",
                  VOXA_TAG(0x8000002E, 0x8000001D), KindAbstractUi, VOXA_ATTRIBUTES_RoutingPointToolComp)
public:
    // The cursor of a gesture as a point of the work part: the inferred point of a snapped
    // gesture, else the grid point on the WCS plane while grid snapping is on, else the cursor
    // on the view plane.
    static Math::Point3 GetPointInWorkPart(const QVUI_selection_s* selection);

    void gesture(int code) override;

    // The view the active selection's gesture was made in.
    virtual tag_t AskViewTag();
    // Hands a typed (or otherwise changed) point to the builder; a change the tool reports from
    // its own gesture handling is not handled a second time.
    virtual void HandlePointTool();
    // Shows the point as the next control point; abstract here.
    virtual void PreviewPoint(Math::Point3 point);
    // Fixes the preview control point on the block's point.
    virtual void PostProcessPoint();
    // While the tool reports a pick it has already processed to its owner (the report after
    // PostProcessPoint): the tool will not hand its point to the builder again in this gesture.
    bool IsReportingProcessedPick() const { return m_pickReported != PickReported::None; }
    // ... and that pick was fixed on the path (a pick on the last placed point is not).
    bool FixedItsPickInThisGesture() const { return m_pickReported == PickReported::Fixed; }

protected:
    // The tool's own point, if it holds one.
    bool AskOwnPoint(Math::Point3* position) const;

private:
    void implement_init(void* initObject);
    void implement_focus_notify(OM::Object* object, bool gained);
    void implement_keyboard_focus_notify(OM::Object* object, bool gained);
    // Puts the block's point and its handle on the last placed control point.
    void FollowLastControlPoint();
    // Lives only for the change report of a gesture; not an attribute, so nothing to undo.
    enum class PickReported { None, Fixed, NotFixed };
    PickReported m_pickReported = PickReported::None;
};

} // namespace Velt::RoutingUI
