// Stock offset points: the offset a new point starts with and the directions it is offset along.
#pragma once

#include "base/Types.hpp"
#include "base/UString.hpp"

namespace Velt::RoutingUI {

// The user attribute that tells how a path point was made: 0 picked, 1 offset along a picked
// direction, 2 offset from a surface.
inline constexpr const char* kStockOffsetPointMethod = "STOCK_OFFSET_POINT_METHOD";

// The offset distance a new stock offset starts with: the application view's default
// expression, else half the path's largest stock diameter.
UString DefaultStockOffsetExpression();
// Whether the offset expression text is valid in the work part; an invalid one shows the
// host's expression error.
bool ValidateOffsetExpression(const UString& text);
// Whether a base point already stands on the path's own geometry (a control point, a segment, a
// route offset point of the work part), so that it is used as it is, without an offset.
bool StandsOnRoutingObject(tag_t point);
// The direction of the face a point lies on, at the point, made in the work part: for an
// extracted point found on its source's face and carried over by the extract's transform. Null
// when the point (or its source) lies on no face, unless the face is required: the host is then
// asked all the same and its refusal raised.
tag_t CreateSurfaceDirection(tag_t point, bool faceRequired, const char* stem, int line);

} // namespace Velt::RoutingUI
