/*
 * Registers the selection label as a kind of label and lets a forced visual style hold against
 * ordinary style changes.
 */
#include "ui/blocks/BlocksState.hpp"
#include "ui/blocks/SelectionLabel.hpp"

namespace Velt::host {
namespace {
int selectionLabelClassId = 0;
} // namespace
const OM::HostClassParts kUICOMP_selection_labelParts =
    PlainBlockParts<UICOMP_selection_label>(&selectionLabelClassId);
const OM::HostClassRegistrar selectionLabelRegistrar{
    {"Velt::UICOMP_selection_label", "Velt::UICOMP_label", &kUICOMP_selection_labelParts},
};
} // namespace Velt::host

namespace Velt {

void UICOMP_selection_label::SetVisualStyle(int style) {
    if (!m_forced)
        m_style = style;
}

// Sets the style even over a forced one. With force false, the next SetVisualStyle may change it
// again.
void UICOMP_selection_label::ForceSetVisualStyle(int style, bool force) {
    m_style = style;
    m_forced = force;
}

const char* UICOMP_selection_label::ComponentTypeIdentifier() const { return "{UICOMP_selection_label}"; }

} // namespace Velt
