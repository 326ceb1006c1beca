// What placing a part on the routing model asks of the model: the part occurrence of an object or
// an instance, the characteristics a component carries, its ports and which of them are free,
// whether a part is a screw seat, and the geometry that puts a screw seat onto what it sits on
// (the farthest extent of an object along a direction, where a line from inside the object meets
// its surface), moving the component so that its port stands there.
//
// Geometry is absolute. A component's geometry is its part's bodies (their faces and edges) and
// its ports, placed by the component's placement (an occurrence of one of its part's objects, a
// body or a face, stands for the whole component); a stock's is the cylinder of its cross
// section's width about each of its line segments.
#pragma once

#include "base/Types.hpp"
#include "geom/Math.hpp"
#include "library/Characteristics.hpp"

#include <vector>

namespace Velt::Routing {

// The part occurrence an object belongs to: for an occurrence its part occurrence (a part
// occurrence itself), for a component's port the component; null for anything else.
tag_t GetPartOccurrence(tag_t object);
// The characteristic of the part occurrence, else of its part; false (value unchanged) when
// neither carries it. Names compare without regard to letter case.
bool GetCharxValueFromPartOccurrence(tag_t partOccurrence, const UString& name,
                                     RouteCharacteristicValue* value);
// Whether the instance shows a screw seat; false for any other tag.
bool IsScrewSeat(tag_t instance);
// The component's ports that no control point is connected to, in the order they were made;
// empty for a tag that is no component.
void FindAvailablePorts(tag_t partOccurrence, std::vector<tag_t>* ports);
// Moves the component rigidly so that its port stands at the line's end (to); with alignAxis the
// port's alignment turns to point back along the line, towards from. Answers 0, or
// Geom::BadObjectCode when the port is not the component's (nothing moves), 1 when from and to
// coincide and alignAxis is set (nothing moves).
int AlignPartAlongPort(tag_t partOccurrence, tag_t port, const Math::Point3& from, const Math::Point3& to,
                       bool alignAxis);
// The point of the line from `from` along the direction that lies as far along it as any point of
// the object's geometry (an occurrence of a component's body or face stands for the whole
// component, its ports included). Answers 0, or 1 for a zero direction or an object without geometry
// (farthest unchanged).
int FindFarthestPointInGivenDirection(tag_t object, const Math::Point3& from, const Math::Vector3& direction,
                                      Math::Point3* farthest);
// Where the ray from point along direction first leaves through the object's surface (a stock's
// or a component's: a face of a component's body ends at the body's edges lying on it, a plane at
// the farthest of them from its origin, a cylinder between their ends along its axis); with align, the
// component (the part occurrence, when given) is moved so that its first port stands there pointing back
// along the ray, into the object. Raises ROUTE_ERR_SCREW_SEAT_NO_INTERSECTION when the ray meets nothing of
// the object (nothing moves).
void FindIntersectionPointAndAlignPart(const Math::Point3& point, const Math::Vector3& direction,
                                       tag_t object, tag_t partOccurrence, bool align,
                                       Math::Point3* intersection);

} // namespace Velt::Routing

extern "C" {
// The part occurrence of an instance; null for another tag.
tag_t ROUTE_ask_part_occ_of_instance(tag_t instance);
// An occurrence of the displayed part's tree as the work part sees it: itself while the work part
// is the displayed part or when it lies below the work occurrence, its prototype when it lies in
// the work occurrence itself, null when it lies outside.
tag_t ROUTE_remap_root_occ_to_work_occ(tag_t occurrence);
// Whether a port is connected to the control point; the first such port goes to port (may be
// null).
bool ROUTE_is_rcp_at_port(tag_t controlPoint, tag_t* port);
// The prototype of an occurrence; any other object answers itself.
tag_t ROUTE_ask_proto_object(tag_t object);
// The component's ports as an SM_alloc array the caller frees (null when none). Answers 0, or
// Geom::BadObjectCode for a tag that is no component or a null output.
int ROUTE_find_port_occs(tag_t partOccurrence, int* count, tag_t** ports);
// Adds every characteristic the object carries (a part occurrence: its own, then its part's) to
// the map; the kind is the host's characteristic kind, the stand-in keeps one set for all kinds.
// Answers 0, or Geom::BadObjectCode for a null map.
int ROUTE_AskAllCharx(tag_t object, int kind, Velt::Routing::CharxMap* charx);
// The characteristics a part placed on the object takes from it (its destination characteristics):
// those the object carries, in name order, each with its host type (0 integer, 1 real, 12, 13 and
// 14 a text given for an integer, real or string, any other a string) and its value. A new SM_alloc
// array of count entries the caller frees with ROUTE_free_charx_array and SM_free (null for none).
// Answers 0; 1 for a null output.
int ROUTE_ask_destination_charx_from_object(tag_t object, int* count, PLIB_charx_s** charx);
// The string characteristic of the name that the object carries (as ROUTE_AskAllCharx finds it),
// written with its end into value, which holds size characters. Answers 0;
// ROUTE_ERR_CHARX_VALUE_TOO_LONG when the text and its end do not fit, and
// ROUTE_ERR_NO_SUCH_STRING_CHARX when the object carries no string characteristic of the name,
// both leaving value empty; Geom::BadObjectCode for a null name or value or a size below 1.
int ROUTE_ask_charx_str_value(tag_t object, const char* name, char* value, int size);
}
