#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "geom/Math.hpp"
#include "part/Assembly.hpp"
#include "routing/AssignCornerBuilder.hpp"
#include "routing/PartPlacement.hpp"
#include "routing/PathCreation.hpp"
#include "routing/Route.hpp"
#include "routing/RouteContext.hpp"
#include "routing/RoutingState.hpp"
#include "routing/StockBrowserBuilder.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace Velt::Routing {

namespace {

template <class T> T* Live(tag_t tag) { return dynamic_cast<T*>(OM::ObjectOfTag(tag)); }

JAM::Value BuilderValue(const AssignCornerBuilder* builder) {
    return JAM::TagValue{builder ? builder->Tag() : NULL_TAG};
}

bool IsSegment(tag_t object) { return host::routing().segments.count(object) != 0; }
bool IsControlPoint(tag_t object) { return Geom::Find<ROUTE_control_point>(object) != nullptr; }

template <class T> void SetElementAt(std::vector<T>& array, int index, const T& value) {
    const auto i = static_cast<std::size_t>(static_cast<unsigned>(index));
    if (index < 0 || i > array.size())
        OM::ThrowIndexOutOfRange(index, 0, static_cast<long long>(array.size()));
    if (i == array.size())
        array.push_back(value);
    else
        array[i] = value;
}

template <class T> T ElementAt(const std::vector<T>& array, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= array.size())
        OM::ThrowIndexOutOfRange(index, 0, static_cast<long long>(array.size()) - 1);
    return array[static_cast<std::size_t>(index)];
}

template <class T> void Resize(std::vector<T>& array, int length) {
    array.resize(static_cast<std::size_t>(std::max(length, 0)));
}

// The first line segment at the control point, or null.
tag_t FirstLineSegment(tag_t controlPoint) {
    const auto found = host::routing().segmentsAt.find(controlPoint);
    if (found == host::routing().segmentsAt.end())
        return NULL_TAG;
    for (tag_t segment : found->second)
        if (Geom::Find<Geom::Line>(segment))
            return segment;
    return NULL_TAG;
}

} // namespace

// --- Bend corner data ----------------------------------------------------------------------

void BendCornerData::SetRouteBendCornerDataTypeOfBendLength(int length) { Resize(m_types, length); }
int BendCornerData::GetRouteBendCornerDataTypeOfBend(int index) const { return ElementAt(m_types, index); }
void BendCornerData::SetRouteBendCornerDataTypeOfBend(int index, int type) { SetElementAt(m_types, index, type); }

void BendCornerData::SetRouteBendCornerDataBendCurveLength(int length) { Resize(m_curves, length); }
tag_t BendCornerData::GetRouteBendCornerDataBendCurve(int index) const { return ElementAt(m_curves, index); }
void BendCornerData::SetRouteBendCornerDataBendCurve(int index, tag_t curve) {
    SetElementAt(m_curves, index, curve);
}

void BendCornerData::SetRouteBendCornerDataReverseOrderLength(int length) {
    m_reverse.resize(static_cast<std::size_t>(std::max(length, 0)));
}
bool BendCornerData::GetRouteBendCornerDataReverseOrder(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_reverse.size())
        OM::ThrowIndexOutOfRange(index, 0, static_cast<long long>(m_reverse.size()) - 1);
    return m_reverse[static_cast<std::size_t>(index)];
}
void BendCornerData::SetRouteBendCornerDataReverseOrder(int index, bool reverse) {
    if (index < 0 || static_cast<std::size_t>(index) > m_reverse.size())
        OM::ThrowIndexOutOfRange(index, 0, static_cast<long long>(m_reverse.size()));
    if (static_cast<std::size_t>(index) == m_reverse.size())
        m_reverse.push_back(reverse);
    else
        m_reverse[static_cast<std::size_t>(index)] = reverse;
}

// --- The builder -----------------------------------------------------------------------------

RouteObjectCollectorBuilder* AssignCornerBuilder::GetRouteSelection() const {
    return Live<RouteObjectCollectorBuilder>(m_routeSelection);
}
RouteObjectCollectorBuilder* AssignCornerBuilder::GetUBendSelection() const {
    return Live<RouteObjectCollectorBuilder>(m_uBendSelection);
}
RouteObjectCollectorBuilder* AssignCornerBuilder::GetSelectCopeStock() const {
    return Live<RouteObjectCollectorBuilder>(m_copeStockPicks);
}

std::vector<tag_t> AssignCornerBuilder::GetRouteSelectionObjects() const {
    const RouteObjectCollectorBuilder* selection = GetRouteSelection();
    return selection ? selection->GetObjects() : std::vector<tag_t>{};
}

std::vector<tag_t> AssignCornerBuilder::GetUBendSelectionObjects() const {
    const RouteObjectCollectorBuilder* selection = GetUBendSelection();
    return selection ? selection->GetObjects() : std::vector<tag_t>{};
}

std::vector<tag_t> AssignCornerBuilder::ExpandRouteSelection() const {
    std::vector<tag_t> expanded;
    std::unordered_set<tag_t> seen;
    const auto add = [&](tag_t object) {
        if (seen.insert(object).second)
            expanded.push_back(object);
    };
    for (tag_t picked : GetRouteSelectionObjects()) {
        const tag_t object = OCC_is_occurrence(picked) ? ROUTE_ask_proto_object(picked) : picked;
        if (IsControlPoint(object) || IsSegment(object)) {
            add(object);
        } else if (const auto* corner = Geom::Find<Corner>(object)) {
            add(corner->ControlPoint());
        } else {
            const tag_t stock = Geom::Find<ROUTE_stock>(object) ? object : ROUTE_stock_body_ask_stock(object);
            if (auto* s = Geom::Find<ROUTE_stock>(stock))
                for (tag_t segment : host::RoutingAccess::Segments(*s))
                    add(segment);
        }
    }
    return expanded;
}

void AssignCornerBuilder::Initialize() {
    DiscardBendSolutions();
    m_segment = NULL_TAG;
    m_chosenSolution = 0;
    m_stockTags.clear();
}

void AssignCornerBuilder::DiscardBendSolutions() {
    for (tag_t curve : m_bendData.m_curves)
        if (OM::Object* object = OM::ObjectOfTag(curve))
            OM::DeleteObject(object);
    m_bendData.m_curves.clear();
    m_bendData.m_types.clear();
    m_bendData.m_reverse.clear();
    m_bendData.m_solutions = 0;
}

tag_t AssignCornerBuilder::AskSegmentOfObject(tag_t object) const {
    const tag_t inWork = ROUTE_ask_object_in_work(object);
    const tag_t segment = OCC_is_occurrence(inWork) ? ROUTE_ask_proto_object(inWork) : inWork;
    return IsSegment(segment) ? segment : NULL_TAG;
}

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

bool AssignCornerBuilder::IsSBendTypeFeasible(int k, double r, bool linear, bool parallel, double d, double w,
                                              int* reason) const {
    const auto answer = [&](int why) {
        if (reason)
            *reason = why;
        return why == FeasibleType;
    };
    // A test gives a type a reason of its own by scripting this name.
    if (auto s = host::ScriptedStatus("AssignCornerBuilder::IsSBendTypeFeasible"))
        return answer(*s);
    if (r <= 0.0 || d <= 0.0)
        return answer(RadiusTooSmall);
    switch (k) {
    case 1: // two arcs between parallel lines, each turning by arccos(1 - d / 2r)
        if (!parallel || linear)
            return answer(WrongLineLayout);
        if (r < d * 0.5)
            return answer(RadiusTooSmall);
        return answer(2.0 * r * std::sin(std::acos(1.0 - d / (2.0 * r))) <= w ? FeasibleType : RadiusTooLarge);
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
        return answer(r <= d && r <= w ? FeasibleType : RadiusTooLarge);
    case 5: // one arc and a line, between perpendicular lines
        if (parallel || !linear)
            return answer(WrongLineLayout);
        return answer(r <= w ? FeasibleType : RadiusTooLarge);
    default:
        return answer(WrongLineLayout);
    }
}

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

void AssignCornerBuilder::SetStockTagListLength(int length) { Resize(m_stockTags, length); }

void AssignCornerBuilder::SetStockTagList(int index, tag_t stock) { SetElementAt(m_stockTags, index, stock); }

// --- "Routing.AssignCornerBuilder" ------------------------------------------------------------

int AssignCornerBuilderInterface::CommitSolutionChoice(AssignCornerBuilder* builder, int solution) {
    return Invoke("CommitSolutionChoice", {BuilderValue(builder), static_cast<long long>(solution)}, [&] {
        if (!builder)
            return 1;
        builder->m_chosenSolution = solution;
        return 0;
    });
}

int AssignCornerBuilderInterface::SetCopeStocks(AssignCornerBuilder* builder, int count, const tag_t* stocks) {
    std::vector<tag_t> list;
    for (int i = 0; stocks && i < count; ++i)
        list.push_back(stocks[i]);
    return Invoke("SetCopeStocks", {BuilderValue(builder), static_cast<long long>(count), list}, [&] {
        if (!builder || count < 0 || (count > 0 && !stocks))
            return 1;
        builder->m_stockTags = list;
        return 0;
    });
}

namespace {
JAM::InterfaceRegistration assignCornerBuilderInterface("Routing.AssignCornerBuilder",
                                                        [] { return new AssignCornerBuilderInterface(); });
} // namespace

} // namespace Velt::Routing
