#include "geom/Geometry.hpp"
#include "part/CurrentPart.hpp"

extern "C" tag_t RM_ask_current_part(void) { return Velt::Geom::CurrentPart(); }
