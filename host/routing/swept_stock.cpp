/*
 * Gives stocks a thickness and a spine, and answers queries about their section and highlighting.
 * A thickness set explicitly is kept in a table by stock tag and wins over the one derived from
 * the cross section until the table is cleared. The spine is formed from the stock's segments and
 * oriented by its ports. The C functions at the end wrap these answers in status codes.
 */
#include "routing/SweptStock.hpp"

#include "base/Base.hpp"
#include "base/ScriptedFailures.hpp"
#include "geom/GeomState.hpp"
#include "geom/Geometry.hpp"
#include "routing/OverstockBuilder.hpp"
#include "routing/Route.hpp"

#include <algorithm>
#include <map>

namespace Velt::host {
namespace {
// A function-local static, so the table is built on first use, whatever order other static objects
// are initialized in.
std::map<tag_t, double>& thicknesses() {
    static std::map<tag_t, double> given;
    return given;
}

// Zero stands for no thickness given, which is unambiguous because SetStockThickness takes
// positive values only.
double ThicknessGiven(tag_t stock) {
    auto found = thicknesses().find(stock);
    return found != thicknesses().end() ? found->second : 0.0;
}
} // namespace

void SetStockThickness(tag_t stock, double thickness) {
    if (!Geom::Find<ROUTE_stock>(stock))
        ERROR_raise("swept_stock", __LINE__, Geom::BadObjectCode, "Tag %u is not a stock",
                    static_cast<unsigned>(stock));
    // Written as a negated comparison so that NaN is refused too. The store below counts on
    // ERROR_raise not returning.
    if (!(thickness > 0.0))
        ERROR_raise("swept_stock", __LINE__, Geom::BadObjectCode, "A stock's thickness must be positive");
    thicknesses()[stock] = thickness;
}

void ResetStockThicknesses() { thicknesses().clear(); }

} // namespace Velt::host

namespace Velt::Routing {

// Each successful call makes a new path object. A tag that is not a stock, a stock without
// segments, or segments that form more than one path give NULL_TAG.
tag_t CreateStockSpine(tag_t stock) {
    const auto* laid = Geom::Find<ROUTE_stock>(stock);
    if (!laid || laid->GetSegments().empty())
        return NULL_TAG;
    std::vector<PathDef> paths = FormPaths(laid->GetSegments());
    if (paths.size() != 1)
        return NULL_TAG;
    PathDef spine = std::move(paths.front());
    // The spine runs from the first stock port: turn it when its start lies nearer the second.
    if (laid->GetPorts().size() == 2) {
        const auto* first = Geom::Find<ROUTE_port>(laid->GetPorts()[0]);
        Math::Point3 start, end;
        spine.PointAt(0.0, &start);
        spine.PointAt(spine.Length(), &end);
        // With the first port at x = 10 and a spine running from x = 0 to x = 10, the end is at
        // distance 0 and the start at 10, so the spine is reversed. Equal distances leave it as it
        // is.
        if (first && Math::Distance(first->GetPosition(), end) < Math::Distance(first->GetPosition(), start))
            spine = spine.Reversed();
    }
    return OM::AdoptHostObject(new PathObject(std::move(spine)));
}

double StockThickness(tag_t stock) {
    const auto* laid = Geom::Find<ROUTE_stock>(stock);
    if (!laid)
        return 0.0;
    const auto given = host::ThicknessGiven(stock);
    if (given > 0.0)
        return given;
    const ROUTE_cross_section& section = laid->GetCrossSection();
    if (section.IsCircular())
        return section.GetDiameter();
    // The smaller side counts: a 40 by 10 section has thickness 10.
    return std::min(section.GetWidth(), section.GetHeight());
}

int StockInterface::SetHighlight(tag_t stock, bool highlight) {
    return Invoke("SetHighlight", {JAM::TagValue{stock}, highlight}, [&] {
        if (!Geom::Find<ROUTE_stock>(stock))
            return 1;
        // Indexing creates a missing entry as 0, which max raises to 1, while a higher existing
        // value is kept. Switching off removes the entry whatever its value.
        auto& highlights = host::geom().highlights;
        if (highlight)
            highlights[stock] = std::max(highlights[stock], 1);
        else
            highlights.erase(stock);
        return 0;
    });
}

} // namespace Velt::Routing

using namespace Velt;

extern "C" {

int ROUTE_stock_ask_rect_dim(tag_t stock, bool* rectangular, double* width, double* height) {
    if (auto s = host::ScriptedStatus("ROUTE_stock_ask_rect_dim"))
        return *s;
    const auto* laid = Geom::Find<ROUTE_stock>(stock);
    if (!laid || !rectangular)
        return Geom::BadObjectCode;
    const ROUTE_cross_section& section = laid->GetCrossSection();
    *rectangular = section.GetShape() == ROUTE_cross_section::Shape::Rectangular;
    // Width and height are optional and are written for a rectangular section alone, so callers
    // must check the flag before reading them.
    if (*rectangular) {
        if (width)
            *width = section.GetWidth();
        if (height)
            *height = section.GetHeight();
    }
    return 0;
}

int ROUTE_ask_stock_thickness_in_part(tag_t stock, tag_t part, double* thickness) {
    if (auto s = host::ScriptedStatus("ROUTE_ask_stock_thickness_in_part"))
        return *s;
    (void)part; // one unit of length in every part of the stand-in
    // Checked here because StockThickness answers 0 for a tag that is not a stock, which would
    // look like a real result.
    if (!Geom::Find<ROUTE_stock>(stock) || !thickness)
        return Geom::BadObjectCode;
    *thickness = Routing::StockThickness(stock);
    return 0;
}
}
