// What the items of the two reuse palettes (the part library and the specifications) share:
// copying, comparing, the default action and a click are the framework's own; column kind 0 shows
// the item's descriptive name (in the locale's encoding) and kind 1 its palette title; the node
// items built below the item on its first expansion are kept as links. Item is the item's own
// class, which holds the links (m_libraryNode); it registers as a MemberViewItem.
#pragma once

#include "RoutingUI_ClassGlue.hpp"

#include "base/Base.hpp"
#include "nav/MemberView.hpp"
#include "nav/Navigator.hpp"
#include "om/OM.hpp"

#include <algorithm>
#include <memory>

namespace Velt::RoutingUI {

template <class Item> class ReusePaletteItem : public ToolingUI::MemberViewItem {
public:
    void CopyCustomData(ToolingUI::MemberViewItem* from) override {
        ToolingUI::MemberViewItem::CopyCustomData(from);
    }
    // Column kind 0: the descriptive name; kind 1: the palette title; else null. The caller frees
    // the text.
    char* AskItemText(ToolingUI::MemberViewColumn* column) override {
        const int kind = column ? column->AskKind() : 0;
        if (kind == 0) {
            const std::unique_ptr<char, decltype(&SM_free)> locale(GetDescriptiveName().to_locale(),
                                                                   &SM_free);
            return SM_string_copy(locale.get());
        }
        if (kind == 1)
            return SM_string_copy(GetPaletteTitle());
        return nullptr;
    }
    int Compare(ToolingUI::MemberViewItem* other) override {
        return ToolingUI::MemberViewItem::Compare(other);
    }
    void OnDefaultAction(ToolingUI::MemberViewApp* view, int cell) override {
        ToolingUI::MemberViewItem::OnDefaultAction(view, cell);
    }
    void OnSelected(ToolingUI::MemberViewApp* view, int cell) override {
        ToolingUI::MemberViewItem::OnSelected(view, cell);
    }

    // The node items built below this one, cached after the first expansion; the count of them
    // is also answered.
    virtual void AddLibraryNodeChild(OM::Object* child) {
        OM_add_link(this, &Item::m_libraryNodeAttId, child);
    }
    virtual int GetLibraryNodeChildren(int* count, OM::Object*** children) {
        const int n = OM_ask_links(this, &Item::m_libraryNodeAttId, children);
        if (count)
            *count = n;
        return n;
    }
    virtual bool HasLibraryNodeChildren() const {
        const auto& links = static_cast<const Item&>(*this).m_libraryNode;
        return std::any_of(links.begin(), links.end(), [](const OM::Object* o) { return o != nullptr; });
    }
    virtual void ClearLibraryNodeChildren() { OM_remove_all_links(this, &Item::m_libraryNodeAttId); }

protected:
    ReusePaletteItem(int i, void* data) : ToolingUI::MemberViewItem(i, data) {}
};

namespace Glue {
template <class Item> struct FullNameOf<ReusePaletteItem<Item>> : FullNameOf<ToolingUI::MemberViewItem> {};
} // namespace Glue

} // namespace Velt::RoutingUI
