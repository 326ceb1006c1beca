/*
 * Registers a colour picker block that accepts only colours from 1 to kPaletteSize. Setting a
 * colour also writes it to the bound value, while loading from the binding only stores it.
 */
#include "ui/blocks/BlocksState.hpp"
#include "ui/blocks/ColorPicker.hpp"

namespace Velt::host {
const OM::HostClassParts kColorPickerParts =
    PlainBlockParts<UI::Comp::ColorPicker>(&UI::Comp::ColorPicker::s_classId);
const OM::HostClassRegistrar registrar{
    {"Velt::UI::Comp::ColorPicker", "Velt::UICOMP_widget", &kColorPickerParts},
};
} // namespace Velt::host

namespace Velt::UI::Comp {

namespace {
bool InPalette(int color) { return color >= 1 && color <= ColorPicker::kPaletteSize; }
} // namespace

bool ColorPicker::set_value(int color) {
    if (!InPalette(color))
        return false;
    m_value = color;
    WriteBound(color);
    return true;
}

const char* ColorPicker::ComponentTypeIdentifier() const { return "{UI::Comp::ColorPicker}"; }

void ColorPicker::LoadBoundValue(const UI::FW::PropertyValue& value) {
    // A value that holds no int, or a colour outside the palette, leaves m_value as it was.
    if (const int* color = std::get_if<int>(&value); color && InPalette(*color))
        m_value = *color;
}

} // namespace Velt::UI::Comp
