// "Overstock": its set-up, the builder it drives, preselection and picks, the method layout, the
// anchor list, and what OK, Apply and Cancel leave.
#include "OverstockUIFixture.hpp"

#include "RoutingUI_PathStockPreference.hpp"
#include "fixtures/JournalText.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "geom/Display.hpp"
#include "part/UserObjectName.hpp"
#include "routing/Route.hpp"

#include <algorithm>

using namespace Velt;
using overstock_fixture::OverstockDialog;
using RoutingUI::OverstockUI;
using RoutingUI::PathStockPreference;

namespace {

using fixtures::ShowTexts;

std::vector<UICOMP*> Members(UICOMP* group) { return static_cast<UICOMP_group*>(group)->ask_members(); }

// "Point to Point" with the builder's points at start and end. Typed points keep the minimum width
// between them; the builder's values need not.
std::function<void(hostsim::Dialog&)> PointsAt(double start, double end) {
    return [=](hostsim::Dialog& dialog) {
        dialog.child("m_applicationMethod").choose(OverstockUI::PointToPoint);
        auto& ui = static_cast<OverstockUI&>(dialog.component());
        ui.SetStartPointValue(start, 0);
        ui.SetEndPointValue(end, 0);
    };
}

} // namespace

TEST_F(OverstockDialog, OpensWithItsBuilderBlocksAndGroups) {
    Run([&](hostsim::Dialog&, OverstockUI& ui) {
        EXPECT_EQ(ui.ask_title().str(), "Overstock");
        EXPECT_EQ(
            ShowTexts(ui.GetApplicationMethod()->ask_options()),
            (std::vector<std::string>{"Entire Segments", "Interval", "Point to Point", "Point and Length"}));
        EXPECT_EQ(
            ShowTexts(ui.GetApplicationMethod()->ask_option_icons()),
            (std::vector<std::string>{"rt_select_path", "ffsect_five_points", "twopoints", "arclength_dim"}));
        EXPECT_EQ(ShowTexts(ui.GetWrapMethod()->ask_options()),
                  (std::vector<std::string>{"Overlap Spiral", "##06Spot", "Striped Spiral"}));
        EXPECT_EQ(ShowTexts(ui.GetPointDefines()->ask_options()),
                  (std::vector<std::string>{"##65Start", "Middle", "##49End"}));
        EXPECT_EQ(ShowTexts(ui.GetStockAnchorIndex()->ask_options()), std::vector<std::string>{"<None>"});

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
    const auto created = host.journal().calls("Routing.RouteManager", "CreateOverstockBuilder");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].args[1], JAM::Value(JAM::TagValue{NULL_TAG})) << "nothing is edited";
}

TEST_F(OverstockDialog, FailedBuilderCreationRaisesCreateOverstockBuilderFailed) {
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
    EXPECT_EQ(host.framework().openDialogs(), 0u);
}

// What the preselection brings into the segment pick and the covered stocks.
TEST_F(OverstockDialog, PreselectionBecomesTheSelectionAndTheCoveredStocks) {
    const tag_t data = OfferPart(tape);
    const hostsim::Path other = host.model().linearPath({{0, 30, 0}, {10, 30, 0}});
    const tag_t otherPipe = CoverableStock({other.segment(0)});
    const tag_t laid = host.overstock().lay({path.segment(0), path.segment(1)}, data, {.covered = {pipe}});
    const tag_t body = host.model().stockBodies(pipe)[0];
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
        Run(
            [&](hostsim::Dialog&, OverstockUI& ui) {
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
    const hostsim::Path more = host.model().linearPath({{0, 20, 0}, {10, 20, 0}, {20, 20, 0}, {30, 20, 0}});
    host.model().setFold(more.segment(0), true);
    const tag_t folded = host.model().stock({more.segment(0)});
    const tag_t laid = host.overstock().lay({path.segment(0)}, data);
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
        EXPECT_TRUE(dialog.child("m_segmentCollector")
                        .child("m_routingObjects")
                        .pick(host.model().stockBodies(pipe)[1]));
        EXPECT_EQ(ui.GetRoutingBuilder()->GetSegmentCollector()->GetObjects(),
                  (std::vector<tag_t>{path.segment(0), path.segment(1)}));
        return hostsim::Press::Cancel;
    });
}

TEST_F(OverstockDialog, TwoPathsLeaveOnlyEntireSegmentsWithOneMessage) {
    OfferPart(tape);
    const hostsim::Path other = host.model().linearPath({{0, 30, 0}, {10, 30, 0}});
    CoverableStock({other.segment(0)});
    const std::vector<tag_t> preselected{path.segment(0)};
    Run(
        [&](hostsim::Dialog& dialog, OverstockUI& ui) {
            dialog.child("m_applicationMethod").choose(OverstockUI::Interval);
            EXPECT_TRUE(dialog.child("m_segmentCollector").child("m_routingObjects").pick(other.segment(0)));
            EXPECT_EQ(ui.GetRoutingBuilder()->GetPaths().size(), 2u);
            EXPECT_EQ(ui.GetApplicationMethod()->ask_value(), OverstockUI::EntireSegments);
            for (int method : {OverstockUI::Interval, OverstockUI::PointToPoint, OverstockUI::PointAndLength})
                EXPECT_FALSE(ui.GetApplicationMethod()->ask_option_sensitivity(method)) << method;
            EXPECT_TRUE(dialog.child("m_segmentCollector").child("m_routingObjects").pick(path.segment(1)));
            return hostsim::Press::Cancel;
        },
        nullptr, &preselected);
    const std::vector<std::string> shown = Shown("display");
    EXPECT_EQ(std::count(shown.begin(), shown.end(),
                         std::string("Multiple paths selected:\nOnly Entire Segments method is available.")),
              1);
}

// Which members of "Application Method" each method shows.
TEST_F(OverstockDialog, EachMethodShowsItsOwnFields) {
    OfferPart(tape);
    const std::vector<tag_t> preselected{path.segment(0), path.segment(1)};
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
                EXPECT_EQ(ui.GetWrapMethod()->ask_option_sensitivity(OverstockUI::Spot),
                          c.method == OverstockUI::Interval || c.method == OverstockUI::PointAndLength);
                EXPECT_EQ(ui.GetSwitchStartEnd()->GetWithHandle(), c.method != OverstockUI::EntireSegments);
            }
            return hostsim::Press::Cancel;
        },
        nullptr, &preselected);
}

TEST_F(OverstockDialog, LeavingIntervalForEntireSegmentsTurnsASpotWrapIntoOverlapSpiral) {
    OfferPart(tape);
    const std::vector<tag_t> preselected{path.segment(0), path.segment(1)};
    Run(
        [&](hostsim::Dialog& dialog, OverstockUI& ui) {
            dialog.child("m_applicationMethod").choose(OverstockUI::Interval);
            dialog.child("m_wrapMethod").choose(OverstockUI::Spot);
            EXPECT_EQ(ui.GetRoutingBuilder()->GetWrapType(), OverstockUI::Spot);
            dialog.child("m_applicationMethod").choose(OverstockUI::EntireSegments);
            EXPECT_EQ(ui.GetRoutingBuilder()->GetWrapType(), OverstockUI::OverlapSpiral);
            EXPECT_TRUE(BlockErrors().empty()) << "the switch is no refusal";
            return hostsim::Press::Cancel;
        },
        nullptr, &preselected);
}

// --- Anchors --------------------------------------------------------------------------------

TEST_F(OverstockDialog, UnnamedAnchorsAreNamedInTheModelAndKeepTheirNamesAfterCancel) {
    tape.anchors = {"", "TOP", "", ""};
    const tag_t data = OfferPart(tape);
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
    struct Case {
        const char* name;
        std::string preferred;
        int selected;
        std::string sent;
    };
    const Case cases[] = {
        {"the preferred anchor", "CENTER", 2, "CENTER"},
        {"no anchor matches the preference", "BOTTOM", 0, ""},
    };
    const std::vector<tag_t> preselected{path.segment(0)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.overstock().setPreferredAnchor(c.preferred);
        host.journal().clear();
        Run(
            [&](hostsim::Dialog& dialog, OverstockUI& ui) {
                EXPECT_EQ(ui.GetStockAnchorIndex()->ask_value(), c.selected);
                EXPECT_EQ(ui.GetRoutingBuilder()->GetAnchorIndex(), c.selected);
                EXPECT_EQ(ui.GetRoutingBuilder()->GetAnchorName(), c.sent);
                dialog.child("m_stockAnchorIndex").choose(3);
                EXPECT_EQ(ui.GetRoutingBuilder()->GetAnchorIndex(), 3);
                EXPECT_EQ(ui.GetRoutingBuilder()->GetAnchorName(), "RIGHT");
                dialog.child("m_stockAnchorIndex").choose(0);
                EXPECT_EQ(ui.GetRoutingBuilder()->GetAnchorName(), "");
                return hostsim::Press::Cancel;
            },
            nullptr, &preselected);
        const auto names = host.journal().calls("Routing.OverstockBuilder", "SetAnchorName");
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.back().args[1], JAM::Value(std::string("")));
    }
}

// --- OK, Apply, Cancel ----------------------------------------------------------------------

// A part chosen in the stock block after the picks reaches the dialog through the block's own
// report: a stock part is told off, an overstock part fills the coverable stocks.
TEST_F(OverstockDialog, APartChosenInTheStockBlockAfterThePicksReachesTheDialog) {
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
        const std::size_t errorsBefore = BlockErrors().size();
        Run([&](hostsim::Dialog& dialog, OverstockUI& ui) {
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
            EXPECT_EQ(Covered(ui).size(), c.rows.size());
            return hostsim::Press::Cancel;
        });
    }
}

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
            EXPECT_EQ(ui.on_apply(), 1);
            return hostsim::Press::Cancel;
        },
        nullptr, &preselected);
    EXPECT_EQ(Shown("error"), std::vector<std::string>{"Must select an overstock to assign."});
}

TEST_F(OverstockDialog, PointToPointOffersOkOnlyWhileThePointsAreAMinimumWidthApart) {
    OfferPart(tape);
    const std::vector<tag_t> preselected{path.segment(0)};
    Run(
        [&](hostsim::Dialog& dialog, OverstockUI&) {
            EXPECT_TRUE(dialog.okay()) << "Entire Segments";
            PointsAt(5, 6.5)(dialog);
            EXPECT_FALSE(dialog.okay());
            PointsAt(5, 7)(dialog);
            EXPECT_TRUE(dialog.okay()) << "exactly the minimum width apart";
            return hostsim::Press::Cancel;
        },
        nullptr, &preselected);
}

TEST_F(OverstockDialog, ApplyRefusesWithTheTextOfWhatIsWrong) {
    struct Case {
        const char* name;
        bool offerPart;
        std::vector<tag_t> preselected;
        std::function<void(hostsim::Dialog&)> act;
        const char* text;
    };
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.offerPart)
            OfferPart(tape);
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
        EXPECT_EQ(boxes, std::vector<std::string>{c.text});
        EXPECT_EQ(host.journal().count("Builder", "Commit"), 0u);
    }
}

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
    EXPECT_FALSE(DSS_HILT_is_highlighted(pipe));
    EXPECT_TRUE(host.overstock().temporaryOverstocks().empty());
}

TEST_F(OverstockDialog, CancelLeavesTheModelAsItWasAndNothingHighlighted) {
    tape.anchors = {"TOP"};
    OfferPart(tape);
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
