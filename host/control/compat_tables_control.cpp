/*
 * Answers the width stored for a dialog, or 0 when none was stored for it.
 */
#include "control/hostsim.hpp"
#include "ui/UIState.hpp"

namespace hostsim {

int Framework::dialogWidth(const Velt::UICOMP* dialog) const {
    auto found = Velt::host::ui().dialogWidths.find(dialog);
    return found == Velt::host::ui().dialogWidths.end() ? 0 : found->second;
}

} // namespace hostsim
