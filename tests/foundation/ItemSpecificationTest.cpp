// Item specification: the start node of each item kind and the Specify Item dialog's road
// (OK, cancel, a specification changed inside it, a dialog that fails).
#include "RoutingUI_ReuseRootNode.hpp"
#include "RoutingUI_ReuseRules.hpp"
#include "RoutingUI_SpecifyItem.hpp"
#include "RoutingUI_Utilities.hpp"
#include "control/browse_control.hpp"
#include "control/hostsim.hpp"
#include "ui/UIFW.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace Velt;
using Routing::CharxMap;
using Value = Routing::RouteCharacteristicValue;

namespace {

constexpr const char* kSpecifyItem = "Velt::RoutingUI::SpecifyItem";

struct ItemSpecification : ::testing::Test {
    hostsim::Host host;
    TL_tree_list tree;
    ToolingUI::KRUNAVRootNode* partRoot = nullptr;

    // A navigator with the part-library palette (its own rules and root) and the specification
    // palette.
    void openNavigator() {
        // The rules are registered before the navigator opens, and the root is asked for only once
        // it is open. The root is handed on through partRoot because ASSERT_NE can be used only in
        // functions that return void.
        RoutingUI::ReuseRules::RegisterRulesWithKRUNAV();
        host.navigator().open({7});
        partRoot = RoutingUI::ReuseRules::GetRoutingRootNode();
        ASSERT_NE(partRoot, nullptr);
        host.navigator().addRoot(7, &tree, tree.AddItem({UString("Routing Specifications")}));
        // Taken last, so that the rules, both roots and the added item are part of the baseline.
        // The failure tests compare against it to find blocks that a failed dialog left behind.
        navigatorBlocks = host.memory().outstanding();
    }
    // What the open navigator holds: its rules, root and root item.
    std::size_t navigatorBlocks = 0;
    // A refresh of the part-library root ends by selecting the root again.
    std::size_t partRootRefreshes() { return host.navigator().selections(partRoot->AskItem()); }
    // Runs the launcher, whose command fails: the error comes out as the launcher recorded it.
    static void ExpectPassedOn(CharxMap& item, CharxMap& attributes, int code, const char* message) {
        // The maps are passed by reference so that the caller can still check, after the
        // exception, what the launcher left in them.
        try {
            RoutingUI::RunSpecifyItem(UString("Fittings"), item, attributes);
            ADD_FAILURE() << "no error";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Code(), code);
            EXPECT_EQ(e.Message(), message);
            EXPECT_EQ(e.Stem(), "RoutingUI_Utilities");
            // Every failure is expected with the launcher's own stem and line, even when it was
            // raised elsewhere; only the code and the message come from the original error.
            EXPECT_EQ(e.Line(), 194);
        }
    }
};

} // namespace

TEST_F(ItemSpecification, StartNodeOfEachItemKind) {
    using Kind = hostsim::AppView::Kind;
    host.appView().setStartNode(Kind::Part, "Fittings");
    host.appView().setStartNode(Kind::Stock, "Pipe Stock");
    host.appView().setStartNode(Kind::SpaceReservation, "Keep Out");
    host.appView().setStartNode(Kind::Filler, "Fill");
    host.appView().setStartNode(Kind::Overstock, "Insulation");
    host.appView().setStartNode(Kind::CableConduit, "Conduit");
    // Kinds 6 to 8 have fixed names and kinds 1 and 9 to 12 have start nodes of their own. The
    // others, including the out-of-range 13 and -1, fall back to the node for parts.
    const std::pair<int, const char*> cases[] = {
        {0, "Fittings"}, {1, "Pipe Stock"},  {2, "Fittings"}, {3, "Fittings"},  {4, "Fittings"},
        {5, "Fittings"}, {6, "WIRES"},       {7, "CABLES"},   {8, "SHIELDS"},   {9, "Keep Out"},
        {10, "Fill"},    {11, "Insulation"}, {12, "Conduit"}, {13, "Fittings"}, {-1, "Fittings"},
    };
    for (const auto& [kind, expected] : cases) {
        SCOPED_TRACE(kind);
        // Starts with some text so that a kind that leaves the name untouched would be noticed.
        UString name("previous");
        RoutingUI::GetReuseStartNodeName(kind, name);
        EXPECT_EQ(name, UString(expected));
    }
}

TEST_F(ItemSpecification, WithoutAnApplicationViewOnlyTheFixedStartNodesAreNamed) {
    host.appView().setStartNode(hostsim::AppView::Kind::Part, "Fittings");
    // The view is withheld for every row, so the node set for parts above cannot be found. The
    // name must then be emptied and not left at its previous text.
    host.failures().emptyAlways("ROUTE_ask_current_app_view");
    const std::pair<int, const char*> cases[] = {
        {0, ""}, {1, ""}, {6, "WIRES"}, {7, "CABLES"}, {8, "SHIELDS"}, {9, ""}, {10, ""}, {11, ""}, {12, ""},
    };
    for (const auto& [kind, expected] : cases) {
        SCOPED_TRACE(kind);
        UString name("previous");
        RoutingUI::GetReuseStartNodeName(kind, name);
        EXPECT_EQ(name, UString(expected));
    }
}

TEST_F(ItemSpecification, OkFillsBothMapsFromTheDialog) {
    Routing::ReuseNode* fittings = host.library().root()->AddChild(UString("Fittings"), 0);
    fittings->AddRow({{"PART_NUMBER", Value(UString("EL-90-50"))}});
    // Makes INSTANCE_NAME the one attribute the dialog asks for, which the script then reaches as
    // required string 0.
    host.appView().setDefaults(hostsim::AppView::Kind::Part, {}, {{"INSTANCE_NAME", Value(UString(), 2)}});
    host.user().next(kSpecifyItem, [&](hostsim::Dialog& dialog) {
        auto& specify = dynamic_cast<RoutingUI::SpecifyItem&>(dialog.component());
        const RoutingUI::SpecifyItemData* data = specify.GetSpecifyItemData();
        EXPECT_EQ(data->startNodeName, UString("Fittings"));
        // The caller's STALE entries must not reach the dialog: its record starts with two empty
        // maps, whatever the caller's maps held.
        EXPECT_TRUE(data->itemCharacteristics.empty());
        EXPECT_TRUE(data->attributeCharacteristics.empty());
        const hostsim::BrowseView view(dialog.child("m_browseView"));
        // Choosing the row fills the item map. Its PLibPartType of 0 comes from the Fittings node,
        // as the row itself holds only the part number.
        view.choose(view.rowItem(fittings, 0));
        hostsim::Dialog(*specify.GetOptReqCharx()->GetRequiredStrings(0)).typeText("E1");
        return hostsim::Press::Ok;
    });
    CharxMap item = {{"STALE", Value(1)}};
    CharxMap attributes = {{"STALE", Value(2)}};
    EXPECT_TRUE(RoutingUI::RunSpecifyItem(UString("Fittings"), item, attributes));
    EXPECT_EQ(item, (CharxMap{{"PART_NUMBER", Value(UString("EL-90-50"))}, {"PLibPartType", Value(0)}}));
    EXPECT_EQ(attributes, (CharxMap{{"INSTANCE_NAME", Value(UString("E1"))}}));
}

TEST_F(ItemSpecification, CancelAnswersFalseAndLeavesBothMapsEmpty) {
    host.user().next(kSpecifyItem, [](hostsim::Dialog& dialog) {
        const hostsim::BrowseView view(dialog.child("m_browseView"));
        // Something is chosen before Cancel, so the empty maps below show that the choice was
        // dropped and the stale entries were cleared.
        view.choose(view.memberItem("gate_valve.prt"));
        return hostsim::Press::Cancel;
    });
    CharxMap item = {{"STALE", Value(1)}};
    CharxMap attributes = {{"STALE", Value(2)}};
    EXPECT_FALSE(RoutingUI::RunSpecifyItem(UString("Fittings"), item, attributes));
    EXPECT_TRUE(item.empty());
    EXPECT_TRUE(attributes.empty());
}

TEST_F(ItemSpecification, ASpecificationChosenInsideTheDialogIsGivenBackWithoutARefresh) {
    openNavigator();
    host.library().setSpecificationName("Steam");
    host.user().next(kSpecifyItem, [&](hostsim::Dialog&) {
        // The change is made while the dialog is up and followed by Cancel. The dialog has to
        // restore Steam itself, so the launcher sees no difference and refreshes nothing.
        host.library().setSpecificationName("Chilled Water");
        return hostsim::Press::Cancel;
    });
    CharxMap item, attributes;
    RoutingUI::RunSpecifyItem(UString("Fittings"), item, attributes);
    EXPECT_EQ(host.library().specificationName(), "Steam");
    EXPECT_EQ(partRootRefreshes(), 0u) << "the part library shows what it showed";
}

// The launcher's own guard, whatever command answers for the class: the dialog gives the
// specification back itself, so a stand-in leaves another one current.
TEST_F(ItemSpecification, AnotherSpecificationRefreshesThePartLibraryOnceTheDialogHasClosed) {
    openNavigator();
    struct Case {
        const char* before;
        const char* chosenInside;
        std::size_t refreshes;
    };
    // Names that differ only in case count as the same specification, so STEAM causes no refresh.
    const Case cases[] = {{"Steam", "Chilled Water", 1}, {"Steam", "STEAM", 0}, {"Steam", "Steam", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosenInside);
        host.library().setSpecificationName(c.before);
        // The host counts selections over the whole test, so each row measures its own share.
        const std::size_t before = partRootRefreshes();
        host.user().standIn(kSpecifyItem, [&](void*, void*) {
            host.library().setSpecificationName(c.chosenInside);
            // Runs while the command is still open, so a refresh made too early is caught here and
            // not mixed up with the one expected afterwards.
            EXPECT_EQ(partRootRefreshes(), before) << "not while the dialog is up";
            return 0;
        });
        CharxMap item, attributes;
        RoutingUI::RunSpecifyItem(UString("Fittings"), item, attributes);
        EXPECT_EQ(partRootRefreshes() - before, c.refreshes);
    }
    EXPECT_TRUE(host.navigator().refreshes().empty()) << "the specification root stays as it was";
    EXPECT_EQ(partRoot->GetTreeList(), host.navigator().current()->GetTreeList());
}

TEST_F(ItemSpecification, NoNavigatorMeansNothingToRefresh) {
    host.user().standIn(kSpecifyItem, [&](void*, void*) {
        // The specification does change here, but openNavigator was not called, so there is no
        // part library to refresh and the launcher must still answer true.
        host.library().setSpecificationName("Chilled Water");
        return 0;
    });
    CharxMap item, attributes;
    EXPECT_TRUE(RoutingUI::RunSpecifyItem(UString("Fittings"), item, attributes));
    EXPECT_TRUE(host.navigator().refreshes().empty());
}

TEST_F(ItemSpecification, ADialogThatFailsIsCleanedUpAndItsErrorPassedOn) {
    openNavigator();
    host.library().setSpecificationName("Steam");
    Routing::ReuseNode* fittings = host.library().root()->AddChild(UString("Fittings"), 0);
    fittings->AddRow({{"PART_NUMBER", Value(UString("T-50"))}});
    struct Case {
        const char* name;
        std::function<void(const hostsim::BrowseView&)> fail;
        int code;
        const char* message;
    };
    // The first row fails because Fittings has a single row, row 0, so asking for row 3 raises a
    // host error. The second throws a plain standard exception, which arrives with the fixed code
    // for such errors.
    const Case cases[] = {
        {"host error", [&](const hostsim::BrowseView& view) { view.choose(view.rowItem(fittings, 3)); }, 1,
         "Row 3 of library node Fittings does not exist"},
        {"standard exception",
         [](const hostsim::BrowseView&) { throw std::runtime_error("bad_alloc in browse view"); },
         Error::Severe::StandardExceptionCode, "bad_alloc in browse view"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.user().next(kSpecifyItem, [&](hostsim::Dialog& dialog) -> hostsim::Press {
            const hostsim::BrowseView view(dialog.child("m_browseView"));
            // A valid choice and another specification are set before the failure. The checks
            // below then prove that the choice is discarded and the specification restored even
            // when the script never reaches its return.
            view.choose(view.rowItem(fittings, 0));
            host.library().setSpecificationName("Oil");
            c.fail(view);
            return hostsim::Press::Ok;
        });
        CharxMap item = {{"STALE", Value(1)}}, attributes = {{"STALE", Value(2)}};
        ExpectPassedOn(item, attributes, c.code, c.message);
        EXPECT_TRUE(item.empty()) << "the dialog handed nothing back";
        EXPECT_TRUE(attributes.empty());
        EXPECT_EQ(host.library().specificationName(), "Steam") << "given back on the way out";
        EXPECT_EQ(partRootRefreshes(), 0u);
        EXPECT_EQ(host.framework().openDialogs(), 0u);
    }
    EXPECT_EQ(host.memory().outstanding(), navigatorBlocks);
}

// The launcher's own road on a failure, whatever command answers for the class: what the
// command wrote is copied back and the part library refreshed for the specification it left
// current, and only then is its error passed on.
TEST_F(ItemSpecification, ACommandThatFailsHasItsRecordCopiedBackAndThePartLibraryRefreshedFirst) {
    openNavigator();
    host.library().setSpecificationName("Steam");
    struct Case {
        const char* name;
        std::function<void()> fail;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"host error", [] { ERROR_raise("RoutingUI_SpecifyItem", 310, 1525044, "No library rows"); }, 1525044,
         "No library rows"},
        {"standard exception", [] { throw std::runtime_error("bad_alloc in browse view"); },
         Error::Severe::StandardExceptionCode, "bad_alloc in browse view"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = partRootRefreshes();
        host.user().standIn(kSpecifyItem, [&](void* initObject, void*) -> int {
            auto* data = static_cast<RoutingUI::SpecifyItemData*>(initObject);
            data->itemCharacteristics = {{"PART_NUMBER", Value(UString("T-50"))}};
            // Each row must leave a different specification from the one it found, and nothing
            // restores it between rows. The first goes from Steam to Oil and the second from Oil
            // back to Steam, so both cause one refresh.
            host.library().setSpecificationName(host.library().specificationName() == "Steam" ? "Oil"
                                                                                              : "Steam");
            c.fail();
            return 0;
        });
        CharxMap item, attributes = {{"STALE", Value(2)}};
        ExpectPassedOn(item, attributes, c.code, c.message);
        EXPECT_EQ(partRootRefreshes() - before, 1u) << "refreshed before the error";
        EXPECT_EQ(item, (CharxMap{{"PART_NUMBER", Value(UString("T-50"))}}))
            << "copied back before the error";
        // The record's second map was never filled, and copying it back replaces the caller's
        // stale entry with nothing.
        EXPECT_TRUE(attributes.empty());
    }
    // The launcher's record must be released on the error road too, so only the navigator's own
    // blocks remain.
    EXPECT_EQ(host.memory().outstanding(), navigatorBlocks);
}
