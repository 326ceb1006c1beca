// Spline Path as the host runs it: the dialog's set-up, the commit with the chosen stock, the
// shape rules, the length note, the edited path, and what a failure or a Cancel leaves.
#include "SplinePathFixture.hpp"
#include "base/ErrorText.hpp"
#include "expr/Expression.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "routing/PathStockBuilder.hpp"
#include "routing/Route.hpp"
#include "routing/RoutingState.hpp"
#include "routing/StockQueries.hpp"
#include "ui/blocks/ToleranceBlocks.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace Velt;
using hostsim::Press;
using Math::Point3;
using RoutingUI::SplinePath;

namespace {

// The row that closes the point list while it waits for its next point: a label followed by three
// coordinate texts, which stay empty until a point fills them. A filled row looks like "Point 3",
// "200", "50", "0", so comparing a row with this value proves that no point landed in it.
const std::vector<std::string> kNewPoint{"New Point", "", "", ""};

// The format must take exactly one double. The buffer holds 132 characters and the terminator, and
// snprintf cuts longer text instead of running over. With "%f" a length of 100 becomes
// "100.000000", the six decimals the dialog's own labels are compared with.
std::string Formatted(const char* format, double value) {
    char text[133];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

using SplinePathSetUp = SplinePathHost;
using SplinePathCommit = SplinePathHost;
using SplinePathShape = SplinePathHost;
using SplinePathNote = SplinePathHost;
using SplinePathFailures = SplinePathHost;

// Sets the defaults first, then opens the dialog and compares three views of the same state: what
// the blocks show, what the builder holds and what the framework has registered. No point is
// added, so each expectation describes the empty path.
TEST_F(SplinePathSetUp, OpensWithTheBlocksLaidOutAndNothingToCommitYet) {
    // Both defaults have to be in place before the dialog opens, because the switches and the
    // builder are compared with them without any user action in between.
    host.pathCreation().setCreateTangencyDefault(true);
    host.pathCreation().setAddPointsOnSubdivideDefault(true);
    run([&](hostsim::Dialog& dlg) {
        SplineView view{dlg};
        SplinePath& dialog = view.dialog();
        EXPECT_EQ(dialog.ask_title(), UString("Spline Path"));
        EXPECT_EQ(dialog.ask_cue(), UString("Define path points"));
        EXPECT_EQ(view.rows(), 1);
        EXPECT_EQ(view.texts(0), kNewPoint);
        EXPECT_FALSE(view.list().GetAddButtonVisible());
        EXPECT_EQ(view.list().GetListName(), UString("SplinePath::PointList"));
        // The closing row does not count as a point. The commit test shows OK turning available
        // with the second point.
        EXPECT_FALSE(dialog.okay());
        EXPECT_EQ(view.shapeType(), SplinePath::ShapeNone);
        // Only the first option, no shape, can be chosen without a path. The other three wait for
        // a second point.
        EXPECT_TRUE(dialog.m_splineShapeType->ask_option_sensitivity(0));
        EXPECT_FALSE(dialog.m_splineShapeType->ask_option_sensitivity(1));
        EXPECT_FALSE(dialog.m_splineShapeType->ask_option_sensitivity(2));
        EXPECT_FALSE(dialog.m_splineShapeType->ask_option_sensitivity(3));
        EXPECT_EQ(dialog.m_splineShapeType->ask_options(),
                  (std::vector<UString>{"##618None", "Lock Length", "Lock Length Slack", "Slack"}));
        EXPECT_EQ(dialog.m_splineMethod->ask_value(), Routing::SplinePathBuilder::ByPoints);
        EXPECT_TRUE(dialog.m_splineLockToSelected->ask_value());
        EXPECT_TRUE(dialog.m_splineAddPointsOnSubdivide->ask_value());
        EXPECT_TRUE(dialog.m_splineCreateTangency->ask_value());
        EXPECT_TRUE(dialog.m_displaySplineLengthToggle->ask_value());
        // What the switches show holds for the builder from the start.
        EXPECT_TRUE(view.builder()->LockToSelected());
        EXPECT_TRUE(view.builder()->AddPointsOnSubdivide());
        EXPECT_TRUE(view.builder()->CreateTangency());
        EXPECT_EQ(view.builder()->Method(), Routing::SplinePathBuilder::ByPoints);
        EXPECT_EQ(dialog.m_splineShapeCurrentLength->ask_text(), UString("Current Length: 0.000000"));
        EXPECT_EQ(dialog.m_splineShapeLockMinLength->ask_text(), UString("Minimum Length: 0.000000"));
        // No shape yet: none of its groups nor the down direction shows.
        EXPECT_FALSE(dialog.m_splineShapeSlackSettings->ask_visibility());
        EXPECT_FALSE(dialog.m_splineShapeLockLengthSettings->ask_visibility());
        EXPECT_FALSE(dialog.m_splineShapeLockLengthNoSlackSettings->ask_visibility());
        EXPECT_FALSE(dialog.m_splineDownDirection->ask_visibility());
        // The down direction is the work part's default, -Z.
        Math::Vector3 down;
        // Non-zero means that a vector was delivered, the opposite of the ROUTE_ and EXP_ calls,
        // where 0 is success. The assertion comes first so that down.z is not read unless it was
        // filled.
        ASSERT_NE(dialog.m_splineDownDirection->ask_vector(&down), 0);
        EXPECT_NEAR(down.z, -1.0, 1e-12);
        // The caller supplies the storage: the count is asked first, the vector is sized to it,
        // and then the dialog fills the array through the raw pointer.
        const std::vector<UIFW_dialog_item_s> items = [&] {
            std::vector<UIFW_dialog_item_s> out(static_cast<std::size_t>(dialog.ask_num_dialog_items()));
            dialog.ask_dialog_items(out.data());
            return out;
        }();
        // The loop below indexes a four-entry array by the item's position, so a different count
        // has to end the check here. ASSERT leaves only the enclosing lambda; the code after run
        // still executes.
        ASSERT_EQ(items.size(), 4u);
        // The order is part of the check: items are compared by position and by pointer, and all
        // four, the stock block included, must report the same component type.
        const UICOMP* expected[] = {dialog.m_splinePathGroup, dialog.m_groupShape,
                                    dialog.m_pathStockPreference, dialog.m_splineSettings};
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].component, expected[i]);
            EXPECT_EQ(items[i].componentType,
                      MT_ask_component_type("{5194F025-6225-4b13-B20B-6BA5046E3438}"));
        }
        // The note stands ready, hidden until there is a length to show.
        const auto notes = host.framework().graphicsNotes(&dialog);
        // Guards the notes[0] accesses that follow.
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_FALSE(notes[0]->is_shown());
        EXPECT_EQ(notes[0]->ask_item_type(0), UIFW_GWIF_ITEM_TEXT);
        // Two accelerators, only "D" acts.
        EXPECT_EQ(dlg.accelerator("D", 1), 1);
        EXPECT_EQ(dlg.accelerator("Z", 1), 1);
        EXPECT_EQ(dlg.accelerator("X", 1), 0);
    });
    EXPECT_TRUE(host.framework().graphicsNotes().empty()); // the note goes with its dialog
}

// Holds the layout in a table with one row per group and compares title, members and expanded
// state in a loop. A new block in a group needs its pointer added to that group's row, at the
// position it has in the dialog.
TEST_F(SplinePathSetUp, GroupsOptionsFieldsAndTheStockBlockAreLaidOutForTheUser) {
    using Members = std::vector<UICOMP*>;
    using Texts = std::vector<UString>;
    run([&](hostsim::Dialog& dlg) {
        SplinePath& d = SplineView{dlg}.dialog();
        struct Group {
            UICOMP_group* group;
            const char* title;
            Members members;
            bool expanded;
        };
        // Groups nest: the three shape settings groups are members of "Spline Shape" and also have
        // rows of their own, and "Constraint Settings" sits inside "Settings" in the same way. A
        // nested group can be expanded while its parent starts collapsed.
        const Group groups[] = {
            {d.m_splinePathGroup, "Path Points", {d.m_pointList}, true},
            {d.m_groupShape,
             "Spline Shape",
             {d.m_splineShapeType, d.m_splineShapeSlackSettings, d.m_splineShapeLockLengthSettings,
              d.m_splineShapeLockLengthNoSlackSettings, d.m_splineDownDirection},
             false},
            {d.m_splineShapeSlackSettings,
             "Slack Settings",
             {d.m_splineShapeCurrentLength, d.m_splineShapeSlackMethod, d.m_splineShapeSlackValue},
             true},
            {d.m_splineShapeLockLengthSettings,
             "Lock Length",
             {d.m_splineShapeLockMinLength, d.m_splineShapeLockLengthValue},
             true},
            {d.m_splineShapeLockLengthNoSlackSettings,
             "Lock Length without Slack",
             {d.m_splineShapeLockLength, d.m_splineShapeLockLengthNoSlackValue},
             true},
            {d.m_splineLockGroup,
             "Constraint Settings",
             {d.m_splineLockToSelected, d.m_splineAddPointsOnSubdivide, d.m_splineCreateTangency},
             true},
            {d.m_splineSettings,
             "Settings",
             {d.m_splineMethod, d.m_splineLockGroup, d.m_displaySplineLengthToggle},
             false},
        };
        for (const Group& g : groups) {
            SCOPED_TRACE(g.title);
            EXPECT_EQ(g.group->ask_title(), UString(g.title));
            // Compares vectors of pointers, so a moved member fails just as an absent one does.
            EXPECT_EQ(g.group->ask_members(), g.members);
            EXPECT_EQ(g.group->ask_expanded(), g.expanded);
        }
        // The slack mode and the spline method hand their option index to the builder.
        EXPECT_EQ(d.m_splineShapeSlackMethod->ask_title(), UString("Mode"));
        EXPECT_EQ(d.m_splineShapeSlackMethod->ask_options(), (Texts{"% Spline Length", "Additional Length"}));
        EXPECT_EQ(d.m_splineShapeSlackMethod->ask_value(), 0);
        EXPECT_EQ(d.m_splineMethod->ask_title(), UString("Spline Method"));
        // The position is the value sent: "By Poles" is index 0, and the resume test finds 0 in
        // the journal after choosing ByPoles. Swapping the two texts would hand the builder the
        // other method.
        EXPECT_EQ(d.m_splineMethod->ask_options(), (Texts{"By Poles", "By Points"}));
        EXPECT_EQ(d.m_splineMethod->ask_option_icons(), (Texts{"spline_pole", "spline_points"}));
        // Every edit of a length or slack value is a journal line of its own.
        for (UICOMP_linear_dim* field : {d.m_splineShapeSlackValue, d.m_splineShapeLockLengthValue,
                                         d.m_splineShapeLockLengthNoSlackValue}) {
            EXPECT_EQ(field->ask_title(), UString("Value"));
            // Checked on the observer that ties the field to its expression, since the setting
            // belongs to that observer and not to the field itself.
            EXPECT_TRUE(field->ask_expression_observer()->GetJournalEachExpEdit());
            EXPECT_EQ(field->ask_value(), 0.0);
        }
        EXPECT_EQ(d.m_splineDownDirection->ask_title(), UString("Down Direction"));
        EXPECT_TRUE(d.m_splineDownDirection->ask_with_group());
        EXPECT_EQ(d.m_splineLockToSelected->ask_title(), UString("Lock to Selected Object"));
        EXPECT_EQ(d.m_displaySplineLengthToggle->ask_title(), UString("Show Spline Length"));

        // A stock is offered but not required, collapsed, and never the default stock.
        RoutingUI::PathStockPreference* stock = d.m_pathStockPreference;
        EXPECT_FALSE(stock->GetRequireStockSelectionValue());
        EXPECT_FALSE(stock->ask_group_expanded_state());
        EXPECT_EQ(stock->GetSpecifyItemModeValue(), RoutingUI::kStockItemMode);
        const UICOMP_enum* methods = stock->m_assignStockMethod;
        // Tests both directions: the default stock must be hidden and each other method must stay
        // visible. Hiding one method too many therefore fails as well, and the message gives its
        // index.
        for (int i = 0; i < methods->ask_num_options(); ++i)
            EXPECT_EQ(methods->ask_option_visibility(i), i != RoutingUI::PathStockPreference::DefaultStock)
                << "method " << i;
    });
}

// Builds the path through the dialog and presses OK, then follows one tag through the journal: the
// segment the builder reports must be the one the stock is assigned to, the one the route manager
// updates and the one the model lists for the stock.
TEST_F(SplinePathCommit, ThreePointsLayOneSplinePathWithTheChosenStock) {
    tag_t segment = NULL_TAG;
    run(
        [&](hostsim::Dialog& dlg) {
            SplineView view{dlg};
            // The method list is a block inside the stock block, so it is reached through two
            // child steps.
            dlg.child("m_pathStockPreference").child("m_assignStockMethod").choose(3); // circular
            view.add({0, 0, 0});
            // One point makes no path, so OK and the shape options are both still off. The second
            // point turns both on.
            EXPECT_FALSE(view.dialog().okay());
            EXPECT_FALSE(view.shapeOptionsSensitive());
            view.add({100, 0, 0});
            EXPECT_TRUE(view.dialog().okay());
            EXPECT_TRUE(view.shapeOptionsSensitive());
            view.add({200, 50, 0});
            // Three points give four rows, because the closing row moves down behind each added
            // point.
            EXPECT_EQ(view.labels(),
                      (std::vector<std::string>{"Point 1", "Point 2", "Point 3", "New Point"}));
            EXPECT_EQ(view.texts(2), (std::vector<std::string>{"Point 3", "200", "50", "0"}));
            // The builder's points are counted apart from the rows, as the list has one row more.
            EXPECT_EQ(view.points().size(), 3u);
        },
        Press::Ok);
    // The tag exists only once OK has run, so it is taken from the recorded result of the call and
    // not from the dialog, which has closed by now.
    const auto asked = host.journal().calls(kSpline, "AskSplineSegment");
    ASSERT_EQ(asked.size(), 1u);
    segment = std::get<JAM::TagValue>(asked[0].results.at(0)).value;
    ASSERT_NE(segment, NULL_TAG);
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 1u);
    const auto assigned = host.journal().calls("Routing.PathStockBuilder", "AssignStockToSegments");
    ASSERT_EQ(assigned.size(), 1u);
    // Compares the whole vector, so a second segment given the stock would fail as well as a wrong
    // one.
    EXPECT_EQ(std::get<std::vector<tag_t>>(assigned[0].args.at(2)), std::vector<tag_t>{segment});
    const auto updated = host.journal().calls("Routing.RouteManager", "UpdateSegmentStock");
    ASSERT_EQ(updated.size(), 1u);
    EXPECT_EQ(std::get<std::vector<tag_t>>(updated[0].args.at(2)), std::vector<tag_t>{segment});
    EXPECT_EQ(calls("ResetSplineState"), 1u);
    // The model holds the segment with the circular section along it.
    const tag_t laid = std::get<JAM::TagValue>(assigned[0].results.at(0)).value;
    int count = 0;
    tag_t* segments = nullptr;
    // The call allocates the array and the caller has to release it with SM_free. The tags are
    // copied into a vector before that, so the comparison does not touch freed memory.
    ASSERT_EQ(ROUTE_stock_ask_segments(laid, &count, &segments), 0);
    const std::vector<tag_t> carrying(segments, segments + count);
    SM_free(segments);
    EXPECT_EQ(carrying, std::vector<tag_t>{segment});
}

// --- Shape rules -------------------------------------------------------------------------------

struct ShapeCase {
    const char* name;
    // One of the SplinePath shape values. It is the option chosen in the dialog and also the index
    // into the table of field names in the loop.
    int type;
    const char* field; // the field typed into, null: none
    // Read only when field is set.
    double typed;
    const char* sent; // the builder operation expected, null: none
    // What the field then shows: the spline length (-1), the minimum length (-2) or the value.
    double shown;
};

TEST_F(SplinePathShape, EachShapeFillsRaisesOrRefusesItsValueAsItsRulesSay) {
    const ShapeCase cases[] = {
        {"lock length takes the current length", SplinePath::ShapeLockLength, nullptr, 0, "SetSplineLength",
         -1},
        {"lock length of 0 takes the current length", SplinePath::ShapeLockLength,
         "m_splineShapeLockLengthNoSlackValue", 0.0, "SetSplineLength", -1},
        {"lock length with slack below the minimum is raised to it", SplinePath::ShapeLockLengthSlack,
         "m_splineShapeLockLengthValue", 10.0, "SetSplineLengthWithSlack", -2},
        {"lock length with slack above the minimum stays", SplinePath::ShapeLockLengthSlack,
         "m_splineShapeLockLengthValue", 500.0, "SetSplineLengthWithSlack", 500.0},
        {"slack of 0 sends nothing", SplinePath::ShapeSlack, "m_splineShapeSlackValue", 0.0, nullptr, 0.0},
        {"negative slack shows 0 and sends nothing", SplinePath::ShapeSlack, "m_splineShapeSlackValue", -5.0,
         nullptr, 0.0},
        {"slack is sent", SplinePath::ShapeSlack, "m_splineShapeSlackValue", 10.0, "SetSplineSlack", 10.0},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts must start at zero for each row. The row with slack 0 ends by sending
        // SetSplineSlack once for its new down direction, and without this the next row, negative
        // slack, would find that call where it expects none.
        host.journal().clear();
        run([&](hostsim::Dialog& dlg) {
            SplineView view{dlg};
            view.add({0, 0, 0});
            view.add({100, 0, 0});
            view.add({200, 0, 0});
            SplinePath& dialog = view.dialog();
            dlg.child("m_splineShapeType").choose(c.type);
            // Taken after the shape is chosen, because choosing can already send the operation.
            // Only calls above this count come from typing.
            const std::size_t before = c.sent ? calls(c.sent) : 0;
            if (c.field)
                dlg.child(c.field).type(c.typed);
            // Ordered by shape type: entry 1 is lock length, 2 lock length with slack and 3 slack.
            // Entry 0 stands for no shape, which has no field and which no row uses.
            const char* fields[] = {nullptr, "m_splineShapeLockLengthNoSlackValue",
                                    "m_splineShapeLockLengthValue", "m_splineShapeSlackValue"};
            auto* field = dynamic_cast<UICOMP_linear_dim*>(&dlg.child(fields[c.type]).component());
            // Worked out after the typing, as the builder's lengths depend on the path just made.
            // The markers -1 and -2 cannot clash with a real expectation, since no row expects a
            // negative value to be shown: typing -5 expects 0.
            const double expected = c.shown == -1   ? view.builder()->SplineLength()
                                    : c.shown == -2 ? view.builder()->MinimumLength()
                                                    : c.shown;
            EXPECT_NEAR(field->ask_value(), expected, 1e-9);
            // With a typed value the count must rise above the one taken before typing. Without
            // one, choosing the shape has to send the operation by itself, so any call at all is
            // enough.
            if (c.sent)
                EXPECT_GT(calls(c.sent), c.field ? before : 0u);
            else
                EXPECT_EQ(calls("SetSplineSlack"), 0u);
            // A new down direction is sent with the shape, with no slack too: the value's own
            // check does not hold the direction back.
            if (c.type != SplinePath::ShapeLockLength) {
                // The slack rows that send nothing have a null c.sent, so the operation is named
                // here for all slack rows. The other shape that reaches this point has its own
                // operation in c.sent.
                const char* shape = c.type == SplinePath::ShapeSlack ? "SetSplineSlack" : c.sent;
                const std::size_t sentBefore = calls(shape);
                // The direction -Y differs from the default -Z, so this is a real change and has
                // to cause exactly one more call.
                dlg.child("m_splineDownDirection").typeVector({0, 0, 0}, {0, -1, 0});
                EXPECT_EQ(calls(shape), sentBefore + 1);
                EXPECT_NEAR(field->ask_value(), expected, 1e-9) << "the value stands";
            }
            // The shape's own group and the down direction show as the type needs.
            EXPECT_EQ(dialog.m_splineShapeLockLengthNoSlackSettings->ask_visibility(),
                      c.type == SplinePath::ShapeLockLength);
            EXPECT_EQ(dialog.m_splineShapeLockLengthSettings->ask_visibility(),
                      c.type == SplinePath::ShapeLockLengthSlack);
            EXPECT_EQ(dialog.m_splineShapeSlackSettings->ask_visibility(), c.type == SplinePath::ShapeSlack);
            EXPECT_EQ(dialog.m_splineDownDirection->ask_visibility(), c.type != SplinePath::ShapeLockLength);
        });
    }
}

// The points are 100 apart and no curve between them is shorter than that, so a locked length of
// 20 cannot be met. The builder reports the constraint as unsatisfied and the user gets a warning.
TEST_F(SplinePathShape, ALengthThePathCannotHaveIsKeptAndWarnedAbout) {
    run([&](hostsim::Dialog& dlg) {
        SplineView view{dlg};
        view.add({0, 0, 0});
        view.add({100, 0, 0});
        dlg.child("m_splineShapeType").choose(SplinePath::ShapeLockLength);
        dlg.child("m_splineShapeLockLengthNoSlackValue").type(20.0);
        EXPECT_TRUE(view.builder()->LengthConstraintUnsatisfied());
    });
    const std::string warning =
        "Unable to satisfy spline length constraint. Add more free points to the spline "
        "or increase the spline length value.";
    // The warning may be one of several messages, so it is searched for in the list, but its text
    // has to match in full.
    const auto shown = host.messages().shown();
    EXPECT_NE(std::find(shown.begin(), shown.end(), warning), shown.end());
}

// Goes from a locked length to slack with the value still 0. Slack 0 sends no shape of its own, so
// the earlier constraint has to be cleared explicitly or the builder would go on holding the
// length at 300.
TEST_F(SplinePathShape, NoSlackLeavesTheBuilderWithoutTheShapeChosenBefore) {
    run(
        [&](hostsim::Dialog& dlg) {
            SplineView view{dlg};
            view.add({0, 0, 0});
            view.add({100, 0, 0});
            view.add({200, 0, 0});
            dlg.child("m_splineShapeType").choose(SplinePath::ShapeLockLength);
            dlg.child("m_splineShapeLockLengthNoSlackValue").type(300.0);
            ASSERT_EQ(view.builder()->ShapeConstraint().type, Routing::SplineShapeConstraint::Length);
            dlg.child("m_splineShapeType").choose(SplinePath::ShapeSlack);
            EXPECT_EQ(view.builder()->ShapeConstraint().type, Routing::SplineShapeConstraint::None);
            // The points lie on one line, so 200 is the length without any shape. A leftover lock
            // would show here as 300.
            EXPECT_NEAR(view.builder()->SplineLength(), 200.0, 1e-6);
        },
        Press::Ok);
    // Checked after OK as well, so committing does not send the zero slack late.
    EXPECT_EQ(calls("SetSplineSlack"), 0u);
    EXPECT_GE(calls("ClearSplineShape"), 1u);
}

// Each case opens the dialog twice. The first run lays a path with a typed length and commits it;
// the second opens on that segment, finds the length in its field, changes it and cancels. The
// formula of the path's expression is compared before, during and after the second run.
TEST_F(SplinePathShape, AnEditedLengthComesBackAndCancelKeepsThePathsFormula) {
    struct Case {
        const char* name;
        int type;
        const char* field;
        // laid is the value committed by the first run, typed the later edit that Cancel has to
        // take back.
        double laid, typed;
    };
    const Case cases[] = {
        {"lock length", SplinePath::ShapeLockLength, "m_splineShapeLockLengthNoSlackValue", 300.0, 350.0},
        {"lock length with slack", SplinePath::ShapeLockLengthSlack, "m_splineShapeLockLengthValue", 400.0,
         450.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.journal().clear();
        run(
            [&](hostsim::Dialog& dlg) {
                SplineView view{dlg};
                view.add({0, 0, 0});
                view.add({100, 0, 0});
                view.add({200, 0, 0});
                dlg.child("m_splineShapeType").choose(c.type);
                dlg.child(c.field).type(c.laid);
            },
            Press::Ok);
        // Takes the last recorded call. The segment is in the model by now, so its tag can open
        // the second dialog.
        const tag_t segment = std::get<JAM::TagValue>(journal("AskSplineSegment").back().results.at(0)).value;
        const auto made = host.journal().calls("ExpressionCollection", "CreateExpression");
        ASSERT_FALSE(made.empty());
        // The newest expression is taken to be the one behind the length field. The second run
        // confirms it by comparing this tag with the one the field observes.
        const tag_t expression = std::get<JAM::TagValue>(made.back().results.at(0)).value;
        // Asks the model anew at each call, so it sees edits made in between. The text is copied
        // before SM_free releases it, and a null text reads as empty. EXPECT is used because
        // ASSERT cannot return from a lambda that yields a string.
        auto formula = [&] {
            char* text = nullptr;
            EXPECT_EQ(EXP_ask_formula(expression, &text), 0);
            const std::string out = text ? text : "";
            SM_free(text);
            return out;
        };
        const std::string laid = formula();
        run(
            [&](hostsim::Dialog& dlg) {
                SplineView view{dlg};
                SplinePath& dialog = view.dialog();
                EXPECT_EQ(view.shapeType(), c.type);
                auto* field = dynamic_cast<UICOMP_linear_dim*>(&dlg.child(c.field).component());
                // The field must be tied to the path's own expression and not to a copy with an
                // equal value, which the value check alone would not notice.
                EXPECT_EQ(field->ask_expression_observer()->AskExpression(), expression);
                EXPECT_NEAR(field->ask_value(), c.laid, 1e-9);
                if (c.type == SplinePath::ShapeLockLengthSlack) {
                    EXPECT_TRUE(dialog.m_splineShapeLockLengthSettings->ask_visibility());
                    // Searching backwards from position 0 can match only at the start, so this is
                    // a prefix test. The number behind the label is not compared.
                    EXPECT_EQ(std::string(dialog.m_splineShapeLockMinLength->ask_text().c_str())
                                  .rfind("Minimum Length: ", 0),
                              0u);
                } else {
                    EXPECT_TRUE(dialog.m_splineShapeLockLengthNoSlackSettings->ask_visibility());
                }
                dlg.child(c.field).type(c.typed);
                EXPECT_NE(formula(), laid); // the field writes the path's own expression
            },
            Press::Cancel, segment);
        // The edit was already in the expression before Cancel, so closing the dialog is not
        // enough: the old formula has to be written back. In the first case the value goes from
        // 300 to 350 and returns to 300.
        EXPECT_EQ(formula(), laid);
    }
}

// --- The stock preview -------------------------------------------------------------------------

// The bodies along the path are turned by the orientation of a rectangular or flat-oval section,
// handed over in radians within one turn, whatever the builder's stored rotation in degrees.
TEST_F(SplinePathCommit, ThePreviewTurnsASizedSectionByItsRotationInRadians) {
    // Pi divided by 180, so the table can state its angles in degrees.
    constexpr double kPerDegree = 0.01745329251994328;
    struct Case {
        const char* name;
        int method;
        bool rotated;
        // The angle expected in the journal, in radians. It is 0 when rotated is false.
        double angle;
    };
    const Case cases[] = {
        {"rectangular, a quarter turn back", Routing::PathStockBuilder::RectangularSection, true,
         270 * kPerDegree},
        {"flat oval, beyond a turn", Routing::PathStockBuilder::FlatOvalSection, true, 40 * kPerDegree},
        {"circular is never turned", Routing::PathStockBuilder::CircularSection, false, 0.0},
    };
    // The first rotation belongs to the rectangular section and the second to the flat oval, both
    // in degrees. Brought into one turn, -90 becomes 270 and 400 becomes 40, the angles in the
    // table.
    host.stock().setInitialRotations(-90, 400);
    host.pathPreferences().setStockStyle(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.journal().clear();
        run([&](hostsim::Dialog& dlg) {
            SplineView view{dlg};
            dlg.child("m_pathStockPreference").child("m_assignStockMethod").choose(c.method);
            for (const Point3& at : {Point3{0, 0, 0}, Point3{100, 0, 0}, Point3{200, 50, 0}})
                view.add(at);
            dlg.apply(); // a laid path to sweep the bodies along
            // Drops what apply and the earlier edits recorded, so the single preview expected
            // below can come only from the switch.
            host.journal().clear();
            // The switch serves as a plain edit that makes the dialog renew its preview; its own
            // meaning plays no part in the angles.
            dlg.child("m_splineLockToSelected").toggle(false);
            const auto previews = host.journal().calls("Routing.PathStockBuilder", "CreatePreviewBodies");
            ASSERT_EQ(previews.size(), 1u);
            // The journal keeps integers as long long, and std::get throws when asked for a
            // different type than the one stored.
            EXPECT_EQ(std::get<long long>(previews[0].args.at(2)), 2) << "the preference's style";
            EXPECT_EQ(std::get<bool>(previews[0].args.at(3)), c.rotated);
            EXPECT_NEAR(std::get<double>(previews[0].args.at(4)), c.angle, 1e-12);
            // One preview on display after the update means that an earlier one was not left
            // beside it.
            EXPECT_EQ(host.display().previews().size(), 1u);
        });
    }
}

// --- The length note ---------------------------------------------------------------------------

TEST_F(SplinePathNote, TheNoteReadsOutTheLengthAtItsPointWhileItIsWanted) {
    run([&](hostsim::Dialog& dlg) {
        SplineView view{dlg};
        // The pointer is kept through all the edits, so the test relies on one note being shown
        // and hidden again and not made anew each time.
        const UIFW_gwif_dialog* note = host.framework().graphicsNotes(&view.dialog()).at(0);
        view.add({0, 0, 0});
        EXPECT_FALSE(note->is_shown()); // no path yet
        view.add({100, 0, 0});
        ASSERT_TRUE(note->is_shown());
        const double length = view.builder()->SplineLength();
        EXPECT_NEAR(length, 100.0, 1e-6);
        // The blank at the end belongs to the note's text: 100 reads "Spline Length = 100.000000
        // ". The label in the dialog has a colon and no closing blank.
        EXPECT_EQ(note->ask_text(0), UString(Formatted("Spline Length = %f ", length)));
        // The builder's point is dereferenced only here, after the assertion that the note is
        // shown.
        EXPECT_NEAR(note->ask_position().x, view.builder()->LengthNotePoint()->x, 1e-9);
        EXPECT_EQ(view.dialog().m_splineShapeCurrentLength->ask_text(),
                  UString(Formatted("Current Length: %f", length)));

        dlg.child("m_displaySplineLengthToggle").toggle(false);
        EXPECT_FALSE(note->is_shown());
        dlg.child("m_displaySplineLengthToggle").toggle(true);
        EXPECT_TRUE(note->is_shown());
        // Down to one point there is no length to read out.
        dlg.child("m_pointList").deleteRow(1);
        EXPECT_FALSE(note->is_shown());
    });
}

// --- Failures and Cancel -----------------------------------------------------------------------

TEST_F(SplinePathFailures, ABuilderTheRouteManagerDidNotMakeStopsTheDialog) {
    // Arms the named call to fail once with code 7. It has to come before the command is created,
    // because the builder is made while the dialog is being set up.
    host.failures().failNext("Routing.RouteManager.CreateSplinePathBuilder", 7);
    try {
        // The command is created directly and not through run, as the error is raised before there
        // is a dialog to work with.
        host.framework().createCommand(kDialog);
        FAIL() << "no error";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Code(), 7);
        EXPECT_EQ(e.Message(), "Create SplinePathBuilder failed");
        EXPECT_EQ(e.Stem(), "RoutingUI_SplinePath");
    }
}

// Covers two ways for an add to fail: an injected error and a point at a place already taken. In
// both the list must stay at one point and its closing row, so that rows and builder points keep
// matching.
TEST_F(SplinePathFailures, AnAddTheBuilderRefusesAddsNoRow) {
    run([&](hostsim::Dialog& dlg) {
        SplineView view{dlg};
        view.add({0, 0, 0});
        host.failures().failNext("Routing.SplinePathBuilder.AddSplinePoint", 3);
        view.add({50, 0, 0});
        EXPECT_EQ(view.rows(), 2);
        EXPECT_EQ(view.texts(1), kNewPoint);
        // The row's text could be blank while it still held a point, so the tag behind it is
        // checked too.
        EXPECT_EQ(view.row(1)->AskPointTag(), NULL_TAG);
        EXPECT_EQ(view.points().size(), 1u);
        // Nor does the builder's own refusal of a point at a defining point's place.
        view.add({0, 0, 0});
        EXPECT_EQ(view.rows(), 2);
    });
    const auto shown = host.messages().shown();
    // Exactly two: one message for each refused add and none for the one that worked.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Error adding point to the spline."), 2);
}

// The builder decides first: when it refuses the removal, the row has to stay, or the list would
// show fewer points than the path has.
TEST_F(SplinePathFailures, ARemovalTheBuilderRefusesKeepsTheRow) {
    run([&](hostsim::Dialog& dlg) {
        SplineView view{dlg};
        view.add({0, 0, 0});
        view.add({100, 0, 0});
        host.failures().failNext("Routing.SplinePathBuilder.RemoveSplinePoint", 640003);
        // False tells the list that the row was not deleted.
        EXPECT_FALSE(dlg.child("m_pointList").deleteRow(0));
        EXPECT_EQ(view.labels(), (std::vector<std::string>{"Point 1", "Point 2", "New Point"}));
        EXPECT_EQ(view.points().size(), 2u);
        // "D" then still takes back the point added last.
        dlg.accelerator("D", 1);
        EXPECT_EQ(view.labels(), (std::vector<std::string>{"Point 0", "New Point"}));
    });
    char text[133];
    // The expected message comes from the host's own decoder for the same code, so the test does
    // not depend on its wording. The buffer has to be large enough for the decoded text.
    ERROR_decode(640003, text);
    const auto shown = host.messages().shown();
    EXPECT_NE(std::find(shown.begin(), shown.end(), std::string(text)), shown.end());
}

// Lets the commit fail on OK and follows the error out of run. The exception must carry the
// injected code and the dialog's own message and place, and the merge setting must be on again
// although the commit was left by an exception.
TEST_F(SplinePathFailures, AFailedCommitNamesThisPlaceAndPutsTheMergeSettingBack) {
    host.failures().failNext("Builder.Commit", 9);
    try {
        run(
            [&](hostsim::Dialog& dlg) {
                SplineView view{dlg};
                view.add({0, 0, 0});
                view.add({100, 0, 0});
            },
            Press::Ok);
        FAIL() << "no error";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Stem(), "RoutingUI_SplinePath");
        // The reported line is compared literally, so this number has to follow whenever the place
        // that reports the failed commit moves.
        EXPECT_EQ(e.Line(), 1961);
        EXPECT_EQ(e.Code(), 9);
        EXPECT_EQ(e.Message(), "Commit failed");
    }
    // Starts as false, so the true expected below can come only from the call.
    bool merge = false;
    ASSERT_EQ(ROUTE_stock_ask_allow_merge(NULL_TAG, &merge), 0);
    EXPECT_TRUE(merge);
}

// Builds a path from a picked and two typed points, locks its length so that an expression is
// made, and then leaves without OK. Model, journal and notes are each checked, since a leftover in
// one would not show in the others.
TEST_F(SplinePathFailures, CancelLeavesNoPathStockOrExpressionBehind) {
    // Made before the snapshot, so this point is not counted among the additions.
    const tag_t corner = host.model().controlPoint({0, 0, 0});
    const auto before = fixtures::SnapshotModel();
    run([&](hostsim::Dialog& dlg) {
        SplineView view{dlg};
        ASSERT_TRUE(view.pick(corner));
        view.add({100, 0, 0});
        view.add({200, 20, 0});
        // Choosing the shape already fills in the current length and creates its expression, which
        // gives the cleanup something to delete.
        dlg.child("m_splineShapeType").choose(SplinePath::ShapeLockLength);
    });
    // What the user picked and typed stays theirs; nothing of the path does.
    const std::string added = fixtures::SnapshotDifference(before, fixtures::SnapshotModel());
    // Other kinds may appear in the difference, such as the user's own points; only these four are
    // barred. The full difference is printed on failure.
    for (const char* kind : {"type 3/", "type 9/", "type 220/", "type 224/"})
        EXPECT_EQ(added.find(kind), std::string::npos) << kind << " in " << added;
    const auto made = host.journal().calls("ExpressionCollection", "CreateExpression");
    const auto deleted = host.journal().calls("ExpressionCollection", "DeleteExpression");
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(deleted.size(), 1u);
    // Equal counts alone would also pass if a different expression had been deleted, so the two
    // tags are compared.
    EXPECT_EQ(std::get<JAM::TagValue>(deleted[0].args.at(1)), std::get<JAM::TagValue>(made[0].results.at(0)));
    EXPECT_TRUE(host.framework().graphicsNotes().empty());
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 0u);
}

} // namespace

namespace {

using SplinePathResume = SplinePathHost;

// Leaves the dialog for another command and comes back. On resume it has to send its switches to
// the builder again and read the shape back, so the fields, the visible group and the rows must
// look as they did before.
TEST_F(SplinePathResume, BackFromAnotherCommandTheDialogTellsTheBuilderItsSwitchesAndShowsItsShape) {
    run([&](hostsim::Dialog& dlg) {
        SplineView view{dlg};
        SplinePath& dialog = view.dialog();
        view.add({0, 0, 0});
        view.add({100, 0, 0});
        view.add({200, 40, 0});
        dlg.child("m_splineShapeType").choose(SplinePath::ShapeLockLength);
        dlg.child("m_splineShapeLockLengthNoSlackValue").type(300.0);
        dlg.child("m_splineMethod").choose(Routing::SplinePathBuilder::ByPoles);
        // Counted after the method is chosen, so the one extra call expected below belongs to the
        // resume.
        const std::size_t methods = calls("SetSplineMethod");
        dlg.suspend();
        dlg.resume();
        EXPECT_EQ(calls("SetSplineMethod"), methods + 1);
        // Equal to the index of "By Poles". The method chosen before the break is sent and not the
        // initial ByPoints.
        EXPECT_EQ(journal("SetSplineMethod").back().args.at(1), JAM::Value(static_cast<long long>(0)));
        EXPECT_EQ(view.shapeType(), SplinePath::ShapeLockLength);
        EXPECT_TRUE(dialog.m_splineShapeLockLengthNoSlackSettings->ask_visibility());
        EXPECT_NEAR(dialog.m_splineShapeLockLengthNoSlackValue->ask_value(), 300.0, 1e-9);
        // Built from the builder's length at this moment, so a label left over from before the
        // break would differ if the length had changed.
        EXPECT_EQ(dialog.m_splineShapeLockLength->ask_text(),
                  UString(Formatted("Current Length: %f", view.builder()->SplineLength())));
        EXPECT_EQ(view.labels(), (std::vector<std::string>{"Point 1", "Point 2", "Point 3", "New Point"}));
    });
    // Counts the whole run, so set-up, edits and resume together ask for the length constraint
    // just once.
    EXPECT_EQ(calls("AskSplineLengthConstraint"), 1u);
}

} // namespace
