// The colour block: one colour of the host's palette.
#pragma once

#include "ui/blocks/Widget.hpp"

namespace Velt::UI::Comp {

class ColorPicker : public UICOMP_widget {
public:
    // The palette's colours run from 1 to this.
    static constexpr int kPaletteSize = 216;

    ColorPicker(int i, void* data) : UICOMP_widget(i, data) {}
    int ask_value() const { return m_value; }
    // Takes a colour of the palette (written through to a bound builder value); false, leaving the
    // colour, for any other number. No change is reported.
    bool set_value(int color);

    static inline int s_classId = 0;

protected:
    const char* ComponentTypeIdentifier() const override;
    void LoadBoundValue(const UI::FW::PropertyValue& value) override;

private:
    int m_value = 1;
};

} // namespace Velt::UI::Comp
