#include "base/ScriptedFailures.hpp"
#include "expr/Expression.hpp"
#include "geom/InterpolatingSpline.hpp"
#include "routing/BuilderExpressions.hpp"
#include "routing/RoutingState.hpp"
#include "routing/SplinePathBuilder.hpp"

#include <optional>

namespace Velt::Routing {

using Math::Point3;
using Math::Vector3;

namespace {

template <class T> T* findByTag(tag_t tag) { return dynamic_cast<T*>(TAG_ask_pointer_of_tag(tag)); }

SplineDefiningPoint definingPoint(tag_t point, const Point3& position) {
    SplineDefiningPoint made;
    made.point = point;
    made.position = position;
    return made;
}

// What joins one node of the path to the next: a straight leg, or a spline through the inner
// points, leaving and arriving along the directions where there are.
struct Piece {
    bool leg = false;
    std::vector<Point3> inner;
    std::optional<Vector3> startDirection, endDirection;
};

// The path as nodes (where control points stand) and the pieces between them: piece i joins
// node i to node i + 1.
struct Layout {
    std::vector<Point3> nodes;
    std::vector<Piece> pieces;
};

int layOut(const SplinePathShape& shape, Layout* out) {
    const auto& points = shape.points;
    const std::size_t n = points.size();
    if (n < 2)
        return SplinePathBuilder::TooFewPointsCode;
    const double tolerance = ROUTE_ask_length_tolerance();
    Layout layout;
    Piece chain;
    for (std::size_t i = 0; i < n; ++i) {
        const SplinePathShape::Point& point = points[i];
        const Point3& p = point.position;
        if (!point.travel && i > 0 && i + 1 < n) {
            chain.inner.push_back(p);
            continue;
        }
        const bool back = point.travel && point.back > tolerance;
        const bool forward = point.travel && point.forward > tolerance;
        if (i > 0) {
            chain.endDirection = point.travel;
            layout.pieces.push_back(chain);
        }
        layout.nodes.push_back(back ? p - *point.travel * point.back : p);
        if (back) {
            layout.pieces.push_back({true, {}, {}, {}});
            layout.nodes.push_back(p);
        }
        if (forward) {
            layout.pieces.push_back({true, {}, {}, {}});
            layout.nodes.push_back(p + *point.travel * point.forward);
        }
        chain = Piece{false, {}, point.travel, {}};
    }
    // A path that runs back onto itself within a piece gives no spline.
    for (std::size_t i = 0; i < layout.pieces.size(); ++i) {
        std::vector<Point3> run{layout.nodes[i]};
        run.insert(run.end(), layout.pieces[i].inner.begin(), layout.pieces[i].inner.end());
        run.push_back(layout.nodes[i + 1]);
        for (std::size_t k = 0; k + 1 < run.size(); ++k) {
            if (Math::Distance(run[k], run[k + 1]) <= tolerance)
                return SplinePathBuilder::CoincidentPointsCode;
        }
    }
    *out = std::move(layout);
    return 0;
}

// The direction in which a segment leaves the control point, or none when none ends there.
std::optional<Vector3> awayAlongSegment(tag_t controlPoint) {
    const auto found = host::routing().segmentsAt.find(controlPoint);
    if (found == host::routing().segmentsAt.end() || found->second.empty())
        return std::nullopt;
    const tag_t segment = found->second.front();
    tag_t ends[2] = {NULL_TAG, NULL_TAG};
    ES_ROUTE_ask_segment_end_objs(segment, ends);
    const int end = ends[0] == controlPoint ? 0 : 1;
    Point3 at;
    Vector3 tangent;
    double parameter = 0.0;
    if (ROUTE_ask_segment_end_props(segment, end, &at, &tangent, &parameter) != 0)
        return std::nullopt;
    return end == 0 ? tangent : -tangent;
}

} // namespace

int SplinePathEnds(const SplinePathShape& shape, Point3* start, Point3* end) {
    Layout layout;
    if (const int status = layOut(shape, &layout))
        return status;
    *start = layout.nodes.front();
    *end = layout.nodes.back();
    return 0;
}

int LaySplinePath(const SplinePathShape& shape, tag_t firstControlPoint, tag_t lastControlPoint,
                  std::vector<tag_t>* segments, tag_t* spline) {
    Layout layout;
    if (const int status = layOut(shape, &layout))
        return status;
    std::vector<tag_t> controlPoints(layout.nodes.size(), NULL_TAG);
    controlPoints.front() = firstControlPoint;
    controlPoints.back() = lastControlPoint;
    for (std::size_t i = 0; i < layout.nodes.size(); ++i) {
        if (controlPoints[i] == NULL_TAG)
            controlPoints[i] = host::FindControlPointAt(shape.part, layout.nodes[i]);
    }
    if (shape.createTangency) {
        Piece& first = layout.pieces.front();
        if (!first.leg && !first.startDirection && controlPoints.front() != NULL_TAG) {
            if (auto away = awayAlongSegment(controlPoints.front()))
                first.startDirection = -*away;
        }
        Piece& last = layout.pieces.back();
        if (!last.leg && !last.endDirection && controlPoints.back() != NULL_TAG)
            last.endDirection = awayAlongSegment(controlPoints.back());
    }
    for (std::size_t i = 0; i < layout.nodes.size(); ++i) {
        if (controlPoints[i] == NULL_TAG)
            controlPoints[i] = host::CreateControlPoint(shape.part, layout.nodes[i])->Tag();
    }
    std::vector<tag_t> made;
    tag_t firstSpline = NULL_TAG;
    for (std::size_t i = 0; i < layout.pieces.size(); ++i) {
        const Piece& piece = layout.pieces[i];
        if (piece.leg) {
            made.push_back(
                host::CreateLineSegment(shape.part, controlPoints[i], controlPoints[i + 1])->Tag());
            continue;
        }
        const host::SplineShape curve{shape.method == SplinePathBuilder::ByPoles, piece.inner,
                                      piece.startDirection, piece.endDirection};
        made.push_back(
            host::CreateSplineSegment(shape.part, controlPoints[i], controlPoints[i + 1], curve)->Tag());
        if (firstSpline == NULL_TAG)
            firstSpline = made.back();
    }
    *segments = std::move(made);
    *spline = firstSpline;
    return 0;
}

SplinePathBuilder::SplinePathBuilder(tag_t part, tag_t spline) : m_part(part), m_spline(spline) {
    // An existing spline's path is taken up as its own points (or poles) make it.
    if (const auto* through = findByTag<Geom::InterpolatingSpline>(spline)) {
        for (const Point3& p : through->Points())
            m_points.push_back(definingPoint(NULL_TAG, p));
    } else if (const auto* poles = findByTag<Geom::Spline>(spline)) {
        m_method = ByPoles;
        for (const Point3& p : poles->Poles())
            m_points.push_back(definingPoint(NULL_TAG, p));
    }
}

SplinePathBuilder::~SplinePathBuilder() { ReleaseEnds(); }

SplinePathShape SplinePathBuilder::Shape() const {
    SplinePathShape shape;
    shape.part = m_part;
    shape.method = m_method;
    shape.createTangency = m_createTangency;
    const std::size_t n = m_points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const SplineDefiningPoint& point = m_points[i];
        SplinePathShape::Point resolved{point.position, std::nullopt, 0.0, 0.0};
        if (const auto* direction = findByTag<Geom::Direction>(point.direction); direction && n >= 2) {
            const Vector3 chord = i == 0       ? m_points[1].position - point.position
                                  : i + 1 == n ? point.position - m_points[n - 2].position
                                               : m_points[i + 1].position - m_points[i - 1].position;
            resolved.travel =
                Math::Dot(direction->Vector(), chord) < 0 ? -direction->Vector() : direction->Vector();
            resolved.forward = host::ExpressionValue(point.forward);
            resolved.back = host::ExpressionValue(point.back);
        }
        shape.points.push_back(resolved);
    }
    return shape;
}

void SplinePathBuilder::ReleaseEnds() {
    for (End& end : m_ends) {
        if (end.owned && findByTag<ROUTE_control_point>(end.controlPoint))
            host::DeleteModelObject(end.controlPoint);
        end = End{};
    }
}

int SplinePathBuilder::ApplyAddPosition(const Point3& position, int* index) {
    if (!m_points.empty() &&
        Math::Distance(m_points.back().position, position) <= ROUTE_ask_length_tolerance())
        return CoincidentPointsCode;
    m_points.push_back(definingPoint(NULL_TAG, position));
    if (index)
        *index = static_cast<int>(m_points.size()) - 1;
    return 0;
}

int SplinePathBuilder::ApplyAddPoint(tag_t point, int placement, int* index) {
    const auto* entity = findByTag<Geom::Entity>(point);
    Point3 position;
    if (!entity || !entity->AskLocation(&position))
        return Geom::BadObjectCode;
    for (const SplineDefiningPoint& existing : m_points) {
        if (Math::Distance(existing.position, position) <= ROUTE_ask_length_tolerance())
            return CoincidentPointsCode;
    }
    std::size_t at = m_points.size();
    if (placement == 1 && !m_points.empty()) {
        // The added length of each place: before the first, between neighbours, after the last.
        double least = Math::Distance(m_points.back().position, position);
        if (Math::Distance(position, m_points.front().position) < least) {
            least = Math::Distance(position, m_points.front().position);
            at = 0;
        }
        for (std::size_t i = 0; i + 1 < m_points.size(); ++i) {
            const Point3& a = m_points[i].position;
            const Point3& b = m_points[i + 1].position;
            const double added =
                Math::Distance(a, position) + Math::Distance(position, b) - Math::Distance(a, b);
            if (added < least) {
                least = added;
                at = i + 1;
            }
        }
    }
    m_points.insert(m_points.begin() + static_cast<std::ptrdiff_t>(at), definingPoint(point, position));
    if (index)
        *index = static_cast<int>(at);
    return 0;
}

int SplinePathBuilder::ApplySetMethod(int method) {
    if (method != ByPoles && method != ByPoints)
        return 1;
    m_method = method;
    return 0;
}

int SplinePathBuilder::ApplySetExtension(int index, tag_t direction, tag_t forward, tag_t back) {
    if (index < 0 || index >= static_cast<int>(m_points.size()) ||
        (direction != NULL_TAG && !findByTag<Geom::Direction>(direction)) ||
        (forward != NULL_TAG && !findByTag<Expr::Expression>(forward)) ||
        (back != NULL_TAG && !findByTag<Expr::Expression>(back)))
        return Geom::BadObjectCode;
    SplineDefiningPoint& point = m_points[static_cast<std::size_t>(index)];
    point.direction = direction;
    point.forward = forward;
    point.back = back;
    return 0;
}

int SplinePathBuilder::ApplyAskExtension(int index, tag_t* direction, tag_t* forward, tag_t* back) const {
    if (index < 0 || index >= static_cast<int>(m_points.size()))
        return Geom::BadObjectCode;
    const SplineDefiningPoint& point = m_points[static_cast<std::size_t>(index)];
    *direction = point.direction;
    *forward = point.forward;
    *back = point.back;
    return 0;
}

int SplinePathBuilder::ApplyAskEndControlPoints(tag_t* first, tag_t* last) {
    Point3 at[2];
    if (const int status = SplinePathEnds(Shape(), &at[0], &at[1]))
        return status;
    const double tolerance = ROUTE_ask_length_tolerance();
    for (int k = 0; k < 2; ++k) {
        End& end = m_ends[k];
        const auto* held = findByTag<ROUTE_control_point>(end.controlPoint);
        if (held && Math::Distance(held->GetPosition(), at[k]) <= tolerance)
            continue;
        if (end.owned && held)
            host::DeleteModelObject(end.controlPoint);
        end = End{host::FindControlPointAt(m_part, at[k]), false};
        if (end.controlPoint != NULL_TAG)
            continue;
        ROUTE_control_point* made = host::CreateControlPoint(m_part, at[k]);
        end = End{made->Tag(), true};
        // Locked to what was picked: the end stays on the point it was given as.
        const tag_t picked = (k == 0 ? m_points.front() : m_points.back()).point;
        if (m_lockToSelected && picked != NULL_TAG)
            host::RoutingAccess::SetDefiningObject(*made, picked);
    }
    *first = m_ends[0].controlPoint;
    *last = m_ends[1].controlPoint;
    return 0;
}

int SplinePathBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    tag_t first = NULL_TAG, last = NULL_TAG;
    if (const int status = ApplyAskEndControlPoints(&first, &last))
        return status;
    std::vector<tag_t> segments;
    tag_t spline = NULL_TAG;
    if (const int status = LaySplinePath(Shape(), first, last, &segments, &spline))
        return status;
    // The end control points are the model's now.
    for (End& end : m_ends)
        end = End{};
    m_committed = std::move(segments);
    m_routeSegment = spline;
    if (result)
        *result = spline;
    return 0;
}

SplinePathBuilder* MakeSplinePathBuilder(tag_t part, tag_t spline) {
    auto* builder = new SplinePathBuilder(part, spline);
    OM::AdoptHostObject(builder);
    return builder;
}

} // namespace Velt::Routing

// --- "Routing.SplinePathBuilder" --------------------------------------------------------------------

namespace Velt::JAM {

namespace {
InterfaceRegistration splinePathBuilderInterface("Routing.SplinePathBuilder",
                                                 [] { return new SplinePathBuilderInterface(); });

TagValue tagOf(const OM::Object* object) { return TagValue{object ? object->Tag() : NULL_TAG}; }

template <class F> int onBuilder(Routing::SplinePathBuilder* builder, F apply) {
    return builder ? apply(*builder) : 1;
}
} // namespace

int SplinePathBuilderInterface::AddSplinePosition(Routing::SplinePathBuilder* builder,
                                                  const Math::Point3& position, int* index) {
    return Invoke("AddSplinePosition", {tagOf(builder), position}, [&] {
        return onBuilder(builder, [&](auto& b) {
            int added = -1;
            const int status = b.ApplyAddPosition(position, &added);
            if (status == 0) {
                if (index)
                    *index = added;
                Result(static_cast<long long>(added));
            }
            return status;
        });
    });
}

int SplinePathBuilderInterface::AddSplinePoint(Routing::SplinePathBuilder* builder, tag_t point,
                                               int placement, int* index) {
    return Invoke("AddSplinePoint", {tagOf(builder), TagValue{point}, static_cast<long long>(placement)},
                  [&] {
                      return onBuilder(builder, [&](auto& b) {
                          int added = -1;
                          const int status = b.ApplyAddPoint(point, placement, &added);
                          if (status == 0) {
                              if (index)
                                  *index = added;
                              Result(static_cast<long long>(added));
                          }
                          return status;
                      });
                  });
}

int SplinePathBuilderInterface::SetSplineMethod(Routing::SplinePathBuilder* builder, int method) {
    return Invoke("SetSplineMethod", {tagOf(builder), static_cast<long long>(method)},
                  [&] { return onBuilder(builder, [&](auto& b) { return b.ApplySetMethod(method); }); });
}

int SplinePathBuilderInterface::SetSplineLockToSelected(Routing::SplinePathBuilder* builder, bool lock) {
    return Invoke("SetSplineLockToSelected", {tagOf(builder), lock}, [&] {
        return onBuilder(builder, [&](auto& b) {
            b.ApplySetLockToSelected(lock);
            return 0;
        });
    });
}

int SplinePathBuilderInterface::SetSplineCreateTangency(Routing::SplinePathBuilder* builder, bool tangency) {
    return Invoke("SetSplineCreateTangency", {tagOf(builder), tangency}, [&] {
        return onBuilder(builder, [&](auto& b) {
            b.ApplySetCreateTangency(tangency);
            return 0;
        });
    });
}

int SplinePathBuilderInterface::SetSplinePointExtension(Routing::SplinePathBuilder* builder, int index,
                                                        tag_t direction, tag_t forward, tag_t back) {
    return Invoke("SetSplinePointExtension",
                  {tagOf(builder), static_cast<long long>(index), TagValue{direction}, TagValue{forward},
                   TagValue{back}},
                  [&] {
                      return onBuilder(builder, [&](auto& b) {
                          return b.ApplySetExtension(index, direction, forward, back);
                      });
                  });
}

int SplinePathBuilderInterface::AskSplinePointExtension(Routing::SplinePathBuilder* builder, int index,
                                                        tag_t* direction, tag_t* forward, tag_t* back) {
    return Invoke("AskSplinePointExtension", {tagOf(builder), static_cast<long long>(index)}, [&] {
        return onBuilder(builder, [&](auto& b) {
            tag_t d = NULL_TAG, f = NULL_TAG, k = NULL_TAG;
            const int status = b.ApplyAskExtension(index, &d, &f, &k);
            if (status == 0) {
                for (auto [out, value] : {std::pair{direction, d}, {forward, f}, {back, k}}) {
                    if (out)
                        *out = value;
                }
                Result(TagValue{d});
                Result(TagValue{f});
                Result(TagValue{k});
            }
            return status;
        });
    });
}

int SplinePathBuilderInterface::AskSplineEndControlPoints(Routing::SplinePathBuilder* builder, tag_t* first,
                                                          tag_t* last) {
    return Invoke("AskSplineEndControlPoints", {tagOf(builder)}, [&] {
        return onBuilder(builder, [&](auto& b) {
            tag_t ends[2] = {NULL_TAG, NULL_TAG};
            const int status = b.ApplyAskEndControlPoints(&ends[0], &ends[1]);
            if (status == 0) {
                if (first)
                    *first = ends[0];
                if (last)
                    *last = ends[1];
                Result(TagValue{ends[0]});
                Result(TagValue{ends[1]});
            }
            return status;
        });
    });
}

int SplinePathBuilderInterface::AskSplineSegment(Routing::SplinePathBuilder* builder, tag_t* segment) {
    return Invoke("AskSplineSegment", {tagOf(builder)}, [&] {
        return onBuilder(builder, [&](auto& b) {
            if (segment)
                *segment = b.GetRouteSegment();
            Result(TagValue{b.GetRouteSegment()});
            return 0;
        });
    });
}

} // namespace Velt::JAM
