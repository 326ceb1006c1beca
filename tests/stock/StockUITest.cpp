// "Stock": its set-up, the builder it starts from the preselection or an edited stock, stock laid
// and edited through it (and shown again when reopened), the anchor list and its naming of unnamed
// anchors, the style corrections with their errors, the pick filter, the OK and Apply refusals and
// the preview.
#include "RoutingUI_PathStockPreference.hpp"
#include "RoutingUI_RouteSSHandler.hpp"
#include "RoutingUI_StockUI.hpp"
#include "StockDialogTexts.hpp"
#include "control/hostsim.hpp"
#include "fixtures/BlockOptions.hpp"
#include "fixtures/CommandFailures.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "fixtures/PickOffers.hpp"
#include "geom/Display.hpp"
#include "geom/Geometry.hpp"
#include "geom/PreviewBody.hpp"
#include "part/Undo.hpp"
#include "part/UserObjectName.hpp"
#include "routing/Overstock.hpp"
#include "routing/Route.hpp"
#include "routing/StockBuilder.hpp"
#include "routing/StockData.hpp"
#include "routing/StockDisplay.hpp"
#include "ui/UIFW.hpp"
#include "ui/blocks/DimensionBlocks.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <string>
#include <vector>

using namespace Velt;
using RoutingUI::PathStockPreference;
using RoutingUI::StockUI;
using stock_texts::Property;
using stock_texts::Shown;
using stock_texts::StocksOn;

namespace {

using Routing::CharxMap;
using Routing::RouteCharacteristicValue;

// Kept without its leading number because the number depends on what the user did: the tests put
// 1525132 before it when a part is chosen and 1525061 when a style is chosen.
constexpr const char* kNoCrossSection = "A cross section of the required style has not been defined for the "
                                        "selected stock.\nCreate the cross section using Qualify Part.";

// Builds the characteristics that stand for a library part. The same map registers the stock data
// and is offered as the preferred stock, so a test can compare the builder's choice with it whole.
// Without a stockType no "STOCK_TYPE" entry is made, which is how the ordinary parts differ from
// the overstock and the filler.
CharxMap Part(const char* name, const char* stockType = nullptr) {
    CharxMap charx{{"PART_NAME", RouteCharacteristicValue(UString(name))}};
    if (stockType)
        charx.emplace("STOCK_TYPE", RouteCharacteristicValue(UString(stockType)));
    return charx;
}

// A path along X of a short and a long segment and a path apart; stock parts of the library: a
// pipe drawn in both solid styles with three anchors (the second alone named "TOP"), a tube drawn
// simple only, a bare part drawn in no style, an overstock and a filler.
class StockDialog : public ::testing::Test {
protected:
    // Has to stay the first member: the paths and the outline below are made through host.model()
    // in their initialisers, which run in declaration order.
    hostsim::Host host;
    hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {30, 0, 0}});
    hostsim::Path apart = host.model().linearPath({{0, 40, 0}, {10, 40, 0}});
    // One line serves as the cross section of every styled part. The tests turn on whether a style
    // has a cross section at all, not on its shape.
    tag_t outline =
        host.model().line(host.model().controlPoint({0, 90, 0}), host.model().controlPoint({0, 95, 0}));

    CharxMap pipe = Part("PIPE_10");
    CharxMap tube = Part("TUBE_5");
    CharxMap bare = Part("BARE");
    CharxMap tape = Part("TAPE", "OVERSTOCK");
    CharxMap fill = Part("FILL", "FILLER");
    // Filled in SetUp and kept because tests compare them with the stock data a laid stock
    // reports; the data tags of the other parts are not needed after SetUp.
    tag_t pipeData = NULL_TAG, tubeData = NULL_TAG;
    tag_t anchors[3] = {};

    // Lays down which styles each part can show, which the style tests rest on: the pipe has
    // styles 1 and 2, the tube, overstock and filler have 1, and the bare part has none. Adding a
    // styledCross call here changes the expected fallbacks, for example the tube falling from 2 to
    // 1.
    void SetUp() override {
        host.partFiles().setFullPath("stock.prt", "/library/stock.prt");
        pipeData = host.stock().data(pipe, ROUTE_cross_section::Circle(10), "stock.prt");
        host.stock().styledCross(pipeData, 1, {outline});
        host.stock().styledCross(pipeData, 2, {outline});
        // The order of these three calls is the order of the dialog's list. With "<None>" at index
        // 0, anchors[0] is entry 1, anchors[1] ("TOP") is entry 2 and anchors[2] is entry 3, so a
        // chosen index is one more than the array index.
        anchors[0] = host.stock().anchor(pipeData);
        anchors[1] = host.stock().anchor(pipeData, "TOP");
        anchors[2] = host.stock().anchor(pipeData);
        tubeData = host.stock().data(tube, ROUTE_cross_section::Circle(5), "stock.prt");
        host.stock().styledCross(tubeData, 1, {outline});
        // The part has stock data and a section but no styled cross section, so it can be offered
        // and chosen, yet neither solid style can be shown for it.
        host.stock().data(bare, ROUTE_cross_section::Circle(5), "stock.prt");
        const tag_t tapeData = host.stock().data(tape, ROUTE_cross_section::Circle(12), "stock.prt");
        host.stock().styledCross(tapeData, 1, {outline});
        const tag_t fillData = host.stock().data(fill, ROUTE_cross_section::Circle(3), "stock.prt");
        host.stock().styledCross(fillData, 1, {outline});
    }

    // The stock block starts on "Preferred Stock" offering the part.
    void Offer(const CharxMap& part) {
        // Must run before the dialog opens, since the method set here is the one the stock block
        // starts with. The host keeps both settings, so later openings in the same test offer the
        // same part until they are set again.
        host.stock().setPreferred(0, part);
        host.stock().setInitialMethod(PathStockPreference::PreferredStock);
    }
    // The block starts with nothing chosen; the user chooses the part as the preferred stock once
    // the dialog is up (ChoosePart).
    void OfferLater(const CharxMap& part) {
        // Differs from Offer in the starting method alone. The dialog comes up without a part,
        // which lets a test see the state before the choice and then the effect of ChoosePart.
        host.stock().setPreferred(0, part);
        host.stock().setInitialMethod(PathStockPreference::NoStock);
    }
    static void ChoosePart(hostsim::Dialog& dialog) {
        dialog.child("m_stockSettings")
            .child("m_assignStockMethod")
            .choose(PathStockPreference::PreferredStock);
    }
    // Reaches the pick block through its collector by the blocks' names; a test picks through this
    // to go the way a user's pick goes, filter included.
    static hostsim::Dialog Picks(hostsim::Dialog& dialog) {
        return dialog.child("m_segmentCollector").child("m_routingObjects");
    }

    using Script = std::function<hostsim::Press(hostsim::Dialog&, StockUI&)>;
    // Queues the script and then opens the command, so the order of the two calls matters. The
    // return value is the framework's answer. The command empties the set behind preselected once
    // the picks are in the builder, so a test that opens twice needs a new set for each opening.
    int Run(const Script& script, std::set<tag_t>* preselected = nullptr) {
        host.user().next(StockUI::kFullName, [&](hostsim::Dialog& dialog) {
            return script(dialog, static_cast<StockUI&>(dialog.component()));
        });
        return host.framework().createCommand(StockUI::kFullName, nullptr, preselected);
    }
    // Opened on the picks from the menu, the user does one thing and presses OK.
    int OkOn(std::set<tag_t> preselected, const std::function<void(hostsim::Dialog&)>& action) {
        // The picks come by value, so the set the command empties is this function's own copy and
        // the caller's braces or variable stay usable.
        return Run(
            [&](hostsim::Dialog& dialog, StockUI&) {
                action(dialog);
                return hostsim::Press::Ok;
            },
            &preselected);
    }
    // Opened on a stock as the stock browser and the part-library drop open it.
    int Edit(tag_t stock, const Script& script) {
        // The script is queued as in Run, but the command is opened on the object behind the
        // stock's tag instead of on picks, which puts the dialog in editing mode. The answer is
        // returned because a caller such as the part-library drop decides by it whether to delete
        // the stock.
        host.user().next(StockUI::kFullName, [&](hostsim::Dialog& dialog) {
            return script(dialog, static_cast<StockUI&>(dialog.component()));
        });
        return host.framework().editWithUndoCommand(StockUI::kFullName, TAG_ask_pointer_of_tag(stock));
    }

    // Reads the list as plain strings, "<None>" first, so that a whole list can be compared at
    // once and a failure prints the names.
    std::vector<std::string> AnchorOptions(StockUI& ui) {
        std::vector<std::string> options;
        for (const UString& option : static_cast<UICOMP_enum*>(ui.GetStockAnchorIndex())->ask_options())
            options.push_back(option.str());
        return options;
    }
    // The journal is not cleared between the cases of a test, so the last call is the one that
    // tells what the present dialog sent. An EXPECT is used as the function returns a value; on an
    // empty journal it gives "?", which no test expects, rather than reading back() of an empty
    // list.
    std::string LastAnchorNameSent() {
        const auto sent = host.journal().calls("Routing.StockBuilder", "SetAnchorName");
        EXPECT_FALSE(sent.empty());
        return sent.empty() ? std::string("?") : std::get<std::string>(sent.back().args[1]);
    }
    static int Style(StockUI& ui) { return static_cast<UICOMP_enum*>(ui.GetStockStyle())->ask_value(); }
    // The dialog's value is in degrees while a laid stock and a preview body hold radians: 45 here
    // is compared with pi / 4 there.
    static double Rotation(StockUI& ui) {
        return static_cast<UICOMP_angular_dim*>(ui.GetRotationValue())->ask_value();
    }
};

} // namespace

TEST_F(StockDialog, OpensWithItsBlocksAndOffersOnlyPreferredAndSpecifiedStock) {
    struct Case {
        const char* name;
        int initialMethod;
        const CharxMap* preferred;
        // The method the dialog first sends to the builder, and the one the builder holds once the
        // offered part has been checked. They differ for the bare part alone: "Preferred Stock" is
        // sent, the part is found to have no drawing, and "Specified Stock" is left.
        int method, finalMethod;
    };
    // Needs to outlive the table, which holds pointers to the maps and no copies; the later test
    // against &pipe compares addresses, not contents.
    const CharxMap none;
    const Case cases[] = {
        {"\"None\" becomes \"Specified Stock\"", PathStockPreference::NoStock, &none,
         PathStockPreference::SpecifiedStock, PathStockPreference::SpecifiedStock},
        {"\"Circular\" becomes \"Specified Stock\"", PathStockPreference::Circular, &none,
         PathStockPreference::SpecifiedStock, PathStockPreference::SpecifiedStock},
        {"\"Preferred Stock\" of a drawn part stays", PathStockPreference::PreferredStock, &pipe,
         PathStockPreference::PreferredStock, PathStockPreference::PreferredStock},
        // A part that draws no cross section is no choice: the stock is cleared.
        {"\"Preferred Stock\" of a part drawn in no style is cleared", PathStockPreference::PreferredStock,
         &bare, PathStockPreference::PreferredStock, PathStockPreference::SpecifiedStock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.stock().setInitialMethod(c.initialMethod);
        host.stock().setPreferred(0, *c.preferred);
        // Drops the calls of the case before, so that one CreateStockBuilder call is expected
        // below and the first SetAssignMethod call belongs to this opening.
        host.journal().clear();
        Run([&](hostsim::Dialog&, StockUI& ui) {
            EXPECT_EQ(ui.ask_title().str(), "##35Stock");
            EXPECT_FALSE(ui.ask_editing());
            auto* selectionGroup = static_cast<UICOMP_group*>(ui.GetRoutingSelectionGroup());
            EXPECT_EQ(selectionGroup->ask_title().str(), "##15Segments");
            // The whole member list is compared, here and for the two groups below, so a block
            // added to a group or moved within it fails the test.
            EXPECT_EQ(selectionGroup->ask_members(), std::vector<UICOMP*>{ui.GetSegmentCollector()});
            auto* styleGroup = static_cast<UICOMP_group*>(ui.GetStockStyleGroup());
            EXPECT_EQ(styleGroup->ask_title().str(), "Settings");
            EXPECT_EQ(styleGroup->ask_members(),
                      (std::vector<UICOMP*>{ui.GetStockStyle(), ui.GetRemoveExistingStock()}));
            EXPECT_FALSE(styleGroup->ask_group_expanded_state());
            auto* orientation = static_cast<UICOMP_group*>(ui.GetOrientationGroup());
            EXPECT_EQ(orientation->ask_title().str(), "##44Orientation");
            EXPECT_EQ(orientation->ask_members(),
                      (std::vector<UICOMP*>{ui.GetFlipStock(), ui.GetSwapProfile(), ui.GetRotationValue(),
                                            ui.GetStockAnchorIndex()}));
            EXPECT_FALSE(orientation->ask_group_expanded_state());

            RoutingUI::RouteObjectCollector* segments = ui.GetSegmentCollector();
            EXPECT_EQ(Property(segments, "Title").str(), "Select Routing Segments or Stock");
            EXPECT_EQ(Property(segments, "Cue").str(), "Select Routing Segments to assign or Stock to edit");
            EXPECT_EQ(Property(segments, "Selection Label").str(), "Select Segments");
            EXPECT_EQ(segments->GetRoutingObjects()->ask_tooltip_string().str(), "Routing Segments");
            EXPECT_EQ(Property(segments, "Selection Cue").str(), "Select segments on which to assign stock");
            EXPECT_TRUE(segments->GetRoutingObjects()->ask_secondary_visibility());
            EXPECT_EQ(segments->GetRoutingObjects()->GetMethod(), 1);
            EXPECT_EQ(ui.GetRoutingBuilder()->GetSegmentCollector()->GetScope(), 1) << "the work part";
            // An if with ADD_FAILURE stands in for ASSERT_NE: the script returns a Press, and the
            // bare return inside an ASSERT would not compile in it. The null test keeps the two
            // checks from reading a missing handler.
            if (const RoutingUI::RouteSSHandler* handler = segments->GetRoutingObjects()->GetHandler()) {
                EXPECT_EQ(handler->GetRouteTypes(), 2) << "segments only";
                EXPECT_EQ(handler->GetScope(), 1);
            } else {
                ADD_FAILURE() << "no selection handler";
            }
            EXPECT_TRUE(ui.GetStockSettings()->GetRequireStockSelectionValue());
            EXPECT_EQ(ui.GetStockSettings()->GetSpecifyItemModeValue(), 1) << "stock";
            EXPECT_EQ(ui.ask_init_object(), nullptr) << "the framework's record of the init object cleared";

            // Looks at what the user is offered, not at what is chosen: "None" and "Circular" are
            // hidden, which is why an opening on either has to move to "Specified Stock".
            EXPECT_EQ(
                fixtures::VisibleOptions(*ui.GetStockSettings()->GetAssignStockMethod(),
                                         PathStockPreference::kMethodCount),
                (std::vector<int>{PathStockPreference::PreferredStock, PathStockPreference::SpecifiedStock}));
            Routing::PathStockBuilder* stock = ui.GetRoutingBuilder()->GetStockSettings();
            EXPECT_EQ(stock->GetAssignMethod(), c.finalMethod);
            // Only the pipe stays chosen. The bare part was offered too, but its characteristics
            // must be gone again, not just its method changed.
            EXPECT_EQ(stock->GetChosenStockCharacteristics().empty(), c.preferred != &pipe);

            EXPECT_EQ(static_cast<UICOMP_enum*>(ui.GetStockStyle())->ask_options(),
                      (std::vector<UString>{"Centerline", "Simple Solid", "Detailed Solid"}));
            EXPECT_EQ(ui.GetStockStyle()->ask_title().str(), "Style");
            EXPECT_EQ(ui.GetRemoveExistingStock()->ask_title().str(), "Remove Existing Stock");
            EXPECT_EQ(ui.GetFlipStock()->ask_title().str(), "Flip Stock");
            EXPECT_EQ(ui.GetSwapProfile()->ask_title().str(), "Profile at Path End");
            EXPECT_EQ(ui.GetRotationValue()->ask_title().str(), "Rotation");
            // Starts as true, the opposite of what is expected, so a call that leaves the variable
            // untouched cannot pass.
            bool unitsMenu = true;
            EXPECT_TRUE(UI::FW::AskLogicalProperty(ui.GetRotationValue(), "HasUnitsMenu", &unitsMenu));
            EXPECT_FALSE(unitsMenu);
            EXPECT_EQ(ui.GetStockAnchorIndex()->ask_title().str(), "Anchor");

            auto* preview = static_cast<UICOMP_preview*>(ui.ask_preview_block());
            EXPECT_TRUE(preview->ask_visibility());
            EXPECT_TRUE(preview->ask_option(1));
            EXPECT_TRUE(preview->ask_option(2));
            EXPECT_FALSE(preview->ask_group_expanded_state());
            EXPECT_FALSE(ui.okay()) << "nothing picked";
            return hostsim::Press::Cancel;
        });
        const auto created = host.journal().calls("Routing.RouteManager", "CreateStockBuilder");
        ASSERT_EQ(created.size(), 1u);
        EXPECT_EQ(created[0].args[1], JAM::Value(0LL)) << "nothing preselected: no objects";
        const auto methods = host.journal().calls("Routing.PathStockBuilder", "SetAssignMethod");
        ASSERT_FALSE(methods.empty());
        // Takes the first call, since a later one may replace it: for the bare part the first
        // holds "Preferred Stock" and the builder ends on "Specified Stock".
        EXPECT_EQ(methods.front().args[1], JAM::Value(static_cast<long long>(c.method)));
    }
}

// Assign, then reopen on the stock laid: the dialog shows what was committed; change it there and
// the same stock takes the change, which the next opening shows and an undo takes back.
TEST_F(StockDialog, AssignedStockReopensWithTheCommittedValuesAndTakesAnEdit) {
    // The pipe is used because the test needs a part with both solid styles and a named anchor. It
    // is offered once and stays the preferred stock for the openings that follow.
    Offer(pipe);
    std::set<tag_t> preselected{path.segment(0), path.segment(1)};
    Run(
        [&](hostsim::Dialog& dialog, StockUI& ui) {
            EXPECT_TRUE(ui.okay());
            dialog.child("m_stockStyle").choose(StockUI::DetailedSolid);
            dialog.child("m_flipStock").toggle(true);
            EXPECT_TRUE(dialog.child("m_rotationValue").type(45));
            dialog.child("m_stockAnchorIndex").choose(2);
            // The builder is told the anchor's name, not its index; the name is turned back into
            // the anchor's tag at commit, which the check against anchors[1] below confirms.
            EXPECT_EQ(ui.GetRoutingBuilder()->GetStockAnchor(), "TOP");
            return hostsim::Press::Ok;
        },
        &preselected);
    // Both segments must give the same single tag: one stock runs over the whole selection, not
    // one for each segment.
    const std::vector<tag_t> laid = StocksOn(path.segment(0));
    ASSERT_EQ(laid.size(), 1u);
    const tag_t stock = laid[0];
    EXPECT_EQ(StocksOn(path.segment(1)), laid);
    EXPECT_EQ(Routing::GetStockData(stock), pipeData);
    EXPECT_EQ(ROUTE_stock_ask_stock_style(stock), StockUI::DetailedSolid);
    EXPECT_TRUE(ROUTE_stock_ask_stock_flip(stock));
    EXPECT_EQ(ROUTE_stock_ask_stock_profile_flag(stock), 0);
    // The 45 typed in the dialog is stored as 45 * pi / 180 = pi / 4; the profile toggle was not
    // touched, so no mirroring has taken place.
    EXPECT_NEAR(ROUTE_stock_ask_stock_rotation(stock), std::numbers::pi / 4, 1e-12);
    EXPECT_EQ(ROUTE_stock_ask_stock_anchor(stock), anchors[1]);

    // Set after the stock is laid and before the edit, so that undoing to it takes back the edit
    // and keeps the stock itself for the checks at the end.
    const int mark = UNDO_set_mark(UNDO_visible, "before the edit");
    Edit(stock, [&](hostsim::Dialog& dialog, StockUI& ui) {
        EXPECT_TRUE(ui.ask_editing());
        EXPECT_EQ(ui.GetRoutingBuilder()->GetEditedStock(), stock);
        // Opening on the stock fills the collector with the stock's own segments, in path order;
        // nothing was preselected here.
        EXPECT_EQ(ui.GetRoutingBuilder()->GetSegments(),
                  (std::vector<tag_t>{path.segment(0), path.segment(1)}));
        EXPECT_EQ(Style(ui), StockUI::DetailedSolid);
        EXPECT_TRUE(static_cast<UICOMP_toggle*>(ui.GetFlipStock())->ask_value());
        EXPECT_FALSE(static_cast<UICOMP_toggle*>(ui.GetSwapProfile())->ask_value());
        EXPECT_NEAR(Rotation(ui), 45, 1e-9);
        EXPECT_EQ(static_cast<UICOMP_enum*>(ui.GetStockAnchorIndex())->ask_value(), 2);
        EXPECT_TRUE(DSS_HILT_is_highlighted(stock)) << "the edited stock shows";
        dialog.child("m_stockStyle").choose(StockUI::SimpleSolid);
        dialog.child("m_flipStock").toggle(false);
        // The toggle mirrors the rotation, 360 - 45 = 315, without anything typed. The commit then
        // stores 315 degrees, 7 * pi / 4, together with the profile flag 1.
        dialog.child("m_swapProfile").toggle(true); // rotation 45 becomes 315
        // Entry 0 is "<None>", which must clear the anchor on the stock: NULL_TAG is expected
        // after OK, not the "TOP" anchor left from before.
        dialog.child("m_stockAnchorIndex").choose(0);
        return hostsim::Press::Ok;
    });
    EXPECT_FALSE(DSS_HILT_is_highlighted(stock)) << "no highlight outlives the dialog";
    ASSERT_EQ(StocksOn(path.segment(0)), laid) << "the same stock, changed in place";
    EXPECT_EQ(ROUTE_stock_ask_stock_style(stock), StockUI::SimpleSolid);
    EXPECT_FALSE(ROUTE_stock_ask_stock_flip(stock));
    EXPECT_EQ(ROUTE_stock_ask_stock_profile_flag(stock), 1);
    EXPECT_NEAR(ROUTE_stock_ask_stock_rotation(stock), 7 * std::numbers::pi / 4, 1e-12);
    EXPECT_EQ(ROUTE_stock_ask_stock_anchor(stock), NULL_TAG);

    // This opening is cancelled, so the committed edit above stays the one change the undo below
    // has to take back.
    Edit(stock, [&](hostsim::Dialog&, StockUI& ui) {
        EXPECT_EQ(Style(ui), StockUI::SimpleSolid);
        EXPECT_FALSE(static_cast<UICOMP_toggle*>(ui.GetFlipStock())->ask_value());
        EXPECT_TRUE(static_cast<UICOMP_toggle*>(ui.GetSwapProfile())->ask_value());
        EXPECT_NEAR(Rotation(ui), 315, 1e-9);
        EXPECT_EQ(static_cast<UICOMP_enum*>(ui.GetStockAnchorIndex())->ask_value(), 0);
        return hostsim::Press::Cancel;
    });

    // All five values are checked again after the undo, because the edit changed each of them:
    // style, flip, profile, rotation and anchor.
    ASSERT_EQ(UNDO_undo_to_mark(mark), 0);
    EXPECT_EQ(ROUTE_stock_ask_stock_style(stock), StockUI::DetailedSolid);
    EXPECT_TRUE(ROUTE_stock_ask_stock_flip(stock));
    EXPECT_EQ(ROUTE_stock_ask_stock_profile_flag(stock), 0);
    EXPECT_NEAR(ROUTE_stock_ask_stock_rotation(stock), std::numbers::pi / 4, 1e-12);
    EXPECT_EQ(ROUTE_stock_ask_stock_anchor(stock), anchors[1]);
}

// Editing a stock onto other segments or another part lays that same stock anew (its tag kept,
// so a caller holding it finds it); "Remove Existing Stock" takes the plain stock already on the
// picked segments away, and leaves it otherwise.
TEST_F(StockDialog, AnEditThatChangesTheSegmentsOrPartKeepsTheStockAndRemoveExistingClearsTheSegments) {
    Offer(pipe);
    // The stock is laid straight through the host, with its data and orientation set by hand, so
    // the test starts from known values without a first run of the dialog. The flip set here is
    // left alone by the edit and has to survive it.
    const tag_t edited = host.model().stock({path.segment(0)}, ROUTE_cross_section::Circle(10));
    host.stock().layFrom(edited, pipeData);
    host.stock().setOrientation(edited, true, 0, std::numbers::pi / 2);
    const int mark = UNDO_set_mark(UNDO_visible, "before the edit");
    Edit(edited, [&](hostsim::Dialog& dialog, StockUI& ui) {
        EXPECT_TRUE(Picks(dialog).pick(path.segment(1)));
        // Apply commits and leaves the dialog open, returning 0 when it is accepted. The builder
        // must still be editing the same tag afterwards, or the OK that follows would commit to
        // another stock.
        EXPECT_EQ(dialog.apply(), 0);
        EXPECT_EQ(StocksOn(path.segment(1)), std::vector<tag_t>{edited});
        EXPECT_EQ(ui.GetRoutingBuilder()->GetEditedStock(), edited);
        EXPECT_TRUE(ui.okay());
        // Changed after the Apply, so OK has something of its own to commit: the segments come
        // from the first commit and the style from the second, both on one tag.
        dialog.child("m_stockStyle").choose(StockUI::DetailedSolid);
        return hostsim::Press::Ok;
    });
    const auto* relaid = Geom::Find<ROUTE_stock>(edited);
    ASSERT_NE(relaid, nullptr);
    EXPECT_EQ(relaid->GetSegments(), (std::vector<tag_t>{path.segment(0), path.segment(1)}));
    // One body for each segment: the edit added the second segment, so the single body has become
    // two.
    EXPECT_EQ(relaid->GetBodies().size(), 2u);
    EXPECT_EQ(StocksOn(path.segment(0)), std::vector<tag_t>{edited});
    EXPECT_EQ(ROUTE_stock_ask_stock_style(edited), StockUI::DetailedSolid);
    EXPECT_TRUE(ROUTE_stock_ask_stock_flip(edited)) << "what the edit left alone stays";
    const auto ports = host.model().stockPorts(edited);
    ASSERT_EQ(ports.size(), 2u);
    // The path runs through x = 0, 10 and 30. On the first segment alone the stock ended at 10;
    // with the second added its far port has to move to 30.
    EXPECT_NEAR(Geom::Find<ROUTE_port>(ports[1])->GetPosition().x, 30, 1e-9) << "the port at the new end";

    ASSERT_EQ(UNDO_undo_to_mark(mark), 0);
    // Both commits, the Apply and the OK, lie after the mark, so one undo brings back the single
    // segment and frees the second.
    EXPECT_EQ(Geom::Find<ROUTE_stock>(edited)->GetSegments(), std::vector<tag_t>{path.segment(0)});
    EXPECT_TRUE(StocksOn(path.segment(1)).empty());

    // Another part: the same stock takes the part's stock data and section.
    Edit(edited, [&](hostsim::Dialog& dialog, StockUI&) {
        // Set from inside the script, when the dialog is already open on the pipe, so that
        // ChoosePart is a real change of part. The setting stays in force, so the tube is also
        // what the cases below lay.
        host.stock().setPreferred(0, tube);
        ChoosePart(dialog);
        return hostsim::Press::Ok;
    });
    EXPECT_EQ(StocksOn(path.segment(0)), std::vector<tag_t>{edited});
    EXPECT_EQ(Routing::GetStockData(edited), tubeData);
    // The section follows the part: 10 for the pipe before the edit, 5 for the tube after it. The
    // tag stays the same although the section was replaced.
    EXPECT_EQ(Geom::Find<ROUTE_stock>(edited)->GetCrossSection().GetDiameter(), 5);

    struct Case {
        const char* name;
        bool removeExisting;
        std::size_t stocksAfter;
    };
    // Each run starts with one stock on the segment and OK lays another. Left alone, the two are
    // counted together; with the toggle on, the older one is deleted and the new one remains.
    const Case cases[] = {{"the stock there stays", false, 2}, {"the stock there goes", true, 1}};
    double y = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new path for each case, at y = 60 and then 70, keeps the stocks laid in the first case
        // out of the count of the second.
        const hostsim::Path run = host.model().linearPath({{0, y, 0}, {10, y, 0}});
        y += 10;
        const tag_t there = host.model().stock({run.segment(0)}, ROUTE_cross_section::Circle(4));
        OkOn({run.segment(0)}, [&](hostsim::Dialog& dialog) {
            dialog.child("m_removeExistingStock").toggle(c.removeExisting);
        });
        EXPECT_EQ(StocksOn(run.segment(0)).size(), c.stocksAfter);
        // Looks the older stock up by its tag as well, since the count alone would not tell which
        // of the two stocks was removed.
        EXPECT_EQ(Geom::Find<ROUTE_stock>(there) != nullptr, !c.removeExisting);
    }
}

// Three anchors, the second alone named: the unnamed ones are numbered among themselves and keep
// their new names, so the next opening lists the same.
TEST_F(StockDialog, UnnamedAnchorsAreNumberedAmongThemselvesAndKeepTheirNames) {
    Offer(pipe);
    // The counter runs over unnamed anchors and skips "TOP", so the third anchor, at list index 3,
    // becomes "UNNAMED_ANCHOR_2" and not "_3".
    const std::vector<std::string> expected{"<None>", "UNNAMED_ANCHOR_1", "TOP", "UNNAMED_ANCHOR_2"};
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        // The host's log of translated texts keeps growing, so its size is taken before the
        // opening and the count below starts from there.
        const std::size_t translatedBefore = host.messages().translated().size();
        Run([&](hostsim::Dialog&, StockUI& ui) {
            EXPECT_EQ(AnchorOptions(ui), expected);
            EXPECT_EQ(static_cast<UICOMP_enum*>(ui.GetStockAnchorIndex())->ask_value(), 0);
            return hostsim::Press::Cancel;
        });
        // The dialog was cancelled, yet the names are on the anchors: they are given while the
        // list is loaded, not at commit.
        EXPECT_EQ(OM::UserObjectName::Get(anchors[0]).str(), "UNNAMED_ANCHOR_1");
        EXPECT_EQ(OM::UserObjectName::Get(anchors[1]).str(), "TOP");
        EXPECT_EQ(OM::UserObjectName::Get(anchors[2]).str(), "UNNAMED_ANCHOR_2");
        const std::vector<std::string> translated(host.messages().translated().begin() +
                                                      static_cast<std::ptrdiff_t>(translatedBefore),
                                                  host.messages().translated().end());
        // The name format is translated once for each anchor that needs a name, which makes it a
        // count of namings: two in the first opening, none in the second, where the names are
        // already there.
        const auto formats =
            std::count(translated.begin(), translated.end(), std::string("UNNAMED_ANCHOR_%d"));
        EXPECT_EQ(formats, opening == 0 ? 2 : 0) << "named once, found named afterwards";
    }
}

TEST_F(StockDialog, TheCustomerDefaultAnchorIsSelectedWhenTheListHasIt) {
    struct Case {
        const char* name;
        std::string preferred;
        int index;
        std::string sent;
    };
    // The default is looked up by exact name in the finished list, after unnamed anchors have been
    // numbered; that is why "UNNAMED_ANCHOR_2" can be found at 3 on a first opening. "top" does
    // not match "TOP", and a name not in the list selects entry 0 and sends an empty name.
    const Case cases[] = {
        {"a named anchor", "TOP", 2, "TOP"},
        {"a name the model gives", "UNNAMED_ANCHOR_2", 3, "UNNAMED_ANCHOR_2"},
        {"a name of no anchor", "NOWHERE", 0, ""},
        {"another case", "top", 0, ""},
        {"none", "", 0, ""},
    };
    Offer(pipe);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.overstock().setPreferredAnchor(c.preferred);
        std::set<tag_t> preselected{path.segment(0)};
        Run(
            [&](hostsim::Dialog&, StockUI& ui) {
                // The dialog keeps the default as it was given even when no anchor matches: for
                // "NOWHERE" the property still reads "NOWHERE", while the builder gets index 0 and
                // an empty name.
                EXPECT_EQ(ui.GetAnchorName().str(), c.preferred);
                EXPECT_EQ(static_cast<UICOMP_enum*>(ui.GetStockAnchorIndex())->ask_value(), c.index);
                EXPECT_EQ(ui.GetRoutingBuilder()->GetAnchorIndex(), c.index);
                EXPECT_EQ(ui.GetRoutingBuilder()->GetStockAnchor(), c.sent);
                // The journal is asked as well as the builder, so the empty name must really have
                // been sent; a builder that merely started out empty would pass the check before
                // this one.
                EXPECT_EQ(LastAnchorNameSent(), c.sent);
                return hostsim::Press::Cancel;
            },
            &preselected);
    }
}

// The "AnchorName" property the framework keeps: the builder's anchor name, published by the class
// with mask 4; handed back, it becomes the name the anchor list selects.
TEST_F(StockDialog, TheAnchorNamePropertyCarriesTheBuildersAnchor) {
    Offer(pipe);
    std::set<tag_t> preselected{path.segment(0)};
    Run(
        [&](hostsim::Dialog& dialog, StockUI& ui) {
            // Only the list is touched. The property read next has to give "TOP", which shows that
            // it follows the builder's anchor and not the name the dialog was opened with.
            dialog.child("m_stockAnchorIndex").choose(2);
            UI::FW::PropertyList properties;
            ui.ask_properties(properties);
            const auto found =
                std::find_if(properties.begin(), properties.end(), [](const UI::FW::Property& p) {
                    return p.privateName == UString("AnchorName");
                });
            EXPECT_NE(found, properties.end());
            // EXPECT_NE does not leave the script when it fails, so this test keeps the end
            // iterator from being read.
            if (found != properties.end()) {
                EXPECT_EQ(std::get<UString>(found->value).str(), "TOP");
                EXPECT_EQ(found->classId, RoutingUI::StockUIClassId);
                EXPECT_EQ(found->mask, 4u);
            }
            ui.set_property({UString("AnchorName"), UString("UNNAMED_ANCHOR_1")});
            EXPECT_EQ(ui.GetAnchorName().str(), "UNNAMED_ANCHOR_1");
            ui.set_property({UString("AnchorNameX"), UString("TOP")});
            EXPECT_EQ(ui.GetAnchorName().str(), "UNNAMED_ANCHOR_1") << "only that exact name";
            // Loads the list again with the name the property now holds. It selects entry 1, so a
            // name handed back by the framework reaches the list by this call.
            ui.LoadAnchors(ui.GetAnchorName());
            EXPECT_EQ(static_cast<UICOMP_enum*>(ui.GetStockAnchorIndex())->ask_value(), 1);
            return hostsim::Press::Cancel;
        },
        &preselected);
}

// What the user chose at OK comes back at the next opening through the framework's memory, over
// the customer default the framework writes while it configures the dialog.
TEST_F(StockDialog, TheAnchorChosenAtOkIsSelectedAtTheNextOpening) {
    struct Case {
        const char* name;
        int chosen;
        std::string preferred;
        int reopened;
        std::string sent;
    };
    // Each default is chosen so that it would give another index than the remembered choice. In
    // the first case the default alone would select 3 and memory gives 2; in the last, "TOP" would
    // select 2, but a remembered "none" counts as a choice and gives 0.
    const Case cases[] = {
        {"a named anchor over another default", 2, "UNNAMED_ANCHOR_2", 2, "TOP"},
        {"an anchor the model named", 1, "", 1, "UNNAMED_ANCHOR_1"},
        {"none chosen outranks the default", 0, "TOP", 0, ""},
    };
    Offer(pipe);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.overstock().setPreferredAnchor(c.preferred);
        // OK is needed here, since it is what the user chose at OK that is remembered; the second
        // opening is cancelled and checks what it finds.
        OkOn({path.segment(0)},
             [&](hostsim::Dialog& dialog) { dialog.child("m_stockAnchorIndex").choose(c.chosen); });
        // The next opening creates stock on the other segment, so the anchor it shows cannot have
        // been read from the stock just laid.
        std::set<tag_t> again{path.segment(1)};
        Run(
            [&](hostsim::Dialog&, StockUI& ui) {
                EXPECT_EQ(static_cast<UICOMP_enum*>(ui.GetStockAnchorIndex())->ask_value(), c.reopened);
                EXPECT_EQ(ui.GetRoutingBuilder()->GetAnchorIndex(), c.reopened);
                EXPECT_EQ(ui.GetRoutingBuilder()->GetStockAnchor(), c.sent);
                return hostsim::Press::Cancel;
            },
            &again);
    }
}

// The part chosen decides which styles can be shown: a refused part is reported twice, a part
// without the style shown falls back to one it has.
TEST_F(StockDialog, ChoosingAPartCorrectsTheStyleAndReportsAPartThatCannotBeStock) {
    // Reported first for an overstock or filler, followed by the cross-section message under the
    // same number. The order matters, as the lists of errors are compared whole.
    const std::string notAssignable =
        "1525132 Overstock or Filler stock cannot be assigned as Stock.\nSpecify Stock to assign.";
    const std::string noCross = std::string("1525132 ") + kNoCrossSection;
    struct Case {
        const char* name;
        CharxMap part;
        int preferredStyle;
        bool componentMode;
        int application;
        std::vector<std::string> errors;
        int style;
    };
    // A refused type leaves the style at the preference, 2 for the tape and 1 for the filler,
    // though both get the cross-section message. For parts that may be stock the style is
    // corrected: the tube has no style 2 and drops to 1 in silence, while the bare part has
    // neither, drops to 0 and is reported.
    const Case cases[] = {
        {"an overstock", tape, 2, false, 0, {notAssignable, noCross}, 2},
        {"a filler", fill, 1, false, 0, {notAssignable, noCross}, 1},
        {"a part drawn in both styles keeps Detailed Solid", pipe, 2, false, 0, {}, 2},
        {"a part drawn simple only: Detailed Solid becomes Simple Solid", tube, 2, false, 0, {}, 1},
        {"a part drawn in no style: Centerline", bare, 2, false, 0, {noCross}, 0},
        {"component mode asks for Detailed Solid", tube, 0, true, 0, {}, 1},
        {"component mode with a part drawn so", pipe, 0, true, 0, {}, 2},
        {"the centerline application", pipe, 2, false, 84, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These three settings live in the host, which the cases share, so each case sets all of
        // them, including those at their plain value; otherwise component mode or the application
        // would carry over into the next.
        host.pathPreferences().setStockStyle(c.preferredStyle);
        host.stock().setComponentMode(host.model().workPart(), c.componentMode);
        host.navigator().setApplication(c.application);
        OfferLater(c.part);
        const std::size_t before = host.messages().all().size();
        Run([&](hostsim::Dialog& dialog, StockUI& ui) {
            // Component mode and the application do not show yet: with no part chosen the tube
            // case is still at 0 and the centerline case at 2. The correction comes with the part.
            EXPECT_EQ(Style(ui), c.preferredStyle) << "the preference before any part";
            ChoosePart(dialog);
            EXPECT_EQ(ui.GetRoutingBuilder()->GetStockSettings()->GetChosenStockCharacteristics(), c.part)
                << "the choice stays";
            EXPECT_EQ(Style(ui), c.style);
            EXPECT_EQ(ui.GetRoutingBuilder()->GetStockStyle(), c.style);
            // Asked of the class, not of this dialog, so the value could come from an earlier
            // opening; the check makes sure that the choice of a part has brought it up to date.
            EXPECT_EQ(StockUI::LastAcceptedStockStyle(), c.style);
            return hostsim::Press::Cancel;
        });
        EXPECT_EQ(Shown(host, "block error", before), c.errors);
    }
}

// Opening on a chosen part: the centerline application shows Centerline, component mode Detailed
// Solid where the part draws it (else Simple Solid), otherwise the preferred style where the part
// draws it, then Simple Solid, then Centerline. An edited stock whose style its part cannot draw
// opens in Centerline.
TEST_F(StockDialog, TheOpeningStyleIsTheFirstThePartCanShow) {
    struct Case {
        const char* name;
        // A reference to the fixture's map, so the table must not outlive the fixture; within the
        // test that holds.
        const CharxMap& part;
        int preferredStyle;
        bool componentMode;
        int application;
        bool editing;
        int style;
    };
    // In the component mode cases the preference is 0, so a result of 2 or 1 can come only from
    // the mode. In the same way the tube with preference 2 gives 1 by falling back, not by
    // preference.
    const Case cases[] = {
        {"the centerline application", pipe, 2, false, 84, false, 0},
        {"component mode, drawn detailed", pipe, 0, true, 0, false, 2},
        {"component mode, drawn simple only", tube, 0, true, 0, false, 1},
        {"the preference the part draws", pipe, 2, false, 0, false, 2},
        {"a preference the part cannot draw", tube, 2, false, 0, false, 1},
        {"a part drawn in no style", bare, 2, false, 0, false, 0},
        {"an edited stock in a style its part cannot draw", tube, 1, false, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.pathPreferences().setStockStyle(c.preferredStyle);
        host.stock().setComponentMode(host.model().workPart(), c.componentMode);
        host.navigator().setApplication(c.application);
        Offer(c.part);
        const Script script = [&](hostsim::Dialog&, StockUI& ui) {
            EXPECT_EQ(Style(ui), c.style);
            EXPECT_EQ(ui.GetRoutingBuilder()->GetStockStyle(), c.style);
            EXPECT_EQ(StockUI::LastAcceptedStockStyle(), c.style);
            return hostsim::Press::Cancel;
        };
        if (c.editing) {
            const tag_t edited = host.model().stock({path.segment(0)}, ROUTE_cross_section::Circle(5));
            host.stock().layFrom(edited, tubeData);
            // Style 2 is put on the tube's stock directly, as the dialog would refuse it. The
            // preference of this case is 1, which the tube could show, so the expected 0 proves
            // that an edit neither uses the preference nor steps down to Simple Solid.
            host.stock().setStyle(edited, StockUI::DetailedSolid);
            Edit(edited, script);
        } else {
            std::set<tag_t> preselected{path.segment(0)};
            Run(script, &preselected);
        }
    }
}

TEST_F(StockDialog, AStyleThePartCannotShowIsRefusedAndTheLastAcceptedComesBack) {
    const std::string noCross = std::string("1525061 ") + kNoCrossSection;
    Offer(tube);
    std::set<tag_t> preselected{path.segment(0)};
    Run(
        [&](hostsim::Dialog& dialog, StockUI& ui) {
            EXPECT_EQ(Style(ui), StockUI::SimpleSolid);
            struct Step {
                int chosen;
                std::vector<std::string> errors;
                int style;
            };
            // The steps build on one another. The same refused choice returns to Simple Solid the
            // first time and to Centerline the second, because Centerline was accepted in between;
            // reordering them changes what is expected.
            const Step steps[] = {
                {StockUI::DetailedSolid, {noCross}, StockUI::SimpleSolid},
                {StockUI::Centerline, {}, StockUI::Centerline},
                {StockUI::DetailedSolid, {noCross}, StockUI::Centerline},
                {StockUI::SimpleSolid, {}, StockUI::SimpleSolid},
            };
            for (const Step& step : steps) {
                SCOPED_TRACE(step.chosen);
                // Taken anew for each step, so a message from an earlier refusal is not counted
                // against an accepted choice.
                const std::size_t before = host.messages().all().size();
                dialog.child("m_stockStyle").choose(step.chosen);
                EXPECT_EQ(Shown(host, "block error", before), step.errors);
                EXPECT_EQ(Style(ui), step.style);
                EXPECT_EQ(ui.GetRoutingBuilder()->GetStockStyle(), step.style);
                EXPECT_EQ(StockUI::LastAcceptedStockStyle(), step.style);
            }
            return hostsim::Press::Cancel;
        },
        &preselected);
}

// A style changed while no part is chosen is not remembered; a part chosen after keeps it, and a
// refusal then never brings back a style that part cannot show.
TEST_F(StockDialog, ARefusedStyleNeverFallsBackToOneThePartCannotShow) {
    // The last accepted style starts as this preference, Detailed Solid, which the tube cannot
    // show. That makes it a bad style to return to, which the rest of the test depends on.
    host.pathPreferences().setStockStyle(StockUI::DetailedSolid);
    OfferLater(tube);
    Run([&](hostsim::Dialog& dialog, StockUI& ui) {
        dialog.child("m_stockStyle").choose(StockUI::SimpleSolid);
        EXPECT_EQ(StockUI::LastAcceptedStockStyle(), StockUI::DetailedSolid) << "no part: nothing accepted";
        ChoosePart(dialog);
        // The style chosen earlier is one the tube draws, so it is kept, but it does not become
        // the last accepted one: the refusal two lines on does not return to it. Finding Detailed
        // Solid remembered and not drawable, it ends in Centerline.
        EXPECT_EQ(Style(ui), StockUI::SimpleSolid);
        dialog.child("m_stockStyle").choose(StockUI::DetailedSolid);
        EXPECT_EQ(Style(ui), StockUI::Centerline) << "Detailed Solid was the last accepted one";
        return hostsim::Press::Cancel;
    });
}

TEST_F(StockDialog, OkAndApplyRefuseAMissingOrUnassignablePart) {
    struct Case {
        const char* name;
        CharxMap part;
        std::string title, line;
    };
    const Case cases[] = {
        {"no part", CharxMap(), "##36Stock", "Must select a stock to assign."},
        {"an overstock", tape, "##37Stock",
         "Overstock or Filler stock cannot be assigned as Stock.\nSelect a stock to assign."},
        {"a filler", fill, "##37Stock",
         "Overstock or Filler stock cannot be assigned as Stock.\nSelect a stock to assign."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OfferLater(c.part);
        std::set<tag_t> preselected{path.segment(0)};
        // Taken before the dialog opens, so anything the opening, the choice of part or the
        // refused Apply adds to the model would show in the difference.
        const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
        Run(
            [&](hostsim::Dialog& dialog, StockUI& ui) {
                // An empty map means that there is nothing to choose; skipping the choice leaves
                // the block without a part, the state the first case is about.
                if (!c.part.empty())
                    ChoosePart(dialog);
                EXPECT_FALSE(ui.okay());
                // Counted after the part is chosen, since choosing an overstock or filler has
                // already put up messages of its own. From here the refused Apply may add exactly
                // one, and okay() must add none.
                const std::size_t shown = host.messages().all().size();
                EXPECT_EQ(ui.on_apply(), 1);
                EXPECT_EQ(host.messages().all().size(), shown + 1);
                const host::Message& box = host.messages().all().back();
                EXPECT_EQ(box.kind, "error");
                EXPECT_EQ(box.title, c.title);
                EXPECT_EQ(box.shown, c.line);
                return hostsim::Press::Cancel;
            },
            &preselected);
        // Counted over the whole test, which never commits, so one stray Commit in an earlier case
        // fails here as well.
        EXPECT_EQ(host.journal().count("Builder", "Commit"), 0u);
        EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    }
}

// Centerline shows no bodies; a solid style shows one along each picked segment with the rotation
// (in radians within a turn), the anchor and the flip.
TEST_F(StockDialog, ThePreviewShowsSolidStylesAndNothingInCenterline) {
    Offer(pipe);
    std::set<tag_t> preselected{path.segment(0), path.segment(1)};
    Run(
        [&](hostsim::Dialog& dialog, StockUI& ui) {
            // The order matters: a flip is not drawn until another change draws the preview, so
            // the rotation is typed last and the bodies then carry anchor, flip and rotation
            // together.
            dialog.child("m_stockAnchorIndex").choose(2);
            dialog.child("m_flipStock").toggle(true);
            EXPECT_TRUE(dialog.child("m_rotationValue").type(-90));
            // The typed -90 is brought to -90 + 360 = 270 in the block, and the bodies get it as 3
            // * pi / 2, not as a negative angle.
            EXPECT_NEAR(Rotation(ui), 270, 1e-9) << "within a turn";
            std::vector<tag_t> along;
            for (tag_t body : ui.ask_preview_bodies()) {
                const auto* preview = Geom::Find<Geom::PreviewBody>(body);
                EXPECT_NE(preview, nullptr);
                // EXPECT_NE goes on after a failure, so a tag that is no preview body is passed
                // over here before it is read.
                if (!preview)
                    continue;
                along.push_back(preview->Along());
                EXPECT_EQ(preview->GetShape().style, StockUI::SimpleSolid);
                EXPECT_NEAR(preview->GetShape().rotation, 3 * std::numbers::pi / 2, 1e-12);
                EXPECT_EQ(preview->Anchor(), "TOP");
                EXPECT_TRUE(preview->IsFlipped());
            }
            // Compares the segments in order, so a missing, doubled or misplaced body fails just
            // as a wrong one does.
            EXPECT_EQ(along, (std::vector<tag_t>{path.segment(0), path.segment(1)}));
            dialog.child("m_stockStyle").choose(StockUI::Centerline);
            EXPECT_TRUE(ui.ask_preview_bodies().empty());
            return hostsim::Press::Cancel;
        },
        &preselected);
}

// A preview the stock builder cannot make: its message is shown, and the bodies shown before go.
TEST_F(StockDialog, AFailedPreviewShowsTheBuildersMessageAndDeletesThePreview) {
    Offer(pipe);
    std::set<tag_t> preselected{path.segment(0)};
    Run(
        [&](hostsim::Dialog& dialog, StockUI& ui) {
            EXPECT_TRUE(dialog.child("m_rotationValue").type(30));
            // Makes sure that there is a body to lose; without it the empty list at the end would
            // prove nothing.
            EXPECT_EQ(ui.ask_preview_bodies().size(), 1u);
            // Fails the next call alone, so it has to be set after the first preview is drawn and
            // before the second rotation is typed.
            host.failures().failNext("Routing::PathStockBuilder::CreatePreviewBodies", 77);
            const std::size_t before = host.messages().all().size();
            // The typing itself still succeeds: the failed preview is reported to the user and
            // does not refuse the value or end the dialog.
            EXPECT_TRUE(dialog.child("m_rotationValue").type(60));
            EXPECT_EQ(Shown(host, "display", before), std::vector<std::string>{"Error 77"});
            EXPECT_TRUE(ui.ask_preview_bodies().empty());
            return hostsim::Press::Cancel;
        },
        &preselected);
}

TEST_F(StockDialog, ProfileAtPathEndTurnsTheRotationRound) {
    Offer(pipe);
    std::set<tag_t> preselected{path.segment(0)};
    Run(
        [&](hostsim::Dialog& dialog, StockUI& ui) {
            EXPECT_TRUE(dialog.child("m_rotationValue").type(30));
            // Each toggle replaces the rotation r by 360 - r, in both directions: 30 gives 330,
            // 330 gives 30, and 30 gives 330 again.
            const double expected[] = {330, 30, 330};
            for (double rotation : expected) {
                // The framework's list of updates grows with each handled change, so it is
                // measured around one toggle. Two new entries would mean that setting the mirrored
                // rotation had called the handler a second time.
                const std::size_t updates = host.framework().updateResults(&ui).size();
                dialog.child("m_swapProfile")
                    .toggle(!static_cast<UICOMP_toggle*>(ui.GetSwapProfile())->ask_value());
                EXPECT_NEAR(Rotation(ui), rotation, 1e-9);
                EXPECT_NEAR(ui.GetRoutingBuilder()->GetRotation(), rotation, 1e-9);
                EXPECT_EQ(host.framework().updateResults(&ui).size(), updates + 1)
                    << "the toggle is one change: the mirrored rotation is not reported again";
            }
            // Only a typed rotation is brought within a turn; the mirror of none is a whole turn.
            EXPECT_TRUE(dialog.child("m_rotationValue").type(0));
            // Three toggles have left the switch on, so turning it off is a change and mirrors the
            // typed 0 to 360 - 0 = 360. Bringing the mirrored value within a turn would make it 0
            // and fail here.
            dialog.child("m_swapProfile").toggle(false);
            EXPECT_NEAR(Rotation(ui), 360, 1e-9);
            EXPECT_NEAR(ui.GetRoutingBuilder()->GetRotation(), 360, 1e-9);
            return hostsim::Press::Cancel;
        },
        &preselected);
}

TEST_F(StockDialog, BackFromAnotherCommandTheStockBlockFollowsItsBuilder) {
    Offer(pipe);
    // The block opens on "Preferred Stock", so the "Specified Stock" handed to the shared check is
    // another method than the one in force at the start.
    Run([](hostsim::Dialog& dialog, StockUI& ui) {
        stock_texts::ExpectStockBlockFollowsItsBuilderOnResume(
            dialog, static_cast<PathStockPreference*>(ui.GetStockSettings()),
            PathStockPreference::SpecifiedStock);
        return hostsim::Press::Cancel;
    });
}

TEST_F(StockDialog, PicksTakeSegmentsAndStockBodiesButNoEccentricSegmentOrOverstock) {
    const tag_t foreign =
        host.model().linearPath({{0, 0, 0}, {5, 0, 0}}, host.model().part("other")).segment(0);
    const hostsim::Path branch = host.model().linearPath({{10, 0, 0}, {10, 5, 0}});
    // Makes the branch's segment eccentric with respect to a segment of the main path; without
    // this call it would be an ordinary segment of the work part and would be accepted.
    host.pathCreation().setEccentric(branch.segment(0), path.segment(1));
    const tag_t pipeStock = host.model().stock({apart.segment(0)});
    const tag_t overstock =
        host.model().stock({path.segment(0)}, ROUTE_cross_section::Circle(12), Routing::StockKind::Overstock);
    const std::vector<fixtures::Offered> offers = {
        {"a segment of the work part", path.segment(1), true},
        {"an eccentric line segment", branch.segment(0), false},
        {"a segment of another part", foreign, false},
        {"a control point", path.start(), false},
        {"a body of a stock", host.model().stockBodies(pipeStock)[0], true},
        {"a body of an overstock", host.model().stockBodies(overstock)[0], false},
    };
    // One good and one eccentric segment, so the test sees the filter act on a preselection, which
    // does not pass through the pick block, as well as on the picks offered below.
    std::set<tag_t> preselected{path.segment(0), branch.segment(0)};
    Run(
        [&](hostsim::Dialog& dialog, StockUI& ui) {
            EXPECT_EQ(ui.GetRoutingBuilder()->GetSegmentCollector()->GetObjects(),
                      std::vector<tag_t>{path.segment(0)})
                << "the preselected eccentric segment is dropped";
            fixtures::ExpectOffers(Picks(dialog), offers);
            return hostsim::Press::Cancel;
        },
        &preselected);
    EXPECT_TRUE(preselected.empty()) << "copied into the builder, then emptied";
    const auto created = host.journal().calls("Routing.RouteManager", "CreateStockBuilder");
    ASSERT_EQ(created.size(), 1u);
    // The builder is created with both preselected objects; the eccentric one is taken out
    // afterwards, which is why the collector above holds one and this count is still two.
    EXPECT_EQ(created[0].args[1], JAM::Value(2LL));
}

// A picked stock body stands for its stock's segments; the rotation handle sits at the start of
// the longest picked segment, its axis out of the path.
TEST_F(StockDialog, APickedStockBodyStandsForItsSegmentsAndTheHandleGoesToTheLongest) {
    Offer(pipe);
    // This stock covers both segments but gets no library data, so it can be told apart from the
    // new one, whose data must be the pipe's.
    const tag_t carried = host.model().stock({path.segment(0), path.segment(1)});
    Run([&](hostsim::Dialog& dialog, StockUI& ui) {
        auto* rotation = static_cast<UICOMP_angular_dim*>(ui.GetRotationValue());
        EXPECT_TRUE(rotation->ask_handle_visibility(0));
        EXPECT_FALSE(rotation->ask_handle_visibility(1)) << "no segment: no handle";
        // Picks the second body only, yet both segments arrive in the collector: the pick is
        // replaced by all the segments of the body's stock.
        EXPECT_TRUE(Picks(dialog).pick(host.model().stockBodies(carried)[1]));
        EXPECT_EQ(ui.GetRoutingBuilder()->GetSegmentCollector()->GetObjects(),
                  (std::vector<tag_t>{path.segment(0), path.segment(1)}));
        EXPECT_TRUE(rotation->ask_handle_visibility(1));
        EXPECT_EQ(rotation->ask_handle_style(), 8);
        // The segments are 10 and 20 long, so the handle goes to the second, which runs from x =
        // 10 to 30. The path points along +X there and the axis is expected at -1, against the
        // path.
        EXPECT_NEAR(rotation->ask_position().x, 10, 1e-9) << "the longer segment starts at 10";
        EXPECT_NEAR(rotation->ask_axis().x, -1, 1e-9);
        EXPECT_NEAR(rotation->ask_reference().z, 1, 1e-9);
        EXPECT_TRUE(ui.okay());
        return hostsim::Press::Ok;
    });
    const std::vector<tag_t> onFirst = StocksOn(path.segment(0));
    ASSERT_EQ(onFirst.size(), 2u) << "the new stock beside the one picked";
    // The stock that was there comes first in the list and the new one second. Picking a body in
    // this dialog did not turn the command into an edit of that body's stock.
    EXPECT_EQ(Routing::GetStockData(onFirst[1]), pipeData);
}

// The handle's axis turns round where the segment's curve starts at parameter 0, whatever the
// distance: an arc whose parameter runs from a quarter turn keeps its own direction. The longest
// segment carries it, a segment longer by no more than 1e-10 counting as no longer; a start that
// cannot be read shows no handle.
TEST_F(StockDialog, TheRotationHandleTurnsAtParameterZeroOnTheLongestSegment) {
    // A quarter circle of radius 10 about (0, 100, 0). It leaves its start (10, 100, 0) along +Y,
    // so the expected axis (0, -1, 0) is that direction turned round.
    const tag_t arc = host.model().arc(host.model().controlPoint({10, 100, 0}),
                                       host.model().controlPoint({0, 110, 0}), {0, 100, 0});
    const tag_t quarter = host.model().arc(host.model().controlPoint({10, 200, 0}),
                                           host.model().controlPoint({0, 210, 0}), {0, 200, 0});
    // The same quarter circle, its parameter running from pi/2 to pi.
    auto* reparametrised = Geom::Find<Geom::Arc>(quarter);
    ASSERT_NE(reparametrised, nullptr);
    // The X axis becomes (0, -1, 0) and the Y axis (1, 0, 0). At pi / 2 the point is the centre
    // plus 10 along Y, (10, 200, 0); at pi it is the centre minus 10 along X, (0, 210, 0). The
    // ends and the starting direction +Y are unchanged, and only the parameter at the start is no
    // longer 0.
    reparametrised->Reshape({0, 200, 0}, {0, -1, 0}, {1, 0, 0}, 10, std::numbers::pi / 2, std::numbers::pi);
    // Longer than the path's first segment by 5e-11, which is under the 1e-10 limit and so a tie;
    // the next one is longer by 1e-9 and wins. Their y values, 50 and 60, show in the handle's
    // position which segment was taken.
    const tag_t barelyLonger = host.model().linearPath({{0, 50, 0}, {10 + 5e-11, 50, 0}}).segment(0);
    const tag_t longer = host.model().linearPath({{0, 60, 0}, {10 + 1e-9, 60, 0}}).segment(0);
    struct Case {
        const char* name;
        std::set<tag_t> segments;
        bool failStart;
        bool shown;
        Math::Point3 at;
        Math::Vector3 axis;
    };
    const Case cases[] = {
        {"an arc from parameter 0: turned", {arc}, false, true, {10, 100, 0}, {0, -1, 0}},
        {"an arc from a quarter turn: its own way", {quarter}, false, true, {10, 200, 0}, {0, 1, 0}},
        {"a tie keeps the earlier", {path.segment(0), barelyLonger}, false, true, {0, 0, 0}, {-1, 0, 0}},
        {"longer by more than 1e-10", {path.segment(0), longer}, false, true, {0, 60, 0}, {-1, 0, 0}},
        {"an unreadable start", {path.segment(0)}, true, false, {}, {}},
    };
    Offer(pipe);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set to fail on every call until cleared, so the result does not depend on how often the
        // opening asks for the segment's ends.
        if (c.failStart)
            host.failures().failAlways("ROUTE_ask_segment_end_props", 5);
        std::set<tag_t> preselected = c.segments;
        Run(
            [&](hostsim::Dialog&, StockUI& ui) {
                auto* rotation = static_cast<UICOMP_angular_dim*>(ui.GetRotationValue());
                EXPECT_EQ(rotation->ask_handle_visibility(1), c.shown);
                // The position and axis of this case are left empty in the table, so they must not
                // be compared.
                if (!c.shown)
                    return hostsim::Press::Cancel;
                EXPECT_NEAR(rotation->ask_position().x, c.at.x, 1e-9);
                EXPECT_NEAR(rotation->ask_position().y, c.at.y, 1e-9);
                EXPECT_NEAR(rotation->ask_axis().x, c.axis.x, 1e-9);
                EXPECT_NEAR(rotation->ask_axis().y, c.axis.y, 1e-9);
                return hostsim::Press::Cancel;
            },
            &preselected);
        // Without this the failure would stay in force for any case added after the unreadable
        // start.
        host.failures().clear();
    }
}

// Editing in component mode or the centerline application hides the style group; creating there
// hides only the style.
TEST_F(StockDialog, TheStyleIsHiddenWhereItIsFixed) {
    Offer(pipe);
    const tag_t edited = host.model().stock({path.segment(0)}, ROUTE_cross_section::Circle(10));
    host.stock().layFrom(edited, pipeData);
    host.stock().setStyle(edited, StockUI::DetailedSolid);
    struct Case {
        const char* name;
        bool componentMode;
        int application;
        bool editing;
        // Two separate flags, because hiding the group leaves the style's own visibility as it
        // was: when editing in a fixed style the group is hidden and the style block still reports
        // itself visible.
        bool groupShown, styleShown;
    };
    // When creating, the group has to stay, since it also holds "Remove Existing Stock"; hiding it
    // whole would take that toggle away too. So only the style is hidden there.
    const Case cases[] = {
        {"editing", false, 0, true, true, true},
        {"editing in component mode", true, 0, true, false, true},
        {"editing in the centerline application", false, 84, true, false, true},
        {"creating", false, 0, false, true, true},
        {"creating in component mode", true, 0, false, true, false},
        {"creating in the centerline application", false, 84, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.stock().setComponentMode(host.model().workPart(), c.componentMode);
        host.navigator().setApplication(c.application);
        // One script serves both ways of opening, and ask_editing() confirms that the case was
        // opened in the way its flag says.
        const Script script = [&](hostsim::Dialog&, StockUI& ui) {
            EXPECT_EQ(ui.ask_editing(), c.editing);
            EXPECT_EQ(ui.GetStockStyleGroup()->ask_visibility(), c.groupShown);
            EXPECT_EQ(ui.GetStockStyle()->ask_visibility(), c.styleShown);
            return hostsim::Press::Cancel;
        };
        if (c.editing)
            Edit(edited, script);
        else
            Run(script);
    }
}

TEST_F(StockDialog, CancelLeavesTheModelAsItWasAndTheStockUnhighlighted) {
    Offer(pipe);
    const tag_t edited = host.model().stock({path.segment(0)}, ROUTE_cross_section::Circle(10));
    host.stock().layFrom(edited, pipeData);
    const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
    const int answer = Edit(edited, [&](hostsim::Dialog& dialog, StockUI& ui) {
        dialog.child("m_stockStyle").choose(StockUI::Centerline);
        // Called directly so that its return value and the highlight can be checked while the
        // dialog is still up; the Cancel press that follows has to cope with a dialog already told
        // to cancel.
        EXPECT_EQ(ui.on_cancel(), 1);
        EXPECT_FALSE(DSS_HILT_is_highlighted(edited));
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    // The stock was drawn as Simple Solid and Centerline was chosen in the dialog; the choice
    // lived in the builder alone and never reached the stock.
    EXPECT_EQ(ROUTE_stock_ask_stock_style(edited), StockUI::SimpleSolid);
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 0u);
    EXPECT_EQ(answer, UIFW_CANCELLED) << "a part-library drop deletes its new stock on this answer";
}

// A part-library drop lays a stock, edits it through this command and deletes it by its tag when
// the command is cancelled: an Apply that moved it to other segments must leave that tag
// the one stock there is, so that Cancel leaves no stock behind and OK keeps the edit.
TEST_F(StockDialog, ADroppedStockEditedAndAppliedIsTheOneTheDropDeletesOnCancel) {
    struct Case {
        const char* name;
        hostsim::Press press;
        bool kept;
    };
    const Case cases[] = {{"OK keeps it", hostsim::Press::Ok, true},
                          {"Cancel after Apply deletes it", hostsim::Press::Cancel, false}};
    Offer(pipe);
    double y = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two segments for each case, on a line of its own at y = 300 and then 310, so the stock
        // kept by the OK case is not met by the Cancel case.
        const hostsim::Path run = host.model().linearPath({{0, y, 0}, {10, y, 0}, {20, y, 0}});
        y += 10;
        const tag_t dropped = host.model().stock({run.segment(0)}, ROUTE_cross_section::Circle(10));
        host.stock().layFrom(dropped, pipeData);
        const int answer = Edit(dropped, [&](hostsim::Dialog& dialog, StockUI&) {
            EXPECT_TRUE(Picks(dialog).pick(run.segment(1)));
            // The commit here is what makes the case telling: the stock already covers both
            // segments when the dialog is cancelled, and a second stock laid by Apply would be
            // left after the drop's deletion.
            EXPECT_EQ(dialog.apply(), 0);
            return c.press;
        });
        // The drop's test of the answer: cancelled, it deletes what it dropped.
        EXPECT_EQ(answer == UIFW_CANCELLED, !c.kept);
        if (answer == UIFW_CANCELLED)
            host.model().remove(dropped);
        // Both segments are checked: kept, each carries the dropped tag and no other; deleted,
        // both are bare, including the one that Apply had added.
        for (tag_t segment : {run.segment(0), run.segment(1)})
            EXPECT_EQ(StocksOn(segment), c.kept ? std::vector<tag_t>{dropped} : std::vector<tag_t>{});
    }
}

TEST_F(StockDialog, FailedBuilderCreationRaisesCreateStockBuilderFailed) {
    // Set before the opening because the builder is created while the dialog is set up. The 7
    // given here has to come back as the code of the error raised.
    host.failures().failNext("Routing.RouteManager.CreateStockBuilder", 7);
    std::set<tag_t> preselected{path.segment(0)};
    fixtures::ExpectOpeningRaises(host, StockUI::kFullName, &preselected,
                                  {"RoutingUI_StockUI", 298, 7, "Create StockBuilder failed"});
}

TEST_F(StockDialog, AFailedCommitRaisesAndLaysNothing) {
    Offer(pipe);
    // Fails the commit that OK starts, so the error is raised after the dialog was filled in
    // properly; its code 9 is expected in the error, and the model must be as it was before the
    // opening.
    host.failures().failNext("Builder.Commit", 9);
    std::set<tag_t> preselected{path.segment(0)};
    fixtures::ExpectRaisesLeavingModel(
        [&] { Run([](hostsim::Dialog&, StockUI&) { return hostsim::Press::Ok; }, &preselected); }, 9,
        "Commit failed");
}
