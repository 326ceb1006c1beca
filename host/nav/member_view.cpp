/*
 * Implements the items of a member view and the dialog that carries them, and registers their
 * classes with the object model. MakeItem creates an item by class name and records its tag in the
 * dialog's palette; the dialog's destructor deletes what those tags still lead to. An item's
 * children are plain pointers, which it hands out but does not own.
 */
#include "nav/MemberView.hpp"
#include "ui/blocks/BlocksState.hpp"

#include <cstring>

namespace Velt::ToolingUI {
int MemberViewItemClassId = 0;
int MemberViewClassificationItemClassId = 0;
int ReuseBrowseViewDialogClassId = 0;
} // namespace Velt::ToolingUI

namespace Velt::host {
namespace {
using ToolingUI::MemberViewClassificationItem;
using ToolingUI::MemberViewItem;
using ToolingUI::ReuseBrowseViewDialog;
const OM::HostClassParts kMemberViewItemParts =
    PlainBlockParts<MemberViewItem>(&ToolingUI::MemberViewItemClassId);
const OM::HostClassParts kClassificationItemParts =
    PlainBlockParts<MemberViewClassificationItem>(&ToolingUI::MemberViewClassificationItemClassId);
const OM::HostClassParts kBrowseViewParts =
    PlainBlockParts<ReuseBrowseViewDialog>(&ToolingUI::ReuseBrowseViewDialogClassId);
// Defined after the parts it points to: statics of one file are initialised in order of
// definition, so the registrar finds them filled in.
const OM::HostClassRegistrar memberViewRegistrar{
    {"Velt::ToolingUI::MemberViewItem", "Velt::OM::MethodicObject", &kMemberViewItemParts},
    {"Velt::ToolingUI::MemberViewClassificationItem", "Velt::ToolingUI::MemberViewItem",
     &kClassificationItemParts},
    {"Velt::ToolingUI::ReuseBrowseViewDialog", "Velt::UICOMP_widget", &kBrowseViewParts},
};
} // namespace

OM::Object* MemberViewAccess::MakeItem(ReuseBrowseViewDialog& view, const char* className) {
    OM::Object* made = OM::CreateObjectByName(className);
    // A null result fails the cast too, so both a failed creation and a class of another kind end
    // in the error. The object is deleted here because its tag is not in the palette yet and the
    // view's destructor would miss it.
    if (!dynamic_cast<MemberViewItem*>(made)) {
        OM::DeleteObject(made);
        ERROR_raise("member_view", __LINE__, OM::UnknownClassCode, "Class %s is no member item", className);
    }
    view.m_palette.push_back(made->Tag());
    return made;
}

} // namespace Velt::host

namespace Velt::ToolingUI {

ReuseBrowseViewDialog::~ReuseBrowseViewDialog() {
    // The widget is reset while the items still exist, so it cannot be left pointing at deleted
    // ones.
    m_memberSelect = MemberSelectWidget();
    // An item deleted already (the host's own clean-up goes by tag) is not met again.
    for (tag_t item : m_palette)
        OM::DeleteObject(OM::ObjectOfTag(item));
}

const char* ReuseBrowseViewDialog::ComponentTypeIdentifier() const { return "{ReuseBrowseViewDialog}"; }

void ReuseBrowseViewDialog::SetHeight(int height, int minimumHeight) {
    m_height = height;
    m_minimumHeight = minimumHeight;
}

ReuseBrowseViewDialog* ReuseBrowseViewDialogFactory::Create(const ReuseBrowseViewOptions* options) {
    auto* view = host::MakeBlock<ReuseBrowseViewDialog>("Velt::ToolingUI::ReuseBrowseViewDialog");
    // Without options the view keeps those it was constructed with.
    if (options)
        std::memcpy(view->m_options.bytes, options->bytes, sizeof options->bytes);
    return view;
}

} // namespace Velt::ToolingUI

namespace Velt::ToolingUI {

MemberViewItem::~MemberViewItem() = default;

// Replaces the whole list; a null array gives an empty one whatever the count.
void MemberViewItem::SetChildren(int count, MemberViewItem* const* children) {
    m_children.clear();
    for (int i = 0; i < count && children; ++i)
        m_children.push_back(children[i]);
}

// Either output may be null. The array is a fresh SM_alloc block that the caller frees, but its
// entries are the item's own children, not copies; with no children it is null.
void MemberViewItem::AskChildren(int* count, MemberViewItem*** children) const {
    if (count)
        *count = static_cast<int>(m_children.size());
    if (!children)
        return;
    *children = nullptr;
    if (m_children.empty())
        return;
    *children = static_cast<MemberViewItem**>(SM_alloc(sizeof(MemberViewItem*) * m_children.size()));
    std::memcpy(*children, m_children.data(), sizeof(MemberViewItem*) * m_children.size());
}

// The children are not copied.
void MemberViewItem::CopyCustomData(MemberViewItem* from) {
    if (!from)
        return;
    m_descriptiveName = from->m_descriptiveName;
    m_pathId = from->m_pathId;
    m_imageFile = from->m_imageFile;
}

const char* MemberViewItem::GetPaletteTitle() { return ""; }

char* MemberViewItem::GetPaletteImage(int) { return SM_string_copy_persistent(m_pathId.utf8_str()); }

// No column counts as kind 0, the name; a column of kind 2, say, gives null.
char* MemberViewItem::AskItemText(MemberViewColumn* column) {
    return (column ? column->AskKind() : 0) == 0 ? m_descriptiveName.to_locale() : nullptr;
}

const char* MemberViewItem::GetIconName() { return ""; }

// Any item compares greater than null.
int MemberViewItem::Compare(MemberViewItem* other) {
    return other ? m_descriptiveName.CompareNoCase(other->m_descriptiveName) : 1;
}

void MemberViewItem::OnDefaultAction(MemberViewApp*, int) {}
void MemberViewItem::OnSelected(MemberViewApp*, int) {}

// Only the count is written, so a caller must not read the arrays.
int MemberViewItem::OnDragStart(int, int* count, char***, int**, void***) {
    if (count)
        *count = 0;
    return 0;
}

TL_menu* MemberViewItem::GetContextMenu(MemberViewApp*, int, const Math::Point3*) { return nullptr; }
void MemberViewItem::OnMenuCommand(MemberViewApp*, int, int, void*) {}

} // namespace Velt::ToolingUI
