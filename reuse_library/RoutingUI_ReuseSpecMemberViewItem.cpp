/*
 * Carries out the menu commands of one specification in the specifications palette. OnMenuCommand
 * maps the command id to a method, which takes the item's descriptive name as its key, lets
 * Refused turn down names the command does not allow, reads the specification afresh through
 * ReadSpecification and passes it to a dialog, a report or the delete step. SetAsActive is the
 * exception: it reads no specification but switches the database's current one, then refreshes the
 * library palette and relabels the root. A refusal or a failed read ends in an error box, with
 * nothing launched.
 */
#include "RoutingUI_ReuseSpecMemberViewItem.hpp"

#include "RoutingUI_ReuseNode.hpp"
#include "RoutingUI_ReuseRootNode.hpp"
#include "RoutingUI_ReuseRules.hpp"
#include "RoutingUI_ReuseSpecRootNode.hpp"
#include "RoutingUI_ReuseSpecificationRules.hpp"
#include "RoutingUI_SpecificationCopy.hpp"
#include "RoutingUI_SpecificationReport.hpp"
#include "RoutingUI_Utilities.hpp"

#include "base/Base.hpp"
#include "library/ReuseLibrary.hpp"
#include "library/XMLSpecificationsManager.hpp"
#include "ui/GlobalDialog.hpp"
#include "ui/UIFW.hpp"

#include <memory>

namespace Velt::RoutingUI {

namespace {

using SmText = std::unique_ptr<char, decltype(&SM_free)>;

// The reserved specification that stands for none; compared exactly.
constexpr const char* kNoSpecification = "None";
// The answer of UIFW_create_command on which CopyAndEdit goes on; with another answer the copy is
// dropped.
constexpr int kAccepted = -2;

void RefuseInErrorBox(const UString& text) {
    const char* lines[] = {text.utf8_str()};
    mtErrorDialog("Specification Error", lines, 1, true, nullptr);
}

// Refuses the command on the reserved specification, a legacy one (with the text given; none:
// not refused) and, when asked, the active one; answers whether it refused.
bool Refused(const UString& name, const char* onNone, const char* onLegacy, bool refuseActive) {
    Routing::ReuseLibraryDatabase* database = Routing::ReuseLibraryDatabase::Get();
    if (name == UString(kNoSpecification)) {
        RefuseInErrorBox(UString(onNone));
        return true;
    }
    // A null onLegacy skips this test, so the database is not asked.
    if (onLegacy && database->IsLegacySpecification(name)) {
        RefuseInErrorBox(UString(onLegacy));
        return true;
    }
    // Unlike the test for "None", this one ignores case: with "Steel" active, "STEEL" is refused
    // too.
    if (refuseActive && name.CompareNoCase(database->GetSpecificationName()) == 0) {
        RefuseInErrorBox(UString("Cannot delete a specification while it's active."));
        return true;
    }
    return false;
}

// Reads the named specification from the file into specification; a name the file does not
// hold is told to the user, and answers false.
bool ReadSpecification(const UString& name, Routing::Specification& specification) {
    if (Routing::XMLSpecificationsManager::GetSpecificationByName(name, specification))
        return true;
    RefuseInErrorBox(UString::format("The specification \"%s\" cannot be read from the specification file.",
                                     name.utf8_str()));
    return false;
}

// Ends the host's special UI state however the command inside it ends.
struct SpecialMode {
    // Begin and end must stay paired, so copying is deleted: a copy would end the state a second
    // time.
    SpecialMode() { qvUIbeginSpecial(); }
    ~SpecialMode() { qvUIendSpecial(); }
    SpecialMode(const SpecialMode&) = delete;
    SpecialMode& operator=(const SpecialMode&) = delete;
};

constexpr const char* kEditLegacy =
    "Legacy specifications can only be edited from the application view file (restart is required).";

} // namespace

ReuseSpecMemberViewItem* ReuseSpecMemberViewItemFactory::Create(tag_t tag) {
    return Glue::CreateWithFactory<ReuseSpecMemberViewItem>(ReuseSpecMemberViewItemClassId, tag);
}

const char* ReuseSpecMemberViewItem::GetPaletteTitle() { return kSpecificationsTitle; }

char* ReuseSpecMemberViewItem::GetPaletteImage(int) { return SM_string_copy_persistent(kSpecificationIcon); }

const char* ReuseSpecMemberViewItem::GetIconName() { return kSpecificationIcon; }

int ReuseSpecMemberViewItem::OnDragStart(int, int*, char***, int**, void***) { return 0; }

TL_menu* ReuseSpecMemberViewItem::GetContextMenu(ToolingUI::MemberViewApp*, int, const Math::Point3*) {
    // The full menu fills the array exactly: five commands, two separators and the end entry make
    // 8. Another entry needs a larger array.
    TL_menu_entry_s entries[8];
    int n = 0;
    const auto command = [&](int action, const char* label) {
        entries[n].kind = TL_MENU_COMMAND;
        entries[n].action = action;
        entries[n].label = label;
        ++n;
    };
    const auto separator = [&] {
        entries[n].kind = TL_MENU_SEPARATOR;
        entries[n].action = kNodeMenuSeparator;
        entries[n].label = "";
        ++n;
    };
    if (!QVUI_is_da2_open() && !qvUIifSpecial()) {
        command(kSetActiveSpecificationCommand, "Set As Active Specification");
        command(kEditSpecificationCommand, "Edit Specification");
        command(kCopySpecificationCommand, "Copy && Edit Specification");
        separator();
        command(kDisplaySpecificationCommand, "Display Specification");
        separator();
        command(kDeleteSpecificationCommand, "Delete Specification");
    } else {
        command(kDisplaySpecificationCommand, "Display Specification");
    }
    // The end entry goes right after the last one used: index 7 in the full menu, index 1 in the
    // short one.
    entries[n].kind = TL_MENU_END;
    entries[n].label = "";
    return NAV_create_translated_menu(entries);
}

void ReuseSpecMemberViewItem::OnMenuCommand(ToolingUI::MemberViewApp*, int, int commandId, void*) {
    switch (commandId) {
    case kSetActiveSpecificationCommand:
        SetAsActive();
        break;
    case kEditSpecificationCommand:
        Edit();
        break;
    case kCopySpecificationCommand:
        CopyAndEdit();
        break;
    case kDisplaySpecificationCommand:
        Display();
        break;
    case kDeleteSpecificationCommand:
        Delete();
        break;
    default:
        break;
    }
}

// Does not go through Refused, so "None" and legacy names reach the database like other names.
void ReuseSpecMemberViewItem::SetAsActive() {
    const UString name = GetDescriptiveName();
    Routing::ReuseLibraryDatabase* database = Routing::ReuseLibraryDatabase::Get();
    // The labels name the active specification: they change only when the host made it so.
    if (const int status = database->SetCurrentSpecification(name); status != 0) {
        const UString reason = HostErrorText(status);
        const char* lines[] = {"The specification could not be made active:", name.utf8_str(),
                               reason.utf8_str()};
        mtErrorDialog("Specification Error", lines, 3, true, nullptr);
        return;
    }
    database->UpdateSpecificationChanged();
    // The library palette may have no root at this point; then its refresh is skipped and the
    // switch still stands.
    if (ReuseRootNode* libraryRoot = ReuseRules::GetRoutingRootNode())
        libraryRoot->RefreshRoot(libraryRoot->GetTreeList(), libraryRoot->AskItem(), nullptr);
    mtStatusAreaImmediate("");
    // The lookup can answer null, for instance when it has only just added the palette's rules.
    // There is then no row to relabel, and RebuildRootNode writes the label when the root is made.
    ToolingUI::KRUNAVRootNode* root = ReuseSpecificationRules::GetRoutingRootNode();
    auto* rootItem = root ? dynamic_cast<ReuseSpecMemberViewItem*>(root->AskObject()) : nullptr;
    if (!rootItem)
        return;
    // With "Steel" made active the label becomes "Routing Specifications (Steel)". Only the label
    // is changed: a refresh of this palette would delete its items, among them the one whose
    // command is running.
    const UString label = SpecificationsRootLabel(name);
    // The item and its row hold the text separately, so both are set; without the second step the
    // tree would go on showing the old name.
    rootItem->SetDescriptiveName(label);
    if (TL_tree_list* treeList = root->GetTreeList())
        treeList->SetItemText(root->AskItem(), 0, label);
}

// Opens the Specification dialog on the specification as the file holds it now. The active
// specification may be edited, as the last argument of Refused is false.
void ReuseSpecMemberViewItem::Edit() {
    const UString name = GetDescriptiveName();
    if (Refused(name,
                "The \"None\" specification is used to represent no specification is applied. It cannot be "
                "edited.",
                kEditLegacy, false))
        return;
    // Held by a smart pointer until the launch, so a failed read frees it on return.
    std::unique_ptr<Routing::Specification> specification(new Routing::Specification());
    if (!ReadSpecification(name, *specification))
        return;
    // From here on this method no longer frees the specification; the raw pointer goes to the
    // launched dialog.
    LaunchSpecificationDialog(specification.release());
}

// Reads the source, asks which parts the copy is to inherit, empties the others and opens the
// dialog on the result. The changes are made to the object in memory, so the source in the file is
// not touched by them.
void ReuseSpecMemberViewItem::CopyAndEdit() {
    const UString name = GetDescriptiveName();
    if (Refused(name,
                "The \"None\" specification is used to represent no specification is applied. It cannot be "
                "copied.",
                kEditLegacy, false))
        return;
    std::unique_ptr<Routing::Specification> copy(new Routing::Specification());
    if (!ReadSpecification(name, *copy))
        return;
    // Without a name the Specification dialog takes the copy for a new specification.
    copy->SetName(UString());
    SpecificationCopyOptions options;
    int answer = 0;
    {
        // The inner block ends the special state as soon as the options are answered, before the
        // Specification dialog is launched below.
        const SpecialMode special;
        answer = UIFW_create_command("Velt::RoutingUI::SpecificationCopy", nullptr, &options);
    }
    // Leaving here frees the copy through its smart pointer, and no dialog follows.
    if (answer != kAccepted)
        return;
    // The copy starts with everything that was read, so an option left on needs no step. An option
    // turned off clears its part: with only inheritBranchTable off, the branch table is replaced
    // by an empty one and the relationships, connection table and post placement stay.
    if (!options.inheritRelationships)
        copy->ClearAttributeRelationships();
    if (!options.inheritBranchTable)
        copy->SetBranchCompatibilityTable(Routing::BranchCompatibilityTable());
    if (!options.inheritConnectionTable)
        copy->SetConnectionCompatibilityTable(Routing::ConnectionCompatibilityTable());
    if (!options.inheritGenericPostPlacement)
        copy->ClearGenericPostPlacement();
    LaunchSpecificationDialog(copy.release());
}

void ReuseSpecMemberViewItem::Display() {
    const UString name = GetDescriptiveName();
    if (Refused(name,
                "The \"None\" specification is used to represent no specification is applied. It cannot be "
                "printed.",
                "Legacy specifications are defined in the application view file and cannot be displayed.",
                false))
        return;
    // A local object is enough here, as the report takes it by reference and not as a released
    // pointer; it ends with this method.
    Routing::Specification specification;
    if (!ReadSpecification(name, specification))
        return;
    DisplaySpecificationReport(specification);
}

// The one command that passes true for refuseActive, so the active specification has to be
// switched before it can be deleted.
void ReuseSpecMemberViewItem::Delete() {
    const UString name = GetDescriptiveName();
    if (Refused(
            name,
            "The \"None\" specification is used to represent no specification is applied. It cannot be "
            "deleted.",
            "Legacy specifications can only be deleted from the application view file (restart is required).",
            true))
        return;
    Routing::Specification specification;
    // Reading first means that a name no longer in the file is reported here and the delete step
    // is not started.
    if (!ReadSpecification(name, specification))
        return;
    LaunchSpecificationDelete(specification);
}

} // namespace Velt::RoutingUI
