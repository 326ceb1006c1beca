// The routing path preferences a path-creation block reads: the down direction of a part, against
// which slopes and eccentric branches are measured, and the application view's default
// stock-offset expression.
#pragma once

#include "base/Types.hpp"
#include "journal/JAM.hpp"

namespace Velt::Routing {
class ApplicationView;
} // namespace Velt::Routing

extern "C" {
// A direction object along the preferences' down direction; part 0 is the work part. Answers 0,
// or 1 (direction null) when there is no such part.
int ROUTE_ask_prefs_down_dir(tag_t part, tag_t* direction);
// The preferences' stock style: 0 centreline only (no stock bodies shown), 1 simple bodies, 2
// detailed bodies.
int ROUTE_ask_prefs_stock_style(void);
}

// The application view's default stock-offset expression text, or null when it names none.
const char* ROUTE_ask_app_view_default_stock_offset_exp(const Velt::Routing::ApplicationView* view);

namespace Velt::Preferences {

// The session's routing path preferences, which "Preferences.RoutingPath" writes.
class RoutingPath {
public:
    static RoutingPath* Get();
};

// The corner that turns of new paths get (ROUTE_ask_prefs_corner_pref reads it). Each operation
// takes the preferences first; a null one, or a value outside its codes, answers 1 and changes
// nothing.
class RoutingPathInterface : public JAM::JournalledInterface {
public:
    RoutingPathInterface() : JAM::JournalledInterface("Preferences.RoutingPath") {}
    // -1 no corner, 0 a bend, 1 a miter, 2 a bend whose radius a bend radius table gives (the
    // record's corner code 4).
    int SetCornerType(RoutingPath* preferences, int cornerType);
    // 0 radius, 1 ratio to diameter (the record's by-ratio flag), 2 bend radius table.
    int SetBendMethod(RoutingPath* preferences, int bendMethod);
    // A radius or ratio below 0 is refused.
    int SetBendRadius(RoutingPath* preferences, double radius);
    int SetBendRatio(RoutingPath* preferences, double ratio);
    // A null name is refused; an empty one names no table.
    int SetBendTableName(RoutingPath* preferences, const char* tableName);
};

} // namespace Velt::Preferences
