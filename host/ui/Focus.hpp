#pragma once

namespace Velt {
class UICOMP;
}

namespace Velt::host {

// Moves the input focus as UIFW_uifw::set_focus does, telling no one through focus_notify: the
// user's own focus change runs it and then tells the block and each of its owners. Answers
// whether the focus moved.
bool MoveFocus(UICOMP* block);

} // namespace Velt::host
