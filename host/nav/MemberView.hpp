// The part library's browse view: a palette of library members that a dialog holds as a block,
// the member items it shows and the member selection that tells which one the user chose.
#pragma once

#include "om/OM.hpp"
#include "ui/blocks/Widget.hpp"

#include "ui/TreeList.hpp"

#include <cstdint>
#include <vector>

namespace Velt::host {
struct MemberViewAccess;
}

namespace Velt::ToolingUI {

// The class identifiers of the member items, filled in when the host loads.
extern int MemberViewItemClassId;
extern int MemberViewClassificationItemClassId;
extern int ReuseBrowseViewDialogClassId;

class MemberViewApp;
class MemberViewItem;

// A column of the member view's list: kind 0 names the item, kind 1 its palette.
struct MemberViewColumn {
    int kind = 0;
    int AskKind() const { return kind; }
};

// A member of the library as the palette shows it: a part file, or in managed data a part
// revision of the database; in a navigator also a node of the tree and the member children the
// member view shows when that node is selected.
class MemberViewItem : public OM::MethodicObject {
public:
    using OM::MethodicObject::MethodicObject;
    ~MemberViewItem() override;
    void InitCreate(tag_t tag) { m_initTag = tag; }
    // The member's path identifier: the part file's name, or the encoded name of the database
    // part in managed data (see QVMGR_decode_cli_part_file); empty when the item names no file.
    const UString& GetPathId() const { return m_pathId; }
    void SetPathId(const UString& pathId) { m_pathId = pathId; }
    const UString& GetDescriptiveName() const { return m_descriptiveName; }
    void SetDescriptiveName(const UString& name) { m_descriptiveName = name; }
    const UString& GetImageFile() const { return m_imageFile; }
    void SetImageFile(const UString& image) { m_imageFile = image; }
    int GetRuleType() const { return m_ruleType; }
    void SetRuleType(int ruleType) { m_ruleType = ruleType; }
    MemberViewItem* GetParent() const { return m_parent; }
    void SetParent(MemberViewItem* parent) { m_parent = parent; }
    bool GetIsRootItem() const { return m_isRootItem; }
    void SetIsRootItem(bool root) { m_isRootItem = root; }
    // The member children (copied from the array; none for a zero count).
    void SetChildren(int count, MemberViewItem* const* children);
    // The member children as an SM_alloc array the caller frees (null when none).
    void AskChildren(int* count, MemberViewItem*** children) const;
    // The same without the array, for the host's own use.
    const std::vector<MemberViewItem*>& Children() const { return m_children; }

    // The framework's own behaviour of an item.
    virtual void CopyCustomData(MemberViewItem* from);
    virtual const char* GetPaletteTitle();
    // A persistent copy of the path identifier, which the member view frees.
    virtual char* GetPaletteImage(int size);
    // A copy of the descriptive name for column kind 0, which the member view frees; null else.
    virtual char* AskItemText(MemberViewColumn* column);
    virtual const char* GetIconName();
    // Orders by descriptive name.
    virtual int Compare(MemberViewItem* other);
    virtual void OnDefaultAction(MemberViewApp* view, int cell);
    virtual void OnSelected(MemberViewApp* view, int cell);
    // 0: no drag; 1: the count, the type names, the data sizes and the data were filled (SM_alloc
    // arrays and texts, which the drag manager frees when the drag ends).
    virtual int OnDragStart(int cell, int* count, char*** types, int** sizes, void*** data);
    // The item's menu, which the member view releases after it closes; null: none.
    virtual TL_menu* GetContextMenu(MemberViewApp* view, int cell, const Velt::Math::Point3* point);
    virtual void OnMenuCommand(MemberViewApp* view, int cell, int commandId, void* data);

private:
    friend struct host::MemberViewAccess;
    tag_t m_initTag = NULL_TAG;
    UString m_pathId;
    UString m_descriptiveName;
    UString m_imageFile;
    int m_ruleType = 0;
    bool m_isRootItem = false;
    MemberViewItem* m_parent = nullptr;
    std::vector<MemberViewItem*> m_children;
};

// A classification of the library as the palette shows it, holding the member the user
// reached through it. Its own path identifier names the classification, not a part.
class MemberViewClassificationItem : public MemberViewItem {
public:
    using MemberViewItem::MemberViewItem;
    // The member the classification holds; null when it holds none.
    MemberViewItem* GetMemberItem() const { return m_member; }

private:
    friend struct host::MemberViewAccess;
    MemberViewItem* m_member = nullptr;
};

// The member selection of a browse view's palette.
class MemberSelectWidget {
public:
    // The item the user chose last; null when none is chosen (or the choice was cleared).
    OM::Object* GetCurrentItem() const { return m_current; }

private:
    friend struct host::MemberViewAccess;
    OM::Object* m_current = nullptr;
};

// The 64 bytes of options a browse view is made with; their meaning is the host's.
struct ReuseBrowseViewOptions {
    std::uint8_t bytes[64];
};

// The browse view block. A change of the user's choice is reported to its owner as the block's
// change; the items of its palette go with it.
class ReuseBrowseViewDialog : public UICOMP_widget {
public:
    ReuseBrowseViewDialog(int i, void* data) : UICOMP_widget(i, data) {}
    ~ReuseBrowseViewDialog() override;
    MemberSelectWidget* GetMemberSelectWidget() { return &m_memberSelect; }
    const ReuseBrowseViewOptions& AskOptions() const { return m_options; }
    // The palette's height and the height it may shrink to.
    void SetHeight(int height, int minimumHeight);
    int AskHeight() const { return m_height; }
    int AskMinimumHeight() const { return m_minimumHeight; }

protected:
    const char* ComponentTypeIdentifier() const override;

private:
    friend struct host::MemberViewAccess;
    friend struct ReuseBrowseViewDialogFactory;
    ReuseBrowseViewOptions m_options{};
    MemberSelectWidget m_memberSelect;
    std::vector<tag_t> m_palette; // the items made for it, deleted with it
    int m_height = 0;
    int m_minimumHeight = 0;
};

struct ReuseBrowseViewDialogFactory {
    // A browse view made with the options (null: all zero), its palette empty.
    static ReuseBrowseViewDialog* Create(const ReuseBrowseViewOptions* options);
};

} // namespace Velt::ToolingUI

namespace Velt::host {

// What the palette does that no library code may: fill items in and make the user's choice.
struct MemberViewAccess {
    // A new item of the class (a MemberViewItem or one derived from it) in the view's palette.
    static OM::Object* MakeItem(ToolingUI::ReuseBrowseViewDialog& view, const char* className);
    static void SetPathId(ToolingUI::MemberViewItem& item, const UString& pathId) { item.m_pathId = pathId; }
    static void SetMember(ToolingUI::MemberViewClassificationItem& item, ToolingUI::MemberViewItem* member) {
        item.m_member = member;
    }
    static void SetCurrent(ToolingUI::ReuseBrowseViewDialog& view, OM::Object* item) {
        view.m_memberSelect.m_current = item;
    }
};

} // namespace Velt::host
