/*
 * Turns picked routing segments into directed paths, measures positions along them, and lays
 * overstock parts over them as previews or on commit. UpdatePaths has to run first: it forms the
 * paths from the collector's objects, turns them as the start/end switch asks, and hands the
 * shared path object to the five on-path dimensions so that they measure again. Previews and
 * commits both read those paths, the dimension values and the chosen stock's characteristics, and
 * both use the same range calculation to decide which segments a piece covers. Lengths are
 * compared with the routing length tolerance. Objects refer to one another by tag and look the tag
 * up at each use, so most code here copes with a lookup that finds nothing.
 */
#include "base/Base.hpp"
#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "geom/InterpolatingSpline.hpp"
#include "part/AssemblyState.hpp"
#include "routing/OverstockState.hpp"
#include "routing/RouteManager.hpp"
#include "routing/RoutingState.hpp"
#include "routing/StockState.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <set>

namespace Velt::Routing {

namespace {

double Tolerance() { return host::routing().lengthTolerance; }

// Only a tag registered among the routing segments yields a curve; a curve that is not a routing
// segment gives null, so the path code skips it.
const Geom::Curve* SegmentCurve(tag_t segment) {
    return host::routing().segments.count(segment) ? Geom::Find<Geom::Curve>(segment) : nullptr;
}

// The pointer leads into the routing segment table itself, so it must not be kept past an erase of
// that entry.
const host::SegmentData* Data(tag_t segment) {
    auto found = host::routing().segments.find(segment);
    return found == host::routing().segments.end() ? nullptr : &found->second;
}

// The curve parameter a length from the curve's start.
double ParameterAtLength(const Geom::Curve& curve, double length) {
    const double total = Geom::CurveLength(curve);
    // Lengths outside the curve give its end parameters, so callers never get a parameter off the
    // curve. A curve without length gives its start, which also keeps the division below from
    // dividing by zero.
    if (length <= 0 || total <= 0)
        return curve.Start();
    if (length >= total)
        return curve.End();
    // On a line, length grows evenly with the parameter, so the answer is exact: with parameters 0
    // to 1, a total of 40 and a length of 10, it is 0.25.
    if (dynamic_cast<const Geom::Line*>(&curve))
        return curve.Start() + (curve.End() - curve.Start()) * length / total;
    // Other curves are solved by bisection, which works because the length from the start grows
    // with the parameter. Sixty halvings shrink the bracket to about the precision of a double, so
    // no tolerance test is needed.
    double lo = curve.Start(), hi = curve.End();
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (lo + hi);
        (Geom::CurveLength(curve, curve.Start(), mid) < length ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

using host::IsOverstockPart;

// The band an overstock of the part sweeps: its width by its thickness.
ROUTE_cross_section SectionOf(const CharxMap& charx) {
    return ROUTE_cross_section::Rectangle(host::CharxNumber(charx, "WIDTH", 1.0),
                                          host::CharxNumber(charx, "THICKNESS", 0.5));
}

template <class T> T* Live(tag_t tag) { return dynamic_cast<T*>(OM::ObjectOfTag(tag)); }

// The one stock data that agrees with the characteristics, null when none or several do.
tag_t StockDataOf(const CharxMap& charx) {
    // Several agreeing entries count as none, because choosing one of them would be arbitrary.
    // Callers must therefore accept NULL_TAG even for a valid overstock part.
    const auto agreeing = host::AgreeingStockData(charx);
    return agreeing.size() == 1 ? agreeing.front()->Tag() : NULL_TAG;
}

JAM::Value BuilderValue(const OverstockBuilder* builder) {
    return JAM::TagValue{builder ? builder->Tag() : NULL_TAG};
}

// Application type the host stores for a wrap type option, and back.
int ApplicationTypeOf(int wrapType) { return wrapType == 0 ? 1 : wrapType == 1 ? 0 : 2; }
// Undoes ApplicationTypeOf for 0, 1 and 2: wrap type 0 is stored as 1, 1 as 0, and 2 stays 2. Any
// other stored number reads back as wrap type 1.
int WrapTypeOf(int applicationType) { return applicationType == 1 ? 0 : applicationType == 2 ? 2 : 1; }

// The order must match the indices of m_dimensions, since AskSubBuilder uses a name's place here
// to pick the dimension, as the getters do with fixed indices.
constexpr const char* kDimensionAttributes[5] = {"m_startOffset", "m_endOffset", "m_startPoint", "m_endPoint",
                                                 "m_definingPoint"};

} // namespace

// --- Paths ---------------------------------------------------------------------------------

PathDef::PathDef(std::vector<tag_t> segments, std::vector<bool> reversed, tag_t source, tag_t target)
    : m_segments(std::move(segments)), m_reversed(std::move(reversed)), m_source(source), m_target(target) {
    // Keeps one direction flag per segment: missing flags become false and surplus ones are
    // dropped, so the other methods can index both vectors with the same number.
    m_reversed.resize(m_segments.size(), false);
}

tag_t PathDef::GetSegment(int index) const {
    return index >= 0 && index < Size() ? m_segments[index] : NULL_TAG;
}

bool PathDef::IsSegmentReversed(int index) const { return index >= 0 && index < Size() && m_reversed[index]; }

// Segments without a curve add nothing. PointAt and Project skip them in the same way, so
// distances agree between the three.
double PathDef::Length() const {
    double total = 0;
    for (tag_t segment : m_segments)
        if (const Geom::Curve* curve = SegmentCurve(segment))
            total += Geom::CurveLength(*curve);
    return total;
}

// Walks the segments, adding up lengths until the one holding the distance is found. With segments
// of 30 and 20, a distance of 40 lies 10 into the second; if that one is reversed, the point is 20
// - 10 = 10 from its curve's start.
void PathDef::PointAt(double distance, Math::Point3* point, Math::Vector3* tangent) const {
    double before = 0;
    for (int i = 0; i < Size(); ++i) {
        const Geom::Curve* curve = SegmentCurve(m_segments[i]);
        if (!curve)
            continue;
        const double length = Geom::CurveLength(*curve);
        // A distance exactly on a joint belongs to the earlier segment. The last segment also
        // takes whatever lies beyond the path, and the clamp below then pins it to the path's end,
        // or to the start for a negative distance.
        if (distance <= before + length || i == Size() - 1) {
            const double along = std::clamp(distance - before, 0.0, length);
            const double t = ParameterAtLength(*curve, m_reversed[i] ? length - along : along);
            if (point)
                *point = curve->PointAt(t);
            if (tangent) {
                // The derivative follows the curve's own direction, so it is negated on a reversed
                // segment to point along the path.
                const Math::Vector3 d = Math::Unit(curve->DerivativeAt(t));
                *tangent = m_reversed[i] ? -d : d;
            }
            return;
        }
        before += length;
    }
    // Reached when no segment took the distance, as on an empty path; the outputs are still set,
    // to zero.
    if (point)
        *point = {};
    if (tangent)
        *tangent = {};
}

// Returns the distance along the path of the point nearest to the given one, trying each segment
// in turn. On a path with no curves the result is 0 and nearest is left untouched.
double PathDef::Project(const Math::Point3& point, Math::Point3* nearest) const {
    double best = std::numeric_limits<double>::max(), at = 0, before = 0;
    for (int i = 0; i < Size(); ++i) {
        const Geom::Curve* curve = SegmentCurve(m_segments[i]);
        if (!curve)
            continue;
        const double length = Geom::CurveLength(*curve);
        const double t = curve->ClosestParameter(point);
        const Math::Point3 p = curve->PointAt(t);
        const double d = Math::Distance(p, point);
        // The strict comparison lets the earlier segment win a tie, such as a point nearest to a
        // joint shared by two segments.
        if (d < best) {
            best = d;
            const double along = Geom::CurveLength(*curve, curve->Start(), t);
            // A reversed segment is measured from its far end. After a first segment of 30, a hit
            // 5 from the start of a reversed 20 long curve is at 30 + 15 = 45.
            at = before + (m_reversed[i] ? length - along : along);
            if (nearest)
                *nearest = p;
        }
        before += length;
    }
    return at;
}

// Running the path the other way takes three changes together: the segment order, each direction
// flag, and the two end points. A forward then B reversed becomes B forward then A reversed.
PathDef PathDef::Reversed() const {
    std::vector<tag_t> segments(m_segments.rbegin(), m_segments.rend());
    std::vector<bool> reversed(m_reversed.rbegin(), m_reversed.rend());
    reversed.flip();
    return PathDef(std::move(segments), std::move(reversed), m_target, m_source);
}

std::vector<PathDef> FormPaths(const std::vector<tag_t>& picked) {
    // Each given segment once, in the order given, with its place in that order.
    std::vector<tag_t> segments;
    // The emplace below also filters duplicates, as it fails for a segment already placed. The
    // places later decide which way an open chain runs.
    std::map<tag_t, std::ptrdiff_t> placeOf; // segment -> its place among the given ones
    for (tag_t segment : picked)
        if (Data(segment) && SegmentCurve(segment) &&
            placeOf.emplace(segment, static_cast<std::ptrdiff_t>(segments.size())).second)
            segments.push_back(segment);
    // A control point listed here with one segment is a free end, with two a joint, and with more
    // a branch. Chains run only through joints, so a branch splits the picked segments into
    // separate paths.
    std::map<tag_t, std::vector<tag_t>> at; // control point -> the given segments ending there
    for (tag_t segment : segments)
        for (tag_t end : Data(segment)->ends)
            at[end].push_back(segment);
    auto place = [&](tag_t segment) { return placeOf.at(segment); };
    // The other given segment at the control point where exactly two of them meet.
    auto next = [&](tag_t segment, tag_t point) {
        const auto& here = at[point];
        if (here.size() != 2)
            return NULL_TAG;
        // A segment closed on itself appears twice at its control point, so this returns the
        // segment itself and the walk below sees a loop.
        return here[0] == segment ? here[1] : here[0];
    };
    auto otherEnd = [&](tag_t segment, tag_t point) {
        const tag_t* ends = Data(segment)->ends;
        return ends[0] == point ? ends[1] : ends[0];
    };
    std::set<tag_t> used;
    std::vector<PathDef> paths;
    for (tag_t seed : segments) {
        // A segment collected into an earlier chain is not a new seed, so each picked segment ends
        // up in exactly one path.
        if (used.count(seed))
            continue;
        // Walk back from the seed's end 0 to the chain's free end (or round a loop to the seed).
        tag_t first = seed, entry = Data(seed)->ends[0];
        bool loop = false;
        for (;;) {
            const tag_t before = next(first, entry);
            if (before == NULL_TAG || used.count(before))
                break;
            // Coming back to the seed means the chain has no free end; without this test the walk
            // would circle for ever.
            if (before == seed) {
                loop = true;
                break;
            }
            // The entry has to move to the far end of the neighbour before first does, because it
            // is always the end of first that faces away from the seed.
            entry = otherEnd(before, entry);
            first = before;
        }
        // Walk forward from that end, collecting the chain.
        std::vector<tag_t> chain;
        std::vector<bool> reversed;
        tag_t point = entry;
        for (tag_t s = first; s != NULL_TAG && !used.count(s);) {
            used.insert(s);
            chain.push_back(s);
            // A segment is reversed when the walk enters it at its end 1 rather than its end 0.
            reversed.push_back(Data(s)->ends[0] != point);
            point = otherEnd(s, point);
            // In a loop the next segment is eventually one already used, which ends the forward
            // walk; in an open chain it is NULL_TAG at the free end or branch.
            const tag_t after = next(s, point);
            s = after;
        }
        tag_t source = entry, target = point;
        // An open chain runs from the end whose segment was picked first; a loop from its lowest tag.
        if (loop) {
            // Starting at the lowest tag makes a loop's start independent of which of its segments
            // was picked first. The flags are rotated by the same amount to stay paired with their
            // segments.
            const auto lowest = std::min_element(chain.begin(), chain.end()) - chain.begin();
            std::rotate(chain.begin(), chain.begin() + lowest, chain.end());
            std::rotate(reversed.begin(), reversed.begin() + lowest, reversed.end());
            // A loop starts and ends at the control point where its first segment is entered,
            // which is end 1 if that segment is reversed.
            source = target = Data(chain.front())->ends[reversed.front() ? 1 : 0];
        }
        // Must be worked out before the chain is moved from on the next line. If the chain came
        // out as C, B, A with A picked first, place 0 is less than place 2 and the path is turned
        // to A, B, C. A single segment keeps its own direction from end 0 to end 1.
        const bool backwards = !loop && chain.size() > 1 && place(chain.back()) < place(chain.front());
        PathDef formed(std::move(chain), std::move(reversed), source, target);
        paths.push_back(backwards ? formed.Reversed() : std::move(formed));
    }
    return paths;
}

// --- On-path dimension builders ------------------------------------------------------------

namespace {
// The path an on-path dimension builder measures along: a builder's path, or a routing segment
// as a path of its own; empty for anything else.
std::optional<PathDef> PathOfObject(tag_t pathObject) {
    if (const auto* path = Live<PathObject>(pathObject))
        return path->Path();
    if (const host::SegmentData* data = Data(pathObject); data && SegmentCurve(pathObject))
        return PathDef({pathObject}, {false}, data->ends[0], data->ends[1]);
    return std::nullopt;
}
} // namespace

double OnPathDimBuilder::PathLength() const {
    const std::optional<PathDef> path = PathOfObject(m_pathObject);
    return path ? path->Length() : 0.0;
}

// The offset is a percentage of the path's length that AskPosition and AskTangent add to the
// value; the value itself does not change.
void OnPathDimBuilder::SetOffset(double offset) { m_offset = offset; }

// A value of 25 on a path of 200 gives 12.5. Without a path or length the answer is 0, which
// avoids a division by zero.
double OnPathDimBuilder::GetPercentageValue() const {
    const double length = PathLength();
    return length > 0 ? m_value * 100.0 / length : 0.0;
}

// Keeps the tag and not the pointer, so Resolve can look the block up again each time it needs it.
void OnPathDimBuilder::BindOnPath(UICOMP_on_path_dim* block) { m_block = block ? block->Tag() : NULL_TAG; }

// Leaves a through point in place, so the next Resolve replaces this length with the one measured
// from that point.
void OnPathDimBuilder::SetLength(double length) { m_value = length; }

// Derives the value from the through point whenever the point, the path or the direction changes.
// Without a through point the typed length stands.
void OnPathDimBuilder::Resolve() {
    const std::optional<PathDef> path = PathOfObject(m_pathObject);
    if (!m_hasThroughPoint)
        return;
    if (!path || path->Size() == 0) {
        // The point has arrived before a usable path. It is kept, and the next SetPathObject
        // resolves it.
        m_pending = true;
        return;
    }
    const double along = path->Project(m_throughPoint);
    // A reversed dimension counts from the path's target: a point 30 along a path of 100 then has
    // the value 70.
    m_value = m_reversed ? path->Length() - along : along;
    m_pending = false;
    // The block is told last, once the value and the pending flag are both settled.
    if (auto* block = Live<UICOMP_on_path_dim>(m_block))
        block->ShowBuilderValue();
}

// Resolves even when the tag is the same as before, because UpdatePaths puts a new path into the
// same path object.
void OnPathDimBuilder::SetPathObject(tag_t pathObject) {
    m_pathObject = pathObject;
    Resolve();
}

// With a through point the point stays and the value is measured from the other end. Without one
// the value stays, so the position it stands for moves to the other end of the path.
void OnPathDimBuilder::SetReversed(bool reversed) {
    if (m_reversed == reversed)
        return;
    m_reversed = reversed;
    Resolve();
}

void OnPathDimBuilder::SetThroughPoint(const Math::Point3& point) {
    m_throughPoint = point;
    m_hasThroughPoint = true;
    Resolve();
}

// The last resolved value remains as a plain length; only the tie to the point is dropped.
void OnPathDimBuilder::ClearThroughPoint() {
    m_hasThroughPoint = false;
    m_pending = false;
}

bool OnPathDimBuilder::AskThroughPoint(Math::Point3* point) const {
    if (!m_hasThroughPoint)
        return false;
    if (point)
        *point = m_throughPoint;
    return true;
}

Math::Point3 OnPathDimBuilder::AskPosition() const {
    const std::optional<PathDef> path = PathOfObject(m_pathObject);
    if (!path)
        return {};
    // On a path of 200, a value of 50 and an offset of 10 percent give 70 along, which is 130 from
    // the source when the dimension is reversed.
    const double along = m_value + path->Length() * m_offset / 100.0;
    Math::Point3 point;
    path->PointAt(m_reversed ? path->Length() - along : along, &point);
    return point;
}

Math::Vector3 OnPathDimBuilder::AskTangent() const {
    const std::optional<PathDef> path = PathOfObject(m_pathObject);
    // Without a path the X axis is returned, so callers get a unit direction rather than a zero
    // vector.
    if (!path || path->Size() == 0)
        return {1, 0, 0};
    const double along = m_value + path->Length() * m_offset / 100.0;
    Math::Point3 point;
    Math::Vector3 tangent{1, 0, 0};
    path->PointAt(m_reversed ? path->Length() - along : along, &point, &tangent);
    // Turned so that it points the way the dimension measures, from its own zero end.
    return m_reversed ? Math::Vector3{-tangent.x, -tangent.y, -tangent.z} : tangent;
}

// --- The overstock builder -----------------------------------------------------------------

OverstockBuilder::OverstockBuilder(tag_t part, tag_t edited)
    : SegmentStockBuilder(part, "m_segmentCollector"), m_edited(edited) {
    OM::AdoptHostObject(this);
    std::vector<tag_t> initial;
    // Editing starts from the segments of the overstock's segment set, or from its own segments if
    // the set cannot be found. A new overstock starts with none.
    if (const auto* o = Geom::Find<ROUTE_overstock>(edited)) {
        const auto* set = Live<ROUTE_segment_set>(o->SegmentSet());
        initial = set ? set->Segments() : o->GetSegments();
    }
    m_collector = OM::AdoptHostObject(new RouteObjectCollectorBuilder(initial));
    m_stockSettings = CreatePathStockBuilder(part)->Tag();
    for (tag_t& dimension : m_dimensions)
        dimension = OM::AdoptHostObject(new OnPathDimBuilder());
    m_pathObject = OM::AdoptHostObject(new PathObject(PathDef()));
    host::overstocks().builders.push_back(Tag());
    // Has to come after the dimensions are created, since LoadEdited sets the percentage mode on
    // two of them without a null check.
    LoadEdited();
}

OverstockBuilder::~OverstockBuilder() {
    // The path object and the five dimensions were created by this builder and are deleted with
    // it. Going through the tags skips any that no longer exist.
    std::vector<tag_t> owned{m_pathObject};
    owned.insert(owned.end(), std::begin(m_dimensions), std::end(m_dimensions));
    for (tag_t tag : owned)
        if (OM::Object* object = OM::ObjectOfTag(tag))
            OM::DeleteObject(object);
}

// Fills the builder's fields from the edited overstock, converting stored forms to the ones the
// dialog uses; DoCommit converts them back.
void OverstockBuilder::LoadEdited() {
    const auto* o = Geom::Find<ROUTE_overstock>(m_edited);
    if (!o)
        return;
    const host::OverstockValues v = host::ReadOverstockValues(*o);
    GetStockSettings()->LoadStock(m_edited);
    m_covered.clear();
    for (tag_t stock : v.covered)
        AddCoveredStock(stock);
    m_method = std::clamp(v.method, 0, 3);
    // Stored as 1 to 3 but held as 0 to 2; DoCommit adds the 1 again. The clamps keep a stored
    // value outside the range from selecting an option that does not exist.
    m_pointDefines = std::clamp(v.definingDirection - 1, 0, 2);
    m_wrapType = WrapTypeOf(v.applicationType);
    // One piece length is stored for all methods, so it fills both fields and remains whichever
    // method the user switches to.
    m_intervalPieceLength = m_pieceLength = v.pieceLength;
    m_gap = v.gap;
    m_numberOfPieces = v.numberOfPieces;
    // A negative count, overlap or gap distance is taken as not given, and the builder keeps its
    // own value for it.
    if (v.numberOfWraps >= 0)
        m_wraps = v.numberOfWraps;
    if (v.overlap >= 0)
        m_overlap = v.overlap;
    if (v.gapDistance >= 0)
        m_gapDistance = v.gapDistance;
    m_flip = v.flip;
    m_swapProfile = v.profileFlag != 0;
    // Stored in radians and held in degrees, so pi / 2 becomes 90.
    m_rotation = v.rotation * 180.0 / std::numbers::pi;
    // The anchor is held by name because DoCommit looks it up afresh among the anchors of the
    // stock chosen by then.
    m_anchorName = host::UserName(v.anchor);
    // Offsets the segment set keeps as ratios of the path: the dimensions measure in percentages.
    GetStartOffset()->SetPercentageMode(v.offsetsArePercent);
    GetEndOffset()->SetPercentageMode(v.offsetsArePercent);
    // The placement values come back once the paths are formed (UpdatePaths) and the dialog reads
    // them from the segment set.
}

// Derives the paths in use from the paths as formed, which are never turned themselves. Switching
// start and end twice therefore gives back the first state without forming the paths again.
void OverstockBuilder::DirectPaths() {
    m_paths.clear();
    for (const PathDef& path : m_formedPaths)
        m_paths.push_back(m_reversed ? path.Reversed() : path);
}

OnPathDimBuilder* OverstockBuilder::GetStartOffset() const { return Live<OnPathDimBuilder>(m_dimensions[0]); }
OnPathDimBuilder* OverstockBuilder::GetEndOffset() const { return Live<OnPathDimBuilder>(m_dimensions[1]); }
OnPathDimBuilder* OverstockBuilder::GetStartPoint() const { return Live<OnPathDimBuilder>(m_dimensions[2]); }
OnPathDimBuilder* OverstockBuilder::GetEndPoint() const { return Live<OnPathDimBuilder>(m_dimensions[3]); }
OnPathDimBuilder* OverstockBuilder::GetDefiningPoint() const {
    return Live<OnPathDimBuilder>(m_dimensions[4]);
}

double OverstockBuilder::GetPathLength() const {
    double total = 0;
    for (const PathDef& path : m_paths)
        total += path.Length();
    return total;
}

double OverstockBuilder::GetMinimumWidth() const {
    const CharxMap charx =
        GetStockSettings() ? GetStockSettings()->GetChosenStockCharacteristics() : CharxMap();
    if (!IsOverstockPart(charx))
        return 0.0;
    // Falls back to the full width when no minimum is given, and to 0 when neither is.
    return host::CharxNumber(charx, "MIN_WIDTH", host::CharxNumber(charx, "WIDTH", 0.0));
}

// Requires exactly one path longer than the tolerance. DoCommit asks this for the methods that lay
// a single range, since a range along several paths would be ambiguous.
int OverstockBuilder::IsPathDefined() const {
    return m_paths.size() == 1 && m_paths.front().Length() > Tolerance() ? 1 : 0;
}

// Fails if the edited overstock is gone or if a collected object no longer exists; a builder that
// edits nothing skips the first test.
int OverstockBuilder::Validate() const {
    if (m_edited != NULL_TAG && !Geom::Find<ROUTE_overstock>(m_edited))
        return Geom::BadObjectCode;
    const RouteObjectCollectorBuilder* collector = GetSegmentCollector();
    for (tag_t object : collector ? collector->GetObjects() : std::vector<tag_t>{})
        if (!OM::ObjectOfTag(object))
            return Geom::BadObjectCode;
    return 0;
}

// Reports only stocks that still exist, without removing the others from m_covered. Either output
// may be null.
void OverstockBuilder::AskCoveredStocks(int* count, tag_t** stocks) const {
    std::vector<tag_t> live;
    for (tag_t stock : m_covered)
        if (OM::ObjectOfTag(stock))
            live.push_back(stock);
    if (count)
        *count = static_cast<int>(live.size());
    if (stocks)
        *stocks = host::HostTagArray(live);
}

// Keeps m_covered free of null tags and duplicates, in the order added. LoadEdited and
// SetCoveredStocks both rely on this instead of checking their input.
void OverstockBuilder::AddCoveredStock(tag_t stock) {
    if (stock != NULL_TAG && !HasCoveredStock(stock))
        m_covered.push_back(stock);
}

void OverstockBuilder::RemoveCoveredStock(tag_t stock) { std::erase(m_covered, stock); }

bool OverstockBuilder::HasCoveredStock(tag_t stock) const {
    return stock != NULL_TAG && std::find(m_covered.begin(), m_covered.end(), stock) != m_covered.end();
}

namespace {

// What a commit lays along one path: the segments the pieces touch and the segment set's values.
struct Placement {
    std::vector<tag_t> segments;
    host::OverstockValues values;
};

// The range [from, to] along the path that the method's pieces span; false when the values put
// them off the path or make them shorter than the minimum width.
bool Span(const OverstockBuilder& b, const PathDef& path, double* from, double* to) {
    const double length = path.Length(), tol = Tolerance(), width = b.GetMinimumWidth();
    auto value = [](const OnPathDimBuilder* d) { return d ? d->GetValue() : 0.0; };
    switch (b.GetApplicationMethod()) {
    case OverstockBuilder::Interval: {
        const double s = value(b.GetStartOffset()), e = value(b.GetEndOffset());
        // The small addition keeps a piece count that rounding left just under a whole number,
        // such as 2.9999999999, from dropping to 2. DoCommit rounds the same way, so the stored
        // count matches the one checked here.
        const double p = b.GetIntervalPieceLength(), g = b.GetGap(),
                     n = std::floor(b.GetNumberOfPieces() + 1e-9);
        // Pieces, gaps and both offsets must fit. On a path of 100, offsets of 10 and 5 with 3
        // pieces of 20 and gaps of 5 need 10 + 60 + 10 + 5 = 85, and the span runs from 10 to 80.
        // On refusal from and to are left alone, unlike in the two point methods.
        if (s < -tol || e < -tol || n < 1 || p < width - tol || s + n * p + (n - 1) * g + e > length + tol)
            return false;
        *from = s;
        *to = s + n * p + (n - 1) * g;
        return true;
    }
    case OverstockBuilder::PointToPoint: {
        // The two points may be given in either order.
        const double s = value(b.GetStartPoint()), e = value(b.GetEndPoint());
        *from = std::min(s, e);
        *to = std::max(s, e);
        return *from >= -tol && *to <= length + tol && *to - *from > tol && *to - *from >= width - tol;
    }
    case OverstockBuilder::PointAndLength: {
        const double v = value(b.GetDefiningPoint()), p = b.GetPieceLength();
        // A defining point at 50 with a length of 20 spans 50 to 70 as the start, 40 to 60 as the
        // middle, and 30 to 50 as the end.
        const double start = b.GetPointDefines() == OverstockBuilder::DefinesStart    ? v
                             : b.GetPointDefines() == OverstockBuilder::DefinesMiddle ? v - p / 2
                                                                                      : v - p;
        *from = start;
        *to = start + p;
        return p >= width - tol && p > tol && *from >= -tol && *to <= length + tol;
    }
    default:
        *from = 0;
        *to = length;
        return true;
    }
}

// The path's segments that the range touches, from the path start.
std::vector<tag_t> SegmentsWithin(const PathDef& path, double from, double to) {
    std::vector<tag_t> touched;
    double before = 0;
    const double tol = Tolerance();
    for (int i = 0; i < path.Size(); ++i) {
        const Geom::Curve* curve = SegmentCurve(path.GetSegment(i));
        const double length = curve ? Geom::CurveLength(*curve) : 0.0;
        // The overlap must exceed the tolerance, so a segment that only meets the range at a joint
        // is left out. With segments of 30, 20 and 50, a range from 30 to 60 touches the second
        // and third but not the first.
        if (before + length > from + tol && before < to - tol)
            touched.push_back(path.GetSegment(i));
        before += length;
    }
    return touched;
}

} // namespace

int OverstockBuilder::CreateTemporaryOverstocks(int* count, tag_t** overstockTags) {
    // A scripted status ends the call before the outputs are touched.
    if (auto s = host::ScriptedStatus("Routing::OverstockBuilder::CreateTemporaryOverstocks"))
        return *s;
    // Cleared before the checks, so a refused call leaves an empty result behind.
    if (count)
        *count = 0;
    if (overstockTags)
        *overstockTags = nullptr;
    const CharxMap charx =
        GetStockSettings() ? GetStockSettings()->GetChosenStockCharacteristics() : CharxMap();
    if (!IsOverstockPart(charx) || m_paths.empty())
        return ROUTE_ERR_OVERSTOCK_NOT_DEFINED;
    const ROUTE_cross_section section = SectionOf(charx);
    std::vector<tag_t> made;
    for (const PathDef& path : m_paths) {
        double from = 0, to = 0;
        std::vector<tag_t> segments = path.GetSegmentArray();
        // A range that Span refuses does not fail the preview: the whole path is shown instead,
        // whereas DoCommit returns an error for the same values.
        if (m_method != EntireSegments && Span(*this, path, &from, &to))
            segments = SegmentsWithin(path, from, to);
        if (segments.empty())
            segments = path.GetSegmentArray();
        host::OverstockValues values;
        values.method = m_method;
        values.start = path.GetSourceRcp();
        values.covered = m_covered;
        values.standsFor = m_edited;
        made.push_back(host::CreateOverstock(m_part, segments, section, values, true)->Tag());
        if (m_method != EntireSegments)
            break; // the other methods lay one piece range along the one path
    }
    if (count)
        *count = static_cast<int>(made.size());
    // Without an array to receive the tags the caller could not reach the temporary overstocks, so
    // they are deleted again. The count is still reported if it was asked for.
    if (overstockTags)
        *overstockTags = host::HostTagArray(made);
    else
        for (tag_t tag : made)
            host::DeleteModelObject(tag);
    return 0;
}

int OverstockBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    const CharxMap charx =
        GetStockSettings() ? GetStockSettings()->GetChosenStockCharacteristics() : CharxMap();
    if (!IsOverstockPart(charx) || m_paths.empty())
        return ROUTE_ERR_OVERSTOCK_NOT_DEFINED;
    if (m_method != EntireSegments && !IsPathDefined())
        return ROUTE_ERR_OVERSTOCK_NOT_DEFINED;
    // Every path is checked before anything is laid, so that a refusal changes nothing.
    std::vector<Placement> placements;
    const double tol = Tolerance();
    // Stays NULL_TAG when no anchor of the chosen stock data has the name. If several share it,
    // the last one found is used.
    tag_t anchor = NULL_TAG;
    if (!m_anchorName.empty()) {
        auto found = host::stock().anchors.find(StockDataOf(charx));
        if (found != host::stock().anchors.end())
            for (tag_t a : found->second)
                if (host::UserName(a) == m_anchorName)
                    anchor = a;
    }
    for (const PathDef& path : m_paths) {
        double from = 0, to = 0;
        if (!Span(*this, path, &from, &to))
            return ROUTE_ERR_OVERSTOCK_PLACEMENT;
        Placement placement;
        placement.segments =
            m_method == EntireSegments ? path.GetSegmentArray() : SegmentsWithin(path, from, to);
        host::OverstockValues& v = placement.values;
        v.method = m_method;
        v.start = path.GetSourceRcp();
        const OnPathDimBuilder* startOffset = GetStartOffset();
        v.offsetsArePercent = startOffset && startOffset->IsPercentageMode();
        const double length = path.Length();
        // Offsets are measured as lengths and become percentages only if the start offset is in
        // percentage mode; that one flag governs both ends. On a path of 200, a start of 30 is
        // stored as 15.
        auto asStored = [&](double value) {
            return v.offsetsArePercent && length > tol ? value * 100 / length : value;
        };
        // The interval keeps its offsets as given; the other methods the ends of their piece.
        const bool interval = m_method == Interval;
        // An interval may leave slack after its last piece. With a path of 100, a span from 10 to
        // 80 and an end offset of 5, 5 is stored and not 20; for the other methods the remainder
        // is the offset.
        const double endOffset = interval && GetEndOffset() ? GetEndOffset()->GetValue() : length - to;
        // Span accepts positions off the path by up to the tolerance, so small negative offsets
        // are cut to 0 before they are stored.
        v.startOffset = asStored(std::max(0.0, from));
        v.endOffset = asStored(std::max(0.0, endOffset));
        v.pieceLength = m_method == Interval         ? m_intervalPieceLength
                        : m_method == EntireSegments ? length
                                                     : to - from;
        v.gap = m_method == Interval ? m_gap : 0.0;
        v.numberOfPieces = m_method == Interval ? std::floor(m_numberOfPieces + 1e-9) : 1.0;
        v.definingDirection = m_pointDefines + 1;
        v.applicationType = ApplicationTypeOf(m_wrapType);
        // Only the setting belonging to the wrap type is written; the other two keep the defaults
        // of the values structure.
        if (m_wrapType == Spot)
            v.numberOfWraps = m_wraps;
        else if (m_wrapType == OverlapSpiral)
            v.overlap = m_overlap;
        else
            v.gapDistance = m_gapDistance;
        v.flip = m_flip;
        v.profileFlag = m_swapProfile ? 1 : 0;
        v.rotation = m_rotation * std::numbers::pi / 180.0;
        v.anchor = anchor;
        for (tag_t stock : m_covered)
            if (OM::ObjectOfTag(stock))
                v.covered.push_back(stock);
        // A range can pass Span and still touch no segment, for instance when it is no longer than
        // the tolerance. This is the last refusal, before anything in the model changes.
        if (placement.segments.empty())
            return ROUTE_ERR_OVERSTOCK_PLACEMENT;
        placements.push_back(std::move(placement));
    }
    const ROUTE_cross_section section = SectionOf(charx);
    const tag_t data = StockDataOf(charx);
    tag_t first = NULL_TAG;
    for (const Placement& placement : placements) {
        tag_t laid = NULL_TAG;
        // The edited overstock takes the first path's values and keeps its tag. Further paths get
        // new overstocks, as first is no longer null by then.
        if (auto* edited = Geom::Find<ROUTE_overstock>(m_edited); edited && first == NULL_TAG) {
            host::ReviseOverstock(*edited, placement.values);
            laid = m_edited;
        } else {
            laid = host::CreateOverstock(m_part, placement.segments, section, placement.values, false)->Tag();
        }
        if (data != NULL_TAG) {
            // Must come before the assignment, while the table still holds the entry's earlier
            // state.
            host::RememberEntry(host::stock().stockDataOf, laid);
            host::stock().stockDataOf[laid] = data;
        }
        if (first == NULL_TAG)
            first = laid;
    }
    if (result)
        *result = first;
    return 0;
}

JAX_BUILDER* OverstockBuilder::AskSubBuilder(const char* attribute) {
    // A null attribute becomes an empty name, which matches no dimension, so the base class gets
    // to answer for it.
    const std::string name = attribute ? attribute : "";
    for (int i = 0; i < 5; ++i)
        if (name == kDimensionAttributes[i])
            return Live<OnPathDimBuilder>(m_dimensions[i]);
    return SegmentStockBuilder::AskSubBuilder(attribute);
}

bool OverstockBuilder::AskBoundValue(const char* name, UI::FW::PropertyValue* value) const {
    const std::string n = name ? name : "";
    // These names must stay in step with those in SetBoundValue, or a property could be read but
    // not written. The type held by the result follows the table the name is found in.
    const std::map<std::string, double> doubles{{"distance", m_distance},
                                                {"gap", m_gap},
                                                {"intervalPieceLength", m_intervalPieceLength},
                                                {"numberOfPieces", m_numberOfPieces},
                                                {"pieceLength", m_pieceLength},
                                                {"overlapPercentage", m_overlap},
                                                {"numberOfWraps", m_wraps},
                                                {"gapDistance", m_gapDistance},
                                                {"rotationValue", m_rotation}};
    if (auto found = doubles.find(n); found != doubles.end()) {
        *value = found->second;
        return true;
    }
    const std::map<std::string, int> ints{
        {"applicationMethod", m_method}, {"pointDefines", m_pointDefines}, {"wrapMethod", m_wrapType}};
    if (auto found = ints.find(n); found != ints.end()) {
        *value = found->second;
        return true;
    }
    const std::map<std::string, bool> bools{
        {"switchStartEnd", m_reversed}, {"flipStock", m_flip}, {"swapProfile", m_swapProfile}};
    if (auto found = bools.find(n); found != bools.end()) {
        *value = found->second;
        return true;
    }
    return false;
}

bool OverstockBuilder::SetBoundValue(const char* name, const UI::FW::PropertyValue& value) {
    const std::string n = name ? name : "";
    // Each array pairs by index with the array of names below it, so an entry has to be added to
    // both at the same place.
    double* doubles[] = {&m_distance, &m_gap,   &m_intervalPieceLength, &m_numberOfPieces, &m_pieceLength,
                         &m_overlap,  &m_wraps, &m_gapDistance,         &m_rotation};
    const char* doubleNames[] = {"distance",       "gap",         "intervalPieceLength",
                                 "numberOfPieces", "pieceLength", "overlapPercentage",
                                 "numberOfWraps",  "gapDistance", "rotationValue"};
    for (std::size_t i = 0; i < std::size(doubles); ++i) {
        if (n != doubleNames[i])
            continue;
        // A whole number is accepted for a double property and converted; the integer and boolean
        // properties take only their own type.
        if (const double* d = std::get_if<double>(&value))
            *doubles[i] = *d;
        else if (const int* k = std::get_if<int>(&value))
            *doubles[i] = *k;
        else
            return false;
        return true;
    }
    int* ints[] = {&m_method, &m_pointDefines, &m_wrapType};
    const char* intNames[] = {"applicationMethod", "pointDefines", "wrapMethod"};
    // The highest option for each property, counted from 0. A value outside the range is refused
    // and leaves the field as it was, so the method switch in Span sees only the four known
    // methods.
    const int limits[] = {3, 2, 2};
    for (std::size_t i = 0; i < std::size(ints); ++i) {
        if (n != intNames[i])
            continue;
        const int* k = std::get_if<int>(&value);
        if (!k || *k < 0 || *k > limits[i])
            return false;
        *ints[i] = *k;
        return true;
    }
    bool* bools[] = {&m_reversed, &m_flip, &m_swapProfile};
    const char* boolNames[] = {"switchStartEnd", "flipStock", "swapProfile"};
    for (std::size_t i = 0; i < std::size(bools); ++i) {
        if (n != boolNames[i])
            continue;
        const bool* b = std::get_if<bool>(&value);
        if (!b)
            return false;
        *bools[i] = *b;
        // The paths in use depend on this flag and are rebuilt at once, so the next preview or
        // commit already runs the new way.
        if (bools[i] == &m_reversed)
            DirectPaths();
        return true;
    }
    return false;
}

// --- "Routing.OverstockBuilder" -------------------------------------------------------------

int OverstockBuilderInterface::SetAnchorName(OverstockBuilder* builder, const char* name) {
    // The argument list is built before the null check inside, which works because BuilderValue
    // turns a null builder into NULL_TAG. The name is not checked here; DoCommit looks for the
    // anchor.
    return Invoke("SetAnchorName", {BuilderValue(builder), std::string(name ? name : "")}, [&] {
        if (!builder)
            return 1;
        builder->m_anchorName = name ? name : "";
        return 0;
    });
}

int OverstockBuilderInterface::AskPathObject(OverstockBuilder* builder, tag_t* pathObject) {
    return Invoke("AskPathObject", {BuilderValue(builder)}, [&] {
        // The path object exists from construction on, so NULL_TAG is what tells the caller that
        // no path has been formed yet.
        if (!builder || !pathObject)
            return 1;
        *pathObject = builder->m_paths.empty() ? NULL_TAG : builder->m_pathObject;
        Result(JAM::TagValue{*pathObject});
        return 0;
    });
}

int OverstockBuilderInterface::UpdatePaths(OverstockBuilder* builder) {
    return Invoke("UpdatePaths", {BuilderValue(builder)}, [&] {
        if (!builder)
            return 1;
        const RouteObjectCollectorBuilder* collector = builder->GetSegmentCollector();
        builder->m_formedPaths = FormPaths(collector ? collector->GetObjects() : std::vector<tag_t>{});
        builder->DirectPaths();
        // The new path has to be in the path object before the dimensions are handed it below, as
        // they measure their through points against it at that moment. It is the first path as
        // formed, not as turned by the start/end switch.
        if (auto* object = Live<PathObject>(builder->m_pathObject))
            object->SetPath(builder->m_formedPaths.empty() ? PathDef() : builder->m_formedPaths.front());
        // With no paths the dimensions get NULL_TAG; those with a through point then wait and
        // resolve once an update finds a path.
        for (tag_t dimension : builder->m_dimensions)
            if (auto* d = Live<OnPathDimBuilder>(dimension))
                d->SetPathObject(builder->m_paths.empty() ? NULL_TAG : builder->m_pathObject);
        return 0;
    });
}

int OverstockBuilderInterface::SetCoveredStocks(OverstockBuilder* builder, int count, const tag_t* stocks) {
    // Copied before the arguments are checked because the list is itself one of the arguments
    // passed to Invoke. The loop condition makes a null array or a negative count give an empty
    // list.
    std::vector<tag_t> list;
    for (int i = 0; stocks && i < count; ++i)
        list.push_back(stocks[i]);
    return Invoke("SetCoveredStocks", {BuilderValue(builder), list}, [&] {
        if (!builder || (count > 0 && !stocks) || count < 0)
            return 1;
        // The new list replaces the old one and does not add to it; a refused call returns earlier
        // and leaves the old list intact.
        builder->ClearCoveredStocks();
        for (tag_t stock : list)
            builder->AddCoveredStock(stock);
        return 0;
    });
}

namespace {
// Constructing this object during static initialization registers the factory under its name,
// before any call can ask for the interface.
JAM::InterfaceRegistration overstockBuilderInterface("Routing.OverstockBuilder",
                                                     [] { return new OverstockBuilderInterface(); });
} // namespace

} // namespace Velt::Routing
