// The live preview of formboard path modification: for one picked geometry (a branch segment, or a
// line or bend arc of a segment's radial geometry) and its anchored end, the new geometry of one
// of five kinds that starts at the anchor point and keeps the picked geometry's length, worked out
// for each cursor position on the preview plane through the anchor point, drawn as temporary
// curves and kept as the result record that a screen pick hands to the builder.
#pragma once

#include "base/Types.hpp"
#include "geom/Curve.hpp"
#include "routing/FormboardModifyPathBuilder.hpp"
#include "selection/Snap.hpp"

#include <cstdint>
#include <vector>

namespace Velt::RoutingUI {

using FormboardPreviewResult = Routing::FormboardPreviewResult;

class FormboardModifyPathPreview {
public:
    // Raises the host's error when the geometry is no curve (nothing is kept).
    FormboardModifyPathPreview(tag_t geometry, int anchorEnd);
    ~FormboardModifyPathPreview();
    FormboardModifyPathPreview(const FormboardModifyPathPreview&) = delete;
    FormboardModifyPathPreview& operator=(const FormboardModifyPathPreview&) = delete;

    tag_t GetGeometry() const { return m_geometry; }
    int GetAnchorEnd() const { return m_anchorEnd; }
    bool IsLengthReached() const { return m_lengthReached; }
    // Whether the last preview drew the geometry its result describes. A preview that cannot meet
    // its kind's constraints draws nothing and leaves the record as it was (the arc preview its
    // centre written already), so the record then matches nothing on screen.
    bool IsDrawn() const { return m_drawn; }
    // A copy of the result record: its fillet rebuilt from the source fillet's radius and points.
    FormboardPreviewResult GetResult() const;
    // Anchors the other end and works out the orientation for it.
    void FlipAnchorEnd();

    // The previews, each for the cursor of the host's rubber-band data.
    void PreviewLine(const QVUI_selection_s* cursor);
    void PreviewArc(const QVUI_selection_s* cursor);
    // The spline through the anchor and the defining points picked so far, then the cursor.
    void PreviewSpline(const QVUI_selection_s* cursor, const std::vector<Math::Point3>& definingPoints);
    // The line picked at pickPosition, bent towards the cursor by a fillet of the bend radius.
    void PreviewRadialBend(const QVUI_selection_s* cursor, const Math::Point3& pickPosition);
    // The bend arc taken away: the line before it carried on straight for the arc's and the far
    // line's length.
    void PreviewRemoveRadialBend(const QVUI_selection_s* cursor);

    Math::Point3 GetAnchorPoint() const;
    // The cursor snapped in its view, in model coordinates, moved along the plane normal onto the
    // preview plane through the anchor point.
    Math::Point3 GetCursorPoint(const QVUI_selection_s* cursor, const Math::Point3& anchor) const;
    void ComputeOrientation();
    tag_t GetOwningSegment() const;
    double GetLargestStockDiameter() const;
    double ComputeBendRadius() const;
    // The root function of the spline's trim: data is a CurveLengthTarget.
    static double CurveLengthResidual(double u, void* data);
    struct CurveLengthTarget {
        EVC_p_t curve;
        double length;
    };

    const Math::Vector3& GetPlaneNormal() const { return m_planeNormal; }
    const Math::Vector3& GetAnchorDirection() const { return m_anchorDirection; }
    double GetCurveLength() const { return m_curveLength; }
    double GetBendRadius() const { return m_bendRadius; }

private:
    tag_t m_geometry;
    Math::Vector3 m_planeNormal;
    Math::Vector3 m_anchorDirection;
    std::int32_t m_anchorEnd;
    double m_curveLength;
    double m_bendRadius;
    EVC_p_t m_curve;
    FormboardPreviewResult m_result;
    bool m_lengthReached;
    double m_previewTolerance;
    bool m_drawn = false;
};

} // namespace Velt::RoutingUI
