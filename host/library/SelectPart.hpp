// The block that selects an existing part: a part file chosen from the host's list of files, or
// a component picked in the graphics window.
#pragma once

#include "ui/blocks/Widget.hpp"

#include <string>
#include <vector>

namespace Velt::host {
struct SelectPartAccess;
}

namespace Velt::GatewayUI {

extern int SelectPartClassId;

// A change of the selection is reported to the owner as the block's change.
class SelectPart : public UICOMP_widget {
public:
    SelectPart(int i, void* data) : UICOMP_widget(i, data) {}
    // Whether the user may select several parts at once (by default one).
    void SetMultiSelectEnabled(bool enabled) { m_multiSelect = enabled; }
    bool GetMultiSelectEnabled() const { return m_multiSelect; }
    // Whether the user may pick a component in the graphics window besides choosing a file (by
    // default only files).
    void SetComponentPickEnabled(bool enabled) { m_componentPick = enabled; }
    bool GetComponentPickEnabled() const { return m_componentPick; }
    // The selected parts: their count, their parts (the null tag for a file not loaded) and their
    // file names, in the order selected. Both arrays and every name are host memory the caller
    // frees with SM_free; null arrays when nothing is selected.
    void AskSelectedParts(int* count, tag_t** parts, char*** fileNames) const;
    // The object the user picked in the graphics window for the selection (a component's part
    // occurrence); the null tag when the selection was made from the file list.
    tag_t AskSelectedObject() const { return m_picked; }

protected:
    const char* ComponentTypeIdentifier() const override;

private:
    friend struct host::SelectPartAccess;
    struct Selected {
        tag_t part;
        std::string fileName;
    };
    bool m_multiSelect = false;
    bool m_componentPick = false;
    std::vector<Selected> m_selected;
    tag_t m_picked = NULL_TAG;
};

} // namespace Velt::GatewayUI

namespace Velt::host {
struct SelectPartAccess {
    static void Select(GatewayUI::SelectPart& block, std::vector<tag_t> parts, std::vector<std::string> names,
                       tag_t picked) {
        block.m_selected.clear();
        for (std::size_t i = 0; i < parts.size(); ++i)
            block.m_selected.push_back({parts[i], names[i]});
        block.m_picked = picked;
    }
};
} // namespace Velt::host
