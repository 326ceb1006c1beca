// Stock anchors and orientation.
#pragma once

#include "base/Types.hpp"
#include "base/UString.hpp"

#include <vector>

namespace Velt {
class UICOMP_angular_dim;
} // namespace Velt

namespace Velt::RoutingUI {

// The anchor options of stock data (null: none): "<None>" and its anchors in the host's order, by
// name. An anchor without a name is named by the translated "UNNAMED_ANCHOR_%d" with n, counting
// the unnamed ones among themselves from 1, and the name is stored on the anchor, so that the next
// listing finds it named and lists it alike.
std::vector<UString> NameStockAnchors(tag_t stockData);

// Which number of the segment's start says that the handle's axis is turned to point out of the
// path: its distance from the path start, or its curve parameter (a curve need not start at 0).
enum class HandleTurnedAt { ZeroDistance, ZeroParameter };

// The rotation handle of the dimension at the start of the segment: its axis the segment's
// direction there, turned round where `turnedAt` finds the start (pointing out of the path, as a
// port there would), its reference the up direction of a section laid along it. A segment whose
// start cannot be read gets no handle.
void PlaceRotationHandleAtStart(UICOMP_angular_dim* rotation, tag_t segment, HandleTurnedAt turnedAt);

} // namespace Velt::RoutingUI
