// The part library's browse view: a palette of library members that a dialog holds as a block,
// the member items it shows and the member selection that tells which one the user chose.
#pragma once

#include "om/OM.hpp"
#include "ui/blocks/Widget.hpp"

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

// A member of the library as the palette shows it: a part file, or in managed data a part
// revision of the database.
class MemberViewItem : public OM::MethodicObject {
public:
    using OM::MethodicObject::MethodicObject;
    // The member's path identifier: the part file's name, or the encoded name of the database
    // part in managed data (see QVMGR_decode_cli_part_file); empty when the item names no file.
    const UString& GetPathId() const { return m_pathId; }

private:
    friend struct host::MemberViewAccess;
    UString m_pathId;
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
