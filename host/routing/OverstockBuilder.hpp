// The overstock builder: overstock laid over picked segments, along their path as a whole, in
// pieces at an interval, between two points or as one piece at a point, with its wrapping,
// orientation, anchor and the stocks it covers; its journalled interface
// "Routing.OverstockBuilder"; the paths the picked segments form (Routing::PathDef), the
// on-path dimension builders that measure along them, and the host's path routines (RSS_...).
//
// The dialog's child blocks are built from it (UI::FW::ISubBuilders): "m_segmentCollector" from
// its segment collector, "m_stockSettings" from its path-stock builder, the five on-path
// dimensions ("m_startOffset", "m_endOffset", "m_startPoint", "m_endPoint", "m_definingPoint")
// from its on-path dimension builders, every other block from the builder itself, whose values
// they show (UI::FW::IBoundValues): "applicationMethod" (0-3), "pointDefines" (0 start, 1 middle,
// 2 end), "wrapMethod" (0 overlap spiral, 1 spot, 2 striped spiral), "switchStartEnd" (the
// direction reversed), "distance", "gap", "intervalPieceLength", "numberOfPieces", "pieceLength",
// "overlapPercentage", "numberOfWraps", "gapDistance", "flipStock", "swapProfile",
// "rotationValue" (degrees). A value the builder does not hold leaves its block unbound.
#pragma once

#include "base/RoutingErrorCodes.hpp"
#include "base/Types.hpp"
#include "geom/Math.hpp"
#include "geom/PathEvaluator.hpp"
#include "journal/Builder.hpp"
#include "journal/JAM.hpp"
#include "routing/SegmentStockBuilder.hpp"
#include "ui/blocks/OnPathDimension.hpp"
#include "ui/blocks/Widget.hpp"

#include <string>
#include <vector>

namespace Velt::Routing {

// One path the picked segments form: segments joined end to end in order, from the source
// control point to the other end. A segment whose curve runs against the path is walked
// backwards.
class PathDef {
public:
    PathDef() = default;
    PathDef(std::vector<tag_t> segments, std::vector<bool> reversed, tag_t source, tag_t target);
    int Size() const { return static_cast<int>(m_segments.size()); }
    // Null outside the path.
    tag_t GetSegment(int index) const;
    const std::vector<tag_t>& GetSegmentArray() const { return m_segments; }
    // Whether the segment at the index runs from its end 1 to its end 0 along the path.
    bool IsSegmentReversed(int index) const;
    tag_t GetSourceRcp() const { return m_source; }
    tag_t GetTargetRcp() const { return m_target; }
    // The sum of the segment lengths.
    double Length() const;
    double EvaluateLength() const { return Length(); }
    // The point at a distance from the path start (clamped to the path), and the unit tangent
    // along the path there (either output may be null).
    void PointAt(double distance, Math::Point3* point, Math::Vector3* tangent = nullptr) const;
    // The distance from the path start of the point nearest to point, and that point.
    double Project(const Math::Point3& point, Math::Point3* nearest = nullptr) const;
    // The same segments walked from the other end.
    PathDef Reversed() const;

private:
    std::vector<tag_t> m_segments;
    std::vector<bool> m_reversed;
    tag_t m_source = NULL_TAG;
    tag_t m_target = NULL_TAG;
};

// The paths the segments form: every chain of segments joined at control points where exactly two
// of the given segments meet, each chain one path; a closed loop starts at its lowest tag. Paths
// are ordered by their first segment's place in the list; a path starts at the end of its first
// chain segment that is not joined to another given segment (for a single segment: its start).
std::vector<PathDef> FormPaths(const std::vector<tag_t>& segments);

// The object on-path dimensions measure along: one path of the builder's, as a model object the
// dimension blocks can be given (AskPathObject).
// A path evaluator (geom/PathEvaluator.hpp) measures along it as its on-path dimensions do.
class PathObject : public OM::TaggedObject, public Geom::MeasuredPath {
public:
    explicit PathObject(PathDef path) : m_path(std::move(path)) {}
    const PathDef& Path() const { return m_path; }
    void SetPath(PathDef path) { m_path = std::move(path); }
    double MeasuredLength() const override { return m_path.Length(); }
    double MeasuredProjection(const Math::Point3& point) const override { return m_path.Project(point); }
    Math::Point3 MeasuredPoint(double length) const override {
        Math::Point3 point;
        m_path.PointAt(length, &point);
        return point;
    }

private:
    PathDef m_path;
};

// A length along a path, the builder an on-path dimension block is built from. Its value is a
// length from the path start, or from the path end while reversed. The path object is a path of a
// builder's (PathObject) or a routing segment, which is measured as a path of its own from its
// start. Given a through point it takes
// the length of the point's projection onto the path; a through point given while the builder has
// no path to measure along is pending until it has one.
class OnPathDimBuilder : public JAX_BUILDER, public UI::FW::IOnPathBinding {
public:
    OnPathDimBuilder() = default;
    const char* BuilderClassName() const override { return "OnPathDimBuilder"; }

    double GetValue() const { return m_value; }
    // The value as a percentage of the path length (0 without a path).
    double GetPercentageValue() const;
    // Whether the builder measures in percentages of the path length (a segment set's ratio
    // offset loaded for editing); its value stays a length.
    bool IsPercentageMode() const { return m_percentageMode; }
    // Whether the value may be given as a parameter of the path (0 to 1) besides a length; kept
    // as given, off unless set.
    void SetValueAsParameterAvailable(bool available) { m_valueAsParameter = available; }
    bool GetValueAsParameterAvailable() const { return m_valueAsParameter; }
    void SetPercentageMode(bool on) { m_percentageMode = on; }
    bool IsReversed() const { return m_reversed; }
    tag_t GetPathObject() const { return m_pathObject; }
    bool HasThroughPoint() const { return m_hasThroughPoint; }
    const Math::Point3& GetThroughPoint() const { return m_throughPoint; }
    // Whether a through point waits for a path.
    bool IsPositionPending() const { return m_hasThroughPoint && m_pending; }
    // The length of the path measured along (0 without one).
    double PathLength() const;
    // Where the length is counted from, as its owner gives it (a percentage of the path length):
    // the handle stands that far further along the path. 0 unless set.
    void SetOffset(double offset);
    double GetOffset() const { return m_offset; }

    // UI::FW::IOnPathBinding: what the dimension block writes and reads.
    void BindOnPath(UICOMP_on_path_dim* block) override;
    double AskLength() const override { return m_value; }
    void SetLength(double length) override;
    double AskPathLength() const override { return PathLength(); }
    void SetPathObject(tag_t pathObject) override;
    void SetReversed(bool reversed) override;
    void SetThroughPoint(const Math::Point3& point) override;
    void ClearThroughPoint() override;
    bool AskThroughPoint(Math::Point3* point) const override;
    bool AskPositionPending() const override { return IsPositionPending(); }
    // The point along the path at the value (origin without a path).
    Math::Point3 AskPosition() const override;
    Math::Vector3 AskTangent() const override;

private:
    void Resolve();
    double m_value = 0.0;
    double m_offset = 0.0;
    bool m_percentageMode = false;
    bool m_valueAsParameter = false;
    bool m_reversed = false;
    tag_t m_pathObject = NULL_TAG;
    bool m_hasThroughPoint = false;
    bool m_pending = false;
    Math::Point3 m_throughPoint;
    tag_t m_block = NULL_TAG;
};

class OverstockBuilder : public SegmentStockBuilder, public UI::FW::IBoundValues {
public:
    // Application methods (the segment set's definition method).
    enum Method { EntireSegments = 0, Interval = 1, PointToPoint = 2, PointAndLength = 3 };
    // Point Defines choices.
    enum PointDefines { DefinesStart = 0, DefinesMiddle = 1, DefinesEnd = 2 };
    // Wrap types, in the dialog's option order (the host's application types differ: see
    // ROUTE_ask_overstock_application_type).
    enum WrapType { OverlapSpiral = 0, Spot = 1, StripedSpiral = 2 };

    // A builder of the part for a new overstock (edited null) or for the overstock given, whose
    // segments, values, covered stocks and part it then holds.
    OverstockBuilder(tag_t part, tag_t edited);
    ~OverstockBuilder() override;
    const char* BuilderClassName() const override { return "OverstockBuilder"; }

    tag_t Part() const { return m_part; }
    RouteObjectCollectorBuilder* GetSegmentCollector() const { return Collector(); }
    OnPathDimBuilder* GetStartOffset() const;
    OnPathDimBuilder* GetEndOffset() const;
    OnPathDimBuilder* GetStartPoint() const;
    OnPathDimBuilder* GetEndPoint() const;
    OnPathDimBuilder* GetDefiningPoint() const;

    int GetAnchorIndex() const { return m_anchorIndex; }
    void SetAnchorIndex(int index) { m_anchorIndex = index; }
    const std::string& GetAnchorName() const { return m_anchorName; }

    int GetApplicationMethod() const { return m_method; }
    int GetPointDefines() const { return m_pointDefines; }
    int GetWrapType() const { return m_wrapType; }
    bool IsDirectionReversed() const { return m_reversed; }
    // Values the blocks wrote (see the file comment).
    double GetDistance() const { return m_distance; }
    double GetGap() const { return m_gap; }
    double GetIntervalPieceLength() const { return m_intervalPieceLength; }
    double GetNumberOfPieces() const { return m_numberOfPieces; }
    double GetPieceLength() const { return m_pieceLength; }
    double GetOverlapPercentage() const { return m_overlap; }
    double GetNumberOfWraps() const { return m_wraps; }
    double GetGapDistance() const { return m_gapDistance; }
    bool GetFlipStock() const { return m_flip; }
    bool GetSwapProfile() const { return m_swapProfile; }
    double GetRotation() const { return m_rotation; }

    // The paths as the last UpdatePaths formed them from the segment collector's objects, each
    // run from its other end while the direction is reversed: positions along them, the pieces'
    // span and the segments an overstock lies on are measured from the start the user chose, as
    // the on-path dimensions measure then.
    const std::vector<PathDef>& GetPaths() const { return m_paths; }
    // L: the total length of the paths.
    double GetPathLength() const;
    // W: the chosen overstock part's minimum width ("MIN_WIDTH", else "WIDTH"; 0 when neither or
    // no overstock part is chosen).
    double GetMinimumWidth() const;
    tag_t GetEditedOverstock() const { return m_edited; }
    // Non-zero once the picked segments form exactly one path of non-zero length.
    int IsPathDefined() const;
    // 0 while what the builder holds still exists (the picked objects, the edited overstock);
    // Geom::BadObjectCode once one was deleted. What the user has not chosen yet (a part, a path,
    // placement values) is the commit's to refuse, so that the dialog can say what is missing.
    int Validate() const override;
    int GetValidityStatus() const { return Validate(); }

    // Covered stocks: the stocks the overstock will lie over.
    // Count and SM_alloc'ed array (caller frees; null when none).
    void AskCoveredStocks(int* count, tag_t** stocks) const;
    const std::vector<tag_t>& CoveredStocks() const { return m_covered; }
    // Adding a listed stock or a null tag, or removing an unlisted one, changes nothing.
    void AddCoveredStock(tag_t stock);
    void RemoveCoveredStock(tag_t stock);
    void ClearCoveredStocks() { m_covered.clear(); }
    bool HasCoveredStock(tag_t stock) const;

    // The overstocks a commit would make now, as temporary model objects (ROUTE_overstock with
    // IsTemporary), each with its own segment set: 0 and count and SM_alloc'ed array, or a
    // non-zero status (ROUTE_ERR_OVERSTOCK_NOT_DEFINED: no overstock part or no path) and
    // nothing made. The caller deletes them (UPDATE_log_entity_to_delete and
    // UPDATE_do_delete_no_update); the end check reports any left.
    int CreateTemporaryOverstocks(int* count, tag_t** overstocks);

    // The five on-path dimensions' builders for their blocks; otherwise as SegmentStockBuilder.
    JAX_BUILDER* AskSubBuilder(const char* attribute) override;
    bool AskBoundValue(const char* name, UI::FW::PropertyValue* value) const override;
    bool SetBoundValue(const char* name, const UI::FW::PropertyValue& value) override;

protected:
    // Lays the overstock: one per path for Entire Segments, else one along the pieces' range of
    // the one path, each with a segment set holding the placement values, the covered stocks,
    // wrapping and orientation; an edit gives the edited overstock the new values and keeps its
    // tag and segments. Fails, changing nothing, with ROUTE_ERR_OVERSTOCK_NOT_DEFINED (no
    // overstock part; no path; several paths for another method) or ROUTE_ERR_OVERSTOCK_PLACEMENT.
    int DoCommit(tag_t* result) override;

private:
    friend class OverstockBuilderInterface;
    void LoadEdited();
    // The paths as formed, in the direction the user chose.
    void DirectPaths();
    tag_t m_edited;
    tag_t m_dimensions[5] = {NULL_TAG, NULL_TAG, NULL_TAG, NULL_TAG, NULL_TAG};
    tag_t m_pathObject = NULL_TAG;
    std::vector<PathDef> m_formedPaths;
    std::vector<PathDef> m_paths;
    std::vector<tag_t> m_covered;
    int m_anchorIndex = 0;
    std::string m_anchorName;
    int m_method = EntireSegments;
    int m_pointDefines = DefinesStart;
    int m_wrapType = OverlapSpiral;
    bool m_reversed = false;
    double m_distance = 0, m_gap = 0, m_intervalPieceLength = 0, m_numberOfPieces = 1, m_pieceLength = 0;
    double m_overlap = 50, m_wraps = 2, m_gapDistance = 1;
    bool m_flip = false, m_swapProfile = false;
    double m_rotation = 0;
};

class OverstockBuilderInterface : public JAM::JournalledInterface {
public:
    OverstockBuilderInterface() : JAM::JournalledInterface("Routing.OverstockBuilder") {}
    // Each takes the builder first; a null builder answers 1 and changes nothing.
    // The anchor the overstock is placed by, by its name among the chosen part's anchors ("" none).
    int SetAnchorName(OverstockBuilder* builder, const char* name);
    // The object on-path dimensions measure along: the first path as formed, whatever the
    // direction (a dimension measures from its end itself while reversed); null while there is
    // none.
    int AskPathObject(OverstockBuilder* builder, tag_t* pathObject);
    // Forms the paths again from the segment collector's objects; the on-path dimensions then
    // measure along the new first path.
    int UpdatePaths(OverstockBuilder* builder);
    // Replaces the covered stocks (count 0: none); a null array with a non-zero count answers 1.
    int SetCoveredStocks(OverstockBuilder* builder, int count, const tag_t* stocks);
};

} // namespace Velt::Routing

extern "C" {
// Solves the interval values for a path of the total length: values are start offset, end
// offset, distance, gap, piece length and number of pieces (a whole number); locked values stay,
// unlocked ones change so that each is at least its lower limit, distance = total - start offset
// - end offset, and N pieces of length p with gaps g fit within the distance (N p + (N - 1) g <=
// distance). Pieces that do not fit give way first by their number (lowered, never raised to
// fill the distance), then the gap, the piece length and last the unlocked offsets. Answers
// false, values unchanged, when no such values exist.
bool RSS_solve_interval_values(double total, double values[6], const double limits[6], const bool locks[6]);
// The distance from the path start of the point at the parameter of the segment (a parameter of
// the segment's curve, 0 at its end 0, 1 at its end 1; below 0 or above 1 a point on the curve
// continued along its tangent, by that part of the curve's length beyond the end, as
// RSS_get_closest_point_on_segments answers one); -1 for a segment not on the path.
double RSS_find_distance_from_begin(const Velt::Routing::PathDef* path, tag_t segment, double parameter);
// The point at a fraction (0-1, clamped) of the path's length; non-zero for a null path.
int ROUTE_compute_path_pos_by_parm_p(const Velt::Routing::PathDef* path, double parameter,
                                     Velt::Math::Point3* position);
}
