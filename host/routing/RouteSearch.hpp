// The route search behind path, branch and routing selection: the objects that form a path
// between two objects, a branch beyond a segment, or a whole routing, found from the model's
// connectivity (segments join control points, control points join the ports connected to them,
// and a component joins its ports).
#pragma once

#include "base/Types.hpp"

#include <vector>

namespace Velt::Routing {

// Search methods of ROUTE_find_route_objects.
inline constexpr int SearchPath = 1;
inline constexpr int SearchBranch = 2;
inline constexpr int SearchRouting = 3;
inline constexpr int SearchFormboardBranch = 4;

// Route-type bits: which kinds of object a search result holds.
inline constexpr int RouteTypeComponents = 0x1;
inline constexpr int RouteTypeSegments = 0x2;
inline constexpr int RouteTypeStock = 0x4; // stocks and their bodies
inline constexpr int RouteTypeControlPoints = 0x8;
inline constexpr int RouteTypePorts = 0x10;
inline constexpr int RouteTypeCorners = 0x20;
inline constexpr int RouteTypeFittingOverstock = 0x100;
inline constexpr int RouteTypesDefault = 63;

// Error code of a search the stand-in does not model.
inline constexpr int SearchNotModelledCode = 1525001;

} // namespace Velt::Routing

// One result per entry: the objects of one path, branch or routing, each once, in the order the
// search reached them.
using ROUTE_result_lists_t = std::vector<std::vector<tag_t>>;

extern "C" {
// Answers true to stop a search; polled once for every object the search reaches.
typedef bool (*ROUTE_abort_checker_t)(void* clientData);
// Registers the checker the next searches poll; null removes it.
void Route_RegisterAbortCheckerCallback(ROUTE_abort_checker_t checker, void* clientData);
}

// Appends the results of one search to results (null: nothing is searched, answers 1):
// - Path: the objects between end1 and end2 (both included), the shortest way first and, when
//   there is one, a second way that shares no object between the ends with the first;
// - Branch: end1 must be a segment; the segment and everything beyond its end nearer to
//   branchPosition (its end 1 without a position), not back through the segment. With
//   confirmBranch, each way out of the first junction beyond gives a result of its own;
// - Routing: everything connected to end1.
// end1 (and end2) may be a segment, control point, port, component, stock or stock body; a
// stock counts as its segments. An end the model does not know gives no result. A stop asked by
// the abort checker ends the search with what it has found (a path not yet reached gives none).
// Formboard Branch and other methods raise SearchNotModelledCode. Answers 0. A scripted status
// or raise ("ROUTE_find_route_objects") comes after the results found are appended; a search
// that cannot run answers it at once.
int ROUTE_find_route_objects(int method, tag_t end1, tag_t end2, int routeTypes,
                             const Velt::Math::Point3* branchPosition, bool confirmBranch,
                             ROUTE_result_lists_t* results);
// Drops empty results and results holding the same objects as an earlier one.
void ROUTE_filter_path_lists(ROUTE_result_lists_t* results);
