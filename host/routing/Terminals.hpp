// Terminals of connectors: the host's checks of the values a terminal is made with.
#pragma once

#include "base/Types.hpp"
#include "geom/Geometry.hpp"
#include "routing/OverstockBuilder.hpp"

namespace Velt::Routing {
// The parameters of a port extracted from a port occurrence into the work part (SO_ask_parms):
// the port occurrence it stands for.
class PortExtractParms : public Geom::SmartObjectParms {
public:
    tag_t portOccurrence = NULL_TAG;
};
} // namespace Velt::Routing

extern "C" {
// Checks a terminal's cut back along the explicit path. Answers 0 and the segment of the path
// the cut back ends on with the segment's curve parameter there (either output may be null);
// ROUTE_ERR_NO_EXPLICIT_PATH for a null or empty path; ROUTE_ERR_CUT_BACK_NOT_POSITIVE for a cut
// back not above the length tolerance; ROUTE_ERR_CUT_BACK_EXCEEDS_PATH for one beyond the path's
// length, which is then written back as the path's length (the largest cut back it takes). 1 for
// a null cut back.
int ROUTE_validate_cut_back_length(const Velt::Routing::PathDef* path, double* cutBack, tag_t* segment,
                                   double* parameter);
}

extern "C" {
// The multiport a port (or a port occurrence's prototype) belongs to; null for a port of none and
// for any other object.
tag_t ROUTE_ask_port_multiport(tag_t port);
// The multiport among whose terminal ports the port is; null when it is among none.
tag_t ROUTE_ask_terminal_multiport(tag_t terminalPort);
// The multiport's terminal ports in the connector's order, as an SM_alloc array the caller
// frees (null when none). Answers 0, or 1 for a null output.
int ROUTE_ask_port_terminal_ports(tag_t multiport, int* count, tag_t** ports);
// The terminal port's identifier as a new SM_alloc string the caller frees. Answers 0, or
// Geom::BadObjectCode (nothing written) for a port of no identifier or a null output.
int ROUTE_ask_terminal_port_uid(tag_t port, char** uid);
// The port's cut-back length (0 unless the connector gives one). Answers 0, or
// Geom::BadObjectCode for a tag that is no port or a null output.
int ROUTE_ask_port_cut_back_length(tag_t port, double* length);
// The port's extension data object (null when it has none). Answers 0, or Geom::BadObjectCode
// for a tag that is no port or a null output.
int ES_ROUTE_ask_port_extension_obj(tag_t port, tag_t* extension);
// Gives the port extension data of the length written as text (a model object of the port's
// part, recorded for undo); the port's extension length becomes that length. Answers 0 and the
// object, or Geom::BadObjectCode for a tag that is no port, a null text or output, or a text that
// is no number (nothing made). A port that has extension data keeps it and answers it.
int ROUTE_create_extension_data(tag_t port, const char* value, tag_t* extension);
// The stock a stock port belongs to. Answers 0, or Geom::BadObjectCode (null written) for a
// port of no stock or a null output.
int ES_ROUTE_ask_port_stock(tag_t port, tag_t* stock);
// The explicit path leaving the multiport: from the control point the multiport is connected
// to, along its segment and on through every control point where exactly two segments meet,
// to the first where another number do (or back at the start of a loop). Answers 0 with that
// path, an empty path for a multiport connected nowhere or to a control point of no segment or
// of more than one; 1 for a null output.
int ROUTE_find_explicit_path(tag_t multiport, Velt::Routing::PathDef* path);
// Whether the segment runs against a path from the control point: its end 1 is there.
bool ROUTE_is_segment_reversed(tag_t segment, tag_t sourceRcp);
// The terminal segments modeled from the terminal port that end on the path (within the length
// tolerance), as an SM_alloc array the caller frees (null when none). Answers 0, or 1 for a null
// path or output.
int ROUTE_find_terminal_paths(tag_t terminalPort, const Velt::Routing::PathDef* path, int* count,
                              tag_t** segments);
// Whether a connection of the harness uses the terminal port.
bool ELEC_is_terminal_port_used_by_a_connection(tag_t terminalPort);
// Whether a terminal segment was modeled from the terminal port.
bool ELEC_is_terminal_port_routed(tag_t terminalPort);
}

extern "C" {
// Where the object stands (a port, a point, a control point) for an association (the kind of
// reference a curve end makes to it; the stand-in answers the position for any). Answers 0, or
// Geom::BadObjectCode for an object standing nowhere or a null output.
int ROUTE_get_pnt_from_object_and_assoc(tag_t object, int association, Velt::Math::Point3* point);
// The direction a curve leaves or reaches the object along: a port's alignment; a segment's
// unit tangent at its end 0 (end 0) or end 1 (any other end). Answers 0, or Geom::BadObjectCode
// for another object or a null output.
int ROUTE_get_slp_from_object_and_assoc(tag_t object, int association, int end, Velt::Math::Vector3* slope);
// A curve through the points (at least 2) leaving the first along the first slope and reaching
// the last along the last one; the parameters, the associations and the extension object are
// kept by the host's associative curve and not needed by the stand-in's. With update option 1 the
// curve is condemned: the host deletes it when the command ends. Answers 0 and the curve, or
// Geom::BadObjectCode (nothing made) for fewer than 2 points, a null array or output, or points
// no curve passes through.
int BCURVE_create_slope_extens(int updateOption, int pointCount, const Velt::Math::Point3* points,
                               const double* parameters, int startAssociation, int endAssociation,
                               const Velt::Math::Vector3* slopes, const tag_t* associations, tag_t extension,
                               int flags, tag_t* curve);
}
