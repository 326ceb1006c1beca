/*
 * Turns wireframe curves into routing segments and finds the curves that join end to end with the
 * ones picked. A tag is first resolved to a curve with its placement and owning part, and the
 * chain search and the commit both work on that form, so component curves and part curves are
 * treated alike. The picks are read from a bound selection block at the time of each call. The
 * commit makes segments from the picks alone: a caller who wants the whole chain has to ask for it
 * and put it in the selection first.
 */
#include "geom/Spline.hpp"
#include "om/OMState.hpp"
#include "part/AssemblyState.hpp"
#include "routing/ConnectedCurvesBuilder.hpp"
#include "routing/RoutingState.hpp"

#include <algorithm>
#include <deque>
#include <optional>

namespace Velt::Routing {

namespace {

double Tolerance() { return host::routing().lengthTolerance; }

// The table may still list segments that have since gone, so an entry counts only if one of its
// tags is a live segment.
bool CarriesSegments(tag_t curve) {
    auto found = host::routing().curveSegments.find(curve);
    if (found == host::routing().curveSegments.end())
        return false;
    return std::any_of(found->second.begin(), found->second.end(),
                       [](tag_t s) { return host::routing().segments.count(s) != 0; });
}

// A wireframe curve as the displayed part sees it: a curve of a part, or the occurrence of one in
// a component, where it stands where the component's placement puts it.
struct Placed {
    tag_t tag = NULL_TAG;
    // Points into the model and is not owned; for an occurrence it is the prototype's curve, in
    // the prototype's coordinates, so positions must go through placement.
    const Geom::Curve* curve = nullptr;
    Math::Transform placement;
    tag_t part = NULL_TAG; // the part the curve belongs to; null for an occurrence
    Math::Point3 End(int which) const {
        return placement.Apply(curve->PointAt(which == 0 ? curve->Start() : curve->End()));
    }
};

// Only a line, arc or spline that is no body edge, no segment and carries none.
std::optional<Placed> PlacedCurve(tag_t tag) {
    Placed placed;
    placed.tag = tag;
    tag_t prototype = tag;
    // An occurrence has no geometry of its own here: the curve comes from its prototype and the
    // position from the component that holds it. If that component cannot be found, the tag is
    // refused.
    if (const auto* occurrence = Geom::Find<Assy::ObjectOccurrence>(tag)) {
        const auto* component = Geom::Find<Assy::PartOccurrence>(occurrence->PartOccurrence());
        if (!component)
            return std::nullopt;
        prototype = occurrence->Prototype();
        placed.placement = component->AbsolutePlacement();
    }
    placed.curve = Geom::Find<Geom::Curve>(prototype);
    if (!placed.curve)
        return std::nullopt;
    // The part stays null for occurrences, which puts the occurrences of all components into one
    // group when parts are compared in the chain search.
    if (prototype == tag)
        placed.part = placed.curve->Part();
    const int type = placed.curve->EntityType();
    // Segments are looked up under the tag itself and not the prototype, so an occurrence is
    // judged by its own use in routing.
    if ((type != EntityType::Line && type != EntityType::Arc && type != EntityType::Spline) ||
        host::routing().segments.count(tag) || CarriesSegments(tag))
        return std::nullopt;
    return placed;
}

// A curve whose ends meet, such as a full circle, would need the same control point at both ends
// of its segment. A curve shorter than the tolerance also counts as closed.
bool Closed(const Placed& placed) { return Math::Distance(placed.End(0), placed.End(1)) <= Tolerance(); }

// What a chain can be made of: the commit refuses a pick holding anything else.
std::optional<Placed> ChainableCurve(tag_t tag) {
    auto placed = PlacedCurve(tag);
    if (placed && Closed(*placed))
        return std::nullopt;
    return placed;
}

// The curves may run in either direction, so all four pairings of ends are tried.
bool Touch(const Placed& a, const Placed& b) {
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            if (Math::Distance(a.End(i), b.End(j)) <= Tolerance())
                return true;
        }
    }
    return false;
}

// A copy of the curve's geometry where it stands, in the part, recorded as made.
Geom::Curve* CopyOf(const Placed& placed, tag_t part) {
    const Math::Transform& t = placed.placement;
    Geom::Curve* copy = nullptr;
    if (const auto* line = dynamic_cast<const Geom::Line*>(placed.curve)) {
        copy = Geom::CreateLine(part, t.Apply(line->StartPoint()), t.Apply(line->EndPoint()));
    } else if (const auto* arc = dynamic_cast<const Geom::Arc*>(placed.curve)) {
        // The centre is moved as a point but the axes as directions, so a component's shift does
        // not tilt them. Radius and angles are carried over as they are.
        copy = Geom::CreateArc(part, t.Apply(arc->Centre()), t.ApplyVector(arc->XAxis()),
                               t.ApplyVector(arc->YAxis()), arc->Radius(), arc->Start(), arc->End());
    } else if (const auto* spline = dynamic_cast<const Geom::Spline*>(placed.curve)) {
        std::vector<Math::Point3> poles;
        for (const Math::Point3& pole : spline->Poles())
            poles.push_back(t.Apply(pole));
        copy = Geom::CreateSpline(part, poles);
    }
    if (copy)
        host::RecordCreated(copy);
    return copy;
}

} // namespace

std::vector<tag_t> ConnectedCurvesBuilder::GetCurves() const {
    // The binding is a tag, not a pointer, so a lookup that yields no selection block gives an
    // empty pick.
    const auto* block = dynamic_cast<const UICOMP_selection*>(OM::ObjectOfTag(m_bound));
    return block ? block->ask_selected() : std::vector<tag_t>{};
}

void ConnectedCurvesBuilder::BindSelection(UICOMP_selection* block) {
    m_bound = block ? block->Tag() : NULL_TAG;
}

// Searches breadth first from the picks, which come first in the answer. Picks that cannot be
// chained are passed over here, while DoCommit refuses them. With curves 0-1, 1-2 and 2-3 along a
// line and the first picked, the second is reached from the first and the third from the second.
std::vector<tag_t> ConnectedCurvesBuilder::ConnectedCurves() const {
    std::vector<Placed> reached;
    auto known = [&](tag_t tag) {
        return std::any_of(reached.begin(), reached.end(), [tag](const Placed& p) { return p.tag == tag; });
    };
    for (tag_t picked : GetCurves()) {
        if (auto placed = ChainableCurve(picked); placed && !known(picked))
            reached.push_back(*placed);
    }
    // A chain stays in one part: the curves of the picked curve's part, or the occurrences.
    std::vector<Placed> candidates;
    // The candidates are gathered once, as nothing in the search changes the model.
    for (OM::Object* object : OM::LiveObjects()) {
        if (auto placed = ChainableCurve(object->Tag()))
            candidates.push_back(*placed);
    }
    // The list grows while it is walked, hence the index and the copy of the current entry:
    // push_back may reallocate and leave iterators or references dangling. The known check is what
    // ends the search when curves form a loop.
    for (std::size_t next = 0; next < reached.size(); ++next) {
        const Placed from = reached[next];
        for (const Placed& candidate : candidates) {
            if (candidate.part == from.part && !known(candidate.tag) && Touch(from, candidate))
                reached.push_back(candidate);
        }
    }
    std::vector<tag_t> tags;
    for (const Placed& p : reached)
        tags.push_back(p.tag);
    return tags;
}

int ConnectedCurvesBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    // The whole selection is checked before anything is made, so a refused pick leaves the model
    // as it was.
    std::vector<Placed> curves;
    for (tag_t tag : GetCurves()) {
        auto placed = ChainableCurve(tag);
        if (!placed)
            return 1;
        curves.push_back(*placed);
    }
    if (curves.empty())
        return 1;
    const tag_t part = m_part != NULL_TAG ? m_part : CONTEXT_ask_work_part();
    for (const Placed& placed : curves) {
        // Segments of a component's curve are made in the builder's part, where it is shown.
        const tag_t owner = placed.part != NULL_TAG ? placed.part : part;
        tag_t at[2] = {NULL_TAG, NULL_TAG};
        for (int i = 0; i < 2; ++i) {
            const Math::Point3 end = placed.End(i);
            // The points are asked for again at each end, so a point made for one curve is found
            // by the next and the segments share it. The first point within tolerance is taken,
            // not the nearest.
            for (tag_t cp : host::PartControlPoints(owner)) {
                if (Math::Distance(Geom::Find<ROUTE_control_point>(cp)->GetPosition(), end) <= Tolerance()) {
                    at[i] = cp;
                    break;
                }
            }
            if (at[i] == NULL_TAG)
                at[i] = host::CreateControlPoint(owner, end)->Tag();
        }
        // The segment is the copy, and the picked curve remains in place. The link between them is
        // what CarriesSegments looks for, so the curve is not offered for chaining again.
        Geom::Curve* segment = CopyOf(placed, owner);
        host::MakeSegment(segment->Tag(), at[0], at[1]);
        host::AddCurveSegment(placed.tag, segment->Tag());
    }
    return 0;
}

int ConnectedCurvesBuilderInterface::AskConnectedCurves(ConnectedCurvesBuilder* builder, int* count,
                                                        tag_t** curves) {
    return Invoke("AskConnectedCurves", {JAM::TagValue{builder ? builder->Tag() : NULL_TAG}}, [&] {
        // Checked inside the invocation, so a call with missing arguments still goes through
        // Invoke, with a null tag standing for a missing builder.
        if (!builder || !count || !curves)
            return 1;
        const std::vector<tag_t> found = builder->ConnectedCurves();
        *count = static_cast<int>(found.size());
        *curves = host::HostTagArray(found);
        Result(found);
        return 0;
    });
}

namespace {
JAM::InterfaceRegistration connectedCurvesBuilderInterface("Routing.ConnectedCurvesBuilder", [] {
    return new ConnectedCurvesBuilderInterface();
});
} // namespace

} // namespace Velt::Routing
