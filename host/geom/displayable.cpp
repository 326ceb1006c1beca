/*
 * Notes redisplays, line fonts and display refreshes in one shared state for later inspection. The
 * interface methods wrap their work in a function given to Invoke together with the method's name
 * and arguments, and refuse a tag that has no object.
 */
#include "geom/Displayable.hpp"
#include "base/ScriptedFailures.hpp"
#include "geom/Display.hpp"
#include "geom/DisplayableState.hpp"
#include "geom/GeomState.hpp"
#include "geom/Geometry.hpp"

namespace Velt::host {
// The state is built on the first call, so code that runs during static initialisation can use it
// too.
DisplayableState& displayable() {
    static DisplayableState state;
    return state;
}
} // namespace Velt::host

namespace Velt::JAM {

int DisplayableObjectInterface::RedisplayObject(tag_t object) {
    return Invoke("RedisplayObject", {TagValue{object}}, [&] {
        if (!OM::ObjectOfTag(object))
            return Geom::BadObjectCode;
        ++host::displayable().redisplays[object];
        return 0;
    });
}

int DisplayableObjectInterface::SetLineFont(tag_t object, int font) {
    return Invoke("SetLineFont", {TagValue{object}, static_cast<long long>(font)}, [&] {
        // Font 0 is accepted. A negative font gets the same code as a dead tag, and the font
        // recorded earlier stays.
        if (!OM::ObjectOfTag(object) || font < 0)
            return Geom::BadObjectCode;
        host::displayable().lineFonts[object] = font;
        return 0;
    });
}

namespace {
InterfaceRegistration displayableObject("DisplayableObject", [] { return new DisplayableObjectInterface(); });
} // namespace

} // namespace Velt::JAM

extern "C" {
void DSS_REFRSH_refresh_display(void) {
    Velt::host::ScriptedRaise("DSS_REFRSH_refresh_display");
    ++Velt::host::displayable().refreshes;
    // The host's own erase: a failure scripted for the library's call stays for it.
    Velt::host::geom().temp.clear();
}
}
