/*
 * Answers the geometry layer's current part, or NULL_TAG when an empty answer is scripted.
 */
#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "part/CurrentPart.hpp"

extern "C" tag_t RM_ask_current_part(void) {
    if (Velt::host::ScriptedEmpty("RM_ask_current_part"))
        return NULL_TAG;
    return Velt::Geom::CurrentPart();
}
