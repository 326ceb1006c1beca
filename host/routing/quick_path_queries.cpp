#include "base/ScriptedFailures.hpp"
#include "expr/Expression.hpp"
#include "geom/Geometry.hpp"
#include "routing/QuickPathQueries.hpp"
#include "routing/Route.hpp"

#include <cstdio>
#include <string>

using namespace Velt;

namespace Velt::host {
QuickPathState& quickPath() {
    static QuickPathState state;
    return state;
}
} // namespace Velt::host

namespace {
// The expression text with the stock diameter in place of the name that stands for it.
std::string WithDiameter(std::string text, double diameter) {
    static const std::string name = "MAX_PATH_STOCK_DIA";
    char value[64];
    std::snprintf(value, sizeof value, "(%.17g)", diameter);
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1))
        text.replace(at, name.size(), value);
    return text;
}
} // namespace

extern "C" {

int ES_ROUTE_ask_port_type(tag_t port, int* type) {
    if (auto s = host::ScriptedStatus("ES_ROUTE_ask_port_type"))
        return *s;
    if (!Geom::Find<ROUTE_port>(port) || !type)
        return Geom::BadObjectCode;
    const auto& types = host::quickPath().portTypes;
    const auto found = types.find(port);
    *type = found == types.end() ? 0 : found->second;
    return 0;
}

int ROUTE_ask_point_location(tag_t point, double diameter, Math::Point3* location) {
    if (auto s = host::ScriptedStatus("ROUTE_ask_point_location"))
        return *s;
    const auto* p = Geom::Find<Geom::Point>(point);
    if (!p || !location)
        return Geom::BadObjectCode;
    const auto* base = Geom::Find<Geom::Point>(p->OffsetBase());
    const auto* direction = Geom::Find<Geom::Direction>(p->OffsetDirection());
    if (p->GetKind() != Geom::Point::Kind::RouteOffset || !base || !direction) {
        *location = p->Position();
        return 0;
    }
    const Expr::Result offset = Expr::Evaluate(p->Part(), WithDiameter(p->OffsetExpression(), diameter));
    if (offset.error != 0)
        return offset.error;
    *location = base->Position() + Math::Unit(direction->Vector()) * offset.value;
    return 0;
}

} // extern "C"
