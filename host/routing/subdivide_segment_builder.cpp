/*
 * Splits one straight route segment into a chain of shorter ones, at points worked out from a
 * mode, a percentage window and two on-path dimensions. Callers feed the builder by block or value
 * name through AskSubBuilder, BindSelection and SetBoundValue. SubdivisionLengths turns that state
 * into sorted distances from the segment's start, which Validate tests for emptiness and DoCommit
 * builds from. The segment is looked up afresh through Segment, so it can change until the commit.
 * The last chosen mode lives in the shared routing state and seeds the next builder. Two free
 * functions check a segment and convert a curve parameter to a share of length.
 */
#include "routing/SubdivideSegmentBuilder.hpp"

#include "base/RoutingErrorCodes.hpp"
#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "geom/InterpolatingSpline.hpp"
#include "om/OM.hpp"
#include "routing/RouteManager.hpp"
#include "routing/RoutingState.hpp"
#include "ui/UIState.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Velt::Routing {

namespace {

constexpr const char* kSegmentBlock = "m_segment";
constexpr const char* kPointBlock = "m_subdividePoint";
constexpr const char* kArcLengthBlock = "m_subdivideArcLength";
constexpr const char* kTypeValue = "type";
constexpr const char* kStartValue = "subdivideStartPercentage";
constexpr const char* kEndValue = "subdivideEndPercentage";
constexpr const char* kCountValue = "subdivideNumSegments";
constexpr const char* kOptionValue = "equalSegmentsOption";
constexpr const char* kReverseValue = "reverseSubdividePoint";

// A null name matches nothing; strcmp must not be handed one.
bool Named(const char* name, const char* value) { return name && std::strcmp(name, value) == 0; }

// Returns null for a tag the routing state does not hold. The pointer aims into that shared map,
// so it must not be used after the segment's entry is removed.
const host::SegmentData* Data(tag_t segment) {
    const auto& segments = host::routing().segments;
    const auto found = segments.find(segment);
    return found == segments.end() ? nullptr : &found->second;
}

// The dimension is adopted before its tag is read. The builder keeps the tag alone, and its
// destructor deletes the object through it.
OnPathDimBuilder* MakeDimension(tag_t segment, double length) {
    auto* made = new OnPathDimBuilder();
    OM::AdoptHostObject(made);
    made->SetPathObject(segment);
    made->SetLength(length);
    return made;
}

} // namespace

// Asks the owning builder on each call, so the answer follows the bound selection block instead of
// a stored tag.
tag_t SubdivideSegmentBuilder::SegmentSelection::GetValue() const {
    if (host::ScriptedEmpty("Routing::SubdivideSegmentBuilder::SegmentSelection::GetValue"))
        return NULL_TAG;
    return m_builder->Segment();
}

// A tag that is not a known segment is stored as NULL_TAG. The builder is still created, but
// Validate refuses it until a bound block supplies a segment.
SubdivideSegmentBuilder::SubdivideSegmentBuilder(tag_t part, tag_t segment, const Math::Point3& pickPoint)
    : m_part(part), m_initialSegment(Data(segment) ? segment : NULL_TAG), m_pickPoint(pickPoint),
      m_type(host::routing().lastSubdivisionType) {
    OM::AdoptHostObject(this);
    m_point = MakeDimension(m_initialSegment, 0.0)->Tag();
    // A piece length of zero or less gives no points in SubdivisionLengths, hence the nonzero
    // starting length.
    m_arcLength = MakeDimension(m_initialSegment, 1.0)->Tag();
}

SubdivideSegmentBuilder::~SubdivideSegmentBuilder() {
    // The dimensions are held by tag, so one that has already been deleted no longer resolves and
    // is skipped.
    for (tag_t dimension : {m_point, m_arcLength})
        if (OM::Object* object = OM::ObjectOfTag(dimension))
            OM::DeleteObject(object);
}

// Before a block is bound, the segment given at construction counts, as long as it still exists.
// Afterwards the block alone decides: an emptied selection gives NULL_TAG and does not fall back
// to the initial segment.
tag_t SubdivideSegmentBuilder::Segment() const {
    if (m_bound == NULL_TAG)
        return OM::ObjectOfTag(m_initialSegment) ? m_initialSegment : NULL_TAG;
    const auto* block = dynamic_cast<const UICOMP_selection*>(OM::ObjectOfTag(m_bound));
    if (!block || block->ask_selected().empty())
        return NULL_TAG;
    return block->ask_selected().front();
}

SubdivideSegmentBuilder::SegmentSelection* SubdivideSegmentBuilder::GetSegment() {
    if (host::ScriptedEmpty("Routing::SubdivideSegmentBuilder::GetSegment"))
        return nullptr;
    return &m_selection;
}

int SubdivideSegmentBuilder::GetSubdivideType() const {
    if (host::ScriptedEmpty("Routing::SubdivideSegmentBuilder::GetSubdivideType"))
        return AtPoint;
    return m_type;
}

double SubdivideSegmentBuilder::GetSegmentLength() const {
    if (host::ScriptedEmpty("Routing::SubdivideSegmentBuilder::GetSegmentLength"))
        return 0.0;
    return host::SegmentLength(Segment());
}

double SubdivideSegmentBuilder::GetAvailableLength() const {
    if (host::ScriptedEmpty("Routing::SubdivideSegmentBuilder::GetAvailableLength"))
        return 0.0;
    // With a segment of length 200 and a window of 25 to 75 percent this gives 200 * 50 / 100 =
    // 100. A window whose end lies before its start counts as 0, not as a negative length.
    return host::SegmentLength(Segment()) * std::max(0.0, m_endPercentage - m_startPercentage) / 100.0;
}

bool SubdivideSegmentBuilder::GetReverseDirection() const {
    if (host::ScriptedEmpty("Routing::SubdivideSegmentBuilder::GetReverseDirection"))
        return false;
    return m_reverse;
}

OnPathDimBuilder* SubdivideSegmentBuilder::GetSubdividePoint() const {
    if (host::ScriptedEmpty("Routing::SubdivideSegmentBuilder::GetSubdividePoint"))
        return nullptr;
    return dynamic_cast<OnPathDimBuilder*>(OM::ObjectOfTag(m_point));
}

OnPathDimBuilder* SubdivideSegmentBuilder::GetArcLength() const {
    return dynamic_cast<OnPathDimBuilder*>(OM::ObjectOfTag(m_arcLength));
}

void SubdivideSegmentBuilder::SetSplineSettings(bool createTangency, bool addPoints, bool addFixConstraint) {
    m_createTangency = createTangency;
    m_addPoints = addPoints;
    m_addFixConstraint = addFixConstraint;
}

// Collects raw distances for the current mode, mirrors them if they were measured from the far
// end, then sorts and filters them. The result is strictly ascending and keeps more than the
// tolerance away from both segment ends and between neighbours. An empty result means there is
// nowhere to split.
std::vector<double> SubdivideSegmentBuilder::SubdivisionLengths() const {
    const double length = host::SegmentLength(Segment());
    const double tolerance = host::routing().lengthTolerance;
    std::vector<double> along;
    // Each type is laid out from the end its handles measure from: a point by its own dimension,
    // arc-length pieces by the arc-length dimension, equal pieces by the builder's reversal.
    bool fromEnd = m_reverse;
    const double start = length * m_startPercentage / 100.0;
    const double end = length * m_endPercentage / 100.0;
    switch (m_type) {
    case AtPoint:
        // Looked up by tag and not through GetSubdividePoint, whose scripted empty answer would
        // otherwise change the computed points.
        if (const OnPathDimBuilder* point = dynamic_cast<OnPathDimBuilder*>(OM::ObjectOfTag(m_point))) {
            along.push_back(point->GetValue());
            fromEnd = point->IsReversed();
        }
        break;
    case EqualSegments:
        // Both window ends are included here. For length 100, the full window and 4 pieces this
        // gives 0, 25, 50, 75 and 100; the filter below drops 0 and 100, leaving three split
        // points. The count test also keeps the division away from zero.
        if (m_numberOfSegments >= 1 && end > start)
            for (int i = 0; i <= m_numberOfSegments; ++i)
                along.push_back(start + (end - start) * i / m_numberOfSegments);
        break;
    case ArcLengthSegments: {
        const OnPathDimBuilder* arc = GetArcLength();
        const double piece = arc ? arc->GetValue() : 0.0;
        fromEnd = arc && arc->IsReversed();
        if (piece <= 0.0 || end <= start)
            break;
        // Steps from the window start until the count or the window end is reached; the end is
        // then added once. For length 100, the full window, pieces of 30 and a count of 10 this
        // gives 0, 30, 60, 90 and 100, of which 30, 60 and 90 survive. The tolerance stops a step
        // from landing almost on the end.
        for (int i = 0; i < m_numberOfSegments && start + piece * i < end - tolerance; ++i)
            along.push_back(start + piece * i);
        along.push_back(end);
        break;
    }
    default:
        break;
    }
    // A distance of 30 from the far end of a segment of length 100 becomes 70 from its start.
    if (fromEnd)
        for (double& d : along)
            d = length - d;
    // Mirroring leaves the values in descending order, while the spacing test below compares with
    // the last kept value and DoCommit chains its pieces in sequence. Both need ascending order.
    std::sort(along.begin(), along.end());
    std::vector<double> inside;
    for (double d : along)
        if (d > tolerance && d < length - tolerance && (inside.empty() || d - inside.back() > tolerance))
            inside.push_back(d);
    return inside;
}

// Names other than the two dimension blocks resolve to this builder itself, so their values go
// through AskBoundValue and SetBoundValue.
JAX_BUILDER* SubdivideSegmentBuilder::AskSubBuilder(const char* attribute) {
    if (Named(attribute, kPointBlock))
        return dynamic_cast<JAX_BUILDER*>(OM::ObjectOfTag(m_point));
    if (Named(attribute, kArcLengthBlock))
        return GetArcLength();
    return this;
}

void SubdivideSegmentBuilder::BindSelection(UICOMP_selection* block) {
    if (!block || host::BlockPath(*block, nullptr) != kSegmentBlock)
        return;
    // From here on Segment reads the block, so the initial segment has to be inserted into it,
    // along with the pick point, to stay selected.
    m_bound = block->Tag();
    if (OM::ObjectOfTag(m_initialSegment))
        block->insert_full_data(m_initialSegment, &m_pickPoint);
}

// The return value says whether the name is known. A null value pointer is allowed and asks just
// that.
bool SubdivideSegmentBuilder::AskBoundValue(const char* name, UI::FW::PropertyValue* value) const {
    UI::FW::PropertyValue held;
    if (Named(name, kTypeValue))
        held = m_type;
    else if (Named(name, kStartValue))
        held = m_startPercentage;
    else if (Named(name, kEndValue))
        held = m_endPercentage;
    else if (Named(name, kCountValue))
        held = m_numberOfSegments;
    else if (Named(name, kOptionValue))
        held = m_equalSegmentsOption;
    else if (Named(name, kReverseValue))
        held = m_reverse;
    else
        return false;
    if (value)
        *value = held;
    return true;
}

// The held type must match the property exactly, as nothing is converted: an int offered for a
// percentage ends in the int branch and is refused. Ranges are not checked here;
// SubdivisionLengths copes with a count below 1 or an inverted window by giving no points.
bool SubdivideSegmentBuilder::SetBoundValue(const char* name, const UI::FW::PropertyValue& value) {
    if (const int* number = std::get_if<int>(&value)) {
        if (Named(name, kTypeValue))
            m_type = host::routing().lastSubdivisionType = *number;
        else if (Named(name, kCountValue))
            m_numberOfSegments = *number;
        else if (Named(name, kOptionValue))
            m_equalSegmentsOption = *number;
        else
            return false;
        return true;
    }
    if (const double* real = std::get_if<double>(&value)) {
        if (Named(name, kStartValue))
            m_startPercentage = *real;
        else if (Named(name, kEndValue))
            m_endPercentage = *real;
        else
            return false;
        return true;
    }
    if (const bool* flag = std::get_if<bool>(&value); flag && Named(name, kReverseValue)) {
        m_reverse = *flag;
        return true;
    }
    return false;
}

// The segment is tested first, so a missing one gets its own error and is not reported as points
// falling outside.
int SubdivideSegmentBuilder::Validate() const {
    if (Segment() == NULL_TAG)
        return ROUTE_ERR_NO_SEGMENT_TO_SUBDIVIDE;
    return SubdivisionLengths().empty() ? ROUTE_ERR_SUBDIVISION_OUTSIDE_SEGMENT : 0;
}

int SubdivideSegmentBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    // A pass here guarantees at least one split point, which made.front() at the end relies on.
    if (const int refused = Validate())
        return refused;
    const tag_t segment = Segment();
    const auto* line = Geom::Find<Geom::Line>(segment);
    const host::SegmentData* data = Data(segment);
    // Only a straight line with no stock over it and a control point at its end 0 can be split.
    if (!line || !data || !host::StocksOver(segment).empty() || data->ends[0] == NULL_TAG)
        return ROUTE_ERR_SEGMENT_NOT_SUBDIVIDABLE;
    // Part, length, positions and end points are copied out now, because line and data refer to
    // the segment that is deleted below.
    const tag_t part = line->Part();
    const double length = host::SegmentLength(segment);
    const Math::Point3 start = line->StartPoint(), end = line->EndPoint();
    tag_t previous = data->ends[0];
    const tag_t last = data->ends[1];
    std::vector<tag_t> made;
    // The lengths are computed once, before the loop body runs, so creating segments does not
    // affect them. With points at 30 and 70 the new pieces are end 0 to 30, 30 to 70, and, after
    // the loop, 70 to end 1.
    for (double along : SubdivisionLengths()) {
        const tag_t point = host::CreateControlPoint(part, start + (end - start) * (along / length))->Tag();
        host::CreateLineSegment(part, previous, point);
        made.push_back(point);
        previous = point;
    }
    host::CreateLineSegment(part, previous, last);
    host::DeleteModelObject(segment);
    host::Touch();
    // The caller gets the first new control point, the one nearest the old segment's start, not a
    // segment.
    if (result)
        *result = made.front();
    return 0;
}

int SubdivideSegmentBuilderInterface::SetSplineSettings(SubdivideSegmentBuilder* builder, bool createTangency,
                                                        bool addPoints, bool addFixConstraint) {
    return Invoke(
        "SetSplineSettings",
        {JAM::TagValue{builder ? builder->Tag() : NULL_TAG}, createTangency, addPoints, addFixConstraint},
        [&] {
            if (!builder)
                return 1;
            builder->SetSplineSettings(createTangency, addPoints, addFixConstraint);
            return 0;
        });
}

int RouteManager::CreateSubdivideSegmentBuilder(tag_t part, tag_t segment, const Math::Point3& pickPoint,
                                                tag_t* builder) {
    return Invoke("CreateSubdivideSegmentBuilder", {JAM::TagValue{part}, JAM::TagValue{segment}, pickPoint},
                  [&] {
                      // Tested before allocation, so a missing output pointer leaves no builder
                      // behind.
                      if (!builder)
                          return 1;
                      *builder = (new SubdivideSegmentBuilder(part, segment, pickPoint))->Tag();
                      Result(JAM::TagValue{*builder});
                      return 0;
                  });
}

namespace {
// A namespace-scope object, constructed during static initialization, which supplies a factory
// under this name.
JAM::InterfaceRegistration subdivideSegmentBuilderInterface("Routing.SubdivideSegmentBuilder", [] {
    return new SubdivideSegmentBuilderInterface();
});
} // namespace

} // namespace Velt::Routing

using namespace Velt;

int ROUTE_validate_subseg_segment(tag_t object) {
    if (auto s = host::ScriptedStatus("ROUTE_validate_subseg_segment"))
        return *s;
    // No object at all counts as acceptable; a tag that is not a segment with a curve is an error.
    if (object == NULL_TAG)
        return 0;
    const host::SegmentData* data = Routing::Data(object);
    if (!data || !Geom::Find<Geom::Curve>(object))
        return Geom::BadObjectCode;
    return data->Rides() || data->fold ? ROUTE_ERR_SEGMENT_NOT_SUBDIVIDABLE : 0;
}

// Measures the curve from its start to the given parameter and divides by the whole length. The
// result is a share from 0 to 1, so a point halfway along by length gives 0.5 even where the
// parameter runs unevenly.
double RSS_convert_param_to_percent(tag_t segment, double normalizedParameter) {
    host::ScriptedRaise("RSS_convert_param_to_percent");
    const auto* curve = Routing::Data(segment) ? Geom::Find<Geom::Curve>(segment) : nullptr;
    if (!curve)
        return 0.0;
    const double u = std::clamp(normalizedParameter, 0.0, 1.0);
    const double total = Geom::CurveLength(*curve);
    // A curve without length would otherwise cause a division by zero.
    if (total <= 0.0)
        return 0.0;
    const double t = curve->Start() + (curve->End() - curve->Start()) * u;
    return Geom::CurveLength(*curve, curve->Start(), t) / total;
}
