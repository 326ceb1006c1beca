// Attachment points: where the host anchors an annotation or a measurement's result on an object.
#pragma once

#include "base/Types.hpp"

namespace Velt::Assy {
// ATP_ask_atp without its script, for the host's own use: false for an object without one.
bool AttachmentPoint(tag_t object, Math::Point3* point);
} // namespace Velt::Assy

extern "C" {
// The attachment point of an object as the view of that number in the active view sequence shows
// it: an object that stands at a position (a point, a control point, a port) there, a curve or
// segment at the middle of its length, a component at its origin in the displayed part. Answers
// 0, or Geom::BadObjectCode (point unchanged) for another object or a view number below 0.
int ATP_ask_atp(tag_t object, int viewSequence, Velt::Math::Point3* point);
}
