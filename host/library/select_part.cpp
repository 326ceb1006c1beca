/*
 * Registers the part selection block with the host and hands its selected parts to callers in
 * host-allocated arrays.
 */
#include "library/SelectPart.hpp"
#include "ui/blocks/BlocksState.hpp"

namespace Velt::GatewayUI {
int SelectPartClassId = 0;
} // namespace Velt::GatewayUI

namespace Velt::host {
namespace {
const OM::HostClassParts kSelectPartParts =
    PlainBlockParts<GatewayUI::SelectPart>(&GatewayUI::SelectPartClassId);
const OM::HostClassRegistrar selectPartRegistrar{
    {"Velt::GatewayUI::SelectPart", "Velt::UICOMP_widget", &kSelectPartParts},
};
} // namespace
} // namespace Velt::host

namespace Velt::GatewayUI {

const char* SelectPart::ComponentTypeIdentifier() const { return "{GatewayUI_SelectPart}"; }

// A null output pointer is skipped, and an empty selection gives count 0 and null arrays. Entry i
// of both arrays describes the same selected part. The caller must free the arrays and also each
// file name: three parts mean one name array plus three separate strings.
void SelectPart::AskSelectedParts(int* count, tag_t** parts, char*** fileNames) const {
    const std::size_t n = m_selected.size();
    if (count)
        *count = static_cast<int>(n);
    if (parts)
        *parts = n ? static_cast<tag_t*>(SM_alloc(sizeof(tag_t) * n)) : nullptr;
    if (fileNames)
        *fileNames = n ? static_cast<char**>(SM_alloc(sizeof(char*) * n)) : nullptr;
    for (std::size_t i = 0; i < n; ++i) {
        if (parts)
            (*parts)[i] = m_selected[i].part;
        if (fileNames)
            (*fileNames)[i] = SM_string_copy(m_selected[i].fileName.c_str());
    }
}

} // namespace Velt::GatewayUI
