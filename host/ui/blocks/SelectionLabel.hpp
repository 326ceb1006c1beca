// The selection label: a line of text that takes the look of a selection step, so that a block
// which reacts to plain clicks in the graphics window can show the user that it is listening.
#pragma once

#include "ui/blocks/ToleranceBlocks.hpp"

namespace Velt {

// Static text (the "Title" string property, as for UICOMP_label) with a visual style: 0 is the
// plain look, 2002 the look of a selection step that has the focus. A style given without force
// is taken only while the block has no style forced on it.
class UICOMP_selection_label : public UICOMP_label {
public:
    UICOMP_selection_label(int i, void* data) : UICOMP_label(i, data) {}
    void SetVisualStyle(int style);
    // The style, taken whatever was forced before; it stays forced until the next forced one.
    void ForceSetVisualStyle(int style, bool force);
    int ask_visual_style() const { return m_style; }
    bool ask_style_forced() const { return m_forced; }

protected:
    const char* ComponentTypeIdentifier() const override;

private:
    int m_style = 0;
    bool m_forced = false;
};

} // namespace Velt
