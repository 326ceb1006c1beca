/*
 * Stores a block's bit mask as an integer property and reads it back; a mask with the top bit set
 * is held as a negative int.
 */
#include "ui/BitsProperty.hpp"

#include "base/ScriptedFailures.hpp"

namespace Velt::UI::FW {

void SetBitsProperty(UICOMP* block, const char* name, unsigned bits) {
    host::ScriptedRaise("UI::FW::SetBitsProperty");
    SetIntegerProperty(block, name, static_cast<int>(bits));
}

bool AskBitsProperty(const UICOMP* block, const char* name, unsigned* out) {
    int bits = 0;
    if (!AskIntegerProperty(block, name, &bits))
        return false;
    // With a null out the call only tells whether the property could be read.
    if (out)
        *out = static_cast<unsigned>(bits);
    return true;
}

} // namespace Velt::UI::FW
