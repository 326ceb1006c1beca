/*
 * Builds routing discontinuities at control points, either one per picked two-segment point
 * (simple type) or one per chosen segment pair at a single point where three or more segments meet
 * (complex type). Selections arrive through bound UI blocks or setters, and DoCommit reads them,
 * checks them all and only then creates corners. Builders are held by tag and looked up again on
 * each use, so an object deleted in the meantime reads as absent. The point and corner lookups go
 * through the shared host routing state. The interface classes at the end expose creation by tag
 * to recorded calls.
 */
#include "routing/AssignDiscontinuityBuilder.hpp"

#include "base/RoutingErrorCodes.hpp"
#include "base/ScriptedFailures.hpp"
#include "geom/EntityTypes.hpp"
#include "routing/Corners.hpp"
#include "routing/RouteManager.hpp"
#include "routing/RoutingState.hpp"
#include "ui/UIState.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace Velt::Routing {

namespace {
constexpr const char* kComplexBlock = "m_complexPoint";
constexpr const char* kSimpleBlock = "m_simplePoint";
constexpr const char* kPairListValue = "segPairList";

// Yields null both when the tag names no object and when the object is of another type, so callers
// need just one check.
template <class T> T* Live(tag_t tag) { return dynamic_cast<T*>(OM::ObjectOfTag(tag)); }

// Lets a null builder be passed as a call argument before the callee has had a chance to reject
// it.
tag_t TagOf(const JAX_BUILDER* builder) { return builder ? builder->Tag() : NULL_TAG; }

// Returns a copy, and an empty one for a point with no entry, so the size checks in DoCommit also
// reject unknown tags.
std::vector<tag_t> SegmentsAt(tag_t controlPoint) {
    const auto& at = host::routing().segmentsAt;
    auto found = at.find(controlPoint);
    return found == at.end() ? std::vector<tag_t>{} : found->second;
}

// Whether the point carries a bend (of any kind) or a miter: no discontinuity goes there.
bool CarriesBendOrMiter(tag_t controlPoint) {
    const auto& at = host::routing().cornerAt;
    auto found = at.find(controlPoint);
    const auto* corner = found == at.end() ? nullptr : Geom::Find<Corner>(found->second);
    if (!corner)
        return false;
    const int subtype = corner->EntitySubtype();
    return subtype == EntitySubtype::BendCorner || subtype == EntitySubtype::ConstrainedBendCorner ||
           subtype == EntitySubtype::MiteredBendCorner || subtype == EntitySubtype::MiterCorner;
}

// Whether a discontinuity at the point lies between the two segments already (either order).
bool HasDiscontinuity(tag_t controlPoint, tag_t a, tag_t b) {
    // Compares just the first two segments of each corner. With a corner between 7 and 9, asking
    // for (9, 7) is true and asking for (7, 8) is false.
    const auto& at = host::routing().discontinuitiesAt;
    auto found = at.find(controlPoint);
    if (found == at.end())
        return false;
    return std::any_of(found->second.begin(), found->second.end(), [&](tag_t tag) {
        const auto* corner = Geom::Find<MultiSegmentCorner>(tag);
        if (!corner || corner->Segments().size() < 2)
            return false;
        const tag_t first = corner->Segments()[0], second = corner->Segments()[1];
        return (first == a && second == b) || (first == b && second == a);
    });
}
} // namespace

// --- Segment pairs ---------------------------------------------------------------------------------

SegmentPairBuilder::SegmentPairBuilder() { OM::AdoptHostObject(this); }

// Selected objects are mapped to their prototypes because DoCommit compares these tags with the
// segments recorded at the control point. An unbound or deleted block gives an empty list, which
// DoCommit rejects as not being a pair.
std::vector<tag_t> SegmentPairBuilder::GetSegments() const {
    const auto* block = Live<UICOMP_selection>(m_block);
    if (!block)
        return {};
    std::vector<tag_t> segments;
    for (tag_t object : block->ask_selected())
        segments.push_back(host::PrototypeOf(object));
    return segments;
}

void SegmentPairBuilder::GetSegments(int* count, tag_t** segments) const {
    // The scripted answer affects this overload alone; DoCommit uses the vector overload and still
    // sees the real selection.
    if (host::ScriptedEmpty("Routing::SegmentPairBuilder::GetSegments")) {
        host::answerArray({}, count, segments);
        return;
    }
    host::answerArray(GetSegments(), count, segments);
}

void SegmentPairBuilder::BindSelection(UICOMP_selection* block) {
    if (block)
        m_block = block->Tag();
}

// Filters out pairs deleted since they were made, keeping creation order. Indexes therefore shift:
// with A, B and C made and B deleted, index 1 is C and the count is 2.
std::vector<tag_t> SegmentPairList::Pairs() const {
    std::vector<tag_t> live;
    for (tag_t pair : m_made)
        if (Live<SegmentPairBuilder>(pair))
            live.push_back(pair);
    return live;
}

int SegmentPairList::GetNumberOfPairs() const {
    if (host::ScriptedEmpty("Routing::SegmentPairList::GetNumberOfPairs"))
        return 0;
    return static_cast<int>(Pairs().size());
}

SegmentPairBuilder* SegmentPairList::GetPair(int index) const {
    const std::vector<tag_t> pairs = Pairs();
    if (index < 0 || index >= static_cast<int>(pairs.size()))
        return nullptr;
    return Live<SegmentPairBuilder>(pairs[static_cast<std::size_t>(index)]);
}

bool SegmentPairList::AskBoundValue(const char* name, UI::FW::PropertyValue* value) const {
    if (!name || std::strcmp(name, kPairListValue) != 0)
        return false;
    // A null value pointer still reports that the name is known, so this can serve as a plain
    // query.
    if (value)
        *value = static_cast<int>(Pairs().size());
    return true;
}

// Accepts the name but ignores the value, since the count follows from the live pairs and can't be
// assigned.
bool SegmentPairList::SetBoundValue(const char* name, const UI::FW::PropertyValue&) {
    return name && std::strcmp(name, kPairListValue) == 0;
}

// --- The builder -----------------------------------------------------------------------------------

AssignDiscontinuityBuilder::AssignDiscontinuityBuilder(tag_t part, tag_t object) : m_part(part) {
    OM::AdoptHostObject(this);
    auto* collector = new RouteObjectCollectorBuilder();
    m_simplePoint = OM::AdoptHostObject(collector);
    // The type test uses the prototype, but the object is stored as given; DoCommit resolves it
    // again. Any other kind of object leaves the collector without an initial selection.
    if (Geom::Find<ROUTE_control_point>(host::PrototypeOf(object)))
        collector->SetInitialObjects({object});
}

// The builder owns its collector and the pair builders it made. Each tag is looked up just before
// deletion, so one that is already gone is skipped.
AssignDiscontinuityBuilder::~AssignDiscontinuityBuilder() {
    std::vector<tag_t> owned = m_pairs.Pairs();
    owned.push_back(m_simplePoint);
    for (tag_t tag : owned)
        if (OM::Object* object = OM::ObjectOfTag(tag))
            OM::DeleteObject(object);
}

RouteObjectCollectorBuilder* AssignDiscontinuityBuilder::GetSimplePoint() const {
    if (host::ScriptedEmpty("Routing::AssignDiscontinuityBuilder::GetSimplePoint"))
        return nullptr;
    return Live<RouteObjectCollectorBuilder>(m_simplePoint);
}

AssignDiscontinuityBuilder::ComplexPointSelection* AssignDiscontinuityBuilder::GetComplexPoint() {
    if (host::ScriptedEmpty("Routing::AssignDiscontinuityBuilder::GetComplexPoint"))
        return nullptr;
    return &m_complexSelection;
}

SegmentPairList* AssignDiscontinuityBuilder::GetSegPairList() {
    if (host::ScriptedEmpty("Routing::AssignDiscontinuityBuilder::GetSegPairList"))
        return nullptr;
    return &m_pairs;
}

int AssignDiscontinuityBuilder::GetType() const { return m_type; }

int AssignDiscontinuityBuilder::SetType(int type) {
    if (auto s = host::ScriptedStatus("Routing::AssignDiscontinuityBuilder::SetType"))
        return *s;
    // An unknown type returns 1 and leaves the current type as it was.
    if (type != SimpleType && type != ComplexType)
        return 1;
    m_type = type;
    return 0;
}

// Only the simple point has a builder of its own. Every other attribute, null included, is
// answered by this builder.
JAX_BUILDER* AssignDiscontinuityBuilder::AskSubBuilder(const char* attribute) {
    if (attribute && std::strcmp(attribute, kSimpleBlock) == 0)
        return Live<JAX_BUILDER>(m_simplePoint);
    return this;
}

void AssignDiscontinuityBuilder::BindSelection(UICOMP_selection* block) {
    if (!block || host::BlockPath(*block, nullptr) != kComplexBlock)
        return;
    m_complexBlock = block->Tag();
    // Carries over a point set before the block existed, because once a block is bound
    // ComplexPoint reads the block and no longer the stored value.
    if (m_complexValue != NULL_TAG)
        block->insert(m_complexValue);
}

tag_t AssignDiscontinuityBuilder::ComplexPoint() const {
    if (m_complexBlock == NULL_TAG)
        return m_complexValue;
    const auto* block = Live<UICOMP_selection>(m_complexBlock);
    // An emptied or deleted block means no point; it doesn't fall back to the stored value, which
    // would bring back a point the user has deselected.
    if (!block || block->ask_selected().empty())
        return NULL_TAG;
    // With several objects selected, the last one counts.
    return host::PrototypeOf(block->ask_selected().back());
}

tag_t AssignDiscontinuityBuilder::ComplexPointSelection::GetValue() const {
    if (host::ScriptedEmpty("Routing::AssignDiscontinuityBuilder::ComplexPointSelection::GetValue"))
        return NULL_TAG;
    return m_builder->ComplexPoint();
}

void AssignDiscontinuityBuilder::ComplexPointSelection::SetValue(tag_t controlPoint) {
    host::ScriptedRaise("Routing::AssignDiscontinuityBuilder::ComplexPointSelection::SetValue");
    // Stored even when no block is bound, so that BindSelection can insert it later.
    m_builder->m_complexValue = controlPoint;
    auto* block = Live<UICOMP_selection>(m_builder->m_complexBlock);
    if (!block)
        return;
    const std::vector<tag_t> held = block->ask_selected();
    // Leaves the block untouched when it already holds exactly this point, avoiding a needless
    // clear and insert.
    if (held.size() == 1 && held.front() == controlPoint)
        return;
    block->remove_all();
    if (controlPoint != NULL_TAG)
        block->insert(controlPoint);
}

int AssignDiscontinuityBuilder::CreateSegmentPairBuilder(tag_t* pair) {
    if (!pair)
        return 1;
    *pair = (new SegmentPairBuilder())->Tag();
    // Recording the tag puts the pair in the list DoCommit reads and makes the destructor
    // responsible for deleting it.
    m_pairs.m_made.push_back(*pair);
    return 0;
}

// Works in two passes: the first validates and plans, the second creates. If the first of two
// simple points has two segments and the second has three, the call fails before either gets a
// discontinuity. The result is cleared up front, so it stays null on every error.
int AssignDiscontinuityBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    // Each discontinuity to make: the control point and its two segments.
    std::vector<std::pair<tag_t, std::pair<tag_t, tag_t>>> planned;
    if (m_type == SimpleType) {
        const RouteObjectCollectorBuilder* collector = Live<RouteObjectCollectorBuilder>(m_simplePoint);
        const std::vector<tag_t> points = collector ? collector->GetObjects() : std::vector<tag_t>{};
        if (points.empty())
            return ROUTE_ERR_DISCONTINUITY_NO_POINT;
        for (tag_t object : points) {
            const tag_t cp = host::PrototypeOf(object);
            const std::vector<tag_t> segments = SegmentsAt(cp);
            if (!Geom::Find<ROUTE_control_point>(cp) || segments.size() != 2)
                return ROUTE_ERR_DISCONTINUITY_NOT_TWO_SEGMENTS;
            if (CarriesBendOrMiter(cp))
                return ROUTE_ERR_DISCONTINUITY_ON_CORNER;
            planned.push_back({cp, {segments[0], segments[1]}});
        }
    } else {
        const tag_t cp = ComplexPoint();
        if (!Geom::Find<ROUTE_control_point>(cp))
            return ROUTE_ERR_DISCONTINUITY_NO_POINT;
        const std::vector<tag_t> segments = SegmentsAt(cp);
        // A point with two segments has just one possible pair and belongs to the simple type.
        if (segments.size() < 3)
            return ROUTE_ERR_DISCONTINUITY_NOT_COMPLEX;
        if (CarriesBendOrMiter(cp))
            return ROUTE_ERR_DISCONTINUITY_ON_CORNER;
        auto endsHere = [&](tag_t seg) {
            return std::find(segments.begin(), segments.end(), seg) != segments.end();
        };
        // Pairs() returns live builders only, which is why the lookup below is dereferenced
        // without a check. With no pairs at all, nothing is planned and the commit succeeds with a
        // null result.
        for (tag_t tag : m_pairs.Pairs()) {
            const std::vector<tag_t> pair = Live<SegmentPairBuilder>(tag)->GetSegments();
            if (pair.size() != 2 || pair[0] == pair[1] || !endsHere(pair[0]) || !endsHere(pair[1]))
                return ROUTE_ERR_DISCONTINUITY_PAIR_NOT_AT_POINT;
            planned.push_back({cp, {pair[0], pair[1]}});
        }
    }
    tag_t made = NULL_TAG;
    for (const auto& [cp, segments] : planned) {
        // An existing discontinuity is skipped rather than treated as an error, so committing the
        // same choice again still returns 0.
        if (HasDiscontinuity(cp, segments.first, segments.second))
            continue;
        made = host::CreateDiscontinuityCorner(cp, {segments.first, segments.second})->Tag();
    }
    // Receives the last corner created, or null if every planned one was already there.
    if (result)
        *result = made;
    return 0;
}

int AssignDiscontinuityBuilderInterface::CreateSegmentPairBuilder(AssignDiscontinuityBuilder* builder,
                                                                  tag_t* pair) {
    return Invoke("CreateSegmentPairBuilder", {JAM::TagValue{TagOf(builder)}}, [&] {
        if (!builder || !pair)
            return 1;
        const int status = builder->CreateSegmentPairBuilder(pair);
        // The tag is reported only on success, as a failed call has not written one.
        if (status == 0)
            Result(JAM::TagValue{*pair});
        return status;
    });
}

int RouteManager::CreateAssignDiscontinuityBuilder(tag_t part, tag_t object, tag_t* builder) {
    return Invoke("CreateAssignDiscontinuityBuilder", {JAM::TagValue{part}, JAM::TagValue{object}}, [&] {
        if (!builder)
            return 1;
        *builder = (new AssignDiscontinuityBuilder(part, object))->Tag();
        Result(JAM::TagValue{*builder});
        return 0;
    });
}

namespace {
// Being a namespace-scope object, this registers the interface during static initialization,
// without any explicit call.
JAM::InterfaceRegistration assignDiscontinuityBuilderInterface("Routing.AssignDiscontinuityBuilder", [] {
    return new AssignDiscontinuityBuilderInterface();
});
} // namespace

} // namespace Velt::Routing
