// "Filler Stock": its set-up, the builder it starts from the preselection or an edited filler
// stock, the segment filter, the refusal of a stock that is not filler, and what OK and Cancel
// leave in the model.
#include "RoutingUI_FillerStockUI.hpp"
#include "RoutingUI_PathStockPreference.hpp"
#include "RoutingUI_RouteSSHandler.hpp"
#include "StockDialogTexts.hpp"
#include "control/hostsim.hpp"
#include "fixtures/BlockOptions.hpp"
#include "fixtures/CommandFailures.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "fixtures/PickOffers.hpp"
#include "geom/Display.hpp"
#include "routing/FillerStockBuilder.hpp"
#include "routing/Route.hpp"
#include "routing/StockData.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace Velt;
using RoutingUI::FillerStockUI;
using RoutingUI::PathStockPreference;
using stock_texts::Property;
using stock_texts::Shown;

namespace {

// Two segments along X carrying a pipe, a third one apart; a filler part that the stock block's
// "Preferred Stock" chooses.
class FillerStockDialog : public ::testing::Test {
protected:
    // The members below call the host in their initialisers, and C++ initialises members in the
    // order they are declared, so the host has to stay first.
    hostsim::Host host;
    hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    hostsim::Path apart = host.model().linearPath({{0, 20, 0}, {10, 20, 0}});
    // An ordinary stock, laid with no kind given. It puts a stock body on the path that the
    // segment pick has to refuse and the stock block's pick can take.
    tag_t pipe = host.model().stock({path.segment(0), path.segment(1)});

    // Builds the characteristics by which the tests tell one part from another: the name plus a
    // single marker pair. The filler carries BUNDLE_FILLER = TRUE, while the parts to be refused
    // carry STOCK_TYPE = OVERSTOCK or STOCK.
    static Routing::CharxMap Part(const char* name, const char* marker, const char* value) {
        using Value = Routing::RouteCharacteristicValue;
        Routing::CharxMap charx;
        charx[UString("PART_NAME")] = Value(UString(name));
        charx[UString(marker)] = Value(UString(value));
        return charx;
    }
    Routing::CharxMap filler = Part("FILLER_5", "BUNDLE_FILLER", "TRUE");
    // Initialised from the filler above, so it must stay below it. A stock laid by the dialog is
    // compared with this tag to show that it came from the offered part.
    tag_t fillerData = host.stock().data(filler, ROUTE_cross_section::Circle(5), "FILLER_5");

    // The stock block starts on "Preferred Stock" offering the part (filler item kind 2).
    void Offer(const Routing::CharxMap& part, int method = PathStockPreference::PreferredStock) {
        // This changes the host and not an open dialog, so the tests call it before Run. A test
        // that skips it has no stock offered and finds OK refused.
        host.stock().setPreferred(2, part);
        host.stock().setInitialMethod(method);
    }
    // A filler stock laid from the filler part on the segments.
    tag_t LaidFiller(const std::vector<tag_t>& segments) {
        // The stock is first made with the filler's cross section, a circle of 5, and then tied to
        // the filler data, so it stands in the model as an earlier run of the dialog would have
        // left it.
        const tag_t laid =
            host.model().stock(segments, ROUTE_cross_section::Circle(5), Routing::StockKind::Filler);
        host.stock().layFrom(laid, fillerData);
        return laid;
    }
    // Asks for all stocks on the segment and keeps those that are fillers, so the ordinary pipe on
    // the same segment is not counted. The tags are copied out before the host's array is freed,
    // and a segment without stocks gives an empty vector.
    std::vector<tag_t> FillersOn(tag_t segment) {
        int count = 0;
        tag_t* stocks = nullptr;
        ROUTE_ask_segment_all_stocks(segment, &count, &stocks);
        std::vector<tag_t> found;
        for (int i = 0; i < count; ++i)
            if (Geom::Find<ROUTE_filler>(stocks[i]))
                found.push_back(stocks[i]);
        SM_free(stocks);
        return found;
    }

    using Script = std::function<hostsim::Press(hostsim::Dialog&, FillerStockUI&)>;
    // Queues the script under the dialog's name first and opens the dialog afterwards, because the
    // script is what presses OK or Cancel. The preselected set is handed on by pointer, not
    // copied, so a caller can see afterwards whether the dialog emptied it.
    int Run(const Script& script, void* initObject = nullptr, std::set<tag_t>* preselected = nullptr,
            bool edit = false) {
        host.user().next(FillerStockUI::kFullName, [&](hostsim::Dialog& dialog) {
            // The cast holds because the script is queued under this dialog's own name. The lambda
            // keeps the script by reference, so it is valid only while Run is still on the stack.
            return script(dialog, static_cast<FillerStockUI&>(dialog.component()));
        });
        // The flag chooses nothing but the framework call; the object goes along either way. The
        // Cancel test uses this to hand an existing filler to the create command.
        return edit ? host.framework().editWithUndoCommand(FillerStockUI::kFullName, initObject, preselected)
                    : host.framework().createCommand(FillerStockUI::kFullName, initObject, preselected);
    }
};

} // namespace

// Checks the dialog as it opens with neither preselection nor offered stock, then reads the
// journal for how the builder was asked for.
TEST_F(FillerStockDialog, OpensWithItsBlocksOnAFillerStockBuilder) {
    Run([&](hostsim::Dialog&, FillerStockUI& ui) {
        EXPECT_EQ(ui.ask_title().str(), "Filler Stock");
        RoutingUI::RouteObjectCollector* segments = ui.GetRouteSelection();
        EXPECT_TRUE(segments->ask_with_group());
        EXPECT_EQ(Property(segments, "Title").str(), "##11Segments");
        EXPECT_EQ(Property(segments, "Selection Label").str(), "Select Routing Segments");
        EXPECT_EQ(segments->GetRoutingObjects()->ask_tooltip_string().str(), "Routing Segments");
        EXPECT_EQ(Property(segments, "Selection Cue").str(), "Select segments to assign stock to");
        EXPECT_TRUE(segments->GetRoutingObjects()->ask_secondary_visibility());
        const RoutingUI::RouteSSHandler* handler = segments->GetRoutingObjects()->GetHandler();
        EXPECT_NE(handler, nullptr);
        // The ASSERT macros return void and cannot stand in a lambda that answers a Press, so a
        // plain test guards the handler before it is used.
        if (handler) {
            EXPECT_EQ(handler->GetRouteTypes(), 2) << "segments only";
        }
        EXPECT_EQ(Property(ui.GetSettingsGroup(), "Title").str(), "Settings");
        EXPECT_EQ(Property(ui.GetRemoveExistingStock(), "Title").str(), "Remove Existing Filler Stock");
        EXPECT_EQ(static_cast<UICOMP_group*>(ui.GetSettingsGroup())->ask_members(),
                  std::vector<UICOMP*>{ui.GetRemoveExistingStock()});
        EXPECT_FALSE(ui.GetSettingsGroup()->ask_group_expanded_state());

        // Only "Preferred Stock" and "Specified Stock" are offered, and the stock is filler.
        EXPECT_EQ(
            fixtures::VisibleOptions(*ui.GetStockSettings()->GetAssignStockMethod(),
                                     PathStockPreference::kMethodCount),
            (std::vector<int>{PathStockPreference::PreferredStock, PathStockPreference::SpecifiedStock}));
        // The visible options alone don't prove the kind, so the builder's own setting is checked
        // as well.
        EXPECT_EQ(ui.GetRoutingBuilder()->GetStockSettings()->GetItemKind(),
                  Routing::PathStockBuilder::FillerItem);

        auto* preview = static_cast<UICOMP_preview*>(ui.ask_preview_block());
        EXPECT_TRUE(preview->ask_visibility());
        EXPECT_FALSE(preview->ask_option(1));
        EXPECT_TRUE(preview->ask_option(2));
        EXPECT_FALSE(preview->ask_group_expanded_state());
        EXPECT_FALSE(ui.ask_editing());
        EXPECT_FALSE(ui.okay()) << "nothing picked, nothing chosen";
        EXPECT_EQ(ui.update(), OM::UpdateResult(0)) << "no pick changed";
        return hostsim::Press::Cancel;
    });
    const auto created = host.journal().calls("Routing.RouteManager", "CreateFillerStockBuilder");
    // ASSERT, because the next line reads the first call and there must be one. Argument 1 is the
    // number of objects handed over, and argument 2, which the editing test reads, is the objects
    // themselves.
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].args[1], JAM::Value(0LL)) << "no preselection: no objects";
}

TEST_F(FillerStockDialog, PreselectedSegmentsAreCopiedIntoTheBuilderAndTheSetIsEmptied) {
    // Two segments of different paths and one control point. The builder is asked for with all
    // three, and two of them end up in its selection.
    std::set<tag_t> preselected{path.segment(0), apart.segment(0), path.start()};
    Run(
        [&](hostsim::Dialog&, FillerStockUI& ui) {
            // A std::set is walked in tag order, not in the order written above. The expected list
            // has the segment of the first path before that of the second, as the fixture makes
            // them.
            EXPECT_EQ(ui.GetRoutingBuilder()->GetRouteSelection()->GetObjects(),
                      (std::vector<tag_t>{path.segment(0), apart.segment(0)}))
                << "the control point is no segment";
            return hostsim::Press::Cancel;
        },
        nullptr, &preselected);
    EXPECT_TRUE(preselected.empty());
    const auto created = host.journal().calls("Routing.RouteManager", "CreateFillerStockBuilder");
    ASSERT_EQ(created.size(), 1u);
    // The count is taken before the control point is dropped: 3 objects go into the creation,
    // though the builder's selection holds 2.
    EXPECT_EQ(created[0].args[1], JAM::Value(3LL));
}

TEST_F(FillerStockDialog, SegmentPicksTakeOnlyRoutingSegmentsOfTheWorkPart) {
    // Starts at the same point and runs the same way as the fixture's path, so what sets it apart
    // is the part it lies in.
    const tag_t foreign =
        host.model().linearPath({{0, 0, 0}, {5, 0, 0}}, host.model().part("other")).segment(0);
    const std::vector<fixtures::Offered> offers = {
        {"a segment of the work part", path.segment(1), true},
        {"a segment of another part", foreign, false},
        {"a control point", path.start(), false},
        {"a stock body", host.model().stockBodies(pipe)[0], false},
    };
    Run([&](hostsim::Dialog& dialog, FillerStockUI&) {
        // The pick sits inside the collector, so it is reached through two names: the collector's
        // block and then the inner selection.
        fixtures::ExpectOffers(dialog.child("m_routeSelection").child("m_routingObjects"), offers);
        return hostsim::Press::Cancel;
    });
}

// The dialog judges its own segment pick only: under "Specified Stock" the stock block's pick
// takes a stock body, which the segment pick refuses.
TEST_F(FillerStockDialog, TheStockBlocksPickIsLeftToTheStockBlock) {
    const tag_t body = host.model().stockBodies(pipe)[0];
    struct Case {
        const char* name;
        const char* block;
        const char* pick;
        bool accepted;
    };
    // The same body goes to both picks. If the dialog's segment filter were applied to the stock
    // block as well, the second case would be refused too.
    const Case cases[] = {
        {"the segment pick", "m_routeSelection", "m_routingObjects", false},
        {"the stock block's pick", "m_stockSettings", "m_stockSelection", true},
    };
    // Set before the dialog opens, so the stock block already stands on "Specified Stock" when its
    // pick is offered the body.
    Offer(filler, PathStockPreference::SpecifiedStock);
    Run([&](hostsim::Dialog& dialog, FillerStockUI&) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(dialog.child(c.block).child(c.pick).offer(body), c.accepted);
        }
        return hostsim::Press::Cancel;
    });
}

// Each case lays a run of its own with an ordinary stock on both segments and an old filler on the
// first. After OK the first segment carries old and new, 2 fillers, or just the new one when the
// old is removed.
TEST_F(FillerStockDialog, OkLaysTheFillerAlongThePickedSegments) {
    struct Case {
        const char* name;
        bool removeExisting;
        std::size_t fillersOnFirst; // after OK
    };
    const Case cases[] = {
        {"the filler already there stays", false, 2},
        {"\"Remove Existing Filler Stock\" takes it away", true, 1},
    };
    Offer(filler);
    // The fixture's paths lie at y = 0 and y = 20. The runs are made at 40 and then 50, so no case
    // touches the segments of another.
    double y = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const hostsim::Path run = host.model().linearPath({{0, y, 0}, {10, y, 0}, {20, y, 0}});
        y += 10;
        const tag_t carried = host.model().stock({run.segment(0), run.segment(1)});
        // On the first segment only, so that a filler found on the second one must be the new one.
        const tag_t old = LaidFiller({run.segment(0)});
        // The journal runs on through both cases, so the commits are counted as a difference:
        // exactly one more for each OK.
        const std::size_t commits = host.journal().count("Builder", "Commit");
        std::set<tag_t> preselected{run.segment(0), run.segment(1)};
        Run(
            [&](hostsim::Dialog& dialog, FillerStockUI& ui) {
                // OK is open without a pick, since the preselected segments and the preferred
                // filler already make up a complete choice.
                EXPECT_TRUE(ui.okay());
                dialog.child("m_removeExistingStock").toggle(c.removeExisting);
                return hostsim::Press::Ok;
            },
            nullptr, &preselected);
        EXPECT_EQ(host.journal().count("Builder", "Commit"), commits + 1);
        EXPECT_EQ(FillersOn(run.segment(0)).size(), c.fillersOnFirst);
        const std::vector<tag_t> onSecond = FillersOn(run.segment(1));
        ASSERT_EQ(onSecond.size(), 1u);
        // One filler runs along both segments; it is not laid as one filler for each.
        EXPECT_EQ(Geom::Find<ROUTE_stock>(onSecond[0])->GetSegments(),
                  (std::vector<tag_t>{run.segment(0), run.segment(1)}));
        EXPECT_EQ(Routing::GetStockData(onSecond[0]), fillerData);
        // The old filler is looked up by its tag, which finds it exactly when it was not to be
        // removed.
        EXPECT_EQ(Geom::Find<ROUTE_stock>(old) != nullptr, !c.removeExisting);
        EXPECT_NE(Geom::Find<ROUTE_stock>(carried), nullptr) << "a stock that is no filler stays";
    }
}

// The edited filler lies on one segment and the preselection names another. The builder must take
// its segment from the filler, and the preselection must come back untouched.
TEST_F(FillerStockDialog, EditingAFillerStockReplacesItAndIgnoresThePreselection) {
    Offer(filler);
    const tag_t edited = LaidFiller({path.segment(1)});
    std::set<tag_t> preselected{apart.segment(0)};
    Run(
        [&](hostsim::Dialog&, FillerStockUI& ui) {
            EXPECT_TRUE(ui.ask_editing());
            EXPECT_EQ(ui.GetRoutingBuilder()->GetRouteSelection()->GetObjects(),
                      std::vector<tag_t>{path.segment(1)});
            EXPECT_TRUE(DSS_HILT_is_highlighted(edited)) << "the edited filler shows";
            return hostsim::Press::Ok;
        },
        TAG_ask_pointer_of_tag(edited), &preselected, true);
    const auto created = host.journal().calls("Routing.RouteManager", "CreateFillerStockBuilder");
    ASSERT_EQ(created.size(), 1u);
    // The edited filler itself is the one object handed to the creation, not the segment it lies
    // on.
    EXPECT_EQ(created[0].args[2], JAM::Value(std::vector<tag_t>{edited}));
    EXPECT_EQ(preselected, std::set<tag_t>{apart.segment(0)}) << "not copied, so not emptied";
    // The old tag finds no stock any more while the segment still has one filler, so OK lays a new
    // filler in place of the edited one and does not change it under its tag.
    EXPECT_EQ(Geom::Find<ROUTE_stock>(edited), nullptr);
    EXPECT_EQ(FillersOn(path.segment(1)).size(), 1u);
    EXPECT_FALSE(DSS_HILT_is_highlighted(edited)) << "no highlight outlives the dialog";
}

TEST_F(FillerStockDialog, CancelLeavesTheModelAndTheHighlightsAsTheyWere) {
    Offer(filler);
    const tag_t edited = LaidFiller({path.segment(1)});
    // Taken after the filler is laid, so the comparison covers what the dialog does and not the
    // set-up.
    const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
    Run(
        [&](hostsim::Dialog&, FillerStockUI& ui) {
            // The script calls the handler itself to read its answer, and then ends the dialog
            // with Cancel as well.
            EXPECT_EQ(ui.on_cancel(), 1);
            return hostsim::Press::Cancel;
        },
        TAG_ask_pointer_of_tag(edited));
    EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    EXPECT_FALSE(DSS_HILT_is_highlighted(edited));
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 0u);
}

// A stock the block chooses that is not filler is reported and keeps OK and Apply refused.
TEST_F(FillerStockDialog, AStockThatIsNotFillerIsReportedAndRefused) {
    // A case is refused for one of two reasons: the chosen part is no filler, which is reported,
    // or there is no segment, which keeps OK shut without a message.
    struct Case {
        const char* name;
        Routing::CharxMap part;
        std::vector<tag_t> preselected;
        std::vector<std::string> errors;
        bool okay;
    };
    const std::string notFiller = "1525001 Stock type is not Filler Stock.\nSpecify Filler Stock to assign.";
    const Case cases[] = {
        {"an overstock", Part("TAPE", "STOCK_TYPE", "OVERSTOCK"), {path.segment(0)}, {notFiller}, false},
        {"an ordinary stock", Part("PIPE_10", "STOCK_TYPE", "STOCK"), {path.segment(0)}, {notFiller}, false},
        {"a filler without a segment", filler, {}, {}, false},
        {"a filler on a segment", filler, {path.segment(0)}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The host keeps the messages of earlier cases, so those shown are read from this count
        // on.
        const std::size_t before = host.messages().all().size();
        // Starts on "Specified Stock" so that the script's switch to "Preferred Stock" is a real
        // change of method, by which the block comes to choose the offered part.
        Offer(c.part, PathStockPreference::SpecifiedStock);
        std::set<tag_t> preselected(c.preselected.begin(), c.preselected.end());
        Run(
            [&](hostsim::Dialog& dialog, FillerStockUI& ui) {
                dialog.child("m_stockSettings")
                    .child("m_assignStockMethod")
                    .choose(PathStockPreference::PreferredStock);
                // The refusal doesn't clear the choice: even the overstock stays in the builder,
                // and okay() has to judge it there.
                EXPECT_EQ(ui.GetRoutingBuilder()->GetStockSettings()->GetChosenStockCharacteristics(), c.part)
                    << "the choice stays";
                EXPECT_EQ(ui.okay(), c.okay);
                return hostsim::Press::Cancel;
            },
            nullptr, &preselected);
        EXPECT_EQ(Shown(host, "block error", before), c.errors);
    }
}

TEST_F(FillerStockDialog, FailedBuilderCreationRaisesCreateFillerStockBuilderFailed) {
    // Makes the next creation of the builder answer status 7. The expectation below wants that
    // same 7 in the exception, beside its stem, position and message.
    host.failures().failNext("Routing.RouteManager.CreateFillerStockBuilder", 7);
    std::set<tag_t> preselected{path.segment(0)};
    fixtures::ExpectOpeningRaises(host, FillerStockUI::kFullName, &preselected,
                                  {"RoutingUI_FillerStockUI", 98, 7, "Create FillerStockBuilder failed"});
}

TEST_F(FillerStockDialog, AFailedCommitRaisesAndLaysNothing) {
    // A filler has to be offered and a segment preselected, or OK would be refused before the
    // commit that is meant to fail.
    Offer(filler);
    host.failures().failNext("Builder.Commit", 9);
    std::set<tag_t> preselected{path.segment(0)};
    fixtures::ExpectRaisesLeavingModel(
        [&] {
            Run([](hostsim::Dialog&, FillerStockUI&) { return hostsim::Press::Ok; }, nullptr, &preselected);
        },
        9, "Commit failed");
}
