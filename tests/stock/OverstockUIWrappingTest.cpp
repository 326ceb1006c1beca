// "Overstock": wrapping and orientation by overstock part, the tree of coverable stocks and what it
// leaves in the builder, the qualification check, and editing an overstock.
#include "OverstockUIFixture.hpp"

#include "RoutingUI_PathStockPreference.hpp"
#include "base/Base.hpp"
#include "fixtures/HostArrays.hpp"
#include "geom/Display.hpp"
#include "part/UserObjectName.hpp"
#include "routing/Route.hpp"

#include <algorithm>
#include <cmath>

using namespace Velt;
using overstock_fixture::OverstockDialog;
using RoutingUI::OverstockUI;
using RoutingUI::PathStockPreference;

namespace {

// The host keeps an overstock's rotation in radians while the dialog shows degrees, so the editing
// test lays one at kPi / 2 and expects to read 90.
constexpr double kPi = 3.14159265358979323846;

// Takes its list by value, so the caller's own order survives. It is used where the order of the
// tree or the builder is no part of the expectation; the tests that do care about order compare
// the lists directly.
std::vector<tag_t> Sorted(std::vector<tag_t> tags) {
    std::sort(tags.begin(), tags.end());
    return tags;
}

using fixtures::TagsAnswered;

} // namespace

// --- Wrapping -------------------------------------------------------------------------------

TEST_F(OverstockDialog, WrapValueEntriesAreCheckedAndRemembered) {
    OfferPart(tape);
    const std::vector<tag_t> preselected{path.segment(0), path.segment(1)};
    // The cases share one dialog and run in order, because a refused entry falls back to the last
    // accepted one: 100 leaves the 95 typed just before it, 0.5 leaves 3, and -1 leaves 0.
    // Reordering the rows changes the values expected in "kept".
    struct Case {
        const char* block;
        int wrapType;
        double typed;
        double kept;
        const char* error;   // "<code> <text>", or null
        const char* warning; // or null
    };
    const Case cases[] = {
        {"m_overlapPercentage", OverstockUI::OverlapSpiral, 90, 90, nullptr, nullptr},
        {"m_overlapPercentage", OverstockUI::OverlapSpiral, 95, 95, nullptr,
         "Overlap percentage 95 is very large. This may result in very thick sweeps."},
        {"m_overlapPercentage", OverstockUI::OverlapSpiral, 100, 95,
         "1525259 Overlap Percentage must be greater than or equal to 0.0, and less than 100.0.", nullptr},
        {"m_numberOfWraps", OverstockUI::Spot, 3, 3, nullptr, nullptr},
        {"m_numberOfWraps", OverstockUI::Spot, 0.5, 3,
         "1525260 Number of wraps must be must be greater than or equal to 1", nullptr},
        {"m_gapDistance", OverstockUI::StripedSpiral, 0, 0, nullptr, nullptr},
        {"m_gapDistance", OverstockUI::StripedSpiral, -1, 0,
         "1525261 Gap Distance must be must be greater than or equal to 0.0", nullptr},
    };
    Run(
        [&](hostsim::Dialog& dialog, OverstockUI&) {
            // Interval takes all three wrap types that the cases choose. Spot is refused when the
            // method is EntireSegments, which would leave the number of wraps out of reach.
            dialog.child("m_applicationMethod").choose(OverstockUI::Interval);
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.block) + " " + std::to_string(c.typed));
                // The wrap type comes before the typing, since it decides which of the wrap fields
                // the dialog shows: under Spot the number of wraps is visible and the overlap
                // percentage is not.
                dialog.child("m_wrapMethod").choose(c.wrapType);
                // The messages pile up over the whole test, so the counts taken before the entry
                // mark where this case's own messages begin. Comparing the tail as a whole list
                // also catches a second message or one out of place.
                const std::size_t errors = BlockErrors().size();
                const std::size_t warnings = Shown("block warning").size();
                dialog.child(c.block).type(c.typed);
                EXPECT_DOUBLE_EQ(ValueOf(dialog.child(c.block).component()), c.kept);
                const std::vector<std::string> allErrors = BlockErrors();
                const std::vector<std::string> newErrors(allErrors.begin() + static_cast<long>(errors),
                                                         allErrors.end());
                // A null error stands for an empty list, so an accepted entry fails the case if it
                // raises any block error at all. The 95 case relies on this: a warning, but no
                // error, and the value is kept.
                EXPECT_EQ(newErrors,
                          c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
                const std::vector<std::string> allWarnings = Shown("block warning");
                const std::vector<std::string> newWarnings(allWarnings.begin() + static_cast<long>(warnings),
                                                           allWarnings.end());
                EXPECT_EQ(newWarnings,
                          c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
            }
            return hostsim::Press::Cancel;
        },
        nullptr, &preselected);
    // The remembered values are static and outlive the dialog, and they hold the last accepted
    // entries although the dialog was cancelled: 95 and not 100, 3 and not 0.5, 0 and not -1.
    EXPECT_DOUBLE_EQ(OverstockUI::s_remembered.overlapPercentage, 95);
    EXPECT_DOUBLE_EQ(OverstockUI::s_remembered.numberOfWraps, 3);
    EXPECT_DOUBLE_EQ(OverstockUI::s_remembered.gapDistance, 0);
    // What the next dialog starts from is not this test's: back to the first values.
    OverstockUI::s_remembered.overlapPercentage = 50;
    OverstockUI::s_remembered.numberOfWraps = 2;
    OverstockUI::s_remembered.gapDistance = 1;
}

// Goes into Spot and out again. Going in must copy the part's width into the piece length and fix
// it there; going out must free the field, or the user could not set a length for a spiral wrap.
TEST_F(OverstockDialog, SpotWrapOfAWrappedPartTakesThePartWidthAndLocksIt) {
    OfferPart(tape);
    const std::vector<tag_t> preselected{path.segment(0), path.segment(1)};
    Run(
        [&](hostsim::Dialog& dialog, OverstockUI& ui) {
            dialog.child("m_applicationMethod").choose(OverstockUI::Interval);
            dialog.child("m_wrapMethod").choose(OverstockUI::Spot);
            EXPECT_DOUBLE_EQ(ui.GetIntervalPieceLengthBlock()->ask_value(), tape.width);
            // The lock is ticked by the dialog itself, and its title then names what a click would
            // do, hence "Unlock" on a locked field.
            EXPECT_TRUE(ui.GetPieceLengthLock()->ask_value());
            EXPECT_EQ(ui.GetPieceLengthLock()->ask_title().str(), "Unlock");
            // The lock is insensitive along with both piece length fields; were it left sensitive,
            // the user could unlock the width that the spot wrap depends on.
            for (UICOMP* fixed : std::initializer_list<UICOMP*>{
                     ui.GetIntervalPieceLengthBlock(), ui.GetPieceLengthLock(), ui.GetPieceLengthBlock()})
                EXPECT_FALSE(fixed->ask_sensitivity());
            EXPECT_TRUE(ui.GetNumberOfWrapsBlock()->ask_visibility());
            EXPECT_FALSE(ui.GetOverlapPercentageBlock()->ask_visibility());
            dialog.child("m_wrapMethod").choose(OverstockUI::OverlapSpiral);
            EXPECT_TRUE(ui.GetIntervalPieceLengthBlock()->ask_sensitivity()) << "no longer fixed";
            return hostsim::Press::Cancel;
        },
        nullptr, &preselected);
}

// What of wrapping and orientation the chosen part lets the user set.
TEST_F(OverstockDialog, WrappingAndOrientationFollowTheOverstockPartType) {
    struct Case {
        int type;
        bool wrapping;
        bool orientationShown; // the members other than "Rotation"
        bool orientationSensitive;
    };
    // The three columns vary independently. Only type 1 opens the wrap fields; types 1 and 2 show
    // the orientation but leave the rotation insensitive; type 3 hides flip and anchor yet keeps
    // the rotation sensitive. One shared switch for visibility and sensitivity could not satisfy
    // all four rows.
    const Case cases[] = {
        {0, false, true, true}, {1, true, true, false}, {2, false, true, false}, {3, false, false, true}};
    const std::vector<tag_t> preselected{path.segment(0)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        hostsim::OverstockPart part;
        // The name carries the type, so the part offered in one pass is not mistaken for that of
        // the pass before. Each pass offers its part before it opens a new dialog.
        part.partName = "PART_" + std::to_string(c.type);
        part.type = c.type;
        OfferPart(part);
        Run(
            [&](hostsim::Dialog&, OverstockUI& ui) {
                EXPECT_EQ(ui.GetWrapMethod()->ask_sensitivity(), c.wrapping);
                EXPECT_EQ(ui.GetOverlapPercentageBlock()->ask_sensitivity(), c.wrapping);
                EXPECT_EQ(ui.GetFlipStock()->ask_visibility(), c.orientationShown);
                EXPECT_EQ(ui.GetStockAnchorIndex()->ask_visibility(), c.orientationShown);
                EXPECT_TRUE(ui.GetRotationValue()->ask_visibility());
                EXPECT_EQ(ui.GetRotationValue()->ask_sensitivity(), c.orientationSensitive);
                return hostsim::Press::Cancel;
            },
            nullptr, &preselected);
    }
}

TEST_F(OverstockDialog, ProfileAtPathEndMirrorsTheRotation) {
    hostsim::OverstockPart plain;
    plain.type = 0;
    OfferPart(plain);
    const std::vector<tag_t> preselected{path.segment(0)};
    Run(
        [&](hostsim::Dialog& dialog, OverstockUI& ui) {
            // The angle is entered before the toggle because the toggle works on the value already
            // there: 30 becomes 360 - 30 = 330. An angle of 0 would tell little, as its mirror
            // image is the same direction.
            dialog.child("m_rotationValue").type(30);
            dialog.child("m_swapProfile").toggle(true);
            EXPECT_DOUBLE_EQ(ui.GetRotationValue()->ask_value(), 330);
            // The builder is checked beside the block, since a mirrored value that stayed in the
            // dialog would not reach the overstock.
            EXPECT_DOUBLE_EQ(ui.GetRoutingBuilder()->GetRotation(), 330);
            return hostsim::Press::Cancel;
        },
        nullptr, &preselected);
}

TEST_F(OverstockDialog, ATypedRotationOutsideOneTurnIsBroughtWithinIt) {
    hostsim::OverstockPart plain;
    plain.type = 0;
    OfferPart(plain);
    const std::vector<tag_t> preselected{path.segment(0)};
    struct Case {
        double typed, shown;
    };
    // The kept range runs from 0 up to but not including 360, so 360 reads 0 while 359.5 stays as
    // typed. More than one turn may have to go: 720 - 2 * 360 = 0, and -720.5 + 3 * 360 = 359.5.
    // Adding or taking away a single turn would pass the first three rows and fail on these two.
    const Case cases[] = {{400, 40}, {-30, 330}, {360, 0}, {720, 0}, {-720.5, 359.5}, {359.5, 359.5}};
    Run(
        [&](hostsim::Dialog& dialog, OverstockUI& ui) {
            for (const Case& c : cases) {
                SCOPED_TRACE(c.typed);
                EXPECT_TRUE(dialog.child("m_rotationValue").type(c.typed));
                // Both the field and the builder must hold the reduced angle. The comparison
                // allows a small tolerance because the reduction is floating-point arithmetic.
                EXPECT_NEAR(ui.GetRotationValue()->ask_value(), c.shown, 1e-9);
                EXPECT_NEAR(ui.GetRoutingBuilder()->GetRotation(), c.shown, 1e-9);
            }
            return hostsim::Press::Cancel;
        },
        nullptr, &preselected);
}

// --- The coverable-stocks tree --------------------------------------------------------------

TEST_F(OverstockDialog, TicksStayAsTheUserLeftThemAndNewStocksArriveTicked) {
    OfferPart(tape);
    const tag_t cable = CoverableStock({path.segment(0)}, 2.0);
    // The hose lies on a segment added beyond the path's end and left out of the preselection, so
    // the tree first opens without it. The pick further down is what brings it in as a new stock.
    const hostsim::Path further = host.model().extend(path.end(), {{30, 0, 0}});
    const tag_t hose = CoverableStock({further.segment(0)});
    const std::vector<tag_t> preselected{path.segment(0), path.segment(1)};
    Run(
        [&](hostsim::Dialog& dialog, OverstockUI& ui) {
            EXPECT_EQ(Sorted(Covered(ui)), Sorted({pipe, cable}));
            EXPECT_TRUE(DSS_HILT_is_highlighted(cable));
            // A tick toggles the row, so the three calls untick the cable, tick it and untick it
            // again. The last one sets up the pick below with a row whose state differs from the
            // one a new stock gets.
            host.overstock().tick(ui.GetTreeApp(), cable);
            EXPECT_EQ(Covered(ui), std::vector<tag_t>{pipe});
            EXPECT_FALSE(DSS_HILT_is_highlighted(cable));
            host.overstock().tick(ui.GetTreeApp(), cable);
            EXPECT_EQ(Sorted(Covered(ui)), Sorted({pipe, cable})) << "ticked again";
            EXPECT_TRUE(DSS_HILT_is_highlighted(cable));
            host.overstock().tick(ui.GetTreeApp(), cable);

            // The pick rebuilds the tree with the cable still in it. The rebuild has to carry over
            // the user's unticked state for a stock it already knew and tick just the newcomer;
            // ticking everything afresh would cover the cable against the user's choice.
            EXPECT_TRUE(
                dialog.child("m_segmentCollector").child("m_routingObjects").pick(further.segment(0)));
            // A row pairs a stock with its tick. Both lists are sorted because tags have no order
            // that the test could predict.
            std::vector<std::pair<tag_t, bool>> rows = Rows(ui);
            std::sort(rows.begin(), rows.end());
            std::vector<std::pair<tag_t, bool>> expected{{pipe, true}, {cable, false}, {hose, true}};
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(rows, expected);
            EXPECT_EQ(Sorted(Covered(ui)), Sorted({pipe, hose}));
            EXPECT_TRUE(DSS_HILT_is_highlighted(hose));
            return hostsim::Press::Cancel;
        },
        nullptr, &preselected);
    // Cancel has to take the highlight off the stocks that were still ticked. The cable lost its
    // highlight when it was unticked.
    EXPECT_FALSE(DSS_HILT_is_highlighted(pipe));
    EXPECT_FALSE(DSS_HILT_is_highlighted(hose));
}

// A refresh that stops early (here: the builder cannot make its temporary overstocks) still
// leaves the builder covering only what the tree shows ticked: a covered stock the user cannot see
// would be covered at Apply.
TEST_F(OverstockDialog, RefreshThatStopsEarlyLeavesNoHiddenCoveredStock) {
    OfferPart(tape);
    const std::vector<tag_t> preselected{path.segment(0)};
    Run(
        [&](hostsim::Dialog& dialog, OverstockUI& ui) {
            // Checks that the first refresh did cover the pipe; otherwise the empty lists below
            // would prove nothing.
            EXPECT_EQ(Covered(ui), std::vector<tag_t>{pipe});
            // The failure is armed after the dialog has opened, so it strikes the refresh that the
            // change of wrap type sets off and not the first one. That refresh returns early
            // without an exception, and the tree, the builder and the highlight must all have been
            // emptied by then.
            host.failures().failNext("Routing::OverstockBuilder::CreateTemporaryOverstocks", 1525289);
            dialog.child("m_wrapMethod").choose(OverstockUI::StripedSpiral);
            EXPECT_TRUE(Rows(ui).empty());
            EXPECT_TRUE(Covered(ui).empty());
            EXPECT_FALSE(DSS_HILT_is_highlighted(pipe));
            // Ends with Ok and not Cancel, because the point is what Apply hands to the host when
            // the list is empty.
            return hostsim::Press::Ok;
        },
        nullptr, &preselected);
    // The journal shows what really reached the host's builder: a single call, with an empty list.
    // Had the pipe stayed in the dialog's own list after its row was gone, it would turn up here.
    const auto handed = host.journal().calls("Routing.OverstockBuilder", "SetCoveredStocks");
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].args[1], JAM::Value(std::vector<tag_t>{})) << "nothing the user did not see ticked";
    for (tag_t made : host.overstock().overstocks())
        host.leaves(made);
}

// A host error between the making of the temporary overstocks and their deletion deletes them all
// the same.
TEST_F(OverstockDialog, TemporaryOverstocksGoWhenTheRefreshMeetsAHostError) {
    OfferPart(tape);
    const std::vector<tag_t> preselected{path.segment(0), path.segment(1)};
    Run(
        [&](hostsim::Dialog& dialog, OverstockUI&) {
            // The call chosen to raise runs while the temporary overstocks exist. Unlike the
            // failure in the test before, it comes out as an exception through the dialog's own
            // code, so the deletion must also happen while the stack unwinds.
            host.failures().raiseNext("ROUTE_overstock_find_coverable_stocks", 1525001,
                                      "no coverable stocks");
            try {
                dialog.child("m_applicationMethod").choose(OverstockUI::Interval);
                // Reached only if choosing the method returns normally. ADD_FAILURE records the
                // failure and lets the lambda go on to return its Press, whereas a fatal ASSERT
                // macro returns nothing and would not compile in here.
                ADD_FAILURE() << "the host error did not reach the user's action";
            } catch (const Error::Exception& e) {
                EXPECT_EQ(e.Code(), 1525001);
            }
            EXPECT_TRUE(host.overstock().temporaryOverstocks().empty());
            // Without this the check for no temporaries would also pass if the refresh had raised
            // before making any.
            EXPECT_GT(host.overstock().temporaryOverstocksMade(), 0);
            return hostsim::Press::Cancel;
        },
        nullptr, &preselected);
    EXPECT_TRUE(host.overstock().temporaryOverstocks().empty());
}

// An error that ends the command (here the qualification check meets a stock without stock data
// after the tree ticked and highlighted it) leaves no covered stock highlighted.
TEST_F(OverstockDialog, AnErrorThatEndsTheCommandLeavesNoCoveredStockHighlighted) {
    OfferPart(tape);
    // This stock is made straight from the model and has no stock data, so it can be listed and
    // ticked but raises as soon as the check asks for its cover property.
    const tag_t bare = host.model().stock({path.segment(1)});
    // The dialog is scripted and the command created by hand, so that the exception can be caught
    // around the whole command and the state left behind looked at afterwards.
    host.user().next(OverstockUI::kFullName, [&](hostsim::Dialog& dialog) {
        // The check runs inside this pick, so the error leaves the lambda here. The two lines
        // after it run only if the check answered after all.
        dialog.child("m_segmentCollector").child("m_routingObjects").pick(path.segment(1));
        ADD_FAILURE() << "the qualification check answered for a stock without stock data";
        return hostsim::Press::Cancel;
    });
    // Only the first segment is given, so the dialog opens with the pipe covered and highlighted
    // before anything goes wrong. Both that highlight and the one of the stock just picked then
    // have to go.
    std::set<tag_t> given{path.segment(0)};
    try {
        host.framework().createCommand(OverstockUI::kFullName, nullptr, &given);
        ADD_FAILURE() << "the command ended without the error";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Code(), 1525003);
    }
    // The dialog itself must be gone too, although no button closed it.
    EXPECT_EQ(host.framework().openDialogs(), 0u);
    EXPECT_FALSE(DSS_HILT_is_highlighted(pipe));
    EXPECT_FALSE(DSS_HILT_is_highlighted(bare));
}

// --- Qualification --------------------------------------------------------------------------

// The picks lie on piggy-back segments that follow curves, so the cover flags alone decide: the
// same two stocks qualify when they agree and not when they disagree.
TEST_F(OverstockDialog, StocksThatDisagreeInTheirCoverPropertyAreNotQualified) {
    OfferPart(tape);
    // A path of its own at y = 20 keeps the fixture's pipe out of the tree, so the two stocks made
    // here are the only ones whose flags count.
    const hostsim::Path split = host.model().linearPath({{0, 20, 0}, {10, 20, 0}, {20, 20, 0}});
    const tag_t first = host.model().stock({split.segment(0)});
    const tag_t second = host.model().stock({split.segment(1)});
    struct Case {
        const char* name;
        bool secondCovers;
        bool qualified;
    };
    const Case cases[] = {{"both take cover", true, true}, {"one refuses cover", false, false}};
    const std::vector<tag_t> preselected{split.segment(0), split.segment(1)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both flags are set anew in each pass because the stocks are shared by the cases; a flag
        // left from the pass before would otherwise decide the next one.
        host.overstock().setSectionCoverFlag(first, true);
        host.overstock().setSectionCoverFlag(second, c.secondCovers);
        const std::size_t boxesBefore = Shown("error").size();
        Run(
            [&](hostsim::Dialog&, OverstockUI& ui) {
                EXPECT_EQ(Sorted(Covered(ui)), Sorted({first, second}));
                EXPECT_EQ(ui.IsSelectionQualified(), c.qualified);
                if (!c.qualified) {
                    // Apply is called directly so that its refusal can be seen while the dialog is
                    // still open: it answers 1 and puts up the error box. In the qualified case
                    // the call is left out, since it would lay an overstock.
                    EXPECT_EQ(ui.on_apply(), 1);
                }
                return hostsim::Press::Cancel;
            },
            nullptr, &preselected);
        const std::vector<std::string> all = Shown("error");
        const std::vector<std::string> boxes(all.begin() + static_cast<long>(boxesBefore), all.end());
        EXPECT_EQ(boxes,
                  c.qualified
                      ? std::vector<std::string>{}
                      : std::vector<std::string>{
                            "Some of the selected parts are not qualified for overstock application."});
        // The count covers the whole test and not just this pass. Both cases end in Cancel, so no
        // builder may have committed, not even for the picks that qualified.
        EXPECT_EQ(host.journal().count("Builder", "Commit"), 0u);
    }
}

// Two picked segments whose stock overstock may lie on qualify: the temporary overstocks the check
// asks for lie on piggy-back segments that follow the picks, and Apply lays one overstock over
// both. Nothing of the temporaries is left.
TEST_F(OverstockDialog, TwoPickedSegmentsWithStockOfOneCoverPropertyTakeOneOverstockOverBoth) {
    OfferPart(tape);
    // Nothing is preselected here, so that the check runs at each pick as it does for a user,
    // first with one segment and then with both.
    Run([&](hostsim::Dialog& dialog, OverstockUI& ui) {
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(dialog.child("m_segmentCollector").child("m_routingObjects").pick(path.segment(i)));
        EXPECT_TRUE(ui.IsSelectionQualified());
        EXPECT_EQ(Covered(ui), std::vector<tag_t>{pipe});
        return hostsim::Press::Ok;
    });
    EXPECT_EQ(Shown("display"), std::vector<std::string>{}) << "no refusal at the picks";
    EXPECT_EQ(Shown("error"), std::vector<std::string>{});
    // Shows that the check did make temporaries, so that finding none left on the next line means
    // they were deleted and not that they were never there.
    EXPECT_GT(host.overstock().temporaryOverstocksMade(), 0);
    EXPECT_TRUE(host.overstock().temporaryOverstocks().empty());
    const std::vector<tag_t> laid = host.overstock().overstocks();
    ASSERT_EQ(laid.size(), 1u);
    const tag_t overstock = laid.front();
    // The overstock lies on segments of its own and not on the picked ones. Being equal to the
    // list of all piggy-back segments in the host, they leave no room for one that a temporary
    // forgot.
    const std::vector<tag_t> riders = TagsAnswered(ROUTE_stock_ask_segments, overstock);
    EXPECT_EQ(host.overstock().piggyBackSegments(), riders)
        << "the overstock's piggy-back segments, none of the temporaries'";
    std::vector<tag_t> followed;
    // Leads each of the overstock's segments back to the curve it follows. The result must be the
    // two picks in path order, which is why this list is compared unsorted.
    for (tag_t segment : riders) {
        EXPECT_TRUE(ROUTE_is_segment_piggy_back(segment));
        followed.push_back(Routing::SegmentParms::GetFollowCurve(segment));
    }
    EXPECT_EQ(followed, (std::vector<tag_t>{path.segment(0), path.segment(1)}));
    // The segment set, in contrast, holds the picked segments themselves; these are what a later
    // edit of the overstock starts from.
    EXPECT_EQ(TagsAnswered(ROUTE_ask_segment_set_segments, ROUTE_ask_overstock_segment_set(overstock)),
              followed);
    EXPECT_EQ(TagsAnswered(ROUTE_ask_overstock_covered_stocks, overstock), std::vector<tag_t>{pipe});
    // Each pick carries the pipe first and then the new overstock, so the one overstock is
    // reported on both segments and the pipe has not been displaced.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(TagsAnswered(ROUTE_ask_segment_all_stocks, path.segment(i)),
                  (std::vector<tag_t>{pipe, overstock}))
            << "segment " << i;
}

// What the qualification check answers for the picks, as the user picks them one by one (and
// unticks what the case says) and again at Apply.
TEST_F(OverstockDialog, TheQualificationCheckFollowsTheCoverOfTheStocksUnderThePicks) {
    OfferPart(tape);
    struct Case {
        const char* name;
        // The cover property of the stock laid on each segment of a path of three; -1 none.
        std::vector<int> cover;
        int picked;                // the first segments picked
        std::vector<int> unticked; // stocks (by segment) unticked in the tree
        bool qualified;
    };
    // Stocks that differ are refused. Stocks that agree to take cover qualify even over a bare
    // segment or with one of them unticked. Stocks that agree to refuse cover fail in both of
    // those situations: {0, -1, -1} has a bare second segment, and {0, 0, -1} with stock 1
    // unticked covers one of the two listed.
    const Case cases[] = {
        {"one cover property over both", {1, 1, -1}, 2, {}, true},
        {"one object", {1, 0, -1}, 1, {}, true},
        {"mixed cover", {1, 0, -1}, 2, {}, false},
        {"no stock on a followed curve of a stock that refuses cover", {0, -1, -1}, 2, {}, false},
        {"no stock on a followed curve of a stock that takes cover", {1, -1, -1}, 2, {}, true},
        {"fewer covered than listed, refusing cover", {0, 0, -1}, 2, {1}, false},
        {"fewer covered than listed, taking cover", {1, 1, -1}, 2, {1}, true},
    };
    // Each case gets a path 50 further along Y, the first at 150 and the seventh at 450, so no
    // stock of an earlier case lies under the picks of a later one.
    double y = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        y += 50;
        const hostsim::Path picks = host.model().linearPath({{0, y, 0}, {10, y, 0}, {20, y, 0}, {30, y, 0}});
        std::vector<tag_t> stocks;
        for (std::size_t i = 0; i < c.cover.size(); ++i) {
            // A segment without stock still takes a place in the list, as NULL_TAG, so that the
            // index of a stock remains the index of its segment. The unticking below relies on
            // that.
            stocks.push_back(c.cover[i] < 0 ? NULL_TAG
                                            : host.model().stock({picks.segment(static_cast<int>(i))}));
            if (c.cover[i] >= 0)
                host.overstock().setSectionCoverFlag(stocks.back(), c.cover[i] == 1);
        }
        const std::size_t boxesBefore = Shown("error").size();
        const std::size_t displaysBefore = Shown("display").size();
        Run([&](hostsim::Dialog& dialog, OverstockUI& ui) {
            for (int i = 0; i < c.picked; ++i)
                EXPECT_TRUE(
                    dialog.child("m_segmentCollector").child("m_routingObjects").pick(picks.segment(i)));
            // A refusal at the pick is a "display" message, while one at Apply is an "error" box.
            // With {0, 0, -1} both picks pass, as the two stocks agree and are both covered, and
            // only the unticking makes the selection fail; hence no message at the picks. The
            // other refused cases get a single one, since their first pick alone still passes.
            const bool refusedAtPick = !c.qualified && c.unticked.empty();
            EXPECT_EQ(Shown("display").size() - displaysBefore, refusedAtPick ? 1u : 0u);
            for (int i : c.unticked)
                host.overstock().tick(ui.GetTreeApp(), stocks[i]);
            // Asks again after the unticking, so the answer must come from what is ticked now and
            // not from what the last pick found. The temporaries made for the question must be
            // gone as soon as it is answered.
            EXPECT_EQ(ui.IsSelectionQualified(), c.qualified);
            EXPECT_TRUE(host.overstock().temporaryOverstocks().empty());
            if (c.qualified)
                return hostsim::Press::Ok;
            EXPECT_EQ(ui.on_apply(), 1);
            return hostsim::Press::Cancel;
        });
        const std::vector<std::string> all = Shown("error");
        const std::vector<std::string> boxes(all.begin() + static_cast<long>(boxesBefore), all.end());
        const std::vector<tag_t> laid = host.overstock().overstocks();
        if (c.qualified) {
            EXPECT_EQ(boxes, std::vector<std::string>{});
            ASSERT_EQ(laid.size(), 1u);
            EXPECT_EQ(host.overstock().piggyBackSegments(),
                      TagsAnswered(ROUTE_stock_ask_segments, laid.front()));
            // Takes the laid overstock away again, so that the next case can expect exactly one,
            // or none, without counting what earlier cases left.
            host.model().remove(laid.front());
        } else {
            EXPECT_EQ(boxes, std::vector<std::string>{
                                 "Some of the selected parts are not qualified for overstock application."});
            EXPECT_TRUE(laid.empty());
        }
        // Holds for both outcomes: after a refusal nothing may be left of the temporaries, and
        // after a success the removal must have taken the overstock's own segments with it.
        EXPECT_TRUE(host.overstock().piggyBackSegments().empty()) << "deleting an overstock takes its own";
    }
}

TEST_F(OverstockDialog, CoverPropertyOfAStockWithoutValidDataRaises) {
    OfferPart(tape);
    const tag_t bare = host.model().stockWithoutBodies();
    hostsim::OverstockPart empty;
    empty.partName = "NO_SECTIONS";
    const tag_t emptyData = host.overstock().data(empty);
    // The stock data exists but lists no cross section, which sets this stock apart from the one
    // without any stock data: the two raise different codes.
    host.overstock().setStockDataSections(emptyData, {});
    const tag_t fromEmpty = host.model().stock({path.segment(0)});
    host.stock().layFrom(fromEmpty, emptyData);
    struct Case {
        const char* name;
        tag_t stock;
        const char* failing; // a host call that fails first, or null
        // The exception reports a source line as well as a code, and the line is what tells the
        // second and the fourth case apart, as their code and text are the same. A change to the
        // line numbers the dialog raises with has to be made here too.
        int line;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"a null stock", NULL_TAG, nullptr, 263, 1525026, "input stock is null tag"},
        {"a stock without stock data", bare, nullptr, 287, 1525003,
         "input stock does not have valid stock data"},
        {"stock data without cross sections", fromEmpty, nullptr, 298, 1525025,
         "stock data does not have any cross section"},
        {"an own section the host cannot read", pipe, "ROUTE_cross_section_ask_cover_flag", 325, 1525003,
         "input stock does not have valid stock data"},
    };
    Run([&](hostsim::Dialog&, OverstockUI& ui) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The pipe normally answers, so its case needs the host call to fail once. The failure
            // is armed right before the question, so no other call can use it up.
            if (c.failing)
                host.failures().failNext(c.failing, 1);
            // Starts as true, so that the check after the catch proves that the flag was cleared
            // before the error was raised. A caller that catches the error then does not find a
            // stale "mixed".
            bool mixed = true;
            try {
                ui.AskStockCoverFlag(c.stock, &mixed);
                ADD_FAILURE() << "answered";
            } catch (const Error::Exception& e) {
                EXPECT_EQ(e.Stem(), "RoutingUI_OverstockUI");
                EXPECT_EQ(e.Line(), c.line);
                EXPECT_EQ(e.Code(), c.code);
                EXPECT_EQ(e.Message(), c.message);
            }
            EXPECT_FALSE(mixed);
        }
        return hostsim::Press::Cancel;
    });
}

// --- Editing --------------------------------------------------------------------------------

TEST_F(OverstockDialog, EditingLoadsEveryValueOfTheOverstock) {
    tape.anchors = {"LEFT", "TOP"};
    const tag_t data = OfferPart(tape);
    const tag_t top = host.overstock().anchors(data)[1];
    // The host's own codes differ from the dialog's options, so some values come back changed:
    // application type 2 as the striped spiral, defining direction 2 as the middle, and the
    // rotation of a quarter turn in radians as 90 degrees.
    hostsim::OverstockLay lay;
    lay.method = OverstockUI::Interval;
    lay.startOffset = 2;
    lay.endOffset = 3;
    lay.pieceLength = 3;
    lay.gap = 1;
    lay.numberOfPieces = 2;
    lay.definingDirection = 2;
    lay.applicationType = 2;
    lay.gapDistance = 1.5;
    lay.flip = true;
    lay.profileFlag = 1;
    lay.rotation = kPi / 2;
    lay.anchor = top;
    lay.covered = {pipe};
    lay.overlap = 70;
    const tag_t edited = host.overstock().lay({path.segment(0), path.segment(1)}, data, lay);
    const OverstockUI::RememberedValues before = OverstockUI::s_remembered;
    // Set to another type than the overstock has, so that the striped spiral found below can only
    // have come from the load.
    OverstockUI::s_remembered.wrapType = OverstockUI::OverlapSpiral;
    Edit(edited, [&](hostsim::Dialog&, OverstockUI& ui) {
        // What the dialog itself loads, beside what its builder brings along: the values pass
        // through the range-checking setters (and are remembered where those remember), the
        // method's fields are laid out, and the anchor is chosen by name.
        const OverstockUI::RememberedValues& remembered = OverstockUI::s_remembered;
        EXPECT_DOUBLE_EQ(remembered.startOffset, 2);
        EXPECT_DOUBLE_EQ(remembered.endOffset, 3);
        EXPECT_DOUBLE_EQ(remembered.intervalPieceLength, 3);
        EXPECT_DOUBLE_EQ(remembered.pieceLength, 3);
        EXPECT_DOUBLE_EQ(remembered.gap, 1);
        EXPECT_DOUBLE_EQ(remembered.numberOfPieces, 2);
        // Not a value given to the overstock but worked out from it: the path is 20 long, and
        // offsets of 2 and 3 leave 20 - 2 - 3 = 15 between them.
        EXPECT_DOUBLE_EQ(remembered.distance, 15);
        EXPECT_EQ(remembered.wrapType, OverstockUI::StripedSpiral);
        EXPECT_DOUBLE_EQ(remembered.overlapPercentage, 70);
        EXPECT_DOUBLE_EQ(ui.GetOverlapPercentageBlock()->ask_value(), 70);
        EXPECT_TRUE(ui.GetStartOffsetBlock()->ask_visibility()) << "the interval fields are shown";
        EXPECT_FALSE(ui.GetDefiningPointBlock()->ask_visibility());
        // The name of the anchor is looked for in the journal because the dialog has to hand it
        // over itself. The last call counts, as earlier ones may have set another anchor while the
        // dialog was being filled.
        const auto names = host.journal().calls("Routing.OverstockBuilder", "SetAnchorName");
        EXPECT_FALSE(names.empty());
        // back() on an empty list is undefined, and a fatal assertion cannot be used in a lambda
        // that returns a value, so the empty case is reported above and skipped here.
        if (!names.empty()) {
            EXPECT_EQ(names.back().args[1], JAM::Value(std::string("TOP")));
        }
        Routing::OverstockBuilder* builder = ui.GetRoutingBuilder();
        EXPECT_EQ(ui.ask_init_object(), nullptr) << "the loaded overstock is no longer the init object";
        EXPECT_EQ(builder->GetEditedOverstock(), edited);
        EXPECT_EQ(ui.GetApplicationMethod()->ask_value(), OverstockUI::Interval);
        EXPECT_DOUBLE_EQ(builder->GetStartOffset()->GetValue(), 2);
        EXPECT_DOUBLE_EQ(builder->GetEndOffset()->GetValue(), 3);
        EXPECT_DOUBLE_EQ(ui.GetIntervalPieceLengthBlock()->ask_value(), 3);
        EXPECT_DOUBLE_EQ(ui.GetGapBlock()->ask_value(), 1);
        EXPECT_DOUBLE_EQ(ui.GetNumberOfPiecesBlock()->ask_value(), 2);
        EXPECT_DOUBLE_EQ(ui.GetDistanceBlock()->ask_value(), 15);
        // The overstock was laid with plain values, so loading it must not leave one of these
        // dimensions locked.
        for (UICOMP_toggle* lock : {ui.GetStartOffsetLock(), ui.GetEndOffsetLock(), ui.GetDistanceLock(),
                                    ui.GetGapLock(), ui.GetNumberOfPiecesLock()})
            EXPECT_FALSE(lock->ask_value());
        EXPECT_EQ(ui.GetPointDefines()->ask_value(), OverstockUI::DefinesMiddle);
        EXPECT_EQ(ui.GetWrapMethod()->ask_value(), OverstockUI::StripedSpiral);
        EXPECT_DOUBLE_EQ(ui.GetGapDistanceBlock()->ask_value(), 1.5);
        EXPECT_DOUBLE_EQ(ui.GetNumberOfWrapsBlock()->ask_value(), 2) << "not kept: the default";
        EXPECT_TRUE(ui.GetFlipStock()->ask_value());
        EXPECT_TRUE(ui.GetSwapProfile()->ask_value());
        EXPECT_NEAR(ui.GetRotationValue()->ask_value(), 90, 1e-9);
        // TOP is the second of the part's two anchors and is shown as option 2, so the options
        // count the anchors from 1.
        EXPECT_EQ(ui.GetStockAnchorIndex()->ask_value(), 2);
        EXPECT_EQ(builder->GetAnchorName(), "TOP");
        EXPECT_FALSE(ui.GetSwitchStartEnd()->ask_flipped()) << "laid from the path's start";
        EXPECT_EQ(Covered(ui), std::vector<tag_t>{pipe});
        EXPECT_TRUE(DSS_HILT_is_highlighted(pipe));
        return hostsim::Press::Cancel;
    });
    EXPECT_FALSE(DSS_HILT_is_highlighted(pipe));
    // Loading has written to the static remembered values, so the whole set is put back for the
    // tests that run after this one.
    OverstockUI::s_remembered = before;
}

// Where the edited overstock's points come from: points of the segment set become through points,
// a missing one its offset; an offset kept as a ratio is shown as a percentage.
TEST_F(OverstockDialog, EditingLoadsThePointsAndOffsetsAsTheSegmentSetKeepsThem) {
    const tag_t data = OfferPart(tape);
    // Both points lie on the path, at lengths 4 and 9 from its start. A point that is present must
    // be shown as a through point, even though the overstock keeps an offset of 6 as well.
    const tag_t first = host.model().point({4, 0, 0});
    const tag_t second = host.model().point({9, 0, 0});
    struct Case {
        const char* name;
        int method;
        tag_t points[2];
        bool percent;
        const char* block;   // the dimension checked
        int option;          // its location option
        tag_t throughPoint;  // its through point
        double builderValue; // the length the dimension's builder holds (without a through point)
    };
    const Case cases[] = {
        {"point to point: the start point",
         OverstockUI::PointToPoint,
         {first, second},
         false,
         "m_startPoint",
         UICOMP_ON_PATH_THROUGH_POINT,
         first,
         4},
        {"point to point: the end point",
         OverstockUI::PointToPoint,
         {first, second},
         false,
         "m_endPoint",
         UICOMP_ON_PATH_THROUGH_POINT,
         second,
         9},
        {"point and length without a point: the start offset",
         OverstockUI::PointAndLength,
         {NULL_TAG, NULL_TAG},
         false,
         "m_definingPoint",
         UICOMP_ON_PATH_LENGTH,
         NULL_TAG,
         6},
        {"an offset kept as a ratio",
         OverstockUI::Interval,
         {NULL_TAG, NULL_TAG},
         true,
         "m_startOffset",
         UICOMP_ON_PATH_PERCENTAGE,
         NULL_TAG,
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::OverstockLay lay;
        lay.method = c.method;
        // The two offsets are picked to mean the same place: 30 percent of the path's length of 20
        // is 6. The builder holds 6 either way, so only the location option can show whether the
        // ratio was recognised.
        lay.startOffset = c.percent ? 30 : 6;
        lay.offsetsArePercent = c.percent;
        lay.pieceLength = 3;
        lay.definingPoints[0] = c.points[0];
        lay.definingPoints[1] = c.points[1];
        const tag_t edited = host.overstock().lay({path.segment(0), path.segment(1)}, data, lay);
        Edit(edited, [&](hostsim::Dialog& dialog, OverstockUI&) {
            // A cast to a reference throws if the named block is no on-path dimension, so a wrong
            // block name ends the test here and not with a misleading value further on.
            auto& block = dynamic_cast<UICOMP_on_path_dim&>(dialog.child(c.block).component());
            EXPECT_EQ(block.GetLocationOption(), c.option);
            EXPECT_EQ(block.GetThroughPoint(), c.throughPoint);
            auto* builder = dynamic_cast<Routing::OnPathDimBuilder*>(block.ask_binding());
            EXPECT_TRUE(builder);
            // With a through point the dimension is checked by its option and its point; the
            // length is compared just for the cases that have no point.
            if (builder && c.throughPoint == NULL_TAG) {
                EXPECT_NEAR(builder->GetValue(), c.builderValue, 1e-9);
            }
            return hostsim::Press::Cancel;
        });
    }
}

// The host's application types map onto the "Wrap Type" options; an unknown one reads as overlap.
TEST_F(OverstockDialog, EditingMapsTheHostWrapTypeOntoTheOptions) {
    const tag_t data = OfferPart(tape);
    struct Case {
        int hostType;
        int option;
    };
    const Case cases[] = {{1, OverstockUI::OverlapSpiral},
                          {2, OverstockUI::StripedSpiral},
                          {0, OverstockUI::Spot},
                          {7, OverstockUI::OverlapSpiral}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hostType);
        hostsim::OverstockLay lay;
        // Interval, because host type 0 becomes Spot, and with the entire segments as method a
        // spot wrap would be refused and replaced before its mapping could be read.
        lay.method = OverstockUI::Interval;
        lay.pieceLength = 4;
        lay.applicationType = c.hostType;
        const tag_t edited = host.overstock().lay({path.segment(0), path.segment(1)}, data, lay);
        Edit(edited, [&](hostsim::Dialog&, OverstockUI& ui) {
            EXPECT_EQ(ui.GetWrapMethod()->ask_value(), c.option);
            return hostsim::Press::Cancel;
        });
    }
}

TEST_F(OverstockDialog, EditingASpotWrapOverTheEntireSegmentsIsRefusedAndTheWrapGoesBack) {
    const tag_t data = OfferPart(tape);
    hostsim::OverstockLay lay;
    lay.method = OverstockUI::EntireSegments;
    // Type 0 is the host's spot wrap, a combination that can exist in the model but that the
    // dialog does not take for this method.
    lay.applicationType = 0;
    const tag_t edited = host.overstock().lay({path.segment(0), path.segment(1)}, data, lay);
    // The wrap goes back to the remembered one, whatever an earlier test left remembered.
    const int remembered = OverstockUI::s_remembered.wrapType;
    // Striped is neither the refused type nor the overlap that an unknown host type falls back to,
    // so finding it afterwards shows that the remembered type was used.
    OverstockUI::s_remembered.wrapType = OverstockUI::StripedSpiral;
    Edit(edited, [&](hostsim::Dialog&, OverstockUI& ui) {
        EXPECT_EQ(ui.GetWrapMethod()->ask_value(), OverstockUI::StripedSpiral);
        // The builder must go back together with the option; otherwise the dialog would show
        // striped while Apply still laid a spot wrap.
        EXPECT_EQ(ui.GetRoutingBuilder()->GetWrapType(), OverstockUI::StripedSpiral);
        return hostsim::Press::Cancel;
    });
    OverstockUI::s_remembered.wrapType = remembered;
    const std::vector<std::string> errors = BlockErrors();
    // The message is searched for among all block errors, since this test says nothing about what
    // else loading may report.
    EXPECT_NE(std::find(errors.begin(), errors.end(), "1525262 Spot Wrap is not valid for this Method"),
              errors.end());
}

TEST_F(OverstockDialog, EditingFromThePathEndFlipsTheSwitchAndTheDimensions) {
    const tag_t data = OfferPart(tape);
    hostsim::OverstockLay lay;
    lay.method = OverstockUI::Interval;
    // Starts the segment set at the far end of the path, so its direction runs against that of the
    // path.
    lay.start = path.end();
    lay.startOffset = 2;
    lay.endOffset = 3;
    lay.pieceLength = 4;
    const tag_t edited = host.overstock().lay({path.segment(0), path.segment(1)}, data, lay);
    Edit(edited, [&](hostsim::Dialog&, OverstockUI& ui) {
        EXPECT_TRUE(ui.GetSwitchStartEnd()->ask_flipped());
        // What is measured from the set's start runs backwards along the path and is reversed. The
        // end offset counts from the set's end, which is the path's start, so it runs with the
        // path and stays as it is.
        EXPECT_TRUE(ui.GetStartOffsetBlock()->GetReversed());
        EXPECT_FALSE(ui.GetEndOffsetBlock()->GetReversed());
        EXPECT_TRUE(ui.GetDefiningPointBlock()->GetReversed());
        EXPECT_TRUE(ui.GetStartPointBlock()->GetReversed());
        EXPECT_TRUE(ui.GetEndPointBlock()->GetReversed());
        // The offsets count from the set's start, the path's end: 2 from x = 20, 3 from x = 0.
        EXPECT_NEAR(ui.GetRoutingBuilder()->GetStartOffset()->GetValue(), 2, 1e-9);
        EXPECT_NEAR(ui.GetRoutingBuilder()->GetEndOffset()->GetValue(), 3, 1e-9);
        // The handles show where the offsets really land: the start offset of 2 stands at 20 - 2 =
        // 18 and the end offset of 3 at 0 + 3 = 3. The builder's values alone would be the same
        // without the flip.
        EXPECT_NEAR(ui.GetStartOffsetBlock()->ask_handle_position().x, 18, 1e-9);
        EXPECT_NEAR(ui.GetEndOffsetBlock()->ask_handle_position().x, 3, 1e-9);
        return hostsim::Press::Cancel;
    });
}

TEST_F(OverstockDialog, EditingTicksOnlyTheStocksTheSegmentSetsOverstocksCover) {
    const tag_t data = OfferPart(tape);
    // The cable lies under both segments but is not covered by the overstock. It must be listed so
    // that the user can add it, yet unticked, unlike in a new overstock, where a stock arriving in
    // the tree is ticked.
    const tag_t cable = CoverableStock({path.segment(0), path.segment(1)}, 2.0);
    hostsim::OverstockLay lay;
    lay.covered = {pipe};
    const tag_t edited = host.overstock().lay({path.segment(0), path.segment(1)}, data, lay);
    Edit(edited, [&](hostsim::Dialog&, OverstockUI& ui) {
        std::vector<std::pair<tag_t, bool>> rows = Rows(ui);
        std::sort(rows.begin(), rows.end());
        std::vector<std::pair<tag_t, bool>> expected{{pipe, true}, {cable, false}};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(rows, expected);
        EXPECT_EQ(Covered(ui), std::vector<tag_t>{pipe});
        return hostsim::Press::Cancel;
    });
}

// --- Remembered wrap values -----------------------------------------------------------------

// Only a value the user enters becomes the number of wraps or gap distance a refused entry falls
// back to: loading an overstock (and the re-check at Apply) leaves the remembered ones.
TEST_F(OverstockDialog, LoadedWrapValuesAreNotRememberedOnlyEnteredOnes) {
    const tag_t data = OfferPart(tape);
    const OverstockUI::RememberedValues before = OverstockUI::s_remembered;
    // Chosen to differ from the 5 and 3 that the overstock below brings along, so that a value
    // remembered while loading would show.
    OverstockUI::s_remembered.numberOfWraps = 2;
    OverstockUI::s_remembered.gapDistance = 1;
    hostsim::OverstockLay lay;
    lay.method = OverstockUI::Interval;
    lay.pieceLength = 4;
    lay.applicationType = 0;
    lay.numberOfWraps = 5;
    lay.gapDistance = 3;
    const tag_t edited = host.overstock().lay({path.segment(0), path.segment(1)}, data, lay);
    Edit(edited, [&](hostsim::Dialog&, OverstockUI& ui) {
        EXPECT_DOUBLE_EQ(ui.GetNumberOfWrapsBlock()->ask_value(), 5);
        EXPECT_DOUBLE_EQ(ui.GetGapDistanceBlock()->ask_value(), 3);
        return hostsim::Press::Cancel;
    });
    // This holds for these two values and not for the wrap values in general: loading an overstock
    // does remember its overlap percentage.
    EXPECT_DOUBLE_EQ(OverstockUI::s_remembered.numberOfWraps, 2);
    EXPECT_DOUBLE_EQ(OverstockUI::s_remembered.gapDistance, 1);
    const std::vector<tag_t> preselected{path.segment(0), path.segment(1)};
    // The second dialog puts the remembered value to use. Its refused entry of 0.5 must fall back
    // to the 2 from before the edit; had loading overwritten it, the field would show 5.
    Run(
        [&](hostsim::Dialog& dialog, OverstockUI& ui) {
            dialog.child("m_applicationMethod").choose(OverstockUI::Interval);
            dialog.child("m_wrapMethod").choose(OverstockUI::Spot);
            dialog.child("m_numberOfWraps").type(0.5);
            EXPECT_DOUBLE_EQ(ui.GetNumberOfWrapsBlock()->ask_value(), 2) << "not the loaded 5";
            return hostsim::Press::Cancel;
        },
        nullptr, &preselected);
    OverstockUI::s_remembered = before;
}

// --- Rotation handle ------------------------------------------------------------------------

// The rotation handle stands at the start of the longest path, its axis pointing out of the path
// there (as a port's would), on a line as on an arc; without a path only its first part shows.
TEST_F(OverstockDialog, TheRotationHandleStandsAtTheLongestPathsStartPointingOutOfIt) {
    OfferPart(tape);
    // Only 5 long against the other path's 20, and it comes first in the preselection below, so a
    // dialog that simply took the first path would put the handle at the wrong place.
    const hostsim::Path shorter = host.model().linearPath({{0, 50, 0}, {5, 50, 0}});
    // A quarter circle from (0, 40) to (-10, 30), setting off along -X.
    const tag_t arc = host.model().arc(host.model().controlPoint({0, 40, 0}),
                                       host.model().controlPoint({-10, 30, 0}), {0, 30, 0});
    struct Case {
        const char* name;
        std::vector<tag_t> preselected;
        Math::Point3 origin;
        Math::Vector3 axis;
    };
    // The axis points against the direction in which the path sets off. The line leaves (0, 0)
    // along +X, which gives -X; the arc leaves (0, 40) along -X, which gives +X. Taking the arc's
    // chord for its direction would give a slanted axis.
    const Case cases[] = {
        {"a line", {path.segment(0)}, {0, 0, 0}, {-1, 0, 0}},
        {"the longest of two paths",
         {shorter.segment(0), path.segment(0), path.segment(1)},
         {0, 0, 0},
         {-1, 0, 0}},
        {"an arc", {arc}, {0, 40, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run(
            [&](hostsim::Dialog&, OverstockUI& ui) {
                UICOMP_angular_dim* rotation = ui.GetRotationValue();
                Math::Vector3 up;
                // The zero direction of the handle is the up vector that the host computes for a
                // port with this axis, so the angle shown here counts from the same reference as
                // at a port.
                ROUTE_compute_port_up_vector(&c.axis, &up);
                for (int i = 0; i < 3; ++i) {
                    EXPECT_NEAR((&rotation->ask_position().x)[i], (&c.origin.x)[i], 1e-9) << i;
                    EXPECT_NEAR((&rotation->ask_axis().x)[i], (&c.axis.x)[i], 1e-9) << i;
                    EXPECT_NEAR((&rotation->ask_reference().x)[i], (&up.x)[i], 1e-9) << i;
                }
                EXPECT_DOUBLE_EQ(rotation->ask_handle_value(), 1.0);
                EXPECT_EQ(rotation->ask_handle_style(), 8);
                EXPECT_TRUE(rotation->ask_handle_visibility(0));
                EXPECT_TRUE(rotation->ask_handle_visibility(1));
                return hostsim::Press::Cancel;
            },
            nullptr, &c.preselected);
    }
    // With nothing preselected there is no start to stand at, so the part of the handle numbered 1
    // must be hidden while part 0 remains.
    Run([&](hostsim::Dialog&, OverstockUI& ui) {
        EXPECT_TRUE(ui.GetRotationValue()->ask_handle_visibility(0));
        EXPECT_FALSE(ui.GetRotationValue()->ask_handle_visibility(1)) << "no path";
        return hostsim::Press::Cancel;
    });
}

// --- Sensitivity ----------------------------------------------------------------------------

TEST_F(OverstockDialog, WithoutAPathTheMethodsAndTheCoverableStocksWait) {
    OfferPart(tape);
    Run([&](hostsim::Dialog& dialog, OverstockUI& ui) {
        // The list needs one common pointer type, and the getters return different block classes,
        // hence the casts.
        for (UICOMP* member :
             {static_cast<UICOMP*>(ui.GetApplicationMethod()), static_cast<UICOMP*>(ui.GetGapBlock()),
              static_cast<UICOMP*>(ui.GetCoverableStock())})
            EXPECT_FALSE(member->ask_sensitivity()) << member->ask_title().str();
        EXPECT_FALSE(ui.GetStartPLHandle()->GetPointHandle()->ask_visibility());
        EXPECT_FALSE(ui.GetEndPLHandle()->GetPointHandle()->ask_visibility());
        // A single pick is enough to open all three members. The same members are checked before
        // and after, so one that was sensitive from the beginning, or that stays locked, is
        // caught.
        EXPECT_TRUE(dialog.child("m_segmentCollector").child("m_routingObjects").pick(path.segment(0)));
        for (UICOMP* member :
             {static_cast<UICOMP*>(ui.GetApplicationMethod()), static_cast<UICOMP*>(ui.GetGapBlock()),
              static_cast<UICOMP*>(ui.GetCoverableStock())})
            EXPECT_TRUE(member->ask_sensitivity()) << member->ask_title().str();
        return hostsim::Press::Cancel;
    });
}

TEST_F(OverstockDialog, SpotWrapOfOnePieceTakesThePartWidthBetweenItsHandles) {
    OfferPart(tape);
    const std::vector<tag_t> preselected{path.segment(0), path.segment(1)};
    Run(
        [&](hostsim::Dialog& dialog, OverstockUI& ui) {
            // Method, meaning of the point and position are set before the spot wrap, so that the
            // change of wrap type alone is what sets the piece length and moves the end handle.
            dialog.child("m_applicationMethod").choose(OverstockUI::PointAndLength);
            dialog.child("m_pointDefines").choose(OverstockUI::DefinesStart);
            dialog.child("m_definingPoint").type(5);
            dialog.child("m_wrapMethod").choose(OverstockUI::Spot);
            EXPECT_DOUBLE_EQ(ui.GetPieceLengthBlock()->ask_value(), tape.width);
            EXPECT_FALSE(ui.GetPieceLengthBlock()->ask_sensitivity());
            Math::Point3 start, end;
            ui.GetStartPLHandle()->AskPosition(&start);
            ui.GetEndPLHandle()->AskPosition(&end);
            EXPECT_NEAR(start.x, 5, 1e-9) << "the piece starts at the defining point";
            // The end handle follows from the width just taken over: it stands one part width
            // beyond the defining point at 5. It would lag behind if only the number in the field
            // had changed.
            EXPECT_NEAR(end.x, 5 + tape.width, 1e-9);
            return hostsim::Press::Cancel;
        },
        nullptr, &preselected);
}

// --- The coverable-stocks tree --------------------------------------------------------------

TEST_F(OverstockDialog, TheTreeNamesEachStockAndItsRouteLevel) {
    OfferPart(tape);
    const std::vector<tag_t> preselected{path.segment(0)};
    Run(
        [&](hostsim::Dialog&, OverstockUI& ui) {
            const ROUTE_EASYTL_app* tree = ui.GetTreeApp();
            EXPECT_EQ(tree->Columns().size(), 2u);
            EXPECT_EQ(tree->Columns().front().title.str(), "Stock");
            EXPECT_EQ(tree->Columns().back().width, 100);
            const ROUTE_EASYTL_app::Node* row = tree->FindNode(pipe);
            // The row is read further down, so a missing one is reported and the lambda left at
            // once; a fatal assertion is no option in a lambda with a return value.
            if (!row) {
                ADD_FAILURE() << "the pipe has no row";
                return hostsim::Press::Cancel;
            }
            // The host allocates this text, so it is copied into a string before SM_free releases
            // it. A null answer becomes an empty string, which the check that follows then
            // reports.
            char* tile = ROUTE_ask_object_tile(pipe);
            const std::string level = tile ? tile : "";
            SM_free(tile);
            EXPECT_FALSE(level.empty());
            EXPECT_EQ(row->columns,
                      (std::vector<UString>{Routing::CommonStockUtils::AskStockName(pipe), UString(level)}));
            // Both columns are checked for being non-empty, because the comparison above would
            // also hold if the tree and the expected values were empty alike.
            EXPECT_FALSE(row->columns[0].empty());
            return hostsim::Press::Cancel;
        },
        nullptr, &preselected);
}

// A row the tree refuses leaves its stock out: neither listed nor covered nor highlighted.
TEST_F(OverstockDialog, AStockTheTreeRefusesARowIsNotCovered) {
    OfferPart(tape);
    const std::vector<tag_t> preselected{path.segment(0)};
    Run(
        [&](hostsim::Dialog& dialog, OverstockUI& ui) {
            EXPECT_EQ(Covered(ui), std::vector<tag_t>{pipe});
            // The failure is armed once the dialog already covers the pipe. The change of wrap
            // type then rebuilds the tree, and the pipe has to disappear from a list it was in
            // before.
            host.failures().failNext("UI_ROUTE_add_node_to_easytl", 1);
            dialog.child("m_wrapMethod").choose(OverstockUI::StripedSpiral);
            EXPECT_TRUE(Rows(ui).empty());
            int index = 0;
            // The dialog keeps a list of its own beside the rows of the tree. It is asked directly
            // here, since a stock left in it without a row could be covered unseen.
            EXPECT_FALSE(ui.FindListedStock(pipe, &index));
            EXPECT_TRUE(Covered(ui).empty());
            EXPECT_FALSE(DSS_HILT_is_highlighted(pipe));
            return hostsim::Press::Cancel;
        },
        nullptr, &preselected);
}

namespace {

// Generated setters of the listed stocks, under each name the glue would give them.
template <class T> constexpr bool kSetsLength = requires(T& dialog) { dialog.SetNumStocks(0); };
// The class is a template parameter so that a missing setter makes the requirement false. Naming
// the dialog class directly in a requires expression outside a template would be a compile error
// instead.
template <class T> constexpr bool kSetsElement = requires(T& dialog, tag_t s) { dialog.SetStockAt(0, s); };
template <class T> constexpr bool kSetsByName = requires(T& dialog, tag_t s) { dialog.SetStocks(0, s); };
// True if even one of the three names exists, so the test fails whichever form of setter is added.
template <class T>
constexpr bool kHasListedStockSetters = kSetsLength<T> || kSetsElement<T> || kSetsByName<T>;

// Copies the dialog's answer into a vector. The array belongs to the caller, who releases it with
// SM_free once the copy is made; with a count of 0 the vector is empty.
std::vector<tag_t> Listed(OverstockUI& dialog) {
    int count = 0;
    tag_t* stocks = nullptr;
    dialog.AskListedStocks(&count, &stocks);
    std::vector<tag_t> listed(stocks, stocks + count);
    SM_free(stocks);
    return listed;
}

} // namespace

// The listed stocks are the dialog's own: the object model holds them without setters, and the
// dialog's operations keep them a list of distinct stocks in the order they came.
TEST_F(OverstockDialog, TheListedStocksHaveNoSettersAndKeepTheOrderTheyCameIn) {
    EXPECT_FALSE(kHasListedStockSetters<OverstockUI>);
    OfferPart(tape);
    const tag_t cable = CoverableStock({path.segment(0)}, 2.0);
    const tag_t hose = CoverableStock({path.segment(1)}, 3.0);
    Run([&](hostsim::Dialog&, OverstockUI& ui) {
        // Starts from an empty list, so that what follows holds the stocks added here and no
        // others.
        ui.ClearListedStocks();
        // Adding the cable a second time changes nothing, and NULL_TAG is not taken in, so five
        // calls leave three stocks: cable, pipe, hose. The repeated cable keeps its first place
        // and does not move to the end.
        for (tag_t stock : {cable, pipe, cable, NULL_TAG, hose})
            ui.AddListedStock(stock);
        EXPECT_EQ(Listed(ui), (std::vector<tag_t>{cable, pipe, hose}));
        EXPECT_EQ(ui.GetNumStocks(), 3);
        // Removing from the middle closes the gap: the hose moves from index 2 to index 1, which
        // the lookup below confirms.
        ui.RemoveListedStock(pipe);
        EXPECT_EQ(Listed(ui), (std::vector<tag_t>{cable, hose}));
        int index = -1;
        EXPECT_TRUE(ui.FindListedStock(hose, &index));
        EXPECT_EQ(index, 1);
        ui.ClearListedStocks();
        EXPECT_TRUE(Listed(ui).empty());
        // A failed lookup writes -1 and does not leave the index alone. It still held 1 from the
        // lookup before, so a caller that ignored the answer would otherwise point at some other
        // stock.
        EXPECT_FALSE(ui.FindListedStock(cable, &index));
        EXPECT_EQ(index, -1);
        return hostsim::Press::Cancel;
    });
}

// --- Cover property and qualification -------------------------------------------------------

TEST_F(OverstockDialog, TheCoverPropertyComesFromTheOverstockTheSectionOrTheStockData) {
    const tag_t data = OfferPart(tape);
    hostsim::OverstockLay refusing;
    // An overstock keeps the property the other way round, as a flag that refuses cover, so
    // setting it must make the answer false.
    refusing.noCoverFlag = true;
    const tag_t coveringOverstock = host.overstock().lay({path.segment(0)}, data);
    const tag_t refusingOverstock = host.overstock().lay({path.segment(1)}, data, refusing);
    const tag_t refusingSection = CoverableStock({path.segment(0)}, 2.0);
    host.overstock().setSectionCoverFlag(refusingSection, false);
    hostsim::OverstockPart sleeve;
    sleeve.partName = "SLEEVE";
    const tag_t agreeingData = host.overstock().data(sleeve);
    // Two sections that both refuse give one clear answer of false. The other stock data below has
    // one of each, which has no common answer and is reported as mixed.
    host.overstock().setStockDataSections(agreeingData, {false, false});
    const tag_t fromAgreeing = host.model().stock({path.segment(1)});
    host.stock().layFrom(fromAgreeing, agreeingData);
    hostsim::OverstockPart mixedPart;
    mixedPart.partName = "MIXED";
    const tag_t mixedData = host.overstock().data(mixedPart);
    host.overstock().setStockDataSections(mixedData, {true, false});
    const tag_t fromMixed = host.model().stock({path.segment(1)});
    host.stock().layFrom(fromMixed, mixedData);
    struct Case {
        const char* name;
        tag_t stock;
        bool flag;
        bool mixed;
    };
    const Case cases[] = {
        {"an overstock: the negation of its flag", coveringOverstock, true, false},
        {"an overstock that refuses cover", refusingOverstock, false, false},
        {"a stock's own section", pipe, true, false},
        {"a stock's own section refusing cover", refusingSection, false, false},
        {"the sections of its stock data agreeing", fromAgreeing, false, false},
        {"the sections of its stock data disagreeing", fromMixed, false, true},
    };
    Run([&](hostsim::Dialog&, OverstockUI& ui) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Starts as the opposite of what is expected, so that the check passes only if the
            // call wrote the value in both directions.
            bool mixed = !c.mixed;
            EXPECT_EQ(ui.AskStockCoverFlag(c.stock, &mixed), c.flag);
            EXPECT_EQ(mixed, c.mixed);
        }
        struct Common {
            const char* name;
            std::vector<tag_t> stocks;
            bool answered;
            bool flag;
        };
        // Mixed counts as disagreement even for a single stock. An empty list is no disagreement:
        // it is answered, with the flag false, although the flag was set to true beforehand.
        const Common commons[] = {
            {"agreeing", {pipe, coveringOverstock}, true, true},
            {"disagreeing", {pipe, refusingSection}, false, false},
            {"one mixed", {fromMixed}, false, false},
            {"none (checking off): nothing disagrees", {}, true, false},
        };
        for (const Common& c : commons) {
            SCOPED_TRACE(c.name);
            bool flag = !c.flag;
            EXPECT_EQ(ui.AskCoveredStocksCoverFlag(c.stocks, &flag), c.answered);
            // The flag has a meaning only when there is a common answer, so it is not compared for
            // the lists that have none.
            if (c.answered) {
                EXPECT_EQ(flag, c.flag);
            }
        }
        EXPECT_TRUE(ui.AllSegmentsHaveStock({path.segment(0), path.segment(1)}));
        const tag_t bare = host.model().linearPath({{0, 60, 0}, {5, 60, 0}}).segment(0);
        // One segment without stock is enough for a no, even though the other one carries some.
        // This is what separates the bare-segment cases in the qualification test above.
        EXPECT_FALSE(ui.AllSegmentsHaveStock({path.segment(0), bare}));
        return hostsim::Press::Cancel;
    });
}

TEST_F(OverstockDialog, AnOverstockIsOrCoversOnlyItselfAndWhatItLiesOver) {
    const tag_t data = OfferPart(tape);
    // Lies on the same segment as the overstock but is left out of its covered stocks, so sharing
    // a segment must not count as being covered.
    const tag_t cable = CoverableStock({path.segment(0)}, 2.0);
    const tag_t laid = host.overstock().lay({path.segment(0)}, data, {.covered = {pipe}});
    struct Case {
        const char* name;
        tag_t overstock;
        tag_t stock;
        bool answer;
    };
    // The last row passes the same stock twice and still expects no: being equal is not enough,
    // the first stock has to be an overstock.
    const Case cases[] = {
        {"itself", laid, laid, true},
        {"a stock it covers", laid, pipe, true},
        {"a stock it lies beside", laid, cable, false},
        {"a plain stock is no overstock", pipe, pipe, false},
    };
    Run([&](hostsim::Dialog&, OverstockUI& ui) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(ui.OverstockIsOrCoversStock(c.overstock, c.stock), c.answer);
        }
        return hostsim::Press::Cancel;
    });
}

TEST_F(OverstockDialog, OnlyPiggyBackSegmentsBringTheCurvesTheyFollow) {
    OfferPart(tape);
    const hostsim::Path guide = host.model().linearPath({{0, 70, 0}, {10, 70, 0}});
    const hostsim::Path riding = host.model().linearPath({{0, 80, 0}, {10, 80, 0}, {20, 80, 0}});
    // Of the three segments passed below just this one follows a curve. The other riding segment
    // and the pipe's own must add nothing, not even a null entry, so the result is the single
    // guide segment.
    host.overstock().setPiggyBack(riding.segment(0), guide.segment(0));
    Run([&](hostsim::Dialog&, OverstockUI& ui) {
        std::vector<tag_t> curves;
        ui.CollectFollowedCurves({riding.segment(0), riding.segment(1), path.segment(0)}, &curves);
        EXPECT_EQ(curves, std::vector<tag_t>{guide.segment(0)});
        return hostsim::Press::Cancel;
    });
}

// A segment set that keeps no offset loads as none.
TEST_F(OverstockDialog, EditingASegmentSetWithoutOffsetsLoadsThemAsNone) {
    const tag_t data = OfferPart(tape);
    hostsim::OverstockLay lay;
    lay.method = OverstockUI::Interval;
    // An offset of -1 makes the lay leave out the offset altogether. The two assertions below
    // confirm that the segment set has no expression for either, so the test does not quietly load
    // an offset of 0 instead.
    lay.startOffset = -1;
    lay.endOffset = -1;
    lay.pieceLength = 4;
    const tag_t edited = host.overstock().lay({path.segment(0), path.segment(1)}, data, lay);
    const tag_t set = host.overstock().segmentSet(edited);
    ASSERT_EQ(ROUTE_ask_segment_set_start_offset_exp(set), NULL_TAG);
    ASSERT_EQ(ROUTE_ask_segment_set_end_offset_exp(set), NULL_TAG);
    Edit(edited, [&](hostsim::Dialog&, OverstockUI& ui) {
        // A missing offset must come up as an ordinary length of 0, which the user can type over,
        // and not as a percentage or as the -1 that the overstock was laid with.
        EXPECT_EQ(ui.GetStartOffsetBlock()->GetLocationOption(), UICOMP_ON_PATH_LENGTH);
        EXPECT_NEAR(ui.GetRoutingBuilder()->GetStartOffset()->GetValue(), 0, 1e-9);
        EXPECT_NEAR(ui.GetRoutingBuilder()->GetEndOffset()->GetValue(), 0, 1e-9);
        return hostsim::Press::Cancel;
    });
}
