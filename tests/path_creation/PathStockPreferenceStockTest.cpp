// How the stock preference block comes to a specified stock: the part library's Specify Item (the
// dialog itself, driven by its user), a pick of an object that carries stock, the stock remembered
// from an earlier command, and a stock loaded from an object by the owner.
#include "StockOwnerDialog.hpp"

#include "RoutingUI_SpecifyItem.hpp"
#include "RoutingUI_Utilities.hpp"
#include "control/browse_control.hpp"
#include "fixtures/JournalText.hpp"
#include "routing/PathStockBuilder.hpp"
#include "routing/StockData.hpp"

#include <gtest/gtest.h>

using namespace Velt;
using namespace Velt::RoutingUI;
using namespace Velt::RoutingUI::Testing;
using Routing::CharxMap;
using Routing::PathStockBuilder;
using Routing::RouteCharacteristicValue;

namespace {

// Compared character for character with what the user is shown, including the two spaces after the
// colon.
constexpr const char* kNoPartFile = "Routing:  Cannot find part file of stock.";

// The fixture for the ways to a specified stock. It scripts the user of the Specify Item dialog,
// collects the block's errors, and checks that the characteristic lists were given back.
struct SpecifiedStock : ::testing::Test {
    hostsim::Host host;

    // The method and the defaults must be on the host before a block is made. INSTANCE_NAME is the
    // title that Attributes() supplies and that UserSpecifies looks for among the fields. A test
    // that resets the host loses both and has to set again what it needs.
    void SetUp() override {
        host.stock().setInitialMethod(PathStockPreference::SpecifiedStock);
        host.appView().setDefaults(hostsim::AppView::Kind::Part,
                                   {{"INSTANCE_NAME", RouteCharacteristicValue(UString(), 2)}}, {});
    }

    // Passes no builder of its own. The set-up is a parameter because some tests store a
    // remembered stock on the block, or choose another item mode, before the dialog opens.
    int Run(StockSetUp setUp, std::function<hostsim::Press(hostsim::Dialog&, PathStockPreference&)> user) {
        return RunStockOwner(host, nullptr, std::move(setUp), std::move(user));
    }
    // What the user saw as block errors, with their codes.
    std::vector<std::string> BlockErrors() {
        // Other kinds of message are left out, so an empty result means no block error, not that
        // nothing was shown. An entry reads as the code, a space and the text, such as "1525080
        // Routing:  Cannot find part file of stock."
        std::vector<std::string> out;
        for (const auto& m : host.messages().all()) {
            if (m.kind == "block error")
                out.push_back(std::to_string(m.code) + " " + m.shown);
        }
        return out;
    }
    // Every list the block asked for was given back.
    void ExpectListsReleased() {
        // Lists come from two calls, a new one from the part library and one read from an object,
        // and both kinds are given back through the same Release. The totals are compared, so this
        // belongs after the dialog has closed.
        const std::size_t made =
            host.journal().count("Preferences.RoutingPartLibrary", "CreateCharacteristicList") +
            host.journal().count("Routing.ICharacteristic", "GetCharacteristicList");
        EXPECT_EQ(host.journal().count("Routing.CharacteristicList", "Release"), made);
    }
    using Choice = std::function<OM::Object*(const hostsim::BrowseView&)>;
    // The Specify Item dialog's user chooses in its browse view, types the attributes into the
    // fields of their names and presses OK, or cancels.
    void UserSpecifies(Choice choose, const CharxMap& attributes, bool cancel = false) {
        // Registers the script and returns, so it must be called before the run that presses the
        // button. The choice and the attributes are captured by value because the script runs
        // after this function's arguments are gone; the start nodes are recorded through this.
        host.user().on("Velt::RoutingUI::SpecifyItem", [=, this](hostsim::Dialog& dialog) {
            auto& specify = dynamic_cast<SpecifyItem&>(dialog.component());
            // Recorded before anything is chosen, so the list also tells how often the dialog was
            // launched, even if the choice then fails.
            startNodes.push_back(specify.GetCustomRoot().str());
            const hostsim::BrowseView view(dialog.child("m_browseView"));
            // The row is chosen before the attributes are typed, and the fields are fetched only
            // after that.
            view.choose(choose(view));
            OptionalRequiredCharx& fields = *specify.GetOptReqCharx();
            // Attributes are matched to fields by title. One without a field of its title is
            // passed over silently, so a test has to check the builder to know that it arrived.
            for (const auto& [title, value] : attributes) {
                for (int i = 0; i < fields.GetNumOptionalStrings(); ++i) {
                    if (fields.GetOptionalStrings(i)->ask_title() == title)
                        hostsim::Dialog(*fields.GetOptionalStrings(i))
                            .typeText(value.GetUStringValue().str());
                }
            }
            // On cancel the row and the attributes have still been entered, so the test shows that
            // the block discards a filled dialog.
            return cancel ? hostsim::Press::Cancel : hostsim::Press::Ok;
        });
    }
    // The library row holding exactly these characteristics.
    static Choice Row(const CharxMap& row) {
        // The row is copied into the choice, which is called later from the dialog's script. The
        // library is searched at that time, so rows added after Row() was called can still be
        // found.
        return [row](const hostsim::BrowseView& view) -> OM::Object* {
            Routing::ReuseNode* node = Routing::ReuseNode::FindNodeContainingRow(
                Routing::ReuseLibraryDatabase::Get()->GetMasterRoot(), row);
            // Without a node the loop does not run and the error below is raised. The row must
            // match completely, not just contain the characteristics.
            for (int i = 0; node && i < node->GetNumRows(); ++i) {
                if (node->GetRowData(i) == row)
                    return view.rowItem(node, i);
            }
            // Thrown rather than returning null, so that a mistake in the test's library shows as
            // a script error instead of looking like a user who chose nothing.
            throw hostsim::ScriptError("no library row holds the characteristics");
        };
    }
    // One entry per launch of Specify Item. It belongs to the fixture, so resetting the host does
    // not empty it.
    std::vector<std::string> startNodes;
};

// Serves both as what the user types and as what the builder must hold afterwards, so the two
// cannot drift apart.
CharxMap Attributes() {
    CharxMap attributes;
    attributes.emplace("INSTANCE_NAME", RouteCharacteristicValue(UString("P-101")));
    return attributes;
}

// --- Specify Item -----------------------------------------------------------------------------

TEST_F(SpecifiedStock, SpecifyItemGivesTheChosenRowAndAttributes) {
    // The library stock is made before the dialog opens, and its row is both the user's choice and
    // the expected result.
    const LibraryStock pipe = MakeLibraryStock(host);
    UserSpecifies(Row(pipe.row), Attributes());
    Run(StockSetUpOf, [&](hostsim::Dialog& dialog, PathStockPreference& block) {
        dialog.child("m_stock").child("m_specifyStockButton").press();
        const PathStockBuilder* builder = block.GetRoutingBuilder();
        // The row and the typed attributes must arrive apart: the row as characteristics,
        // INSTANCE_NAME as an attribute.
        EXPECT_EQ(builder->GetSpecifiedCharacteristics(), pipe.row);
        EXPECT_EQ(builder->GetSpecifiedAttributes(), Attributes());
        EXPECT_EQ(block.step_status(nullptr), 2);
        EXPECT_EQ(block.ask_title(), UString("Stock : PIPE_2IN"));
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(startNodes, std::vector<std::string>{"STOCK"});
    // Both lists are handed over in one call, so the stock is not set once for the row and again
    // for the attributes.
    EXPECT_EQ(host.journal().count("Routing.PathStockBuilder", "SetSpecifiedStockFromLists"), 1u);
    EXPECT_TRUE(BlockErrors().empty());
    ExpectListsReleased();
    // Checked after the run, when the block is gone and anything it still held would show.
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

// The set-up function is what differs from the test before: StockSetUpOf leads to the STOCK node
// and OverstockSetUp to OVERSTOCK. Nothing is typed, since the start node is recorded before the
// choice.
TEST_F(SpecifiedStock, SpecifyItemStartsAtTheNodeOfTheItemMode) {
    const LibraryStock tape = MakeLibraryStock(host, "TAPE_1", "Tape");
    UserSpecifies(Row(tape.row), {});
    Run(OverstockSetUp, [&](hostsim::Dialog& dialog, PathStockPreference&) {
        dialog.child("m_stock").child("m_specifyStockButton").press();
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(startNodes, std::vector<std::string>{"OVERSTOCK"});
}

// Tells apart three endings: nothing happens on cancel, error 1525080 is shown on the block and no
// stock is set, or the stock is set in silence.
TEST_F(SpecifiedStock, SpecifyItemOutcomes) {
    struct Case {
        const char* name;
        bool cancel;
        bool member; // a generic member of the library chosen, not a row
        bool withStockData;
        bool secondStockData; // makes the lookup ambiguous
        bool setsStock;
        std::vector<std::string> errors;
    };
    // In the member case the library does hold stock data, so the message comes from choosing
    // something other than a row. In the last case the lookup finds two stock data for one row,
    // and the stock is set all the same.
    const std::vector<Case> cases = {
        {"cancelled", true, false, true, false, false, {}},
        {"a member, not a row", false, true, true, false, false, {"1525080 " + std::string(kNoPartFile)}},
        {"no stock data", false, false, false, false, false, {"1525080 " + std::string(kNoPartFile)}},
        {"ambiguous stock data", false, false, true, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        // The reset drops the method and the defaults that the test framework had set up for the
        // first case, so SetUp is called again by hand.
        SetUp();
        CharxMap row;
        if (c.withStockData) {
            row = MakeLibraryStock(host).row;
        } else {
            // The row is put into the library so that the user can choose it, but no stock data is
            // made for it, and the lookup has nothing to find.
            row.emplace("PART_NAME", RouteCharacteristicValue(UString("UNKNOWN")));
            host.library().root()->AddChild(UString("Unknown Stock"), 1)->AddRow(row);
        }
        // The same row under another stock data is what makes the lookup ambiguous.
        if (c.secondStockData)
            host.stock().data(row, ROUTE_cross_section::Circle(50.8), "PIPE_2IN.prt");
        // The lambda is wrapped in Choice because both arms of the conditional need one type. The
        // script is registered again for each case, after the reset.
        UserSpecifies(
            c.member ? Choice([](const hostsim::BrowseView& view) { return view.memberItem("UNKNOWN_TAPE"); })
                     : Row(row),
            {}, c.cancel);
        Run(StockSetUpOf, [&](hostsim::Dialog& dialog, PathStockPreference& block) {
            dialog.child("m_stock").child("m_specifyStockButton").press();
            EXPECT_EQ(!block.GetRoutingBuilder()->GetSpecifiedCharacteristics().empty(), c.setsStock);
            return hostsim::Press::Cancel;
        });
        EXPECT_EQ(BlockErrors(), c.errors);
        // Runs for the cancelled and refused cases too, where the lists must be given back
        // although no stock was set.
        ExpectListsReleased();
    }
}

TEST_F(SpecifiedStock, SpecifyItemWithoutAStartNodeDoesNotLaunch) {
    host.appView().setStartNode(hostsim::AppView::Kind::Stock, "");
    // The script is there to catch a launch: if the dialog opened, its start node would be
    // recorded. The empty row is never looked up, because the choice is not called.
    UserSpecifies(Row({}), {});
    Run(StockSetUpOf, [&](hostsim::Dialog& dialog, PathStockPreference&) {
        dialog.child("m_stock").child("m_specifyStockButton").press();
        return hostsim::Press::Cancel;
    });
    EXPECT_TRUE(startNodes.empty());
    EXPECT_EQ(BlockErrors(),
              std::vector<std::string>{
                  "1525080 Routing:  Cannot determine type of stock for specify item. Dialog will "
                  "not launch."});
}

// The block deals itself with 1525080 and 1525045. Any other code, here 1525001, must leave the
// block unchanged instead of becoming a block error.
TEST_F(SpecifiedStock, LookupErrorOfAnotherCodeReachesTheFramework) {
    const LibraryStock pipe = MakeLibraryStock(host);
    UserSpecifies(Row(pipe.row), {});
    // Arranged before the run and applied to the next lookup, which is the one made when the user
    // accepts Specify Item.
    host.failures().raiseNext("ROUTE_FindStockData", 1525001, "Stock library is not available");
    try {
        Run(StockSetUpOf, [&](hostsim::Dialog& dialog, PathStockPreference&) {
            dialog.child("m_stock").child("m_specifyStockButton").press();
            return hostsim::Press::Cancel;
        });
        // Reached only if the run returns normally, which would mean that the block had swallowed
        // the error.
        ADD_FAILURE() << "no error";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Code(), 1525001);
        EXPECT_EQ(e.Message(), "Stock library is not available");
        // The stem names the module the error passed through, while the code and the message stay
        // those of the lookup.
        EXPECT_EQ(e.Stem(), "RoutingUI_PathStockPreference");
    }
    // The failed lookup comes before the stock is set, so the builder is left untouched. The open
    // dialogs and the memory must be cleared while the exception passes.
    EXPECT_EQ(host.journal().count("Routing.PathStockBuilder", "SetSpecifiedStockFromLists"), 0u);
    EXPECT_EQ(host.framework().openDialogs(), 0u);
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

// --- The remembered stock -------------------------------------------------------------------------

TEST_F(SpecifiedStock, RememberedStockIsRestoredUnlessTheLookupFails) {
    struct Case {
        const char* name;
        int scriptedCode;     // 0: the lookup as the host answers it
        bool ambiguous;       // a second stock data agrees
        bool partFileMissing; // the stock data's part file is not found
        bool restored;
    };
    // The code decides: after 1525045 the stock is restored, after 1525080 it is dropped. The
    // first pair of failures arises from the host's data and the second is scripted over sound
    // data, so both show the same rule.
    const std::vector<Case> cases = {
        {"found", 0, false, false, true},
        {"1525045 ambiguous", 0, true, false, true},
        {"1525080 part file missing", 0, false, true, false},
        {"1525045 scripted", 1525045, false, false, true},
        {"1525080 scripted", 1525080, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        // Only the method is set again after the reset, not the whole SetUp, because Specify Item
        // is not opened here and its defaults are not needed.
        host.stock().setInitialMethod(PathStockPreference::SpecifiedStock);
        const LibraryStock pipe = MakeLibraryStock(host);
        if (c.ambiguous)
            host.stock().data(pipe.row, ROUTE_cross_section::Circle(50.8), "PIPE_2IN.prt");
        if (c.partFileMissing)
            host.partFiles().setFullPath("PIPE_2IN.prt", "");
        if (c.scriptedCode)
            host.failures().raiseNext("ROUTE_FindStockData", c.scriptedCode, "scripted");
        Run(
            [](PathStockPreference& block) {
                // The title and the name must be on the block before StockSetUpOf, since the
                // remembered stock is looked up from them. They are the ones MakeLibraryStock
                // gives its stock by default.
                UI::FW::SetStringProperty(&block, "StockTitle", UString("Steel Pipe"));
                UI::FW::SetStringProperty(&block, "StockName", UString("PIPE_2IN"));
                StockSetUpOf(block);
            },
            [&](hostsim::Dialog&, PathStockPreference& block) {
                const CharxMap specified = block.GetRoutingBuilder()->GetSpecifiedCharacteristics();
                // Two checks, so that a dropped stock has to leave the characteristics empty and
                // not merely different from the row.
                EXPECT_EQ(specified == pipe.row, c.restored);
                EXPECT_EQ(specified.empty(), !c.restored);
                return hostsim::Press::Cancel;
            });
        // A remembered stock goes through SetSpecifiedStockFromList, with one list. Specify Item
        // and a pick use SetSpecifiedStockFromLists, which also carries the attributes.
        EXPECT_EQ(host.journal().count("Routing.PathStockBuilder", "SetSpecifiedStockFromList"),
                  c.restored ? 1u : 0u);
        EXPECT_TRUE(BlockErrors().empty()) << "a dropped lookup error says nothing";
        ExpectListsReleased();
        EXPECT_EQ(host.memory().outstanding(), 0u) << "the remembered record is freed";
    }
}

// The lookup runs while the block is being set up, so the error comes out of creating the command,
// before any user action.
TEST_F(SpecifiedStock, RememberedStockLookupOfAnotherCodeReachesTheFramework) {
    MakeLibraryStock(host);
    host.failures().raiseNext("ROUTE_FindStockData", 1525001, "scripted");
    host.user().on(StockOwnerDialog::kFullName, [](hostsim::Dialog&) { return hostsim::Press::Cancel; });
    // Kept in a variable because createCommand takes its address, so it must live until that call
    // has ended.
    StockSetUp setUp = [](PathStockPreference& block) {
        UI::FW::SetStringProperty(&block, "StockTitle", UString("Steel Pipe"));
        UI::FW::SetStringProperty(&block, "StockName", UString("PIPE_2IN"));
        StockSetUpOf(block);
    };
    try {
        // The command is created directly instead of through Run, so that the error is caught
        // where the framework hands it on.
        host.framework().createCommand(StockOwnerDialog::kFullName, nullptr, &setUp);
        ADD_FAILURE() << "no error";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Code(), 1525001);
        EXPECT_EQ(e.Stem(), "RoutingUI_PathStockPreference");
    }
    EXPECT_EQ(host.memory().outstanding(), 0u) << "the remembered record is freed on the way out";
}

TEST_F(SpecifiedStock, StockChosenInOneCommandIsRememberedForTheNext) {
    const LibraryStock pipe = MakeLibraryStock(host);
    UserSpecifies(Row(pipe.row), Attributes());
    // Declared outside both runs, as they carry the stock from the first block to the second in
    // the way stored dialog values would.
    UString title, name;
    Run(StockSetUpOf, [&](hostsim::Dialog& dialog, PathStockPreference& block) {
        dialog.child("m_stock").child("m_specifyStockButton").press();
        // Read while the block is still open, right after the choice, so the properties are
        // written then and do not wait for OK.
        EXPECT_TRUE(UI::FW::AskStringProperty(&block, "StockTitle", &title));
        EXPECT_TRUE(UI::FW::AskStringProperty(&block, "StockName", &name));
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(title, UString("Steel Pipe"));
    EXPECT_EQ(name, UString("PIPE_2IN"));
    // The host is not reset between the commands, so the library still holds the stock that the
    // title and the name must lead back to.
    Run(
        [&](PathStockPreference& block) {
            UI::FW::SetStringProperty(&block, "StockTitle", title);
            UI::FW::SetStringProperty(&block, "StockName", name);
            StockSetUpOf(block);
        },
        [&](hostsim::Dialog&, PathStockPreference& block) {
            EXPECT_EQ(block.GetRoutingBuilder()->GetSpecifiedCharacteristics(), pipe.row);
            EXPECT_EQ(block.ask_title(), UString("Stock : PIPE_2IN"));
            return hostsim::Press::Cancel;
        });
}

// --- A stock picked from the model ---------------------------------------------------------------

struct PickedStock : SpecifiedStock {
    // A single segment carrying exactly one stock, which is what the pick filter asks of a
    // segment.
    hostsim::Path path;
    // The stock in the model that bodies, segments and components lead to. Its attributes are its
    // own, while its characteristics come from the library stock it was laid from.
    tag_t laid = NULL_TAG;
    LibraryStock pipe;
    void SetUp() override {
        // The base comes first, since the method and the defaults are needed here as well. The
        // library stock must exist before layFrom can tie the laid stock to its data. Without that
        // tie a pick would end in the missing part file message.
        SpecifiedStock::SetUp();
        path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
        laid = host.model().stock({path.segment(0)}, ROUTE_cross_section::Circle(50.8));
        pipe = MakeLibraryStock(host);
        host.stock().layFrom(laid, pipe.data);
        host.stock().setCharacteristics(laid, Attributes());
    }
};

TEST_F(PickedStock, PickOfAStockBodyCopiesItsStock) {
    const tag_t body = host.model().stockBodies(laid).front();
    Run(StockSetUpOf, [&](hostsim::Dialog& dialog, PathStockPreference& block) {
        // The user picks a body, not the stock, so the block has to find the stock behind it.
        EXPECT_TRUE(dialog.child("m_stock").child("m_stockSelection").pick(body));
        const PathStockBuilder* builder = block.GetRoutingBuilder();
        EXPECT_EQ(builder->GetSpecifiedCharacteristics(), pipe.row);
        EXPECT_EQ(builder->GetSpecifiedAttributes(), Attributes());
        EXPECT_EQ(block.GetStockSelection()->ask_count(), 0) << "the pick is cleared";
        // Starts at 1, which is not the null tag, so the check below passes only if ask_last
        // really wrote NULL_TAG.
        tag_t last = 1;
        int gesture = 0;
        block.GetStockSelection()->ask_last(&last, &gesture);
        EXPECT_EQ(last, NULL_TAG);
        return hostsim::Press::Cancel;
    });
    const auto set = host.journal().calls("Routing.PathStockBuilder", "SetSpecifiedStockFromLists");
    const auto lists = host.journal().calls("Routing.ICharacteristic", "GetCharacteristicList");
    // Asserted rather than expected, because the lines below index into both lists of calls.
    ASSERT_EQ(set.size(), 1u);
    ASSERT_EQ(lists.size(), 2u);
    // The first list is read from the library's stock data and the second from the laid stock,
    // giving the row and the attributes in that order.
    EXPECT_EQ(fixtures::ShowCall(lists[0]), "GetCharacteristicList(#" + std::to_string(pipe.data) + ")");
    EXPECT_EQ(fixtures::ShowCall(lists[1]), "GetCharacteristicList(#" + std::to_string(laid) + ")");
    // The lists follow the builder in the arguments. Checking which result went where catches a
    // swap, which would store the attributes as characteristics.
    EXPECT_EQ(set[0].args[1], lists[0].results[0]);
    EXPECT_EQ(set[0].args[2], lists[1].results[0]);
    ExpectListsReleased();
}

TEST_F(PickedStock, PickOfAStockWithoutStockDataIsRefusedWithAMessage) {
    const hostsim::Path other = host.model().linearPath({{0, 50, 0}, {100, 50, 0}});
    // A space reservation has a size but no stock data behind it, so there is nothing to copy as a
    // specified stock.
    const tag_t sized = host.model().stock({other.segment(0)}, ROUTE_cross_section::Rectangle(40, 20),
                                           Routing::StockKind::SpaceReservation);
    Run(StockSetUpOf, [&](hostsim::Dialog& dialog, PathStockPreference& block) {
        // The pick itself succeeds, because the body does carry a stock. The refusal comes later,
        // when its stock data is looked for, and shows as a block error.
        EXPECT_TRUE(
            dialog.child("m_stock").child("m_stockSelection").pick(host.model().stockBodies(sized)[0]));
        EXPECT_TRUE(block.GetRoutingBuilder()->GetSpecifiedCharacteristics().empty());
        // The pick is cleared after a refusal too, so the user can pick again at once.
        EXPECT_EQ(block.GetStockSelection()->ask_count(), 0);
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(BlockErrors(), std::vector<std::string>{"1525080 " + std::string(kNoPartFile)});
}

TEST_F(PickedStock, OnlyStockCarriersPassThePickAndOnlyForSpecifiedStock) {
    const tag_t plainBody = host.model().body();
    const tag_t component = host.model().component(host.model().part("fitting"));
    // The component has no stock of its own in the model; this link to the laid stock is what lets
    // it pass the filter.
    host.stock().setComponentStock(component, laid);
    Run(StockSetUpOf, [&](hostsim::Dialog& dialog, PathStockPreference& block) {
        hostsim::Dialog pick = dialog.child("m_stock").child("m_stockSelection");
        EXPECT_FALSE(pick.pick(plainBody)) << "a body without stock";
        // The host's triples 91 and 92 admit routing segments; the callback then takes one
        // that carries exactly one stock.
        EXPECT_TRUE(pick.pick(path.segment(0))) << "a segment carrying one stock";
        EXPECT_TRUE(pick.pick(component)) << "a component standing for a stock";
        // Both accepted picks lead to the same laid stock, so the characteristics are the library
        // row after the second one as well.
        EXPECT_EQ(block.GetRoutingBuilder()->GetSpecifiedCharacteristics(), pipe.row);
        // The method is changed in the open dialog, so the filter has to follow the change and not
        // just the state at the start.
        dialog.child("m_stock").child("m_assignStockMethod").choose(PathStockPreference::PreferredStock);
        EXPECT_FALSE(pick.pick(host.model().stockBodies(laid)[0]))
            << "nothing passes outside Specified Stock";
        // The callback is removed outside Specified Stock, so the refusal above does not come from
        // it.
        EXPECT_EQ(block.GetStockSelection()->ask_filter_callback(), nullptr);
        return hostsim::Press::Cancel;
    });
}

// Covers one, none and two stocks on a segment. With two there is no telling which is meant, so
// the segment is refused just like a bare one.
TEST_F(PickedStock, FilterCallbackCountsASegmentWithExactlyOneStock) {
    const hostsim::Path bare = host.model().linearPath({{0, 100, 0}, {100, 100, 0}});
    const hostsim::Path doubled = host.model().linearPath({{0, 200, 0}, {100, 200, 0}});
    host.model().stock({doubled.segment(0)});
    host.model().stock({doubled.segment(0)});
    Run(StockSetUpOf, [&](hostsim::Dialog&, PathStockPreference& block) {
        // The callback is taken from the selection and called directly, which leaves out the
        // host's own filtering and tests the count alone.
        const UICOMP_selection_filter_cb carries = block.GetStockSelection()->ask_filter_callback();
        EXPECT_EQ(carries, &IsStockCarrier);
        EXPECT_TRUE(carries(path.segment(0), 3));
        EXPECT_FALSE(carries(bare.segment(0), 3));
        EXPECT_FALSE(carries(doubled.segment(0), 3));
        // The function that finds the stock must agree with the filter: the segment that passes
        // leads to the laid stock.
        EXPECT_EQ(GetStockOfObject(path.segment(0), 3), laid);
        return hostsim::Press::Cancel;
    });
}

TEST_F(PickedStock, GestureOtherThanAPickSetsNoStockButClearsThePick) {
    const tag_t body = host.model().stockBodies(laid).front();
    Run(StockSetUpOf, [&](hostsim::Dialog& dialog, PathStockPreference& block) {
        // The body is put into the selection by code, without a pick, so that the user has
        // something to deselect.
        block.GetStockSelection()->insert(body);
        dialog.child("m_stock").child("m_stockSelection").deselect(body);
        // The same body would set the pipe if it were picked; here the gesture alone keeps the
        // stock from being set.
        EXPECT_TRUE(block.GetRoutingBuilder()->GetSpecifiedCharacteristics().empty());
        EXPECT_EQ(block.GetStockSelection()->ask_count(), 0);
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(host.journal().count("Routing.PathStockBuilder", "SetSpecifiedStockFromLists"), 0u);
    EXPECT_TRUE(BlockErrors().empty());
}

// --- A stock loaded by the owner ---------------------------------------------------------------------

TEST_F(PickedStock, LoadStockFromObjectShowsASizedStock) {
    const hostsim::Path more = host.model().linearPath({{0, 50, 0}, {100, 50, 0}, {100, 150, 0}});
    // One circular and one flat-oval stock on neighbouring segments, so the two loads below must
    // change both the method and the sizes.
    host.model().stock({more.segment(0)}, ROUTE_cross_section::Circle(32.5));
    const tag_t duct = host.model().stock({more.segment(1)}, ROUTE_cross_section::FlatOval(80, 40));
    // Replaces the fixture's Specified Stock, so the methods seen below can only have come from
    // the loads.
    host.stock().setInitialMethod(PathStockPreference::PreferredStock);
    Run(StockSetUpOf, [&](hostsim::Dialog&, PathStockPreference& block) {
        EXPECT_FALSE(block.LoadStockFromObject(NULL_TAG));

        // Loaded through the segment here and through the stock itself further down, as both must
        // lead to the stock.
        EXPECT_TRUE(block.LoadStockFromObject(more.segment(0)));
        EXPECT_EQ(block.GetAssignStockMethod()->ask_value(), PathStockPreference::Circular);
        EXPECT_EQ(block.GetDiameter(), 32.5);
        EXPECT_TRUE(block.GetDiameterValue()->ask_visibility());

        EXPECT_TRUE(block.LoadStockFromObject(duct));
        EXPECT_EQ(block.GetAssignStockMethod()->ask_value(), PathStockPreference::FlatOval);
        EXPECT_EQ(block.GetFlatOvalWidth()->ask_value(), 80.0);
        EXPECT_EQ(block.GetFlatOvalHeight()->ask_value(), 40.0);
        // The loaded size must reach the builder's characteristics as well as the field, as a
        // typed one does.
        EXPECT_EQ(block.GetRoutingBuilder()->GetChosenStockCharacteristics().at("WIDTH").GetRealValue(),
                  80.0);

        // A library stock is taken as specified: no sized stock to show.
        EXPECT_FALSE(block.LoadStockFromObject(laid));
        // The false above means that there was no sized stock to show, not that nothing happened:
        // the method has changed to Specified Stock, and the button that belongs to it is visible.
        EXPECT_EQ(block.GetRoutingBuilder()->GetAssignMethod(), PathStockPreference::SpecifiedStock);
        EXPECT_TRUE(block.GetSpecifyStockButton()->ask_visibility());
        EXPECT_TRUE(block.GetRoutingBuilder()->IsBlockConstructionComplete());
        return hostsim::Press::Cancel;
    });
    // The last diameter sent is still 32.5, so neither the flat-oval load nor the library load
    // after it sent another one.
    EXPECT_EQ(
        fixtures::ShowCalls(host.journal().calls("Routing.PathStockBuilder", "SetCircularDiameter")).back(),
        "SetCircularDiameter(#" + std::to_string(host.stock().lastBuilderTag()) + ", 32.5)");
}

TEST_F(PickedStock, LoadStockFromObjectDoesNothingInApplication84) {
    // Set before the dialog opens, so the block works in application 84 from its set-up on.
    host.navigator().setApplication(84);
    Run(StockSetUpOf, [&](hostsim::Dialog&, PathStockPreference& block) {
        EXPECT_FALSE(block.LoadStockFromObject(laid));
        return hostsim::Press::Cancel;
    });
    // The return value does not settle it, since the laid library stock gives false in other
    // applications too. The journal shows that the builder was not asked at all.
    EXPECT_EQ(host.journal().count("Routing.PathStockBuilder", "LoadStockFromObject"), 0u);
}

} // namespace
