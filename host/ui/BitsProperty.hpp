// Bit-mask properties of a block (the snap modes a block offers, the handles a manipulator shows,
// the toggles of a toolbar): set and read by name like the other named properties of
// UICOMP.hpp. A bit mask is kept in the block's store as the integer of its bits.
#pragma once

#include "ui/UICOMP.hpp"

namespace Velt::UI::FW {

void SetBitsProperty(UICOMP* block, const char* name, unsigned bits);
// False when the block has no property of that name holding bits; out is then unchanged.
bool AskBitsProperty(const UICOMP* block, const char* name, unsigned* out);

} // namespace Velt::UI::FW
