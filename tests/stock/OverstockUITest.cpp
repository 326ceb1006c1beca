// "Overstock": its set-up, the builder it drives, preselection and picks, the method layout, the
// anchor list, and what OK, Apply and Cancel leave.
#include "OverstockUIFixture.hpp"

#include "RoutingUI_PathStockPreference.hpp"
#include "fixtures/JournalText.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "geom/Display.hpp"
#include "part/UserObjectName.hpp"
#include "routing/Route.hpp"
#include "ui/DialogLayout.hpp"

#include <algorithm>

using namespace Velt;
using overstock_fixture::OverstockDialog;
using RoutingUI::OverstockUI;
using RoutingUI::PathStockPreference;

namespace {

using fixtures::ShowTexts;

// The cast is unchecked, so the argument has to be a group block. Callers compare the result as a
// vector, which makes the order of the members part of what they check, not just their presence.
std::vector<UICOMP*> Members(UICOMP* group) { return static_cast<UICOMP_group*>(group)->ask_members(); }

// The segments an overstock was laid over: those of its segment set.
std::vector<tag_t> SegmentsUnder(tag_t overstock) {
    // The segment array is the caller's to release with SM_free, so the tags are copied into the
    // vector first. A count of 0 with a null pointer gives an empty range and an empty result.
    int count = 0;
    tag_t* segments = nullptr;
    ROUTE_ask_segment_set_segments(ROUTE_ask_overstock_segment_set(overstock), &count, &segments);
    std::vector<tag_t> out(segments, segments + count);
    SM_free(segments);
    return out;
}

// "Point to Point" with the builder's points at start and end. Typed points keep the minimum width
// between them; the builder's values need not.
std::function<void(hostsim::Dialog&)> PointsAt(double start, double end) {
    // The values are captured by copy because the closure outlives this call: some cases store it
    // in a table and run it only once a dialog is open. The method is chosen before the points are
    // set, so that they are the values in force when OK or Apply is asked.
    return [=](hostsim::Dialog& dialog) {
        dialog.child("m_applicationMethod").choose(OverstockUI::PointToPoint);
        auto& ui = static_cast<OverstockUI&>(dialog.component());
        ui.SetStartPointValue(start, 0);
        ui.SetEndPointValue(end, 0);
    };
}

// "Point and Length" with a piece of that length, and that as the remembered one (the fallback of
// a refused entry at Apply).
std::function<void(hostsim::Dialog&)> PieceOf(double length, double remembered) {
    return [=](hostsim::Dialog& dialog) {
        dialog.child("m_applicationMethod").choose(OverstockUI::PointAndLength);
        // s_remembered is static and outlives the dialog, so whoever uses this closure has to put
        // the old length back afterwards, as the Apply test below does.
        OverstockUI::s_remembered.pieceLength = remembered;
        static_cast<OverstockUI&>(dialog.component()).GetPieceLengthBlock()->set_value(length, 0);
    };
}

} // namespace

// Reads a dialog opened with no part offered and nothing preselected, then cancels it. What the
// opening asked of the route manager is read from the journal after the dialog has closed.
TEST_F(OverstockDialog, OpensWithItsBuilderBlocksAndGroups) {
    Run([&](hostsim::Dialog&, OverstockUI& ui) {
        EXPECT_EQ(ui.ask_title().str(), "Overstock");
        EXPECT_EQ(
            ShowTexts(ui.GetApplicationMethod()->ask_options()),
            (std::vector<std::string>{"Entire Segments", "Interval", "Point to Point", "Point and Length"}));
        // Icons belong to the methods by position, so this list has to keep the order of the
        // titles checked above.
        EXPECT_EQ(
            ShowTexts(ui.GetApplicationMethod()->ask_option_icons()),
            (std::vector<std::string>{"rt_select_path", "ffsect_five_points", "twopoints", "arclength_dim"}));
        EXPECT_EQ(ShowTexts(ui.GetWrapMethod()->ask_options()),
                  (std::vector<std::string>{"Overlap Spiral", "##06Spot", "Striped Spiral"}));
        EXPECT_EQ(ShowTexts(ui.GetPointDefines()->ask_options()),
                  (std::vector<std::string>{"##65Start", "Middle", "##49End"}));
        // Without a part there are no anchors to list, and <None> stands alone at index 0. That
        // entry is why the anchors of a part count from 1 in the list.
        EXPECT_EQ(ShowTexts(ui.GetStockAnchorIndex()->ask_options()), std::vector<std::string>{"<None>"});

        // The 19 members are the method itself, the six interval values with their six locks, the
        // two points, the defining point with its two companions, and the arrow: 1 + 12 + 2 + 3 +
        // 1. All of them belong to the group whatever the method; a method only changes which are
        // visible.
        EXPECT_EQ(Members(ui.GetApplicationMethodGroup()).size(), 19u);
        EXPECT_EQ(Members(ui.GetApplicationMethodGroup()).back(), ui.GetSwitchStartEnd());
        EXPECT_EQ(Members(ui.GetWrappingSettingsGroup()),
                  (std::vector<UICOMP*>{ui.GetWrapMethod(), ui.GetOverlapPercentageBlock(),
                                        ui.GetNumberOfWrapsBlock(), ui.GetGapDistanceBlock()}));
        EXPECT_EQ(Members(ui.GetOrientationGroup()),
                  (std::vector<UICOMP*>{ui.GetFlipStock(), ui.GetSwapProfile(), ui.GetRotationValue(),
                                        ui.GetStockAnchorIndex()}));
        EXPECT_EQ(Members(ui.GetCoverableStocksGroup()), std::vector<UICOMP*>{ui.GetCoverableStock()});
        EXPECT_FALSE(ui.GetOrientationGroup()->ask_group_expanded_state());
        for (UICOMP* collapsed : {ui.GetWrappingSettingsGroup(), ui.GetCoverableStocksGroup()}) {
            // Starts as the opposite of the expected value, so a read that leaves the variable
            // untouched cannot pass for a collapsed group.
            bool expanded = true;
            EXPECT_TRUE(UI::FW::AskLogicalProperty(collapsed, "Expanded", &expanded));
            EXPECT_FALSE(expanded);
        }
        EXPECT_TRUE(ui.GetEndOffsetBlock()->GetReversed()) << "the end offset measures from the path end";
        EXPECT_FALSE(ui.GetStartOffsetBlock()->GetReversed());
        EXPECT_EQ(ui.GetStartOffsetLock()->ask_title().str(), "Lock");

        PathStockPreference* stock = ui.GetStockSettings();
        EXPECT_TRUE(stock->IsOverstockMode());
        EXPECT_EQ(stock->GetRoutingBuilder()->GetAssignMethod(), PathStockPreference::SpecifiedStock)
            << "a new builder's None becomes Specified Overstock";
        EXPECT_EQ(ui.GetTreeApp()->Columns().size(), 2u);
        EXPECT_EQ(ui.GetTreeApp()->Columns()[1].title.str(), "Route Level");
        return hostsim::Press::Cancel;
    });
    // The second argument is the overstock to edit. A null tag there asks for a builder that makes
    // a new one; the edit tests below expect the edited tag in the same place.
    const auto created = host.journal().calls("Routing.RouteManager", "CreateOverstockBuilder");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].args[1], JAM::Value(JAM::TagValue{NULL_TAG})) << "nothing is edited";
}

TEST_F(OverstockDialog, FailedBuilderCreationRaisesCreateOverstockBuilderFailed) {
    // The failure has to be armed before the command is created, because the dialog asks for its
    // builder while it is being constructed. The code 7 given here is the one that must come out
    // again in the exception.
    host.failures().failNext("Routing.RouteManager.CreateOverstockBuilder", 7);
    try {
        host.framework().createCommand(OverstockUI::kFullName);
        ADD_FAILURE() << "the dialog opened without a builder";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Stem(), "RoutingUI_OverstockUI");
        EXPECT_EQ(e.Line(), 604);
        EXPECT_EQ(e.Code(), 7);
        EXPECT_EQ(e.Message(), "Create OverstockBuilder failed");
    }
    // A constructor that throws must not leave a half-made dialog registered with the framework.
    EXPECT_EQ(host.framework().openDialogs(), 0u);
}

// What the preselection brings into the segment pick and the covered stocks.
TEST_F(OverstockDialog, PreselectionBecomesTheSelectionAndTheCoveredStocks) {
    const tag_t data = OfferPart(tape);
    // This path runs 30 away from the fixture's path and carries a stock of its own, so segments
    // or stocks taken from the wrong path would show in the comparison.
    const hostsim::Path other = host.model().linearPath({{0, 30, 0}, {10, 30, 0}});
    const tag_t otherPipe = CoverableStock({other.segment(0)});
    const tag_t laid = host.overstock().lay({path.segment(0), path.segment(1)}, data, {.covered = {pipe}});
    const tag_t body = host.model().stockBodies(pipe)[0];
    // One preselection with the segments it must put into the builder's collector and the stocks
    // it must mark as covered.
    struct Case {
        const char* name;
        std::vector<tag_t> preselected;
        std::vector<tag_t> selection;
        std::vector<tag_t> covered;
    };
    const Case cases[] = {
        {"a segment: its stocks", {other.segment(0)}, {other.segment(0)}, {otherPipe}},
        {"a stock: its segments and itself", {otherPipe}, {other.segment(0)}, {otherPipe}},
        {"an overstock: its segment set and what that set can cover",
         {laid},
         {path.segment(0), path.segment(1)},
         {pipe, laid}},
        {"a body and a point are left out", {body, host.model().point({5, 5, 0})}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The preselection is handed over by address, so it has to live as long as the run; the
        // case table outlives each call.
        Run(
            [&](hostsim::Dialog&, OverstockUI& ui) {
                // The segments are compared in their order. The covered stocks are sorted on both
                // sides first, because their order is not part of what is promised here.
                EXPECT_EQ(ui.GetRoutingBuilder()->GetSegmentCollector()->GetObjects(), c.selection);
                std::vector<tag_t> covered = Covered(ui);
                std::sort(covered.begin(), covered.end());
                std::vector<tag_t> expected = c.covered;
                std::sort(expected.begin(), expected.end());
                EXPECT_EQ(covered, expected);
                return hostsim::Press::Cancel;
            },
            nullptr, &c.preselected);
    }
}

TEST_F(OverstockDialog, FilterTakesSegmentsAndPlainStockBodiesOfTheWorkPart) {
    const tag_t data = OfferPart(tape);
    // Four points make three segments: the first becomes a fold and gets a stock, the last stays
    // bare. One path thus supplies an accepted and a refused segment that differ in the fold mark
    // and the stock.
    const hostsim::Path more = host.model().linearPath({{0, 20, 0}, {10, 20, 0}, {20, 20, 0}, {30, 20, 0}});
    host.model().setFold(more.segment(0), true);
    const tag_t folded = host.model().stock({more.segment(0)});
    const tag_t laid = host.overstock().lay({path.segment(0)}, data);
    // It starts at the same point and runs in the same direction as the fixture's path, so its
    // position gives no ground for refusing it. What sets it apart is the part that owns it.
    const tag_t foreign =
        host.model().linearPath({{0, 0, 0}, {5, 0, 0}}, host.model().part("other")).segment(0);
    struct Case {
        const char* name;
        tag_t candidate;
        bool accepted;
    };
    const Case cases[] = {
        {"a segment carrying plain stock", path.segment(1), true},
        {"a bare segment", more.segment(2), true},
        {"a fold segment", more.segment(0), false},
        {"a plain stock's body", host.model().stockBodies(pipe)[0], true},
        {"an overstock's body", host.model().stockBodies(laid)[0], false},
        {"a folded stock's body", host.model().stockBodies(folded)[0], false},
        {"a point", host.model().point({1, 1, 0}), false},
        {"a segment of another part", foreign, false},
    };
    Run([&](hostsim::Dialog& dialog, OverstockUI&) {
        // The filter sits on the block inside the collector, not on the collector itself. The
        // picking tests below go down the same two levels to reach it.
        hostsim::Dialog pick = dialog.child("m_segmentCollector").child("m_routingObjects");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(pick.offer(c.candidate), c.accepted);
        }
        return hostsim::Press::Cancel;
    });
}

TEST_F(OverstockDialog, PickedStockBodyIsReplacedByTheSegmentsCarryingIt) {
    OfferPart(tape);
    Run([&](hostsim::Dialog& dialog, OverstockUI& ui) {
        // Only the stock's second body is picked, yet both segments are expected: the replacement
        // follows the stock as a whole and not the stretch under the picked body.
        EXPECT_TRUE(dialog.child("m_segmentCollector")
                        .child("m_routingObjects")
                        .pick(host.model().stockBodies(pipe)[1]));
        EXPECT_EQ(ui.GetRoutingBuilder()->GetSegmentCollector()->GetObjects(),
                  (std::vector<tag_t>{path.segment(0), path.segment(1)}));
        return hostsim::Press::Cancel;
    });
}

// Walks from one path to two and back. The dialog has to give up Interval by itself, grey out the
// methods that need a single path, and bring them back once the second path is deselected.
TEST_F(OverstockDialog, TwoPathsLeaveOnlyEntireSegmentsWithOneMessage) {
    OfferPart(tape);
    const hostsim::Path other = host.model().linearPath({{0, 30, 0}, {10, 30, 0}});
    CoverableStock({other.segment(0)});
    const std::vector<tag_t> preselected{path.segment(0)};
    Run(
        [&](hostsim::Dialog& dialog, OverstockUI& ui) {
            // Interval is chosen while there is still one path, so the switch back to Entire
            // Segments after the next pick is the dialog's doing and not just the opening value.
            dialog.child("m_applicationMethod").choose(OverstockUI::Interval);
            EXPECT_TRUE(dialog.child("m_segmentCollector").child("m_routingObjects").pick(other.segment(0)));
            EXPECT_EQ(ui.GetRoutingBuilder()->GetPaths().size(), 2u);
            EXPECT_EQ(ui.GetApplicationMethod()->ask_value(), OverstockUI::EntireSegments);
            for (int method : {OverstockUI::Interval, OverstockUI::PointToPoint, OverstockUI::PointAndLength})
                EXPECT_FALSE(ui.GetApplicationMethod()->ask_option_sensitivity(method)) << method;
            // This segment extends the first path while the other path is still selected, so there
            // are still two paths. It is the change that could wrongly bring up the message a
            // second time.
            EXPECT_TRUE(dialog.child("m_segmentCollector").child("m_routingObjects").pick(path.segment(1)));
            // One path again: every method is offered again.
            dialog.child("m_segmentCollector").child("m_routingObjects").deselect(other.segment(0));
            EXPECT_EQ(ui.GetRoutingBuilder()->GetPaths().size(), 1u);
            for (int method : {OverstockUI::Interval, OverstockUI::PointToPoint, OverstockUI::PointAndLength})
                EXPECT_TRUE(ui.GetApplicationMethod()->ask_option_sensitivity(method)) << method;
            return hostsim::Press::Cancel;
        },
        nullptr, &preselected);
    // Counted after the dialog has closed, over everything it displayed. Two picks were made while
    // two paths were selected, and just one message may come of them.
    const std::vector<std::string> shown = Shown("display");
    EXPECT_EQ(std::count(shown.begin(), shown.end(),
                         std::string("Multiple paths selected:\nOnly Entire Segments method is available.")),
              1);
}

// Which members of "Application Method" each method shows.
TEST_F(OverstockDialog, EachMethodShowsItsOwnFields) {
    OfferPart(tape);
    const std::vector<tag_t> preselected{path.segment(0), path.segment(1)};
    // A method and the names of the blocks it shows. The names have to stand in the group's member
    // order, because the visible members are collected in that order and compared as a vector.
    struct Case {
        int method;
        std::vector<const char*> shown;
    };
    const Case cases[] = {
        {OverstockUI::EntireSegments, {"m_applicationMethod"}},
        {OverstockUI::Interval,
         {"m_applicationMethod", "m_startOffset", "m_startOffsetLock", "m_endOffset", "m_endOffsetLock",
          "m_distance", "m_distanceLock", "m_gap", "m_gapLock", "m_intervalPieceLength", "m_pieceLengthLock",
          "m_numberOfPieces", "m_numberOfPiecesLock", "m_switchStartEnd"}},
        {OverstockUI::PointToPoint,
         {"m_applicationMethod", "m_startPoint", "m_endPoint", "m_switchStartEnd"}},
        {OverstockUI::PointAndLength,
         {"m_applicationMethod", "m_definingPoint", "m_pointDefines", "m_pieceLength", "m_switchStartEnd"}},
    };
    Run(
        [&](hostsim::Dialog& dialog, OverstockUI& ui) {
            // The methods are chosen one after another in the same dialog, so each case also
            // checks that the fields of the method before it are hidden again. Interval shows 14
            // members; Point to Point must then bring that down to 4.
            for (const Case& c : cases) {
                SCOPED_TRACE(c.method);
                dialog.child("m_applicationMethod").choose(c.method);
                std::vector<UICOMP*> expected;
                for (const char* name : c.shown)
                    expected.push_back(&dialog.child(name).component());
                std::vector<UICOMP*> shown;
                for (UICOMP* member : Members(ui.GetApplicationMethodGroup()))
                    if (member->ask_visibility())
                        shown.push_back(member);
                EXPECT_EQ(shown, expected);
                // A spot wrap is offered for the two methods that take a piece length, Interval
                // and Point and Length. For the other two the option stays in the list but cannot
                // be chosen.
                EXPECT_EQ(ui.GetWrapMethod()->ask_option_sensitivity(OverstockUI::Spot),
                          c.method == OverstockUI::Interval || c.method == OverstockUI::PointAndLength);
                // Entire Segments has no start or end to swap, so the arrow must not leave its
                // handle in the graphics window although the block still exists.
                EXPECT_EQ(ui.GetSwitchStartEnd()->GetWithHandle(), c.method != OverstockUI::EntireSegments);
            }
            return hostsim::Press::Cancel;
        },
        nullptr, &preselected);
}

// The methods a spot wrap does not fit turn it into an overlap spiral, without a refusal.
TEST_F(OverstockDialog, LeavingIntervalForEntireSegmentsTurnsASpotWrapIntoOverlapSpiral) {
    OfferPart(tape);
    const std::vector<tag_t> preselected{path.segment(0), path.segment(1)};
    // Point and Length is left out on purpose: it keeps the spot option available, so going there
    // gives no reason to change the wrap.
    for (int method : {OverstockUI::EntireSegments, OverstockUI::PointToPoint}) {
        SCOPED_TRACE(method);
        Run(
            [&](hostsim::Dialog& dialog, OverstockUI& ui) {
                // Interval has to come first, since a spot wrap cannot be chosen under Entire
                // Segments. The builder is read before and after the switch to show that the new
                // wrap type reaches it, not just the block.
                dialog.child("m_applicationMethod").choose(OverstockUI::Interval);
                dialog.child("m_wrapMethod").choose(OverstockUI::Spot);
                EXPECT_EQ(ui.GetRoutingBuilder()->GetWrapType(), OverstockUI::Spot);
                dialog.child("m_applicationMethod").choose(method);
                EXPECT_EQ(ui.GetRoutingBuilder()->GetWrapType(), OverstockUI::OverlapSpiral);
                // The wrap's own fields have to follow the forced change as they would a user's
                // choice: an overlap spiral is described by its overlap percentage, a spot wrap by
                // its number of wraps.
                EXPECT_TRUE(ui.GetOverlapPercentageBlock()->ask_visibility());
                EXPECT_FALSE(ui.GetNumberOfWrapsBlock()->ask_visibility());
                EXPECT_TRUE(BlockErrors().empty()) << "the switch is no refusal";
                return hostsim::Press::Cancel;
            },
            nullptr, &preselected);
    }
}

// --- Anchors --------------------------------------------------------------------------------

TEST_F(OverstockDialog, UnnamedAnchorsAreNamedInTheModelAndKeepTheirNamesAfterCancel) {
    // The numbers count the unnamed anchors and not their positions. The one at index 0 becomes 1,
    // TOP at index 1 uses no number, and those at indices 2 and 3 become 2 and 3.
    tape.anchors = {"", "TOP", "", ""};
    const tag_t data = OfferPart(tape);
    // The tags are taken before the dialog opens, so that the names can be read from the very same
    // anchors after it has closed.
    const std::vector<tag_t> anchors = host.overstock().anchors(data);
    const std::vector<tag_t> preselected{path.segment(0)};
    const std::vector<std::string> listed{"<None>", "UNNAMED_ANCHOR_1", "TOP", "UNNAMED_ANCHOR_2",
                                          "UNNAMED_ANCHOR_3"};
    Run(
        [&](hostsim::Dialog&, OverstockUI& ui) {
            EXPECT_EQ(ShowTexts(ui.GetStockAnchorIndex()->ask_options()), listed);
            return hostsim::Press::Cancel;
        },
        nullptr, &preselected);
    // The names outlive the dialog, Cancel included: the next opening lists the anchors by them.
    EXPECT_EQ(OM::UserObjectName::Get(anchors[0]).str(), "UNNAMED_ANCHOR_1");
    EXPECT_EQ(OM::UserObjectName::Get(anchors[3]).str(), "UNNAMED_ANCHOR_3");
    // The second list would look the same if the anchors were named afresh at each opening. It is
    // the names read from the anchors just above that show they are stored in the model.
    Run(
        [&](hostsim::Dialog&, OverstockUI& ui) {
            EXPECT_EQ(ShowTexts(ui.GetStockAnchorIndex()->ask_options()), listed);
            return hostsim::Press::Cancel;
        },
        nullptr, &preselected);
}

TEST_F(OverstockDialog, AnchorChoiceReachesTheBuilderByName) {
    // A plain part: its orientation, the anchor among it, is the user's to set.
    tape.type = 0;
    tape.anchors = {"LEFT", "CENTER", "RIGHT"};
    OfferPart(tape);
    // The anchor name preferred at opening, the list index it must select, and the name that must
    // go to the builder with that index.
    struct Case {
        const char* name;
        std::string preferred;
        int selected;
        std::string sent;
    };
    // CENTER is the second anchor but has index 2, because <None> takes index 0. A preference that
    // matches no anchor falls back to <None> instead of to the first anchor.
    const Case cases[] = {
        {"the preferred anchor", "CENTER", 2, "CENTER"},
        {"no anchor matches the preference", "BOTTOM", 0, ""},
    };
    const std::vector<tag_t> preselected{path.segment(0)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.overstock().setPreferredAnchor(c.preferred);
        // Clears what the case before sent, so the check on SetAnchorName below sees this dialog's
        // calls alone.
        host.journal().clear();
        Run(
            [&](hostsim::Dialog& dialog, OverstockUI& ui) {
                EXPECT_EQ(ui.GetStockAnchorIndex()->ask_value(), c.selected);
                EXPECT_EQ(ui.GetRoutingBuilder()->GetAnchorIndex(), c.selected);
                EXPECT_EQ(ui.GetRoutingBuilder()->GetAnchorName(), c.sent);
                // Index 3 is the last of the three anchors, again because <None> is counted. Index
                // and name are both checked, since the builder holds the two side by side and they
                // must not drift apart.
                dialog.child("m_stockAnchorIndex").choose(3);
                EXPECT_EQ(ui.GetRoutingBuilder()->GetAnchorIndex(), 3);
                EXPECT_EQ(ui.GetRoutingBuilder()->GetAnchorName(), "RIGHT");
                dialog.child("m_stockAnchorIndex").choose(0);
                EXPECT_EQ(ui.GetRoutingBuilder()->GetAnchorName(), "");
                return hostsim::Press::Cancel;
            },
            nullptr, &preselected);
        // The last name sent belongs to the return to <None>. The dialog has to send that choice
        // as well, or the builder would keep RIGHT from the choice before.
        const auto names = host.journal().calls("Routing.OverstockBuilder", "SetAnchorName");
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.back().args[1], JAM::Value(std::string("")));
    }
}

// --- OK, Apply, Cancel ----------------------------------------------------------------------

// A part chosen in the stock block after the picks reaches the dialog through the block's own
// report: a stock part is told off, an overstock part fills the coverable stocks.
TEST_F(OverstockDialog, APartChosenInTheStockBlockAfterThePicksReachesTheDialog) {
    // A copy of the overstock's characteristics with only the stock type changed, so that nothing
    // but the type can decide between the two cases.
    Routing::CharxMap pipePart = host.overstock().characteristics(tape);
    pipePart[UString("STOCK_TYPE")] = Routing::RouteCharacteristicValue(UString("PIPE"));
    host.overstock().data(tape);
    struct Case {
        const char* name;
        Routing::CharxMap part;
        std::vector<std::string> errors;
        std::vector<std::pair<tag_t, bool>> rows;
    };
    const Case cases[] = {
        {"a stock part",
         pipePart,
         {"1525132 Stock type is not overstock.\nSpecify overstock to assign."},
         {}},
        {"an overstock part", host.overstock().characteristics(tape), {}, {{pipe, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.stock().setPreferred(1, c.part);
        // The reported errors pile up over the runs of this test. Their number is noted here so
        // that only those added by the present case are compared below.
        const std::size_t errorsBefore = BlockErrors().size();
        Run([&](hostsim::Dialog& dialog, OverstockUI& ui) {
            // The order is the point of the test: the segment is picked while no part is chosen,
            // so the tree has nothing to list, and the part comes afterwards. Only a report from
            // the stock block can then fill the tree.
            EXPECT_TRUE(dialog.child("m_segmentCollector").child("m_routingObjects").pick(path.segment(0)));
            EXPECT_TRUE(Rows(ui).empty()) << "no part chosen yet";
            dialog.child("m_stockSettings")
                .child("m_assignStockMethod")
                .choose(PathStockPreference::PreferredStock);
            const std::vector<std::string> errors = BlockErrors();
            EXPECT_EQ(
                std::vector<std::string>(errors.begin() + static_cast<long>(errorsBefore), errors.end()),
                c.errors);
            EXPECT_EQ(Rows(ui), c.rows);
            // Comparing sizes is enough here, because the one row expected in the second case is
            // also a ticked one; with an unticked row the two numbers would differ.
            EXPECT_EQ(Covered(ui).size(), c.rows.size());
            return hostsim::Press::Cancel;
        });
    }
}

// Here the segment is already selected when the wrong part arrives. The dialog reports the part at
// once, disables the wrap, and still has to refuse Apply, because the report alone does not stop
// the user from going on.
TEST_F(OverstockDialog, AStockPartThatIsNoOverstockIsReportedAndRefusedAtApply) {
    Routing::CharxMap pipePart = host.overstock().characteristics(tape);
    pipePart[UString("STOCK_TYPE")] = Routing::RouteCharacteristicValue(UString("PIPE"));
    host.stock().setPreferred(1, pipePart);
    const std::vector<tag_t> preselected{path.segment(0)};
    Run(
        [&](hostsim::Dialog& dialog, OverstockUI& ui) {
            dialog.child("m_stockSettings")
                .child("m_assignStockMethod")
                .choose(PathStockPreference::PreferredStock);
            // The stock block reports its own change: the dialog hears of it once.
            EXPECT_EQ(BlockErrors(),
                      std::vector<std::string>{
                          "1525132 Stock type is not overstock.\nSpecify overstock to assign."});
            EXPECT_FALSE(ui.GetWrapMethod()->ask_sensitivity()) << "no overstock part: nothing to wrap";
            EXPECT_TRUE(Rows(ui).empty());
            // The handler is called directly and answers 1 for a refusal. The dialog stays open
            // after that, which is why the script still has to end it with Cancel.
            EXPECT_EQ(ui.on_apply(), 1);
            return hostsim::Press::Cancel;
        },
        nullptr, &preselected);
    // The refusal is the only error box. The earlier complaint about the stock type was reported
    // on the block and must not turn up here as a second box.
    EXPECT_EQ(Shown("error"), std::vector<std::string>{"Must select an overstock to assign."});
}

TEST_F(OverstockDialog, PointToPointOffersOkOnlyWhileThePointsAreAMinimumWidthApart) {
    OfferPart(tape);
    const std::vector<tag_t> preselected{path.segment(0)};
    Run(
        [&](hostsim::Dialog& dialog, OverstockUI&) {
            EXPECT_TRUE(dialog.okay()) << "Entire Segments";
            // From 5 to 6.5 is 1.5, less than the minimum width of 2. The next pair, 5 and 7, is
            // exactly 2 apart and has to pass, so the limit itself is allowed.
            PointsAt(5, 6.5)(dialog);
            EXPECT_FALSE(dialog.okay());
            PointsAt(5, 7)(dialog);
            EXPECT_TRUE(dialog.okay()) << "exactly the minimum width apart";
            return hostsim::Press::Cancel;
        },
        nullptr, &preselected);
}

TEST_F(OverstockDialog, ApplyRefusesWithTheTextOfWhatIsWrong) {
    // One way of being wrong and the text that must answer it. The act runs in the open dialog
    // just before Apply, so it can set values that typing would not let through.
    struct Case {
        const char* name;
        bool offerPart;
        std::vector<tag_t> preselected;
        std::function<void(hostsim::Dialog&)> act;
        const char* text;
    };
    // The case without a stock has to stay first, because nothing in this test takes a part back
    // once it is offered. The point cases probe three limits: 5 to 6 is 1 and below the minimum
    // width of 2, 5 to 5 has no length and gets its own text, and 0 to 15 exceeds the single
    // preselected segment of length 10.
    const Case cases[] = {
        {"no stock chosen",
         false,
         {path.segment(0)},
         [](hostsim::Dialog&) {},
         "Must select a stock to assign."},
        {"no segments", true, {}, [](hostsim::Dialog&) {}, "Must select segments to assign stock to"},
        {"points closer than the minimum width",
         true,
         {path.segment(0)},
         PointsAt(5, 6),
         "Piece length must be greater than the overstock's minimum width "},
        {"points that coincide",
         true,
         {path.segment(0)},
         PointsAt(5, 5),
         "Must define a valid start and end points to assign overstock"},
        {"points farther apart than the path is long",
         true,
         {path.segment(0)},
         PointsAt(0, 15),
         "Piece length should not be greater than the path length"},
        {"interval values the solver cannot meet",
         true,
         {path.segment(0)},
         [](hostsim::Dialog& dialog) {
             // With all six locks set, no value is left for the solver to adjust. Ten pieces of 4
             // need 40 on a path of 10, so the set can only be reported as invalid.
             dialog.child("m_applicationMethod").choose(OverstockUI::Interval);
             auto& ui = static_cast<OverstockUI&>(dialog.component());
             for (UICOMP_toggle* lock :
                  {ui.GetStartOffsetLock(), ui.GetEndOffsetLock(), ui.GetDistanceLock(), ui.GetGapLock(),
                   ui.GetPieceLengthLock(), ui.GetNumberOfPiecesLock()})
                 lock->set_value(true);
             // Ten locked pieces of 4 on a path of 10.
             ui.GetIntervalPieceLengthBlock()->set_value(4, 0);
             ui.GetNumberOfPiecesBlock()->set_value(10, 0);
         },
         "Must define a valid set of interval values to assign overstock"},
        {"one piece without a length",
         true,
         {path.segment(0)},
         PieceOf(0, 0),
         "Must define a valid defining point and non-zero length to assign overstock"},
        {"one piece narrower than the minimum width",
         true,
         {path.segment(0)},
         PieceOf(1, 1),
         "Piece length must be greater than the overstock's minimum width "},
        {"one piece longer than the path",
         true,
         {path.segment(0)},
         PieceOf(15, 0),
         "Piece length should not be greater than the path length"},
    };
    // PieceOf overwrites this shared value. Where the typed length is too small, the remembered
    // one is made equally bad, so falling back on it cannot rescue the entry. The piece of 15
    // remembers 0, and the text about the path length shows that 15 itself was judged.
    const double remembered = OverstockUI::s_remembered.pieceLength;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.offerPart)
            OfferPart(tape);
        // Messages are kept across the cases, so each one looks only at those added after this
        // point.
        const std::size_t before = host.messages().all().size();
        Run(
            [&](hostsim::Dialog& dialog, OverstockUI& ui) {
                c.act(dialog);
                EXPECT_EQ(ui.on_apply(), 1);
                return hostsim::Press::Cancel;
            },
            nullptr, &c.preselected);
        std::vector<std::string> boxes;
        for (std::size_t i = before; i < host.messages().all().size(); ++i) {
            const host::Message& message = host.messages().all()[i];
            if (message.kind == "error") {
                EXPECT_EQ(message.title, "Overstock");
                boxes.push_back(message.shown);
            }
        }
        // Comparing the whole list also catches a second box: the first thing found wrong must end
        // the checks, even when other values are wrong too.
        EXPECT_EQ(boxes, std::vector<std::string>{c.text});
        // The journal is not cleared between cases, so this count of 0 covers all refusals so far,
        // not just the present one.
        EXPECT_EQ(host.journal().count("Builder", "Commit"), 0u);
    }
    // The loop uses EXPECT and not ASSERT, so a failed check does not leave the test early and
    // this line still puts the shared length back for the tests that follow.
    OverstockUI::s_remembered.pieceLength = remembered;
}

// The covered stocks appear in the builder as soon as the segment is preselected. OK has to pass
// them on once more through a journalled call and then commit a single time, which leaves one new
// overstock.
TEST_F(OverstockDialog, ApplyHandsTheCoveredStocksBackThroughTheJournalAndCommits) {
    OfferPart(tape);
    const std::vector<tag_t> preselected{path.segment(0)};
    Run(
        [&](hostsim::Dialog&, OverstockUI& ui) {
            EXPECT_EQ(Covered(ui), std::vector<tag_t>{pipe});
            EXPECT_TRUE(DSS_HILT_is_highlighted(pipe)) << "a covered stock shows";
            return hostsim::Press::Ok;
        },
        nullptr, &preselected);
    const auto handed = host.journal().calls("Routing.OverstockBuilder", "SetCoveredStocks");
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].args[1], JAM::Value(std::vector<tag_t>{pipe}));
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 1u);
    const std::vector<tag_t> made = host.overstock().overstocks();
    ASSERT_EQ(made.size(), 1u);
    host.leaves(made[0]);
    // After OK the dialog must have cleaned up after itself: the covered stock is no longer
    // highlighted, and no temporary overstock is left beside the real one.
    EXPECT_FALSE(DSS_HILT_is_highlighted(pipe));
    EXPECT_TRUE(host.overstock().temporaryOverstocks().empty());
}

TEST_F(OverstockDialog, CancelLeavesTheModelAsItWasAndNothingHighlighted) {
    // The anchor is given a name on purpose. An unnamed one would be named by the dialog and keep
    // that name after Cancel, and the snapshots would then differ.
    tape.anchors = {"TOP"};
    OfferPart(tape);
    // Taken after the part is offered, so the comparison covers what the dialog does and not the
    // set-up of the test.
    const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
    const std::vector<tag_t> preselected{path.segment(0), path.segment(1)};
    Run(
        [&](hostsim::Dialog& dialog, OverstockUI&) {
            dialog.child("m_applicationMethod").choose(OverstockUI::Interval);
            return hostsim::Press::Cancel;
        },
        nullptr, &preselected);
    EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    EXPECT_FALSE(DSS_HILT_is_highlighted(pipe));
    EXPECT_TRUE(host.overstock().temporaryOverstocks().empty());
    EXPECT_TRUE(host.overstock().overstocks().empty());
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 0u);
}

// --- Edit mode ------------------------------------------------------------------------------

// The command edits an overstock only when the framework runs it in edit mode and its init
// object is an overstock; an overstock handed to a command that creates is not edited, and the
// dialog makes a new overstock over what the user picks.
TEST_F(OverstockDialog, EditsOnlyAnOverstockHandedToACommandInEditMode) {
    const tag_t data = OfferPart(tape);
    const tag_t laid = host.overstock().lay({path.segment(0), path.segment(1)}, data, {.covered = {pipe}});
    // How the command is started and on what, then the overstock the builder must edit, or a null
    // tag, and the segments it must start with.
    struct Case {
        const char* name;
        bool editCommand;
        tag_t initObject;
        tag_t edited;
        std::vector<tag_t> selection;
    };
    const Case cases[] = {
        {"an overstock in edit mode", true, laid, laid, {path.segment(0), path.segment(1)}},
        {"an overstock handed to a create command", false, laid, NULL_TAG, {}},
        {"a plain stock in edit mode", true, pipe, NULL_TAG, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.journal().clear();
        // One script serves both ways of starting the command. When nothing is edited the
        // selection must also start out empty: the segments of the object handed over are not
        // taken as a pick.
        const Script script = [&](hostsim::Dialog& dialog, OverstockUI& ui) {
            EXPECT_EQ(ui.ask_ui_options()->IsEditMode(), c.editCommand);
            EXPECT_EQ(ui.GetRoutingBuilder()->GetEditedOverstock(), c.edited);
            EXPECT_EQ(ui.GetRoutingBuilder()->GetSegmentCollector()->GetObjects(), c.selection);
            // The edited case stops here and is cancelled, so the laid overstock remains unchanged
            // for the two cases after it.
            if (c.edited != NULL_TAG)
                return hostsim::Press::Cancel;
            // Nothing is edited: what the user picks gets an overstock of its own.
            EXPECT_TRUE(dialog.child("m_segmentCollector").child("m_routingObjects").pick(path.segment(0)));
            return hostsim::Press::Ok;
        };
        if (c.editCommand)
            Edit(c.initObject, script);
        else
            Run(script, TAG_ask_pointer_of_tag(c.initObject));
        // The journal was cleared at the start of the case, so exactly one request for a builder
        // must be found, and its second argument tells editing from creating.
        const auto created = host.journal().calls("Routing.RouteManager", "CreateOverstockBuilder");
        ASSERT_EQ(created.size(), 1u);
        EXPECT_EQ(created[0].args[1], JAM::Value(JAM::TagValue{c.edited}));
        if (c.edited == NULL_TAG) {
            // The older overstock comes first and the new one second. The new one must lie over
            // the picked segment alone, although the one handed to the command spans both.
            const std::vector<tag_t> made = host.overstock().overstocks();
            ASSERT_EQ(made.size(), 2u) << "the one laid before stays, a new one is made";
            EXPECT_EQ(made[0], laid);
            EXPECT_EQ(SegmentsUnder(made[1]), std::vector<tag_t>{path.segment(0)});
            // Removes the new overstock again, so that the next case also starts with just the
            // laid one and its count of 2 stays right.
            host.model().remove(made[1]);
        }
    }
}

// --- Set-up ---------------------------------------------------------------------------------

TEST_F(OverstockDialog, SetUpConfiguresThePickTheStockBlockTheDimensionsAndThePreview) {
    Run([&](hostsim::Dialog&, OverstockUI& ui) {
        RoutingUI::RouteObjectCollector* collector = ui.GetSegmentCollector();
        RoutingUI::SelectionIntent& intent = *collector->GetRoutingObjectsBlock();
        EXPECT_TRUE(collector->ask_with_group());
        EXPECT_EQ(collector->ask_title().str(), "##12Segments");
        EXPECT_EQ(intent.ask_label_string().str(), "Select Segments");
        EXPECT_EQ(intent.ask_tooltip_string().str(), "Routing Segments");
        EXPECT_EQ(intent.ask_cue().str(), "Select segments to assign overstock to");
        EXPECT_EQ(intent.GetMethod(), 1);
        EXPECT_EQ(intent.GetHandler()->GetScope(), 1);
        EXPECT_EQ(intent.GetHandler()->GetRouteTypes(), 2);

        const UICOMP_enum* methods = ui.GetStockSettings()->GetAssignStockMethod();
        std::vector<std::string> offered;
        // The block counts options it has withdrawn as well, so each index is asked whether it is
        // available before its title is taken.
        for (int i = 0; i < methods->ask_num_options(); ++i)
            if (methods->is_option_available(i))
                offered.emplace_back(nat110(methods->ask_option(i).c_str()));
        EXPECT_EQ(offered, (std::vector<std::string>{"Preferred Overstock", "Specified Overstock"}));

        for (UICOMP_on_path_dim* dimension :
             {ui.GetStartOffsetBlock(), ui.GetEndOffsetBlock(), ui.GetStartPointBlock(),
              ui.GetEndPointBlock(), ui.GetDefiningPointBlock()}) {
            SCOPED_TRACE(dimension->ask_title().str());
            // Both results start as values that would fail, true here and 0 for the mask, so a
            // property that could not be read is not mistaken for a correct one.
            bool withScale = true;
            EXPECT_TRUE(UI::FW::AskLogicalProperty(dimension, "WithScale", &withScale));
            EXPECT_FALSE(withScale);
            int mask = 0;
            EXPECT_TRUE(UI::FW::AskIntegerProperty(dimension, "OptionMask", &mask));
            EXPECT_EQ(mask, 3);
            EXPECT_TRUE(dimension->GetOutOfFocusGwif());
            for (int setting : {3, 11, 1208})
                EXPECT_TRUE(dimension->AskPathSetting(setting)) << setting;
        }
        auto* preview = static_cast<UICOMP_preview*>(ui.ask_preview_block());
        EXPECT_TRUE(preview->ask_visibility());
        EXPECT_FALSE(preview->ask_option(1));
        EXPECT_TRUE(preview->ask_option(2));
        EXPECT_FALSE(preview->ask_group_expanded_state());
        return hostsim::Press::Cancel;
    });
    // The change away from None is sent exactly once. Opening and cancelling the dialog must not
    // repeat it.
    const auto methods = host.journal().calls("Routing.PathStockBuilder", "SetAssignMethod");
    ASSERT_EQ(methods.size(), 1u);
    EXPECT_EQ(methods[0].args[1], JAM::Value(PathStockPreference::SpecifiedStock))
        << "a new builder's None becomes Specified Overstock";
}

// The interval rows stand in two columns: each value at the dialog's left edge and beside its lock,
// each lock at the dialog's right edge and shown as its icon.
TEST_F(OverstockDialog, IntervalRowsStandInTwoColumnsWithTheirLocksShownAsIcons) {
    Run([&](hostsim::Dialog&, OverstockUI& ui) {
        using Layout = UIFW_dialog_layout;
        const Layout* layout = ui.ask_dialog_layout();
        // An empty attachment means that the side is not attached at all. That differs from an
        // attachment set to true with a null block, which stands for the edge of the dialog
        // itself.
        const Layout::Attachment none{};
        auto under = [](UICOMP* block) { return Layout::Attachment{true, block}; };
        struct Row {
            const char* name;
            UICOMP* value;
            UICOMP_toggle* lock;
            Layout::Attachment valueTop;
            Layout::Attachment lockTop;
        };
        // Each value hangs under the value of the row before it; the first has no top attachment
        // of its own. Only the first three locks are attached at the top, the first to the method
        // and the next two to the value above. The remaining three are held by their other sides.
        const Row rows[] = {
            {"start offset", ui.GetStartOffsetBlock(), ui.GetStartOffsetLock(), none,
             under(ui.GetApplicationMethod())},
            {"end offset", ui.GetEndOffsetBlock(), ui.GetEndOffsetLock(), under(ui.GetStartOffsetBlock()),
             under(ui.GetStartOffsetBlock())},
            {"distance", ui.GetDistanceBlock(), ui.GetDistanceLock(), under(ui.GetEndOffsetBlock()),
             under(ui.GetEndOffsetBlock())},
            {"gap", ui.GetGapBlock(), ui.GetGapLock(), under(ui.GetDistanceBlock()), none},
            {"piece length", ui.GetIntervalPieceLengthBlock(), ui.GetPieceLengthLock(),
             under(ui.GetGapBlock()), none},
            {"number of pieces", ui.GetNumberOfPiecesBlock(), ui.GetNumberOfPiecesLock(),
             under(ui.GetIntervalPieceLengthBlock()), none},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            EXPECT_EQ(layout->ask_attachment(row.value, Layout::Left), (Layout::Attachment{true, nullptr}));
            // The value ends at its lock, and the lock ends at the dialog's edge. When the dialog
            // widens, the value takes up the room and the lock keeps to the right.
            EXPECT_EQ(layout->ask_attachment(row.value, Layout::Right), under(row.lock));
            EXPECT_EQ(layout->ask_attachment(row.lock, Layout::Right), (Layout::Attachment{true, nullptr}));
            EXPECT_EQ(layout->ask_attachment(row.value, Layout::Top), row.valueTop);
            EXPECT_EQ(layout->ask_attachment(row.lock, Layout::Top), row.lockTop);
            EXPECT_TRUE(row.lock->ask_shown_as_icon());
            UString icon;
            EXPECT_TRUE(UI::FW::AskStringProperty(row.lock, "Icon", &icon));
            EXPECT_EQ(icon.str(), "unlocked_sc");
        }
        return hostsim::Press::Cancel;
    });
}

// Announced changes while the preselection loads come back to the dialog's update before the
// coverable-stocks tree exists: nothing is made or highlighted for the tree that is not there.
TEST_F(OverstockDialog, NothingIsRefreshedBeforeTheCoverableStocksTreeExists) {
    OfferPart(tape);
    // The failure is placed at the set-up of the tree, so the dialog stops while the tree is still
    // absent, with whatever the preselection has already set off.
    host.failures().raiseNext("UI_ROUTE_init_easytl", 1525001, "no tree list");
    std::set<tag_t> given{path.segment(0), path.segment(1)};
    try {
        // The command is created directly because opening it is expected to throw, so there would
        // be no open dialog to run a script on. The null argument means that no object is handed
        // over; the segments come in as the preselection.
        host.framework().createCommand(OverstockUI::kFullName, nullptr, &given);
        ADD_FAILURE() << "the dialog opened without its tree";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Code(), 1525001);
    }
    // This asks how many temporary overstocks were made, not how many are left, so one that was
    // made and removed again would also be noticed.
    EXPECT_EQ(host.overstock().temporaryOverstocksMade(), 0);
    EXPECT_TRUE(host.display().highlightedObjects().empty());
}

// --- Highlights at Apply and Cancel ---------------------------------------------------------

// Apply and Cancel take the highlight off the covered stocks themselves, while the dialog is still
// up (the framework's close would hide a forgotten one).
TEST_F(OverstockDialog, ApplyAndCancelTakeTheHighlightOffTheCoveredStocksAtOnce) {
    OfferPart(tape);
    const std::vector<tag_t> preselected{path.segment(0)};
    // How the dialog is ended. Both ways run inside the script, with the dialog still open
    // afterwards, so the highlight can be read before the framework closes anything.
    struct Case {
        const char* name;
        std::function<void(hostsim::Dialog&, OverstockUI&)> press;
    };
    const Case cases[] = {
        {"Apply", [](hostsim::Dialog& dialog, OverstockUI&) { EXPECT_EQ(dialog.apply(), 0); }},
        {"Cancel", [](hostsim::Dialog&, OverstockUI& ui) { ui.on_cancel(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run(
            [&](hostsim::Dialog& dialog, OverstockUI& ui) {
                // Checked first, so that the highlight missing afterwards is known to have been
                // taken off by the press and not never set.
                EXPECT_TRUE(DSS_HILT_is_highlighted(pipe));
                c.press(dialog, ui);
                EXPECT_FALSE(DSS_HILT_is_highlighted(pipe));
                EXPECT_EQ(Covered(ui), std::vector<tag_t>{pipe}) << "the choice stays the builder's";
                return hostsim::Press::Cancel;
            },
            nullptr, &preselected);
        // Apply has committed an overstock over the path. It is removed so that the Cancel case
        // again finds only the plain stock there to cover and highlight.
        for (tag_t made : host.overstock().overstocks())
            host.model().remove(made);
    }
}

// --- Picks, handles, availability -----------------------------------------------------------

// A pick that leaves the ticked stocks disagreeing in their cover property is told at once.
TEST_F(OverstockDialog, APickOfPartsNotQualifiedIsToldAtOnce) {
    OfferPart(tape);
    const hostsim::Path split = host.model().linearPath({{0, 20, 0}, {10, 20, 0}, {20, 20, 0}});
    // Each of the two segments gets a stock of its own with the opposite flag, so the stocks agree
    // as long as just one of the segments is selected.
    host.overstock().setSectionCoverFlag(host.model().stock({split.segment(0)}), true);
    host.overstock().setSectionCoverFlag(host.model().stock({split.segment(1)}), false);
    const std::vector<tag_t> preselected{split.segment(0)};
    const std::string notQualified =
        "Some of the selected parts are not qualified for overstock application.";
    Run(
        [&](hostsim::Dialog& dialog, OverstockUI&) {
            // A single stock cannot disagree with itself, so the preselection must pass in
            // silence. The message has to come from the pick that follows, without waiting for
            // Apply.
            EXPECT_TRUE(Shown("display").empty());
            EXPECT_TRUE(dialog.child("m_segmentCollector").child("m_routingObjects").pick(split.segment(1)));
            EXPECT_EQ(Shown("display"), std::vector<std::string>{notQualified});
            return hostsim::Press::Cancel;
        },
        nullptr, &preselected);
}

// The start/end arrow stands at the first path's start along it, or, reversed, at its far end
// pointing back: the reversed path begins with the segment that was last.
TEST_F(OverstockDialog, TheStartEndArrowStandsWhereThePieceIsMeasuredFrom) {
    OfferPart(tape);
    const std::vector<tag_t> preselected{path.segment(0), path.segment(1)};
    // Where the arrow must stand and point for each direction. The fixture's two segments run
    // along x from 0 to 20, so the reversed arrow starts at 20 and points towards 0.
    struct Case {
        const char* name;
        bool reversed;
        Math::Point3 origin;
        Math::Vector3 direction;
    };
    const Case cases[] = {{"from the start", false, {0, 0, 0}, {1, 0, 0}},
                          {"reversed", true, {20, 0, 0}, {-1, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run(
            [&](hostsim::Dialog& dialog, OverstockUI& ui) {
                // A method other than Entire Segments is needed here, because that one takes the
                // arrow's handle away.
                dialog.child("m_applicationMethod").choose(OverstockUI::PointToPoint);
                if (c.reversed)
                    dialog.child("m_switchStartEnd").flip();
                EXPECT_EQ(ui.GetRoutingBuilder()->IsDirectionReversed(), c.reversed);
                UICOMP_direction* arrow = ui.GetSwitchStartEnd();
                for (int i = 0; i < 3; ++i) {
                    EXPECT_NEAR((&arrow->ask_origin().x)[i], (&c.origin.x)[i], 1e-9) << i;
                    EXPECT_NEAR((&arrow->ask_direction().x)[i], (&c.direction.x)[i], 1e-9) << i;
                }
                EXPECT_TRUE(arrow->GetWithHandle());
                EXPECT_TRUE(arrow->ask_handle_visibility(0));
                return hostsim::Press::Cancel;
            },
            nullptr, &preselected);
    }
}

// OK waits for a valid builder: an edited overstock deleted meanwhile blocks it.
TEST_F(OverstockDialog, OkIsUnavailableWhileTheBuilderIsInvalid) {
    const tag_t data = OfferPart(tape);
    const tag_t edited = host.overstock().lay({path.segment(0), path.segment(1)}, data);
    Edit(edited, [&](hostsim::Dialog& dialog, OverstockUI& ui) {
        // OK is available before the deletion, so it is the deletion alone that makes the
        // difference. The script does not notify the dialog of it; the second question has to ask
        // the builder for its status afresh.
        EXPECT_TRUE(dialog.okay());
        host.model().remove(edited);
        EXPECT_NE(ui.GetRoutingBuilder()->GetValidityStatus(), 0);
        EXPECT_FALSE(dialog.okay());
        return hostsim::Press::Cancel;
    });
}

// Back from a command that ran over it, the dialog has its stock block show what its method needs.
TEST_F(OverstockDialog, ReactivatingBringsTheStockBlockInLine) {
    Run([&](hostsim::Dialog& dialog, OverstockUI& ui) {
        UICOMP* specify = ui.GetStockSettings()->GetSpecifyStockButton();
        EXPECT_TRUE(specify->ask_visibility()) << "Specified Overstock shows its button";
        dialog.suspend();
        // The button is hidden by hand while the dialog is suspended, so that resuming has
        // something to put right; otherwise the last check would pass without any refresh.
        specify->set_visibility(false);
        dialog.resume();
        EXPECT_TRUE(specify->ask_visibility());
        return hostsim::Press::Cancel;
    });
}

// The pick refuses an overstock's body; one that reaches the selection by other means (the
// collector's own selection) is replaced by the segments of the overstock's segment set, and the
// covered stocks are the ones that set can cover.
TEST_F(OverstockDialog, AnOverstocksBodyInTheSelectionBecomesItsSegmentSet) {
    const tag_t data = OfferPart(tape);
    const tag_t laid = host.overstock().lay({path.segment(0), path.segment(1)}, data);
    const tag_t body = host.model().stockBodies(laid)[0];
    Run([&](hostsim::Dialog& dialog, OverstockUI& ui) {
        EXPECT_FALSE(dialog.child("m_segmentCollector").child("m_routingObjects").offer(body));
        // Inserting into the collector goes past the filter that has just refused this body. The
        // change is then announced to the dialog by hand, and it is in answering it that the
        // dialog replaces the body.
        ui.GetSegmentCollector()->Insert(body);
        ui.changed(ui.GetSegmentCollector(), 2);
        EXPECT_EQ(ui.GetRoutingBuilder()->GetSegmentCollector()->GetObjects(),
                  (std::vector<tag_t>{path.segment(0), path.segment(1)}));
        // The two segments join end to end and count as one path, so the methods that need a
        // single path remain possible after the replacement.
        EXPECT_EQ(ui.GetRoutingBuilder()->GetPaths().size(), 1u);
        return hostsim::Press::Cancel;
    });
}
