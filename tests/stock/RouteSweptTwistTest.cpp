// Stock Twist as the host runs it, by its registered name: a stock picked (a segment standing for
// its stock), points on its spine becoming twist-point rows of the builder's list, rows loaded from
// the stock's twists, edited and deleted, coincident and spineless points refused, stock that is
// not rectangular refused at OK, and what the framework's apply leaves in the model.
#include "RoutingUI_RouteSweptTwistUI.hpp"
#include "RoutingUI_StockTransition.hpp"

#include "StockDialogTexts.hpp"
#include "control/hostsim.hpp"
#include "fixtures/CommandFailures.hpp"
#include "fixtures/RoutingFixtures.hpp"
#include "routing/RouteSweptTwistBuilder.hpp"
#include "routing/StockTransition.hpp"
#include "ui/blocks/OnPathAngular.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Velt;
using namespace Velt::RoutingUI;
using hostsim::Dialog;
using hostsim::Press;
using Twist = Routing::RouteSweptTwistBuilder::Twist;
using stock_texts::Property;

namespace {

// The name the framework creates the dialog by, and the key under which the scripted user is
// queued for it. Both uses in run() must agree, or the script is not matched with its dialog.
constexpr const char* kTwist = "Velt::RoutingUI::RouteSweptTwistUI";
// The four refusal texts are compared whole with what the blocks show, so a change of wording in
// the dialog has to be made here too.
constexpr const char* kNoSpine = "Cannot create twist node. No spine selected.";
constexpr const char* kCoincident =
    "Cannot create coincident twist node. Select point at different location.";
constexpr const char* kNotUnique = "Node locations on the spine should be unique";
constexpr const char* kNotRectangular = "Stock is not rectangular. Twist will not be applied.";

// An L of two segments, 100 long each (the spine 200 long), under a rectangular stock; a second
// path with a rectangular stock of its own and a third with round stock.
struct Scene {
    // The members below are initialised in the order they are declared: the host first, then its
    // model, then a path before the stock laid on its segments. Moving a stock above its path
    // would read segments that do not exist yet.
    explicit Scene(hostsim::Host& h) : host(h) {}
    hostsim::Host& host;
    hostsim::Model& model = host.model();
    // The second segment starts where the first ends, at (100, 0, 0), so a point on it has its 100
    // added: (100, 50, 0) lies 150 along the spine, which is 75 % of 200.
    hostsim::Path ell = model.linearPath({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    tag_t stock = model.rectStock(ell.segments, 20, 10);
    hostsim::Path other = model.linearPath({{0, 300, 0}, {200, 300, 0}});
    tag_t otherStock = model.rectStock(other.segments, 30, 10);
    hostsim::Path round = model.linearPath({{0, 600, 0}, {200, 600, 0}});
    // The one stock here not made by rectStock. It can be picked like the others, and is there for
    // the refusal at OK.
    tag_t roundStock = model.stock(round.segments);

    // Queues the script as the user's answer to the next twist dialog, then opens the command on
    // initObject, or on nothing when it is null. The Press the script returns decides how the
    // dialog ends. Scripts capture the test's locals by reference, so they must have run before
    // the test leaves that scope.
    int run(std::function<Press(Dialog&, RouteSweptTwistUI&)> script, OM::Object* initObject = nullptr) {
        // The script is captured by value, so the queued answer holds its own copy. The cast is to
        // a reference: a component of another type throws std::bad_cast instead of giving the
        // script a null dialog.
        host.user().next(kTwist, [script](Dialog& dlg) {
            return script(dlg, dynamic_cast<RouteSweptTwistUI&>(dlg.component()));
        });
        return host.framework().createCommand(kTwist, initObject);
    }
    OM::Object* object(tag_t tag) const { return OM::ObjectOfTag(tag); }
    // Returns the shown texts of the block errors, oldest first, leaving out messages of other
    // kinds. Tests take the message count before an action and pass it as from, so that errors
    // told earlier do not count against that action.
    std::vector<std::string> errors(std::size_t from = 0) const {
        std::vector<std::string> out;
        const auto& all = host.messages().all();
        for (std::size_t i = from; i < all.size(); ++i)
            if (all[i].kind == "block error")
                out.push_back(all[i].shown);
        return out;
    }
};

// Dereferences without a check, so it is only for a dialog whose builder has been made. A dialog
// created by name alone returns null from GetBuilderOfTwist().
Routing::RouteSweptTwistBuilder& builder(RouteSweptTwistUI& ui) { return *ui.GetBuilderOfTwist(); }

// The rows as the list shows them, column by column.
std::vector<std::vector<std::string>> rows(RouteSweptTwistUI& ui) {
    std::vector<std::vector<std::string>> out;
    UICOMP_list* list = ui.GetTwistPointList();
    for (int row = 0; row < list->GetSize(); ++row) {
        std::vector<std::string> texts;
        // A column without text can come back as null, which must not reach a std::string, so it
        // is shown as an empty string and the row keeps its number of columns.
        for (int column = 0; column < list->GetItemColumnCount(row); ++column)
            texts.push_back(list->GetItemText(row, column) ? list->GetItemText(row, column) : "");
        out.push_back(texts);
    }
    return out;
}

// Rows count from 0, while their labels count from 1. The result is null when the item is of
// another block type, and callers dereference it at once, so the row has to exist.
UICOMP_on_path_angular* item(RouteSweptTwistUI& ui, int row) {
    return dynamic_cast<UICOMP_on_path_angular*>(ui.GetTwistPointList()->GetItem(row));
}

// The user specifies a point with the twist point block.
void specify(Dialog& dlg, const Math::Point3& at) { dlg.child("m_twistPoint").typePoint(at); }

// The host is declared before the scene because the scene keeps a reference to it and builds its
// model while being constructed. It is also destroyed after the scene. GoogleTest makes a new
// fixture for each test, so twists, messages and journal start afresh, but not between two runs
// inside one test.
struct RouteSweptTwistTest : ::testing::Test {
    hostsim::Host host;
    Scene s{host};
};

// --- Opening -------------------------------------------------------------------------------------

TEST_F(RouteSweptTwistTest, OpensOnItsBuilderWithTheListEmptyAndInsensitive) {
    s.run([&](Dialog&, RouteSweptTwistUI& ui) {
        EXPECT_EQ(ui.ask_title().str(), "Stock Twist");
        EXPECT_EQ(Property(ui.GetSelectStock(), "Title").str(), "##31Stock");
        EXPECT_EQ(Property(ui.GetSelectTwist(), "Title").str(), "Twist");
        EXPECT_EQ(Property(ui.GetStock(), "Cue").str(), "Select stock for applying twist");
        EXPECT_EQ(Property(ui.GetStock(), "Label").str(), "Select Stock");
        EXPECT_EQ(Property(ui.GetTwistPoint(), "Cue").str(), "Specify twist point on stock path");
        UICOMP_list* list = ui.GetTwistPointList();
        EXPECT_EQ(Property(list, "Title").str(), "Twist Point List");
        EXPECT_EQ(list->GetListName().str(), "RouteSweptTwistBuilder::twistPointList");
        EXPECT_EQ(list->GetColumnTitles(),
                  (std::vector<UString>{"##238Point", "##61Location", "Value", "Expression"}));
        EXPECT_FALSE(list->GetAddButtonVisible());
        EXPECT_FALSE(list->ask_sensitivity());
        EXPECT_FALSE(ui.GetListSensitivity());
        EXPECT_EQ(list->GetSize(), 0);
        auto* seed = dynamic_cast<UICOMP_on_path_angular*>(list->GetSeedItem());
        // A fatal ASSERT returns void and cannot be used in a lambda that returns a Press, so the
        // null check is written out by hand and the dialog is cancelled before seed is
        // dereferenced.
        if (!seed) {
            ADD_FAILURE() << "no template item";
            return Press::Cancel;
        }
        EXPECT_EQ(seed->ask_angular_dim()->ask_title().str(), "Point");
        EXPECT_EQ(seed->ask_on_path_dim()->ask_title().str(), "Position on Spine");
        EXPECT_EQ(builder(ui).GetTakenStock(), NULL_TAG);
        return Press::Cancel;
    });
    // Read after the dialog has closed: the journal keeps the calls made while it opened. No
    // object was handed to run(), so the builder must have been created once, with a null tag for
    // its stock.
    const auto created = host.journal().calls("Routing.RouteManager", "CreateRouteSweptTwistBuilder");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(std::get<JAM::TagValue>(created[0].args[1]).value, NULL_TAG);
}

TEST_F(RouteSweptTwistTest, AFailedBuilderCreationRaisesCreateFailed) {
    // Only the next creation fails, with code 17, and the same 17 must come back in the error that
    // opening the dialog raises.
    host.failures().failNext("Routing.RouteManager.CreateRouteSweptTwistBuilder", 17);
    fixtures::ExpectOpeningRaises(
        host, kTwist, nullptr,
        {"RoutingUI_RouteSweptTwistUI", 154, 17, "Create RouteSweptTwistBuilder failed"});
}

TEST_F(RouteSweptTwistTest, OpenedOnAStockItLoadsTheStocksTwistsAsRows) {
    // Given with 75 before 25 on purpose: the rows below must come out by location, so Point 1 is
    // the twist at 25. The Value column has six decimals (30.500000), the Expression column the
    // short form (30.5).
    host.sweptTwists().set(s.stock, {{75, -45}, {25, 30.5}});
    s.run(
        [&](Dialog&, RouteSweptTwistUI& ui) {
            EXPECT_EQ(builder(ui).GetTakenStock(), s.stock);
            EXPECT_EQ(rows(ui),
                      (std::vector<std::vector<std::string>>{{"Point 1", "25.000000", "30.500000", "30.5"},
                                                             {"Point 2", "75.000000", "-45.000000", "-45"}}));
            EXPECT_DOUBLE_EQ(item(ui, 0)->ask_angular_dim()->ask_value(), 30.5);
            EXPECT_DOUBLE_EQ(item(ui, 1)->ask_on_path_dim()->ask_value(), 75.0);
            // The builder measures the loaded points along the spine: 75 % of 200.
            EXPECT_DOUBLE_EQ(item(ui, 1)->ask_on_path_dim()->ask_binding()->AskLength(), 150.0);
            // Each loaded point can be turned by its angle handle.
            for (int row : {0, 1}) {
                SCOPED_TRACE(row);
                EXPECT_TRUE(item(ui, row)->ask_angular_dim()->ask_has_handle());
            }
            EXPECT_TRUE(ui.GetTwistPointList()->ask_sensitivity());
            EXPECT_TRUE(ui.GetListSensitivity());
            return Press::Cancel;
        },
        s.object(s.stock));
    // Set as 75 then 25, the twists read back in spine order with their angles unchanged, so
    // cancelling a dialog that had loaded them wrote nothing different to the stock.
    EXPECT_EQ(host.sweptTwists().of(s.stock), (std::vector<Twist>{{25, 30.5}, {75, -45}})) << "Cancel";
}

// --- The stock pick ------------------------------------------------------------------------------

// The pick admits stock and solid bodies: the pick "on a segment" is a pick of the stock's body
// lying on it, and it becomes that stock.
TEST_F(RouteSweptTwistTest, APickOnASegmentBecomesItsStockTellingTheStockBeforeTheBuilder) {
    s.run([&](Dialog& dlg, RouteSweptTwistUI& ui) {
        // Cleared after the dialog has opened, so that the calls collected below come from the
        // pick alone.
        host.journal().clear();
        // A body is picked, not the stock itself; the checks that follow expect the stock's tag in
        // both the block and the builder.
        EXPECT_TRUE(dlg.child("m_stock").pick(s.model.stockBodies(s.stock).at(1)));
        EXPECT_EQ(ui.GetStock()->ask_selected(), std::vector<tag_t>{s.stock});
        EXPECT_EQ(builder(ui).GetTakenStock(), s.stock);
        EXPECT_NE(builder(ui).GetSpine(), NULL_TAG);
        std::vector<std::string> order;
        // Calls to other interfaces are passed over. What is fixed is the order of these three:
        // the stock's highlight is switched off before the builder takes the stock up, and its
        // twists are asked for only after that.
        for (const JAM::Call& call : host.journal().calls())
            if (call.interfaceName == "Routing.Stock" ||
                call.interfaceName == "Routing.RouteSweptTwistBuilder")
                order.push_back(call.interfaceName + "." + call.operation);
        EXPECT_EQ(order, (std::vector<std::string>{"Routing.Stock.SetHighlight",
                                                   "Routing.RouteSweptTwistBuilder.TakeUpStock",
                                                   "Routing.RouteSweptTwistBuilder.AskStockTwists"}));
        const auto told = host.journal().calls("Routing.Stock", "SetHighlight");
        EXPECT_EQ(told.size(), 1u);
        if (!told.empty()) {
            EXPECT_EQ(std::get<JAM::TagValue>(told[0].args[0]).value, s.stock);
            EXPECT_EQ(std::get<bool>(told[0].args[1]), false);
        }
        // Offering asks whether the block would accept the stock. One already selected is not
        // accepted a second time.
        EXPECT_FALSE(dlg.child("m_stock").offer(s.stock)) << "the stock held already";
        return Press::Cancel;
    });
}

TEST_F(RouteSweptTwistTest, APickOfAStockTransitionIsRefused) {
    // A run of four segments, square stock on the outer two, and a transition laid on the inner
    // two through its own dialog.
    const hostsim::Path run =
        s.model.linearPath({{0, 900, 0}, {10, 900, 0}, {20, 900, 0}, {30, 900, 0}, {40, 900, 0}});
    // The outer segments 0 and 3 get stocks with a square section of their own, leaving segments 1
    // and 2 between them free for the transition.
    host.stock().setOwnCross(s.model.stock({run.segment(0)}), 1, fixtures::SquareSection(host.geometry()));
    host.stock().setOwnCross(s.model.stock({run.segment(3)}), 1, fixtures::SquareSection(host.geometry()));
    std::set<tag_t> picked{run.segment(1), run.segment(2)};
    // The answer has to be queued before the command is created, as the transition's dialog opens
    // within that call and takes it from there.
    host.user().next(StockTransition::kFullName, [](Dialog&) { return Press::Ok; });
    host.framework().createCommand(StockTransition::kFullName, nullptr, &picked);
    const tag_t transition = fixtures::OnlyStockOf(run.segment(1));
    // Checked first, since a refusal of something that is not a transition would say nothing about
    // the rule tested below.
    ASSERT_TRUE(Routing::IsStockTransition(transition));

    s.run([&](Dialog& dlg, RouteSweptTwistUI& ui) {
        EXPECT_FALSE(dlg.child("m_stock").offer(transition));
        EXPECT_EQ(builder(ui).GetTakenStock(), NULL_TAG);
        return Press::Cancel;
    });
}

// Decision: a second stock's twists replace the rows of the first; the list never mixes stocks.
TEST_F(RouteSweptTwistTest, PickingAnotherStockShowsOnlyThatStocksTwists) {
    // Two twists on one stock and one on the other, so leftover rows would show up in the count as
    // well as in the texts.
    host.sweptTwists().set(s.stock, {{10, 5}, {60, 15}});
    host.sweptTwists().set(s.otherStock, {{50, 90}});
    s.run([&](Dialog& dlg, RouteSweptTwistUI& ui) {
        EXPECT_TRUE(dlg.child("m_stock").pick(s.stock));
        EXPECT_EQ(ui.GetTwistPointList()->GetSize(), 2);
        EXPECT_TRUE(dlg.child("m_stock").pick(s.otherStock));
        // The numbering starts again at Point 1 with the new stock. The builder's own list is
        // checked next, because replacing only the visible rows would still commit the first
        // stock's points.
        EXPECT_EQ(rows(ui),
                  (std::vector<std::vector<std::string>>{{"Point 1", "50.000000", "90.000000", "90"}}));
        EXPECT_EQ(builder(ui).GetTwistPointList()->GetNumberOfPoints(), 1);
        EXPECT_EQ(builder(ui).AskListedTwists(), (std::vector<Twist>{{50, 90}}));
        return Press::Cancel;
    });
}

// --- Points --------------------------------------------------------------------------------------

TEST_F(RouteSweptTwistTest, SpecifiedPointsBecomeNumberedRowsAtTheTemplatesAngle) {
    s.run([&](Dialog& dlg, RouteSweptTwistUI& ui) {
        EXPECT_TRUE(dlg.child("m_stock").pick(s.stock));
        // New rows take their angle from the list's template item, so it is set before any point
        // is specified. Both rows below then show 12.5.
        auto* seed = dynamic_cast<UICOMP_on_path_angular*>(ui.GetTwistPointList()->GetSeedItem());
        seed->ask_angular_dim()->set_value(12.5, 0);
        // Locations are percentages of the whole spine: 50 of 200 gives 25, and the next point,
        // 100 plus 50 along the L, gives 75.
        specify(dlg, {50, 0, 0});
        specify(dlg, {100, 50, 0});
        EXPECT_EQ(rows(ui),
                  (std::vector<std::vector<std::string>>{{"Point 1", "25.000000", "12.500000", "12.5"},
                                                         {"Point 2", "75.000000", "12.500000", "12.5"}}));
        // The block gives up its point once the row is made, which leaves it ready for the next
        // one to be specified.
        EXPECT_EQ(ui.GetTwistPoint()->ask_point_tag(), NULL_TAG) << "the point block emptied";
        EXPECT_TRUE(ui.GetTwistPointList()->ask_sensitivity());
        EXPECT_EQ(builder(ui).CountDistinctLocations(), 2);
        EXPECT_FALSE(builder(ui).GetNullEdit());
        return Press::Cancel;
    });
}

// A row's label is the item title followed by its number, and it serves both as the first column
// and as the title of the row's angle block.
TEST_F(RouteSweptTwistTest, LabelsFollowTheItemTitle) {
    s.run([&](Dialog& dlg, RouteSweptTwistUI& ui) {
        ui.SetItemTitle(UString("Twist"));
        EXPECT_TRUE(dlg.child("m_stock").pick(s.stock));
        specify(dlg, {20, 0, 0});
        specify(dlg, {40, 0, 0});
        EXPECT_EQ(ui.GetTwistPointList()->GetItemText(0, 0), std::string("Twist 1"));
        EXPECT_EQ(ui.GetTwistPointList()->GetItemText(1, 0), std::string("Twist 2"));
        EXPECT_EQ(item(ui, 1)->ask_angular_dim()->ask_title().str(), "Twist 2");
        // The title is text, never a format of its own.
        ui.SetItemTitle(UString("%d%s"));
        specify(dlg, {60, 0, 0});
        EXPECT_EQ(ui.GetTwistPointList()->GetItemText(2, 0), std::string("%d%s 3"));
        return Press::Cancel;
    });
}

// Making a row involves both the builder's point and the list's item. When the first fails the
// error must reach the caller with its code, and neither list may keep a half-made entry.
TEST_F(RouteSweptTwistTest, ATwistPointTheBuilderCannotMakeLeavesNoRow) {
    s.run([&](Dialog& dlg, RouteSweptTwistUI& ui) {
        EXPECT_TRUE(dlg.child("m_stock").pick(s.stock));
        // The failure is used up by one call, so the second attempt at the end of the script goes
        // through.
        host.failures().failNext("Routing.RouteSweptTwistBuilder.CreateTwistPoint", 9);
        try {
            specify(dlg, {50, 0, 0});
            ADD_FAILURE() << "no error";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Stem(), "RoutingUI_RouteSweptTwistUI");
            EXPECT_EQ(e.Code(), 9);
        }
        EXPECT_EQ(ui.GetTwistPointList()->GetSize(), 0);
        EXPECT_EQ(builder(ui).GetTwistPointList()->GetNumberOfPoints(), 0);
        // The same place is used again on purpose. Had the failed attempt left a point behind,
        // this one would be refused as coincident.
        specify(dlg, {50, 0, 0});
        EXPECT_EQ(ui.GetTwistPointList()->GetSize(), 1) << "the next point is made";
        return Press::Cancel;
    });
}

// A refused point must leave the dialog ready for another try: one error told, the rows unchanged,
// the point block emptied and focused.
TEST_F(RouteSweptTwistTest, RefusedPointsAreToldAndMakeNoRow) {
    struct Case {
        const char* name;
        // When true, the script also makes a row at (50, 0, 0), which is what the second case then
        // collides with.
        bool pickStock;
        Math::Point3 first;
        const char* told;
    };
    // The second point lies half a unit off the spine beside the row at 50. It is not the same
    // point in space, yet it counts as the same twist location.
    const Case cases[] = {
        {"no stock, no spine", false, {50, 0, 0}, kNoSpine},
        {"at the place of a row", true, {50, 0.5, 0}, kCoincident},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.run([&](Dialog& dlg, RouteSweptTwistUI& ui) {
            if (c.pickStock) {
                EXPECT_TRUE(dlg.child("m_stock").pick(s.stock));
                specify(dlg, {50, 0, 0});
            }
            // Counts are taken just before the refused point, because picking the stock and making
            // the first row may already have added messages and updates.
            const int before = ui.GetTwistPointList()->GetSize();
            const std::size_t from = host.messages().all().size();
            const std::size_t results = host.framework().updateResults(&ui).size();
            specify(dlg, c.first);
            EXPECT_EQ(s.errors(from), std::vector<std::string>{c.told});
            EXPECT_EQ(ui.GetTwistPointList()->GetSize(), before);
            // The refused point still goes through an update, and that update ends with 0: a
            // refusal is told to the user, not returned as a failure.
            EXPECT_GT(host.framework().updateResults(&ui).size(), results);
            EXPECT_EQ(host.framework().updateResults(&ui).back(), 0);
            EXPECT_EQ(ui.GetTwistPoint()->ask_point_tag(), NULL_TAG);
            EXPECT_EQ(ui.ask_framework()->ask_focus(), ui.GetTwistPoint());
            return Press::Cancel;
        });
    }
}

// A dialog that has no builder (made by its class name, never initialised) finds no point
// coincident, not even the place of the stock's first twist.
TEST_F(RouteSweptTwistTest, WithoutABuilderNoPointIsCoincident) {
    auto* ui = dynamic_cast<RouteSweptTwistUI*>(OM::CreateObjectByName(kTwist));
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->GetBuilderOfTwist(), nullptr);
    EXPECT_FALSE(ui->IsCoincidentTwistPoint({0, 0, 0}));
    EXPECT_FALSE(ui->IsCoincidentTwistPoint({50, 0, 0}));
    // This dialog was made outside createCommand, so no command ends it and the test has to do so
    // itself.
    host.framework().end(ui);
}

// Mended: two of three rows at one place are told, although the builder still counts two places.
TEST_F(RouteSweptTwistTest, EditingARowOntoAnothersPlaceIsToldAmongThreeRows) {
    s.run([&](Dialog& dlg, RouteSweptTwistUI& ui) {
        EXPECT_TRUE(dlg.child("m_stock").pick(s.stock));
        specify(dlg, {20, 0, 0});
        specify(dlg, {60, 0, 0});
        specify(dlg, {100, 40, 0});
        const std::size_t from = host.messages().all().size();
        // The third row stood at 140 of 200, which is 70 %. Typing 10 puts it on the first row, at
        // 20 of 200, so the rows now stand at 10, 30 and 10.
        EXPECT_TRUE(Dialog(*item(ui, 2)->ask_on_path_dim()).type(10.0)) << "10 % is where row 1 stands";
        // Three rows at two distinct places: a check that only asks for at least two places would
        // pass here, so the number of places has to be compared with the number of rows.
        EXPECT_EQ(builder(ui).CountDistinctLocations(), 2);
        EXPECT_EQ(s.errors(from), std::vector<std::string>{kNotUnique});
        EXPECT_EQ(ui.GetTwistPointList()->GetItemText(2, 1), std::string("10.000000")) << "kept as edited";
        // okay() is called directly so the refusal can be looked at while the script is still
        // running; the dialog is then cancelled.
        EXPECT_FALSE(ui.okay()) << "the builder refuses two points at one place";
        return Press::Cancel;
    });
}

// The angle of a row is not only shown: the builder keeps the last one typed as its initial value,
// and an edit also clears its sorted flag.
TEST_F(RouteSweptTwistTest, AnEditedAngleIsShownAndBecomesTheBuildersInitialValue) {
    s.run([&](Dialog& dlg, RouteSweptTwistUI& ui) {
        EXPECT_TRUE(dlg.child("m_stock").pick(s.stock));
        specify(dlg, {20, 0, 0});
        EXPECT_TRUE(Dialog(*item(ui, 0)->ask_angular_dim()).type(33.0));
        EXPECT_EQ(ui.GetTwistPointList()->GetItemText(0, 2), std::string("33.000000"));
        EXPECT_DOUBLE_EQ(builder(ui).GetInitialValue(), 33.0);
        EXPECT_FALSE(builder(ui).GetIsSorted());
        return Press::Cancel;
    });
}

// Rows are removed from the middle, from the end and then as the only one left, as the choice of
// the next current row differs between them.
TEST_F(RouteSweptTwistTest, DeletingRowsMovesTheFocusToTheLastRowAndTheEmptyListGoesInsensitive) {
    s.run([&](Dialog& dlg, RouteSweptTwistUI& ui) {
        EXPECT_TRUE(dlg.child("m_stock").pick(s.stock));
        specify(dlg, {20, 0, 0});
        specify(dlg, {40, 0, 0});
        specify(dlg, {60, 0, 0});
        UICOMP_list* list = ui.GetTwistPointList();
        // Kept as a pointer because indexes shift: after the middle row goes, this item moves from
        // index 2 to index 1.
        UICOMP* last = list->GetItem(2);
        EXPECT_TRUE(list->DeleteItem(1)) << "a middle row";
        EXPECT_EQ(builder(ui).GetTwistPointList()->GetNumberOfPoints(), 2);
        // The last row is given the focus; the dialog hears it and the point block follows, the
        // row kept selected.
        EXPECT_EQ(ui.ask_framework()->ask_focus(), ui.GetTwistPoint());
        EXPECT_EQ(list->GetCurrentItem(), last);
        EXPECT_EQ(list->GetItemText(1, 0), std::string("Point 3")) << "labels stay as made";
        // Index 1 now holds the row labelled Point 3, so this deletes the last of the two
        // remaining rows.
        EXPECT_TRUE(list->DeleteItem(1)) << "the last row";
        EXPECT_EQ(ui.ask_framework()->ask_focus(), ui.GetTwistPoint());
        EXPECT_EQ(list->GetCurrentItem(), list->GetItem(0));
        EXPECT_TRUE(list->ask_sensitivity());
        EXPECT_TRUE(list->DeleteItem(0));
        EXPECT_FALSE(list->ask_sensitivity());
        EXPECT_FALSE(ui.GetListSensitivity());
        EXPECT_EQ(builder(ui).GetTwistPointList()->GetNumberOfPoints(), 0);
        // One removal in the builder for each of the three deleted rows; without it the builder
        // would still commit points that no longer have a row.
        EXPECT_EQ(host.journal().count("Routing.RouteSweptTwistBuilder", "RemoveTwistPoint"), 3u);
        return Press::Cancel;
    });
}

// Focus on a row means two things at once: the row becomes the list's current item, and the focus
// itself passes to the point block so that the next point can be specified.
TEST_F(RouteSweptTwistTest, TheFocusOfARowIsHandedToThePointBlockWithTheRowSelected) {
    s.run([&](Dialog& dlg, RouteSweptTwistUI& ui) {
        EXPECT_TRUE(dlg.child("m_stock").pick(s.stock));
        specify(dlg, {20, 0, 0});
        specify(dlg, {40, 0, 0});
        UICOMP_list* list = ui.GetTwistPointList();
        Dialog(*item(ui, 0)).focus(true);
        EXPECT_EQ(ui.ask_framework()->ask_focus(), ui.GetTwistPoint());
        EXPECT_EQ(list->GetCurrentItem(), item(ui, 0));
        dlg.child("m_twistPoint").focus(true);
        EXPECT_EQ(list->GetCurrentItem(), item(ui, 0)) << "the point block's own focus changes nothing";
        return Press::Cancel;
    });
}

// --- Changes together, rows the list makes, drags ------------------------------------------------

// Blocks changed in one update are each heard: every row the list reports changed is shown again,
// beside a point specified in the same update.
TEST_F(RouteSweptTwistTest, BlocksAndRowsChangedInOneUpdateAreEachHeard) {
    struct Case {
        const char* name;
        std::function<void(Dialog&, RouteSweptTwistUI&)> changes;
        // The Location column in row order after the update. Edited rows keep their index even
        // when their place on the spine changes.
        std::vector<std::string> locations;
    };
    const auto typeLocation = [](RouteSweptTwistUI& ui, int row, double value) {
        EXPECT_TRUE(Dialog(*item(ui, row)->ask_on_path_dim()).type(value));
    };
    // The rows start at 10 and 30 (20 and 60 of 200). In the second case the new point lies 100
    // plus 80 along the spine, so its row shows 90.
    const Case cases[] = {
        {"two rows edited",
         [&](Dialog&, RouteSweptTwistUI& ui) {
             typeLocation(ui, 0, 15);
             typeLocation(ui, 1, 60);
         },
         {"15.000000", "60.000000"}},
        {"a row edited and a point specified",
         [&](Dialog& dlg, RouteSweptTwistUI& ui) {
             typeLocation(ui, 1, 60);
             specify(dlg, {100, 80, 0});
         },
         {"10.000000", "60.000000", "90.000000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.run([&](Dialog& dlg, RouteSweptTwistUI& ui) {
            EXPECT_TRUE(dlg.child("m_stock").pick(s.stock));
            specify(dlg, {20, 0, 0});
            specify(dlg, {60, 0, 0});
            // The changes reach the dialog as a single update. A handler that stopped after the
            // first changed block would leave a row with its old text or make no row for the
            // point.
            host.framework().together([&] { c.changes(dlg, ui); });
            std::vector<std::string> shown;
            for (const auto& texts : rows(ui))
                shown.push_back(texts.at(1));
            EXPECT_EQ(shown, c.locations);
            return Press::Cancel;
        });
    }
}

// A row the list makes for a twist point its builder list hands over shows that point: no point
// is made for it, and it does not take the point block's place or the template's angle.
TEST_F(RouteSweptTwistTest, ARowTheListMakesShowsTheTwistPointTheListHandsOver) {
    s.run([&](Dialog& dlg, RouteSweptTwistUI& ui) {
        EXPECT_TRUE(dlg.child("m_stock").pick(s.stock));
        specify(dlg, {20, 0, 0});
        // Taken before the list makes its row: the count must stay the same, since the point is
        // supplied by the builder's list and not created by the dialog.
        const std::size_t made = host.journal().count("Routing.RouteSweptTwistBuilder", "CreateTwistPoint");
        auto* row = dynamic_cast<UICOMP_on_path_angular*>(ui.GetTwistPointList()->InitiateCreation());
        if (!row) {
            ADD_FAILURE() << "no row";
            return Press::Cancel;
        }
        EXPECT_EQ(host.journal().count("Routing.RouteSweptTwistBuilder", "CreateTwistPoint"), made);
        const auto points = builder(ui).GetTwistPointList()->Points();
        // Checked by hand before points[1] is read, because a non-fatal EXPECT would go on and
        // read past the end.
        if (points.size() != 2u) {
            ADD_FAILURE() << points.size() << " points";
            return Press::Cancel;
        }
        // The row must hold the very point the list handed over, so addresses are compared, not
        // values.
        EXPECT_EQ(row->GetComponent(), static_cast<OnPathDimWithValueBuilder*>(points[1]));
        EXPECT_EQ(ui.GetTwistPointList()->GetItemText(1, 0), std::string("Point 2"));
        EXPECT_EQ(ui.GetTwistPointList()->GetItemColumnCount(1), 4);
        return Press::Cancel;
    });
}

// While a handle is dragged the point block's focus does not follow the rows; the row's value the
// drag makes is shown, and the point block holds the focus after the update.
TEST_F(RouteSweptTwistTest, WhileAHandleIsDraggedTheFocusDoesNotFollowTheRows) {
    // The same steps are run with and without a drag, so the difference in the results can only
    // come from the drag state.
    for (const bool dragging : {false, true}) {
        SCOPED_TRACE(dragging ? "dragging" : "not dragging");
        s.run([&](Dialog& dlg, RouteSweptTwistUI& ui) {
            EXPECT_TRUE(dlg.child("m_stock").pick(s.stock));
            specify(dlg, {20, 0, 0});
            specify(dlg, {60, 0, 0});
            UICOMP_list* list = ui.GetTwistPointList();
            // The second row is made current first. If the focus of the first row is followed, the
            // current item visibly changes from index 1 to index 0; during a drag it stays at 1.
            list->SetCurrentItem(item(ui, 1));
            Dialog onPath(*item(ui, 0)->ask_on_path_dim());
            onPath.setDragState(dragging);
            // The focus is cleared because the point block may hold it already, which would hide
            // whether the row's focus was handed on.
            ui.ask_framework()->set_focus(nullptr);
            Dialog(*item(ui, 0)).focus(true);
            EXPECT_EQ(list->GetCurrentItem(), item(ui, dragging ? 1 : 0));
            // Compares two truths: the point block has the focus exactly when nothing is being
            // dragged.
            EXPECT_EQ(ui.ask_framework()->ask_focus() == ui.GetTwistPoint(), !dragging);

            // A value the drag makes is taken, and the point block holds the focus after it.
            EXPECT_TRUE(onPath.dragValue(30.0));
            EXPECT_EQ(ui.GetTwistPointList()->GetItemText(0, 1), std::string("30.000000"));
            EXPECT_EQ(ui.ask_framework()->ask_focus(), ui.GetTwistPoint());
            // The drag is ended before the dialog closes, so the state does not outlast the
            // script.
            onPath.setDragState(false);
            return Press::Cancel;
        });
    }
}

// --- OK --------------------------------------------------------------------------------------------

TEST_F(RouteSweptTwistTest, OkCommitsTheRowsAsTheStocksTwistsInSpineOrder) {
    s.run([&](Dialog& dlg, RouteSweptTwistUI& ui) {
        EXPECT_TRUE(dlg.child("m_stock").pick(s.model.stockBodies(s.stock).at(0)));
        // The farther point is specified first, so row 0 stands at 75 and row 1 at 25. The angle
        // of 90 typed into row 0 must therefore be committed second, after the untouched 0 at 25.
        specify(dlg, {100, 50, 0});
        specify(dlg, {50, 0, 0});
        EXPECT_TRUE(Dialog(*item(ui, 0)->ask_angular_dim()).type(90.0));
        EXPECT_FALSE(ui.ask_preview_bodies().empty()) << "previewed";
        return Press::Ok;
    });
    EXPECT_EQ(host.sweptTwists().of(s.stock), (std::vector<Twist>{{25, 0}, {75, 90}}));
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 1u);
}

// Opened on a stock, moving a loaded row past another tells the builder its list is out of
// spine order: OK writes the twists sorted along the spine.
TEST_F(RouteSweptTwistTest, ALoadedRowMovedPastAnotherIsCommittedInSpineOrder) {
    host.sweptTwists().set(s.stock, {{25, 30}, {75, 45}});
    s.run(
        [&](Dialog&, RouteSweptTwistUI& ui) {
            EXPECT_TRUE(builder(ui).GetIsSorted()) << "loaded in spine order";
            // The first row goes from 25 past the second at 75 to 90 and takes its angle of 30
            // with it. Clearing the sorted flag is what makes OK put the twists in order: 75 with
            // 45, then 90 with 30.
            EXPECT_TRUE(Dialog(*item(ui, 0)->ask_on_path_dim()).type(90.0));
            EXPECT_FALSE(builder(ui).GetIsSorted());
            return Press::Ok;
        },
        s.object(s.stock));
    EXPECT_EQ(host.sweptTwists().of(s.stock), (std::vector<Twist>{{75, 45}, {90, 30}}));
}

// Opened on a stock, deleting rows and nothing else is an edit: OK writes what is left.
TEST_F(RouteSweptTwistTest, DeletingLoadedRowsAloneIsCommittedAtOk) {
    struct Case {
        const char* name;
        int deleted;
        std::vector<Twist> left;
    };
    // Deleting every row is a separate case because an empty list must still be committed,
    // clearing the stock's twists, and not be taken for nothing to do.
    for (const Case& c : {Case{"one row", 1, {{75, 45}}}, Case{"every row", 2, {}}}) {
        SCOPED_TRACE(c.name);
        // Set again for each case, as the case before has changed the stock's twists. The journal
        // is cleared too, so the single commit counted below belongs to this case.
        host.sweptTwists().set(s.stock, {{25, 30}, {75, 45}});
        host.journal().clear();
        s.run(
            [&](Dialog&, RouteSweptTwistUI& ui) {
                // Index 0 is deleted each time because the remaining rows move up. One deletion
                // removes the twist at 25 and leaves the one at 75.
                for (int i = 0; i < c.deleted; ++i)
                    EXPECT_TRUE(ui.GetTwistPointList()->DeleteItem(0));
                return Press::Ok;
            },
            s.object(s.stock));
        EXPECT_EQ(host.sweptTwists().of(s.stock), c.left);
        EXPECT_EQ(host.journal().count("Builder", "Commit"), 1u);
    }
}

// The section is judged only at OK: until then the round stock can be picked and given twist
// points. The refusal must come before any commit, leaving the stock without twists.
TEST_F(RouteSweptTwistTest, StockThatIsNotRectangularIsRefusedAtOk) {
    s.run([&](Dialog& dlg, RouteSweptTwistUI& ui) {
        EXPECT_TRUE(dlg.child("m_stock").pick(s.roundStock)) << "it can be picked";
        specify(dlg, {50, 600, 0});
        const std::size_t from = host.messages().all().size();
        EXPECT_FALSE(ui.okay());
        EXPECT_EQ(s.errors(from), std::vector<std::string>{kNotRectangular});
        EXPECT_FALSE(static_cast<UICOMP_preview*>(ui.ask_preview_block())->ask_option(1));
        return Press::Cancel;
    });
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 0u);
    EXPECT_TRUE(host.sweptTwists().of(s.roundStock).empty());
}

// With no stock picked OK does not go through, but no block error is shown either.
TEST_F(RouteSweptTwistTest, OkWithoutStockRefusesSilently) {
    s.run([&](Dialog&, RouteSweptTwistUI& ui) {
        const std::size_t from = host.messages().all().size();
        EXPECT_FALSE(ui.okay());
        EXPECT_TRUE(s.errors(from).empty());
        return Press::Cancel;
    });
}

} // namespace
