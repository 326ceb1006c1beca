// What the routing model tells of an object a path may start or end on: a port's extension
// lengths, engaged position, alignment and kind, the ports of a component, and the segment built
// on a curve. Positions and directions are in the displayed part's coordinates (geometry context
// 3), as the port (or its occurrence) stands there.
#pragma once

#include "base/Types.hpp"

extern "C" {
// The length of the straight leg a path keeps leaving the port, and of the leg behind it (the
// back extension). Each answers 0, or Geom::BadObjectCode for a tag that is no port (length
// unchanged).
int ROUTE_ask_port_extension_length(tag_t port, double* length);
int ROUTE_ask_port_back_extension(tag_t port, double* length);
// Where a path's end meets the port: its position moved into the port along its alignment by
// its engagement depth.
int ROUTE_ask_port_engaged_position(tag_t port, Velt::Math::Point3* position);
int ES_ROUTE_ask_port_align_vector(tag_t port, Velt::Math::Vector3* align);
// The port's own position, where its alignment starts (not moved by the engagement depth).
int ES_ROUTE_ask_port_position(tag_t port, Velt::Math::Point3* position);
// A terminal (of a connector) and a port the user can see; false for a tag that is no port.
bool ROUTE_is_port_terminal(tag_t port);
bool ROUTE_is_port_displayable(tag_t port);
// Whether a terminal port is connected at either end of the segment (or of the segment an
// occurrence shows); false for a tag that is no segment.
bool ROUTE_is_terminal_segment(tag_t segment);
// The ports of a component, in the order they were made; an SM_alloc array the caller frees (null
// when there are none). Answers 0, or Geom::BadObjectCode for a tag that is no component.
int ROUTE_ask_all_ports_of_comp_or_group(tag_t component, int* count, tag_t** ports);
// The segment built on (and following) the curve; the null tag when there is none.
int ES_ROUTE_ask_curve_segment(tag_t curve, tag_t* segment);
}
