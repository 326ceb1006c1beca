/*
 * Turns a selection of route objects into corners of the chosen type: miters, bends, copes,
 * S-bends, U-bends and elbows. Selections sit in collector sub-builders and the corner parameters
 * in a corner type sub-builder, both held by tag and looked up again at each use. A commit takes
 * one snapshot of the parameters, reduces the selection to control points and segments, removes
 * the corners in the way and makes the new ones. S-bends also depend on earlier steps: candidate
 * curves wait in the bend corner data, an index picks one, and the commit hands that curve over to
 * the path. Initialize drops such leftovers before another round.
 */
#include "base/RoutingErrorCodes.hpp"
#include "base/ScriptedFailures.hpp"
#include "geom/Attributes.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "geom/Math.hpp"
#include "part/Assembly.hpp"
#include "routing/AssignCornerBuilder.hpp"
#include "routing/CopeStocks.hpp"
#include "routing/CornerTypeBuilder.hpp"
#include "routing/Corners.hpp"
#include "routing/Overstock.hpp"
#include "routing/PartPlacement.hpp"
#include "routing/PathCreation.hpp"
#include "routing/Route.hpp"
#include "routing/RouteContext.hpp"
#include "routing/RoutingState.hpp"
#include "routing/SBendCornerCollection.hpp"
#include "routing/StockBrowserBuilder.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace Velt::Routing {

namespace {

// Gives null both for a tag that resolves to no object and for an object of another class, so
// callers test the result before using it.
template <class T> T* Live(tag_t tag) { return dynamic_cast<T*>(OM::ObjectOfTag(tag)); }

// A null builder is journalled as the null tag, which lets the interface methods build their
// argument list before they check the builder.
JAM::Value BuilderValue(const AssignCornerBuilder* builder) {
    return JAM::TagValue{builder ? builder->Tag() : NULL_TAG};
}

// The one object a collector holds; null unless it holds exactly one.
tag_t SingleObject(const RouteObjectCollectorBuilder* collector) {
    // No pick and several picks give the same null answer; a caller cannot tell them apart.
    const std::vector<tag_t> objects = collector ? collector->GetObjects() : std::vector<tag_t>{};
    return objects.size() == 1 ? objects.front() : NULL_TAG;
}

bool IsSegment(tag_t object) { return host::routing().segments.count(object) != 0; }
bool IsControlPoint(tag_t object) { return Geom::Find<ROUTE_control_point>(object) != nullptr; }

// Writes may extend the array by one place at its end. With two elements, index 0 or 1 overwrites,
// 2 appends, and 3 or a negative index raises.
template <class T> void SetElementAt(std::vector<T>& array, int index, const T& value) {
    const auto i = static_cast<std::size_t>(static_cast<unsigned>(index));
    if (index < 0 || i > array.size())
        OM::ThrowIndexOutOfRange(index, 0, static_cast<long long>(array.size()));
    if (i == array.size())
        array.push_back(value);
    else
        array[i] = value;
}

// Reading has no append place, so the highest valid index is one less than for SetElementAt. On an
// empty array every index raises, and the reported upper bound is -1.
template <class T> T ElementAt(const std::vector<T>& array, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= array.size())
        OM::ThrowIndexOutOfRange(index, 0, static_cast<long long>(array.size()) - 1);
    return array[static_cast<std::size_t>(index)];
}

// A negative length empties the array. Growing fills with zero values (null tags for curves);
// shrinking just forgets the tags at the end and deletes no curve object.
template <class T> void Resize(std::vector<T>& array, int length) {
    array.resize(static_cast<std::size_t>(std::max(length, 0)));
}

// The first line segment at the control point, or null.
tag_t FirstLineSegment(tag_t controlPoint) {
    // Segments are tried in their stored order and those that are not straight lines are passed
    // over, so a point that joins only arcs gives null like a point with no segments.
    const auto found = host::routing().segmentsAt.find(controlPoint);
    if (found == host::routing().segmentsAt.end())
        return NULL_TAG;
    for (tag_t segment : found->second)
        if (Geom::Find<Geom::Line>(segment))
            return segment;
    return NULL_TAG;
}

tag_t MakeCornerTypeBuilder(tag_t part) { return CornerTypeBuilderFactory::Create(part)->Tag(); }

// The solution curve made the segment between its two end control points, recorded for undo.
void AdoptSolutionCurve(tag_t curve, tag_t from, tag_t to) { host::MakeSegment(curve, from, to); }

} // namespace

// --- Corner type -----------------------------------------------------------------------------

CornerTypeBuilder* AssignCornerBuilder::GetRouteAssignCornerCornerBlock() const {
    return Live<CornerTypeBuilder>(m_cornerType);
}

// Without a live corner type sub-builder the answer is None, the type for which a commit removes
// corners.
int AssignCornerBuilder::GetCornerType() const {
    const CornerTypeBuilder* cornerType = GetRouteAssignCornerCornerBlock();
    return cornerType ? cornerType->GetRouteCornerType() : None;
}

int AssignCornerBuilder::GetBendMethod() const {
    const CornerTypeBuilder* cornerType = GetRouteAssignCornerCornerBlock();
    return cornerType ? cornerType->GetRouteCornerBendMethod() : Radius;
}

std::string AssignCornerBuilder::GetBendTableName() const {
    const CornerTypeBuilder* cornerType = GetRouteAssignCornerCornerBlock();
    return cornerType ? cornerType->GetBendTableName() : std::string();
}

// Reads the whole parameter set at once so that a commit works from one consistent copy. Without a
// corner type sub-builder the defaults of CornerValues stand.
AssignCornerBuilder::CornerValues AssignCornerBuilder::AskCornerValues() const {
    CornerValues values;
    if (const CornerTypeBuilder* cornerType = GetRouteAssignCornerCornerBlock()) {
        values.type = cornerType->GetRouteCornerType();
        values.method = cornerType->GetRouteCornerBendMethod();
        values.radius = cornerType->GetRouteCornerRadius();
        values.ratio = cornerType->GetRouteCornerRatio();
        values.miters = cornerType->GetRouteCornerNumberOfMiters();
        values.bendTable = cornerType->GetBendTableName();
    }
    // An elbow's radius is fixed by the elbow part, so it replaces the one in the corner block,
    // even by 0.0 when the part states none.
    if (values.type == SElbow || values.type == UElbow)
        values.radius = AskSElbowRadius();
    return values;
}

// Takes the first characteristic whose title is exactly "BEND_RADIUS". An integer entry of 50
// gives 50.0; an entry of another type is read from its real field. 0.0 means no radius was found,
// which the U-elbow commit refuses.
double AssignCornerBuilder::AskSElbowRadius() const {
    const CornerTypeBuilder* cornerType = GetRouteAssignCornerCornerBlock();
    if (!cornerType)
        return 0.0;
    for (const CharacteristicList::Entry& entry : cornerType->ElbowPartCharacteristics())
        if (entry.title == "BEND_RADIUS")
            return entry.type == CharacteristicList::IntegerEntry ? static_cast<double>(entry.integer)
                                                                  : entry.real;
    return 0.0;
}

// --- Cope stocks -----------------------------------------------------------------------------

std::set<tag_t> AssignCornerBuilder::AskStocksAtControlPoint(tag_t controlPoint) const {
    return CopeStocks(controlPoint).Stocks();
}

// Labels relate to the single selected control point; with no selection or several objects the
// null tag is passed on instead.
CopeLabelMap AssignCornerBuilder::AskStockLabelMap() const {
    CopeLabelMap labels;
    CopeStocks(SingleObject(GetRouteSelection())).LabelMap(labels);
    return labels;
}

UString AssignCornerBuilder::AskStockName(tag_t stock) const {
    return CopeStocks(SingleObject(GetRouteSelection())).Name(stock);
}

// --- Solution curves -------------------------------------------------------------------------

int AssignCornerBuilder::SolutionEnds(tag_t curve, tag_t ends[2]) const {
    // Evaluates the curve at both ends of its parameter range and looks for a control point of the
    // part at each position, so ends[0] belongs to the curve's start. On failure ends may be half
    // filled and is to be used only after a 0.
    const auto* c = Geom::Find<Geom::Curve>(curve);
    if (!c)
        return Geom::BadObjectCode;
    const Math::Point3 at[2] = {c->PointAt(c->Start()), c->PointAt(c->End())};
    for (int i = 0; i < 2; ++i) {
        ends[i] = host::FindControlPointAt(m_part, at[i]);
        if (ends[i] == NULL_TAG)
            return Geom::BadObjectCode;
    }
    return 0;
}

// --- Bend corner data ----------------------------------------------------------------------

void BendCornerData::SetRouteBendCornerDataTypeOfBendLength(int length) { Resize(m_types, length); }
// The types, curves and reverse flags are parallel lists: one index means the same solution in
// each of them.
int BendCornerData::GetRouteBendCornerDataTypeOfBend(int index) const { return ElementAt(m_types, index); }
void BendCornerData::SetRouteBendCornerDataTypeOfBend(int index, int type) {
    SetElementAt(m_types, index, type);
}

void BendCornerData::SetRouteBendCornerDataBendCurveLength(int length) { Resize(m_curves, length); }
tag_t BendCornerData::GetRouteBendCornerDataBendCurve(int index) const { return ElementAt(m_curves, index); }
void BendCornerData::SetRouteBendCornerDataBendCurve(int index, tag_t curve) {
    SetElementAt(m_curves, index, curve);
}

// Follows the rule of Resize: a length of -1 empties the list, and added entries read back as
// false.
void BendCornerData::SetRouteBendCornerDataReverseOrderLength(int length) {
    m_reverse.resize(static_cast<std::size_t>(std::max(length, 0)));
}
bool BendCornerData::GetRouteBendCornerDataReverseOrder(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_reverse.size())
        OM::ThrowIndexOutOfRange(index, 0, static_cast<long long>(m_reverse.size()) - 1);
    return m_reverse[static_cast<std::size_t>(index)];
}
// Follows the rule of SetElementAt: an index equal to the current length appends, a larger one
// raises.
void BendCornerData::SetRouteBendCornerDataReverseOrder(int index, bool reverse) {
    if (index < 0 || static_cast<std::size_t>(index) > m_reverse.size())
        OM::ThrowIndexOutOfRange(index, 0, static_cast<long long>(m_reverse.size()));
    if (static_cast<std::size_t>(index) == m_reverse.size())
        m_reverse.push_back(reverse);
    else
        m_reverse[static_cast<std::size_t>(index)] = reverse;
}

// --- The builder -----------------------------------------------------------------------------

AssignCornerBuilder::AssignCornerBuilder(tag_t part) : m_part(part) {
    // The builder and its sub-builders are all registered as host objects and kept as tags; this
    // builder owns the seven made here and its destructor deletes them.
    OM::AdoptHostObject(this);
    m_routeSelection = OM::AdoptHostObject(new RouteObjectCollectorBuilder());
    m_uBendSelection = OM::AdoptHostObject(new RouteObjectCollectorBuilder());
    m_copeStockPicks = OM::AdoptHostObject(new RouteObjectCollectorBuilder());
    m_startObject = OM::AdoptHostObject(new RouteObjectCollectorBuilder());
    m_endObject = OM::AdoptHostObject(new RouteObjectCollectorBuilder());
    m_attributeHolder = OM::AdoptHostObject(new CornerAttributeHolder());
    m_cornerType = MakeCornerTypeBuilder(part);
}

AssignCornerBuilder::~AssignCornerBuilder() {
    // Solution curves that were not committed go with the builder. A committed one has had its
    // slot set to null, so it stays in the path.
    DiscardBendSolutions();
    // Each tag is resolved first because a sub-builder may already have been deleted on its own.
    for (tag_t owned : {m_routeSelection, m_uBendSelection, m_copeStockPicks, m_startObject, m_endObject,
                        m_attributeHolder, m_cornerType})
        if (OM::Object* object = OM::ObjectOfTag(owned))
            OM::DeleteObject(object);
}

RouteObjectCollectorBuilder* AssignCornerBuilder::GetStartObject() const {
    return Live<RouteObjectCollectorBuilder>(m_startObject);
}
RouteObjectCollectorBuilder* AssignCornerBuilder::GetEndObject() const {
    return Live<RouteObjectCollectorBuilder>(m_endObject);
}

// Maps a dialog block's attribute name to the sub-builder behind it. A known name whose
// sub-builder is gone gives null, not this builder.
JAX_BUILDER* AssignCornerBuilder::AskSubBuilder(const char* attribute) {
    const std::string name = attribute ? attribute : "";
    const std::pair<const char*, tag_t> parts[] = {
        {"m_routeAssignCornerRouteSelection", m_routeSelection},
        {"m_uBendSelection", m_uBendSelection},
        {"m_selectCopeStock", m_copeStockPicks},
        {"m_routeAssignCornerStartObject", m_startObject},
        {"m_routeAssignCornerEndObject", m_endObject},
        {"m_routeAssignCornerCornerBlock", m_cornerType},
    };
    for (const auto& [child, builder] : parts)
        if (name == child)
            return Live<JAX_BUILDER>(builder);
    // A block without a sub-builder of its own, and a null attribute, is served by the builder
    // itself.
    return this;
}

RouteObjectCollectorBuilder* AssignCornerBuilder::GetRouteSelection() const {
    return Live<RouteObjectCollectorBuilder>(m_routeSelection);
}
RouteObjectCollectorBuilder* AssignCornerBuilder::GetUBendSelection() const {
    return Live<RouteObjectCollectorBuilder>(m_uBendSelection);
}
RouteObjectCollectorBuilder* AssignCornerBuilder::GetSelectCopeStock() const {
    return Live<RouteObjectCollectorBuilder>(m_copeStockPicks);
}

// Gives a copy of the picks as they were made, before ExpandRouteSelection; empty when the
// collector is gone.
std::vector<tag_t> AssignCornerBuilder::GetRouteSelectionObjects() const {
    const RouteObjectCollectorBuilder* selection = GetRouteSelection();
    return selection ? selection->GetObjects() : std::vector<tag_t>{};
}

std::vector<tag_t> AssignCornerBuilder::GetUBendSelectionObjects() const {
    const RouteObjectCollectorBuilder* selection = GetUBendSelection();
    return selection ? selection->GetObjects() : std::vector<tag_t>{};
}

// Reduces picks to control points and segments, in pick order and without duplicates. Duplicates
// are judged after the mapping: a stock on segments A and B followed by a pick of A gives A, B,
// and a corner picked together with its control point counts once.
std::vector<tag_t> AssignCornerBuilder::ExpandRouteSelection(const std::vector<tag_t>& objects) const {
    std::vector<tag_t> expanded;
    std::unordered_set<tag_t> seen;
    const auto add = [&](tag_t object) {
        if (seen.insert(object).second)
            expanded.push_back(object);
    };
    for (tag_t picked : objects) {
        // An occurrence is replaced by its prototype object, since the segment table and the
        // lookups below are asked with that.
        const tag_t object = OCC_is_occurrence(picked) ? ROUTE_ask_proto_object(picked) : picked;
        if (IsControlPoint(object) || IsSegment(object)) {
            add(object);
        } else if (const auto* corner = Geom::Find<Corner>(object)) {
            // A corner stands for the control point it sits on, or for its segment when it has no
            // control point.
            add(corner->ControlPoint() != NULL_TAG ? corner->ControlPoint() : corner->Segment());
        } else {
            // A stock body leads to its stock, and the stock to all its segments. Anything that
            // leads to no stock adds nothing and raises no error.
            const tag_t stock = Geom::Find<ROUTE_stock>(object) ? object : ROUTE_stock_body_ask_stock(object);
            if (auto* s = Geom::Find<ROUTE_stock>(stock))
                for (tag_t segment : host::RoutingAccess::Segments(*s))
                    add(segment);
        }
    }
    return expanded;
}

// Clears what the last solution round left: the curves, the segment to be replaced, the cope stock
// list, and the choice, which goes back to the first solution. Selections and corner type settings
// stay.
void AssignCornerBuilder::Initialize() {
    DiscardBendSolutions();
    m_segment = NULL_TAG;
    m_chosenSolution = 0;
    m_stockTags.SetLength(0);
}

// Deletes the curves still held here and then empties the parallel lists and the count together,
// so that no index outlives its curve. The curve a commit took over is a null entry by then and is
// not deleted.
void AssignCornerBuilder::DiscardBendSolutions() {
    for (tag_t curve : m_bendData.m_curves)
        if (OM::Object* object = OM::ObjectOfTag(curve))
            OM::DeleteObject(object);
    m_bendData.m_curves.clear();
    m_bendData.m_types.clear();
    m_bendData.m_reverse.clear();
    m_bendData.m_solutions = 0;
}

// Brings the object into the work part's terms first and goes from an occurrence to its prototype
// second; the result is checked against the segment table, so anything but a segment gives null.
tag_t AssignCornerBuilder::AskSegmentOfObject(tag_t object) const {
    const tag_t inWork = ROUTE_ask_object_in_work(object);
    const tag_t segment = OCC_is_occurrence(inWork) ? ROUTE_ask_proto_object(inWork) : inWork;
    return IsSegment(segment) ? segment : NULL_TAG;
}

// The value is both input and output: a ratio goes in, a radius comes out. A ratio of 1.5 on a
// stock of diameter 40 gives 60. Without a line segment or a circular stock at the point the value
// becomes 0.0.
void AssignCornerBuilder::AskRadiusFromRatio(tag_t controlPoint, double* value) const {
    if (!value)
        return;
    double diameter = 0.0;
    const tag_t line = FirstLineSegment(controlPoint);
    bool circular = false;
    if (line != NULL_TAG)
        for (tag_t stock : host::routing().segments.at(line).stocks)
            if (!circular && ROUTE_ask_stock_dia(stock, &diameter))
                circular = true;
    *value = circular ? *value * diameter : 0.0;
}

// Tells whether an S-bend of type k and radius r fits, where d is the distance between the lines
// and w the width, as the table S-bend passes them. The layout is tested before the size, so a
// wrong layout is reported even when the radius would not fit either.
bool AssignCornerBuilder::IsSBendTypeFeasible(int k, double r, bool linear, bool parallel, double d, double w,
                                              int* reason) const {
    // Stores the reason if the caller wants one and turns it into the yes or no answer, so every
    // exit reports both alike.
    const auto answer = [&](int why) {
        if (reason)
            *reason = why;
        return why == FeasibleType;
    };
    // A test gives a type a reason of its own by scripting this name.
    if (auto s = host::ScriptedStatus("AssignCornerBuilder::IsSBendTypeFeasible"))
        return answer(*s);
    // Sorts out zero and negative sizes before the type is looked at; the division by r in the
    // first type relies on this.
    if (r <= 0.0 || d <= 0.0)
        return answer(RadiusTooSmall);
    switch (k) {
    case 1: // two arcs between parallel lines, each turning by arccos(1 - d / 2r)
        if (!parallel || linear)
            return answer(WrongLineLayout);
        // With r at least d / 2 the arccos argument stays between 0 and 1 and neither arc turns
        // more than 90 degrees; r = d / 2 gives exactly 90.
        if (r < d * 0.5)
            return answer(RadiusTooSmall);
        // The length the two arcs take along the lines grows with r, hence "too large". For r = 50
        // and d = 50 the turn is arccos(0.5) = 60 degrees and the length 100 * sin 60 = 86.6,
        // which fits a width of 90 but not 80.
        return answer(2.0 * r * std::sin(std::acos(1.0 - d / (2.0 * r))) <= w ? FeasibleType
                                                                              : RadiusTooLarge);
    case 2: // two quarter arcs with a line between, between parallel lines
        if (!parallel || !linear)
            return answer(WrongLineLayout);
        return answer(2.0 * r <= d && r <= w ? FeasibleType : RadiusTooLarge);
    case 3: // a quarter arc, a line and a quarter arc between perpendicular lines
        if (parallel || !linear)
            return answer(WrongLineLayout);
        return answer(2.0 * r <= d && r <= w ? FeasibleType : RadiusTooLarge);
    case 4: // two arcs between perpendicular lines
        if (parallel || linear)
            return answer(WrongLineLayout);
        // The limit here is d itself, not half of it: with d = 40 and w = 40 a radius of 30 fits
        // this type but fails type 3, which needs 2r = 60.
        return answer(r <= d && r <= w ? FeasibleType : RadiusTooLarge);
    case 5: // one arc and a line, between perpendicular lines
        if (parallel || !linear)
            return answer(WrongLineLayout);
        return answer(r <= w ? FeasibleType : RadiusTooLarge);
    default:
        return answer(WrongLineLayout);
    }
}

// Gives the point's position and the direction in which its line arrives there, from the far end
// towards the point. A line from (0,0,0) to a control point at (10,0,0) gives +X. Either output
// may be null, and nothing is written when a position cannot be found.
int AssignCornerBuilder::AskControlPointFrame(tag_t controlPoint, Math::Point3* point,
                                              Math::Vector3* direction) const {
    const tag_t line = FirstLineSegment(controlPoint);
    if (line == NULL_TAG)
        return Geom::BadObjectCode;
    const host::SegmentData& data = host::routing().segments.at(line);
    const tag_t other = data.ends[0] == controlPoint ? data.ends[1] : data.ends[0];
    Math::Point3 at, from;
    if (GetPositionInContext(controlPoint, &at) != 0 || GetPositionInContext(other, &from) != 0)
        return Geom::BadObjectCode;
    if (point)
        *point = at;
    if (direction) {
        const Math::Vector3 along = at - from;
        VEC3_unitize(&along, ROUTE_ask_length_tolerance(), nullptr, direction);
    }
    return 0;
}

void AssignCornerBuilder::SetStockTagListLength(int length) { m_stockTags.SetLength(length); }

// A refused index raises with the valid range, so the length is to be set through
// SetStockTagListLength first.
void AssignCornerBuilder::SetStockTagList(int index, tag_t stock) {
    if (!m_stockTags.Set(index, stock))
        OM::ThrowIndexOutOfRange(index, 0, static_cast<long long>(m_stockTags.Entries().size()) - 1);
}

// --- Commit --------------------------------------------------------------------------------

namespace {

// The corner a control point carries, gone (with what only it held).
void RemoveCornerAt(tag_t controlPoint) {
    // A point without a corner is left as it is, so this can be called ahead of every creation to
    // make room for the new corner.
    tag_t corner = NULL_TAG;
    if (ES_ROUTE_ask_rcp_corner(controlPoint, &corner, nullptr) == 0 && corner != NULL_TAG)
        host::DeleteModelObject(corner);
}

void RemoveSegmentCorner(tag_t segment) {
    // Looks the tag up instead of assuming it is a segment; other tags and segments without a
    // corner pass through unchanged.
    const auto found = host::routing().segments.find(segment);
    if (found != host::routing().segments.end() && found->second.segmentCorner != NULL_TAG)
        host::DeleteModelObject(found->second.segmentCorner);
}

// A table S-bend has no solution curve: the table gives its radius, and the curve is laid here
// at that radius, of the first type that fits the lines between the two end control points
// (from the first to the second, else back).
int MakeTableSBendCurve(AssignCornerBuilder& builder, double radius, tag_t* curve, int* type) {
    // Each end comes from its own collector, and one that does not hold exactly one object is null
    // and is refused below.
    tag_t ends[2] = {SingleObject(builder.GetStartObject()), SingleObject(builder.GetEndObject())};
    // When the start object is a segment, its two end objects replace both entries and the end
    // collector's pick is not used.
    if (IsSegment(ends[0]) && ES_ROUTE_ask_segment_end_objs(ends[0], ends) != 0)
        return ROUTE_ERR_NO_SBEND_SOLUTION;
    Math::Point3 point[2];
    Math::Vector3 direction[2];
    for (int i = 0; i < 2; ++i)
        if (ends[i] == NULL_TAG || builder.AskControlPointFrame(ends[i], &point[i], &direction[i]) != 0)
            return ROUTE_ERR_NO_SBEND_SOLUTION;
    const BendCornerData* data = builder.GetRouteAssignCornerBendCornerData();
    const CornerTypeBuilder* cornerType = builder.GetRouteAssignCornerCornerBlock();
    const bool linear = cornerType && cornerType->GetRouteCornerRequireLinearSolution();
    auto* collection = JAM::GetUnjournalledInterface<SBendCornerCollection>("Routing.SBendCornerCollection");
    // Lowest type first. The layout usually leaves few candidates: parallel lines give type 1, or
    // 2 when a linear solution is required; perpendicular ones give 4, or 3 and then 5. With d =
    // 40, w = 40 and r = 30, type 3 fails because 60 exceeds 40, and type 5 is tried next.
    for (int k = 1; k <= 5; ++k) {
        if (!builder.IsSBendTypeFeasible(k, radius, linear, data->GetRouteBendCornerSegmentsParallel(),
                                         data->GetRouteBendCornerDataLineDistance(),
                                         data->GetRouteBendCornerDataLineWidth(), nullptr))
            continue;
        // The second pass swaps points and directions together, so each point keeps its own
        // direction.
        for (int from = 0; from < 2; ++from)
            if (collection->CreateSBendCurve(builder.Part(), point[from], point[1 - from], direction[from],
                                             direction[1 - from], radius, k, curve) == 0) {
                *type = k;
                // The curve is not yet part of the path; the commit makes it a segment.
                return 0;
            }
    }
    return ROUTE_ERR_NO_SBEND_SOLUTION;
}

} // namespace

// Makes the corners for the current type and answers the last one made. The result is nulled
// first, so a refused commit leaves null there; removing corners (None) also leaves null, but with
// status 0.
int AssignCornerBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    const CornerValues values = AskCornerValues();
    std::vector<tag_t> points, segments;
    // The expansion has already reduced the picks, so what is not a control point is handled as a
    // segment.
    for (tag_t object : ExpandRouteSelection(GetRouteSelectionObjects()))
        (IsControlPoint(object) ? points : segments).push_back(object);
    tag_t made = NULL_TAG;
    switch (values.type) {
    case None:
        for (tag_t point : points)
            RemoveCornerAt(point);
        for (tag_t segment : segments)
            RemoveSegmentCorner(segment);
        break;
    case Miter:
    case Bend:
    case MiteredBend:
        // Checked before anything is removed, so a selection without control points changes
        // nothing. Segments in the selection are ignored for these three types.
        if (points.empty())
            return ROUTE_ERR_NO_CORNER_POINT;
        for (tag_t point : points) {
            RemoveCornerAt(point);
            Corner* corner = nullptr;
            // A bend gets either a ratio with radius 0.0, or no ratio with a radius; the table
            // name goes along only for the bend table method.
            if (values.type == Miter)
                corner = host::CreateMiterCorner(point);
            else if (values.type == MiteredBend)
                corner = host::CreateMiteredBendCorner(point, values.miters, values.radius);
            else if (values.method == Ratio)
                corner = host::CreateBendCorner(point, values.ratio, 0.0);
            else
                corner =
                    host::CreateBendCorner(point, std::nullopt, values.radius,
                                           values.method == BendTable ? values.bendTable : std::string());
            made = corner->Tag();
            // A bend takes over the user attributes the attribute dialog gave its holder.
            if (values.type == Bend)
                Attr::CopyUserAttributes(m_attributeHolder, made, true);
        }
        break;
    case Cope: {
        if (points.size() != 1)
            return ROUTE_ERR_NO_CORNER_POINT;
        // These values stand for "no corner here" and remain if the query finds none, which leads
        // to the creation branch.
        tag_t existing = NULL_TAG;
        int subtype = -1;
        ES_ROUTE_ask_rcp_corner(points.front(), &existing, &subtype);
        const std::vector<tag_t> stocks = m_stockTags.Ordered();
        if (existing != NULL_TAG && subtype == EntitySubtype::CopeCorner) {
            // An existing cope with fewer than two stocks listed keeps its present stocks, and the
            // commit still succeeds with that corner as its result.
            if (stocks.size() >= 2)
                host::SetCopeStocks(existing, stocks);
            made = existing;
        } else {
            // Tested before the removal below, so a refused cope leaves a corner of another type
            // in place.
            if (stocks.size() < 2)
                return ROUTE_ERR_COPE_NEEDS_TWO_STOCKS;
            RemoveCornerAt(points.front());
            made = host::CreateCopeCorner(points.front(), stocks)->Tag();
        }
        break;
    }
    case SBend:
    case SElbow: {
        tag_t curve = NULL_TAG;
        int type = 0;
        if (values.type == SBend && values.method == BendTable) {
            if (const int status = MakeTableSBendCurve(*this, values.radius, &curve, &type); status != 0)
                return status;
        } else {
            const int count = m_bendData.GetRouteBendCornerDataNumSolutions();
            // With three solutions the choices 0 to 2 pass; with none, even the default choice 0
            // is refused.
            if (m_chosenSolution < 0 || m_chosenSolution >= count)
                return ROUTE_ERR_NO_SBEND_SOLUTION;
            const std::size_t chosen = static_cast<std::size_t>(m_chosenSolution);
            curve = m_bendData.m_curves[chosen];
            type = m_bendData.m_types[chosen];
            // The curve shown becomes the S-bend's segment: it no longer belongs to the solutions.
            m_bendData.m_curves[chosen] = NULL_TAG;
        }
        tag_t ends[2] = {NULL_TAG, NULL_TAG};
        // The end control points are looked up before the old segment is deleted, so a curve that
        // does not meet two of them leaves the old segment standing.
        if (SolutionEnds(curve, ends) != 0)
            return ROUTE_ERR_NO_SBEND_SOLUTION;
        if (m_segment != NULL_TAG && IsSegment(m_segment))
            host::DeleteModelObject(m_segment);
        // The curve has to be a segment before the S-bend corner is made on it in the next step.
        AdoptSolutionCurve(curve, ends[0], ends[1]);
        // An S-elbow is not made by ratio whatever the bend method says; it takes the radius of
        // the elbow part.
        const bool byRatio = values.type == SBend && values.method == Ratio;
        made = host::CreateSBendCorner(curve, byRatio, byRatio ? values.ratio : values.radius, type)->Tag();
        // The replaced segment is gone, so its tag is dropped and a later commit does not try to
        // delete it again.
        m_segment = NULL_TAG;
        break;
    }
    case UBend:
        for (tag_t object : GetUBendSelectionObjects()) {
            // A pick may be the line itself or a control point, which then stands for the first
            // line segment at it.
            const tag_t line = Geom::Find<Geom::Line>(object) ? object : FirstLineSegment(object);
            if (line == NULL_TAG || !IsSegment(line))
                continue;
            RemoveSegmentCorner(line);
            made = host::CreateUBendCorner(line, values.radius)->Tag();
        }
        // Unusable picks are skipped above without an error; the commit fails only when not one of
        // them gave a U-bend.
        if (made == NULL_TAG)
            return ROUTE_ERR_NO_CORNER_POINT;
        break;
    case UElbow: {
        // A U-elbow bends the path at both cut control points with the elbow part's radius.
        const std::vector<tag_t> ends = {SingleObject(GetStartObject()), SingleObject(GetEndObject())};
        const double radius = AskSElbowRadius();
        // Both ends and the radius are checked before the first corner is removed, so the path is
        // not left with one end changed.
        if (ends[0] == NULL_TAG || ends[1] == NULL_TAG || radius <= 0.0)
            return ROUTE_ERR_NO_CORNER_POINT;
        for (tag_t point : ends) {
            RemoveCornerAt(point);
            made = host::CreateBendCorner(point, std::nullopt, radius)->Tag();
        }
        break;
    }
    default:
        return ROUTE_ERR_NO_CORNER_POINT;
    }
    // Reached only when the chosen type went through; the refusals have returned before this.
    host::Touch();
    if (result)
        *result = made;
    return 0;
}

// --- "Routing.AssignCornerBuilder" ------------------------------------------------------------

int AssignCornerBuilderInterface::CommitSolutionChoice(AssignCornerBuilder* builder, int solution) {
    // The index is stored without a range check, because the number of solutions is compared at
    // commit. A null builder answers 1.
    return Invoke("CommitSolutionChoice", {BuilderValue(builder), static_cast<long long>(solution)}, [&] {
        if (!builder)
            return 1;
        builder->m_chosenSolution = solution;
        return 0;
    });
}

int AssignCornerBuilderInterface::SetCopeStocks(AssignCornerBuilder* builder, int count,
                                                const tag_t* stocks) {
    // The array is copied before the call is journalled, so the same list is both recorded and
    // applied. A null array or a negative count gives an empty list here and is judged inside the
    // call.
    std::vector<tag_t> list;
    for (int i = 0; stocks && i < count; ++i)
        list.push_back(stocks[i]);
    return Invoke("SetCopeStocks", {BuilderValue(builder), static_cast<long long>(count), list}, [&] {
        // A count of 0 is valid even with a null array and empties the stock list; a positive
        // count needs an array.
        if (!builder || count < 0 || (count > 0 && !stocks))
            return 1;
        // The length is set before the entries so that each index written below exists.
        builder->m_stockTags.SetLength(count);
        for (int i = 0; i < count; ++i)
            builder->m_stockTags.Set(i, list[static_cast<std::size_t>(i)]);
        return 0;
    });
}

namespace {
// Registers the interface under its name during static initialisation, with a function that makes
// the object when it is needed.
JAM::InterfaceRegistration assignCornerBuilderInterface("Routing.AssignCornerBuilder",
                                                        [] { return new AssignCornerBuilderInterface(); });
} // namespace

} // namespace Velt::Routing
