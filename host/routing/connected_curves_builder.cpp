#include "om/OMState.hpp"
#include "routing/ConnectedCurvesBuilder.hpp"
#include "routing/RoutingState.hpp"

#include "geom/Spline.hpp"

#include <algorithm>
#include <deque>

namespace Velt::Routing {

namespace {

double Tolerance() { return host::routing().lengthTolerance; }

bool Ends(tag_t tag, Math::Point3 ends[2]) {
    const auto* curve = Geom::Find<Geom::Curve>(tag);
    if (!curve)
        return false;
    ends[0] = curve->PointAt(curve->Start());
    ends[1] = curve->PointAt(curve->End());
    return true;
}

bool CarriesSegments(tag_t curve) {
    auto found = host::routing().curveSegments.find(curve);
    if (found == host::routing().curveSegments.end())
        return false;
    return std::any_of(found->second.begin(), found->second.end(),
                       [](tag_t s) { return host::routing().segments.count(s) != 0; });
}

// A free wireframe curve: a line, arc or spline that is no body edge, no segment and carries none.
bool IsWireframe(const Geom::Curve& curve) {
    const int type = curve.EntityType();
    return (type == EntityType::Line || type == EntityType::Arc || type == EntityType::Spline) &&
           !host::routing().segments.count(curve.Tag()) && !CarriesSegments(curve.Tag());
}

bool Touch(const Math::Point3 a[2], const Math::Point3 b[2]) {
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            if (Math::Distance(a[i], b[j]) <= Tolerance())
                return true;
        }
    }
    return false;
}

// A copy of the curve's geometry in the part, recorded as made.
Geom::Curve* CopyOf(const Geom::Curve& curve, tag_t part) {
    Geom::Curve* copy = nullptr;
    if (const auto* line = dynamic_cast<const Geom::Line*>(&curve))
        copy = Geom::CreateLine(part, line->StartPoint(), line->EndPoint());
    else if (const auto* arc = dynamic_cast<const Geom::Arc*>(&curve))
        copy = Geom::CreateArc(part, arc->Centre(), arc->XAxis(), arc->YAxis(), arc->Radius(), arc->Start(),
                               arc->End());
    else if (const auto* spline = dynamic_cast<const Geom::Spline*>(&curve))
        copy = Geom::CreateSpline(part, spline->Poles());
    if (copy)
        host::RecordCreated(copy);
    return copy;
}

} // namespace

std::vector<tag_t> ConnectedCurvesBuilder::GetCurves() const {
    const auto* block = dynamic_cast<const UICOMP_selection*>(OM::ObjectOfTag(m_bound));
    return block ? block->ask_selected() : std::vector<tag_t>{};
}

void ConnectedCurvesBuilder::BindSelection(UICOMP_selection* block) {
    m_bound = block ? block->Tag() : NULL_TAG;
}

std::vector<tag_t> ConnectedCurvesBuilder::ConnectedCurves() const {
    std::vector<tag_t> reached;
    std::deque<tag_t> open;
    for (tag_t picked : GetCurves()) {
        if (Geom::Find<Geom::Curve>(picked) &&
            std::find(reached.begin(), reached.end(), picked) == reached.end()) {
            reached.push_back(picked);
            open.push_back(picked);
        }
    }
    std::vector<const Geom::Curve*> candidates;
    for (OM::Object* object : OM::LiveObjects()) {
        const auto* curve = dynamic_cast<const Geom::Curve*>(object);
        if (curve && IsWireframe(*curve))
            candidates.push_back(curve);
    }
    while (!open.empty()) {
        const tag_t from = open.front();
        open.pop_front();
        Math::Point3 fromEnds[2];
        Ends(from, fromEnds);
        const tag_t part = Geom::Find<Geom::Curve>(from)->Part();
        for (const Geom::Curve* candidate : candidates) {
            const tag_t tag = candidate->Tag();
            if (candidate->Part() != part || std::find(reached.begin(), reached.end(), tag) != reached.end())
                continue;
            Math::Point3 ends[2];
            Ends(tag, ends);
            if (Touch(fromEnds, ends)) {
                reached.push_back(tag);
                open.push_back(tag);
            }
        }
    }
    return reached;
}

int ConnectedCurvesBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    std::vector<const Geom::Curve*> curves;
    for (tag_t tag : GetCurves()) {
        const auto* curve = Geom::Find<Geom::Curve>(tag);
        Math::Point3 ends[2];
        if (!curve || !Ends(tag, ends) || !IsWireframe(*curve) ||
            Math::Distance(ends[0], ends[1]) <= Tolerance())
            return 1;
        curves.push_back(curve);
    }
    if (curves.empty())
        return 1;
    for (const Geom::Curve* curve : curves) {
        const tag_t part = curve->Part();
        Math::Point3 ends[2];
        Ends(curve->Tag(), ends);
        tag_t at[2] = {NULL_TAG, NULL_TAG};
        for (int i = 0; i < 2; ++i) {
            for (tag_t cp : host::PartControlPoints(part)) {
                if (Math::Distance(Geom::Find<ROUTE_control_point>(cp)->GetPosition(), ends[i]) <=
                    Tolerance()) {
                    at[i] = cp;
                    break;
                }
            }
            if (at[i] == NULL_TAG)
                at[i] = host::CreateControlPoint(part, ends[i])->Tag();
        }
        Geom::Curve* segment = CopyOf(*curve, part);
        host::MakeSegment(segment->Tag(), at[0], at[1]);
        host::AddCurveSegment(curve->Tag(), segment->Tag());
    }
    return 0;
}

int ConnectedCurvesBuilderInterface::AskConnectedCurves(ConnectedCurvesBuilder* builder, int* count,
                                                        tag_t** curves) {
    return Invoke("AskConnectedCurves", {JAM::TagValue{builder ? builder->Tag() : NULL_TAG}}, [&] {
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
