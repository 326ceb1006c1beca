// A specification as the specifications palette shows it: the root item (the root row's label)
// and, below it, one item per specification, named after it. Its menu makes the specification
// active, edits it, copies it into a new one, lists its report and deletes it; each command reads
// the specification by name from the specifications file when it runs.
#pragma once

#include "RoutingUI_ReusePaletteItem.hpp"

namespace Velt::RoutingUI {

// The item menu's commands.
inline constexpr int kSetActiveSpecificationCommand = 26697;
inline constexpr int kEditSpecificationCommand = 26698;
inline constexpr int kCopySpecificationCommand = 26699;
inline constexpr int kDeleteSpecificationCommand = 26700;
inline constexpr int kDisplaySpecificationCommand = 26701;
// The icon of every specification item.
inline constexpr const char* kSpecificationIcon = "styler_multilinetext";

#define VOXA_ATTRIBUTES_ReuseSpecMemberViewItem(A, V)                                                        \
    V(LinkList, m_libraryNode, LibraryNodes, LibraryNode, 0x80000001, WithoutSetters)

VOXA_CLASS_ID(ReuseSpecMemberViewItem)
class ReuseSpecMemberViewItem : public ReusePaletteItem<ReuseSpecMemberViewItem> {
    VOXA_OM_CLASS(ReuseSpecMemberViewItem, ReusePaletteItem<ReuseSpecMemberViewItem>,
                  "Velt::RoutingUI::ReuseSpecMemberViewItem", 0x80000005,
                  VOXA_ATTRIBUTES_ReuseSpecMemberViewItem)
public:
    VOXA_THIS_CLASS_ID_MEMBER
    void InitCreate(tag_t tag) { ToolingUI::MemberViewItem::InitCreate(tag); }

    const char* GetPaletteTitle() override;
    char* GetPaletteImage(int size) override;
    const char* GetIconName() override;
    // A specification cannot be dragged: 0, the out parameters untouched.
    int OnDragStart(int cell, int* count, char*** types, int** sizes, void*** data) override;
    // The five commands; only "Display Specification" while a global dialog or the special mode
    // is on.
    TL_menu* GetContextMenu(ToolingUI::MemberViewApp* view, int cell, const Math::Point3* point) override;
    void OnMenuCommand(ToolingUI::MemberViewApp* view, int cell, int commandId, void* data) override;

private:
    void SetAsActive();
    void Edit();
    void CopyAndEdit();
    void Display();
    void Delete();
};

struct ReuseSpecMemberViewItemFactory {
    // A new item made through the host's object factory; null when the host makes none.
    static ReuseSpecMemberViewItem* Create(tag_t tag);
};

} // namespace Velt::RoutingUI
