// The routing path preferences a path-creation block reads: the down direction of a part, against
// which slopes and eccentric branches are measured, and the application view's default
// stock-offset expression.
#pragma once

#include "base/Types.hpp"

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
