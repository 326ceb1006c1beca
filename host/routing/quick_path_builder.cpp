#include "routing/QuickPathBuilder.hpp"

#include "expr/Expression.hpp"
#include "geom/Display.hpp"
#include "geom/GeomState.hpp"
#include "geom/Geometry.hpp"
#include "routing/LinearPathBuilder.hpp"
#include "routing/PathStockBuilder.hpp"
#include "routing/QuickPathQueries.hpp"
#include "routing/Route.hpp"
#include "routing/RoutingState.hpp"
#include "ui/blocks/ListBlock.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

namespace Velt::Routing {

namespace {

constexpr const char* kPointList = "pointList";
constexpr int kWorkContext = 4;

double Tolerance() { return ROUTE_ask_length_tolerance(); }

// The six orders in which a connection can take the three axes.
constexpr std::array<std::array<int, 3>, 6> kAxisOrders{{
    {0, 1, 2},
    {0, 2, 1},
    {1, 0, 2},
    {1, 2, 0},
    {2, 0, 1},
    {2, 1, 0},
}};

double Component(const Math::Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

Math::Vector3 Along(int axis, double length) {
    Math::Vector3 v{0, 0, 0};
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = length;
    return v;
}

bool SameDirection(const Math::Vector3& a, const Math::Vector3& b) {
    return Math::Dot(Math::Unit(a), Math::Unit(b)) > 1.0 - 1e-9;
}

bool Opposite(const Math::Vector3& a, const Math::Vector3& b) {
    return Math::Dot(Math::Unit(a), Math::Unit(b)) < -1.0 + 1e-9;
}

// Where a point object stands; none for anything else.
std::optional<Math::Point3> PointPosition(tag_t point) {
    const auto* entity = Geom::Find<Geom::Point>(point);
    if (!entity)
        return std::nullopt;
    return entity->Position();
}

// The pieces of one connection between the end of a goal point's legs and the start of the
// next one's, with the bends it makes (counting those at its two ends); none when no order of
// the axes keeps every piece long enough and turns no piece back on the legs.
struct Connection {
    std::vector<Math::Vector3> pieces;
    int bends = 0;
};

std::optional<Connection> Connect(const Math::Vector3& delta, const std::optional<Math::Vector3>& arriving,
                                  const std::optional<Math::Vector3>& leaving, double minimum, long seed) {
    const double tol = Tolerance();
    std::optional<Connection> best;
    const std::size_t first = static_cast<std::size_t>(seed < 0 ? -(seed % 6) : seed % 6);
    for (std::size_t n = 0; n < kAxisOrders.size(); ++n) {
        const auto& order = kAxisOrders[(first + n) % kAxisOrders.size()];
        Connection candidate;
        for (int axis : order) {
            const double length = Component(delta, axis);
            if (std::fabs(length) > tol)
                candidate.pieces.push_back(Along(axis, length));
        }
        bool usable = true;
        std::optional<Math::Vector3> previous = arriving;
        for (const Math::Vector3& piece : candidate.pieces) {
            if (minimum > tol && Math::Norm(piece) < minimum - tol)
                usable = false;
            if (previous && Opposite(*previous, piece))
                usable = false;
            if (previous && !SameDirection(*previous, piece))
                ++candidate.bends;
            previous = piece;
        }
        if (leaving && previous) {
            if (Opposite(*previous, *leaving))
                usable = false;
            else if (!SameDirection(*previous, *leaving))
                ++candidate.bends;
        }
        if (usable && (!best || candidate.bends < best->bends))
            best = candidate;
    }
    return best;
}

void AppendCorner(QuickPathBuilder::Polyline& line, const Math::Point3& at, bool keep) {
    const double tol = Tolerance();
    if (!line.empty() && Math::Distance(line.back(), at) <= tol)
        return;
    // A corner that continues straight on is no corner; goal points stay as the path's points.
    if (!keep && line.size() >= 2) {
        const Math::Vector3 before = line.back() - line[line.size() - 2];
        if (SameDirection(before, at - line.back()))
            line.back() = at;
        else
            line.push_back(at);
        return;
    }
    line.push_back(at);
}

} // namespace

QuickPathBuilder::QuickPathBuilder(tag_t part)
    : m_part(part), m_stockBuilder(CreatePathStockBuilder(part)->Tag()),
      m_settings(MakeLinearPathSettings(part)->Tag()) {}

QuickPathBuilder::~QuickPathBuilder() {
    if (m_previewLabel != 0)
        DSS_TEMP_delete_by_label(m_previewLabel);
    // The sub-builders may have gone with the blocks built on them already.
    for (tag_t sub : {m_stockBuilder, m_settings}) {
        if (OM::Object* live = OM::ObjectOfTag(sub))
            OM::DeleteObject(live);
    }
}

PathStockBuilder* QuickPathBuilder::GetStockSettings() const {
    return dynamic_cast<PathStockBuilder*>(OM::ObjectOfTag(m_stockBuilder));
}

LinearPathSettings* QuickPathBuilder::GetPathSettings() const {
    return dynamic_cast<LinearPathSettings*>(OM::ObjectOfTag(m_settings));
}

QuickPathBuilder::GoalPoints QuickPathBuilder::GetGoalPoints() const {
    GoalPoints goals;
    for (UICOMP_widget* block : BoundBlocks(kPointList)) {
        const auto* list = dynamic_cast<const UICOMP_list*>(block);
        if (!list)
            continue;
        for (int row = 0; row < list->GetSize(); ++row) {
            const UICOMP* item = list->GetItem(row);
            const tag_t point = item ? item->ask_framework_object() : NULL_TAG;
            if (const std::optional<Math::Point3> at = PointPosition(point)) {
                goals.positions.push_back(*at);
                goals.tags.push_back(point);
            }
        }
    }
    return goals;
}

const QuickPathBuilder::Extension* QuickPathBuilder::GetExtension(tag_t point) const {
    const auto found = m_extensions.find(point);
    return found == m_extensions.end() ? nullptr : &found->second;
}

std::vector<QuickPathBuilder::Polyline> QuickPathBuilder::FindPath(ErrorList* errors) const {
    const double tol = Tolerance();
    const double minimum = m_minimumStraightLength;
    const GoalPoints goals = GetGoalPoints();
    const std::size_t count = goals.tags.size();
    auto report = [&](int code, tag_t object) {
        if (errors)
            errors->Append(code, object);
    };
    std::vector<Polyline> runs;
    if (count < 2) {
        report(TooFewGoalsCode, Tag());
        return runs;
    }

    // The legs of each goal point: where the path comes in and goes out, and along what.
    struct Legs {
        Math::Point3 entry, exit;
        std::optional<Math::Vector3> direction;
        bool reachable = true;
    };
    std::vector<Legs> legs(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Math::Point3& at = goals.positions[i];
        Legs& leg = legs[i];
        leg.entry = leg.exit = at;
        const Extension* extension = GetExtension(goals.tags[i]);
        const double back = extension && i > 0 ? extension->back : 0.0;
        const double forward = extension && i + 1 < count ? extension->forward : 0.0;
        if (extension && (back > tol || forward > tol)) {
            leg.direction = extension->direction;
            leg.entry = at - extension->direction * back;
            leg.exit = at + extension->direction * forward;
        }
        const bool shortLeg = minimum > tol && ((back > tol && back < minimum - tol) ||
                                                (forward > tol && forward < minimum - tol));
        const bool atPrevious = i > 0 && Math::Distance(at, goals.positions[i - 1]) <= tol;
        if (shortLeg || atPrevious) {
            leg.reachable = false;
            report(UnreachableGoalCode, goals.tags[i]);
        }
    }

    int bends = 0;
    std::optional<Math::Vector3> arriving;
    Polyline run;
    auto close = [&] {
        if (run.size() >= 2)
            runs.push_back(run);
        run.clear();
        arriving.reset();
    };
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const Legs& from = legs[i];
        const Legs& to = legs[i + 1];
        if (!from.reachable || !to.reachable) {
            close();
            continue;
        }
        // The path leaves the goal point along its forward leg, or goes on as it arrived.
        const bool forwardLeg = from.direction && Math::Distance(from.exit, goals.positions[i]) > tol;
        const std::optional<Math::Vector3> incoming = forwardLeg ? from.direction : arriving;
        const int legBend = forwardLeg && arriving && !SameDirection(*arriving, *from.direction) ? 1 : 0;
        const std::optional<Math::Vector3> outgoing =
            to.direction && Math::Distance(to.entry, goals.positions[i + 1]) > tol ? to.direction
                                                                                   : std::nullopt;
        const std::optional<Connection> connection =
            Connect(to.entry - from.exit, incoming, outgoing, minimum, m_seed);
        if (!connection || (m_maximumBends >= 0 && bends + legBend + connection->bends > m_maximumBends)) {
            report(UnjoinableGoalsCode, goals.tags[i]);
            close();
            continue;
        }
        bends += legBend + connection->bends;
        if (run.empty())
            run.push_back(goals.positions[i]);
        AppendCorner(run, from.exit, false);
        Math::Point3 at = from.exit;
        for (const Math::Vector3& piece : connection->pieces) {
            at = at + piece;
            AppendCorner(run, at, false);
        }
        AppendCorner(run, to.entry, false);
        AppendCorner(run, goals.positions[i + 1], true);
        arriving = outgoing                     ? outgoing
                   : connection->pieces.empty() ? incoming
                                                : std::optional(connection->pieces.back());
    }
    close();
    return runs;
}

int QuickPathBuilder::Validate() const { return GetGoalPoints().tags.empty() ? NoGoalsCode : 0; }

void QuickPathBuilder::PreviewBody() {
    if (m_previewLabel != 0)
        DSS_TEMP_delete_by_label(m_previewLabel);
    m_previewLabel = DSS_TEMP_new_label();
    for (const Polyline& run : FindPath(nullptr))
        DSS_TEMP_display_polyline(run.data(), static_cast<int>(run.size()), kWorkContext);
    DSS_TEMP_end_label();
}

int QuickPathBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    m_errors.Clear();
    const std::vector<Polyline> runs = FindPath(&m_errors);
    for (const auto& [code, object] : std::exchange(host::quickPath().nextCommitErrors, {}))
        m_errors.Append(code, object == NULL_TAG ? Tag() : object);
    std::vector<tag_t> segments;
    std::vector<tag_t> made;
    std::vector<tag_t> bendPoints;
    for (const Polyline& run : runs) {
        std::vector<tag_t> points;
        for (const Math::Point3& at : run) {
            tag_t cp = host::FindControlPointAt(m_part, at);
            if (cp == NULL_TAG) {
                cp = host::CreateControlPoint(m_part, at)->Tag();
                made.push_back(cp);
            }
            points.push_back(cp);
        }
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            segments.push_back(host::CreateLineSegment(m_part, points[i], points[i + 1])->Tag());
            if (i > 0)
                bendPoints.push_back(points[i]);
        }
    }
    if (PathStockBuilder* stock = GetStockSettings(); stock && !segments.empty()) {
        try {
            stock->LayStock(segments);
        } catch (const Error::Exception& failure) {
            // No half-made path: what the commit made goes again.
            for (tag_t segment : segments)
                host::DeleteModelObject(segment);
            for (tag_t cp : made)
                host::DeleteModelObject(cp);
            return failure.Code();
        }
    }
    const LinearPathSettings* settings = GetPathSettings();
    if (settings && settings->AssignDefaultCorner()) {
        for (tag_t cp : bendPoints) {
            if (!ROUTE_ask_tag_corner_info(cp, nullptr, nullptr))
                host::CreateCorner(cp, BendCornerCode);
        }
    }
    if (result && !segments.empty())
        *result = segments.front();
    return 0;
}

bool QuickPathBuilder::AskBoundValue(const char* name, UI::FW::PropertyValue* value) const {
    const std::string n = name ? name : "";
    UI::FW::PropertyValue v;
    if (n == kPointList) {
        // Asked while the list is being built, before it holds rows.
        v = static_cast<int>(m_extensions.size());
    } else if (n == "minimumStraightLength") {
        v = m_minimumStraightLength;
    } else if (n == "clearance") {
        const Expr::Result clearance = Expr::Evaluate(m_part, m_clearance);
        v = clearance.error == 0 ? clearance.value : 0.0;
    } else if (n == "maximumNumberOfBends") {
        v = m_maximumBends;
    } else {
        return false;
    }
    if (value)
        *value = v;
    return true;
}

bool QuickPathBuilder::SetBoundValue(const char* name, const UI::FW::PropertyValue& value) {
    const std::string n = name ? name : "";
    if (n == "maximumNumberOfBends") {
        const int* bends = std::get_if<int>(&value);
        if (!bends)
            return false;
        m_maximumBends = *bends;
        return true;
    }
    const double* length = std::get_if<double>(&value);
    if (!length)
        return false;
    if (n == "minimumStraightLength") {
        m_minimumStraightLength = *length;
        return true;
    }
    if (n == "clearance") {
        char text[64];
        std::snprintf(text, sizeof text, "%.16g", *length);
        m_clearance = text;
        return true;
    }
    return false;
}

JAX_BUILDER* QuickPathBuilder::AskSubBuilder(const char* attribute) {
    const std::string name = attribute ? attribute : "";
    if (name == "m_stockSettings")
        return GetStockSettings();
    if (name == "m_pathSettings")
        return GetPathSettings();
    return this;
}

QuickPathBuilder* MakeQuickPathBuilder(tag_t part) {
    auto* builder = new QuickPathBuilder(part);
    OM::AdoptHostObject(builder);
    return builder;
}

// --- "Routing.QuickPathBuilder" ------------------------------------------------------------------

namespace {
JAM::Value BuilderValue(const QuickPathBuilder* builder) {
    return JAM::TagValue{builder ? builder->Tag() : NULL_TAG};
}
} // namespace

int QuickPathBuilderInterface::SetRandomSeed(QuickPathBuilder* builder, long seed) {
    return Invoke("SetRandomSeed", {BuilderValue(builder), static_cast<long long>(seed)}, [&] {
        if (!builder)
            return 1;
        builder->m_seed = seed;
        return 0;
    });
}

int QuickPathBuilderInterface::SetGoalPointExtension(QuickPathBuilder* builder, tag_t point,
                                                     const Math::Vector3& direction, double back,
                                                     double forward) {
    return Invoke("SetGoalPointExtension",
                  {BuilderValue(builder), JAM::TagValue{point}, direction, back, forward}, [&] {
                      if (!builder || point == NULL_TAG || back < 0.0 || forward < 0.0)
                          return 1;
                      const double tol = Tolerance();
                      if (Math::Norm(direction) <= tol || (back <= tol && forward <= tol)) {
                          builder->m_extensions.erase(point);
                          return 0;
                      }
                      builder->m_extensions[point] = {Math::Unit(direction), back, forward};
                      return 0;
                  });
}

int QuickPathBuilderInterface::GetErrorList(QuickPathBuilder* builder, ErrorList** list) {
    return Invoke("GetErrorList", {BuilderValue(builder)}, [&] {
        if (!builder || !list)
            return 1;
        *list = &builder->m_errors;
        Result(static_cast<long long>(builder->m_errors.GetNumber()));
        return 0;
    });
}

int QuickPathBuilderInterface::GetStockBuilder(QuickPathBuilder* builder, tag_t* stockBuilder) {
    return Invoke("GetStockBuilder", {BuilderValue(builder)}, [&] {
        if (!builder || !stockBuilder)
            return 1;
        PathStockBuilder* stock = builder->GetStockSettings();
        *stockBuilder = stock ? stock->Tag() : NULL_TAG;
        Result(JAM::TagValue{*stockBuilder});
        return 0;
    });
}

namespace {
JAM::InterfaceRegistration quickPathBuilderInterface("Routing.QuickPathBuilder",
                                                     [] { return new QuickPathBuilderInterface(); });
} // namespace

} // namespace Velt::Routing
