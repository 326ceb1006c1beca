// "DisplayableObject": how an object of the model is drawn. And the refresh of the graphics
// window, which draws the model again without the temporary display.
#pragma once

#include "base/Types.hpp"
#include "journal/JAM.hpp"

namespace Velt::JAM {

class DisplayableObjectInterface : public JournalledInterface {
public:
    DisplayableObjectInterface() : JournalledInterface("DisplayableObject") {}
    // Draws the object again as it now stands. Geom::BadObjectCode for a tag that names no object.
    int RedisplayObject(tag_t object);
    // The line font the object is drawn with (0 solid, 1 dashed, ...). Geom::BadObjectCode for a
    // tag that names no object or a negative font.
    int SetLineFont(tag_t object, int font);
};

} // namespace Velt::JAM

extern "C" {
// Draws the graphics window again: every preview of the temporary display is erased.
void DSS_REFRSH_refresh_display(void);
}
