// Swept stock: a stock swept along its spine (the path its segments form, from its first stock
// port to its second), its rectangular dimensions and its thickness (the wall or sheet thickness
// folds are bent about). The stock's journalled interface "Routing.Stock" is in
// routing/StockData.hpp.
#pragma once

#include "base/Types.hpp"
#include "routing/StockData.hpp"

namespace Velt::Routing {

// A new path object (routing/OverstockBuilder.hpp, PathObject) along the stock's segments from
// its first stock port to its second, which on-path dimensions and path evaluators
// (geom/PathEvaluator.hpp) measure along; the caller deletes it. Null for a tag that is no stock,
// a stock without segments, or segments that form more than one path.
tag_t CreateStockSpine(tag_t stock);

// The stock's thickness: the one it was laid with (host::SetStockThickness), else the smaller
// side of its cross section (a circle: its diameter); 0 for a tag that is no stock.
double StockThickness(tag_t stock);

} // namespace Velt::Routing

namespace Velt::host {
// Gives a stock its thickness (model building); raises, changing nothing, for a tag that is no
// stock or a thickness that is not positive.
void SetStockThickness(tag_t stock, double thickness);
// Forgets every thickness given (the host's reset).
void ResetStockThicknesses();
} // namespace Velt::host

extern "C" {
// Whether the stock's cross section is a rectangle and, when it is, its width and height (either
// output may be null; both unchanged for another section). Answers 0, or Geom::BadObjectCode
// (outputs unchanged) for a tag that is no stock or a null rectangular flag.
int ROUTE_stock_ask_rect_dim(tag_t stock, bool* rectangular, double* width, double* height);
// The stock's thickness (Routing::StockThickness) as the part holds it: the stand-in keeps one
// unit of length, so every part answers the same. A null part stands for the stock's own. Answers
// 0, or Geom::BadObjectCode (thickness unchanged) for a tag that is no stock or a null output.
int ROUTE_ask_stock_thickness_in_part(tag_t stock, tag_t part, double* thickness);
}
