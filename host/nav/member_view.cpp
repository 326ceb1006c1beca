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
const OM::HostClassRegistrar memberViewRegistrar{
    {"Velt::ToolingUI::MemberViewItem", "Velt::OM::MethodicObject", &kMemberViewItemParts},
    {"Velt::ToolingUI::MemberViewClassificationItem", "Velt::ToolingUI::MemberViewItem",
     &kClassificationItemParts},
    {"Velt::ToolingUI::ReuseBrowseViewDialog", "Velt::UICOMP_widget", &kBrowseViewParts},
};
} // namespace

OM::Object* MemberViewAccess::MakeItem(ReuseBrowseViewDialog& view, const char* className) {
    OM::Object* made = OM::CreateObjectByName(className);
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
    if (options)
        std::memcpy(view->m_options.bytes, options->bytes, sizeof options->bytes);
    return view;
}

} // namespace Velt::ToolingUI
