// The part-library navigator as the host's navigator framework drives it: the rules registered
// once, the root found, the tree built from the library database level by level, the members
// beside each node, the menus of the root, the nodes and the members, a refresh that rebuilds the
// tree (and fails cleanly), the library search opened for a node, drags of each kind of member and
// the listings of part attributes.
#include "RoutingUI_ReuseMemberViewItem.hpp"
#include "RoutingUI_ReuseNode.hpp"
#include "RoutingUI_ReuseRootNode.hpp"
#include "RoutingUI_ReuseRules.hpp"
#include "RoutingUI_ReuseSpecificationRules.hpp"

#include "RoutingUI_Utilities.hpp"

#include "control/browse_control.hpp"
#include "control/hostsim.hpp"
#include "fixtures/NavigatorRules.hpp"
#include "library/ReuseDragDrop.hpp"
#include "library/ReuseLibrary.hpp"
#include "ui/GlobalDialog.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Velt;
using RoutingUI::ReuseMemberViewItem;
using RoutingUI::ReuseRootNode;
using RoutingUI::ReuseRules;
using RoutingUI::ReuseSpecificationRules;

namespace {

// Every value goes in as text, the size too, so a row holds "2" and not the integer 2. Tests that
// look a row up again either build it with this helper or take it back from the node with
// GetRowData.
Routing::CharxMap Row(const std::string& partName, const std::string& partNumber, const std::string& size) {
    Routing::CharxMap row;
    row[UString("PART_NAME")] = Routing::RouteCharacteristicValue(UString(partName));
    row[UString("PART_NUMBER")] = Routing::RouteCharacteristicValue(UString(partNumber));
    row[UString("SIZE")] = Routing::RouteCharacteristicValue(UString(size));
    return row;
}

// gtest makes a new fixture object for each test, so host, library and tree start afresh and a
// test may change them freely. The node pointers are borrowed from the library tree: the fixture
// never deletes them, and tests compare them by address with what the navigator hands back.
struct PartLibraryNavigatorTest : ::testing::Test {
    hostsim::Host host;
    Routing::ReuseNode* piping = nullptr;
    Routing::ReuseNode* elbows = nullptr;
    Routing::ReuseNode* valves = nullptr;
    Routing::ReuseNode* gate = nullptr;
    Routing::ReuseNode* electrical = nullptr;
    Routing::ReuseNode* bare = nullptr;

    // The order of the calls fixes the order the tests expect in the tree, and several tests index
    // into it. The nodes differ on purpose: Elbows has rows but no children, Valves a child but no
    // rows, Empty and Bare neither. Empty lies below a discipline and Bare is a discipline itself,
    // which decides whether such a node is shown. Electrical alone has a file-select filter.
    void SetUp() override {
        Routing::ReuseNode* master = host.library().root();
        piping = master->AddChild(UString("Piping"), 0);
        piping->SetBitmap(UString("piping_bmp"));
        elbows = piping->AddChild(UString("Elbows"), 0);
        elbows->SetBitmap(UString("elbow_bmp"));
        elbows->AddRow(Row("elbow_90", "E-90", "2"));
        // It shares its part name with the row before, so the two can be told apart by part number
        // and size only, while both resolve to the same part file.
        elbows->AddRow(Row("elbow_90", "E-90-3", "3"));
        elbows->AddRow(Row("elbow_45", "E-45", "2"));
        piping->AddChild(UString("Empty"), 0);
        valves = piping->AddChild(UString("Valves"), 0);
        gate = valves->AddChild(UString("Gate"), 0);
        gate->AddRow(Row("gate_valve", "GV-1", "4"));
        electrical = master->AddChild(UString("Electrical"), 0);
        electrical->SetFileSelectFilter(UString("*.wire"));
        electrical->AddRow(Row("connector", "C-1", "1"));
        bare = master->AddChild(UString("Bare"), 0);
        // The three nodes become the top level of the tree in this order: index 0 is Piping, 1 is
        // Electrical, 2 is Bare.
        host.library().setDisciplineStartNodes({piping, electrical, bare});
        // The connector and the gate valve are given no path here, so the path part of their
        // members stays empty, as in "C-1 | ".
        host.partFiles().setFullPath("elbow_90", "/lib/elbow_90.prt");
        host.partFiles().setFullPath("elbow_45", "/lib/elbow_45.prt");
    }

    // The rules registered as the interface object does, then the palette opened.
    void OpenPalette() {
        // Registration has to come first: the palette is opened with an empty list of rule types,
        // so its rules come from the create function registered here. Tests that call this helper
        // in a loop depend on a repeated registration adding nothing.
        ReuseRules::RegisterRulesWithKRUNAV();
        host.navigator().open({});
    }
    // The root is looked up by its label at each call instead of being kept, so tests can use it
    // again after a reload or after the palette was opened anew.
    TL_item Root() { return host.navigator().find("Routing Part Library"); }
    // The cast gives null when the root's node is of another class, so a test that goes through
    // this helper also depends on the library's own root class.
    ReuseRootNode* RootNode() { return dynamic_cast<ReuseRootNode*>(host.navigator().node(Root())); }
    std::vector<std::string> Labels(const std::vector<TL_item>& items) {
        std::vector<std::string> out;
        for (TL_item item : items)
            out.push_back(host.navigator().label(item));
        return out;
    }
    // The members shown for the item once it is selected: descriptive name and path id.
    std::vector<std::string> MembersOf(TL_item item) {
        // Selecting is what brings up the members, so this helper changes state: it moves the
        // selection and adds to the item's selection count. Tests that count selections have to
        // allow for it.
        host.navigator().select(item);
        std::vector<std::string> out;
        for (ToolingUI::MemberViewItem* member : host.navigator().members())
            out.push_back(member->GetDescriptiveName().str() + " | " + member->GetPathId().str());
        return out;
    }
    // The search runs over the members currently shown, so the node that owns the member has to be
    // selected first. The result is null if the member found is not of the part-library class.
    ReuseMemberViewItem* Member(const std::string& name) {
        return dynamic_cast<ReuseMemberViewItem*>(fixtures::MemberNamed(host, name));
    }
    std::size_t RulesOfType(int type) { return fixtures::RulesOfType(host, type); }
};

// --- Registration and the root --------------------------------------------------------------

TEST_F(PartLibraryNavigatorTest, RegisteringTwiceWithANavigatorOpenAddsTheRulesOnce) {
    // The navigator is opened with rule type 7 and the rules under test are of type 6, so the
    // rules counted by the fixture cannot be ones the navigator was opened with.
    ASSERT_TRUE(fixtures::RegisterTwiceWithANavigatorOpen(host, {7}, ReuseRules::RegisterRulesWithKRUNAV, 6));
    // The count is asserted, not merely expected, because the next line reads element 0. The drag
    // type checked there is the same string under which the drag test fetches its data.
    ASSERT_EQ(host.navigator().dropHandlers().size(), 1u);
    EXPECT_EQ(host.navigator().dropHandlers()[0].dragType, "ReuseNavigatorRoutingDrag");
    EXPECT_EQ(host.navigator().createFunctions()[0].category, 6);
    EXPECT_EQ(host.navigator().createFunctions()[0].name, "");
}

TEST_F(PartLibraryNavigatorTest, WithoutANavigatorOnlyTheCreateFunctionAndDropHandlerAreRegistered) {
    // No navigator is open yet, so there is no rule list to add to. What registration leaves
    // behind is the create function, which the palette opened further down uses, and the drop
    // handler.
    ReuseRules::RegisterRulesWithKRUNAV();
    EXPECT_EQ(host.navigator().createFunctions().size(), 1u);
    EXPECT_EQ(host.navigator().dropHandlers().size(), 1u);
    EXPECT_EQ(ReuseRules::GetRoutingRootNode(), nullptr);
    // A palette opened later gets the rules from the create function.
    host.navigator().open({});
    EXPECT_EQ(RulesOfType(6), 1u);
    EXPECT_NE(ReuseRules::GetRoutingRootNode(), nullptr);
}

TEST_F(PartLibraryNavigatorTest, ANavigatorLackingTheRulesGetsThemAndTheRootOnItsNextBuild) {
    host.navigator().open({7});
    // The lookup has a side effect: it returns null, but on the way it adds the missing type 6
    // rules to the open navigator, as the next check shows. The root itself appears only once the
    // framework builds, hence the null on the second call as well.
    EXPECT_EQ(ReuseRules::GetRoutingRootNode(), nullptr);
    EXPECT_EQ(RulesOfType(6), 1u);
    EXPECT_EQ(ReuseRules::GetRoutingRootNode(), nullptr) << "the framework has not built the root yet";
    // A root of the same rule type but of another class, shown first, is not the library's.
    TL_tree_list otherTree;
    host.navigator().addRoot(6, &otherTree, otherTree.AddItem({UString("Other")}));
    EXPECT_EQ(ReuseRules::GetRoutingRootNode(), nullptr);
    host.navigator().build();
    ReuseRootNode* root = ReuseRules::GetRoutingRootNode();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->ClassId(), RoutingUI::ReuseRootNodeClassId);
    // These are the three application numbers under which the rules make a root; the test of other
    // applications below uses the same three and their neighbours.
    EXPECT_EQ(root->AskApplications(), (std::vector<int>{82, 83, 84}));
    host.navigator().build();
    EXPECT_EQ(host.navigator().roots().size(), 1u) << "a set holding the root gets no second one";
}

TEST_F(PartLibraryNavigatorTest, ARootWhoseItemTheObjectModelDoesNotMakeIsNotShown) {
    host.navigator().open({7});
    // The call is made for its side effect. The navigator was opened with type 7 only, and this
    // lookup gives it the library's rules, without which the build below would not try to make the
    // root at all.
    EXPECT_EQ(ReuseRules::GetRoutingRootNode(), nullptr);
    // The root node is made, its item is not.
    hostsim::Failures::Script noItem{"OM::ObjectFactory::CreateObject", hostsim::Failures::Answer::Empty};
    // Calls are counted from the moment the script is set: the first makes the root node and the
    // second its item. Failing the second leaves a node without an item, which must not reach the
    // list of roots.
    noItem.nth = 2;
    host.failures().script(noItem);
    host.navigator().build();
    EXPECT_TRUE(host.navigator().roots().empty());
    EXPECT_EQ(ReuseRules::GetRoutingRootNode(), nullptr);
    host.navigator().build();
    EXPECT_NE(ReuseRules::GetRoutingRootNode(), nullptr) << "the next build makes the root";
}

TEST_F(PartLibraryNavigatorTest, OutsideTheRoutingApplicationsTheRulesMakeNoRootAndUpdateDoesNothing) {
    // 81 and 85 lie directly beside the accepted range of 82 to 84, so an error by one at either
    // end would show; 1 is a value far from it.
    for (int application : {1, 81, 85}) {
        SCOPED_TRACE(application);
        host.navigator().setApplication(application);
        OpenPalette();
        EXPECT_TRUE(host.navigator().roots().empty());
        // The update has to stop before it touches the library: a reload would have left an entry
        // in the list checked next.
        ReuseRules::UpdateNavigator();
        EXPECT_TRUE(host.library().reloads().empty());
    }
    for (int application : {82, 83, 84}) {
        host.navigator().setApplication(application);
        // Nothing is registered here, because the create function from the first loop is still in
        // force. Opening the palette again is enough to have the root made for the new
        // application.
        host.navigator().open({});
        EXPECT_EQ(host.navigator().roots().size(), 1u) << application;
    }
}

// --- The tree and the members -----------------------------------------------------------------

TEST_F(PartLibraryNavigatorTest, TheTreeShowsTheDisciplinesTheirFilledNodesAndTheMembersOfEach) {
    OpenPalette();
    const TL_item root = Root();
    EXPECT_TRUE(host.navigator().hasExpander(root));
    host.navigator().expand(root);
    const auto top = host.navigator().children(root);
    EXPECT_EQ(Labels(top), (std::vector<std::string>{"Piping", "Electrical", "Bare"}));
    // Every discipline start node has a file-select entry, "*.prt" where it has no filter.
    EXPECT_EQ(MembersOf(top[0]), (std::vector<std::string>{"Piping | Piping", "Piping File Select | *.prt"}));
    // The members come in a fixed order: the node's own entry, then its rows, then the file-select
    // entry. The filter "*.wire" is the one set on Electrical in SetUp, whereas Piping has none
    // and falls back to "*.prt".
    EXPECT_EQ(MembersOf(top[1]), (std::vector<std::string>{"Electrical | Electrical", "C-1 | ",
                                                           "Electrical File Select | *.wire"}));
    EXPECT_FALSE(host.navigator().hasExpander(top[1])) << "rows but no child nodes: no expander";
    host.navigator().expand(top[0]);
    // Empty has neither rows nor children and is dropped, so Valves moves up to index 1. Valves
    // has no rows either but stays because of its child Gate. Bare is just as empty as Empty and
    // is still shown one level up, since it is a discipline start node.
    const auto below = host.navigator().children(top[0]);
    EXPECT_EQ(Labels(below), (std::vector<std::string>{"Elbows", "Valves"})) << "an empty node is left out";
    EXPECT_FALSE(host.navigator().hasExpander(below[0]));
    EXPECT_TRUE(host.navigator().hasExpander(below[1]));
    // Below a discipline start node every level keeps its node entry; only nodes with a filter
    // get a file-select entry. Rows of one part file share its full path.
    EXPECT_EQ(MembersOf(below[0]),
              (std::vector<std::string>{"Elbows | Piping/Elbows", "E-90 | /lib/elbow_90.prt",
                                        "E-90-3 | /lib/elbow_90.prt", "E-45 | /lib/elbow_45.prt"}));
    // Elbows was the last node selected, so its members are the ones searched. The row index
    // counts the node's rows from 0 and leaves out the node entry: E-90-3 is the third member but
    // has row index 1.
    auto* row = Member("E-90-3");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetPTBRowIndex(), 1);
    EXPECT_EQ(row->GetRouteDBNode(), elbows);
    ASSERT_NE(row->GetPartLibraryRootID(), nullptr);
    // The root id is handed out as a pointer, so it is checked for null first and then compared by
    // value with the identifier of Piping, the discipline start node above Elbows.
    EXPECT_EQ(*row->GetPartLibraryRootID(), piping->GetIdentifier());
    EXPECT_EQ(row->GetRuleType(), 6);
}

// An item the object model does not make is left out of its level: without its node item the
// library node is not shown.
TEST_F(PartLibraryNavigatorTest, ItemsTheObjectModelDoesNotMakeAreLeftOutOfTheLevel) {
    // The three cases follow the order in which the items of Piping, the first discipline, are
    // made: its node item, its node entry, its file-select entry. Losing the first takes Piping
    // out of the tree, while losing the second or third costs just that one member.
    struct Case {
        int nth; // the item of the level that is not made, counted from 1
        std::vector<std::string> top;
        std::vector<std::string> pipingMembers;
    };
    const Case cases[] = {
        {1, {"Electrical", "Bare"}, {}},
        {2, {"Piping", "Electrical", "Bare"}, {"Piping File Select | *.prt"}},
        {3, {"Piping", "Electrical", "Bare"}, {"Piping | Piping"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nth);
        OpenPalette();
        // The script is set after the palette is open and before the root is expanded. Set
        // earlier, its count would include the objects made for the root, and nth would no longer
        // point into the level.
        hostsim::Failures::Script noItem{"OM::ObjectFactory::CreateObject", hostsim::Failures::Answer::Empty};
        noItem.nth = c.nth;
        host.failures().script(noItem);
        host.navigator().expand(Root());
        const auto top = host.navigator().children(Root());
        ASSERT_EQ(Labels(top), c.top);
        // In the first case Piping is missing and top[0] is Electrical, so the empty list stands
        // for "do not check" and not for "no members".
        if (!c.pipingMembers.empty()) {
            EXPECT_EQ(MembersOf(top[0]), c.pipingMembers);
        }
    }
}

TEST_F(PartLibraryNavigatorTest, AnInvalidHierarchyGivesTheRootNoChildren) {
    host.library().setValidHierarchy(false);
    OpenPalette();
    // The hierarchy was invalid before the palette opened, so the root does not even offer an
    // expander. Expanding it all the same must come back with an empty level.
    EXPECT_FALSE(host.navigator().hasExpander(Root()));
    host.navigator().expand(Root());
    EXPECT_TRUE(host.navigator().children(Root()).empty());
}

TEST_F(PartLibraryNavigatorTest, AHierarchyThatTurnsInvalidGivesNoFurtherLevel) {
    OpenPalette();
    ASSERT_TRUE(host.navigator().hasExpander(Root()));
    // The root already has its expander from the time when the hierarchy was valid. Expanding has
    // to ask about validity again and must not rely on the earlier answer.
    host.library().setValidHierarchy(false);
    host.navigator().expand(Root());
    EXPECT_TRUE(host.navigator().children(Root()).empty());
}

TEST_F(PartLibraryNavigatorTest, ACustomStartNodeShowsItsSubtreeWithTheNodeEntryOnlyAtItsTop) {
    struct Case {
        const char* name;
        std::vector<std::string> top;
    };
    // The name is compared without regard to case and against the direct children of the master
    // root only. "PIPING" therefore finds Piping, while "Valves", one level deeper, is treated
    // like a name that does not exist and yields the node labelled ROOT.
    const Case cases[] = {
        {"Piping", {"Piping"}},
        {"PIPING", {"Piping"}},
        {"Valves", {"ROOT"}}, // not a child of the master root: the part root (the master here)
        {"No Such Node", {"ROOT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPalette();
        // Setting the name does not redraw the tree by itself here: the reload command that
        // follows rebuilds it from the new start node, so the two have to come in this order.
        RootNode()->SetCustomRootNode(UString(c.name));
        host.navigator().menuCommand(Root(), RoutingUI::kReloadLibraryCommand);
        host.navigator().expand(Root());
        const auto top = host.navigator().children(Root());
        ASSERT_EQ(Labels(top), c.top);
        if (c.top[0] != "Piping")
            continue;
        EXPECT_EQ(MembersOf(top[0]), (std::vector<std::string>{"Piping | Piping"})) << "no file-select entry";
        host.navigator().expand(top[0]);
        const auto below = host.navigator().children(top[0]);
        ASSERT_EQ(Labels(below), (std::vector<std::string>{"Elbows", "Valves"}));
        // In the ordinary tree the list for Elbows starts with "Elbows | Piping/Elbows". Under a
        // custom start node that entry is missing, so the row E-90 stands at index 0, and a search
        // that skipped the first member would not find it.
        EXPECT_EQ(MembersOf(below[0]),
                  (std::vector<std::string>{"E-90 | /lib/elbow_90.prt", "E-90-3 | /lib/elbow_90.prt",
                                            "E-45 | /lib/elbow_45.prt"}))
            << "no node entry below the top";
        // A row's item is then the first member of its node, and is found there.
        ReuseMemberViewItem* first = RoutingUI::FindMemberViewItemForRow(
            host.navigator().node(below[0]), UString("E-90"), elbows->GetRowData(0));
        // The pointer is asserted because the next line reads through it, and finding nothing is
        // exactly the failure this case looks for.
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->GetDescriptiveName().str(), "E-90");
    }
}

TEST_F(PartLibraryNavigatorTest, SetCustomRootNodeTwiceKeepsOneStringWithTheSecondName) {
    OpenPalette();
    ReuseRootNode* root = RootNode();
    EXPECT_FALSE(root->GetIsChildRoot());
    EXPECT_EQ(root->GetStartNodeName(), nullptr);
    root->SetCustomRootNode(UString("Piping"));
    // The address is kept to show that the second call writes into the string already there. A
    // caller holding this pointer keeps a valid one and reads the new name through it.
    const UString* first = root->GetStartNodeName();
    root->SetCustomRootNode(UString("Valves"));
    EXPECT_EQ(root->GetStartNodeName(), first);
    EXPECT_EQ(root->GetStartNodeName()->str(), "Valves");
    EXPECT_TRUE(root->GetIsChildRoot());
}

TEST_F(PartLibraryNavigatorTest, ASecondExpansionIsServedFromTheItemsWithoutAskingTheDatabase) {
    OpenPalette();
    host.navigator().expand(Root());
    const TL_item pipingItem = host.navigator().children(Root())[0];
    auto* node = host.navigator().node(pipingItem);
    // The palette was opened with no rule types of its own and a single create function was
    // registered, so the library's rules are the first entry of the list.
    auto* rules = dynamic_cast<ReuseRules*>(host.navigator().current()->AskRuleList()->Rules()[0]);
    ASSERT_NE(rules, nullptr);
    // This asks for the children as the framework would. The array comes back allocated and
    // belongs to the caller, so the pointers are copied out before SM_free releases it. The
    // objects themselves are not freed.
    auto ask = [&] {
        int count = 0;
        OM::Object** objects = nullptr;
        rules->AskChildEntities(node->AskObject(), node, 0, &count, &objects);
        std::vector<OM::Object*> out(objects, objects + count);
        SM_free(objects);
        return out;
    };
    const auto first = ask();
    // The two children are Elbows and Valves; Empty is left out.
    ASSERT_EQ(first.size(), 2u);
    // The query count is taken after the first answer, so it already contains the cost of building
    // the level. An unchanged count after the second call shows that the answer came from the
    // existing items, and the equal vectors show that they are the same objects, not new ones with
    // equal content.
    const int queries = host.library().nodeQueries();
    EXPECT_EQ(ask(), first);
    EXPECT_EQ(host.library().nodeQueries(), queries);
}

TEST(CharxMapsMatchTest, NamesAndValuesMatchWithoutRegardToCaseAndTypesAreNotCompared) {
    // Entries are stored by assignment, so a name given twice would keep its last value. Listing a
    // case's entries in another order makes no difference.
    auto map = [](std::vector<std::pair<const char*, Routing::RouteCharacteristicValue>> entries) {
        Routing::CharxMap m;
        for (auto& [name, value] : entries)
            m[UString(name)] = value;
        return m;
    };
    using V = Routing::RouteCharacteristicValue;
    const Routing::CharxMap base = map({{"Size", V(UString("Two"))}, {"PART_NAME", V(UString("elbow"))}});
    struct Case {
        const char* what;
        Routing::CharxMap other;
        bool match;
    };
    // Both maps need the same number of entries, so one extra makes the match fail even if the
    // rest agrees. Values are compared as text: "Tw0" with a zero differs from "Two", and "2" does
    // not match "Two" although both could mean the same size.
    const Case cases[] = {
        {"same", base, true},
        {"case", map({{"SIZE", V(UString("two"))}, {"part_name", V(UString("ELBOW"))}}), true},
        {"extra entry", map({{"Size", V(UString("Two"))}, {"PART_NAME", V(UString("elbow"))}, {"X", V(1)}}),
         false},
        {"value differs", map({{"Size", V(UString("Tw0"))}, {"PART_NAME", V(UString("elbow"))}}), false},
        {"other name", map({{"Width", V(UString("Two"))}, {"PART_NAME", V(UString("elbow"))}}), false},
        {"types", map({{"Size", V(UString("2"))}, {"PART_NAME", V(UString("elbow"))}}), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoutingUI::CharxMapsMatch(base, c.other), c.match) << c.what;
    // The integer 2 is compared through its text "2" and so equals the string "2", while "Size"
    // and "size" match because case is ignored in names too.
    const Routing::CharxMap number = map({{"Size", V(2)}});
    const Routing::CharxMap text = map({{"size", V(UString("2"))}});
    EXPECT_TRUE(RoutingUI::CharxMapsMatch(number, text)) << "an integer and its text match";
}

// --- Menus and the refresh --------------------------------------------------------------------

TEST_F(PartLibraryNavigatorTest, MenusAreGreyedWhereTheirCommandCannotRun) {
    OpenPalette();
    EXPECT_EQ(host.navigator().contextMenu(Root()), (std::vector<std::string>{"Reload Library"}));
    // An active dialog leaves the command in the menu but greyed, so the entry is still listed.
    // The flag is cleared again before the library nodes are looked at, so that it cannot affect
    // their menus.
    host.navigator().setDialogActive(true);
    EXPECT_EQ(host.navigator().contextMenu(Root()), (std::vector<std::string>{"Reload Library (greyed)"}));
    host.navigator().setDialogActive(false);
    host.navigator().expand(Root());
    const auto top = host.navigator().children(Root());
    // Electrical has a row and no child nodes, and that is enough for the search to be offered.
    // Bare has neither, so its command is greyed. The "---" is the separator, which the host lists
    // as an entry of its own.
    EXPECT_EQ(host.navigator().contextMenu(top[1]), (std::vector<std::string>{"---", "Search Children"}));
    EXPECT_EQ(host.navigator().contextMenu(top[2]),
              (std::vector<std::string>{"---", "Search Children (greyed)"}))
        << "a library node without child nodes and rows";
    // Right-clicking an unselected node selects it first.
    EXPECT_EQ(host.navigator().selections(top[1]), 1u);
    EXPECT_EQ(host.navigator().selections(top[2]), 1u);
    host.navigator().contextMenu(top[2]);
    EXPECT_EQ(host.navigator().selections(top[2]), 1u) << "a selected node is not selected again";
}

TEST_F(PartLibraryNavigatorTest, ReloadLibraryRebuildsTheTreeAndReselectsTheRoot) {
    OpenPalette();
    host.navigator().expand(Root());
    host.navigator().expand(host.navigator().children(Root())[0]);
    // The count is compared with its earlier value and not with a fixed number, so selections made
    // before the reload do not matter: the reload has to add exactly one.
    const std::size_t selectionsBefore = host.navigator().selections(Root());
    host.navigator().menuCommand(Root(), RoutingUI::kReloadLibraryCommand);
    // The library records one flag for each reload. The menu command passes true here, while
    // UpdateNavigator passes false in its own test further down.
    EXPECT_EQ(host.library().reloads(), (std::vector<bool>{true}));
    EXPECT_EQ(host.navigator().selections(Root()), selectionsBefore + 1);
    ToolingUI::UICompBrowseView* view = host.navigator().current()->GetBrowseView();
    EXPECT_EQ(view->AskTitle().str(), "Member Select - Routing Part Library");
    EXPECT_EQ(host.navigator().current()->AskCurrentMemberViewNode(), RootNode());
    EXPECT_FALSE(RootNode()->GetInRefresh());
    // Filling the member view for the root during the refresh runs the navigator callbacks once.
    // The root is selected again at the end of this test, and the count must then still be 1.
    ASSERT_EQ(host.navigator().callbacksRun().size(), 1u);
    EXPECT_EQ(host.navigator().callbacksRun()[0].second, 0);
    EXPECT_FALSE(host.globalUi().workingIndicator());
    // The open root is open again, built anew from the database, its deeper levels closed.
    const auto top = host.navigator().children(Root());
    EXPECT_EQ(Labels(top), (std::vector<std::string>{"Piping", "Electrical", "Bare"}));
    // Piping was open before the reload. An empty level here shows that only the root is opened
    // again, so a test that needs deeper levels after a reload has to expand them itself.
    EXPECT_TRUE(host.navigator().children(top[0]).empty());
    // Selecting the root outside a refresh is the framework's own selection.
    host.navigator().select(Root());
    EXPECT_EQ(host.navigator().callbacksRun().size(), 1u);
}

TEST_F(PartLibraryNavigatorTest, ReloadLibraryShowsTheLibraryAsItNowIsAtEveryLevel) {
    OpenPalette();
    host.navigator().expand(Root());
    host.navigator().expand(host.navigator().children(Root())[0]);
    host.navigator().select(host.navigator().children(Root())[0]);
    ASSERT_EQ(Labels(host.navigator().children(host.navigator().children(Root())[0])),
              (std::vector<std::string>{"Elbows", "Valves"}));
    // The library changes under the open tree: a discipline goes, a node and a row come.
    piping->AddChild(UString("Tees"), 0)->AddRow(Row("tee", "T-1", "2"));
    // This row belongs to Piping itself, so it has to appear among Piping's members, between the
    // node entry and the file-select entry. No path is set for its part file, which gives "CP-1 |
    // ".
    piping->AddRow(Row("coupling", "CP-1", "2"));
    host.library().setDisciplineStartNodes({piping, electrical});
    host.navigator().menuCommand(Root(), RoutingUI::kReloadLibraryCommand);
    const auto top = host.navigator().children(Root());
    ASSERT_EQ(Labels(top), (std::vector<std::string>{"Piping", "Electrical"}));
    host.navigator().expand(top[0]);
    EXPECT_EQ(Labels(host.navigator().children(top[0])),
              (std::vector<std::string>{"Elbows", "Valves", "Tees"}));
    EXPECT_EQ(MembersOf(top[0]),
              (std::vector<std::string>{"Piping | Piping", "CP-1 | ", "Piping File Select | *.prt"}));
}

TEST_F(PartLibraryNavigatorTest, ReloadLibraryReleasesEveryItemItBuiltAndKeepsTheRootsMembers) {
    OpenPalette();
    // Every level built, the deepest two below the root.
    auto openAll = [&] {
        host.navigator().expand(Root());
        const TL_item pipingItem = host.navigator().children(Root())[0];
        host.navigator().expand(pipingItem);
        // Index 1 is Valves, because Empty is not shown. Expanding it builds the level that holds
        // Gate, so the reload has items on every level to release.
        host.navigator().expand(host.navigator().children(pipingItem)[1]);
    };
    openAll();
    // The root's members are read before the objects are counted, so that whatever the selection
    // creates is in the first count too. The reload ends with the root selected as well, which
    // keeps the two counts comparable.
    const std::vector<std::string> rootMembers = MembersOf(Root());
    const std::size_t live = host.om().liveObjects();
    host.navigator().menuCommand(Root(), RoutingUI::kReloadLibraryCommand);
    openAll();
    // The same levels are open at both counts, so the numbers have to be equal. A higher count
    // would mean that replaced items are still held, a lower one that something was released which
    // should have stayed.
    EXPECT_EQ(host.om().liveObjects(), live) << "what the reload replaced is gone";
    EXPECT_EQ(MembersOf(Root()), rootMembers);
}

TEST_F(PartLibraryNavigatorTest, TheItemOfARowIsLookedForInTheNodeItsMembersAndEveryNodeBelow) {
    OpenPalette();
    host.navigator().expand(Root());
    const TL_item pipingItem = host.navigator().children(Root())[0];
    host.navigator().expand(pipingItem);
    const auto below = host.navigator().children(pipingItem);
    ASSERT_EQ(Labels(below), (std::vector<std::string>{"Elbows", "Valves"}));
    // Valves has to be expanded for Gate and its members to exist. The search walks the nodes and
    // members already built, and the second case below needs Gate's row among them.
    host.navigator().expand(below[1]);
    ToolingUI::NAV_node* pipingNode = host.navigator().node(pipingItem);
    struct Case {
        const char* what;
        Routing::CharxMap row;
        const char* found; // the item's descriptive name, null for none
    };
    // A matching part number is not enough, because the whole row is compared. The last case asks
    // for E-45 in size 3, the library has E-45 in size 2, and so no item is found. In the third
    // case name and number differ in case only, which still counts as a match.
    const Case cases[] = {
        {"a member of a child node", elbows->GetRowData(2), "E-45"},
        {"a member two levels down", gate->GetRowData(0), "GV-1"},
        {"the part number in other letters", Row("GATE_VALVE", "gv-1", "4"), "GV-1"},
        {"a row whose values differ", Row("elbow_45", "E-45", "3"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The part number is taken from the same row that is passed as the third argument, so the
        // two cannot disagree.
        ReuseMemberViewItem* item =
            RoutingUI::FindMemberViewItemForRow(pipingNode, Routing::ReuseNode::GetPartNumber(c.row), c.row);
        if (!c.found) {
            EXPECT_EQ(item, nullptr);
            continue;
        }
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetDescriptiveName().str(), c.found);
    }
    // The search starts at Elbows and goes downwards only. GV-1 exists under Valves at this
    // moment, so a null answer shows that the search did not climb to the parent.
    EXPECT_EQ(RoutingUI::FindMemberViewItemForRow(host.navigator().node(below[0]), UString("GV-1"),
                                                  gate->GetRowData(0)),
              nullptr)
        << "a sibling's members are not looked at";
}

TEST_F(PartLibraryNavigatorTest, AFailingRefreshClearsTheFlagAndTheErrorReachesTheCaller) {
    OpenPalette();
    host.navigator().expand(Root());
    // The failure is set after the root was expanded: there are then old items to delete, and the
    // refresh is the call that runs into it, with its in-refresh flag already needing to be
    // undone.
    host.failures().raiseNext("TL_delete_item", 77, "tree list refused");
    ReuseRootNode* root = RootNode();
    try {
        root->RefreshRoot(root->GetTreeList(), root->AskItem(), nullptr);
        FAIL() << "the refresh succeeded";
    } catch (const Error::Exception& e) {
        // The code is still that of the failing tree-list call, while the stem names the root
        // node. The error is therefore passed on with its cause kept and the refreshing class as
        // its source.
        EXPECT_EQ(e.Code(), 77);
        EXPECT_EQ(e.Stem(), "RoutingUI_ReuseRootNode");
    }
    EXPECT_FALSE(root->GetInRefresh());
}

// A navigator callback that raises while the root fills the member view: the working indicator is
// switched off again, the flag cleared, and the error reaches the caller.
TEST_F(PartLibraryNavigatorTest, ACallbackRaisingDuringTheFillLeavesNoWorkingIndicator) {
    OpenPalette();
    host.navigator().expand(Root());
    // This failure comes later in the reload than the one in the previous test: the tree is being
    // shown again and the callbacks run for the root. Two states have to be undone at this point,
    // the working indicator and the refresh flag.
    host.failures().raiseNext("KRUNAV_call_cbs", 78, "callback failed");
    try {
        host.navigator().menuCommand(Root(), RoutingUI::kReloadLibraryCommand);
        FAIL() << "the reload succeeded";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Code(), 78);
        EXPECT_EQ(e.Stem(), "RoutingUI_ReuseRootNode");
    }
    EXPECT_FALSE(host.globalUi().workingIndicator());
    EXPECT_FALSE(RootNode()->GetInRefresh());
}

TEST_F(PartLibraryNavigatorTest, UpdateNavigatorReloadsAndRefreshesBothRoots) {
    // Both sets of rules are registered before the palette opens, so a single open builds the
    // part-library root and the specifications root together.
    ReuseRules::RegisterRulesWithKRUNAV();
    ReuseSpecificationRules::RegisterRulesWithKRUNAV();
    host.navigator().open({});
    ToolingUI::KRUNAVRootNode* specifications = ReuseSpecificationRules::GetRoutingRootNode();
    ASSERT_NE(specifications, nullptr);
    ReuseRules::UpdateNavigator();
    // One call loads the specifications once and reloads the library once, both with false. Two
    // entries in either list would mean that refreshing the two roots had loaded the same data
    // again.
    EXPECT_EQ(host.library().specificationLoads(), (std::vector<bool>{false}));
    EXPECT_EQ(host.library().reloads(), (std::vector<bool>{false}));
    // Nothing selects the root earlier in this test, so the one selection counted comes from the
    // refresh. The same holds for the specifications root below.
    EXPECT_EQ(host.navigator().selections(Root()), 1u) << "the part-library root was refreshed";
    // A refresh of the specification palette's root ends by selecting it again too.
    EXPECT_EQ(host.navigator().selections(specifications->AskItem()), 1u);
}

// --- Search Children --------------------------------------------------------------------------

struct SearchSeen {
    void* initObject = nullptr;
    bool simple = false;
    const Routing::ReuseNode* routeNode = nullptr;
    bool special = false;
    bool extraSpecial = false;
};

TEST_F(PartLibraryNavigatorTest, SearchChildrenOpensTheSearchInTheSpecialModeOnlyWhenNothingElseIsUp) {
    OpenPalette();
    host.navigator().expand(Root());
    const TL_item pipingItem = host.navigator().children(Root())[0];
    std::vector<SearchSeen> seen;
    host.user().standIn("Velt::RoutingUI::ReuseSearch", [&](void* initObject, void* initData) {
        auto* request = static_cast<Routing::ReuseDragDrop*>(initData);
        seen.push_back({initObject, request->GetSimpleSearch(), request->GetRouteNode(), qvUIifSpecial(),
                        host.globalUi().extraSpecial()});
        return UIFW_CANCELLED;
    });
    host.navigator().menuCommand(pipingItem, RoutingUI::kSearchChildrenCommand);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].initObject, host.navigator().node(pipingItem));
    EXPECT_TRUE(seen[0].simple);
    EXPECT_EQ(seen[0].routeNode, piping);
    // The special mode is on while the search runs and off again after the command returns. The
    // extra-special mode stays off, since this palette is not inside the Specify Item dialog.
    EXPECT_TRUE(seen[0].special);
    EXPECT_FALSE(seen[0].extraSpecial);
    EXPECT_FALSE(host.globalUi().special());

    // The two obstacles are tried one at a time, each cleared before the next is set, so that each
    // refusal has a single cause. The number of searches seen stays at 1 throughout.
    host.globalUi().setGlobalDialogOpen(true);
    host.navigator().menuCommand(pipingItem, RoutingUI::kSearchChildrenCommand);
    host.globalUi().setGlobalDialogOpen(false);
    host.globalUi().setSpecial(true);
    host.navigator().menuCommand(pipingItem, RoutingUI::kSearchChildrenCommand);
    host.globalUi().setSpecial(false);
    EXPECT_EQ(seen.size(), 1u) << "refused under a global dialog and in the special mode";
}

TEST_F(PartLibraryNavigatorTest, ASearchThatRaisesEndsTheSpecialModeAndFreesTheRequest) {
    OpenPalette();
    host.navigator().expand(Root());
    const TL_item pipingItem = host.navigator().children(Root())[0];
    host.user().standIn("Velt::RoutingUI::ReuseSearch",
                        [](void*, void*) -> int { ERROR_raise("search", 1, 55, "search failed"); });
    EXPECT_THROW(host.navigator().menuCommand(pipingItem, RoutingUI::kSearchChildrenCommand),
                 Error::Exception);
    // The mode was switched on before the search was called, so it has to be ended on the way out
    // of the exception too. If it stayed on, the next Search Children would be refused.
    EXPECT_FALSE(host.globalUi().special());
    // The end check finds the request released (no host memory outstanding).
}

// --- Inside the Specify Item dialog ------------------------------------------------------------

// The palette shown in Specify Item's browse view: its root holds the dialog's start node only, the
// search runs in the extra-special mode (also when a special mode is on, and ending it when the
// search raises), and a row chosen among the members is the item the dialog hands back.
TEST_F(PartLibraryNavigatorTest, InsideSpecifyItemTheRootShowsTheStartNodeAndARowIsTheChosenItem) {
    ReuseRules::RegisterRulesWithKRUNAV();
    std::vector<SearchSeen> seen;
    bool raise = false;
    host.user().standIn("Velt::RoutingUI::ReuseSearch", [&](void* initObject, void* initData) -> int {
        auto* request = static_cast<Routing::ReuseDragDrop*>(initData);
        // The entry is recorded before the error is raised, so the failing search is seen too.
        // That is why two entries are expected at the end.
        seen.push_back({initObject, request->GetSimpleSearch(), request->GetRouteNode(), qvUIifSpecial(),
                        host.globalUi().extraSpecial()});
        if (raise)
            ERROR_raise("search", 1, 55, "search failed");
        return UIFW_CANCELLED;
    });
    // The script is only queued here. It runs when RunSpecifyItem opens the dialog further down,
    // so the checks inside it happen during that call.
    host.user().next("Velt::RoutingUI::SpecifyItem", [&](hostsim::Dialog& dialog) {
        const hostsim::BrowseView view(dialog.child("m_browseView"));
        host.navigator().openInBrowseView(view.view(), {});
        // The test never sets a start node itself. The name "Piping" is the one passed to
        // RunSpecifyItem, and it has to have reached the root by the time the palette is opened in
        // the dialog's browse view.
        EXPECT_TRUE(RootNode()->GetIsChildRoot());
        EXPECT_EQ(RootNode()->GetStartNodeName()->str(), "Piping");
        host.navigator().expand(Root());
        const auto top = host.navigator().children(Root());
        EXPECT_EQ(Labels(top), (std::vector<std::string>{"Piping"}));
        // A fatal gtest assertion returns without a value and cannot be used in a lambda that
        // returns a button. Cancelling instead avoids reading top[0] of an empty list, and the
        // check on RunSpecifyItem then fails as well.
        if (top.empty())
            return hostsim::Press::Cancel;
        EXPECT_EQ(MembersOf(top[0]), (std::vector<std::string>{"Piping | Piping"}));

        // In the ordinary palette this mode makes the command refuse to run. Here the search must
        // still open, and the caller's mode must still be on while it runs.
        host.globalUi().setSpecial(true);
        host.navigator().menuCommand(top[0], RoutingUI::kSearchChildrenCommand);
        host.globalUi().setSpecial(false);
        raise = true;
        EXPECT_THROW(host.navigator().menuCommand(top[0], RoutingUI::kSearchChildrenCommand),
                     Error::Exception);
        EXPECT_FALSE(host.globalUi().extraSpecial()) << "the mode ends when the search raises";

        host.navigator().expand(top[0]);
        // Elbows is selected so that its rows become the members shown. Without this the lookup on
        // the next line would still search the members of Piping.
        host.navigator().select(host.navigator().children(top[0])[0]);
        view.choose(Member("E-90-3"));
        host.navigator().close();
        return hostsim::Press::Ok;
    });
    Routing::CharxMap item;
    Routing::CharxMap attributes;
    EXPECT_TRUE(RoutingUI::RunSpecifyItem(UString("Piping"), item, attributes));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].routeNode, piping);
    EXPECT_TRUE(seen[0].extraSpecial);
    EXPECT_TRUE(seen[0].special) << "the special mode of the caller stays on";
    EXPECT_TRUE(seen[1].extraSpecial);
    // These are the values of the row chosen in the script. E-90 and E-90-3 share their part name,
    // so the number and the size are what prove that the right row came back.
    EXPECT_EQ(item.at(UString("PART_NUMBER")).GetUStringValue().str(), "E-90-3");
    EXPECT_EQ(item.at(UString("SIZE")).GetUStringValue().str(), "3");
}

// --- Members: icons, drags, menus, listings ---------------------------------------------------

TEST_F(PartLibraryNavigatorTest, EachKindOfMemberAnswersItsIconImageAndTexts) {
    OpenPalette();
    host.navigator().expand(Root());
    const TL_item pipingItem = host.navigator().children(Root())[0];
    host.navigator().expand(pipingItem);
    host.navigator().select(host.navigator().children(pipingItem)[0]);
    struct Case {
        const char* member;
        const char* icon;
        const char* image;
    };
    // A node entry has the general icon and its path in the library as image. A row has the bitmap
    // of the node it belongs to as icon and the full path of its part file as image.
    const Case cases[] = {
        {"Elbows", "userdefined_sc", "Piping/Elbows"},
        {"E-90", "elbow_bmp", "/lib/elbow_90.prt"},
        {"E-45", "elbow_bmp", "/lib/elbow_45.prt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        ReuseMemberViewItem* item = Member(c.member);
        ASSERT_NE(item, nullptr);
        EXPECT_STREQ(item->GetIconName(), c.icon);
        // The image and the item texts are allocated for the caller and released with SM_free. The
        // icon name and the palette title are read without being freed.
        char* image = item->GetPaletteImage(0);
        EXPECT_STREQ(image, c.image);
        SM_free(image);
        EXPECT_STREQ(item->GetPaletteTitle(), "Routing Part Library");
        // Column 1 answers the palette title, no column at all answers the member's own name, and
        // another column such as 2 answers null, so a caller has to allow for a missing text.
        ToolingUI::MemberViewColumn title{1};
        char* text = item->AskItemText(&title);
        EXPECT_STREQ(text, "Routing Part Library");
        SM_free(text);
        text = item->AskItemText(nullptr);
        EXPECT_STREQ(text, c.member);
        SM_free(text);
        ToolingUI::MemberViewColumn other{2};
        EXPECT_EQ(item->AskItemText(&other), nullptr);
    }
    // An item without a path and with a node bitmap shows the bitmap and records it.
    host.navigator().select(pipingItem);
    ReuseMemberViewItem* fileSelect = Member("Piping File Select");
    ASSERT_NE(fileSelect, nullptr);
    EXPECT_STREQ(fileSelect->GetIconName(), "userdefined_sc");
    // This is the object of the tree node itself and not the node entry among its members, so it
    // is reached through the node and not through the member lookup.
    auto* nodeItem = dynamic_cast<ReuseMemberViewItem*>(host.navigator().node(pipingItem)->AskObject());
    ASSERT_NE(nodeItem, nullptr);
    // As long as there is a path, the path is the image. Clearing it forces the fallback to the
    // node's bitmap, "piping_bmp" from SetUp, which is then also stored as the image file.
    nodeItem->SetPathId(UString());
    char* image = nodeItem->GetPaletteImage(0);
    EXPECT_STREQ(image, "piping_bmp");
    SM_free(image);
    EXPECT_EQ(nodeItem->GetImageFile().str(), "piping_bmp");
}

TEST_F(PartLibraryNavigatorTest, ADragCarriesWhatItsKindOfMemberNeeds) {
    OpenPalette();
    host.navigator().expand(Root());
    const TL_item pipingItem = host.navigator().children(Root())[0];
    host.navigator().expand(pipingItem);
    host.navigator().select(host.navigator().children(pipingItem)[0]);

    // The result is null if the drag did not start. Otherwise it points to the data held by the
    // drag and not to a copy, so each request is checked before the next drag begins.
    auto dragged = [&](const char* name) -> const Routing::ReuseDragDrop* {
        if (host.navigator().startDrag(Member(name)) != 1)
            return nullptr;
        int size = 0;
        auto* request =
            static_cast<const Routing::ReuseDragDrop*>(DDM_get_data("ReuseNavigatorRoutingDrag", &size));
        EXPECT_EQ(size, static_cast<int>(sizeof(Routing::ReuseDragDrop)));
        return request;
    };
    const Routing::ReuseDragDrop* row = dragged("E-90-3");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetRouteNode(), elbows);
    // A row carries its node and its characteristics, a node entry its node with no
    // characteristics, and a file-select entry its node with a filter. The receiver can tell the
    // three apart by which fields are filled.
    EXPECT_EQ(row->GetPartCharacteristics(), elbows->GetRowData(1));
    EXPECT_TRUE(row->GetFileSelectFilter().empty());
    const Routing::ReuseDragDrop* entry = dragged("Elbows");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetRouteNode(), elbows);
    EXPECT_TRUE(entry->GetPartCharacteristics().empty());
    host.navigator().endDrag();

    host.navigator().select(pipingItem);
    const Routing::ReuseDragDrop* fileSelect = dragged("Piping File Select");
    ASSERT_NE(fileSelect, nullptr);
    EXPECT_EQ(fileSelect->GetRouteNode(), piping);
    // Piping has no filter of its own, so the drag carries the same default "*.prt" that the
    // member shows as its path.
    EXPECT_EQ(fileSelect->GetFileSelectFilter().str(), "*.prt");
    host.navigator().endDrag();

    // A global dialog and the special mode each block a drag by themselves, so they are set one
    // after the other. The last check shows that a refused drag leaves no data behind for a drop
    // to pick up.
    host.globalUi().setGlobalDialogOpen(true);
    EXPECT_EQ(host.navigator().startDrag(Member("Piping")), 0);
    host.globalUi().setGlobalDialogOpen(false);
    host.globalUi().setSpecial(true);
    EXPECT_EQ(host.navigator().startDrag(Member("Piping")), 0);
    host.globalUi().setSpecial(false);
    EXPECT_EQ(DDM_get_data("ReuseNavigatorRoutingDrag", nullptr), nullptr);
}

TEST_F(PartLibraryNavigatorTest, MemberMenusAndTheExactListingLines) {
    OpenPalette();
    host.navigator().expand(Root());
    const TL_item pipingItem = host.navigator().children(Root())[0];
    host.navigator().expand(pipingItem);
    host.navigator().select(pipingItem);
    // A node entry offers the listing of all parts below it, a row the listing of its own values,
    // and a file-select entry has no menu because it stands for no listed part.
    EXPECT_EQ(host.navigator().memberMenu(Member("Piping")),
              (std::vector<std::string>{"Show All Part Attributes"}));
    EXPECT_TRUE(host.navigator().memberMenu(Member("Piping File Select")).empty());
    host.navigator().select(host.navigator().children(pipingItem)[0]);
    EXPECT_EQ(host.navigator().memberMenu(Member("E-90-3")),
              (std::vector<std::string>{"Show Part Attributes"}));

    // A single row is listed left-aligned under its header. PART_NUMBER is 11 characters wide, so
    // "E-90-3" is followed by 5 spaces of padding and 1 separator, and the size is padded to the 4
    // characters of SIZE.
    host.navigator().memberCommand(Member("E-90-3"), RoutingUI::kShowPartAttributesCommand);
    EXPECT_EQ(host.messages().listing(),
              (std::vector<std::string>{" PART_NAME PART_NUMBER SIZE", " elbow_90  E-90-3      3   "}));
    EXPECT_EQ(host.globalUi().listingOpenings(), 1);

    host.navigator().select(pipingItem);
    host.navigator().memberCommand(Member("Piping"), RoutingUI::kShowPartAttributesCommand);
    // The nodes are listed depth first. One with rows prints its name, a header, its rows and an
    // empty line; one without rows prints the empty line alone. So Piping gives the first empty
    // line, and the three before Gate end Elbows and stand for Empty and Valves. Columns are
    // right-aligned to their widest text: "gate_valve" has 10 characters against 9 in PART_NAME,
    // which moves Gate's header one place to the right.
    EXPECT_EQ(host.messages().listing(), (std::vector<std::string>{
                                             "",
                                             "Elbows",
                                             " PART_NAME PART_NUMBER SIZE",
                                             "  elbow_90        E-90    2",
                                             "  elbow_90      E-90-3    3",
                                             "  elbow_45        E-45    2",
                                             "",
                                             "",
                                             "",
                                             "Gate",
                                             "  PART_NAME PART_NUMBER SIZE",
                                             " gate_valve        GV-1    4",
                                             "",
                                         }))
        << "the listing is cleaned before each";
    // A managed listing window is not opened the plain way.
    host.globalUi().setListingManaged(true);
    host.navigator().memberCommand(Member("Piping"), RoutingUI::kShowPartAttributesCommand);
    // The count was 1 after the first listing and 2 after the second. With a managed window the
    // third listing must not add to it.
    EXPECT_EQ(host.globalUi().listingOpenings(), 2);
}

TEST_F(PartLibraryNavigatorTest, LaterRowsWithMoreCharacteristicsGrowTheColumns) {
    // The node is not among the discipline start nodes and no palette is opened, because the
    // listing function works on a library node directly.
    Routing::ReuseNode* mixed = host.library().root()->AddChild(UString("Mixed"), 0);
    Routing::CharxMap shortRow;
    shortRow[UString("A")] = Routing::RouteCharacteristicValue(UString("1"));
    Routing::CharxMap longRow = shortRow;
    longRow[UString("B")] = Routing::RouteCharacteristicValue(UString("wide"));
    mixed->AddRow(shortRow);
    mixed->AddRow(longRow);
    RoutingUI::ListNodeAttributes(mixed);
    // The header is made from the first row, which has A only. The second row brings B along, and
    // its value "wide" gets a column added behind the existing one, while the line of the shorter
    // row stays as it was.
    EXPECT_EQ(host.messages().listing(), (std::vector<std::string>{"Mixed", " A", " 1", " 1 wide", ""}));
}

// --- Search results in the member view --------------------------------------------------------

TEST_F(PartLibraryNavigatorTest, SearchResultsShowTheItemsFoundForTheirRows) {
    OpenPalette();
    host.navigator().expand(Root());
    const TL_item pipingItem = host.navigator().children(Root())[0];
    // The results are existing member items looked up below this node. Expanding Piping builds
    // Elbows with its members, and without that no item could be found for the rows.
    host.navigator().expand(pipingItem);
    auto* node = dynamic_cast<RoutingUI::ReuseNode*>(host.navigator().node(pipingItem));
    ASSERT_NE(node, nullptr);
    Routing::CharxMap unknown = Row("none", "X-1", "9");
    // The four rows are chosen to show order, gaps and repeats: E-45 is found, X-1 has no item,
    // E-90 is found, and E-45 comes again. Three items remain, in the order of the rows and not in
    // that of the library, where E-90 comes first.
    const Routing::CharxMapList rows{elbows->GetRowData(2), unknown, elbows->GetRowData(0),
                                     elbows->GetRowData(2)};
    ReuseRules::SetMemberViewResults(node, &rows);
    std::vector<std::string> shown;
    for (ToolingUI::MemberViewItem* item : host.navigator().members())
        shown.push_back(item->GetDescriptiveName().str());
    EXPECT_EQ(shown, (std::vector<std::string>{"E-45", "E-90", "E-45"}))
        << "a row without an item is left out; an item found for two rows is shown twice";
    ToolingUI::UICompBrowseView* view = host.navigator().current()->GetBrowseView();
    // Showing results also sets up the browse view around them: the view is switched, the toolbar
    // is reset once, and the page buttons are given the new total, a single page for these three
    // items.
    EXPECT_EQ(view->AskView(), 2);
    EXPECT_EQ(view->GetBrowseViewToolbar()->AskResets(), 1);
    EXPECT_EQ(view->GetBrowseViewToolbar()->GetPageNavButtons()->AskTotalPages(), 1);
}

} // namespace
