// The linear path builder of Create Linear Path and its two settings objects, with the
// journalled interface "Routing.LinearPathBuilder" through which every block writes into it.
//
// A path under construction is a list of placed control points and, after it, the preview
// control points that follow the cursor. Every control point owns or borrows a route control
// point of the routing model: a new one the builder makes at its position (pickable, so the
// pick filters can refuse it), or an existing one the user picked. Commit joins the placed
// control points by line segments; cancel takes back every route control point the builder made.
//
// Positions handed to the builder are in geometry context 4, the work part.
#pragma once

#include "geom/Math.hpp"
#include "journal/Builder.hpp"
#include "ui/blocks/Widget.hpp"

#include <string>
#include <vector>

namespace Velt::Routing {

class LinearPathBuilder;

// The corner and constraint choices of a new linear path ("Assign Default Corner" ...). Shown
// by the value blocks built on it: each flag is the bound value of its name.
class LinearPathSettings : public JAX_BUILDER, public UI::FW::IBoundValues {
public:
    static constexpr const char* kFullName = "Velt::Routing::LinearPathSettings";
    explicit LinearPathSettings(tag_t part) : m_part(part) {}
    const char* BuilderClassName() const override { return "LinearPathSettings"; }
    tag_t Part() const { return m_part; }

    bool AssignDefaultCorner() const { return m_assignDefaultCorner; }
    bool AssignDefaultElbow() const { return m_assignDefaultElbow; }
    bool AllowCutElbow() const { return m_allowCutElbow; }
    bool LockToSelectedObject() const { return m_lockToSelectedObject; }
    bool LockLength() const { return m_lockLength; }
    bool LockAngle() const { return m_lockAngle; }

    // "assignDefaultCorner", "assignDefaultElbow", "allowCutElbow", "lockToSelectedObject",
    // "lockLength", "lockAngle": logical values.
    bool AskBoundValue(const char* name, UI::FW::PropertyValue* value) const override;
    bool SetBoundValue(const char* name, const UI::FW::PropertyValue& value) override;

private:
    bool* Flag(const char* name);
    tag_t m_part;
    bool m_assignDefaultCorner = false;
    bool m_assignDefaultElbow = false;
    bool m_allowCutElbow = false;
    bool m_lockToSelectedObject = false;
    bool m_lockLength = false;
    bool m_lockAngle = false;
};

// Snapping of the path's corners to the angles of the default elbows.
class ElbowSnapSettings : public JAX_BUILDER, public UI::FW::IBoundValues {
public:
    static constexpr const char* kFullName = "Velt::Routing::ElbowSnapSettings";
    // Status of a tolerance outside (0, 90] degrees.
    static constexpr int InvalidToleranceCode = 1525190;
    explicit ElbowSnapSettings(tag_t part) : m_part(part) {}
    const char* BuilderClassName() const override { return "ElbowSnapSettings"; }
    tag_t Part() const { return m_part; }

    bool SnapToElbowAngles() const { return m_snapToElbowAngles; }
    // Degrees.
    double AngleTolerance() const { return m_angleTolerance; }
    // 0 while the tolerance is usable, else InvalidToleranceCode.
    int StatusCode() const;

    // "snapToElbowAngles" (logical) and "angleTolerance" (real).
    bool AskBoundValue(const char* name, UI::FW::PropertyValue* value) const override;
    bool SetBoundValue(const char* name, const UI::FW::PropertyValue& value) override;

private:
    tag_t m_part;
    bool m_snapToElbowAngles = false;
    double m_angleTolerance = 5.0;
};

// One control point of a path under construction.
class PathControlPoint : public OM::TaggedObject {
public:
    static constexpr const char* kFullName = "Velt::Routing::PathControlPoint";
    PathControlPoint(LinearPathBuilder* owner, const Math::Point3& position);
    ~PathControlPoint() override;

    // The route control point that stands for this control point in the model.
    tag_t GetRCP() const { return m_rcp; }
    const Math::Point3& GetPosition() const { return m_position; }
    // Whether the control point stands within the length tolerance of the position.
    bool IsAt(const Math::Point3& position) const;
    // Moves the control point (and its route control point, when the builder made it).
    void MoveTo(const Math::Point3& position);
    bool IsPreview() const { return m_preview; }

    // What the control point was fixed on: a point object (SetControlPointDefiningPoint) or an
    // object with a position (SetControlPointDefiningObject, the object may be null).
    tag_t GetDefiningPoint() const { return m_definingPoint; }
    tag_t GetDefiningObject() const { return m_definingObject; }
    bool IsDefined() const { return m_defined; }
    // The object that holds the control point where it is: its defining point, else its
    // defining object; null for a free control point.
    tag_t GetConstrainObject() const {
        return m_definingPoint != NULL_TAG ? m_definingPoint : m_definingObject;
    }
    // The route control point was not made by the builder (the user picked an existing one).
    bool IsOnExistingControlPoint() const { return !m_ownsRcp; }

    // Its position and the direction in which the path reaches it: from the previous control
    // point of the path, else along the existing segment the route control point ends (pointing
    // away from the segment). False (direction untouched) when there is none.
    bool AskPositionAndDirection(Math::Point3* position, Math::Vector3* direction) const;
    // Its position and an orientation whose X axis is that direction; false when there is no
    // direction (the orientation is then untouched).
    bool AskPositionAndAxes(Math::Point3* position, Math::Matrix3* axes) const;

private:
    friend class LinearPathBuilder;
    void UseRcp(tag_t rcp, bool owned);
    void ReleaseRcp();
    LinearPathBuilder* m_owner;
    Math::Point3 m_position;
    tag_t m_rcp = NULL_TAG;
    bool m_ownsRcp = false;
    bool m_preview = true;
    bool m_defined = false;
    tag_t m_definingPoint = NULL_TAG;
    tag_t m_definingObject = NULL_TAG;
};

// An ordered list of control points of the builder.
class PathControlPointList {
public:
    int Count() const { return static_cast<int>(m_points.size()); }
    PathControlPoint* At(int index) const;
    // The flag of an entry: the control point was fixed on a model object (a point, a route
    // control point or another object), so the path starts or goes on from something.
    bool IsOnObject(int index) const;

private:
    friend class LinearPathBuilder;
    std::vector<PathControlPoint*> m_points;
};

class LinearPathBuilder : public JAX_BUILDER {
public:
    static constexpr const char* kFullName = "Velt::Routing::LinearPathBuilder";
    // Status while the path has fewer than two placed control points.
    static constexpr int TooFewPointsCode = 1525101;
    explicit LinearPathBuilder(tag_t part);
    ~LinearPathBuilder() override;
    const char* BuilderClassName() const override { return "LinearPathBuilder"; }
    tag_t Part() const { return m_part; }

    // --- Settings and stock --------------------------------------------------------------
    JAX_BUILDER* GetStockBuilder() const;
    LinearPathSettings* GetSettings() const;
    ElbowSnapSettings* GetElbowSnapSettings() const;
    // The builder a settings object (linear-path or elbow-snap) is attached to, or null.
    static LinearPathBuilder* GetOwningBuilder(const JAX_BUILDER* settings);

    // --- The path under construction ------------------------------------------------------
    // The placed control points; null while there is none.
    const PathControlPointList* GetControlPointList() const;
    // Every control point of the path in order, placed ones and then previews; null while
    // there is none.
    const PathControlPointList* GetPathControlPointList() const;
    PathControlPoint* GetPreviewControlPoint(int index) const;
    // The last placed control point, from which the next segment starts; null while none.
    PathControlPoint* GetLastControlPoint() const;
    // Placed and preview control points together.
    int NumControlPoints() const;
    // The objects of the path under construction that a pick must not take, by list: 0 the
    // route control points the builder made for its placed control points. Null past the last.
    const std::vector<tag_t>* GetObjectList(int index) const;

    // Eccentric branches. The control point an eccentric point stands in for: while the last
    // placed point is taken back in eccentric mode, that point (kept aside, its position still
    // known); otherwise the last placed one, which the next eccentric point would replace (null
    // without one). Whether that eccentric point is placed: false only between the take-back and
    // the fixing of the eccentric point, so a branch is settled whenever eccentric mode is
    // entered again and each branch starts from the path's own last point.
    PathControlPoint* GetEccentricReplacedControlPoint() const;
    bool IsEccentricPointPlaced() const;
    // Whether the last placed point has already been taken back for the eccentric point, so a
    // new eccentric position must not take back another.
    bool IsLastPointTakenBackForEccentric() const { return m_takenBack; }
    bool IsEccentricBranchMode() const { return m_eccentricMode; }
    tag_t GetEccentricParentSegment() const { return m_eccentricParent; }
    bool GetAddNewControlPoint() const { return m_addNew; }

    // --- Previews ------------------------------------------------------------------------
    // Moves preview control point 0; false when there is none.
    bool MovePreviewControlPoint(const Math::Point3& position);
    // Redraws the preview legs from the last placed control point through the previews.
    void UpdatePreview();
    void RemovePreviewControlPoints();

    // 0 while the path can be committed (two or more placed control points).
    int StatusCode() const;
    // Takes back the whole path under construction: previews, placed control points and the
    // route control points the builder made.
    void Cancel();

    // --- What the journalled operations apply ------------------------------------------------
    void ApplySetElbowSnapSettings(ElbowSnapSettings* settings);
    void ApplySetLinearPathSettings(LinearPathSettings* settings);
    void ApplySetPathStockBuilder(JAX_BUILDER* stockBuilder);
    PathControlPoint* ApplyAddPreviewControlPoint(const Math::Point3& position);
    // Raise the host's bad-object error for a tag that names no control point of this builder.
    void ApplySetDefiningPoint(tag_t controlPoint, tag_t point);
    void ApplySetDefiningObject(tag_t controlPoint, const Math::Point3& position, tag_t object);
    void ApplyRemoveLastNonPreviewControlPoint();
    void ApplySettingChanged();
    tag_t ApplyAskStartControlPoint() const;
    void ApplySetAddNewControlPoint(bool addNew);
    void ApplySetEccentricBranchMode(bool eccentric);
    void ApplySetEccentricParentSegment(tag_t segment);

    // The segments the last commit made, in path order.
    const std::vector<tag_t>& CommittedSegments() const { return m_committed; }

protected:
    int DoCommit(tag_t* result) override;

private:
    friend class PathControlPoint;
    PathControlPoint* Resolve(tag_t controlPointOrRcp) const;
    // Fixes a control point; a preview becomes placed unless the eccentric point is being edited.
    void Fix(PathControlPoint* cp);
    void PlacePendingEccentricPoint();
    void RebuildPointLists() const;
    void RebuildOwnRcps() const;
    void ClearPreviewDisplay();
    void Destroy(PathControlPoint* cp);

    tag_t m_part;
    tag_t m_stockBuilder = NULL_TAG;
    tag_t m_settings = NULL_TAG;
    tag_t m_elbowSnap = NULL_TAG;
    std::vector<PathControlPoint*> m_placed;
    std::vector<PathControlPoint*> m_previews;
    // The eccentric point: fixed, still a preview, redefinable until eccentric mode ends.
    PathControlPoint* m_pending = nullptr;
    PathControlPoint* m_replaced = nullptr;
    bool m_eccentricPlaced = false;
    bool m_takenBack = false;
    bool m_addNew = true;
    bool m_eccentricMode = false;
    tag_t m_eccentricParent = NULL_TAG;
    int m_previewLabel = 0;
    std::vector<tag_t> m_committed;
    mutable PathControlPointList m_controlPoints;
    mutable PathControlPointList m_pathControlPoints;
    mutable std::vector<tag_t> m_ownRcps;
};

} // namespace Velt::Routing

namespace Velt::JAM {

// "Routing.LinearPathBuilder": each operation takes the builder first and answers a status
// (1 for a null builder, the host's error for a tag that names no control point of it).
class LinearPathBuilderInterface : public JournalledInterface {
public:
    LinearPathBuilderInterface() : JournalledInterface("Routing.LinearPathBuilder") {}
    int SetElbowSnapSettings(Routing::LinearPathBuilder* builder, Routing::ElbowSnapSettings* settings);
    int AskPathStockBuilder(Routing::LinearPathBuilder* builder, JAX_BUILDER** stockBuilder);
    int SetPathStockBuilder(Routing::LinearPathBuilder* builder, JAX_BUILDER* stockBuilder);
    int AskLinearPathSettings(Routing::LinearPathBuilder* builder, Routing::LinearPathSettings** settings);
    int SetLinearPathSettings(Routing::LinearPathBuilder* builder, Routing::LinearPathSettings* settings);
    int AddPreviewControlPoint(Routing::LinearPathBuilder* builder, const Math::Point3& position,
                               tag_t* controlPoint);
    int SetControlPointDefiningPoint(Routing::LinearPathBuilder* builder, tag_t controlPoint, tag_t point);
    // controlPoint may also be the route control point of a control point of the builder.
    int SetControlPointDefiningObject(Routing::LinearPathBuilder* builder, tag_t controlPoint,
                                      const Math::Point3& position, tag_t object);
    int RemoveLastNonPreviewControlPoint(Routing::LinearPathBuilder* builder);
    int SettingChanged(Routing::LinearPathBuilder* builder);
    int AskStartControlPoint(Routing::LinearPathBuilder* builder, tag_t* controlPoint);
    int SetAddNewControlPoint(Routing::LinearPathBuilder* builder, bool addNew);
    int SetEccentricBranchMode(Routing::LinearPathBuilder* builder, bool eccentric);
    int AskEccentricParentSegment(Routing::LinearPathBuilder* builder, tag_t* segment);
    int SetEccentricParentSegment(Routing::LinearPathBuilder* builder, tag_t segment);
};

} // namespace Velt::JAM

namespace Velt::Routing {
// The linear path builder and its settings objects of a part, as "Routing.RouteManager" makes
// them: host objects known by tag.
LinearPathBuilder* MakeLinearPathBuilder(tag_t part);
LinearPathSettings* MakeLinearPathSettings(tag_t part);
ElbowSnapSettings* MakeElbowSnapSettings(tag_t part);
} // namespace Velt::Routing

extern "C" {
// The host's direct functions over a linear path builder (the reduced library calls them where
// the library calls "Routing.LinearPathBuilder"): one per operation of the journalled interface,
// applied through its unjournalled instance, the builder and its settings objects by tag. A tag
// that names no linear path builder (the null tag too) answers Geom::BadObjectCode, as does a
// settings or stock-builder tag that names no object of that kind (the null tag detaches); a null
// position answers 1. Outputs are null tags until the builder answers.
int JA_ROUTE_LPB_set_elbow_snap_settings(tag_t builder, tag_t settings);
int JA_ROUTE_LPB_ask_path_stock_builder(tag_t builder, tag_t* stockBuilder);
int JA_ROUTE_LPB_set_path_stock_builder(tag_t builder, tag_t stockBuilder);
int JA_ROUTE_LPB_ask_linear_path_settings(tag_t builder, tag_t* settings);
int JA_ROUTE_LPB_set_linear_path_settings(tag_t builder, tag_t settings);
int JA_ROUTE_LPB_add_preview_control_point(tag_t builder, const double position[3], tag_t* controlPoint);
int JA_ROUTE_LPB_set_control_point_defining_point(tag_t builder, tag_t controlPoint, tag_t point);
int JA_ROUTE_LPB_set_control_point_defining_object(tag_t builder, tag_t controlPoint,
                                                   const double position[3], tag_t object);
int JA_ROUTE_LPB_remove_last_non_preview_control_point(tag_t builder);
int JA_ROUTE_LPB_setting_changed(tag_t builder);
int JA_ROUTE_LPB_ask_start_control_point(tag_t builder, tag_t* controlPoint);
int JA_ROUTE_LPB_set_add_new_control_point(tag_t builder, bool addNew);
int JA_ROUTE_LPB_set_eccentric_branch_mode(tag_t builder, bool eccentric);
int JA_ROUTE_LPB_ask_eccentric_parent_segment(tag_t builder, tag_t* segment);
int JA_ROUTE_LPB_set_eccentric_parent_segment(tag_t builder, tag_t segment);
}
