/*
 * Registers the tolerance block as a kind of real-value block and the label as a plain widget, and
 * lets a label give its text from its properties.
 */
#include "ui/blocks/BlocksState.hpp"
#include "ui/blocks/ToleranceBlocks.hpp"

namespace Velt::host {
namespace {
int toleranceClassId = 0, labelClassId = 0;
} // namespace
const OM::HostClassParts kUICOMP_modl_toleranceParts =
    PlainBlockParts<UICOMP_modl_tolerance>(&toleranceClassId);
const OM::HostClassParts kUICOMP_labelParts = PlainBlockParts<UICOMP_label>(&labelClassId);
const OM::HostClassRegistrar toleranceRegistrar{
    {"Velt::UICOMP_modl_tolerance", "Velt::UICOMP_double", &kUICOMP_modl_toleranceParts},
    {"Velt::UICOMP_label", "Velt::UICOMP_widget", &kUICOMP_labelParts},
};
} // namespace Velt::host

namespace Velt {

const char* UICOMP_modl_tolerance::ComponentTypeIdentifier() const { return "{UICOMP_modl_tolerance}"; }

// The text is not kept in a member but read from "Title" at each call; it starts empty and stays
// so if the property call writes nothing.
UString UICOMP_label::ask_text() const {
    UString text;
    UI::FW::AskStringProperty(this, "Title", &text);
    return text;
}

const char* UICOMP_label::ComponentTypeIdentifier() const { return "{UICOMP_label}"; }

} // namespace Velt
