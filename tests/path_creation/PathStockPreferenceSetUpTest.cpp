// The stock preference block as its owners set it up: the option tables per owner, the block's
// builder, its titles and step status, and blocks of two dialogs live at once.
#include "StockOwnerDialog.hpp"

#include "fixtures/JournalText.hpp"
#include "routing/LinearPathBuilder.hpp"
#include "routing/PathStockBuilder.hpp"
#include "ui/UIFW.hpp"

#include <gtest/gtest.h>

using namespace Velt;
using namespace Velt::RoutingUI;
using namespace Velt::RoutingUI::Testing;
using Routing::PathStockBuilder;

namespace {

// Plays a small owner dialog around one stock block. Run() takes the owner's set-up, which
// configures the block, and a user script, which works and checks it and returns the button to
// press. Results that outlive the block are read afterwards from the host: its journal, messages,
// stock data and undo log.
struct StockPreference : ::testing::Test {
    hostsim::Host host;
    // The optional builder is what the owner hands to the block: null, a linear path builder to
    // join, or a stock builder to use as it is. The tests cover all three.
    int Run(StockSetUp setUp, std::function<hostsim::Press(hostsim::Dialog&, PathStockPreference&)> user,
            JAX_BUILDER* builder = nullptr) {
        return RunStockOwner(host, builder, std::move(setUp), std::move(user));
    }
    // Gives the calls as text, so that a test can compare operation, builder tag and arguments in
    // one string.
    std::vector<std::string> Calls(const std::string& operation) {
        return fixtures::ShowCalls(host.journal().calls("Routing.PathStockBuilder", operation));
    }
};

// --- The option tables per owner --------------------------------------------------------------

struct OwnerCase {
    const char* owner;
    int require; // -1: SetRequireStockSelection not called
    // Indexes into the block's eight methods, 0 "None" to 7 "Default Stock", hidden in the order
    // listed.
    std::vector<int> hidden;
    int itemMode;
    // The titles left over, in index order. Requiring a selection also takes away index 0, so this
    // follows from both require and hidden.
    std::vector<std::string> available;
    const char* choiceTitle;
    const char* buttonTitle;
    const char* icon;
    // Follows from itemMode: 1 gives kind 0, 11 gives 1, 10 gives 2 and 9 gives 3.
    int builderItemKind;
    int stepStatus; // with the builder's first method "None"
};

// Worked example: "Stock" requires a selection, which removes 0, and hides 2, 3, 4, 5 and 7, so 1
// and 6 remain: "Preferred Stock" and "Specified Stock". "Filler Stock" hides 0 itself without
// requiring a selection. The same two options remain, but its step status is 1 instead of 0, so
// hiding "None" is not the same as requiring a choice.
const std::vector<OwnerCase> kOwners = {
    {"Create Linear Path",
     -1,
     {7},
     1,
     {"None", "Preferred Stock", "Start Object", "Circular", "Rectangular", "Flat Oval", "Specified Stock"},
     "Stock",
     "Specify Stock",
     "rt_stock",
     0,
     1},
    {"Quick Path",
     1,
     {7},
     1,
     {"Preferred Stock", "Start Object", "Circular", "Rectangular", "Flat Oval", "Specified Stock"},
     "Stock",
     "Specify Stock",
     "rt_stock",
     0,
     0},
    {"Stock",
     1,
     {2, 3, 4, 5, 7},
     1,
     {"Preferred Stock", "Specified Stock"},
     "Stock",
     "Specify Stock",
     "rt_stock",
     0,
     0},
    {"Stock Transition",
     0,
     {2, 3, 4, 5, 7},
     1,
     {"None", "Preferred Stock", "Specified Stock"},
     "Stock",
     "Specify Stock",
     "rt_stock",
     0,
     1},
    {"Overstock",
     1,
     {2, 3, 4, 5, 7},
     11,
     {"Preferred Overstock", "Specified Overstock"},
     "Overstock",
     "Specify Overstock",
     "tape",
     1,
     0},
    {"Filler Stock",
     -1,
     {2, 0, 3, 4, 5, 7},
     10,
     {"Preferred Stock", "Specified Stock"},
     "Stock",
     "Specify Stock",
     "rt_stock",
     2,
     1},
    {"Overstock on Fittings",
     1,
     {2, 3, 4, 5},
     11,
     {"Preferred Overstock", "Specified Overstock", "Default Overstock"},
     "Overstock",
     "Specify Overstock",
     "tape",
     1,
     0},
    {"Space Reservation",
     1,
     {2, 7},
     9,
     {"Preferred Stock", "Circular", "Rectangular", "Flat Oval", "Specified Stock"},
     "Stock",
     "Specify Stock",
     "rt_stock",
     3,
     0},
};

TEST_F(StockPreference, EachOwnersSetUpOffersItsOptions) {
    for (const OwnerCase& c : kOwners) {
        SCOPED_TRACE(c.owner);
        // The journal has to start empty for each owner, because the last check expects exactly
        // one SetItemKind call.
        hostsim::Host::reset();
        const auto setUp = [&c](PathStockPreference& block) {
            // With -1 the setter is not called at all, which leaves the block's own default in
            // force; passing false would test something else.
            if (c.require >= 0)
                block.SetRequireStockSelection(c.require == 1);
            for (int index : c.hidden)
                block.HideAssignStockMethod(index);
            block.SetSpecifyItemMode(c.itemMode);
        };
        Run(setUp, [&](hostsim::Dialog&, PathStockPreference& block) {
            EXPECT_EQ(AvailableMethods(block), c.available);
            EXPECT_STREQ(nat110(block.GetAssignStockMethod()->ask_title().c_str()), c.choiceTitle);
            EXPECT_EQ(block.GetSpecifyStockButton()->ask_title(), UString(c.buttonTitle));
            EXPECT_EQ(block.GetStockSelection()->ask_icon(), UString(c.icon));
            EXPECT_EQ(block.GetRoutingBuilder()->GetItemKind(), c.builderItemKind);
            EXPECT_EQ(block.GetSpecifyItemModeValue(), c.itemMode);
            EXPECT_EQ(block.step_status(nullptr), c.stepStatus);
            return hostsim::Press::Cancel;
        });
        // Checked after the dialog has closed, so it uses the tag the host remembers and not the
        // builder. The call is expected for kind 0 too, although that is the ordinary stock kind.
        EXPECT_EQ(Calls("SetItemKind"),
                  std::vector<std::string>{"SetItemKind(#" + std::to_string(host.stock().lastBuilderTag()) +
                                           ", " + std::to_string(c.builderItemKind) + ")"});
    }
}

TEST_F(StockPreference, OptionsOutsideTheTableAreIgnored) {
    Run(
        [](PathStockPreference& block) {
            // Requiring hides "None", and taking the requirement back does not show it again. The
            // flag itself does return to false, which is checked below.
            block.SetRequireStockSelection(true);
            block.SetRequireStockSelection(false);
            // Valid indexes run from 0 to 7, so 8 is the first one past the end and -1 covers the
            // lower side.
            for (int index : {8, 9, -1})
                block.HideAssignStockMethod(index);
            block.SetAssignStockMethodSensitivity(8, false);
            block.SetAssignStockMethodSensitivity(-1, false);
            // The one valid call of the three. It shows that the setter works at all: "Specified
            // Stock" is missing from the list below, while "Default Stock", index 7, is still
            // there.
            block.SetAssignStockMethodSensitivity(6, false);
        },
        [&](hostsim::Dialog& dialog, PathStockPreference& block) {
            // "None" stays hidden; only option 6 was made insensitive.
            EXPECT_EQ(AvailableMethods(block),
                      (std::vector<std::string>{"Preferred Stock", "Start Object", "Circular", "Rectangular",
                                                "Flat Oval", "Default Stock"}));
            EXPECT_FALSE(block.GetRequireStockSelectionValue());
            auto& owner = dynamic_cast<StockOwnerDialog&>(dialog.component());
            // An index outside the table must neither reach the builder nor notify the owner, so
            // the method stays 0 and no stock event is counted.
            block.SelectAssignStockMethod(8, 2);
            block.SelectAssignStockMethod(-1, 2);
            EXPECT_EQ(block.GetRoutingBuilder()->GetAssignMethod(), 0);
            EXPECT_EQ(owner.stockEvents, 0);
            return hostsim::Press::Cancel;
        });
}

TEST_F(StockPreference, SelectingAMethodReportsTheChoice) {
    Run(CreateLinearPathSetUp, [&](hostsim::Dialog&, PathStockPreference& block) {
        block.SelectAssignStockMethod(PathStockPreference::Circular, 2);
        EXPECT_EQ(block.GetRoutingBuilder()->GetAssignMethod(), PathStockPreference::Circular);
        EXPECT_TRUE(block.GetDiameterValue()->ask_visibility());
        // The stock group belongs to the rectangular and flat oval methods; a circular stock needs
        // only its diameter.
        EXPECT_FALSE(block.GetStockGroup()->ask_visibility());
        return hostsim::Press::Cancel;
    });
    // The block's update saw the choice and pushed the diameter it shows.
    ASSERT_EQ(Calls("SetCircularDiameter").size(), 1u);
}

TEST_F(StockPreference, MethodChoiceShowsTheFieldsItNeeds) {
    Run(CreateLinearPathSetUp, [&](hostsim::Dialog& dialog, PathStockPreference& block) {
        // Writes one digit per field in the order of the list: diameter, three rectangular fields,
        // three flat oval fields, stock group, button. For Rectangular, "011100010" reads as the
        // second to fourth fields and the eighth, the stock group.
        const auto shown = [&] {
            std::string s;
            for (const char* field : {"m_diameterValue", "m_rectangularWidth", "m_rectangularHeight",
                                      "m_rectangularRotation", "m_flatOvalWidth", "m_flatOvalHeight",
                                      "m_flatOvalRotation", "m_stockGroup", "m_specifyStockButton"})
                s += dialog.child("m_stock").child(field).component().ask_visibility() ? '1' : '0';
            return s;
        };
        EXPECT_EQ(shown(), "000000000");
        dialog.child("m_stock").child("m_assignStockMethod").choose(PathStockPreference::Circular);
        EXPECT_EQ(shown(), "100000000");
        dialog.child("m_stock").child("m_assignStockMethod").choose(PathStockPreference::Rectangular);
        EXPECT_EQ(shown(), "011100010");
        dialog.child("m_stock").child("m_assignStockMethod").choose(PathStockPreference::FlatOval);
        EXPECT_EQ(shown(), "000011110");
        dialog.child("m_stock").child("m_assignStockMethod").choose(PathStockPreference::SpecifiedStock);
        EXPECT_EQ(shown(), "000000001");
        EXPECT_EQ(block.GetRoutingBuilder()->GetAssignMethod(), PathStockPreference::SpecifiedStock);
        return hostsim::Press::Cancel;
    });
}

TEST_F(StockPreference, ApplicationWithoutSizedStockHidesTheSections) {
    // Set before the dialog opens, since the options are checked without any further refresh.
    // Circular, Rectangular and Flat Oval drop out; the methods that take a whole stock remain.
    host.navigator().setApplication(84);
    Run(CreateLinearPathSetUp, [&](hostsim::Dialog&, PathStockPreference& block) {
        EXPECT_EQ(AvailableMethods(block),
                  (std::vector<std::string>{"None", "Preferred Stock", "Start Object", "Specified Stock"}));
        return hostsim::Press::Cancel;
    });
}

// --- The builder ------------------------------------------------------------------------------

TEST_F(StockPreference, FailedBuilderCreationRaisesAndLeavesNothing) {
    host.failures().failNext("Routing.RouteManager.CreatePathStockBuilder", 7);
    // This handler should not run. If the dialog does come up, it records the failure and cancels,
    // so that the dialog does not wait for a user.
    host.user().on(StockOwnerDialog::kFullName, [](hostsim::Dialog&) {
        ADD_FAILURE() << "the dialog came up without a builder";
        return hostsim::Press::Cancel;
    });
    try {
        host.framework().createCommand(StockOwnerDialog::kFullName);
        ADD_FAILURE() << "no error";
    } catch (const Error::Exception& e) {
        // The status 7 scripted above must arrive unchanged as the error code.
        EXPECT_EQ(e.Code(), 7);
        EXPECT_EQ(e.Message(), "Create PathStockBuilder failed");
        EXPECT_EQ(e.Stem(), "RoutingUI_PathStockPreference");
    }
    // The exception leaves a half-built dialog behind it, so the unwinding has to close the dialog
    // and give back its memory.
    EXPECT_EQ(host.framework().openDialogs(), 0u);
    EXPECT_EQ(host.memory().outstanding(), 0u);
    EXPECT_EQ(host.journal().count("Routing.PathStockBuilder", ""), 0u);
}

TEST_F(StockPreference, OwnBuilderIsMadeForTheWorkPartAndJoinsALinearPath) {
    Routing::LinearPathBuilder* path = Routing::MakeLinearPathBuilder(host.model().workPart());
    host.leaves(path->Tag()); // stands in for the dialog's builder
    Run(
        CreateLinearPathSetUp,
        [&](hostsim::Dialog&, PathStockPreference& block) {
            PathStockBuilder* stock = block.GetRoutingBuilder();
            EXPECT_NE(stock, nullptr);
            EXPECT_EQ(path->GetStockBuilder(), stock);
            // EXPECT_NE above does not stop the script, so the pointer is tested again before it
            // is used.
            EXPECT_TRUE(stock && stock->IsBlockConstructionComplete());
            return hostsim::Press::Cancel;
        },
        path);
    const auto created = host.journal().calls("Routing.RouteManager", "CreatePathStockBuilder");
    ASSERT_EQ(created.size(), 1u);
    // The builder must be made for the work part, which is the call's only argument.
    EXPECT_EQ(fixtures::ShowCall(created[0]),
              "CreatePathStockBuilder(#" + std::to_string(host.model().workPart()) + ")");
    EXPECT_EQ(host.journal().count("Routing.LinearPathBuilder", "SetPathStockBuilder"), 1u);
    // The block's own builder goes with the block.
    EXPECT_EQ(host.stock().lastBuilder(), nullptr);
    // The path builder outlives the block, so its link has to be cleared when the stock builder
    // goes; otherwise it would keep pointing at a destroyed object.
    EXPECT_EQ(path->GetStockBuilder(), nullptr);
}

TEST_F(StockPreference, GivenStockBuilderIsUsedAsItIs) {
    PathStockBuilder* given = Routing::CreatePathStockBuilder(host.model().workPart());
    host.leaves(given->Tag()); // the owner's, given to the block
    Run(
        StockSetUpOf,
        [&](hostsim::Dialog&, PathStockPreference& block) {
            EXPECT_EQ(block.GetRoutingBuilder(), given);
            return hostsim::Press::Cancel;
        },
        given);
    // The count covers the whole test, including the creation of the given builder above. That one
    // is made through the direct function, which does not count as a RouteManager call.
    EXPECT_EQ(host.journal().count("Routing.RouteManager", "CreatePathStockBuilder"), 0u);
    EXPECT_EQ(host.journal().count("Routing.LinearPathBuilder", "SetPathStockBuilder"), 0u);
}

// --- Titles -------------------------------------------------------------------------------------

TEST_F(StockPreference, TitleNamesTheStockTheBuilderChooses) {
    const LibraryStock pipe = MakeLibraryStock(host);
    Routing::CharxMap tape;
    tape.emplace("PART_NAME", Routing::RouteCharacteristicValue(UString("TAPE_1")));
    // Each item kind gets its own preferred stock, so a title built from the wrong kind would show
    // the wrong name or none.
    host.stock().setPreferred(PathStockBuilder::StockItem, pipe.row);
    host.stock().setPreferred(PathStockBuilder::OverstockItem, tape);
    host.stock().setPreferred(PathStockBuilder::SpaceReservationItem, pipe.row);
    host.stock().setInitialMethod(PathStockPreference::PreferredStock);

    struct Case {
        StockSetUp setUp;
        int method;
        const char* title;
    };
    // With methods 3 to 5 the title changes to "Space Reservation" and shows the builder's sizes,
    // although the owner set up a linear path. With method 0 nothing is chosen, and only the
    // prefix "Stock : " is left.
    const std::vector<Case> cases = {
        {StockSetUpOf, 1, "Stock : PIPE_2IN"},
        {OverstockSetUp, 1, "Overstock : TAPE_1"},
        {CreateLinearPathSetUp, 3, "Space Reservation : 25"},
        {CreateLinearPathSetUp, 4, "Space Reservation : 50 x 25"},
        {CreateLinearPathSetUp, 5, "Space Reservation : 60 x 30"},
        {[](PathStockPreference& block) { block.SetSpecifyItemMode(kSpaceReservationItemMode); }, 1,
         "Space Reservation : PIPE_2IN"},
        {CreateLinearPathSetUp, 0, "Stock : "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Run(c.setUp, [&](hostsim::Dialog&, PathStockPreference& block) {
            // Method 1 is already the builder's initial method, so those rows check the title as
            // it stands when the dialog opens, without a selection.
            if (c.method != PathStockPreference::PreferredStock)
                block.SelectAssignStockMethod(c.method, 2);
            EXPECT_EQ(block.ask_title(), UString(c.title));
            EXPECT_EQ(block.GetStockSelection()->ask_label(), UString(c.title));
            return hostsim::Press::Cancel;
        });
    }
}

TEST_F(StockPreference, LongTitleIsCutAt132Characters) {
    const std::string longName(200, 'X');
    Routing::CharxMap stock;
    stock.emplace("PART_NAME", Routing::RouteCharacteristicValue(UString(longName)));
    host.stock().setPreferred(PathStockBuilder::StockItem, stock);
    host.stock().setInitialMethod(PathStockPreference::PreferredStock);
    Run(StockSetUpOf, [&](hostsim::Dialog&, PathStockPreference& block) {
        const std::string title = block.ask_title().str();
        EXPECT_EQ(title.size(), 132u);
        // The limit covers the whole title. The prefix "Stock : " takes 8 characters, so 124 of
        // the 200 X's remain.
        EXPECT_EQ(title, "Stock : " + longName.substr(0, 132 - 8));
        return hostsim::Press::Cancel;
    });
}

// A dialog opened from another one has a block of its own: neither block's item mode reaches
// the other's title.
TEST_F(StockPreference, NestedBlockKeepsItsOwnItemMode) {
    Routing::CharxMap tape, pipe;
    tape.emplace("PART_NAME", Routing::RouteCharacteristicValue(UString("TAPE_1")));
    pipe.emplace("PART_NAME", Routing::RouteCharacteristicValue(UString("PIPE_1")));
    host.stock().setPreferred(PathStockBuilder::OverstockItem, tape);
    host.stock().setPreferred(PathStockBuilder::StockItem, pipe);
    host.stock().setInitialMethod(PathStockPreference::PreferredStock);

    // The inner checks sit in a script that would be skipped silently if the second dialog never
    // opened; this flag makes that a failure.
    bool innerRan = false;
    Run(OverstockSetUp, [&](hostsim::Dialog& outer, PathStockPreference& overstock) {
        EXPECT_EQ(overstock.ask_title(), UString("Overstock : TAPE_1"));
        RunStockOwner(
            host, nullptr, StockSetUpOf,
            [&](hostsim::Dialog&, PathStockPreference& stock) {
                innerRan = true;
                EXPECT_EQ(stock.ask_title(), UString("Stock : PIPE_1"));
                // Refreshes the outer title while the inner block is alive and in stock mode. Item
                // mode shared between blocks would turn it into a "Stock" title here.
                overstock.UpdateBlockTitle();
                EXPECT_EQ(overstock.ask_title(), UString("Overstock : TAPE_1"));
                return hostsim::Press::Cancel;
            },
            NestedStockOwnerDialog::kFullName);
        // Choosing a method makes the outer block update once more, now that the inner one has
        // closed, so nothing the inner block left behind may show either.
        outer.child("m_stock").child("m_assignStockMethod").choose(PathStockPreference::PreferredStock);
        EXPECT_EQ(overstock.ask_title(), UString("Overstock : TAPE_1"));
        return hostsim::Press::Cancel;
    });
    EXPECT_TRUE(innerRan);
}

TEST_F(StockPreference, ItemModeDecidesTheTitleAtTheNextRefresh) {
    Run(StockSetUpOf, [&](hostsim::Dialog&, PathStockPreference& block) {
        EXPECT_FALSE(block.IsOverstockMode());
        block.SetSpecifyItemMode(kOverstockItemMode);
        EXPECT_TRUE(block.IsOverstockMode());
        // Entering overstock mode changes the title at once, without a refresh; going back to
        // stock mode below does not.
        EXPECT_EQ(block.ask_title(), UString("Overstock : "));
        block.SetSpecifyItemMode(kStockItemMode);
        EXPECT_EQ(block.ask_title(), UString("Overstock : "))
            << "the title changes with the next refresh, the texts stay those of overstock";
        block.UpdateBlockTitle();
        EXPECT_EQ(block.ask_title(), UString("Stock : "));
        // Even after the refresh only the title has gone back. The option texts replaced on
        // entering overstock mode stay, so an owner should set the mode once.
        EXPECT_STREQ(nat110(block.GetAssignStockMethod()->ask_option(1).c_str()), "Preferred Overstock");
        return hostsim::Press::Cancel;
    });
}

// --- Step status ----------------------------------------------------------------------------------

TEST_F(StockPreference, StepStatusFollowsTheBuildersChoice) {
    Routing::CharxMap stock;
    stock.emplace("PART_NAME", Routing::RouteCharacteristicValue(UString("PIPE_1")));
    struct Case {
        const char* name;
        int method;
        bool required;
        bool preferred;
        bool defaults;
        int expected;
    };
    // The pattern behind the expected values: 2 when the method yields a stock, whether or not one
    // is required. Otherwise it is 0 when a selection is required and 1 when it is not. The sixth
    // row shows that method 7 does not fall back on the preferred stock.
    const std::vector<Case> cases = {
        {"none, required", 0, true, false, false, 0},
        {"none, optional", 0, false, false, false, 1},
        {"preferred found", 1, true, true, false, 2},
        {"preferred missing", 1, false, false, false, 1},
        {"default found", 7, true, false, true, 2},
        {"default missing, though a preferred stock exists", 7, true, true, false, 0},
        {"circular of the builder's diameter", 3, true, false, false, 2},
        {"specified, none yet", 6, true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset, the preferred stock set for the third row would still be there in the
        // fourth, which needs it to be missing.
        hostsim::Host::reset();
        host.stock().setInitialMethod(c.method);
        if (c.preferred)
            host.stock().setPreferred(PathStockBuilder::StockItem, stock);
        if (c.defaults)
            host.stock().setDefaults(PathStockBuilder::StockItem, {stock});
        Run(
            [&](PathStockPreference& block) {
                if (c.required)
                    block.SetRequireStockSelection(true);
            },
            [&](hostsim::Dialog&, PathStockPreference& block) {
                EXPECT_EQ(block.step_status(nullptr), c.expected);
                // The selection block knows only two of the three results: 2 is passed on, while
                // both 0 and 1 are reported as 0.
                EXPECT_EQ(block.GetStockSelection()->ask_selection_options_step_status(),
                          c.expected == 2 ? 2 : 0);
                return hostsim::Press::Cancel;
            });
    }
}

TEST_F(StockPreference, MethodThatFindsNoStockIsReportedOnTheBlock) {
    // No preferred stock is set, so the builder starts with a method that cannot find anything.
    host.stock().setInitialMethod(PathStockPreference::PreferredStock);
    // Kept for its address alone. By the time it is compared with the message the dialog has
    // closed, so it must not be dereferenced.
    PathStockPreference* seen = nullptr;
    Run(StockSetUpOf, [&](hostsim::Dialog&, PathStockPreference& block) {
        seen = &block;
        return hostsim::Press::Cancel;
    });
    // Has to be an ASSERT, because back() on an empty list is undefined.
    ASSERT_FALSE(host.messages().all().empty());
    const host::Message& reported = host.messages().all().back();
    EXPECT_EQ(reported.kind, "block error");
    EXPECT_EQ(reported.code, 1525282);
    EXPECT_EQ(reported.sent, "");
    EXPECT_EQ(reported.block, seen);
}

// --- Properties -------------------------------------------------------------------------------------

TEST_F(StockPreference, PropertiesNameTheChosenStockAndEndWithTheBlock) {
    const LibraryStock pipe = MakeLibraryStock(host);
    host.stock().setPreferred(PathStockBuilder::StockItem, pipe.row);
    host.stock().setInitialMethod(PathStockPreference::PreferredStock);
    tag_t blockTag = NULL_TAG;
    Run(
        [](PathStockPreference& block) {
            // The old values are written before the set-up runs, as an owner restoring its
            // properties would do, so that the published values can be told apart from the stored
            // ones.
            UI::FW::SetStringProperty(&block, "StockTitle", UString("Old Title"));
            UI::FW::SetStringProperty(&block, "StockName", UString("OLD"));
            StockSetUpOf(block);
        },
        [&](hostsim::Dialog&, PathStockPreference& block) {
            // The block is gone when the undo log is read, so its tag is what picks out its
            // entries.
            blockTag = block.Tag();
            // The stored members keep the owner's values. The list published below is taken from
            // the chosen stock instead: "Steel Pipe" and PIPE_2IN.
            EXPECT_EQ(block.GetSpecifiedStockTitle(), UString("Old Title"));
            EXPECT_EQ(block.GetSpecifiedStockName(), UString("OLD"));
            UI::FW::PropertyList properties;
            block.ask_properties(properties);
            std::vector<std::string> published;
            for (const auto& p : properties) {
                // The block publishes other properties as well; only these two are compared, and
                // their order counts.
                if (p.privateName == UString("StockTitle") || p.privateName == UString("StockName")) {
                    published.push_back(p.privateName.str() + "=" + std::get<UString>(p.value).str());
                    EXPECT_EQ(p.classId, PathStockPreferenceClassId);
                    EXPECT_EQ(p.mask, 4u);
                }
            }
            EXPECT_EQ(published, (std::vector<std::string>{"StockTitle=Steel Pipe", "StockName=PIPE_2IN"}));
            return hostsim::Press::Cancel;
        });
    std::vector<std::string> cleared;
    for (const auto& entry : host.om().undoLog()) {
        // rfind with position 0 is a starts-with test, so it catches both the title and the name
        // member and leaves out the block's other attributes.
        if (entry.tag == blockTag && entry.attribute.rfind("m_specifiedStock", 0) == 0)
            cleared.push_back(entry.attribute);
    }
    // Two writes by the owner's properties, two by cascade_destroy.
    EXPECT_EQ(cleared, (std::vector<std::string>{"m_specifiedStockTitle", "m_specifiedStockName",
                                                 "m_specifiedStockTitle", "m_specifiedStockName"}));
}

} // namespace
