// Spline Path on a path laid before: what the edited path brings back, the application that needs
// the path context, the stock merge setting around Apply, the stock's start object, the host's
// refusals the user is told of, and what Cancel leaves.
#include "SplinePathFixture.hpp"
#include "base/ErrorText.hpp"
#include "expr/Expression.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "routing/StockQueries.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace Velt;
using hostsim::Press;
using Math::Point3;
using RoutingUI::SplinePath;

namespace {

using SplineEdit = SplinePathHost;

// Makes a port at the position with the given direction, then a point that refers to it, and
// returns the point's tag. The tests pick this point, and the dialog finds the port through it.
tag_t OnPort(hostsim::Host& host, const Point3& at, const Math::Vector3& align) {
    return host.model().point(at, host.model().port(at, align));
}

// Presses Apply where it is to fail: the host error it raised, if any.
std::optional<Error::Exception> ApplyRaised(const hostsim::Dialog& dlg) {
    // Catching the error here keeps it inside the dialog session, so the caller can inspect it and
    // still close with Cancel. Other exception types pass through and fail the test.
    try {
        dlg.apply();
    } catch (const Error::Exception& e) {
        return e;
    }
    return std::nullopt;
}

// The tool answers 0 when it shows no vector, which is reported here with the row number. The
// check does not stop the test, and the vector is then returned without a direction having been
// read.
Math::Vector3 ShownDirection(SplineView& view, int row) {
    Math::Vector3 shown;
    EXPECT_NE(view.row(row)->m_extVectorTool->ask_vector(&shown), 0) << "row " << row;
    return shown;
}

TEST_F(SplineEdit, AnEditedPathComesBackByPolesWithItsPortsAlignedAlongThePath) {
    // The ends stand on ports and the builder holds no direction for them: the first port points
    // along the path, the last one against it.
    const tag_t first = OnPort(host, {0, 0, 0}, {1, 0, 0});
    const tag_t last = OnPort(host, {200, 0, 0}, {-1, 0, 0});
    const EditedPath path = LayPath(*this, [&](hostsim::Dialog& dlg) {
        SplineView view{dlg};
        // ByPoles is chosen before the first pick, so the whole path is laid with that method and
        // the edit below has something to bring back.
        dlg.child("m_splineMethod").choose(Routing::SplinePathBuilder::ByPoles);
        ASSERT_TRUE(view.pick(first));
        view.add({100, 30, 0});
        ASSERT_TRUE(view.pick(last));
    });
    run(
        [&](hostsim::Dialog& dlg) {
            SplineView view{dlg};
            EXPECT_EQ(view.dialog().m_splineMethod->ask_value(), Routing::SplinePathBuilder::ByPoles);
            EXPECT_EQ(view.builder()->Method(), Routing::SplinePathBuilder::ByPoles);
            // The bound of 0.9 asks for a direction mainly along +X without fixing its exact
            // value.
            EXPECT_GT(ShownDirection(view, 0).x, 0.9);
            EXPECT_GT(ShownDirection(view, 2).x, 0.9) << "turned to the path's sense";
            // The middle point stands on no port, so its row must show no direction at all.
            Math::Vector3 none;
            EXPECT_EQ(view.row(1)->m_extVectorTool->ask_vector(&none), 0);
        },
        Press::Cancel, path.segment);
    // Looks at the recorded calls as well as the final value, so switching to another method for a
    // moment while the path loads would be caught.
    for (const auto& call : journal("SetSplineMethod"))
        EXPECT_EQ(std::get<long long>(call.args.at(1)), Routing::SplinePathBuilder::ByPoles);
}

// A point offset from a base point comes back as its row's base point and offset; the rows then
// show where the offset puts the point, and a refresh of the rows leaves the base point alone.
TEST_F(SplineEdit, AnOffsetPointShowsWhereItsOffsetPutsItAndItsBasePointStays) {
    const tag_t base = host.model().point({100, 0, 0});
    const EditedPath path = LayPath(*this, [&](hostsim::Dialog& dlg) {
        SplineView view{dlg};
        view.add({0, 0, 0});
        // The middle point is defined by the base point and an offset, not by a position of its
        // own.
        ASSERT_TRUE(view.addOffsetFrom(base));
        view.add({200, 0, 0});
        ASSERT_EQ(view.points().size(), 3u);
    });
    // The row's name and its coordinates after the offset: the base {100, 0, 0} moved by 5 in Y.
    const std::vector<std::string> offsetRow{"Point 2", "100", "5", "0"};
    run(
        [&](hostsim::Dialog& dlg) {
            SplineView view{dlg};
            RoutingUI::StockOffsetPointComp* row = view.row(1);
            EXPECT_EQ(row->GetPointMethod(), RoutingUI::StockOffsetAlongDirection);
            // The row keeps the tag of the base point itself, not that of a point made at the
            // offset position.
            EXPECT_EQ(row->AskPointTag(), base);
            EXPECT_EQ(view.texts(1), offsetRow);
            // Each of these refreshes the rows from the builder's points.
            dlg.child("m_splineShapeType").choose(SplinePath::ShapeLockLength);
            view.add({300, 0, 0});
            // Rows count from 0, so this removes the point just added at X = 300 and leaves the
            // three of the laid path.
            dlg.child("m_pointList").deleteRow(3);
            EXPECT_EQ(view.texts(1), offsetRow);
            // Both ends of the offset are checked: writing the shown position back into the base
            // point would move it to Y = 5, and applying the offset twice would put the path point
            // at Y = 10.
            ExpectNear(host.model().position(base), {100, 0, 0});
            ExpectNear(view.points()[1], {100, 5, 0});
        },
        Press::Cancel, path.segment);
}

TEST_F(SplineEdit, TheApplicationThatNeedsThePathContextGetsItAndNoPreview) {
    struct Case {
        int application;
        std::size_t contexts;
        std::size_t previews;
    };
    // The two outcomes exclude each other: application 84 gets one SetPathContext call and no
    // preview, 83 gets a preview and no call.
    for (const Case& c : {Case{84, 1, 0}, Case{83, 0, 1}}) {
        SCOPED_TRACE(c.application);
        // The path is laid under 83 in both cases, so a context call can be put down to the edit
        // that follows.
        host.navigator().setApplication(83);
        const EditedPath path =
            LayPath(*this, {{0, 100.0 * c.application, 0}, {100, 100.0 * c.application, 0}}, 3);
        host.navigator().setApplication(c.application);
        run(
            [&](hostsim::Dialog& dlg) {
                dlg.child("m_splineLockToSelected").toggle(false);
                EXPECT_EQ(host.display().previews().size(), c.previews);
            },
            Press::Cancel, path.segment);
        const auto contexts = host.journal().calls("Routing.RouteManager", "SetPathContext");
        ASSERT_EQ(contexts.size(), c.contexts);
        for (const auto& call : contexts) {
            // The context is set for the work part.
            EXPECT_EQ(std::get<JAM::TagValue>(call.args.at(0)).value, host.model().workPart());
            EXPECT_EQ(std::get<long long>(call.args.at(1)), 6);
        }
        // The journal keeps growing across the cases, so it is emptied to let the next one count
        // from zero.
        host.journal().clear();
    }
}

TEST_F(SplineEdit, AnEditedPathIsAppliedWithoutMergingStockAndTheSettingComesBackEvenOnAFailure) {
    struct Case {
        const char* name;
        bool edit;
        bool mergeBefore;
        bool commitRaises;
        std::vector<bool> settings; // what the part's merge setting is set to, in order
    };
    // An edit switches merging off and then puts the former value back, also when the commit
    // raises. With merging off beforehand this still shows as two writes, {false, false}. A new
    // path never switches it off and writes true once.
    const Case cases[] = {
        {"a new path", false, true, false, {true}},
        {"an edited path", true, true, false, {false, true}},
        {"an edited path whose commit raises", true, true, true, {false, true}},
        {"an edited path where merging was off", true, false, false, {false, false}},
    };
    double y = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Moves each case 100 further in Y, away from the paths laid before it.
        y += 100.0;
        const tag_t part = host.model().workPart();
        // Laid before the setting is prepared and the count taken, so that whatever laying writes
        // to the merge setting stays out of the comparison.
        const tag_t init =
            c.edit ? LayPath(*this, {{0, y, 0}, {100, y, 0}, {200, y + 50, 0}}).segment : NULL_TAG;
        ASSERT_EQ(ROUTE_stock_set_allow_merge(part, c.mergeBefore), 0);
        // The host's list of settings is never emptied here; this marks where the entries of this
        // case begin, after the test's own write.
        const std::size_t before = host.stock().mergeSettings().size();
        // Armed after the path to edit has been laid, or that path's commit would use the failure
        // up.
        if (c.commitRaises)
            host.failures().raiseNext("Builder.Commit", 640003, "the commit raised");
        run(
            [&](hostsim::Dialog& dlg) {
                SplineView view{dlg};
                if (!c.edit) {
                    view.add({0, y, 0});
                    view.add({100, y, 0});
                }
                // The error is held instead of thrown on, so the dialog can go on to Cancel and
                // the setting can be examined afterwards.
                const std::optional<Error::Exception> raised = ApplyRaised(dlg);
                ASSERT_EQ(raised.has_value(), c.commitRaises);
                if (raised) {
                    // Code, stem and line together identify the place that raised. The line is
                    // compared exactly, so a change that shifts the reported line has to be
                    // followed here.
                    EXPECT_EQ(raised->Code(), 640003);
                    EXPECT_EQ(raised->Stem(), "RoutingUI_SplinePath");
                    EXPECT_EQ(raised->Line(), 1961);
                }
            },
            Press::Cancel, init);
        const auto& all = host.stock().mergeSettings();
        std::vector<bool> settings;
        // Each entry pairs a part with a value; the dialog may have touched no part but the work
        // part.
        for (std::size_t i = before; i < all.size(); ++i) {
            EXPECT_EQ(all[i].first, part);
            settings.push_back(all[i].second);
        }
        EXPECT_EQ(settings, c.settings);
        // Starts opposite to the expected value, so an answer that was never written cannot pass.
        bool merge = !c.mergeBefore;
        ASSERT_EQ(ROUTE_stock_ask_allow_merge(part, &merge), 0);
        EXPECT_EQ(merge, c.mergeBefore);
        // Puts merging back on, so a case that ran with it off does not affect the next path laid.
        ASSERT_EQ(ROUTE_stock_set_allow_merge(part, true), 0);
        host.journal().clear();
    }
}

TEST_F(SplineEdit, TheStockStartsOnTheObjectTheFirstPointStandsOn) {
    struct Case {
        const char* name;
        bool methodFirst; // "Start Object" chosen before the points, else after them
    };
    for (const Case& c : {Case{"chosen before the points", true}, Case{"chosen after them", false}}) {
        SCOPED_TRACE(c.name);
        host.journal().clear();
        // The second case works at Y = 500, clear of the objects made at the first.
        const Point3 at{0, c.methodFirst ? 0.0 : 500.0, 0};
        const tag_t controlPoint = host.model().controlPoint(at);
        // The point refers to the control point, and it is the control point that must become the
        // start object, not the picked point.
        const tag_t onControlPoint = host.model().point(at, controlPoint);
        run([&](hostsim::Dialog& dlg) {
            SplineView view{dlg};
            hostsim::Dialog method = dlg.child("m_pathStockPreference").child("m_assignStockMethod");
            // Chosen first, the method has no point yet and the start object must come with the
            // pick. Chosen last, it has to be found from the first of the points already there.
            if (c.methodFirst)
                method.choose(RoutingUI::PathStockPreference::StartObject);
            ASSERT_TRUE(view.pick(onControlPoint));
            view.add({100, at.y + 200, 0});
            view.add({200, at.y + 200, 0});
            if (!c.methodFirst)
                method.choose(RoutingUI::PathStockPreference::StartObject);
            EXPECT_EQ(view.dialog().m_pathStockPreference->GetRoutingBuilder()->GetStartObject(),
                      controlPoint);
        });
        // Only the first point gives it.
        const auto set = host.journal().calls("Routing.PathStockBuilder", "SetStartObject");
        // Two more points follow the first, and neither may set the start object again.
        ASSERT_EQ(set.size(), 1u);
        EXPECT_EQ(std::get<JAM::TagValue>(set[0].args.at(1)).value, controlPoint);
    }
}

// Each refusal shows the host's own text and leaves what it concerns as it was.
TEST_F(SplineEdit, AHostRefusalIsToldInTheHostsWordsAndChangesNothing) {
    struct Case {
        const char* name;
        const char* failing;
        // What the user does to run into the refusal; for the edited stock this is empty, as
        // opening the dialog is enough.
        std::function<void(SplinePathHost&, hostsim::Dialog&)> act;
        // Runs while the dialog is still open, straight after the act.
        std::function<void(SplinePathHost&, SplineView&)> check;
        bool edit = false;  // the dialog edits a path laid before (refused as it opens)
        bool points = true; // two points are added before the act
    };
    const Case cases[] = {
        {"a drag the builder will not begin", "Routing.SplinePathBuilder.BeginSplinePointDrag",
         [](SplinePathHost&, hostsim::Dialog& dlg) {
             SplineView view{dlg};
             hostsim::Dialog middle = view.pointTool(1);
             // The builder refuses to begin the drag at this moment. The position typed next and
             // the end of the drag must then pass without moving the point.
             middle.setDragState(true);
             middle.typePoint({100, 40, 0}, 1);
             middle.setDragState(false);
         },
         [](SplinePathHost& test, SplineView& view) {
             // -1 stands for no point being dragged.
             EXPECT_EQ(view.builder()->DraggedPoint(), -1);
             // Both points were added at the same Y, so equal values show that the typed Y of 40
             // was not taken.
             EXPECT_NEAR(view.points()[1].y, view.points()[0].y, 1e-9);
             EXPECT_EQ(test.calls("MoveSplinePoint"), 0u);
         }},
        {"an extension the builder will not take", "Routing.SplinePathBuilder.SetSplinePointExtension",
         [](SplinePathHost& test, hostsim::Dialog& dlg) {
             SplineView view{dlg};
             // The third point stands on a port, which gives its row a direction for the extension
             // of 15 to follow.
             ASSERT_TRUE(view.pick(OnPort(test.host, {300, 0, 0}, {1, 0, 0})));
             hostsim::Dialog(*view.row(2)).child("m_backExtensionValue").type(15.0);
         },
         [](SplinePathHost&, SplineView& view) {
             // The point must be left with neither half of the extension: a length without its
             // direction, or the reverse, would be a half finished change.
             EXPECT_EQ(view.builder()->DefiningPoints().at(2).back, NULL_TAG);
             EXPECT_EQ(view.builder()->DefiningPoints().at(2).direction, NULL_TAG);
         }},
        {"a start object the stock builder will not take", "Routing.PathStockBuilder.SetStartObject",
         [](SplinePathHost& test, hostsim::Dialog& dlg) {
             dlg.child("m_pathStockPreference")
                 .child("m_assignStockMethod")
                 .choose(RoutingUI::PathStockPreference::StartObject);
             const tag_t controlPoint = test.host.model().controlPoint({0, 900, 0});
             // The first pick is what sets the start object, so this case runs without the two
             // usual points, and the pick meets the refusal.
             ASSERT_TRUE(SplineView{dlg}.pick(test.host.model().point({0, 900, 0}, controlPoint)));
         },
         [](SplinePathHost&, SplineView& view) {
             EXPECT_EQ(view.dialog().m_pathStockPreference->GetRoutingBuilder()->GetStartObject(), NULL_TAG);
             // The refusal concerns the stock alone; the picked point still joins the path.
             EXPECT_EQ(view.points().size(), 1u);
         },
         false, false},
        {"an edited stock the stock builder will not load", "Routing.PathStockBuilder.LoadStockFromObject",
         [](SplinePathHost&, hostsim::Dialog&) {},
         [](SplinePathHost& test, SplineView& view) {
             // The stock stays the path's: Apply only brings its segments up to date.
             const tag_t stock = view.dialog().GetEditStock();
             ASSERT_NE(stock, NULL_TAG);
             // The stock could not be loaded into the fields, so they are switched off and cannot
             // be used to change it.
             EXPECT_FALSE(view.dialog().m_pathStockPreference->ask_sensitivity());
             view.dlg.apply();
             EXPECT_NE(OM::ObjectOfTag(stock), nullptr);
             EXPECT_EQ(test.host.journal().count("Routing.PathStockBuilder", "ChangeStock"), 0u);
             EXPECT_EQ(test.host.journal().count("Routing.RouteManager", "UpdateSegmentStock"), 1u);
         },
         true},
    };
    double y = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        y += 100.0;
        const tag_t init = c.edit ? LayPath(*this, {{0, y, 0}, {100, y, 0}, {200, y, 0}}).segment : NULL_TAG;
        // Messages of earlier cases stay in the list, so only those beyond this count belong to
        // the present case.
        const std::size_t before = host.messages().shown().size();
        // The stock is loaded while the dialog opens, so for an edit the failure must be armed
        // before run, but after the path has been laid.
        if (c.edit)
            host.failures().failNext(c.failing, 640003);
        run(
            [&](hostsim::Dialog& dlg) {
                SplineView view{dlg};
                if (!c.edit && c.points) {
                    view.add({0, y, 0});
                    view.add({100, y, 0});
                }
                // For a new path the failure is armed after the two points are in, so adding them
                // cannot use it up before the act.
                if (!c.edit)
                    host.failures().failNext(c.failing, 640003);
                c.act(*this, dlg);
                c.check(*this, view);
            },
            Press::Cancel, init);
        char text[133];
        // The expected text is taken from the host's own decoding of the code, so the check does
        // not depend on its wording.
        ERROR_decode(640003, text);
        const std::vector<std::string> shown = host.messages().shown();
        // The whole list of new messages is compared: a second message for the same refusal fails
        // just as a missing one does.
        EXPECT_EQ(std::vector<std::string>(shown.begin() + static_cast<long>(before), shown.end()),
                  std::vector<std::string>{text});
        host.journal().clear();
    }
}

TEST_F(SplineEdit, AMergeSettingTheHostCannotReadStopsTheApplyBeforeAnythingIsLaid) {
    const tag_t init = LayPath(*this, {{0, 0, 0}, {100, 0, 0}, {200, 50, 0}}).segment;
    // Taken after the path is laid, so the comparison at the end covers the edit session and
    // nothing else.
    const auto before = fixtures::SnapshotModel();
    const std::size_t settings = host.stock().mergeSettings().size();
    run(
        [&](hostsim::Dialog& dlg) {
            // Armed with the dialog already open, so it is the read made by Apply that fails.
            host.failures().failNext("ROUTE_stock_ask_allow_merge", 640003);
            const std::optional<Error::Exception> raised = ApplyRaised(dlg);
            // Has to stop the test on failure, since the lines below look into the optional.
            ASSERT_TRUE(raised.has_value());
            EXPECT_EQ(raised->Code(), 640003);
            EXPECT_EQ(raised->Stem(), "RoutingUI_SplinePath");
        },
        Press::Cancel, init);
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 0u);
    // No write at all, neither switching merging off nor putting it back: there is no former value
    // to return to when the read failed.
    EXPECT_EQ(host.stock().mergeSettings().size(), settings);
    EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
}

} // namespace

namespace {

using SplineEditCancel = SplinePathHost;

// The host hands out the formula as memory the caller must release with SM_free, so the text is
// copied into a string first. A null text becomes an empty string.
std::string Formula(tag_t expression) {
    char* text = nullptr;
    EXPECT_EQ(EXP_ask_formula(expression, &text), 0);
    const std::string out = text ? text : "";
    SM_free(text);
    return out;
}

// Cancel leaves the model as the edited path had it: no direction or expression the dialog made
// for it, and the path's own lengths with the formulas it was laid with.
TEST_F(SplineEditCancel, CancelOfAnEditedPathLeavesNothingOfTheDialogBehind) {
    struct Case {
        const char* name;
        // The change made in the reopened dialog before Cancel throws it away.
        std::function<void(hostsim::Dialog&, SplineView&)> edit;
    };
    // The values differ from those the path is laid with below, so a change that survived would
    // show: slack 15 against 10, the first leg 35 against 20, and a back leg and tilted direction
    // on the last point, which was given neither by hand.
    const Case cases[] = {
        {"opened and closed", [](hostsim::Dialog&, SplineView&) {}},
        {"the slack and its down direction typed again",
         [](hostsim::Dialog& dlg, SplineView&) {
             dlg.child("m_splineDownDirection").typeVector({0, 0, 0}, {0, -1, 0});
             dlg.child("m_splineShapeSlackValue").type(15.0);
         }},
        {"the path's own leg typed longer",
         [](hostsim::Dialog&, SplineView& view) {
             hostsim::Dialog(*view.row(0)).child("m_forwardExtensionValue").type(35.0);
         }},
        {"a new leg and a turned direction",
         [](hostsim::Dialog&, SplineView& view) {
             hostsim::Dialog(*view.row(2)).child("m_backExtensionValue").type(12.0);
             hostsim::Dialog(*view.row(2)).child("m_extVectorTool").typeVector({200, 0, 0}, {1, 0.2, 0});
         }},
    };
    double y = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        y += 200.0;
        // A path leaving a port along a leg, ending on another port, with slack.
        const tag_t first = OnPort(host, {0, y, 0}, {1, 0, 0});
        const tag_t last = OnPort(host, {200, y, 0}, {1, 0, 0});
        const EditedPath path = LayPath(*this, [&](hostsim::Dialog& dlg) {
            SplineView view{dlg};
            ASSERT_TRUE(view.pick(first));
            view.add({100, y + 30, 0});
            ASSERT_TRUE(view.pick(last));
            hostsim::Dialog(*view.row(0)).child("m_forwardExtensionValue").type(20.0);
            dlg.child("m_splineShapeType").choose(SplinePath::ShapeSlack);
            dlg.child("m_splineShapeSlackValue").type(10.0);
        });
        // The model's record of the path gives the expression behind the first point's forward
        // leg, the one typed as 20.
        const Velt::host::SplinePathRecord* laid = host.model().splinePath(path.segment);
        ASSERT_NE(laid, nullptr);
        const tag_t leg = laid->points.at(0).forward;
        ASSERT_NE(leg, NULL_TAG);
        // Kept as text because Cancel must bring back the formula itself, not merely an expression
        // of the same value.
        const std::string legFormula = Formula(leg);
        // Taken after the path is laid and before it is opened again, so ports, points and path
        // belong to the expected state.
        const auto before = fixtures::SnapshotModel();
        run(
            [&](hostsim::Dialog& dlg) {
                SplineView view{dlg};
                // Makes sure the dialog has really loaded the path with its slack; otherwise
                // leaving the model unchanged would prove little.
                ASSERT_EQ(view.dialog().m_splineShapeType->ask_value(), SplinePath::ShapeSlack);
                c.edit(dlg, view);
            },
            Press::Cancel, path.segment);
        // An empty difference means no object was added, removed or altered between the two
        // snapshots.
        EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
        EXPECT_EQ(Formula(leg), legFormula);
        // The journal still lists expressions the dialog created for itself. After Cancel none of
        // their tags may lead to an object.
        for (const auto& made : host.journal().calls("ExpressionCollection", "CreateExpression"))
            EXPECT_EQ(OM::ObjectOfTag(std::get<JAM::TagValue>(made.results.at(0)).value), nullptr);
        host.journal().clear();
    }
}

// The route manager's default down direction is the part's: made at the first ask, handed out
// again to every later one.
TEST_F(SplineEditCancel, CancelOfANewPathLeavesOnlyThePartsDefaultDownDirection) {
    // The port and both points are made ahead of the first snapshot, so picking them adds nothing
    // to the difference.
    const tag_t port = host.model().port({0, 0, 0}, {1, 0, 0});
    const tag_t onPort = host.model().point({0, 0, 0}, port);
    const tag_t next = host.model().point({100, 20, 0});
    host.views().work(); // the work view the picks are seen in is the host's from the start
    std::vector<tag_t> defaults;
    // The dialog is opened twice on the same model: the first opening may leave the default
    // direction behind, the second must find it and add nothing.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        // Taken anew for each opening, so the direction left by the first is already part of the
        // second one's starting state.
        const auto before = fixtures::SnapshotModel();
        run([&](hostsim::Dialog& dlg) {
            SplineView view{dlg};
            ASSERT_TRUE(view.pick(onPort));
            ASSERT_TRUE(view.pick(next));
            // Slack is the shape that needs a down direction, and the test gives none, so the
            // default is asked for.
            dlg.child("m_splineShapeType").choose(SplinePath::ShapeSlack);
            dlg.child("m_splineShapeSlackValue").type(10.0);
        });
        const auto asked = host.journal().calls("Routing.RouteManager", "AskDefaultDownDirection");
        // One ask per opening, the journal being cleared at the end of the loop; the result holds
        // the tag handed out.
        ASSERT_EQ(asked.size(), 1u);
        const tag_t down = std::get<JAM::TagValue>(asked[0].results.at(0)).value;
        defaults.push_back(down);
        const std::string added = fixtures::SnapshotDifference(before, fixtures::SnapshotModel());
        // The search is held to position 0, so the difference must begin with the new object, and
        // that object must be the direction just handed out.
        if (opening == 0)
            EXPECT_EQ(added.rfind("new object " + std::to_string(down) + ": type 197/", 0), 0u) << added;
        else
            EXPECT_EQ(added, "");
        // Each difference ends in a line break, so counting the breaks shows that the direction is
        // the one thing added at first and that nothing is added later.
        EXPECT_EQ(std::count(added.begin(), added.end(), '\n'), opening == 0 ? 1 : 0) << added;
        host.journal().clear();
    }
    // The same tag both times: the second opening was given the existing direction, not a new one.
    EXPECT_EQ(defaults[0], defaults[1]);
}

} // namespace
