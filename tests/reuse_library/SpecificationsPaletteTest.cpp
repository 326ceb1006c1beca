// The specifications palette as the host's navigator framework drives it: the rules registered
// once, the root labelled after the active specification, one item per specification in the
// member view, the root's menu, a refresh that rebuilds the items (and fails cleanly), and the
// items' commands with their refusals.
#include "RoutingUI_ReuseRootNode.hpp"
#include "RoutingUI_ReuseRules.hpp"
#include "RoutingUI_ReuseSpecMemberViewItem.hpp"
#include "RoutingUI_ReuseSpecNode.hpp"
#include "RoutingUI_ReuseSpecRootNode.hpp"
#include "RoutingUI_ReuseSpecificationRules.hpp"
#include "RoutingUI_SpecificationCopy.hpp"

#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "fixtures/NavigatorRules.hpp"
#include "library/ReuseLibrary.hpp"
#include "library/XMLSpecificationsManager.hpp"
#include "ui/UIFW.hpp"
#include "ui/blocks/Blocks.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Velt;
using Routing::Specification;
using RoutingUI::ReuseSpecificationRules;
using RoutingUI::ReuseSpecMemberViewItem;
using RoutingUI::ReuseSpecRootNode;

namespace {

constexpr const char* kSpecificationDialog = "Velt::RoutingUI::Specification";
constexpr const char* kSpecificationDelete = "Velt::RoutingUI::SpecificationDelete";
constexpr const char* kSpecificationCopy = "Velt::RoutingUI::SpecificationCopy";

// A specification with something in every part a copy may leave out, and a description and rule
// that it always keeps.
Specification FullSpecification(const char* name) {
    Specification specification(UString(name), 2);
    // The line break at the end is deliberate input: the display test expects the listed
    // description to stop before it.
    specification.SetDescription(UString("Saturated steam\n"));
    specification.SetRule(UString("MATERIAL"), Routing::RouteCharacteristicValue(UString("CS")));
    // One relationship with one filter. The copy test therefore expects a size of 1 or 0, and the
    // display test finds the node and the filter again as "Piping/Elbows" and "SIZE = 2, 3".
    Routing::AttributeRelationship relationship;
    relationship.SetLibraryNodeId(UString("Piping/Elbows"));
    relationship.AddFilter(UString("SIZE"), Routing::RouteCharacteristicValue::String, UString("2, 3"));
    specification.AddAttributeRelationship(relationship);
    // Neither compatibility table may be left empty. The copy test compares the tables of copy and
    // original, and with an empty original a table that was left out would still compare equal.
    Routing::ConnectionCompatibilityTable connections;
    connections.SetCompatibility(UString("FLANGE"), UString("FLANGE"));
    specification.SetConnectionCompatibilityTable(connections);
    Routing::BranchCompatibilityTable branches;
    branches.SetCompatibility(UString("4"), UString("2"));
    specification.SetBranchCompatibilityTable(branches);
    // A single placement, so that the copy test can tell inherited from left out by a size of 1 or
    // 0.
    Routing::GenericPostPlacement generic;
    generic.SetSourceNode(UString("Piping/Valves"));
    specification.AddGenericPostPlacement(generic);
    return specification;
}

// Googletest builds a new fixture for each test, so no specifications, rules or messages pass from
// one test to the next through its members. The tests that loop over a table of cases call
// hostsim::Host::reset() at the top of each round for the same reason, and go on using this host
// member afterwards.
struct SpecificationsPalette : ::testing::Test {
    hostsim::Host host;

    // The file's specifications, the active one, and the palette opened as the interface object
    // registers it.
    void OpenPalette(const std::vector<std::string>& names = {"Steam", "Water"},
                     const std::string& active = "Steam") {
        // The specifications and the active name are in place before the navigator opens, because
        // the root's label and the items are made from them when the palette is built. What a test
        // adds to the library later appears only after a refresh.
        for (const std::string& name : names)
            host.library().addSpecification(Specification(UString(name), 1));
        // The active name is set apart from the list and need not occur in it: the label test
        // passes "None" with only Steam and Water listed, and also an empty name.
        host.library().setSpecificationName(active);
        // Registered before the navigator opens, so that the navigator starts with the palette's
        // rules and can build its root.
        ReuseSpecificationRules::RegisterRulesWithKRUNAV();
        host.navigator().open({});
    }
    // Finds the palette's root by its class and not by position, since the navigator may hold
    // other roots, such as the part library's in the set-as-active test. It searches anew on each
    // call, so a root built in the meantime is found.
    TL_item Root() {
        for (TL_item item : host.navigator().roots()) {
            if (dynamic_cast<ReuseSpecRootNode*>(host.navigator().node(item)))
                return item;
        }
        // ADD_FAILURE records the failure but does not leave the test, so the caller carries on
        // with the null item.
        ADD_FAILURE() << "no specifications root";
        return TL_NULL_ITEM;
    }
    ReuseSpecRootNode* RootNode() { return dynamic_cast<ReuseSpecRootNode*>(host.navigator().node(Root())); }
    // The item that stands for the root itself, which is also the parent of the specifications'
    // items. RootNode() is dereferenced unchecked, so call this only while the palette has a root.
    ReuseSpecMemberViewItem* RootItem() {
        return dynamic_cast<ReuseSpecMemberViewItem*>(RootNode()->AskObject());
    }
    std::string RootLabel() { return host.navigator().label(Root()); }
    // The member view's items once the root is selected.
    std::vector<std::string> Members() {
        // Selecting the root is what a user's click does, and it fills the member view with the
        // root's items. The selection can hide whether a refresh showed its items by itself, so
        // the test of that reads members() directly.
        host.navigator().select(Root());
        std::vector<std::string> out;
        for (ToolingUI::MemberViewItem* member : host.navigator().members())
            out.push_back(member->GetDescriptiveName().str());
        return out;
    }
    // Gives null when the item found is not one of the palette's. A refresh deletes the items and
    // makes new ones, so a pointer from here must be fetched again after any command or call that
    // refreshes.
    ReuseSpecMemberViewItem* Member(const std::string& name) {
        host.navigator().select(Root());
        return dynamic_cast<ReuseSpecMemberViewItem*>(fixtures::MemberNamed(host, name));
    }
    std::size_t RulesOfType(int type) { return fixtures::RulesOfType(host, type); }
    // The message texts alone; tests that care about the kind or title of a message read
    // host.messages().all().
    std::vector<std::string> Shown() { return host.messages().shown(); }
};

} // namespace

// --- Registration, the root and its label --------------------------------------------------

TEST_F(SpecificationsPalette, RegisteringTwiceAddsTheRulesOnceAndNoDropHandler) {
    // 7 is the palette's rule type, the same number its items and rules report further down. The
    // check is an ASSERT because the next line takes the first create function, which must not be
    // tried if registration failed.
    ASSERT_TRUE(fixtures::RegisterTwiceWithANavigatorOpen(
        host, {6}, ReuseSpecificationRules::RegisterRulesWithKRUNAV, 7));
    EXPECT_EQ(host.navigator().createFunctions()[0].category, 6);
    EXPECT_TRUE(host.navigator().dropHandlers().empty());
    EXPECT_EQ(ReuseSpecificationRules::ThisClassId, RoutingUI::ReuseSpecificationRulesClassId);
}

TEST_F(SpecificationsPalette, ANavigatorLackingTheRulesGetsThemAndTheRootOnItsNextBuild) {
    // Nothing registers the palette's rules here before the navigator opens, so this navigator
    // starts without them.
    host.library().addSpecification(Specification(UString("Steam"), 1));
    host.navigator().open({6});
    // Asking for the root is what supplies the missing rules. The first call returns null but
    // leaves one rule of type 7 behind; the second finds that rule, still returns null, and the
    // count stays at 1 instead of rising to 2.
    EXPECT_EQ(ReuseSpecificationRules::GetRoutingRootNode(), nullptr);
    EXPECT_EQ(RulesOfType(7), 1u) << "the missing rules are added";
    EXPECT_EQ(ReuseSpecificationRules::GetRoutingRootNode(), nullptr)
        << "the framework has not built the root yet";
    EXPECT_EQ(RulesOfType(7), 1u) << "rules present are not added again";
    // A root of the palette's rule type but of another class, shown first, is not the palette's.
    TL_tree_list otherTree;
    host.navigator().addRoot(7, &otherTree, otherTree.AddItem({UString("Other")}));
    // Still null, because the root just added shares only the rule type. A search that matched on
    // type 7 alone would take it for the palette's root.
    EXPECT_EQ(ReuseSpecificationRules::GetRoutingRootNode(), nullptr);
    // The build is the step that turns the added rules into a root; from here on the lookup
    // succeeds.
    host.navigator().build();
    ToolingUI::KRUNAVRootNode* root = ReuseSpecificationRules::GetRoutingRootNode();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->ClassId(), RoutingUI::ReuseSpecRootNodeClassId);
    // The framework's own question finds the same root in the navigator it names.
    for (ToolingUI::KRUNAVRules* rules : host.navigator().current()->AskRuleList()->Rules()) {
        if (rules->AskRuleType() == 7) {
            EXPECT_EQ(rules->AskRootNode(host.navigator().current(), nullptr), root);
            // With no navigator named there is nothing to search, and the answer is null instead
            // of the root of the current navigator.
            EXPECT_EQ(rules->AskRootNode(nullptr, nullptr), nullptr);
        }
    }
}

TEST_F(SpecificationsPalette, TheSpecificationsAreShownBesideTheRootNotBelowIt) {
    OpenPalette();
    // An empty branch alone would also fit a palette without any items, so the member view is
    // checked as well: the tree shows no expander and no children, while the same root lists Steam
    // and Water beside it.
    EXPECT_FALSE(host.navigator().hasExpander(Root()));
    host.navigator().expand(Root());
    EXPECT_TRUE(host.navigator().children(Root()).empty());
    EXPECT_EQ(Members(), (std::vector<std::string>{"Steam", "Water"}));
}

TEST_F(SpecificationsPalette, TheRootIsLabelledAfterTheActiveSpecification) {
    struct Case {
        const char* name;
        std::vector<std::string> specifications;
        std::string active;
        std::string label;
    };
    // The list decides whether there are brackets, and the active name decides what is in them.
    // With no specifications the label is bare although "Steam" is set as active; with a list, the
    // name appears even if it is not listed ("None") or is empty ("()"). The percent case guards
    // against using a name as a format string, where "% S" would be read as a conversion.
    const Case cases[] = {
        {"no specifications", {}, "Steam", "Routing Specifications"},
        {"one, active", {"Steam"}, "Steam", "Routing Specifications (Steam)"},
        {"none active", {"Steam", "Water"}, "None", "Routing Specifications (None)"},
        {"no active name", {"Steam"}, "", "Routing Specifications ()"},
        {"a name with a percent", {"100% Steam"}, "100% Steam", "Routing Specifications (100% Steam)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset, the specifications of the earlier cases would stay in the library and
        // the member list would no longer equal c.specifications.
        hostsim::Host::reset();
        OpenPalette(c.specifications, c.active);
        EXPECT_EQ(RootLabel(), c.label);
        // The tree label and the root item's own name are separate values, and both have to carry
        // the active specification.
        EXPECT_EQ(RootItem()->GetDescriptiveName().str(), c.label);
        // The applications in which the root is offered. The next test relies on them: it uses 82
        // and 84 as inside and 12 as outside.
        EXPECT_EQ(RootNode()->AskApplications(), (std::vector<int>{82, 83, 84}));
        EXPECT_EQ(Members(), c.specifications);
        for (ToolingUI::MemberViewItem* member : host.navigator().members()) {
            ToolingUI::MemberViewColumn kind1{1};
            char* palette = member->AskItemText(&kind1);
            EXPECT_STREQ(palette, "Routing Specifications")
                << "column kind 1 shows the palette, not the name";
            // AskItemText hands the text over to the caller, who releases it with SM_free once the
            // comparison is done.
            SM_free(palette);
            EXPECT_EQ(member->GetPathId().str(), "");
            EXPECT_EQ(member->GetParent(), RootItem());
            EXPECT_EQ(member->GetRuleType(), 7);
        }
    }
}

TEST_F(SpecificationsPalette, OutsideTheRoutingApplicationsThereIsNoRootAndNoRefresh) {
    // The application is set before the palette opens, so the rules are registered but the build
    // makes no root. Switching to 82 and building again then brings the root up without a new
    // registration.
    host.navigator().setApplication(12);
    OpenPalette();
    EXPECT_TRUE(host.navigator().roots().empty());
    host.navigator().setApplication(82);
    host.navigator().build();
    const std::string before = RootLabel();
    host.library().addSpecification(Specification(UString("Glycol")));
    // The root built under 82 is still there, yet a refresh asked for under 12 does nothing:
    // Glycol is already in the library and the list stays at two. The same call under 84 picks it
    // up and gives three.
    host.navigator().setApplication(12);
    ReuseSpecificationRules::UpdateNavigator();
    EXPECT_EQ(Members(), (std::vector<std::string>{"Steam", "Water"}));
    host.navigator().setApplication(84);
    ReuseSpecificationRules::UpdateNavigator();
    EXPECT_EQ(Members(), (std::vector<std::string>{"Steam", "Water", "Glycol"}));
}

// --- Refresh -------------------------------------------------------------------------------

TEST_F(SpecificationsPalette, ARefreshMakesNewItemsAndShowsThemInTheMemberView) {
    OpenPalette();
    // The root is selected before the refresh, so the member view is already showing the items
    // that are about to be replaced.
    host.navigator().select(Root());
    // The baseline counts the two items of Steam and Water. After the refresh there are three new
    // ones, so deleting the old pair gives a rise of 1; keeping the pair alive would give a rise
    // of 3.
    const std::size_t liveBefore = host.om().liveObjects();
    host.library().addSpecification(Specification(UString("Glycol")));
    // The active name is changed in the library directly and not through the item's command, so
    // the new label can only come from the refresh.
    host.library().setSpecificationName("Glycol");
    ReuseSpecificationRules::UpdateNavigator();
    EXPECT_EQ(RootLabel(), "Routing Specifications (Glycol)");
    EXPECT_EQ(host.om().liveObjects(), liveBefore + 1) << "the old items went, one more came";
    // Members() is avoided here because it selects the root and would fill the view itself.
    // Reading the view as it stands shows that the refresh put the new items there.
    std::vector<std::string> shown;
    for (ToolingUI::MemberViewItem* member : host.navigator().members())
        shown.push_back(member->GetDescriptiveName().str());
    EXPECT_EQ(shown, (std::vector<std::string>{"Steam", "Water", "Glycol"}));
    // The title of the member view repeats the root's label, so it has to follow a change of the
    // active specification too.
    EXPECT_EQ(host.navigator().current()->GetBrowseView()->AskTitle().str(),
              "Member Select - Routing Specifications (Glycol)");
    EXPECT_FALSE(RootNode()->GetInRefresh());
}

TEST_F(SpecificationsPalette, AnEmptyDatabaseKeepsTheOldItemsLeftAsTheyWere) {
    OpenPalette();
    // A missing file does not count as a refresh error: the refresh returns normally, without an
    // exception, and the label falls back to the bare palette name, as it does for an empty list.
    host.library().setSpecificationFileAccess(host::SpecificationsFileState::Access::Missing);
    ReuseSpecificationRules::UpdateNavigator();
    EXPECT_EQ(RootLabel(), "Routing Specifications");
    EXPECT_TRUE(Members().empty()) << "the refresh deleted the items and made none";
}

TEST_F(SpecificationsPalette, ARefreshErrorIsRaisedAgainWithTheRefreshFlagCleared) {
    OpenPalette();
    // The failure is armed for the next call only. The first refresh meets it, and the second one
    // at the end of the test goes through and brings both items back.
    host.failures().raiseNext("Routing::ReuseLibraryDatabase::GetSpecificationNames", 1525001, "no file");
    try {
        ReuseSpecificationRules::UpdateNavigator();
        ADD_FAILURE() << "the refresh error was swallowed";
    } catch (const Error::Exception& e) {
        // The stem is that of the root node and not of the database call that failed: the node
        // catches the error, cleans up and raises it again under its own name, keeping the code.
        EXPECT_EQ(e.Stem(), "RoutingUI_ReuseSpecRootNode");
        EXPECT_EQ(e.Code(), 1525001);
    }
    // The flag has to be cleared on the failing path as well, otherwise the node would go on
    // behaving as if a refresh were under way.
    EXPECT_FALSE(RootNode()->GetInRefresh());
    // A click on the root afterwards is the framework's own.
    EXPECT_TRUE(Members().empty());
    ReuseSpecificationRules::UpdateNavigator();
    EXPECT_EQ(Members(), (std::vector<std::string>{"Steam", "Water"}));
}

// --- The root's menu -----------------------------------------------------------------------

TEST_F(SpecificationsPalette, BothRootCommandsAreGreyedUnderANavigatorDialog) {
    OpenPalette();
    EXPECT_EQ(host.navigator().contextMenu(Root()),
              (std::vector<std::string>{"Create New Specification", "---", "Reload Specifications"}));
    // Under a navigator dialog both commands keep their place in the menu and are greyed. The
    // items' menu works differently: there the commands that are not available are left out.
    host.navigator().setDialogActive(true);
    EXPECT_EQ(host.navigator().contextMenu(Root()),
              (std::vector<std::string>{"Create New Specification (greyed)", "---",
                                        "Reload Specifications (greyed)"}));
}

TEST_F(SpecificationsPalette, ReloadRebuildsTheItemsFromTheDatabase) {
    OpenPalette();
    // Added after the palette was built, so only a rebuild can show it; selecting the root alone
    // would still list the two earlier items.
    host.library().addSpecification(Specification(UString("Glycol")));
    host.navigator().menuCommand(Root(), RoutingUI::kReloadSpecificationsCommand);
    EXPECT_EQ(Members(), (std::vector<std::string>{"Steam", "Water", "Glycol"}));
    EXPECT_TRUE(host.library().reloads().empty()) << "the part library is not reloaded";
}

TEST_F(SpecificationsPalette, CreateNewSpecificationOpensTheDialogOnAnEmptySpecification) {
    OpenPalette();
    // The name marks a dialog that never opened. Starting from a default Specification would let
    // the final comparison pass even if the command did nothing.
    Specification received(UString("not called"));
    host.user().standIn(kSpecificationDialog, [&](void* initObject, void* initData) {
        EXPECT_EQ(initObject, nullptr);
        // The specification is copied out while the dialog is running, because the pointer is only
        // lent to it for that time.
        received = *static_cast<Specification*>(initData);
        return 0;
    });
    host.navigator().menuCommand(Root(), RoutingUI::kCreateSpecificationCommand);
    // The dialog is opened from the event loop, so the loop has to run before the received
    // specification is looked at.
    host.globalUi().runEventLoop();
    EXPECT_EQ(received, Specification());
}

// --- The items' menu and commands ----------------------------------------------------------

TEST_F(SpecificationsPalette, UnderAGlobalDialogOnlyDisplayIsOffered) {
    OpenPalette();
    ReuseSpecMemberViewItem* steam = Member("Steam");
    EXPECT_EQ(host.navigator().memberMenu(steam),
              (std::vector<std::string>{"Set As Active Specification", "Edit Specification",
                                        "Copy && Edit Specification", "---", "Display Specification", "---",
                                        "Delete Specification"}));
    // An open global dialog and the special mode are two separate states, and each alone cuts the
    // menu down to Display. The first is switched off before the second is set, so that neither
    // check leans on the other.
    host.globalUi().setGlobalDialogOpen(true);
    EXPECT_EQ(host.navigator().memberMenu(steam), (std::vector<std::string>{"Display Specification"}));
    host.globalUi().setGlobalDialogOpen(false);
    host.globalUi().setSpecial(true);
    EXPECT_EQ(host.navigator().memberMenu(steam), (std::vector<std::string>{"Display Specification"}));
    host.globalUi().setSpecial(false);
    EXPECT_EQ(steam->OnDragStart(0, nullptr, nullptr, nullptr, nullptr), 0);
}

// Each command against each kind of name: the reserved "None" (exactly), a legacy specification,
// the active one named in another letter case, one the file cannot read, and an ordinary one.
TEST_F(SpecificationsPalette, TheCommandsRefuseWhatTheyMustNotTouch) {
    // The common beginning of the refusals for "None"; each case adds its own last word. Copying
    // has no legacy text of its own and answers with the one for editing, since a copy is edited
    // as well.
    const std::string none =
        "The \"None\" specification is used to represent no specification is applied. It cannot be ";
    const std::string editLegacy =
        "Legacy specifications can only be edited from the application view file (restart is required).";
    const std::string deleteLegacy =
        "Legacy specifications can only be deleted from the application view file (restart is required).";
    const std::string unreadable = "The specification \"Ghost\" cannot be read from the specification file.";
    struct Case {
        const char* item;
        int command;
        std::string refusal; // empty: the command goes on
    };
    // The cases also fix how names are compared. "None" is reserved only in that spelling: "none"
    // passes that check and fails later because the file has no such entry. The active name is
    // compared without regard to letter case, so "STEAM" cannot be deleted while "Steam" is
    // active, and reading ignores case too, so editing "STEAM" goes on.
    const Case cases[] = {
        {"None", RoutingUI::kEditSpecificationCommand, none + "edited."},
        {"None", RoutingUI::kDeleteSpecificationCommand, none + "deleted."},
        {"Old Water", RoutingUI::kEditSpecificationCommand, editLegacy},
        {"Old Water", RoutingUI::kDeleteSpecificationCommand, deleteLegacy},
        {"STEAM", RoutingUI::kDeleteSpecificationCommand, "Cannot delete a specification while it's active."},
        {"STEAM", RoutingUI::kEditSpecificationCommand, ""},
        {"Ghost", RoutingUI::kEditSpecificationCommand, unreadable},
        {"Ghost", RoutingUI::kDeleteSpecificationCommand, unreadable},
        {"Water", RoutingUI::kEditSpecificationCommand, ""},
        {"Water", RoutingUI::kDeleteSpecificationCommand, ""},
        {"none", RoutingUI::kEditSpecificationCommand,
         "The specification \"none\" cannot be read from the specification file."},
        {"None", RoutingUI::kCopySpecificationCommand, none + "copied."},
        {"None", RoutingUI::kDisplaySpecificationCommand, none + "printed."},
        {"Old Water", RoutingUI::kCopySpecificationCommand, editLegacy},
        {"Old Water", RoutingUI::kDisplaySpecificationCommand,
         "Legacy specifications are defined in the application view file and cannot be displayed."},
        {"Ghost", RoutingUI::kCopySpecificationCommand, unreadable},
        {"Ghost", RoutingUI::kDisplaySpecificationCommand, unreadable},
        {"STEAM", RoutingUI::kCopySpecificationCommand, ""},
        {"STEAM", RoutingUI::kDisplaySpecificationCommand, ""},
        {"Water", RoutingUI::kCopySpecificationCommand, ""},
        {"Water", RoutingUI::kDisplaySpecificationCommand, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + std::to_string(c.command));
        hostsim::Host::reset();
        // Both entries have to be in the library before the palette opens, because Member() looks
        // for their items in the list built then.
        host.library().setListsNoneSpecification(true);
        host.library().addLegacySpecification("Old Water");
        OpenPalette({"Steam", "Water"}, "Steam");
        // The names the file does not hold as given stand on the item of another.
        const std::string name = c.item;
        const bool listed = name == "None" || name == "Old Water" || name == "Water";
        ReuseSpecMemberViewItem* item = Member(listed ? name : "Water");
        ASSERT_NE(item, nullptr);
        // The commands act on the name the item carries. Ghost, STEAM and none have no item of
        // their own, so Water's item is renamed to them; for a listed name this sets the name it
        // already has.
        item->SetDescriptiveName(UString(name));
        int dialogs = 0;
        // The edit and delete dialogs share one counter, so a command that goes on must give
        // exactly 1, whichever dialog it opens. The comma expression counts the call and then
        // returns 0.
        host.user().standIn(kSpecificationDialog, [&](void*, void*) { return ++dialogs, 0; });
        host.user().standIn(kSpecificationDelete, [&](void*, void*) { return ++dialogs, 0; });
        // -2 is what the real copy dialog returns when OK is pressed. The copy command therefore
        // goes on to the Specification dialog, and it is that one which is counted, not the copy
        // dialog.
        host.user().standIn(kSpecificationCopy, [&](void*, void*) { return -2; });
        const std::size_t filesBefore = host.library().specifications().size();
        host.navigator().memberCommand(item, c.command);
        host.globalUi().runEventLoop();
        const bool display = c.command == RoutingUI::kDisplaySpecificationCommand;
        if (c.refusal.empty()) {
            EXPECT_TRUE(Shown().empty());
            // Display is the one command here that opens no dialog and writes to the listing
            // instead: 0 dialogs and a listing, against 1 dialog and an empty listing for the
            // others.
            EXPECT_EQ(dialogs, display ? 0 : 1);
            EXPECT_EQ(host.messages().listing().empty(), !display);
        } else {
            // Exactly one message, checked with ASSERT because the lines below read the first
            // entry.
            ASSERT_EQ(host.messages().all().size(), 1u);
            EXPECT_EQ(host.messages().all()[0].kind, "error");
            EXPECT_EQ(host.messages().all()[0].title, "Specification Error");
            EXPECT_EQ(Shown()[0], c.refusal);
            EXPECT_EQ(dialogs, 0);
            EXPECT_TRUE(host.messages().listing().empty());
        }
        EXPECT_FALSE(host.globalUi().special());
        EXPECT_EQ(host.library().specifications().size(), filesBefore);
    }
}

TEST_F(SpecificationsPalette, EditOpensTheDialogOnTheSpecificationReadFromTheFile) {
    OpenPalette();
    Specification stored(UString("Water"), 4);
    // Stored after the palette was built, so the Water item is older than this rule. Receiving the
    // rule in the dialog shows that the command reads the specification when it runs and does not
    // rely on what the item was made from.
    stored.SetRule(UString("MATERIAL"), Routing::RouteCharacteristicValue(UString("PVC")));
    host.library().addSpecification(stored);
    Specification received;
    host.user().standIn(kSpecificationDialog, [&](void*, void* initData) {
        received = *static_cast<Specification*>(initData);
        return 0;
    });
    host.navigator().memberCommand(Member("Water"), RoutingUI::kEditSpecificationCommand);
    host.globalUi().runEventLoop();
    EXPECT_EQ(received, stored);
}

TEST_F(SpecificationsPalette, SetAsActiveRelabelsTheRootAndRefreshesThePartLibrary) {
    // Registered before the navigator opens, so that the same navigator holds the part library's
    // root next to the palette's.
    RoutingUI::ReuseRules::RegisterRulesWithKRUNAV();
    OpenPalette();
    RoutingUI::ReuseRootNode* libraryRoot = RoutingUI::ReuseRules::GetRoutingRootNode();
    ASSERT_NE(libraryRoot, nullptr);
    // A refresh of the part library selects its root again, so one more selection of that root is
    // the visible sign of one refresh.
    const std::size_t refreshesBefore = host.navigator().selections(libraryRoot->AskItem());
    host.navigator().memberCommand(Member("Water"), RoutingUI::kSetActiveSpecificationCommand);
    EXPECT_EQ(host.library().specificationName(), "Water");
    EXPECT_EQ(host.library().specificationChangedNotes(), 1);
    EXPECT_EQ(RootLabel(), "Routing Specifications (Water)");
    EXPECT_EQ(RootItem()->GetDescriptiveName().str(), "Routing Specifications (Water)");
    EXPECT_EQ(host.navigator().selections(libraryRoot->AskItem()), refreshesBefore + 1)
        << "the part-library root was refreshed (and selected again)";
    EXPECT_EQ(host.messages().status(), (std::vector<std::string>{""}));
    EXPECT_EQ(Members(), (std::vector<std::string>{"Steam", "Water"})) << "the items are not rebuilt";
}

TEST_F(SpecificationsPalette, SetAsActiveTheHostRefusesChangesNoLabelAndSaysWhy) {
    OpenPalette();
    // failNext makes the call report an error code, where raiseNext in the refresh test makes it
    // throw. Label and change note come only after the host has accepted the name, so both are
    // untouched here.
    host.failures().failNext("Routing::ReuseLibraryDatabase::SetCurrentSpecification",
                             ROUTE_ERR_SPEC_UNKNOWN);
    host.navigator().memberCommand(Member("Water"), RoutingUI::kSetActiveSpecificationCommand);
    EXPECT_EQ(host.library().specificationName(), "Steam");
    EXPECT_EQ(RootLabel(), "Routing Specifications (Steam)");
    EXPECT_EQ(host.library().specificationChangedNotes(), 0);
    // The message has three parts, each on its own line: what failed, the name that was asked for
    // and the text belonging to the error code.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"The specification could not be made active:\nWater\n"
                                                 "No specification of that name is known"}));
}

TEST_F(SpecificationsPalette, NoneMayBeMadeActive) {
    host.library().setListsNoneSpecification(true);
    OpenPalette();
    // This is the only command in the item's menu that "None" accepts; edit, copy, display and
    // delete refuse it in the table above.
    host.navigator().memberCommand(Member("None"), RoutingUI::kSetActiveSpecificationCommand);
    EXPECT_EQ(host.library().specificationName(), "None");
    EXPECT_EQ(RootLabel(), "Routing Specifications (None)");
    EXPECT_TRUE(Shown().empty());
}

// --- Delete --------------------------------------------------------------------------------

TEST_F(SpecificationsPalette, DeleteConfirmedRemovesTheSpecificationAndItsItem) {
    OpenPalette();
    // on() runs the real dialog and presses the returned button, so the deletion itself is carried
    // out. standIn() would replace the dialog and remove nothing.
    host.user().on(kSpecificationDelete, [](hostsim::Dialog& dialog) {
        EXPECT_TRUE(dialog.component().ask_ui_options()->GetHideApply());
        return hostsim::Press::Ok;
    });
    host.navigator().memberCommand(Member("Water"), RoutingUI::kDeleteSpecificationCommand);
    host.globalUi().runEventLoop();
    EXPECT_EQ(host.library().specificationSaves(), (std::vector<std::string>{"remove Water"}));
    // The test asks for no refresh, so the missing item shows that a successful delete rebuilds
    // the list itself.
    EXPECT_EQ(Members(), (std::vector<std::string>{"Steam"}));
}

TEST_F(SpecificationsPalette, DeleteCancelledRemovesNothing) {
    OpenPalette();
    host.user().on(kSpecificationDelete, [](hostsim::Dialog&) { return hostsim::Press::Cancel; });
    host.navigator().memberCommand(Member("Water"), RoutingUI::kDeleteSpecificationCommand);
    host.globalUi().runEventLoop();
    EXPECT_TRUE(host.library().specificationSaves().empty());
    EXPECT_EQ(Members(), (std::vector<std::string>{"Steam", "Water"}));
}

TEST_F(SpecificationsPalette, AFailedDeleteIsToldAndKeepsTheDialog) {
    OpenPalette();
    // Protected only after the palette is open. The file can still be read, so the command gets as
    // far as its dialog and fails on writing.
    host.library().setSpecificationFileAccess(host::SpecificationsFileState::Access::WriteProtected);
    int answers = 0;
    // The answers queued with next() are used ahead of the standing one from on(): first OK, which
    // the protected file refuses, then Cancel. Two answers mean the dialog stayed up after the
    // refusal; had OK closed it, the count would be 1.
    host.user().on(kSpecificationDelete, [&](hostsim::Dialog&) { return ++answers, hostsim::Press::Ok; });
    host.user().next(kSpecificationDelete, [&](hostsim::Dialog&) { return ++answers, hostsim::Press::Ok; });
    host.user().next(kSpecificationDelete,
                     [&](hostsim::Dialog&) { return ++answers, hostsim::Press::Cancel; });
    host.navigator().memberCommand(Member("Water"), RoutingUI::kDeleteSpecificationCommand);
    host.globalUi().runEventLoop();
    EXPECT_EQ(answers, 2) << "the refused OK left the dialog up; the user cancelled";
    ASSERT_FALSE(host.messages().all().empty());
    // The failure arises inside the dialog and is reported as a framework error, unlike the
    // refusals made before a dialog opens, whose kind is "error".
    EXPECT_EQ(host.messages().all()[0].kind, "framework error");
    EXPECT_EQ(Shown()[0], "The specification \"Water\" could not be deleted from the XML file: "
                          "The specification file is write protected");
    EXPECT_NE(host.library().specification("Water"), nullptr);
    EXPECT_EQ(Members(), (std::vector<std::string>{"Steam", "Water"}));
}

// --- Copy && Edit --------------------------------------------------------------------------

// The copy keeps what the user chose to inherit (and always its description and rules), loses
// its name, and goes to the Specification dialog as a new specification.
TEST_F(SpecificationsPalette, CopyAndEditKeepsWhatTheUserChoseToInherit) {
    struct Case {
        const char* name;
        std::vector<const char*> toggled; // the toggles the user switches on
        bool relationships, branches, connections, generic;
    };
    // Each toggle is tried alone, and then none and all of them, so that a toggle tied to the
    // wrong part shows up. m_inheritGenderTable is the one that governs the connection table. The
    // ids are looked up as strings in the dialog and have to keep this spelling.
    const Case cases[] = {
        {"all off", {}, false, false, false, false},
        {"filters", {"m_inheritRelationships"}, true, false, false, false},
        {"branch table", {"m_inheritBranchTable"}, false, true, false, false},
        {"connection table", {"m_inheritGenderTable"}, false, false, true, false},
        {"generic post placement", {"m_ingeritGenericPP"}, false, false, false, true},
        {"all on",
         {"m_inheritRelationships", "m_inheritBranchTable", "m_inheritGenderTable", "m_ingeritGenericPP"},
         true,
         true,
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        OpenPalette();
        const Specification original = FullSpecification("Steam");
        // Takes the place of the plain Steam that OpenPalette stored, so that there is something
        // in each part to inherit or leave out.
        host.library().addSpecification(original);
        // Measured after the original is stored, so that whatever is left over at the end can only
        // come from the copy.
        const std::size_t outstanding = host.memory().outstanding();
        host.user().on(kSpecificationCopy, [&](hostsim::Dialog& dialog) {
            EXPECT_TRUE(host.globalUi().special());
            EXPECT_TRUE(dialog.component().ask_ui_options()->GetHideApply());
            // All four toggles have to start switched off: the cases name only those to switch on,
            // and the "all off" case touches none.
            for (const char* toggle : {"m_inheritRelationships", "m_inheritBranchTable",
                                       "m_inheritGenderTable", "m_ingeritGenericPP"})
                EXPECT_FALSE(static_cast<UICOMP_toggle&>(dialog.child(toggle).component()).ask_value())
                    << toggle;
            for (const char* toggle : c.toggled)
                dialog.child(toggle).toggle(true);
            return hostsim::Press::Ok;
        });
        Specification received(UString("not opened"));
        host.user().standIn(kSpecificationDialog, [&](void*, void* initData) {
            received = *static_cast<Specification*>(initData);
            return 0;
        });
        host.navigator().memberCommand(Member("Steam"), RoutingUI::kCopySpecificationCommand);
        // The copy dialog has run and closed inside memberCommand, so the special mode is already
        // over here, although the Specification dialog opens only in the event loop that follows.
        EXPECT_FALSE(host.globalUi().special());
        host.globalUi().runEventLoop();
        EXPECT_EQ(received.GetName(), UString()) << "a new specification needs a new name";
        EXPECT_EQ(received.GetDescription(), original.GetDescription());
        EXPECT_EQ(received.GetRules(), original.GetRules());
        EXPECT_EQ(received.GetDiscipline(), original.GetDiscipline());
        EXPECT_EQ(received.GetAttributeRelationships().size(), c.relationships ? 1u : 0u);
        // Equality says whether the table was inherited, and the emptiness check below it says
        // that otherwise nothing at all was kept. A half-copied table would be unequal and still
        // not empty.
        EXPECT_EQ(received.GetBranchCompatibilityTable() == original.GetBranchCompatibilityTable(),
                  c.branches);
        EXPECT_EQ(received.GetBranchCompatibilityTable().GetTableDefinition().empty(), !c.branches);
        EXPECT_EQ(received.GetConnectionCompatibilityTable() == original.GetConnectionCompatibilityTable(),
                  c.connections);
        EXPECT_EQ(received.GetConnectionCompatibilityTable().GetTableDefinition().empty(), !c.connections);
        EXPECT_EQ(received.GetGenericPostPlacement().size(), c.generic ? 1u : 0u);
        EXPECT_EQ(*host.library().specification("Steam"), original) << "the file is not changed";
        // The copy has to outlive the command, since the Specification dialog works on it from the
        // event loop. That is why the count is compared only after the loop has run.
        EXPECT_EQ(host.memory().outstanding(), outstanding) << "the copy was freed with the dialog";
    }
}

TEST_F(SpecificationsPalette, CopyCancelledOpensNoDialogAndFreesTheCopy) {
    OpenPalette();
    const std::size_t outstanding = host.memory().outstanding();
    host.user().on(kSpecificationCopy, [](hostsim::Dialog& dialog) {
        // A toggle is switched on before cancelling, to show that the choice has no effect without
        // OK.
        dialog.child("m_inheritRelationships").toggle(true);
        return hostsim::Press::Cancel;
    });
    host.navigator().memberCommand(Member("Steam"), RoutingUI::kCopySpecificationCommand);
    // The event loop is not run here: an empty queue already shows that no Specification dialog
    // was asked for, and the copy must be freed by the time the command returns.
    EXPECT_EQ(host.globalUi().waiting(), 0u) << "no Specification dialog";
    EXPECT_FALSE(host.globalUi().special());
    EXPECT_EQ(host.memory().outstanding(), outstanding);
}

TEST_F(SpecificationsPalette, CopyEndsTheSpecialModeAndFreesTheCopyWhenTheDialogRaises) {
    OpenPalette();
    const std::size_t outstanding = host.memory().outstanding();
    host.user().standIn(kSpecificationCopy,
                        [](void*, void*) -> int { throw Error::Exception("copy", 1, 1525001, "broken"); });
    // The command does not swallow the error. It passes through to the caller, and on the way out
    // the special mode is ended, the copy is freed and nothing is queued.
    EXPECT_THROW(host.navigator().memberCommand(Member("Steam"), RoutingUI::kCopySpecificationCommand),
                 Error::Exception);
    EXPECT_FALSE(host.globalUi().special());
    EXPECT_EQ(host.globalUi().waiting(), 0u);
    EXPECT_EQ(host.memory().outstanding(), outstanding);
}

// --- Display -------------------------------------------------------------------------------

TEST_F(SpecificationsPalette, DisplayListsTheReportOfTheStoredSpecification) {
    OpenPalette();
    // Stored after the palette was built, so the report must come from the file as it is when the
    // command runs. No event loop is needed, because the listing is written within the command.
    host.library().addSpecification(FullSpecification("Steam"));
    host.navigator().memberCommand(Member("Steam"), RoutingUI::kDisplaySpecificationCommand);
    const std::vector<std::string>& listing = host.messages().listing();
    ASSERT_GE(listing.size(), 5u);
    // The position of each line is part of the check: name, description, then the library node at
    // index 3 and its filter at index 5. The lines at 2 and 4 are not looked at.
    EXPECT_EQ(listing[0], "Specification Name: Steam");
    EXPECT_EQ(listing[1], "Specification Description: Saturated steam") << "its line break ends the line";
    EXPECT_EQ(listing[3], "Filter For Library Node: Piping/Elbows");
    EXPECT_EQ(listing[5], "          SIZE = 2, 3");
}

// --- The dialogs on their own ------------------------------------------------------------

TEST_F(SpecificationsPalette, TheCopyDialogWritesEachToggleIntoItsOwnFlag) {
    struct Case {
        const char* toggle;
        RoutingUI::SpecificationCopyOptions expected;
    };
    // The values follow the member order of SpecificationCopyOptions, where the branch table comes
    // first and the relationships second. The table of the copy test above has those two the other
    // way round.
    const Case cases[] = {
        {"m_inheritBranchTable", {true, false, false, false}},
        {"m_inheritRelationships", {false, true, false, false}},
        {"m_inheritGenderTable", {false, false, true, false}},
        {"m_ingeritGenericPP", {false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toggle);
        // Fresh options for each case. All flags have to start out false, since the expected
        // record has only the toggled one set.
        RoutingUI::SpecificationCopyOptions options;
        host.user().next(kSpecificationCopy, [&](hostsim::Dialog& dialog) {
            dialog.child(c.toggle).toggle(true);
            return hostsim::Press::Ok;
        });
        // Called directly, the dialog runs to its end before the call returns, so the flags can be
        // read at once. It writes through the pointer it is given, so the options have to live
        // until then; -2 is the result for OK.
        EXPECT_EQ(UIFW_create_command(kSpecificationCopy, nullptr, &options), -2);
        // All four flags are compared in each case, so a toggle that also sets a neighbour's flag
        // is caught.
        EXPECT_EQ(options.inheritBranchTable, c.expected.inheritBranchTable);
        EXPECT_EQ(options.inheritRelationships, c.expected.inheritRelationships);
        EXPECT_EQ(options.inheritConnectionTable, c.expected.inheritConnectionTable);
        EXPECT_EQ(options.inheritGenericPostPlacement, c.expected.inheritGenericPostPlacement);
    }
}

TEST_F(SpecificationsPalette, TheCopyAndDeleteDialogsShowTheirTexts) {
    RoutingUI::SpecificationCopyOptions options;
    // The answer is queued before the dialog is created, and the checks sit inside it because the
    // dialog's blocks can be asked only while it is open.
    host.user().next(kSpecificationCopy, [](hostsim::Dialog& dialog) {
        EXPECT_EQ(dialog.component().ask_title(), UString("Specification Copy"));
        EXPECT_EQ(static_cast<UICOMP_label&>(dialog.child("m_label").component()).ask_text(),
                  UString("Choose the data to copy to the new specification."));
        const std::pair<const char*, const char*> titles[] = {
            {"m_group", "Inheritance Options"},
            {"m_inheritRelationships", "Inherit Attribute Filters"},
            {"m_inheritBranchTable", "Inherit Branch Compatibility Table"},
            {"m_inheritGenderTable", "Inherit Connection Compatibility Table"},
            {"m_ingeritGenericPP", "Inherit Generic Post Placement"},
        };
        for (const auto& [block, text] : titles) {
            UString title;
            UI::FW::AskStringProperty(&dialog.child(block).component(), "Title", &title);
            EXPECT_EQ(title.str(), text) << block;
        }
        // The group's members are compared in order and by address, so this fixes the order of the
        // blocks in the dialog as well as their presence: the label first, then the four toggles.
        std::vector<const UICOMP*> members;
        for (const char* member : {"m_label", "m_inheritRelationships", "m_inheritBranchTable",
                                   "m_inheritGenderTable", "m_ingeritGenericPP"})
            members.push_back(&dialog.child(member).component());
        const auto& group = static_cast<UICOMP_group&>(dialog.child("m_group").component()).ask_members();
        EXPECT_EQ(std::vector<const UICOMP*>(group.begin(), group.end()), members);
        return hostsim::Press::Cancel;
    });
    UIFW_create_command(kSpecificationCopy, nullptr, &options);
    // A specification in memory only, which the library does not hold. The dialog is cancelled, so
    // nothing is looked up or removed.
    Specification doomed(UString("Steam"));
    host.user().next(kSpecificationDelete, [](hostsim::Dialog& dialog) {
        EXPECT_EQ(dialog.component().ask_title(), UString("Specification Delete"));
        EXPECT_EQ(static_cast<UICOMP_label&>(dialog.child("m_label").component()).ask_text(),
                  UString("Are you sure you want to delete the selected specification?"));
        EXPECT_TRUE(dialog.component().ask_ui_options()->GetHideApply());
        UString title;
        UI::FW::AskStringProperty(&dialog.child("m_group").component(), "Title", &title);
        EXPECT_EQ(title.str(), "Delete Confirmation");
        const auto& group = static_cast<UICOMP_group&>(dialog.child("m_group").component()).ask_members();
        // The confirmation group holds the question and nothing else; another block added to it
        // would make this comparison fail.
        EXPECT_EQ(std::vector<const UICOMP*>(group.begin(), group.end()),
                  std::vector<const UICOMP*>{&dialog.child("m_label").component()});
        return hostsim::Press::Cancel;
    });
    UIFW_create_command(kSpecificationDelete, nullptr, &doomed);
}

// With their data the dialogs open at any checking level.
TEST_F(SpecificationsPalette, TheCopyAndDeleteDialogsOpenOnTheirDataAtAnyCheckingLevel) {
    for (int level : {0, 1}) {
        SCOPED_TRACE(level);
        host.setCheckingLevel(level);
        int opened = 0;
        RoutingUI::SpecificationCopyOptions options;
        Specification doomed(UString("Steam"));
        // One answer is queued for each dialog and each raises the counter, so 2 means that both
        // opened. Cancel keeps the delete dialog away from the file.
        for (const char* dialog : {kSpecificationCopy, kSpecificationDelete})
            host.user().next(dialog, [&](hostsim::Dialog&) { return ++opened, hostsim::Press::Cancel; });
        UIFW_create_command(kSpecificationCopy, nullptr, &options);
        UIFW_create_command(kSpecificationDelete, nullptr, &doomed);
        EXPECT_EQ(opened, 2);
    }
}

// A dialog without its record or specification does not open, whatever the checking level.
TEST_F(SpecificationsPalette, TheCopyAndDeleteDialogsRefuseToOpenWithoutTheirData) {
    for (int level : {0, 1}) {
        for (const char* dialog : {kSpecificationCopy, kSpecificationDelete}) {
            SCOPED_TRACE(std::string(dialog) + " at level " + std::to_string(level));
            hostsim::Host::reset();
            // Set after the reset, so that the level applies to the host the dialog is about to
            // run in.
            host.setCheckingLevel(level);
            try {
                UIFW_create_command(dialog, nullptr, nullptr);
                // Reached only if the dialog opened without its data; the exception normally
                // leaves the block on the line before.
                ADD_FAILURE() << "the dialog opened";
            } catch (const Error::Exception& e) {
                // The exact code is fixed only for level 0. At level 1 the test asks just that an
                // exception comes, with a stem from the dialog's own code.
                if (level == 0) {
                    EXPECT_EQ(e.Code(), ROUTE_ERR_SPEC_DIALOG_WITHOUT_DATA);
                }
                // A part of the stem is enough, because this beginning is common to the copy and
                // the delete dialog and the loop runs both.
                EXPECT_NE(e.Stem().find("RoutingUI_Specification"), std::string::npos);
            }
            EXPECT_TRUE(host.library().specificationSaves().empty());
        }
    }
}
