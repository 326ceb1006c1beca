// What the routing model tells of reducers and of the runs between them: a part's part-library
// type, the descriptor characteristics of routing objects (a part's, a stock's through its stock
// data, a port's), the string attributes of ports that name the characteristic sizing them
// ("R$$NPS", "NPS"), the port connected to a port, and the walk through the model's graph from a
// control point.
//
// The walk (ROUTE__traverse_through) goes from a control point one step past each object joined
// there, leaving out the object it came from: a segment leads to its other end, a component with
// a port connected there to the control point of each of its other connected ports (its port
// itself when that port is connected to none). From a port, or a control point with nothing
// more, it goes nowhere.
#pragma once

#include "base/Types.hpp"
#include "base/UString.hpp"
#include "library/Characteristics.hpp"

namespace Velt::Routing {

// The part-library part type of a reducer.
inline constexpr int ReducerPartType = 10;

// The part-library part type ("PLibPartType") a part occurrence carries (its own, then its
// part's); -1 for an object that carries none.
int GetPartType(tag_t object);
// The port connected to the port: the other port of its port connection, else the first other
// port at its control point (a port of another component or a stock's end port standing there);
// null when none, and for a tag that is no port.
tag_t FindConnectedPort(tag_t port);

} // namespace Velt::Routing

extern "C" {
// The object's descriptor characteristics: a part occurrence's own, then its part's; stock
// data's; a port's own, then its owner's (a component's, or a stock's stock data's). The scope
// is the host's (the stand-in keeps one set for all). Adds them to the map; answers 0, or
// Geom::BadObjectCode for a null map.
int ROUTE_AskObjectDescCharx(tag_t object, int scope, Velt::Routing::CharxMap* charx);
// The same as a legacy array (SM_alloc, its texts host strings: the caller frees them with
// ROUTE_free_charx_array and the array with SM_free); count 0 and null for none. Answers 0, or
// Geom::BadObjectCode for a null output.
int ROUTE_ask_object_desc_charx(tag_t object, int* count, PLIB_charx_s** charx);
// The characteristic of the name (letter case ignored) of the port, as its descriptor
// characteristics hold it. Answers 0 and the value; 1 (value unchanged) when the port has none of
// that name or the tag is no port; Geom::BadObjectCode for a null name or value.
int ROUTE_FindPortCharx(const Velt::UString* name, int scope, tag_t port,
                        Velt::Routing::RouteCharacteristicValue* value);
// The port's string attribute of the title: answers 0 and its text, the empty text when the port
// has none; Geom::BadObjectCode for a tag that is no port or a null title or value.
int ROUTE_get_port_attr(tag_t port, const char* title, Velt::UString* value);
// One step of the walk (see above) from start, leaving out previous: answers the number of ways
// on and gives, as two SM_alloc arrays the caller frees (null when the number is 0), the next
// start of each way and the object passed on it. The third argument is the host's and not read.
// Answers -1 (arrays null) for a start that is neither a control point nor a port, or null
// outputs.
int ROUTE__traverse_through(tag_t start, tag_t previous, tag_t* reserved, tag_t** nextStarts, tag_t** passed);
// The host class identifier of stock (ROUTE_stock): OM_ask_referencing_top_objects with it
// answers the stocks whose slave component the object is.
int ROUTE_stock_class_id(void);
}
