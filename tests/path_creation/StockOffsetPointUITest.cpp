// "Stock Offset Point": create and edit mode, what the builder is told, the refusals, and the
// start that finds no builder.
#include "StockOffsetPointFixture.hpp"

#include "geom/Construction.hpp"
#include "geom/EntityTypes.hpp"

using namespace Velt;
using RoutingUI::StockOffsetPointComp;

namespace {

// Adds a ready-made offset point to the shared host, for the tests that open the dialog on an
// existing object.
struct StockOffsetPointDialog : StockOffsetPointHost {
    // Creates the offset point, records the given method on it and returns it. The base is left
    // unmarked, which lets a test check later that the dialog does not write to it.
    tag_t OffsetPoint(tag_t base, tag_t direction, const char* expression, int marked) {
        tag_t point = NULL_TAG;
        EXPECT_EQ(JAM::GetInterface<JAM::PointCollectionInterface>("PointCollection")
                      ->CreateOffsetPoint(host.model().workPart(), base, direction, expression, 2, &point),
                  0);
        JAM::GetInterface<JAM::ZKObjectInterface>("ZKObject")
            ->SetIntegerUserAttribute(point, kMethod, marked, 1);
        // The creation and the mark above are journaled like the dialog's own calls. Clearing them
        // means that a test's counts start with the dialog.
        host.journal().clear();
        return point;
    }
};

} // namespace

// Follows a point from the selection to the commit. The pick loads it at method 0 as it is, method
// 1 with a vector replaces it by a new offset point, and the commit must return that new point and
// not the picked one.
TEST_F(StockOffsetPointDialog, CreateModeOffsetsTheSelectedPointAndOkCommitsIt) {
    const tag_t picked = host.model().point({10, 0, 0});
    tag_t made = NULL_TAG;
    const int answer = run(
        [&](hostsim::Dialog& dialog) {
            StockOffsetPointComp& comp = component(dialog);
            EXPECT_EQ(dialog.component().ask_title().str(), "Stock Offset Point");
            EXPECT_FALSE(comp.ask_sensitivity()) << "nothing selected";
            EXPECT_FALSE(dialog.okay());
            ASSERT_TRUE(dialog.child("m_pointSelection").pick(picked, {10, 0, 0}));
            EXPECT_TRUE(comp.ask_sensitivity());
            EXPECT_EQ(comp.GetPointMethod(), 0) << "a plain point loads as picked";
            EXPECT_EQ(comp.AskPointTag(), picked);
            EXPECT_EQ(host.framework().refreshes(&dialog.component()), 1);
            hostsim::Dialog tool = dialog.child("m_pointTool");
            tool.child("m_pointMethod").choose(1);
            tool.child("m_vectorTool").typeVector({0, 0, 0}, {0, 0, 1});
            // Kept outside the script, because the position, the mark and the commit result are
            // checked after the dialog has closed. The expected place is (10, 0, 0) plus 5 along
            // Z.
            made = comp.AskPointTag();
            EXPECT_NE(made, picked);
            EXPECT_EQ(lastPointSent(), made) << "the builder holds the component's point";
            EXPECT_TRUE(dialog.okay());
        },
        hostsim::Press::Ok);
    EXPECT_EQ(answer, UIFW_ACCEPTED);
    expectAt(made, {10, 0, 5});
    EXPECT_EQ(method(made), 1);
    EXPECT_FALSE(method(picked).has_value()) << "the user's own point is not written";
    const auto commits = host.journal().calls("Builder", "Commit");
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits[0].results.at(0), JAM::Value(JAM::TagValue{made}));
    const auto creations = host.journal().calls("Routing.RouteManager", "CreateStockOffsetPointBuilder");
    // The second argument names the object to edit. Being null, it tells create mode from edit
    // mode.
    ASSERT_EQ(creations.size(), 1u);
    EXPECT_EQ(creations[0].args[1], JAM::Value(JAM::TagValue{NULL_TAG})) << "nothing is edited";
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

// Opening on an existing offset point takes its definition apart: the component shows the base,
// the vector and the expression it was made with. The edited point itself is just the selected
// object, and the dialog no longer reports it as its init object.
TEST_F(StockOffsetPointDialog, EditModeLoadsTheDefinitionAndForgetsTheInitObject) {
    const tag_t base = host.model().point({0, 5, 0});
    const tag_t along = host.geometry().direction({0, 0, 0}, {1, 0, 0});
    const tag_t edited = OffsetPoint(base, along, "3+4", 1);
    run(
        [&](hostsim::Dialog& dialog) {
            StockOffsetPointComp& comp = component(dialog);
            EXPECT_EQ(dialog.component().ask_init_object(), nullptr);
            EXPECT_EQ(comp.GetPointMethod(), 1);
            EXPECT_EQ(comp.GetPointTool()->GetAnchor()->ask_point_tag(), base);
            // The text is compared as it was entered. An evaluated 7 would have lost the user's
            // formula.
            EXPECT_EQ(comp.GetOffsetExpression().str(), "3+4");
            Math::Vector3 vector;
            ASSERT_NE(comp.GetVectorTool()->ask_vector(&vector), 0);
            EXPECT_DOUBLE_EQ(vector.x, 1.0);
            EXPECT_TRUE(comp.ask_sensitivity()) << "the edited point is the one object selected";
            EXPECT_EQ(UIFW_ask_uifw()->ask_focus(), comp.GetPointTool()->GetAnchor())
                << "the preselection was taken as a pick: the focus moves on to the point settings";
        },
        hostsim::Press::Cancel, edited);
    const auto reads = host.journal().calls(kBuilder, "ReadDefinition");
    ASSERT_EQ(reads.size(), 2u) << "loaded in init, and again as the preselection reported";
    const auto sets = host.journal().calls(kBuilder, "SetPoint");
    ASSERT_EQ(sets.size(), 1u) << "the post-constructor step reported the preselection";
    EXPECT_EQ(sets[0].args[1], JAM::Value(JAM::TagValue{NULL_TAG})) << "the loaded base point is not sent";
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 0u);
    EXPECT_EQ(host.memory().outstanding(), 0u) << "the expression text is freed";
}

// An init object of another kind is not an error. The dialog then opens as if there were none: the
// builder gets a null object to edit, the component is insensitive and no definition is read.
TEST_F(StockOffsetPointDialog, OnlyAPointOrControlPointIsEdited) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {20, 0, 0}});
    const tag_t point = host.model().point({1, 2, 3});
    struct Case {
        const char* name;
        tag_t init;
        tag_t edited;
    };
    const Case cases[] = {
        {"a point", point, point},
        {"a control point", path.start(), path.start()},
        {"a segment", path.segment(0), NULL_TAG},
        {"nothing", NULL_TAG, NULL_TAG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.journal().clear();
        run(
            [&](hostsim::Dialog& dialog) {
                EXPECT_EQ(component(dialog).ask_sensitivity(), c.edited != NULL_TAG);
            },
            hostsim::Press::Cancel, c.init);
        const auto creations = host.journal().calls("Routing.RouteManager", "CreateStockOffsetPointBuilder");
        ASSERT_EQ(creations.size(), 1u);
        EXPECT_EQ(creations[0].args[1], JAM::Value(JAM::TagValue{c.edited}));
        EXPECT_EQ(host.journal().count(kBuilder, "ReadDefinition"), c.edited != NULL_TAG ? 2u : 0u)
            << "in init, and as the preselection";
    }
}

// Taking the selection back has to undo what the pick did: the builder is told of a null point,
// the component becomes insensitive, and both the focus and the default focus return to the
// selection.
TEST_F(StockOffsetPointDialog, ADeselectionLoadsNothingAndLeavesTheFocusOnTheSelection) {
    const tag_t picked = host.model().point({4, 0, 0});
    run([&](hostsim::Dialog& dialog) {
        hostsim::Dialog selection = dialog.child("m_pointSelection");
        ASSERT_TRUE(selection.pick(picked, {4, 0, 0}));
        EXPECT_EQ(UIFW_ask_uifw()->ask_focus(), component(dialog).GetPointTool()->GetAnchor())
            << "a pick moves on to the point settings";
        // Cleared between the pick and the deselection, so the one SetPoint call counted below
        // belongs to the deselection.
        host.journal().clear();
        selection.deselect(picked);
        EXPECT_EQ(host.journal().count(kBuilder, "ReadDefinition"), 0u);
        EXPECT_EQ(host.journal().count(kBuilder, "SetPoint"), 1u);
        EXPECT_EQ(lastPointSent(), NULL_TAG);
        EXPECT_FALSE(component(dialog).ask_sensitivity());
        EXPECT_EQ(UIFW_ask_uifw()->ask_focus(), &selection.component());
        EXPECT_EQ(dialog.component().ask_default_focus(), &selection.component());
        EXPECT_FALSE(dialog.okay());
    });
}

TEST_F(StockOffsetPointDialog, AFoldConnectedControlPointIsReportedAndTheDialogGoesOn) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {20, 0, 0}, {20, 20, 0}});
    // Only the second segment is a fold. The path's start touches just the first segment and its
    // end just the second, so the two picks differ in that one respect.
    host.model().setFold(path.segment(1), true);
    run([&](hostsim::Dialog& dialog) {
        hostsim::Dialog selection = dialog.child("m_pointSelection");
        ASSERT_TRUE(selection.pick(path.start(), {0, 0, 0}));
        EXPECT_TRUE(host.messages().shown().empty()) << "a control point on plain segments only";
        selection.deselect(path.start());
        ASSERT_TRUE(selection.pick(path.end(), {20, 20, 0}));
        EXPECT_TRUE(component(dialog).ask_sensitivity());
    });
    ASSERT_EQ(host.messages().shown().size(), 1u);
    // The comparison is exact and includes the space at the end of the text.
    EXPECT_EQ(host.messages().shown()[0],
              "Control point connected with fold segment is not supported for stock point "
              "offset ");
    // The message is a notice and not a refusal: the point on the fold is loaded like the other
    // one, and the component is usable afterwards.
    EXPECT_EQ(host.journal().count(kBuilder, "ReadDefinition"), 2u) << "both picks load";
}

TEST_F(StockOffsetPointDialog, TheSelectionTakesOnlyWorkPartPointsAndControlPoints) {
    const tag_t point = host.model().point({1, 0, 0});
    // The line belongs to the work part and the other point does not, so each refusal has a single
    // cause: the kind of object for one, the part for the other.
    const tag_t line = host.geometry().line({0, 0, 0}, {0, 10, 0}, host.model().workPart());
    const tag_t elsewhere = host.model().point({2, 0, 0}, NULL_TAG, host.model().part("bracket"));
    const tag_t controlPoint = host.model().controlPoint({3, 0, 0});
    run([&](hostsim::Dialog& dialog) {
        hostsim::Dialog selection = dialog.child("m_pointSelection");
        EXPECT_TRUE(selection.offer(point));
        EXPECT_TRUE(selection.offer(controlPoint));
        EXPECT_FALSE(selection.pick(line, {0, 5, 0})) << "not a point";
        EXPECT_FALSE(selection.pick(elsewhere, {2, 0, 0})) << "not in the work part";
        EXPECT_FALSE(selection.offer(elsewhere)) << "refused by the dialog itself";
        EXPECT_EQ(host.journal().count(kBuilder, "SetPoint"), 0u) << "nothing reached the dialog";
    });
}

// Selecting a point and giving one to the builder are separate steps. OK depends on the second, so
// it stays refused after a pick in the selection until the component itself has reported a point.
TEST_F(StockOffsetPointDialog, OkIsRefusedWithoutAMessageWhileTheBuilderHoldsNoPoint) {
    const tag_t picked = host.model().point({4, 0, 0});
    run([&](hostsim::Dialog& dialog) {
        EXPECT_FALSE(dialog.okay());
        hostsim::Dialog selection = dialog.child("m_pointSelection");
        ASSERT_TRUE(selection.pick(picked, {4, 0, 0}));
        EXPECT_FALSE(dialog.okay()) << "loaded into the component, the point is not yet the builder's";
        // The outer m_pointTool is the component and the inner one its point block. Picking the
        // same point there makes the component send it to the builder, which the selection alone
        // did not do.
        dialog.child("m_pointTool").child("m_pointTool").pick(picked, {4, 0, 0});
        EXPECT_EQ(lastPointSent(), picked);
        EXPECT_TRUE(dialog.okay()) << "the component made it";
        selection.deselect(picked);
        EXPECT_FALSE(dialog.okay()) << "a deselection takes it back";
        // After the deselection both steps are needed again, since the earlier pick in the
        // component does not carry over.
        ASSERT_TRUE(selection.pick(picked, {4, 0, 0}));
        dialog.child("m_pointTool").child("m_pointTool").pick(picked, {4, 0, 0});
        EXPECT_TRUE(dialog.okay());
    });
    EXPECT_TRUE(host.messages().shown().empty());
    EXPECT_EQ(method(picked), 0) << "a plainly picked point is marked 0";
}

// Covers both ways to get no builder: an error status, and success with a null result. Both must
// end in the same exception and message, with no dialog left open and no memory held.
TEST_F(StockOffsetPointDialog, AFailedBuilderCreationRaisesAndLeavesNothingBehind) {
    struct Case {
        const char* name;
        int status; // 0: success answered without a builder
    };
    const Case cases[] = {{"refused", 1525040}, {"made nothing", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A host of its own for each case, so neither the prepared failure nor anything left after
        // it can reach the next case or the fixture's host.
        hostsim::Host fresh;
        const std::string operation = "Routing.RouteManager.CreateStockOffsetPointBuilder";
        if (c.status)
            fresh.failures().failNext(operation, c.status);
        else
            fresh.failures().emptyNext(operation);
        // A point is a valid object to edit, so a definition would normally be read at the start.
        // The zero reads below show that the start stops before that.
        const tag_t point = fresh.geometry().point({1, 1, 1});
        try {
            fresh.framework().createCommand(kDialog, OM::ObjectOfTag(point));
            ADD_FAILURE() << "no error";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Stem(), "RoutingUI_StockOffsetPointUI");
            // When the call reports success but gives no builder there is no status to pass on, so
            // the bad object code takes its place.
            EXPECT_EQ(e.Code(), c.status ? c.status : Geom::BadObjectCode);
            EXPECT_EQ(e.Message(), "Create StockOffsetPointBuilder failed");
        }
        EXPECT_EQ(fresh.framework().openDialogs(), 0u);
        EXPECT_EQ(fresh.journal().count(kBuilder, "ReadDefinition"), 0u);
        EXPECT_EQ(fresh.memory().outstanding(), 0u);
    }
}

// Loaded, an edit shows the base point of the edited point in the component: that is not the
// point to commit, so OK waits for the component to make one, and then commits that one.
TEST_F(StockOffsetPointDialog, AnUnchangedEditOffersNoOkAndAChangedOneCommitsItsNewPoint) {
    const tag_t base = host.model().point({0, 5, 0});
    const tag_t along = host.geometry().direction({0, 0, 0}, {1, 0, 0});
    const tag_t edited = OffsetPoint(base, along, "3+4", 1);
    tag_t made = NULL_TAG;
    const int answer = run(
        [&](hostsim::Dialog& dialog) {
            EXPECT_EQ(component(dialog).AskPointTag(), base) << "the component shows the base point";
            EXPECT_EQ(builder(dialog)->GetPoint(), NULL_TAG);
            EXPECT_FALSE(dialog.okay()) << "nothing changed, nothing to commit";
            // The new text is what makes the component create a point. The length goes from 7 to
            // 8, so the result lies at (8, 5, 0), while the edited point keeps its place at (7, 5,
            // 0).
            dialog.child("m_pointTool").child("m_offsetExpression").typeText("3+5");
            made = component(dialog).AskPointTag();
            EXPECT_NE(made, base);
            EXPECT_EQ(lastPointSent(), made);
            EXPECT_TRUE(dialog.okay());
        },
        hostsim::Press::Ok, edited);
    EXPECT_EQ(answer, UIFW_ACCEPTED);
    const auto commits = host.journal().calls("Builder", "Commit");
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits[0].results.at(0), JAM::Value(JAM::TagValue{made}));
    expectAt(made, {8, 5, 0});
    EXPECT_EQ(method(made), 1);
    EXPECT_FALSE(method(base).has_value()) << "the base point is not written";
    // Read from the edited point after the commit: the base and the old expression are still
    // there, so the change went into the new point and did not alter the edited one.
    const Routing::StockOffsetDefinition definition = Routing::ReadStockOffsetDefinition(edited);
    EXPECT_EQ(definition.point, base) << "the edited point stands as it was";
    EXPECT_EQ(definition.expression, "3+4");
}

// When a drag makes the component drop its point, the builder must be told as well. If it kept the
// old tag, OK would stay available and commit a point no longer on display.
TEST_F(StockOffsetPointDialog, ThePointTheComponentLetsGoOfLeavesTheBuilderToo) {
    const tag_t picked = host.model().point({4, 0, 0});
    for (const bool byPickType : {false, true}) {
        SCOPED_TRACE(byPickType ? "pick type 17" : "drag state");
        run([&](hostsim::Dialog& dialog) {
            ASSERT_TRUE(dialog.child("m_pointSelection").pick(picked, {4, 0, 0}));
            hostsim::Dialog base = dialog.child("m_pointTool").child("m_pointTool");
            // The pick in the point block is needed to give the builder a point in the first
            // place. Without it the nulls checked below would hold from the start and prove
            // nothing.
            ASSERT_TRUE(base.pick(picked, {4, 0, 0}));
            ASSERT_EQ(builder(dialog)->GetPoint(), picked);
            if (byPickType)
                base.setPickType(17);
            else
                base.setDragState(true);
            base.typePoint({2, 0, 0}, 1);
            ASSERT_EQ(component(dialog).AskPointTag(), NULL_TAG);
            EXPECT_EQ(lastPointSent(), NULL_TAG);
            EXPECT_EQ(builder(dialog)->GetPoint(), NULL_TAG);
            EXPECT_FALSE(dialog.okay()) << "OK cannot commit a point the component no longer shows";
        });
    }
}

// There is no deselection between the picks, so the selection itself has to replace the first
// point. The builder's subject follows to the second one, while its point is null until the
// component sends a new one.
TEST_F(StockOffsetPointDialog, ASecondPickReplacesTheFirst) {
    const tag_t first = host.model().point({1, 0, 0});
    const tag_t second = host.model().point({2, 0, 0});
    run([&](hostsim::Dialog& dialog) {
        hostsim::Dialog selection = dialog.child("m_pointSelection");
        ASSERT_TRUE(selection.pick(first, {1, 0, 0}));
        ASSERT_TRUE(selection.pick(second, {2, 0, 0}));
        tag_t* objects = nullptr;
        // flatten hands over an array that the caller has to release with SM_free. The count is
        // asserted before the first element is read.
        const int count = dynamic_cast<UICOMP_selection&>(selection.component()).flatten(&objects);
        ASSERT_EQ(count, 1);
        EXPECT_EQ(objects[0], second);
        SM_free(objects);
        EXPECT_TRUE(component(dialog).ask_sensitivity());
        EXPECT_EQ(builder(dialog)->Subject(), second);
        EXPECT_EQ(component(dialog).AskPointTag(), second);
        EXPECT_EQ(lastPointSent(), NULL_TAG) << "the first point is the builder's no longer";
    });
}
