// Subdivide Segment as the host runs it, by its registered name: the values taken from where the
// segment was picked, the bounds of the start, end and arc length with the values remembered for
// every instance, the number of pieces fitted to the arc length, the segment filter, an evaluation
// error while locating the last pick or the pick it is opened on, the spline settings, what OK
// subdivides and a refused builder creation.
#include "RoutingUI_SubdivideSegmentUI.hpp"

#include "control/hostsim.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "routing/RoutingState.hpp"
#include "routing/SubdivideSegmentBuilder.hpp"
#include "selection/Selection.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace Velt;
using hostsim::Dialog;
using hostsim::Press;
using RoutingUI::SubdivideSegmentUI;

namespace {

constexpr const char* kSubdivide = "Velt::RoutingUI::SubdivideSegmentUI";
constexpr int kAtPoint = 0, kEqualSegments = 1, kArcLengthSegments = 2;

// A path whose first segment runs 10 along X, then turns up.
struct SubdivideSegmentTest : ::testing::Test {
    hostsim::Host host;
    hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});

    int Run(const std::function<Press(Dialog&, SubdivideSegmentUI&)>& script, void* initObject = nullptr) {
        host.user().next(kSubdivide, [&](Dialog& dialog) {
            return script(dialog, dynamic_cast<SubdivideSegmentUI&>(dialog.component()));
        });
        return host.framework().createCommand(kSubdivide, initObject);
    }
    // The host starts the next builder on the type chosen last.
    void UseType(int type) {
        Run([&](Dialog& dialog, SubdivideSegmentUI&) {
            dialog.chooseType(type);
            return Press::Cancel;
        });
    }
    static double Value(Dialog& dialog, const char* block) {
        return dynamic_cast<UICOMP_dim&>(dialog.child(block).component()).ask_value();
    }
    static int Count(Dialog& dialog) {
        return dynamic_cast<UICOMP_integer&>(dialog.child("m_subdivideNumSegments").component()).ask_value();
    }
    // The user's pick of the first segment at the point.
    static SEL_selected_object_s PickOf(tag_t segment, const Math::Point3& at) {
        SEL_selected_object_s record;
        record.object = segment;
        record.hasPickPoint = true;
        record.pickPoint = at;
        return record;
    }
};

} // namespace

// Opened on a pick, the values start where the segment was picked: the point at its share of the
// length, or the stretch's nearer end there (the other end staying at its default).
TEST_F(SubdivideSegmentTest, ValuesStartFromWhereTheSegmentWasPicked) {
    struct Case {
        const char* name;
        int type;
        double pickX;
        double point, start, end;
    };
    const Case cases[] = {
        {"a point at 30 %", kAtPoint, 3.0, 30.0, 0.0, 100.0},
        {"equal segments picked at 30 %", kEqualSegments, 3.0, 0.0, 30.0, 100.0},
        {"equal segments picked at 70 %", kEqualSegments, 7.0, 0.0, 0.0, 70.0},
        {"arc length segments picked at 70 %", kArcLengthSegments, 7.0, 0.0, 0.0, 70.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseType(c.type);
        SEL_selected_object_s picked = PickOf(path.segment(0), {c.pickX, 1, 0});
        Run(
            [&](Dialog& dialog, SubdivideSegmentUI& ui) {
                EXPECT_EQ(ui.GetSubdivideSegmentBuilder()->GetSubdivideType(), c.type);
                if (c.type == kAtPoint) {
                    EXPECT_NEAR(Value(dialog, "m_subdividePoint"), c.point, 1e-9);
                }
                EXPECT_NEAR(Value(dialog, "m_subdivideStartPercentage"), c.start, 1e-9);
                EXPECT_NEAR(Value(dialog, "m_subdivideEndPercentage"), c.end, 1e-9);
                EXPECT_TRUE(ui.GetSubdivideStartPercentage()->ask_sensitivity());
                return Press::Cancel;
            },
            &picked);
    }
    // Without a segment every value block is insensitive.
    UseType(kEqualSegments);
    Run([&](Dialog&, SubdivideSegmentUI& ui) {
        EXPECT_FALSE(ui.GetSubdivideStartPercentage()->ask_sensitivity());
        EXPECT_FALSE(ui.GetSubdivideNumSegments()->ask_sensitivity());
        EXPECT_FALSE(ui.okay());
        return Press::Cancel;
    });
}

// The segment pick and the value blocks carry the host's texts and icon as named properties.
TEST_F(SubdivideSegmentTest, TheBlocksCarryTheirTextsAndIcon) {
    Run([&](Dialog& dialog, SubdivideSegmentUI&) {
        struct Case {
            const char* block;
            const char* property;
            const char* text;
        };
        const Case cases[] = {
            {"m_segment", "Icon", "rt_select_standard"},
            {"m_segment", "LabelString", "Select Routing Segment"},
            {"m_segment", "Cue", "Select segment to subdivide"},
            {"m_subdivideSettingsGroup", "Title", "Subdivision Point"},
            {"m_equalSegmentsOption", "Title", "Segment Length"},
            {"m_subdivideArcLength", "Cue", "Specify parameters or indicate inferred arc length"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.block) + " " + c.property);
            UString text;
            EXPECT_TRUE(UI::FW::AskStringProperty(&dialog.child(c.block).component(), c.property, &text));
            EXPECT_EQ(text.str(), c.text);
        }
        return Press::Cancel;
    });
}

// A new type sends the input focus back to the segment pick once a segment is held; without one
// it stays where it was.
TEST_F(SubdivideSegmentTest, ANewTypeFocusesTheSegmentPickOnlyWithASegment) {
    for (const bool picked : {true, false}) {
        SCOPED_TRACE(picked ? "with a segment" : "without a segment");
        UseType(kEqualSegments);
        Run([&](Dialog& dialog, SubdivideSegmentUI& ui) {
            if (picked) {
                EXPECT_TRUE(dialog.child("m_segment").pick(path.segment(0), {2, 0, 0}));
            }
            UICOMP* elsewhere = &dialog.child("m_equalSegmentsOption").component();
            ui.ask_framework()->set_focus(elsewhere);
            EXPECT_EQ(ui.ask_framework()->ask_focus(), elsewhere);
            dialog.chooseType(kArcLengthSegments);
            EXPECT_EQ(ui.ask_framework()->ask_focus(),
                      picked ? &dialog.child("m_segment").component() : elsewhere);
            return Press::Cancel;
        });
    }
}

// In the stretch layouts the arrow takes input while the start dimension lies on a segment: so
// also after the segment was taken out, the value blocks then insensitive.
TEST_F(SubdivideSegmentTest, TheStretchLayoutsArrowFollowsTheStartDimensionsSegment) {
    UseType(kEqualSegments);
    Run([&](Dialog& dialog, SubdivideSegmentUI& ui) {
        EXPECT_TRUE(dialog.child("m_segment").pick(path.segment(0), {2, 0, 0}));
        EXPECT_TRUE(ui.GetReverseSubdividePoint()->ask_sensitivity());
        dialog.child("m_segment").deselect(path.segment(0));
        dialog.chooseType(kArcLengthSegments);
        EXPECT_FALSE(ui.GetSubdivideStartPercentage()->ask_sensitivity());
        EXPECT_EQ(ui.GetReverseSubdividePoint()->ask_sensitivity(),
                  ui.GetSubdivideStartPercentage()->GetPath() != NULL_TAG);
        return Press::Cancel;
    });
}

// The start lies from 0 up to the end, the end above the start up to 100; a value out of bounds
// is set back to the last one accepted.
TEST_F(SubdivideSegmentTest, StartAndEndOutOfBoundsAreSetBackToTheLastAccepted) {
    UseType(kEqualSegments);
    SEL_selected_object_s picked = PickOf(path.segment(0), {2, 0, 0});
    Run(
        [&](Dialog& dialog, SubdivideSegmentUI&) {
            struct Case {
                const char* name;
                const char* block;
                double typed;
                double shown;
            };
            const Case cases[] = {
                {"a start below the end", "m_subdivideStartPercentage", 20.0, 20.0},
                {"a start equal to the end", "m_subdivideStartPercentage", 100.0, 20.0},
                {"a start below 0", "m_subdivideStartPercentage", -1.0, 20.0},
                {"an end of 0", "m_subdivideEndPercentage", 0.0, 100.0},
                {"an end just above 100", "m_subdivideEndPercentage", 100.000001, 100.0},
                {"an end above the start", "m_subdivideEndPercentage", 60.0, 60.0},
                {"an end of 100", "m_subdivideEndPercentage", 100.0, 100.0},
                {"a start equal to an end of 100", "m_subdivideStartPercentage", 100.0, 20.0},
            };
            for (const Case& c : cases) {
                SCOPED_TRACE(c.name);
                dialog.child(c.block).type(c.typed);
                EXPECT_DOUBLE_EQ(Value(dialog, c.block), c.shown);
            }
            EXPECT_DOUBLE_EQ(SubdivideSegmentUI::LastStartPercentage(), 20.0);
            EXPECT_DOUBLE_EQ(SubdivideSegmentUI::LastEndPercentage(), 100.0);
            return Press::Cancel;
        },
        &picked);
}

// The values accepted last outlive the dialog: a second dialog that does not lay its stretch out
// keeps them; laying it out remembers what its blocks show, which a refused value then gets back.
TEST_F(SubdivideSegmentTest, TheLastAcceptedValuesAreKeptAcrossDialogs) {
    UseType(kEqualSegments);
    SEL_selected_object_s picked = PickOf(path.segment(0), {2, 0, 0});
    Run(
        [&](Dialog& dialog, SubdivideSegmentUI&) {
            EXPECT_TRUE(dialog.child("m_subdivideStartPercentage").type(40.0));
            dialog.chooseType(kAtPoint);
            return Press::Cancel;
        },
        &picked);
    EXPECT_DOUBLE_EQ(SubdivideSegmentUI::LastStartPercentage(), 40.0);
    picked = PickOf(path.segment(0), {2, 0, 0});
    Run(
        [&](Dialog& dialog, SubdivideSegmentUI&) {
            EXPECT_DOUBLE_EQ(SubdivideSegmentUI::LastStartPercentage(), 40.0) << "kept while At Point shows";
            dialog.chooseType(kEqualSegments);
            EXPECT_DOUBLE_EQ(SubdivideSegmentUI::LastStartPercentage(), 0.0);
            dialog.child("m_subdivideStartPercentage").type(150.0);
            EXPECT_DOUBLE_EQ(Value(dialog, "m_subdivideStartPercentage"), 0.0);
            return Press::Cancel;
        },
        &picked);
}

// With pieces of an arc length over the available length L = 10, the number of pieces is fitted
// to what the arc length covers, and one of 0 or less becomes 2.
TEST_F(SubdivideSegmentTest, TheNumberOfPiecesFitsTheArcLength) {
    UseType(kArcLengthSegments);
    Run([&](Dialog& dialog, SubdivideSegmentUI& ui) {
        EXPECT_TRUE(dialog.child("m_segment").pick(path.segment(0), {2, 0, 0}));
        EXPECT_DOUBLE_EQ(ui.GetSubdivideSegmentBuilder()->GetAvailableLength(), 10.0);
        struct Case {
            const char* name;
            const char* block;
            double typed;
            int count;
            double arcLength;
        };
        const Case cases[] = {
            {"four pieces of 1", "m_subdivideNumSegments", 4, 4, 1.0},
            {"an arc length of 3 covers 10 in four", "m_subdivideArcLength", 3.0, 4, 3.0},
            {"an arc length of 4 covers 10 in three", "m_subdivideArcLength", 4.0, 3, 4.0},
            {"more pieces than fit", "m_subdivideNumSegments", 5, 3, 4.0},
            {"an arc length equal to L is refused", "m_subdivideArcLength", 10.0, 3, 4.0},
            {"an arc length of 0 is refused", "m_subdivideArcLength", 0.0, 3, 4.0},
            {"a count of -1", "m_subdivideNumSegments", -1, 2, 4.0},
            {"a count of 0", "m_subdivideNumSegments", 0, 2, 4.0},
            {"a count of 1", "m_subdivideNumSegments", 1, 1, 4.0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            dialog.child(c.block).type(c.typed);
            EXPECT_EQ(Count(dialog), c.count);
            EXPECT_DOUBLE_EQ(Value(dialog, "m_subdivideArcLength"), c.arcLength);
        }
        return Press::Cancel;
    });
}

// Raising the start measures the arc length from it (the handle and its dimension builder start
// there); an arc length longer than what is left becomes half of it: 6 with the start at 50 % of
// 10 leaves 5, so 2.5.
TEST_F(SubdivideSegmentTest, TheArcLengthIsMeasuredFromTheStartAndHalvedWhenItNoLongerFits) {
    UseType(kArcLengthSegments);
    Run([&](Dialog& dialog, SubdivideSegmentUI& ui) {
        EXPECT_TRUE(dialog.child("m_segment").pick(path.segment(0), {2, 0, 0}));
        dialog.child("m_subdivideArcLength").type(6.0);
        EXPECT_DOUBLE_EQ(Value(dialog, "m_subdivideArcLength"), 6.0);
        dialog.child("m_subdivideStartPercentage").type(50.0);
        EXPECT_DOUBLE_EQ(ui.GetSubdivideSegmentBuilder()->GetAvailableLength(), 5.0);
        EXPECT_DOUBLE_EQ(Value(dialog, "m_subdivideArcLength"), 2.5);
        EXPECT_DOUBLE_EQ(SubdivideSegmentUI::LastArcLength(), 2.5);
        const UICOMP_on_path_dim* arcLength = ui.GetSubdivideArcLength();
        EXPECT_DOUBLE_EQ(arcLength->ask_handle_start(), 50.0);
        const auto* dimension = dynamic_cast<const Routing::OnPathDimBuilder*>(arcLength->GetBuilder());
        EXPECT_NE(dimension, nullptr);
        EXPECT_DOUBLE_EQ(dimension ? dimension->GetOffset() : -1.0, 50.0);
        EXPECT_EQ(arcLength->ask_handle_position(), (Math::Point3{7.5, 0, 0}));
        return Press::Cancel;
    });
}

// A stretch with no length for pieces makes the arc length 0: the number of pieces is then not
// fitted (it would divide by it) and stays as typed.
TEST_F(SubdivideSegmentTest, NoAvailableLengthLeavesTheNumberOfPiecesAsTyped) {
    UseType(kArcLengthSegments);
    SEL_selected_object_s picked = PickOf(path.segment(0), {2, 0, 0});
    host.failures().emptyAlways("Routing::SubdivideSegmentBuilder::GetAvailableLength");
    Run(
        [&](Dialog& dialog, SubdivideSegmentUI&) {
            EXPECT_DOUBLE_EQ(Value(dialog, "m_subdivideArcLength"), 0.0);
            EXPECT_DOUBLE_EQ(SubdivideSegmentUI::LastArcLength(), 0.0);
            dialog.child("m_subdivideNumSegments").type(5);
            EXPECT_EQ(Count(dialog), 5);
            dialog.child("m_subdivideArcLength").type(2.0);
            EXPECT_DOUBLE_EQ(Value(dialog, "m_subdivideArcLength"), 0.0) << "nothing fits";
            return Press::Cancel;
        },
        &picked);
    host.failures().clear();
}

// The dialog's decision on a pick of its segment block: what the host cannot subdivide is refused
// whatever the flag held; otherwise an earlier refusal stands, and the builder's own segment and an
// eccentric line segment are refused. Other blocks' picks are left alone.
TEST_F(SubdivideSegmentTest, TheSegmentPickTakesOnlyAnotherSubdividableSegment) {
    const tag_t fold = host.model().extend(path.end(), {{20, 10, 0}}).segment(0);
    host.model().setFold(fold, true);
    const tag_t eccentric = host.model().extend(path.controlPoint(1), {{10, -10, 0}}).segment(0);
    host.pathCreation().setEccentric(eccentric, path.segment(0));
    struct Case {
        const char* name;
        tag_t candidate;
        bool flagOnEntry;
        bool accepted;
    };
    const Case cases[] = {
        {"another segment", path.segment(1), true, true},
        {"another segment an earlier filter refused", path.segment(1), false, false},
        {"the builder's segment", path.segment(0), true, false},
        {"an eccentric line segment", eccentric, true, false},
        {"a fold segment", fold, true, false},
        {"a control point", path.controlPoint(1), true, false},
    };
    SEL_selected_object_s picked = PickOf(path.segment(0), {2, 0, 0});
    Run(
        [&](Dialog& dialog, SubdivideSegmentUI& ui) {
            UICOMP* segmentBlock = &dialog.child("m_segment").component();
            for (const Case& c : cases) {
                SCOPED_TRACE(c.name);
                bool flag = c.flagOnEntry;
                ui.filter(segmentBlock, c.candidate, &flag);
                EXPECT_EQ(flag, c.accepted);
            }
            bool flag = true;
            ui.filter(&dialog.child("m_subdividePoint").component(), path.controlPoint(1), &flag);
            EXPECT_TRUE(flag) << "another block's pick";
            host.failures().failNext("ROUTE_validate_subseg_segment", 5);
            flag = true;
            ui.filter(segmentBlock, path.segment(1), &flag);
            EXPECT_FALSE(flag) << "a segment the host refuses";
            return Press::Cancel;
        },
        &picked);
}

// An evaluation error while the dialog locates the last pick is raised from the dialog once the
// evaluator is freed.
TEST_F(SubdivideSegmentTest, AnEvaluationErrorOfTheLastPickIsRaisedAfterTheEvaluatorIsFreed) {
    UseType(kArcLengthSegments);
    const std::size_t before = host.memory().outstanding();
    try {
        Run([&](Dialog& dialog, SubdivideSegmentUI&) {
            host.failures().raiseNext("EVC_ask_closest_point", 77, "no closest point");
            dialog.child("m_segment").pick(path.segment(0), {8, 0, 0});
            ADD_FAILURE() << "no error";
            return Press::Cancel;
        });
        ADD_FAILURE() << "no error";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Stem(), "RoutingUI_SubdivideSegmentUI");
        EXPECT_EQ(e.Line(), 418);
        EXPECT_EQ(e.Code(), 77);
        EXPECT_EQ(e.Message(), "no closest point");
    }
    EXPECT_EQ(host.memory().outstanding(), before);
}

// An evaluation error while the dialog locates the pick it is opened on is raised out of the
// opening, the evaluator freed: the dialog does not come up, its builder goes with it, and the
// model and the values kept for the next dialog stay as they were.
TEST_F(SubdivideSegmentTest, AnEvaluationErrorOfTheOpeningPickEndsTheCommandWithNothingLeft) {
    UseType(kEqualSegments);
    SEL_selected_object_s picked = PickOf(path.segment(0), {3, 0, 0});
    const fixtures::ModelSnapshot model = fixtures::SnapshotModel();
    const std::size_t memory = host.memory().outstanding();
    const std::size_t objects = host.om().liveObjects();
    const std::size_t commits = host.journal().count("Builder", "Commit");
    const double start = SubdivideSegmentUI::LastStartPercentage();
    const double end = SubdivideSegmentUI::LastEndPercentage();
    for (const char* call : {"EVC_initialize", "EVC_ask_closest_point", "EVC_normalize_parameter"}) {
        SCOPED_TRACE(call);
        host.failures().raiseNext(call, 77, "no parameter");
        try {
            host.framework().createCommand(kSubdivide, &picked);
            ADD_FAILURE() << "no error";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Code(), 77);
            EXPECT_EQ(e.Message(), "no parameter");
        }
        EXPECT_EQ(host.framework().openDialogs(), 0u);
        EXPECT_EQ(host.memory().outstanding(), memory);
        EXPECT_EQ(host.om().liveObjects(), objects);
        EXPECT_EQ(host.journal().count("Builder", "Commit"), commits);
        EXPECT_EQ(fixtures::SnapshotDifference(model, fixtures::SnapshotModel()), "");
        EXPECT_EQ(SubdivideSegmentUI::LastStartPercentage(), start);
        EXPECT_EQ(SubdivideSegmentUI::LastEndPercentage(), end);
    }
    // The next opening on the same pick locates it.
    Run(
        [&](Dialog& dialog, SubdivideSegmentUI&) {
            EXPECT_DOUBLE_EQ(Value(dialog, "m_subdivideStartPercentage"), 30.0);
            return Press::Cancel;
        },
        &picked);
}

// Picked near its end in Arc Length Segments, the dimensions measure from the far end, and the
// arrow stands there pointing back into the segment; flipping it measures them from the start.
TEST_F(SubdivideSegmentTest, APickNearTheEndMeasuresFromThereUntilTheArrowIsFlipped) {
    UseType(kArcLengthSegments);
    Run([&](Dialog& dialog, SubdivideSegmentUI& ui) {
        EXPECT_TRUE(dialog.child("m_segment").pick(path.segment(0), {8, 0, 0}));
        EXPECT_TRUE(ui.IsPickNearSegmentEnd());
        EXPECT_TRUE(ui.GetSubdivideStartPercentage()->GetReversed());
        EXPECT_TRUE(ui.GetSubdivideArcLength()->GetReversed());
        const UICOMP_direction* arrow = ui.GetReverseSubdividePoint();
        EXPECT_EQ(arrow->ask_origin(), (Math::Point3{10, 0, 0}));
        EXPECT_EQ(arrow->ask_direction(), (Math::Vector3{-1, 0, 0}));
        dialog.child("m_reverseSubdividePoint").flip();
        EXPECT_FALSE(ui.GetSubdivideStartPercentage()->GetReversed());
        EXPECT_FALSE(ui.GetSubdivideEndPercentage()->GetReversed());
        EXPECT_FALSE(ui.GetSubdivideArcLength()->GetReversed());
        return Press::Cancel;
    });
}

// The arrow stands at the end the dimensions measure from, pointing into the segment: that end is
// the one picked near (always the start for Equal Segments), the other once the arrow is flipped.
// A flip reverses the type's dimensions (for Arc Length Segments relative to a pick near the end),
// and the point measures from the arrow's end whatever the type.
TEST_F(SubdivideSegmentTest, TheArrowAndTheDimensionsFollowThePickAndAFlip) {
    struct Case {
        const char* name;
        int type;
        double pickX;
        bool flip;
        bool nearEnd;
        double arrowX, arrowDirectionX;
        bool pointReversed, stretchReversed, arcReversed;
    };
    const Case cases[] = {
        {"a point picked near the start", kAtPoint, 3.0, false, false, 0.0, 1.0, false, false, false},
        {"a point picked near the start, flipped", kAtPoint, 3.0, true, false, 10.0, -1.0, true, false,
         false},
        {"a point picked near the end", kAtPoint, 8.0, false, true, 10.0, -1.0, true, false, false},
        {"a point picked near the end, flipped", kAtPoint, 8.0, true, true, 0.0, 1.0, false, false, false},
        {"equal segments picked near the end", kEqualSegments, 8.0, false, true, 0.0, 1.0, false, false,
         false},
        {"equal segments, flipped", kEqualSegments, 3.0, true, false, 10.0, -1.0, true, true, false},
        {"equal segments picked near the end, flipped", kEqualSegments, 8.0, true, true, 10.0, -1.0, true,
         true, false},
        {"arc length picked near the start", kArcLengthSegments, 3.0, false, false, 0.0, 1.0, false, false,
         false},
        {"arc length picked near the start, flipped", kArcLengthSegments, 3.0, true, false, 10.0, -1.0, true,
         true, true},
        {"arc length picked near the end, flipped", kArcLengthSegments, 8.0, true, true, 0.0, 1.0, false,
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseType(c.type);
        Run([&](Dialog& dialog, SubdivideSegmentUI& ui) {
            EXPECT_TRUE(dialog.child("m_segment").pick(path.segment(0), {c.pickX, 0, 0}));
            EXPECT_EQ(ui.IsPickNearSegmentEnd(), c.nearEnd);
            if (c.flip)
                dialog.child("m_reverseSubdividePoint").flip();
            EXPECT_EQ(ui.GetSubdivideSegmentBuilder()->GetReverseDirection(), c.flip);
            const UICOMP_direction* arrow = ui.GetReverseSubdividePoint();
            EXPECT_EQ(arrow->ask_origin(), (Math::Point3{c.arrowX, 0, 0}));
            EXPECT_EQ(arrow->ask_direction(), (Math::Vector3{c.arrowDirectionX, 0, 0}));
            EXPECT_EQ(ui.GetSubdividePoint()->GetReversed(), c.pointReversed);
            EXPECT_EQ(ui.GetSubdivideStartPercentage()->GetReversed(), c.stretchReversed);
            EXPECT_EQ(ui.GetSubdivideEndPercentage()->GetReversed(), c.stretchReversed);
            EXPECT_EQ(ui.GetSubdivideArcLength()->GetReversed(), c.arcReversed);
            return Press::Cancel;
        });
    }
}

// The spline settings show only while the constraint solver is active; they start from the
// application view and reach the builder when one changes and when the dialog comes back.
TEST_F(SubdivideSegmentTest, SplineSettingsStartFromTheViewAndReachTheBuilder) {
    host.pathCreation().setCreateTangencyDefault(true);
    host.pathCreation().setAddPointsOnSubdivideDefault(false);
    for (const bool solver : {false, true}) {
        SCOPED_TRACE(solver ? "solver active" : "solver inactive");
        host.pathCreation().setConstraintSolverActive(solver);
        host.journal().clear();
        Run([&](Dialog& dialog, SubdivideSegmentUI& ui) {
            EXPECT_EQ(ui.GetSplineSettingsGroup()->ask_visibility(), solver);
            EXPECT_TRUE(ui.GetCreateTangency()->ask_value());
            EXPECT_FALSE(ui.GetAddPoints()->ask_value());
            EXPECT_FALSE(ui.GetAddFixConstraint()->ask_value());
            if (solver) {
                dialog.child("m_addFixConstraint").toggle(true);
                dialog.suspend();
                dialog.resume();
            }
            return Press::Cancel;
        });
        const auto sent = host.journal().calls("Routing.SubdivideSegmentBuilder", "SetSplineSettings");
        ASSERT_EQ(sent.size(), solver ? 2u : 0u);
        for (const auto& call : sent) {
            EXPECT_TRUE(std::get<bool>(call.args[1]));
            EXPECT_FALSE(std::get<bool>(call.args[2]));
            EXPECT_TRUE(std::get<bool>(call.args[3]));
        }
    }
}

// OK subdivides the picked segment: equal segments from 30 % to the end make control points at
// 30 % and 65 %; Cancel leaves it whole.
TEST_F(SubdivideSegmentTest, OkSplitsTheSegmentWhereTheValuesSay) {
    UseType(kEqualSegments);
    for (const Press press : {Press::Cancel, Press::Ok}) {
        SCOPED_TRACE(press == Press::Ok ? "OK" : "Cancel");
        host.journal().clear();
        SEL_selected_object_s picked = PickOf(path.segment(0), {3, 0, 0});
        EXPECT_EQ(
            Run([&](Dialog&, SubdivideSegmentUI& ui) { return ui.okay() ? press : Press::Cancel; }, &picked),
            press == Press::Ok ? -2 : -3);
        const auto commits = host.journal().calls("Builder", "Commit");
        ASSERT_EQ(commits.size(), press == Press::Ok ? 1u : 0u);
        EXPECT_EQ(host.model().exists(path.segment(0)), press == Press::Cancel);
        if (press == Press::Cancel)
            continue;
        const tag_t first = std::get<JAM::TagValue>(commits[0].results.at(0)).value;
        EXPECT_EQ(host.model().position(first), (Math::Point3{3, 0, 0}));
        const std::vector<tag_t> atStart = host.model().segmentsAt(path.controlPoint(0));
        ASSERT_EQ(atStart.size(), 1u);
        EXPECT_EQ(host.model().segmentsAt(first).size(), 2u);
        EXPECT_EQ(host.model().segmentsAt(path.controlPoint(1)).size(), 2u);
    }
}

// The control points OK makes along the first segment, from its start (walking the new chain).
static std::vector<double> CommittedAlongFirstSegment(hostsim::Host& host, const hostsim::Path& path) {
    std::vector<double> along;
    tag_t point = path.controlPoint(0), came = NULL_TAG;
    for (;;) {
        tag_t next = NULL_TAG;
        for (const tag_t segment : host.model().segmentsAt(point))
            if (segment != came)
                next = segment;
        if (next == NULL_TAG)
            break;
        const tag_t end =
            host::SegmentEnd(next, 0) == point ? host::SegmentEnd(next, 1) : host::SegmentEnd(next, 0);
        if (end == path.controlPoint(1))
            break;
        along.push_back(host.model().position(end).x);
        came = next;
        point = end;
    }
    return along;
}

// After a flip of the arrow, or on a pick near the end, OK divides the segment where the handles
// stand: a point measured from the far end, the pieces laid from the end the dimensions measure
// from.
TEST_F(SubdivideSegmentTest, OkDividesWhereTheHandlesStandAfterAReversal) {
    struct Case {
        const char* name;
        int type;
        double pickX;
        bool flip;
        std::vector<double> along;
    };
    const Case cases[] = {
        {"a point at 30 % flipped", kAtPoint, 3.0, true, {7.0}},
        {"a point at 30 %", kAtPoint, 3.0, false, {3.0}},
        {"equal segments from 30 % flipped", kEqualSegments, 3.0, true, {3.5, 7.0}},
        {"pieces of 3 picked near the end", kArcLengthSegments, 8.0, false, {2.0, 7.0}},
        {"pieces of 3 picked near the end, flipped", kArcLengthSegments, 8.0, true, {3.0, 8.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const hostsim::Path fresh = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
        UseType(c.type);
        SEL_selected_object_s picked = PickOf(fresh.segment(0), {c.pickX, 0, 0});
        double handleX = -1.0;
        Run(
            [&](Dialog& dialog, SubdivideSegmentUI& ui) {
                if (c.type == kArcLengthSegments) {
                    dialog.child("m_subdivideNumSegments").type(2);
                    dialog.child("m_subdivideArcLength").type(3.0);
                }
                if (c.flip)
                    dialog.child("m_reverseSubdividePoint").flip();
                if (c.type == kAtPoint)
                    handleX = ui.GetSubdividePoint()->ask_handle_position().x;
                if (c.type == kArcLengthSegments)
                    handleX = ui.GetSubdivideArcLength()->ask_handle_position().x;
                return ui.okay() ? Press::Ok : Press::Cancel;
            },
            &picked);
        ASSERT_FALSE(host.model().exists(fresh.segment(0)));
        const std::vector<double> along = CommittedAlongFirstSegment(host, fresh);
        ASSERT_EQ(along.size(), c.along.size());
        for (std::size_t i = 0; i < along.size(); ++i)
            EXPECT_NEAR(along[i], c.along[i], 1e-9) << i;
        // The handle the user saw stands on one of the committed points.
        if (handleX >= 0.0) {
            EXPECT_TRUE(std::any_of(along.begin(), along.end(),
                                    [&](double x) { return std::abs(x - handleX) < 1e-9; }))
                << "handle at " << handleX;
        }
    }
}

// A refused creation raises with the host's status.
TEST_F(SubdivideSegmentTest, ARefusedCreationRaisesCreateFailed) {
    host.failures().failNext("Routing.RouteManager.CreateSubdivideSegmentBuilder", 12);
    try {
        host.framework().createCommand(kSubdivide);
        ADD_FAILURE() << "no error";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Stem(), "RoutingUI_SubdivideSegmentUI");
        EXPECT_EQ(e.Line(), 106);
        EXPECT_EQ(e.Code(), 12);
        EXPECT_EQ(e.Message(), "Create SubdivideSegmentBuilder failed");
    }
}

// A point measured in length beyond the end of a newly picked shorter segment is set to half its
// length; a point in percent of the length is kept as it is.
TEST_F(SubdivideSegmentTest, OnlyAPointInLengthIsHalvedOnAShorterSegment) {
    const tag_t shorter = host.model().extend(path.end(), {{10, 14, 0}}).segment(0);
    struct Case {
        const char* name;
        int option;
        double typed;
        double shown;
    };
    const Case cases[] = {
        {"in length", UICOMP_ON_PATH_LENGTH, 8.0, 2.0},
        {"in percent", UICOMP_ON_PATH_PERCENTAGE, 80.0, 80.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseType(kAtPoint);
        SEL_selected_object_s picked = PickOf(path.segment(0), {2, 0, 0});
        Run(
            [&](Dialog& dialog, SubdivideSegmentUI& ui) {
                ui.GetSubdividePoint()->SetLocationOption(c.option);
                EXPECT_TRUE(dialog.child("m_subdividePoint").type(c.typed));
                EXPECT_TRUE(dialog.child("m_segment").pick(shorter, {10, 11, 0}));
                EXPECT_EQ(ui.GetSubdividePoint()->GetPath(), shorter);
                EXPECT_NEAR(Value(dialog, "m_subdividePoint"), c.shown, 1e-9);
                return Press::Cancel;
            },
            &picked);
    }
}

// A reversal the dialog sets on a dimension is shown at once: the dimension is updated after it.
// A flip reaches the dimensions of the type; Equal Segments takes the arrow's state on its start
// and end when it lays out the segment too.
TEST_F(SubdivideSegmentTest, AReversedDimensionIsShownFromTheFarEnd) {
    struct Case {
        const char* name;
        int type;
        int thenType; // -1: none
        bool point, start, end, arcLength;
    };
    const Case cases[] = {
        {"a point, flipped", kAtPoint, -1, true, false, false, false},
        {"equal segments, flipped", kEqualSegments, -1, false, true, true, false},
        {"a point flipped, then equal segments", kAtPoint, kEqualSegments, true, true, true, false},
        {"arc length segments, flipped", kArcLengthSegments, -1, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseType(c.type);
        Run([&](Dialog& dialog, SubdivideSegmentUI& ui) {
            EXPECT_TRUE(dialog.child("m_segment").pick(path.segment(0), {3, 0, 0}));
            dialog.child("m_reverseSubdividePoint").flip();
            if (c.thenType >= 0)
                dialog.chooseType(c.thenType);
            const std::pair<const UICOMP_on_path_dim*, bool> shown[] = {
                {ui.GetSubdividePoint(), c.point},
                {ui.GetSubdivideStartPercentage(), c.start},
                {ui.GetSubdivideEndPercentage(), c.end},
                {ui.GetSubdivideArcLength(), c.arcLength},
            };
            for (const auto& [dimension, reversed] : shown) {
                SCOPED_TRACE(dimension->ask_label().str());
                EXPECT_EQ(dimension->ask_shown_reversed(), reversed);
                if (reversed) {
                    EXPECT_TRUE(dimension->GetReversed());
                }
            }
            return Press::Cancel;
        });
    }
}

// A point located through a point has no end to measure from: its change greys the arrow, takes
// its handle away and gives the input focus to the point; the layout greys the arrow too, and a
// newly picked segment leaves the arrow where it stood. A point located by percentage keeps the
// arrow at the segment's start.
TEST_F(SubdivideSegmentTest, APointThroughAPointHasNoArrow) {
    struct Case {
        const char* name;
        int option;
        bool arrow;
    };
    const Case cases[] = {
        {"by percentage", UICOMP_ON_PATH_PERCENTAGE, true},
        {"through a point", UICOMP_ON_PATH_THROUGH_POINT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseType(kAtPoint);
        SEL_selected_object_s picked = PickOf(path.segment(0), {3, 0, 0});
        Run(
            [&](Dialog& dialog, SubdivideSegmentUI& ui) {
                UICOMP_direction* arrow = ui.GetReverseSubdividePoint();
                UICOMP* elsewhere = &dialog.child("m_subdivideSegmentGroup").component();
                ui.GetSubdividePoint()->SetLocationOption(c.option);
                ui.ask_framework()->set_focus(elsewhere);
                EXPECT_TRUE(dialog.child("m_subdividePoint").type(4.0));
                EXPECT_EQ(arrow->ask_sensitivity(), c.arrow);
                EXPECT_EQ(arrow->GetWithHandle(), c.arrow);
                EXPECT_EQ(ui.ask_framework()->ask_focus(),
                          c.arrow ? elsewhere : &dialog.child("m_subdividePoint").component());

                dialog.chooseType(kEqualSegments);
                dialog.chooseType(kAtPoint);
                EXPECT_EQ(arrow->ask_sensitivity(), c.arrow) << "laid out again";

                EXPECT_TRUE(dialog.child("m_segment").pick(path.segment(1), {10, 2, 0}));
                EXPECT_EQ(ui.GetSubdividePoint()->GetPath(), path.segment(1));
                EXPECT_EQ(arrow->ask_origin(), c.arrow ? (Math::Point3{10, 0, 0}) : (Math::Point3{0, 0, 0}));
                EXPECT_EQ(arrow->ask_direction(),
                          c.arrow ? (Math::Vector3{0, 1, 0}) : (Math::Vector3{1, 0, 0}));
                return Press::Cancel;
            },
            &picked);
    }
}
