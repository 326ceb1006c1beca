// "Heal Path": closes a gap in a routing model. The user picks where the healing path starts and
// where it ends (one object, or several ports); the host computes the corner positions of the
// path for the chosen method, the dialog previews them and at Apply builds, for each end, either
// straight segments through control points or one spline segment. While the host's constraint
// solver is active the path is built through the host's linear or spline path builder instead.
//
// The dialog owns no builder: the stock comes from its stock block's builder and the corner and
// lock choices from the linear-path settings object of its settings block.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_HealPathSettingsUI.hpp"
#include "RoutingUI_PathEndUI.hpp"
#include "RoutingUI_PathMultiEndUI.hpp"
#include "RoutingUI_PathStockPreference.hpp"

#include <set>
#include <vector>

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_HealPathUI(A, V)                                                                     \
    A(ChildBlock<PathEndUI>, m_startPath, StartOfPath, 0x80000000)                                           \
    A(ChildBlock<PathMultiEndUI>, m_endPath, EndOfPath, 0x80000001)                                          \
    A(ChildBlock<PathStockPreference>, m_pathStockPreference, PathStockPreference, 0x80000002)               \
    A(ChildBlock<HealPathSettingsUI>, m_healPathSettings, HealPathSettings, 0x80000003)                      \
    A(Integer, m_displayLabel, DisplayLabel, 0x80000004)                                                     \
    A(Logical, m_validPreview, ValidPreview, 0x80000005)

VOXA_CLASS_ID(HealPathUI)
class HealPathUI : public UICOMP {
    VOXA_UI_CLASS(HealPathUI, UICOMP, "Velt::RoutingUI::HealPathUI", VOXA_TAG(0x80000015, 0x80000013), KindUi,
                  VOXA_ATTRIBUTES_HealPathUI)
public:
    // Status of an end that is a component: a healing path ends on one of its ports.
    static constexpr int ComponentEndCode = 1525054;

    // Draws the healing path to every end under one display label; the preview is valid only
    // with both sides picked, both extensions 0 or more and positions for every end. An end
    // without positions is reported in an error dialog.
    virtual void Preview();
    // The healing positions from start to end (geometry context 4, an SM_alloc array of count
    // points the caller frees); the host's status, ComponentEndCode for a component end.
    virtual int CalculatePositions(tag_t start, tag_t end, int* count, double** positions);
    // The spline segment to the end through the segment manager. A failure is shown in an error
    // dialog and answered as its status.
    virtual int CreateSpline(tag_t start, tag_t end, const Math::Point3& endPosition, double endExtension);
    // Control points at the positions, joined by line segments with stock, elbows or corners.
    // Raises when a control point cannot be made; what was built before stays.
    virtual void CreateLines(tag_t end, const Math::Point3& endPosition, int count, double* positions);
    // The lines through the host's linear path builder (the constraint solver is active). On an
    // error the builder's own attachments are put back and the builder destroyed before it is
    // raised on.
    virtual void CreateQTR3Lines(tag_t end, int count, double* positions);
    // The spline through the host's spline path builder (the constraint solver is active); the
    // builder is destroyed on every way out.
    // The reduced library builds every spline through the segment manager.
    VOXA_FULL_ONLY(virtual void CreateQTR3Spline(tag_t end, int count, double* positions,
                                                 double endExtension);)
    // Which end of a curve object the point lies at: 1 when farther than the length tolerance
    // from the curve's start, else 0 (also for an object that is no curve).
    virtual int DetermineCreationParameter(tag_t object, const Math::Point3& point);
    // The default elbow at the control point, or failing that the preferred corner, as the
    // linear-path settings ask.
    virtual void AssignElbowOrCorner(tag_t controlPoint);
    virtual void FixupLineFont(tag_t segment);
    // The start block's only object; null unless it holds exactly one.
    virtual tag_t GetStartObject();
    // The end block's objects without components, ordered by tag.
    virtual std::set<tag_t> GetEndObjects();

    void set_default_configuration() override;
    OM::UpdateResult update() override;
    // OK and Apply only after a valid preview.
    bool okay() override;
    // Builds every end; the bitwise OR of the statuses of the ends that were not built.
    int on_apply() override;
    int on_okay() override;
    int on_cancel() override;

protected:
    // A direction object for a spline extension at an end: along a full circle's or circular
    // edge's axis, else fixed from the origin along the vector; null when none fits.
    tag_t CreateExtensionDirection(const Math::Point3& origin, const Math::Vector3& vector, tag_t object);
    // A new expression of the work part with the Extension field's formula (or its text).
    tag_t GetExtensionExpression(UICOMP_linear_dim* extension);

private:
    void implement_init(void* initObject);
    // The framework's cascade_destroy: the preview goes with the dialog.
    void implement_destroy();
    // The outward direction and position of an end for building: the end Extension's with one
    // end object, else the port's align vector and engaged position.
    void EndDirectionAndPosition(tag_t end, Math::Vector3* direction, Math::Point3* position);
    // The extension at an end: the end Extension's value with one end object or with "Override
    // Individual Extensions", else the port's extension length (back extension while flipped).
    double EndExtension(tag_t end);
    // The "ZK/Routing" error dialog with the host's text for the status.
    void ShowPositionError(int status);
    void RemovePreview();
    // The expressions and directions the constraint-solver spline made: the undo of a failed
    // spline does not reach them, so they are deleted by the dialog.
    std::vector<tag_t> m_madeExpressions;
    std::vector<tag_t> m_madeDirections;
};

} // namespace Velt::RoutingUI
