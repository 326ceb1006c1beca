// Assign Corner's S-bends between two control points: the pair's geometry and the valid radius
// range against a hand-computed case, clamping, the order of the solutions and their cycling, the
// solution applied being the one shown, the radius and ratio refusals; the elbow check of
// U-elbows; and the U-bend selection under the Path and the Standard selection methods.
#include "AssignCornerFixture.hpp"
#include "CornerBlockOwner.hpp"
#include "RoutingUI_RouteSSHandler.hpp"
#include "RoutingUI_SelectionIntent.hpp"
#include "RoutingUI_SpecifyItem.hpp"
#include "RoutingUI_Utilities.hpp"
#include "geom/EntityTypes.hpp"
#include "routing/CornerTypeBuilder.hpp"
#include "routing/Corners.hpp"
#include "routing/PathFinder.hpp"
#include "ui/EasyTreeList.hpp"
#include "ui/blocks/DimensionBlocks.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace Velt;
using assign_corner::AssignCornerTest;
using RoutingUI::AssignCornerUI;

namespace {

// Adds the S-bend steps to the shared fixture. A script sets the corner block first and picks the
// two control points last, then reads the outcome from three places: the builder's bend data, the
// host's status and diagnostic messages, and, once the dialog has closed, the model itself through
// SegmentsOf and SBendTypeOn.
class AssignCornerSBends : public AssignCornerTest {
protected:
    // S-Bend by radius at the radius, both ends of the offset pair picked.
    void PickPair(hostsim::Dialog& d, const OffsetEnds& ends, double radius) {
        // The picks come last, so that the type, method and radius already stand when the second
        // control point completes the pair. The ASSERTs leave this helper alone and not the
        // calling script, which goes on after a failed pick.
        ChooseType(d, AssignCornerUI::SBend);
        ChooseMethod(d, AssignCornerUI::Radius);
        TypeRadius(d, radius);
        ASSERT_TRUE(First(d).pick(ends.a()));
        ASSERT_TRUE(Second(d).pick(ends.b()));
    }
    // Leaves type and method as they are, so a script can also use it to change the radius in the
    // middle of a dialog, with the pair still picked.
    static void TypeRadius(hostsim::Dialog& d, double radius) {
        Corner(d).child("m_routeCornerRadius").type(radius);
    }
    // Reads the radius back from the block and not from what was typed, which is how a test sees a
    // radius the dialog has changed, such as 40 lowered to 25.
    static double Radius(AssignCornerUI& ui) { return ui.GetRouteAssignCornerCornerBlock()->GetRadius(); }
    // Gives a reference to the builder's own bend data, not a copy. Tests call it again after a
    // step to see what the search left there.
    static const Routing::BendCornerData& Data(AssignCornerUI& ui) {
        return *Builder(ui).GetRouteAssignCornerBendCornerData();
    }
    static void PressAlternate(hostsim::Dialog& d) {
        Corner(d).child("m_routeCornerAlternativeSolution").press();
    }
    // Every S-bend type feasible (so that a search finds solutions whatever the radius), and the
    // offset pair 10 apart with 30 between its ends.
    OffsetEnds EveryTypeFeasiblePair() {
        // Must be set before the dialog opens, because the searches run while the script picks and
        // types. With 0 forced as the answer, the feasibility question no longer depends on the
        // radius, and the count of solutions is fixed at eight.
        host.failures().failAlways("AssignCornerBuilder::IsSBendTypeFeasible", 0);
        return Offset(10.0, 30.0);
    }
    // Assign Corner on that pair, S-Bend by radius 10 with both ends picked, then the script.
    int RunOnEveryTypeFeasiblePair(const Script& script) {
        // The pair and the script are captured by reference, which works because the dialog is
        // played and closed before Run returns. PickPair runs first, so the caller's script starts
        // with the first search already made.
        const OffsetEnds ends = EveryTypeFeasiblePair();
        return Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
            PickPair(d, ends, 10.0);
            return script(d, ui);
        });
    }
    // Specify Elbow answered with a 90 degree elbow of that bend radius.
    void AnswerElbow(double bendRadius = 10.0) {
        host.placeParts().addPartFile({"ELBOW_S", "elbow_s.prt", "", {}, 0, {}, {}, false, false});
        // The answer is played later, when a script presses m_routeCornerSpecifyElbow and this
        // method has long returned. The radius is therefore captured by value.
        host.user().standInNext("Velt::RoutingUI::SpecifyItem", [bendRadius](void* initObject, void*) {
            auto* data = static_cast<RoutingUI::SpecifyItemData*>(initObject);
            // The caller's data is filled in place through the init object. BEND_RADIUS is what an
            // S-elbow is searched with: no radius is typed for it, so AnswerElbow(40.0) leads to
            // the same failed search as a typed 40 does for an S-bend.
            data->itemCharacteristics = {
                {UString("PART_NAME"), Routing::RouteCharacteristicValue(UString("ELBOW_S"))},
                {UString("MEMBER_NAME"), Routing::RouteCharacteristicValue(UString("ELBOW_S 90"))},
                {UString("ELBOW_ANG"), Routing::RouteCharacteristicValue(90.0)},
                {UString("BEND_RADIUS"), Routing::RouteCharacteristicValue(bendRadius)}};
            return UIFW_ACCEPTED;
        });
    }
    // The S-bend the curve carries and its type; 0 when it carries none.
    static int SBendTypeOn(tag_t curve) {
        // The three conditions depend on their order: the type is asked only after the curve has
        // answered with an S-bend that is not null. A failed query also ends in 0, which cannot be
        // mistaken for a type because the types met here run from 1 to 5.
        tag_t sbend = NULL_TAG;
        int type = 0;
        if (ES_ROUTE_ask_segment_sbend_crnr(curve, &sbend) != 0 || sbend == NULL_TAG ||
            ES_ROUTE_ask_sbend_type(sbend, &type) != 0)
            return 0;
        return type;
    }
    // Lists what joins at a control point: the plain line that ends there and, after OK, the
    // S-bend's segment as well. Callers pass the result through SBendTypeOn to tell the two apart.
    // A failed query reads as no segments.
    static std::vector<tag_t> SegmentsOf(tag_t controlPoint) {
        RoutingUI::HostTagArray segments;
        if (ES_ROUTE_ask_rcp_segments(controlPoint, &segments.count, &segments.items) != 0)
            return {};
        return segments.ToVector();
    }
};

} // namespace

TEST_F(AssignCornerSBends, ThePairsGeometryAndRadiusRangeAreThoseOfTheLines) {
    // d = 10, w = 30: the two arcs fit from r = d / 2 = 5 up to the root of
    // w - 2 r sin(arccos(1 - d / 2r)) = 0, r = (w^2 + d^2) / 4d = 25.
    const OffsetEnds ends = Offset(10.0, 30.0);
    // The upper bound can be checked by hand: at r = 25 the angle is arccos(1 - 10 / 50) =
    // arccos(0.8), whose sine is 0.6, and 30 - 2 * 25 * 0.6 = 0. At r = 5 the sine is 1 and 30 -
    // 10 = 20 is left between the arcs.
    Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
        PickPair(d, ends, 40.0);
        EXPECT_DOUBLE_EQ(Data(ui).GetRouteBendCornerDataLineDistance(), 10.0);
        EXPECT_NEAR(Data(ui).GetRouteBendCornerDataLineWidth(), 30.0, 1e-9);
        EXPECT_TRUE(Data(ui).GetRouteBendCornerSegmentsParallel());
        double maximum = 0.0, minimum = 0.0;
        // The maximum is the first argument and the minimum the second. Both are doubles, so
        // swapping them would compile without complaint.
        ui.ComputeValidRadiusRange(&maximum, &minimum);
        EXPECT_DOUBLE_EQ(minimum, 5.0);
        EXPECT_NEAR(maximum, 25.0, 1e-8);
        EXPECT_NEAR(Radius(ui), 25.0, 1e-8) << "40 is lowered to the largest radius that fits";
        UString range;
        // The range is shown as the title of its own block, so the text is read from that block's
        // Title property and not from the host's messages.
        UI::FW::AskStringProperty(ui.GetRouteAssignCornerCornerBlock()->GetValidRadiusRange(), "Title",
                                  &range);
        EXPECT_EQ(range.str(), "Valid radius range is 5.000 to 25.000 mm.");
        EXPECT_TRUE(ui.GetRouteAssignCornerCornerBlock()->GetValidRadiusRange()->ask_visibility());
        // Covers the lower end: 3 lies under half the line distance, 10 / 2 = 5. Clamping is
        // called directly here, so the check does not depend on which dialog event would lead to
        // it.
        TypeRadius(d, 3.0);
        ui.ClampRadiusToValidRange();
        EXPECT_DOUBLE_EQ(Radius(ui), 5.0) << "3 is raised to the smallest";
        return hostsim::Press::Cancel;
    });
}

// The layout leaves the range an S-bend by radius shows as it stands: another first control
// point picked in place of the first searches the solutions again and leaves the range.
TEST_F(AssignCornerSBends, TheRangeShownStaysWhenAnotherFirstControlPointIsPicked) {
    const OffsetEnds ends = Offset(10.0, 30.0);
    // This line runs at Y = -10, so it is 20 from the second line instead of 10. By the formulas
    // of the test above its own range would be 10 to (900 + 400) / 80 = 16.25, which makes it a
    // pair with a different range from the one shown.
    const tag_t another = host.model().linearPath({{0, -10, 0}, {50, -10, 0}}).end();
    Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
        PickPair(d, ends, 40.0);
        UICOMP* range = ui.GetRouteAssignCornerCornerBlock()->GetValidRadiusRange();
        EXPECT_TRUE(range->ask_visibility());
        EXPECT_TRUE(First(d).pick(another));
        // Shows that the new pick really replaced the first point. Without this, a visible range
        // could just mean that the pick had been ignored.
        EXPECT_EQ(ui.GetFirstControlPoint(), another);
        EXPECT_TRUE(range->ask_visibility());
        return hostsim::Press::Cancel;
    });
}

TEST_F(AssignCornerSBends, LinesTooCloseForTheirOffsetHaveNoLargestRadiusAndShowNoRange) {
    // w = 5 < d = 10: the S-bend length does not change sign between d / 2 and w, so there is no
    // largest radius. The smallest stays half the distance (0.01 with a linear portion between
    // the parallel lines), clamping leaves a larger radius alone, and no range is claimed.
    struct Case {
        const char* name;
        bool linear;
        double minimum;
    };
    const Case cases[] = {{"no linear portion", false, 5.0}, {"linear portion", true, 0.01}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset comes before Offset because the pair has to be modelled in the fresh host;
        // tags from the earlier case belong to a model that is gone.
        hostsim::Host::reset();
        // With w = 5 the formula (w^2 + d^2) / 4d gives 125 / 40 = 3.125, which is below the
        // smallest radius of 5. At r = 5 the length left is 5 - 10 = -5, already negative, so no
        // radius from there up fits.
        const OffsetEnds ends = Offset(10.0, 5.0);
        Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
            ChooseType(d, AssignCornerUI::SBend);
            if (c.linear)
                Corner(d).child("m_routeCornerRequireLinearSolution").toggle(true);
            PickPair(d, ends, 40.0);
            // Both start at -1 so that an output left unwritten shows up. Even when the answer is
            // false, the maximum has to be set to 0 and the minimum to its real value.
            double maximum = -1.0, minimum = -1.0;
            EXPECT_FALSE(ui.ComputeValidRadiusRange(&maximum, &minimum));
            EXPECT_EQ(maximum, 0.0);
            EXPECT_DOUBLE_EQ(minimum, c.minimum);
            EXPECT_DOUBLE_EQ(Radius(ui), 40.0);
            EXPECT_FALSE(ui.GetRouteAssignCornerCornerBlock()->GetValidRadiusRange()->ask_visibility())
                << "no range text claiming 0.000 to 0.000";
            // Looks through the whole list of diagnostics, since a range message followed by
            // another text would be missed by reading the last one.
            for (const std::string& text : Diagnostics())
                EXPECT_EQ(text.find("Radius should be greater than"), std::string::npos) << text;
            return hostsim::Press::Cancel;
        });
    }
}

TEST_F(AssignCornerSBends, SolutionsComeTypeByTypeForwardFirstAndCycleBackToTheFirst) {
    // Every type feasible: types 1, 2 and 4 give a reversed solution too.
    RunOnEveryTypeFeasiblePair([&](hostsim::Dialog& d, AssignCornerUI& ui) {
        // The arrays run by solution index, from 0 to n - 1, and the type and the direction at one
        // index describe the same solution. Index 3, for example, is type 2 reversed.
        const Routing::BendCornerData& data = Data(ui);
        const int n = data.GetRouteBendCornerDataNumSolutions();
        std::vector<int> types;
        std::vector<bool> reversed;
        for (int i = 0; i < n; ++i) {
            types.push_back(data.GetRouteBendCornerDataTypeOfBend(i));
            reversed.push_back(data.GetRouteBendCornerDataReverseOrder(i));
        }
        // Eight solutions: types 1, 2 and 4 count twice, forward and then reversed, and types 3
        // and 5 once, so 3 * 2 + 2 = 8. Other tests rely on this order when they take index 2 as
        // type 2 forward.
        EXPECT_EQ(types, (std::vector<int>{1, 1, 2, 2, 3, 4, 4, 5}));
        EXPECT_EQ(reversed, (std::vector<bool>{false, true, false, true, false, false, true, false}));
        // The status line counts from 1 while the solution index counts from 0, so a fresh search
        // at index 0 reads as solution 1.
        EXPECT_EQ(host.messages().status().back(), "Solution 1 of 8: Type 1");
        EXPECT_TRUE(
            ui.GetRouteAssignCornerCornerBlock()->GetRouteCornerAlternativeSolution()->ask_sensitivity());
        // Eight presses from index 0 pass through indices 1 to 7 and wrap to 0. The ninth press
        // below lands on index 1, which is still type 1 but reversed, so the number changes in the
        // status and the type does not.
        for (int press = 1; press <= 8; ++press)
            Corner(d).child("m_routeCornerAlternativeSolution").press();
        EXPECT_EQ(host.messages().status().back(), "Solution 1 of 8: Type 1") << "past the last, the first";
        Corner(d).child("m_routeCornerAlternativeSolution").press();
        EXPECT_EQ(host.messages().status().back(), "Solution 2 of 8: Type 1");
        return hostsim::Press::Cancel;
    });
}

TEST_F(AssignCornerSBends, TheSBendAppliedIsTheSolutionShown) {
    // Every type feasible: the third solution shown is type 2 laid forward.
    tag_t shown = NULL_TAG;
    // The tag is kept outside the script because the second half of the test starts from it after
    // the dialog has closed, to see what became of the curve that was on display.
    RunOnEveryTypeFeasiblePair([&](hostsim::Dialog& d, AssignCornerUI& ui) {
        for (int press = 0; press < 2; ++press)
            Corner(d).child("m_routeCornerAlternativeSolution").press();
        // Two presses move the index from 0 to 2. In the order 1, 1, 2, 2, ... that is the first
        // type 2, told to the user as solution 3.
        EXPECT_EQ(ui.GetRouteAssignCornerSolutionIndex(), 2);
        EXPECT_EQ(host.messages().status().back(), "Solution 3 of 8: Type 2");
        shown = host.display().previews().back().objects.front();
        // Ties the display to the data: the object in the last preview has to be the very curve
        // stored at the current index, not an equal copy of it.
        EXPECT_EQ(shown, Data(ui).GetRouteBendCornerDataBendCurve(2));
        return hostsim::Press::Ok;
    });
    // Read after OK. The last recorded call counts, and its argument has to be the index from 0
    // (2), not the number from 1 that the status line shows (3).
    const auto told = host.journal().calls("Routing.AssignCornerBuilder", "CommitSolutionChoice");
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(std::get<long long>(told.back().args[1]), 2) << "the index itself";
    tag_t sbend = NULL_TAG;
    // The same tag that was previewed is asked for its S-bend, so the test fails if OK builds a
    // new curve and drops the one shown, even if the new one has the same type.
    ASSERT_EQ(ES_ROUTE_ask_segment_sbend_crnr(shown, &sbend), 0);
    ASSERT_NE(sbend, NULL_TAG) << "the curve shown became the S-bend's segment";
    int type = 0;
    EXPECT_EQ(ES_ROUTE_ask_sbend_type(sbend, &type), 0);
    EXPECT_EQ(type, 2);
}

TEST_F(AssignCornerSBends, ARatioBelowHalfOrANullRadiusIsRefusedWithItsTextBeforeAnySearch) {
    struct Case {
        const char* name;
        int method;
        double value;
        const char* text; // null: no refusal, the search runs
    };
    // With a stock of 10, a ratio of 0.4 means a radius of 4 and 0.49 means 4.9, both under the 5
    // these lines need. What separates the two is where they stop: 0.4 is refused before the
    // search, and 0.49 gets through to it and finds nothing.
    const Case cases[] = {
        {"ratio 0.4", AssignCornerUI::Ratio, 0.4, "The bend ratio must be at least 0.5"},
        // Within the length tolerance of 0.5: a radius of 0.49 times the stock's 10 is searched,
        // too small for the lines 10 apart.
        {"ratio 0.49", AssignCornerUI::Ratio, 0.49, nullptr},
        {"radius 0", AssignCornerUI::Radius, 0.0, "The bend radius is too small"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        const OffsetEnds ends = Offset(10.0, 30.0);
        // The ratio needs a stock diameter to be turned into a radius. Both lines get one because
        // a pair with stock on a single line is not accepted.
        host.model().stock({ends.first.segment(0)});
        host.model().stock({ends.second.segment(0)});
        Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
            ChooseType(d, AssignCornerUI::SBend);
            ChooseMethod(d, c.method);
            if (c.method == AssignCornerUI::Ratio)
                Corner(d).child("m_routeCornerRatioToDiameter").type(c.value);
            else
                TypeRadius(d, c.value);
            First(d).pick(ends.a());
            Second(d).pick(ends.b());
            // A null text stands for no diagnostic, which LastDiagnostic answers as an empty
            // string. The null has to be replaced before the comparison, since a std::string
            // cannot be compared with a null pointer.
            EXPECT_EQ(LastDiagnostic(), c.text ? c.text : "");
            EXPECT_EQ(Data(ui).GetRouteBendCornerDataNumSolutions(), 0);
            if (c.text) {
                // Both outcomes leave zero solutions, so the error flag is what tells them apart:
                // it is raised by a search that found nothing and stays down when the value was
                // refused beforehand.
                EXPECT_FALSE(ui.GetRouteAssignCornerErrorOccured()) << "no search, no radius error";
            } else {
                EXPECT_EQ(host.messages().status().back(), "No solutions with current radius");
                EXPECT_TRUE(ui.GetRouteAssignCornerErrorOccured());
            }
            return hostsim::Press::Cancel;
        });
    }
}

TEST_F(AssignCornerSBends, NoCurveForAFeasibleTypeTellsHalfTheLineDistanceAsTheSmallestRadius) {
    // The failure is placed after the feasibility check, in making the curve. The radius of 10
    // lies well within 5 to 25, so a type counts as feasible and the search still ends without a
    // solution.
    host.failures().failAlways("Routing.SBendCornerCollection.CreateSBendCurve", 3);
    const OffsetEnds ends = Offset(10.0, 30.0);
    Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
        PickPair(d, ends, 10.0);
        // The smallest radius is half the line distance, 10 / 2 = 5. This message writes four
        // decimals, unlike the range text with its three.
        EXPECT_EQ(LastDiagnostic(),
                  "No solutions possible. Try changing the radius.\nThe minimum radius with "
                  "linear portion not required is 5.0000.\nCurrent radius is 10.0000.");
        EXPECT_EQ(host.messages().status().back(), "No solutions with current radius");
        EXPECT_TRUE(ui.GetRouteAssignCornerErrorOccured());
        EXPECT_FALSE(ui.okay());
        return hostsim::Press::Cancel;
    });
}

TEST_F(AssignCornerSBends, AUBendPickStaysAControlPointUnderPathAndALineUnderStandard) {
    // A U: the middle segment turns the path back on itself; the first segment's start joins
    // nothing, so it cannot carry a U-bend.
    const hostsim::Path u = host.model().linearPath({{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}});
    struct Case {
        const char* name;
        int method;
        std::vector<tag_t> picks, kept;
        const char* told;
    };
    // The host is not reset between these cases, and the last diagnostic is taken from its whole
    // message list. The case that expects a text therefore stands last; ahead of the others, its
    // text could still be the last one when they expect none.
    const Case cases[] = {
        {"Path: the control point stays",
         RoutingUI::RouteMethodPath,
         {u.controlPoint(1)},
         {u.controlPoint(1)},
         ""},
        {"Standard: a control point goes", RoutingUI::RouteMethodStandard, {u.controlPoint(1)}, {}, ""},
        {"Standard: the line stays, its ends leave",
         RoutingUI::RouteMethodStandard,
         {u.controlPoint(1), u.segment(1), u.controlPoint(2)},
         {u.segment(1)},
         ""},
        {"Path: a line stays and both its ends leave",
         RoutingUI::RouteMethodPath,
         {u.controlPoint(1), u.controlPoint(2), u.segment(1)},
         {u.segment(1)},
         ""},
        {"Standard: a line that does not qualify is told",
         RoutingUI::RouteMethodStandard,
         {u.segment(0)},
         {},
         "Each end of the segment must join one other line segment"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
            ChooseType(d, AssignCornerUI::UBend);
            RoutingUI::RouteObjectCollector* collector = ui.GetUBendSelection();
            // The method is set before anything is inserted, because it decides how the same
            // objects are sorted out: a lone control point stays under Path and goes under
            // Standard.
            collector->GetRoutingObjects()->GetHandler()->SetCurrentMethodIndex(c.method);
            // The objects go straight into the collector instead of being picked through the
            // dialog, so the processing has to be called by hand below. This lets a case hold
            // combinations such as a line together with both its ends.
            for (tag_t pick : c.picks)
                collector->Insert(pick);
            ui.ProcessUBendSelection();
            // The builder's list is compared, order included, because it is what the processing
            // leaves for the command to work on.
            EXPECT_EQ(Builder(ui).GetUBendSelectionObjects(), c.kept);
            EXPECT_EQ(LastDiagnostic(), c.told);
            return hostsim::Press::Cancel;
        });
    }
}

TEST_F(AssignCornerSBends, AUElbowsPartMustTurnNinetyDegreesAndFitBetweenTheControlPoints) {
    // Two square turns 40 apart: the elbow's first characteristic is its size, which must fit in
    // half the span.
    const hostsim::Path u = host.model().linearPath({{0, 0, 0}, {0, 40, 0}, {40, 40, 0}, {40, 0, 0}});
    struct Case {
        const char* name;
        double angle;
        double size;
        bool valid;
        const char* told;
    };
    // The points are 40 apart, so an elbow may be up to half of that, 20: 15 fits and 25 does not.
    // The 45 degree elbow has a size that fits and the large one has the right angle, so each
    // refusal has a single cause. The valid case comes first because the host keeps its messages
    // from case to case.
    const Case cases[] = {
        {"a 90 degree elbow that fits", 90.0, 15.0, true, ""},
        {"a 45 degree elbow", 45.0, 15.0, false,
         "Not a valid part selection, select a elbow part with 90 degree elbow angle"},
        {"too large an elbow", 90.0, 25.0, false, "Too large elbow diameter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
            ChooseType(d, AssignCornerUI::UElbow);
            Routing::CharacteristicList elbow;
            // The size has to be put in before the angle: the check takes the first characteristic
            // as the size, whatever its name. In the other order 90 would be read as the size and
            // be too large for a span of 40.
            elbow.Put("CENTER_TO_END") = {"CENTER_TO_END", Routing::CharacteristicList::RealEntry, 0, c.size,
                                          ""};
            elbow.Put("ELBOW_ANG") = {"ELBOW_ANG", Routing::CharacteristicList::RealEntry, 0, c.angle, ""};
            // The characteristics are set on the builder directly, without the Specify Elbow
            // dialog, and before the picks, so that they are in place when the two points are
            // judged together.
            JAM::GetInterface<Routing::CornerTypeBuilderInterface>("Routing.CornerTypeBuilder")
                ->SetElbowPartCharacteristics(Builder(ui).GetRouteAssignCornerCornerBlock(), &elbow);
            EXPECT_TRUE(First(d).pick(u.controlPoint(1)));
            EXPECT_TRUE(Second(d).pick(u.controlPoint(2)));
            EXPECT_EQ(ui.okay(), c.valid);
            EXPECT_EQ(LastDiagnostic(), c.told);
            return hostsim::Press::Cancel;
        });
    }
}

TEST_F(AssignCornerSBends, AlternateSolutionStepsThroughEveryElbowSolutionAndOkMakesTheOneShown) {
    // An S-elbow's radius comes with its elbow part; every type is feasible, so there are eight
    // solutions and the third is type 2 laid forward.
    AnswerElbow();
    const OffsetEnds ends = EveryTypeFeasiblePair();
    tag_t shown = NULL_TAG;
    // The curve the temporary display shows last; null when it shows none.
    const auto shownCurve = [&] {
        // Covers both ways of showing nothing: no preview yet, or a last preview with no objects.
        // Calling back() or front() on an empty list would be undefined.
        const auto& previews = host.display().previews();
        return previews.empty() || previews.back().objects.empty() ? NULL_TAG
                                                                   : previews.back().objects.front();
    };
    Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
        ChooseType(d, AssignCornerUI::SElbow);
        // The press uses up the answer prepared by AnswerElbow. Without it the dialog would have
        // no elbow part and hence no radius, and the picks below would start no search.
        Corner(d).child("m_routeCornerSpecifyElbow").press();
        EXPECT_TRUE(First(d).pick(ends.a()));
        EXPECT_TRUE(Second(d).pick(ends.b()));
        EXPECT_EQ(host.messages().status().back(), "Solution 1 of 8: Type 1");
        const tag_t first = shownCurve();
        EXPECT_NE(first, NULL_TAG);
        EXPECT_EQ(first, Data(ui).GetRouteBendCornerDataBendCurve(0)) << "the curve shown is a solution";
        for (int press = 0; press < 2; ++press)
            PressAlternate(d);
        EXPECT_EQ(ui.GetRouteAssignCornerSolutionIndex(), 2);
        EXPECT_EQ(host.messages().status().back(), "Solution 3 of 8: Type 2");
        shown = shownCurve();
        // The script returns a Press, so an ASSERT, which returns nothing, would not compile in
        // it. The failure is added by hand and the dialog cancelled, so that OK is not pressed
        // with nothing shown.
        if (shown == NULL_TAG) {
            ADD_FAILURE() << "no curve shown";
            return hostsim::Press::Cancel;
        }
        // Stepping on replaces the preview, and this makes sure that doing so does not delete a
        // curve the bend data still holds.
        EXPECT_NE(OM::ObjectOfTag(shown), nullptr) << "the curve shown still exists";
        EXPECT_TRUE(ui.okay());
        return hostsim::Press::Ok;
    });
    const auto told = host.journal().calls("Routing.AssignCornerBuilder", "CommitSolutionChoice");
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(std::get<long long>(told.back().args[1]), 2);
    EXPECT_EQ(SBendTypeOn(shown), 2) << "the curve shown became the S-elbow";
}

TEST_F(AssignCornerSBends, ATableSBendIsMadeAtItsRadiusAndRefusedWhenTheRadiusDoesNotFit) {
    // Lines 10 apart, 30 along: a radius of 10 fits type 1, 40 fits no type.
    struct Case {
        const char* name;
        double radius;
        bool allowed;
    };
    // The lines allow 5 to 25, as in the range test, so 40 is out of reach and 10 is within it.
    const Case cases[] = {{"radius too large", 40.0, false}, {"radius that fits", 10.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        host.pathPreferences().bendTableFile("/tables/s.txt", "TABLE S_TABLE\n25.4 38.1\n");
        const OffsetEnds ends = Offset(10.0, 30.0);
        Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
            // The radius the table gives stands in the block's radius.
            ChooseType(d, AssignCornerUI::SBend);
            // The radius is typed while the method is still Radius, and then the method is
            // switched. The value stays in the block and takes the part of the table's radius.
            ChooseMethod(d, AssignCornerUI::Radius);
            TypeRadius(d, c.radius);
            ChooseMethod(d, AssignCornerUI::BendTable);
            // The file box answer has to be ready before the import button is pressed, since the
            // press is what asks for the file.
            host.partFiles().answerFileBox(MT_FILEBOX_OK, "/tables/s.txt");
            Corner(d).child("m_routeCornerImportBendRadiusTable").press();
            // The table's row is chosen by its name: rows an earlier use retained come first.
            EASYTL_app* rows = EASYTL_appFactory::Ask(
                ui.GetRouteAssignCornerCornerBlock()->GetRouteCornerBendRadiusTable()->ask_tree_list());
            // The tree list may be missing, in which case the loop runs over nothing. The
            // builder's table name, checked after the loop, then reports that no row was chosen.
            for (int row : rows ? rows->Rows() : std::vector<int>{}) {
                if (rows->RowTexts(row).front().str() == "S_TABLE") {
                    EXPECT_TRUE(rows->Click(row));
                }
            }
            EXPECT_EQ(Builder(ui).GetBendTableName(), "S_TABLE");
            EXPECT_TRUE(First(d).pick(ends.a()));
            EXPECT_TRUE(Second(d).pick(ends.b()));
            EXPECT_EQ(ui.okay(), c.allowed);
            return c.allowed ? hostsim::Press::Ok : hostsim::Press::Cancel;
        });
        // The refused case was cancelled, so the model holds no S-bend to look at.
        if (!c.allowed)
            continue;
        std::vector<int> types;
        // After OK two segments meet at A, its own line and the S-bend. The line answers type 0
        // and drops out, which leaves exactly one entry, of type 1.
        for (tag_t segment : SegmentsOf(ends.a()))
            if (const int type = SBendTypeOn(segment))
                types.push_back(type);
        EXPECT_EQ(types, std::vector<int>{1}) << "one S-bend between the two ends";
    }
}

TEST_F(AssignCornerSBends, EditingAnSBendReplacesItRatherThanAddingASecond) {
    const OffsetEnds ends = Offset(10.0, 30.0);
    // The first dialog makes the S-bend that the second one edits. Both run on the same host, so
    // the model carries over.
    Run([&](hostsim::Dialog& d, AssignCornerUI&) {
        PickPair(d, ends, 10.0);
        return hostsim::Press::Ok;
    });
    std::vector<tag_t> made;
    for (tag_t segment : SegmentsOf(ends.a()))
        if (SBendTypeOn(segment))
            made.push_back(segment);
    // An ASSERT here, because made.front() is used from now on and would be undefined on an empty
    // list.
    ASSERT_EQ(made.size(), 1u);
    Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
        ChooseType(d, AssignCornerUI::SBend);
        ChooseMethod(d, AssignCornerUI::Radius);
        // The pick is the S-bend's own segment and not a control point. That alone puts the dialog
        // in edit mode: the builder takes the segment as the one to replace, and no second pick is
        // needed before OK.
        EXPECT_TRUE(First(d).pick(made.front()));
        EXPECT_EQ(Builder(ui).GetRouteAssignCornerSegmentTag(), made.front());
        TypeRadius(d, 12.0);
        EXPECT_TRUE(ui.okay());
        return hostsim::Press::Ok;
    });
    std::vector<tag_t> now;
    for (tag_t segment : SegmentsOf(ends.a()))
        if (SBendTypeOn(segment))
            now.push_back(segment);
    EXPECT_EQ(now.size(), 1u) << "one S-bend between the ends";
    // Counting alone would also pass if the old segment had been kept and the new one lost, so the
    // old tag has to be dead as well.
    EXPECT_EQ(OM::ObjectOfTag(made.front()), nullptr) << "the old S-bend's segment is gone";
    // At the far end, B's own line and the new S-bend make two. A leftover of the old one would
    // make three.
    EXPECT_EQ(SegmentsOf(ends.b()).size(), 2u);
}

TEST_F(AssignCornerSBends, ThePairNeedsLinesApartParallelOrPerpendicularWithTheSameStockData) {
    // A ends the line from the origin to (50,0,0); B ends a second line, laid as each case says.
    struct Case {
        const char* name;
        Math::Point3 from, to; // the second line, B at its end
        int stocks;            // 0: none; 1: on the first line only; 2: one on each; 3: one on each, laid
                               // from different stock data; 4: one on each, laid from the same;
                               // 5, 6: two on the second or the first line
        bool paired;
    };
    // In the second case the lines run along X and along Y with 10 between them in Z, so they are
    // perpendicular without meeting. The fourth keeps that height but runs along (30, 30), which
    // is 45 degrees. The stock cases reuse the first, accepted geometry, so a refusal there comes
    // from the stocks.
    const Case cases[] = {
        {"parallel lines 10 apart", {110, 10, 0}, {80, 10, 0}, 0, true},
        {"perpendicular lines 10 apart", {80, 40, 10}, {80, 10, 10}, 0, true},
        {"both on one line", {110, 0, 0}, {80, 0, 0}, 0, false},
        {"lines at 45 degrees", {110, 40, 10}, {80, 10, 10}, 0, false},
        {"stock on one line only", {110, 10, 0}, {80, 10, 0}, 1, false},
        {"a stock on each", {110, 10, 0}, {80, 10, 0}, 2, true},
        {"stocks of different stock data", {110, 10, 0}, {80, 10, 0}, 3, false},
        {"stocks of the same stock data", {110, 10, 0}, {80, 10, 0}, 4, true},
        {"two stocks on the second line", {110, 10, 0}, {80, 10, 0}, 5, false},
        {"two stocks on the first line", {110, 10, 0}, {80, 10, 0}, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetHost();
        const hostsim::Path first = host.model().linearPath({{0, 0, 0}, {50, 0, 0}});
        const hostsim::Path second = host.model().linearPath({c.from, c.to});
        // Both stocks go on the same segment, the second with a smaller section, and the other
        // line is left bare.
        if (c.stocks == 5 || c.stocks == 6) {
            const hostsim::Path& doubled = c.stocks == 5 ? second : first;
            host.model().stock({doubled.segment(0)});
            host.model().stock({doubled.segment(0)}, ROUTE_cross_section::Circle(4.0));
        } else if (c.stocks >= 1) {
            const tag_t one = host.model().stock({first.segment(0)});
            if (c.stocks >= 2) {
                const tag_t other = host.model().stock({second.segment(0)});
                if (c.stocks >= 3) {
                    // The two sets of stock data have the same circle of 10 and differ in the last
                    // argument, pipe or tube. Equal sections are thus not enough: in case 4 the
                    // pair is accepted because both stocks are laid from one and the same tag.
                    const tag_t data = host.stock().data({}, ROUTE_cross_section::Circle(10.0), "pipe");
                    host.stock().layFrom(one, data);
                    host.stock().layFrom(
                        other, c.stocks == 4
                                   ? data
                                   : host.stock().data({}, ROUTE_cross_section::Circle(10.0), "tube"));
                }
            }
        }
        Run([&](hostsim::Dialog& d, AssignCornerUI&) {
            ChooseType(d, AssignCornerUI::SBend);
            // The same end is offered twice. The first time there is no partner, so it is judged
            // by itself; after A is picked the answer depends on how the two lines and their
            // stocks go together. That keeps a refusal from being blamed on the end itself.
            EXPECT_TRUE(Second(d).offer(second.end())) << "alone, an end of one line is taken";
            EXPECT_TRUE(First(d).pick(first.end()));
            EXPECT_EQ(Second(d).offer(second.end()), c.paired);
            return hostsim::Press::Cancel;
        });
    }
}

TEST_F(AssignCornerSBends, ARadiusRangeMessageIsToldForAnSElbowAndNotForAnSBend) {
    // Lines 10 apart, 30 along: a radius of 40 is too large for the only type that could join
    // them, and the range of radii that fit is 5 to 25.
    const char* const told = "Radius should be greater than 5.000 and less than 25.000 for a valid solution.";
    for (int type : {AssignCornerUI::SBend, AssignCornerUI::SElbow}) {
        SCOPED_TRACE(type);
        ResetHost();
        const OffsetEnds ends = Offset(10.0, 30.0);
        // Prepared after the reset, since the scripted answer and the elbow's part file belong to
        // the host and have to be in the fresh one. The elbow brings the 40 that the S-bend case
        // types in.
        if (type == AssignCornerUI::SElbow)
            AnswerElbow(40.0);
        Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
            ChooseType(d, type);
            if (type == AssignCornerUI::SElbow) {
                Corner(d).child("m_routeCornerSpecifyElbow").press();
            } else {
                ChooseMethod(d, AssignCornerUI::Radius);
                TypeRadius(d, 40.0);
            }
            EXPECT_TRUE(First(d).pick(ends.a()));
            EXPECT_TRUE(Second(d).pick(ends.b()));
            EXPECT_EQ(Data(ui).GetRouteBendCornerDataNumSolutions(), 0);
            EXPECT_EQ(host.messages().status().back(), "No solutions with current radius");
            EXPECT_TRUE(ui.GetRouteAssignCornerErrorOccured());
            EXPECT_FALSE(ui.okay());
            const std::vector<std::string> texts = Diagnostics();
            // Everything up to here is the same for both types: no solutions, the error flag up,
            // OK refused. The wording of the diagnostic is the one difference. For the S-bend the
            // whole list is counted, so the text may not turn up even in passing.
            if (type == AssignCornerUI::SElbow) {
                EXPECT_EQ(LastDiagnostic(), told);
            } else {
                EXPECT_EQ(std::count(texts.begin(), texts.end(), told), 0);
            }
            return hostsim::Press::Cancel;
        });
    }
}

TEST_F(AssignCornerSBends, TheRadiusHandleStandsAtTheFirstPointTowardTheSecondLineOrIsHidden) {
    const OffsetEnds ends = EveryTypeFeasiblePair();
    Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
        UICOMP_radius_dim* radius = ui.GetRouteAssignCornerCornerBlock()->GetRouteCornerRadius();
        ChooseType(d, AssignCornerUI::SBend);
        ChooseMethod(d, AssignCornerUI::Radius);
        TypeRadius(d, 10.0);
        EXPECT_TRUE(First(d).pick(ends.a()));
        // The handle needs both points, because its direction is taken from the first toward the
        // second line.
        EXPECT_TRUE(radius->ask_handle_hidden()) << "one control point only";
        EXPECT_TRUE(Second(d).pick(ends.b()));
        EXPECT_FALSE(radius->ask_handle_hidden());
        // At A, toward the nearest point of B's line: B itself, 30 along and 10 across.
        EXPECT_EQ(radius->ask_position(), (Math::Point3{50, 0, 0}));
        // From (50,0,0) to (80,10,0) the step is (30,10,0), with length sqrt(1000) = 10 sqrt(10).
        // Divided by it, the direction is 3 / sqrt(10) along X and 1 / sqrt(10) along Y, about
        // 0.949 and 0.316.
        EXPECT_NEAR(radius->ask_direction().x, 3.0 / std::sqrt(10.0), 1e-9);
        EXPECT_NEAR(radius->ask_direction().y, 1.0 / std::sqrt(10.0), 1e-9);
        EXPECT_NEAR(radius->ask_direction().z, 0.0, 1e-9);
        EXPECT_GT(Data(ui).GetRouteBendCornerDataNumSolutions(), 0);

        // A radius from a table: no handle, no range, and the solutions go.
        ChooseMethod(d, AssignCornerUI::BendTable);
        EXPECT_TRUE(radius->ask_handle_hidden());
        EXPECT_FALSE(ui.GetRouteAssignCornerCornerBlock()->GetValidRadiusRange()->ask_visibility());
        EXPECT_EQ(Data(ui).GetRouteBendCornerDataNumSolutions(), 0);

        // Going back to Radius has to bring the handle back with no new picks, which shows that
        // the table method hid it without dropping the two control points.
        ChooseMethod(d, AssignCornerUI::Radius);
        EXPECT_FALSE(radius->ask_handle_hidden());
        Second(d).deselect(ends.b());
        EXPECT_TRUE(radius->ask_handle_hidden()) << "the second control point taken out";
        return hostsim::Press::Cancel;
    });
}

TEST_F(AssignCornerSBends, AUElbowsSecondPointMustJoinTheFirstByASegment) {
    // Three square turns: the first and the third are two segments apart.
    const hostsim::Path path =
        host.model().linearPath({{0, 0, 0}, {0, 40, 0}, {40, 40, 0}, {40, 0, 0}, {80, 0, 0}});
    const tag_t first = path.controlPoint(1);
    const tag_t next = path.controlPoint(2);
    const tag_t apart = path.controlPoint(3);
    Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
        ChooseType(d, AssignCornerUI::UElbow);
        EXPECT_TRUE(First(d).pick(first));
        EXPECT_TRUE(host.display().highlighted(first));
        // Two steps decide here. The filter looks at the point by itself and accepts it; the
        // dialog then compares it with the first point and takes it out again, because no single
        // segment joins them.
        EXPECT_TRUE(Second(d).pick(apart)) << "the filter takes any cut-elbow point";
        EXPECT_TRUE(ui.GetRouteAssignCornerEndObject()->ask_selected().empty()) << "not adjacent: it leaves";
        EXPECT_TRUE(Second(d).pick(next));
        // The accepted point stands alone in the selection, so nothing of the earlier rejected
        // pick is left over.
        EXPECT_EQ(ui.GetRouteAssignCornerEndObject()->ask_selected(), std::vector<tag_t>{next});
        EXPECT_TRUE(host.display().highlighted(first));
        EXPECT_TRUE(host.display().highlighted(next));
        return hostsim::Press::Cancel;
    });
}

// A first point handed over past the filter that is no cut-elbow point leaves its selection; a
// cut-elbow point stays, highlighted with the second.
TEST_F(AssignCornerSBends, AUElbowsFirstPointThatIsNoCutElbowPointLeaves) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {0, 40, 0}, {40, 40, 0}, {40, 0, 0}});
    Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
        ChooseType(d, AssignCornerUI::UElbow);
        UICOMP_selection* start = ui.GetRouteAssignCornerStartObject();
        // insert goes round the filter that a pick would pass through, so changed is called by
        // hand to make the dialog judge the point.
        start->insert(path.start());
        ui.changed(start, 2);
        EXPECT_TRUE(start->ask_selected().empty()) << "the path's end is no cut-elbow point";
        // The second point is picked while the first selection is empty, so the points arrive in
        // reverse order. Both have to end up highlighted all the same once the first is in.
        EXPECT_TRUE(Second(d).pick(path.controlPoint(2)));
        start->insert(path.controlPoint(1));
        ui.changed(start, 2);
        EXPECT_EQ(start->ask_selected(), std::vector<tag_t>{path.controlPoint(1)});
        EXPECT_TRUE(host.display().highlighted(path.controlPoint(1)));
        EXPECT_TRUE(host.display().highlighted(path.controlPoint(2)));
        return hostsim::Press::Cancel;
    });
}

TEST_F(AssignCornerSBends, AnSBendEndIsTheEndOfOnePlainLineWithoutCorner) {
    const hostsim::Path line = host.model().linearPath({{0, 0, 0}, {50, 0, 0}});
    // The candidates lie at different Y so that none touches another; otherwise a shared point
    // could be refused for a reason that is not the one its case names.
    const hostsim::Path eccentric = host.model().linearPath({{0, 20, 0}, {50, 20, 0}});
    host.pathCreation().setEccentric(eccentric.segment(0), line.segment(0));
    const hostsim::Path cornered = host.model().linearPath({{0, 40, 0}, {50, 40, 0}});
    host.model().corner(cornered.end(), Routing::CopeCornerCode);
    const tag_t lone = host.model().controlPoint({0, 60, 0});
    const tag_t arcEnd = host.model().controlPoint({20, 90, 0});
    // The arc runs from (0,70,0) to (20,90,0) about (0,90,0), a radius of 20 at both ends. Its end
    // joins one segment, just like the accepted line end, so the kind of segment is what rules it
    // out.
    host.model().arc(host.model().controlPoint({0, 70, 0}), arcEnd, {0, 90, 0});
    const hostsim::Path turn = host.model().linearPath({{0, 100, 0}, {50, 100, 0}, {50, 150, 0}});
    struct Case {
        const char* name;
        tag_t offered;
        bool taken;
    };
    const Case cases[] = {
        {"the end of a line", line.end(), true},
        {"the end of an eccentric line", eccentric.end(), false},
        {"the end of a line with a corner", cornered.end(), false},
        {"a control point on nothing", lone, false},
        {"the end of an arc", arcEnd, false},
        {"a turn of two lines", turn.controlPoint(1), false},
    };
    // One dialog serves all the cases because they offer ends without picking them. The second
    // selection stays empty too, so no pair rule takes part and each answer depends on the end
    // offered.
    Run([&](hostsim::Dialog& d, AssignCornerUI&) {
        ChooseType(d, AssignCornerUI::SBend);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(First(d).offer(c.offered), c.taken);
        }
        return hostsim::Press::Cancel;
    });
}

TEST_F(AssignCornerSBends,
       PerpendicularLinesKeepHalfTheirDistanceAsSmallestRadiusAndOneSolutionCannotAlternate) {
    // A ends the line from the origin to (50,0,0); B ends a line along Y at X = 80, 10 above:
    // the lines are 10 apart and the foot of their common perpendicular lies 10 from B. With a
    // linear portion, a radius of 8 fits only type 5 (too large for type 3), which has no
    // reversed solution.
    const hostsim::Path first = host.model().linearPath({{0, 0, 0}, {50, 0, 0}});
    const hostsim::Path second = host.model().linearPath({{80, 40, 10}, {80, 10, 10}});
    Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
        ChooseType(d, AssignCornerUI::SBend);
        ChooseMethod(d, AssignCornerUI::Radius);
        // The linear portion is what narrows this to a single solution. Between parallel lines it
        // would also drop the smallest radius to 0.01; here the lines are perpendicular and the
        // smallest stays 10 / 2 = 5.
        Corner(d).child("m_routeCornerRequireLinearSolution").toggle(true);
        TypeRadius(d, 8.0);
        EXPECT_TRUE(First(d).pick(first.end()));
        EXPECT_TRUE(Second(d).pick(second.end()));
        EXPECT_FALSE(Data(ui).GetRouteBendCornerSegmentsParallel());
        double maximum = 0.0, minimum = 0.0;
        ui.ComputeValidRadiusRange(&maximum, &minimum);
        EXPECT_DOUBLE_EQ(minimum, 5.0)
            << "a linear portion lowers the smallest radius only between parallels";
        EXPECT_EQ(Data(ui).GetRouteBendCornerDataNumSolutions(), 1);
        // An EXPECT does not stop the script, so the type at index 0 is read only when there is a
        // solution to read.
        if (Data(ui).GetRouteBendCornerDataNumSolutions() == 1) {
            EXPECT_EQ(Data(ui).GetRouteBendCornerDataTypeOfBend(0), 5);
        }
        // With a single solution there is nothing to step to, so the button is disabled. The eight
        // solutions of the cycling test are the opposite case.
        EXPECT_FALSE(
            ui.GetRouteAssignCornerCornerBlock()->GetRouteCornerAlternativeSolution()->ask_sensitivity());
        return hostsim::Press::Cancel;
    });
}

TEST_F(AssignCornerSBends, ANewSearchStartsAtTheFirstSolution) {
    RunOnEveryTypeFeasiblePair([&](hostsim::Dialog& d, AssignCornerUI& ui) {
        PressAlternate(d);
        PressAlternate(d);
        EXPECT_EQ(ui.GetRouteAssignCornerSolutionIndex(), 2);
        // A new radius means a new list of solutions, so an index kept from the old one could
        // point at a different bend or past the end. The index goes back to 0 although the new
        // list again has eight entries.
        TypeRadius(d, 12.0);
        EXPECT_EQ(ui.GetRouteAssignCornerSolutionIndex(), 0);
        EXPECT_EQ(host.messages().status().back(), "Solution 1 of 8: Type 1");
        return hostsim::Press::Cancel;
    });
}

TEST_F(AssignCornerSBends, TheRangeIsToldInTheWorkPartsUnits) {
    struct Case {
        int units;
        const char* text;
    };
    // The numbers are the same in both cases because the model's lengths are taken as being in the
    // part's units already; the unit changes the suffix and converts nothing.
    for (const Case& c : {Case{0, "Valid radius range is 5.000 to 25.000 mm."},
                          Case{1, "Valid radius range is 5.000 to 25.000 in."}}) {
        SCOPED_TRACE(c.units);
        ResetHost();
        // The units are set after the reset, which would discard them, and before the dialog opens
        // and writes the range text.
        host.appView().setPartUnits(host.model().workPart(), c.units);
        const OffsetEnds ends = Offset(10.0, 30.0);
        Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
            PickPair(d, ends, 10.0);
            UString range;
            UI::FW::AskStringProperty(ui.GetRouteAssignCornerCornerBlock()->GetValidRadiusRange(), "Title",
                                      &range);
            EXPECT_EQ(range.str(), c.text);
            return hostsim::Press::Cancel;
        });
    }
}

TEST_F(AssignCornerSBends, CancelTakesTheSolutionsAway) {
    RunOnEveryTypeFeasiblePair([&](hostsim::Dialog&, AssignCornerUI& ui) {
        EXPECT_EQ(Data(ui).GetRouteBendCornerDataNumSolutions(), 8);
        // on_cancel is called from inside the script because the dialog's data can still be read
        // there. The count before it shows that there were eight solutions to take away.
        EXPECT_EQ(ui.on_cancel(), 1);
        EXPECT_EQ(Data(ui).GetRouteBendCornerDataNumSolutions(), 0);
        return hostsim::Press::Cancel;
    });
}

TEST_F(AssignCornerSBends, AUElbowPointCarriesNoCornerAndAPathPickNextToAnEccentricSegmentIsLeftOut) {
    // Segment 0 is made eccentric below, so the first turn touches an eccentric segment and the
    // second does not. Otherwise the two turns are alike.
    const hostsim::Path u = host.model().linearPath({{0, 0, 0}, {0, 40, 0}, {40, 40, 0}, {40, 0, 0}});
    const hostsim::Path mitered = host.model().linearPath({{100, 0, 0}, {100, 40, 0}, {140, 40, 0}});
    host.model().miter(mitered.controlPoint(1));
    const hostsim::Path parent = host.model().linearPath({{0, 200, 0}, {10, 200, 0}});
    host.pathCreation().setEccentric(u.segment(0), parent.segment(0));
    Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
        ChooseType(d, AssignCornerUI::UElbow);
        // The second turn joins segments 1 and 2 and carries no corner, so it is accepted. The
        // mitered point is a square turn too, and the corner already on it is what rules it out.
        EXPECT_TRUE(First(d).offer(u.controlPoint(2)));
        EXPECT_FALSE(First(d).offer(mitered.controlPoint(1))) << "a corner there already";
        ChooseType(d, AssignCornerUI::UBend);
        RoutingUI::RouteObjectCollector* collector = ui.GetUBendSelection();
        collector->GetRoutingObjects()->GetHandler()->SetCurrentMethodIndex(RoutingUI::RouteMethodPath);
        collector->Insert(u.controlPoint(1));
        collector->Insert(u.controlPoint(2));
        ui.ProcessUBendSelection();
        EXPECT_EQ(Builder(ui).GetUBendSelectionObjects(), std::vector<tag_t>{u.controlPoint(2)})
            << "the first turn joins an eccentric segment";
        // Under Standard an eccentric line stays out even where the host would let it qualify.
        host.corners().setUBendQualification(u.segment(0), true);
        // The collector still holds the picks made under Path, so it is emptied after the method
        // changes and before the lines are inserted.
        collector->GetRoutingObjects()->GetHandler()->SetCurrentMethodIndex(RoutingUI::RouteMethodStandard);
        collector->RemoveAll();
        collector->Insert(u.segment(0));
        collector->Insert(u.segment(1));
        ui.ProcessUBendSelection();
        // Segment 1 stays although it touches the eccentric segment 0. Under Standard the line
        // itself has to be free of eccentricity, whereas under Path the control point next to such
        // a line was left out.
        EXPECT_EQ(Builder(ui).GetUBendSelectionObjects(), std::vector<tag_t>{u.segment(1)});
        return hostsim::Press::Cancel;
    });
}

TEST_F(AssignCornerSBends, AnSElbowWithoutItsElbowPartSearchesNothingAndRefusesOk) {
    // A corner block that keeps nothing forgets the elbow an earlier dialog stored.
    RoutingUI::Testing::RunCornerBlock(host, {}, [](hostsim::Dialog&, RoutingUI::CornerTypeUI&) {});
    const OffsetEnds ends = Offset(10.0, 30.0);
    Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
        // Specify Elbow is not pressed, so picking both points completes the pair but still gives
        // no radius.
        ChooseType(d, AssignCornerUI::SElbow);
        EXPECT_TRUE(First(d).pick(ends.a()));
        EXPECT_TRUE(Second(d).pick(ends.b()));
        EXPECT_EQ(Data(ui).GetRouteBendCornerDataNumSolutions(), 0);
        EXPECT_TRUE(Diagnostics().empty()) << "no radius to search with, nothing to tell";
        // No search ran, so there is no radius error either. OK is refused because the part is
        // missing, which sets this apart from the too large elbow, where the error flag and a
        // diagnostic both appear.
        EXPECT_FALSE(ui.GetRouteAssignCornerErrorOccured());
        EXPECT_FALSE(ui.okay()) << "no elbow part";
        return hostsim::Press::Cancel;
    });
}
