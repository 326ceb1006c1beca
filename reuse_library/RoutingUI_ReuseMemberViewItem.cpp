/*
 * Turns a library node and a row index into what the navigator shows, drags and lists for one
 * item. The row index steers most of it: a negative index stands for the node as a whole, zero or
 * above for one row of it. A drag packs node, row or filter into a new request, while the menu
 * command sends the same row or node to the listing functions, which build padded text lines. The
 * node must therefore be set before an item is shown or dragged.
 */
#include "RoutingUI_ReuseMemberViewItem.hpp"

#include "base/SMFormat.hpp"
#include "library/ReuseDragDrop.hpp"
#include "ui/GlobalDialog.hpp"
#include "ui/UIFW.hpp"

#include <algorithm>
#include <memory>
#include <vector>

namespace Velt::RoutingUI {

namespace {

using SmText = std::unique_ptr<char, decltype(&SM_free)>;

// The length of a text as the listing counts it.
int Width(const UString& text) { return static_cast<int>(text.length()); }

// The line so far, a blank and the text in a column of the width (negative: left-justified).
UString WithColumn(const UString& line, int width, const UString& text) {
    // The line goes through the format together with the new column, so a failed format yields an
    // empty text and drops the columns gathered so far.
    SmText made(SM_sprintf("%s %*s", line.utf8_str(), width, text.utf8_str()), &SM_free);
    return UString(made ? made.get() : "");
}

// The line so far, a blank and the text right-justified to the width.
UString WithRightJustified(const UString& line, int width, const UString& text) {
    // Only the column is formatted here; a failed format adds just the blank and keeps the line.
    SmText made(SM_sprintf("%*s", width, text.utf8_str()), &SM_free);
    return line + UString(" ") + UString(made ? made.get() : "");
}

void WriteLine(const UString& line) { listUIaddLine(line.utf8_str()); }

} // namespace

void ListRowAttributes(const Routing::CharxMap& row) {
    UString names;
    UString values;
    for (const auto& [name, value] : row) {
        const UString& text = value.GetUStringValue();
        // A name of 3 characters over a value of 5 gives width 5; passed as -5, it pads the name
        // with two blanks on its right, so both lines stay aligned.
        const int width = std::max(Width(name), Width(text));
        names = WithColumn(names, -width, name);
        values = WithColumn(values, -width, text);
    }
    WriteLine(names);
    WriteLine(values);
}

// Works in two passes, since no line can be written before the widths of all rows are known.
void ListNodeAttributes(const Routing::ReuseNode* node) {
    if (!node)
        return;
    // One width per position: the largest name or value at that position over all the rows. A
    // row with more characteristics than those before it adds the widths of its later positions,
    // so that its extra columns line up with those of the rows after it that have them too.
    std::vector<int> widths;
    const int rows = node->GetNumRows();
    for (int r = 0; r < rows; ++r) {
        std::size_t k = 0;
        for (const auto& [name, value] : node->GetRowData(r)) {
            const int w = std::max(Width(name), Width(value.GetUStringValue()));
            // Positions are visited in order, so k is never beyond the end and one push is enough.
            // Rows with lengths 3, 5 and then 4, 2, 6 leave the widths 4, 5, 6.
            if (k == widths.size())
                widths.push_back(w);
            else
                widths[k] = std::max(widths[k], w);
            ++k;
        }
    }
    for (int r = 0; r < rows; ++r) {
        const Routing::CharxMap& row = node->GetRowData(r);
        UString values;
        std::size_t k = 0;
        for (const auto& [name, value] : row)
            values = WithRightJustified(values, widths[k++], value.GetUStringValue());
        // The heading is written from inside the row loop, so a node without rows gets neither
        // name nor heading, only the empty line below.
        if (r == 0) {
            UString names;
            k = 0;
            for (const auto& [name, value] : row)
                names = WithRightJustified(names, widths[k++], name);
            WriteLine(node->GetName());
            WriteLine(names);
        }
        WriteLine(values);
    }
    WriteLine(UString());
    for (const Routing::ReuseNode* child : node->GetChildren())
        ListNodeAttributes(child);
}

// Row 0 is a valid row, hence -1 for none.
void ReuseMemberViewItem::InitCreate(tag_t tag) {
    ToolingUI::MemberViewItem::InitCreate(tag);
    SetPTBRowIndex(-1);
    SetIsFileSelectNode(false);
}

ReuseMemberViewItem* ReuseMemberViewItemFactory::Create(tag_t tag) {
    return Glue::CreateWithFactory<ReuseMemberViewItem>(ReuseMemberViewItemClassId, tag);
}

const char* ReuseMemberViewItem::GetPaletteTitle() { return kPartLibraryTitle; }

// A path id wins over the node's bitmap, and the bitmap counts here whatever the row index is,
// unlike in GetIconName.
char* ReuseMemberViewItem::GetPaletteImage(int) {
    if (!GetPathId().empty())
        return SM_string_copy_persistent(GetPathId().utf8_str());
    const Routing::ReuseNode* node = GetRouteDBNode();
    if (node && !node->GetBitmap().empty()) {
        SetImageFile(node->GetBitmap());
        return SM_string_copy_persistent(node->GetBitmap().utf8_str());
    }
    return SM_string_copy_persistent(kUserDefinedIcon);
}

const char* ReuseMemberViewItem::GetIconName() {
    const Routing::ReuseNode* node = GetRouteDBNode();
    if (GetPTBRowIndex() >= 0 && node && !node->GetBitmap().empty())
        return node->GetBitmap().utf8_str();
    return kUserDefinedIcon;
}

// When the drag is refused, the output arguments stay untouched.
DDM_droptype_t ReuseMemberViewItem::OnDragStart(int, int* count, char*** types, int** sizes, void*** data) {
    if (QVUI_is_da2_open() || qvUIifSpecial())
        return 0;
    *count = 1;
    *types = static_cast<char**>(SM_alloc(sizeof(char*)));
    (*types)[0] = SM_string_copy(kReuseDragType);
    *sizes = static_cast<int*>(SM_alloc(sizeof(int)));
    (*sizes)[0] = static_cast<int>(sizeof(Routing::ReuseDragDrop));
    // The request is not freed here; it leaves through the data array.
    auto* request = new Routing::ReuseDragDrop();
    const Routing::ReuseNode* node = GetRouteDBNode();
    if (GetPTBRowIndex() < 0) {
        request->SetRouteNode(node);
        if (GetIsFileSelectNode())
            request->SetFileSelectFilter(GetPathId());
    } else {
        // Without a node the request still goes out, with no characteristics and a null node.
        if (node)
            request->SetPartCharacteristics(node->GetRowData(GetPTBRowIndex()));
        request->SetRouteNode(node);
    }
    *data = static_cast<void**>(SM_alloc(sizeof(void*)));
    (*data)[0] = request;
    return 1;
}

TL_menu* ReuseMemberViewItem::GetContextMenu(ToolingUI::MemberViewApp*, int, const Math::Point3*) {
    if (GetIsFileSelectNode())
        return nullptr;
    TL_menu_entry_s entries[2];
    entries[0].kind = TL_MENU_COMMAND;
    entries[0].action = kShowPartAttributesCommand;
    entries[0].label = GetPTBRowIndex() >= 0 ? "Show Part Attributes" : "Show All Part Attributes";
    // The end entry terminates the array, which is passed without a count.
    entries[1].kind = TL_MENU_END;
    return NAV_create_translated_menu(entries);
}

void ReuseMemberViewItem::OnMenuCommand(ToolingUI::MemberViewApp*, int, int commandId, void*) {
    if (commandId != kShowPartAttributesCommand)
        return;
    // A listing window already managed is not emptied, so its earlier text is not cleared here.
    if (!LISTUI_is_managed()) {
        listUIinit();
        listUIopen(nullptr, nullptr, nullptr);
        listUIcleanText();
    }
    const Routing::ReuseNode* node = GetRouteDBNode();
    if (GetPTBRowIndex() >= 0 && node)
        ListRowAttributes(node->GetRowData(GetPTBRowIndex()));
    else if (node)
        ListNodeAttributes(node);
}

// Only the pointer is kept, so the node must outlive its use by this item.
void ReuseMemberViewItem::SetRouteDBNode(const Routing::ReuseNode* node) { m_routeDBNode = node; }

const Routing::ReuseNode* ReuseMemberViewItem::GetRouteDBNode() const { return m_routeDBNode; }

} // namespace Velt::RoutingUI
