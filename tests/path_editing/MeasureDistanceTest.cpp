// The measure-distance dialog with "Routing Path Length" as the host runs it, by its registered
// name: the type list the host's situation allows, the path measured from picked segments and
// stock (each segment once) with its annotation at the path's end, the OK rule of every type, the
// per-type layout and selection filters, switching to and from the routing type, the component
// sets made for "Between Sets" going with a type change, and the builder made through
// "MeasureManager".
#include "RoutingUI_MeasureDistance.hpp"

#include "RoutingUI_RouteSSHandler.hpp"
#include "RoutingUI_SelectionIntent.hpp"
#include "control/hostsim.hpp"
#include "geom/Display.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "part/Assembly.hpp"
#include "part/ComponentSet.hpp"
#include "routing/RouteObjectCollectorBuilder.hpp"
#include "routing/RoutingMeasureDistanceBuilder.hpp"
#include "selection/Snap.hpp"
#include "ui/MeasurementDisplayState.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace Velt;
using hostsim::Dialog;
using hostsim::Press;
using Math::Point3;
using RoutingUI::MeasureDistance;

namespace {

// The one registered name serves both ends of a run: a script is queued for it and the command is
// created by it. If the two differed, the script would wait for a dialog that is not the one
// opened.
constexpr const char* kMeasure = "Velt::RoutingUI::MeasureDistance";
constexpr int kRouting = MeasureDistance::RoutingPathLength;

// Shared setup for the tests below: one simulated host and helpers that reach into the open
// dialog. The table tests call the static Host::reset() between cases, so tags, picks and settings
// made before a reset must be made again after it.
struct MeasureDistanceTest : ::testing::Test {
    hostsim::Host host;

    // Queues the script first and creates the command afterwards, because the dialog is driven
    // while createCommand is still running. The button is pressed once the script returns, and the
    // command's result comes back to the caller. An ASSERT that fails inside a script leaves only
    // that script: the press still happens and the checks after run() still execute.
    int run(std::function<void(Dialog&)> script, Press press = Press::Cancel) {
        host.user().next(kMeasure, [script = std::move(script), press](Dialog& dlg) {
            script(dlg);
            return press;
        });
        return host.framework().createCommand(kMeasure);
    }

    // Casting to a reference makes a dialog of another class throw std::bad_cast here, instead of
    // handing a null pointer to the checks that follow.
    static MeasureDistance& dialog(Dialog& dlg) { return dynamic_cast<MeasureDistance&>(dlg.component()); }
    // This is the dialog's live record, not a copy. Tests write into it to set up states that no
    // pick or type choice would give, so a write here changes what the dialog does next.
    static DLOG__measurement_data_t& data(Dialog& dlg) { return *dialog(dlg).GetMeasurementData(); }
    // The picks sit two levels down, in a block inside the routing selection, so a script must go
    // through both names to reach what it can pick on.
    static Dialog routingPicks(Dialog& dlg) {
        return dlg.child("m_routingSelection").child("m_routingObjects");
    }
    // Copies the measured tags out of the record's pointer and count, so the result can be
    // compared as a whole, order included. A count of zero gives an empty vector.
    static std::vector<tag_t> measured(Dialog& dlg) {
        const DLOG__measurement_data_t& d = data(dlg);
        return std::vector<tag_t>(d.measured, d.measured + d.measuredCount);
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. When nothing
    // was shown, the failure is recorded and a static empty entry is returned, so the reference
    // stays valid and the caller's own checks can still run.
    const host::MeasurementShown& lastShown() {
        const auto& shown = host.display().measurementsShown();
        EXPECT_FALSE(shown.empty());
        static const host::MeasurementShown none;
        return shown.empty() ? none : shown.back();
    }
};

// --- The type list ---------------------------------------------------------------------------

TEST_F(MeasureDistanceTest, TheTypeListIsWhatTheHostsSituationAllows) {
    // Declared outside the loop because the host is given its address through openWith: it has to
    // live on while the dialog is open, and it is refilled for each case before opening.
    DLOG__measurement_value_t storedValue{};
    struct Case {
        const char* name;
        int typeFlag;
        int modeFlags;
        DLOG__measurement_value_t stored;
        bool inContext;
        int expected;
    };
    // The expected number is how many names, counted from the front of the list, are offered. With
    // 7 the last one, "Between Sets", drops out; with 0 there is no list at all. A stored value
    // counts only together with mode flag 2: {101, 0} with flag 2 gives 0, and the same value with
    // flag 0 gives the full 8.
    const Case cases[] = {
        {"a plain opening", 0, 0, {}, false, 8},
        {"a drawing", 0, 1, {}, false, 7},
        {"stored values may be edited, none is", 0, 2, {}, false, 7},
        {"a stored value edited", 0, 2, {101, 0}, false, 0},
        {"its expression alone counts", 0, 2, {0, 102}, false, 0},
        {"a stored value without the mode", 0, 0, {101, 0}, false, 8},
        {"a length only", 1, 0, {}, false, 0},
        {"the work part in context", 0, 0, {}, true, 7},
    };
    // The order matters: an entry's index is compared with the position the dialog reports, so a
    // name or icon moved here no longer matches its type.
    const char* const names[] = {"Distance", "Projected Distance", "Screen Distance",     "Length",
                                 "Radius",   "Points on Curves",   "Routing Path Length", "Between Sets"};
    const char* const icons[] = {"distance",  "projected_distance", "screen_distance", "length",
                                 "radiusdim", "distance_on_curves", "rt_select_path",  "between_sets"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting first keeps the opening flags and the work part of one case out of the next.
        // The situation is then set before run(), since the type list is asked for inside the
        // dialog.
        hostsim::Host::reset();
        storedValue = c.stored;
        host.measures().openWith(&storedValue, c.typeFlag, c.modeFlags);
        if (c.inContext)
            host.model().setWork(host.model().component(host.model().part("SUB")));
        run([&](Dialog& dlg) {
            MeasureDistance& measure = dialog(dlg);
            ASSERT_EQ(measure.ask_num_types(), c.expected);
            // Twelve slots leave room on both sides of the list. Writing starts at index 2, so 8
            // types fill indexes 2 to 9, and the entries at 1 and 10 must still be null to show
            // that nothing was written outside the range.
            OM::Object* owners[12] = {};
            const char* shownNames[12] = {};
            const char* shownIcons[12] = {};
            // The list goes where the host asks: from its first index on.
            EXPECT_EQ(measure.ask_types(2, owners, shownNames, shownIcons), 2 + c.expected);
            EXPECT_EQ(owners[1], nullptr);
            for (int i = 0; i < c.expected; ++i) {
                EXPECT_EQ(owners[2 + i], &measure);
                EXPECT_STREQ(shownNames[2 + i], names[i]);
                EXPECT_STREQ(shownIcons[2 + i], icons[i]);
            }
            EXPECT_EQ(owners[2 + c.expected], nullptr);
        });
    }
}

// --- Routing path length ---------------------------------------------------------------------

TEST_F(MeasureDistanceTest, AStockAndItsSegmentAreMeasuredOnceAndAnnotatedAtThePathsEnd) {
    // Three segments of lengths 100, 50 and 30. The stock lies on the first two, so picking it
    // together with segment 1 offers that segment twice.
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {130, 50, 0}});
    const tag_t stock = host.model().stock({path.segment(0), path.segment(1)});
    run([&](Dialog& dlg) {
        dlg.chooseType(kRouting);
        // What the host's record holds of a stored value besides.
        data(dlg).storedValue = {101, 102};
        const Dialog picks = routingPicks(dlg);
        // Three objects are picked and three segments are measured, but they are not the same
        // three: the stock brings segments 0 and 1, segment 1 comes again by itself and is
        // dropped, and segment 2 is added. The length is therefore 100 + 50 + 30 = 180, where
        // counting segment 1 twice would give 230.
        EXPECT_EQ(picks.pickSeveral({stock, path.segment(1), path.segment(2)}), 3);
        EXPECT_EQ(measured(dlg), (std::vector<tag_t>{path.segment(0), path.segment(1), path.segment(2)}));
        const host::MeasurementShown& shown = lastShown();
        EXPECT_DOUBLE_EQ(shown.value, 180.0);
        EXPECT_EQ(shown.itemCount, 3);
        EXPECT_TRUE(shown.anchored);
        // The path runs from its first control point to its last: the annotation stands there.
        EXPECT_EQ(shown.anchor, (Point3{130, 50, 0}));
        // The anchor is the display's only: the record keeps none.
        EXPECT_FALSE(data(dlg).anchored);
        EXPECT_EQ(data(dlg).anchor, Point3{});
        // Shown, the record lets the stored value's feature go; its expression stays.
        EXPECT_EQ(data(dlg).storedValue.feature, NULL_TAG);
        EXPECT_EQ(data(dlg).storedValue.expression, 102u);
        EXPECT_TRUE(dlg.okay());
    });
    // Checked after run(), when the dialog has been cancelled: the measurement shown inside the
    // script must be gone by then.
    EXPECT_FALSE(host.display().measurementDisplayed());
}

TEST_F(MeasureDistanceTest, TheAnchorOfWhatFormsNoSinglePath) {
    // Components alone: the first one's origin. Two paths apart: the middle of the first segment,
    // and, while the host checks, the failed path reported.
    Math::Transform placement = Math::Transform::Identity();
    // An offset with three different values tells the first component's origin from the default
    // placement of the second one, and shows up swapped coordinates.
    placement.translation = {5, 6, 7};
    struct Case {
        const char* name;
        int checkingLevel;
        bool components;
        const char* raised; // null: none
        Point3 anchor;
        double length;
    };
    // The two separate segments are 100 and 40 long. Unchecked, their lengths are still added to
    // 140 and the anchor falls on the middle of the first, (50, 0, 0). With checking level 1 the
    // same picks raise an error whose message is "false", so the anchor and length of that row are
    // not compared.
    const Case cases[] = {
        {"components only", 0, true, nullptr, {5, 6, 7}, 0.0},
        {"two paths apart", 0, false, nullptr, {50, 0, 0}, 140.0},
        {"two paths apart, checked", 1, false, "false", {}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The level is set and the objects are made after the reset, so that each case starts from
        // a fresh host and uses tags that belong to it.
        hostsim::Host::reset();
        host.setCheckingLevel(c.checkingLevel);
        std::vector<tag_t> objects;
        if (c.components) {
            const tag_t part = host.model().part("VALVE");
            objects = {host.model().component(part, NULL_TAG, placement), host.model().component(part)};
        } else {
            objects = {host.model().linearPath({{0, 0, 0}, {100, 0, 0}}).segment(0),
                       host.model().linearPath({{0, 50, 0}, {40, 50, 0}}).segment(0)};
        }
        std::string raised;
        run([&](Dialog& dlg) {
            dlg.chooseType(kRouting);
            // The error is caught inside the script so that the dialog can still be closed
            // normally. Its text is compared after run(), which also fails a case that raises when
            // it should not, since an empty text is expected there.
            try {
                if (c.components) {
                    // Components pass no routing pick filter: they come in through the collector.
                    RoutingUI::RouteObjectCollector* collector = dialog(dlg).GetRoutingSelection();
                    for (tag_t object : objects)
                        EXPECT_TRUE(collector->Insert(object));
                    // Inserting into the collector directly does not go through a pick, so the
                    // dialog is told of the change by hand; the measurement checked below results
                    // from this call.
                    dlg.component().changed(collector, UIEvent::Changed);
                } else {
                    EXPECT_EQ(routingPicks(dlg).pickSeveral(objects), 2);
                }
            } catch (const Error::Exception& e) {
                raised = e.Message();
            }
            // A case that raised has no finished measurement to look at, and lastShown() would
            // record a failure of its own.
            if (c.raised)
                return;
            const host::MeasurementShown& shown = lastShown();
            EXPECT_TRUE(shown.anchored);
            EXPECT_EQ(shown.anchor, c.anchor);
            EXPECT_DOUBLE_EQ(shown.value, c.length);
        });
        EXPECT_EQ(raised, c.raised ? c.raised : "");
    }
}

// A collected object that yields no segments still leads to a shown measurement, with value 0, no
// items and no anchor. The change is reported by hand because the stock is inserted into the
// collector directly, not picked.
TEST_F(MeasureDistanceTest, AStockWithoutSegmentsMeasuresNothingAndAnchorsNowhere) {
    const tag_t bare = host.model().stockWithoutBodies();
    run([&](Dialog& dlg) {
        dlg.chooseType(kRouting);
        dialog(dlg).GetRoutingSelection()->Insert(bare);
        dlg.component().changed(dialog(dlg).GetRoutingSelection(), UIEvent::Changed);
        EXPECT_TRUE(measured(dlg).empty());
        const host::MeasurementShown& shown = lastShown();
        EXPECT_DOUBLE_EQ(shown.value, 0.0);
        EXPECT_EQ(shown.itemCount, 0);
        EXPECT_FALSE(shown.anchored);
    });
}

// --- OK ---------------------------------------------------------------------------------------

TEST_F(MeasureDistanceTest, OkFollowsTheHostThenTheSaveToggleThenTheType) {
    // Made again after each reset.
    hostsim::Path path;
    // The scripts in the table capture these by reference. The table is built once, while they are
    // still null, and the loop fills them after each reset, so a script sees the tags of its own
    // case. Capturing them by value would freeze the null tags.
    tag_t a = NULL_TAG, b = NULL_TAG, arc = NULL_TAG, firstComponent = NULL_TAG, secondComponent = NULL_TAG;
    struct Case {
        const char* name;
        // "before" sets up the host while no dialog is open yet; "act" works in the open dialog,
        // just ahead of the OK check.
        std::function<void(hostsim::Host&)> before;
        std::function<void(Dialog&)> act;
        bool expected;
    };
    const auto pickBoth = [&](Dialog& dlg) {
        EXPECT_TRUE(dlg.child("m_firstSelection").pick(a));
        EXPECT_TRUE(dlg.child("m_secondSelection").pick(b));
    };
    const auto nothing = [](hostsim::Host&) {};
    // The rows are arranged to show which rule wins. When the host confirms with OK, its
    // sensitivity decides alone: true with nothing picked, false with both objects picked.
    // Otherwise a save toggle that is on decides: true with nothing picked, and false once the
    // host refuses saving, though both picks are there. Only with neither in play do the picks of
    // the chosen type count.
    const Case cases[] = {
        {"the host confirms with OK, sensitive",
         [](hostsim::Host& h) { h.measures().confirmWithOk(true, true); }, [](Dialog&) {}, true},
        {"the host confirms with OK, insensitive",
         [](hostsim::Host& h) { h.measures().confirmWithOk(true, false); }, pickBoth, false},
        {"saving, the host allows it", nothing, [](Dialog& dlg) { dlg.child("m_saveToggle").toggle(true); },
         true},
        {"a distance between two objects", nothing, pickBoth, true},
        {"a distance from one object", nothing,
         [&](Dialog& dlg) { EXPECT_TRUE(dlg.child("m_firstSelection").pick(a)); }, false},
        {"a length of a curve", nothing,
         [&](Dialog& dlg) {
             dlg.chooseType(3);
             EXPECT_TRUE(dlg.child("m_lengthSelection").pick(path.segment(0)));
         },
         true},
        {"a routing path", nothing,
         [&](Dialog& dlg) {
             dlg.chooseType(kRouting);
             EXPECT_EQ(routingPicks(dlg).pickSeveral({path.segment(0)}), 1);
         },
         true},
        {"a routing path of nothing", nothing, [](Dialog& dlg) { dlg.chooseType(kRouting); }, false},
        {"saving, the host refusing it since", nothing,
         [&](Dialog& dlg) {
             // Both objects are picked, so the distance by itself would allow OK. The toggle goes
             // on while saving is still allowed and the host refuses afterwards, which makes the
             // refusal the only possible reason for the false.
             pickBoth(dlg);
             dlg.child("m_saveToggle").toggle(true);
             host.measures().setSaveSensitivity(false);
         },
         false},
        {"a projected distance with its direction", nothing,
         [&](Dialog& dlg) {
             dlg.chooseType(1);
             pickBoth(dlg);
             dlg.child("m_firstProjection").typeVector({0, 0, 0}, {1, 0, 0});
         },
         true},
        {"a projected distance without a direction", nothing,
         [&](Dialog& dlg) {
             dlg.chooseType(1);
             pickBoth(dlg);
         },
         false},
        {"a screen distance", nothing,
         [&](Dialog& dlg) {
             dlg.chooseType(2);
             pickBoth(dlg);
         },
         true},
        {"a radius", nothing,
         [&](Dialog& dlg) {
             dlg.chooseType(4);
             EXPECT_TRUE(dlg.child("m_radialSelection").pick(arc));
         },
         true},
        {"a radius of nothing", nothing, [](Dialog& dlg) { dlg.chooseType(4); }, false},
        {"one point on each curve", nothing,
         [&](Dialog& dlg) {
             dlg.chooseType(5);
             EXPECT_TRUE(dlg.child("m_firstCurvePoint").pick(a));
             EXPECT_TRUE(dlg.child("m_secondCurvePoint").pick(b));
         },
         true},
        {"a point on the first curve only", nothing,
         [&](Dialog& dlg) {
             dlg.chooseType(5);
             EXPECT_TRUE(dlg.child("m_firstCurvePoint").pick(a));
         },
         false},
        {"between two sets", nothing,
         [&](Dialog& dlg) {
             dlg.chooseType(7);
             EXPECT_TRUE(dlg.child("m_firstSetSelection").pick(firstComponent));
             EXPECT_TRUE(dlg.child("m_secondSetSelection").pick(secondComponent));
         },
         true},
        {"a type the dialog does not know", nothing,
         [&](Dialog& dlg) {
             pickBoth(dlg);
             // The number is written straight into the record, past the type list. Both objects
             // are picked, so the expected false can come only from the unknown type.
             data(dlg).measureType = 42;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
        a = host.model().controlPoint({0, 20, 0});
        b = host.model().controlPoint({0, 40, 0});
        arc = host.model().arc(host.model().controlPoint({30, 0, 0}), host.model().controlPoint({40, 10, 0}),
                               {30, 10, 0});
        const tag_t part = host.model().part("FLANGE");
        firstComponent = host.model().component(part);
        secondComponent = host.model().component(part);
        c.before(host);
        // OK is asked as a question through okay(); the dialog itself is then cancelled, so the
        // rows marked true do not commit anything.
        run([&](Dialog& dlg) {
            c.act(dlg);
            EXPECT_EQ(dlg.okay(), c.expected);
        });
    }
}

// --- Layout and type changes ------------------------------------------------------------------

TEST_F(MeasureDistanceTest, EachTypeShowsItsOwnBlocksAndTitles) {
    struct Case {
        int type;
        const char* firstTitle;
        bool secondGroup;
        std::vector<std::string> shown;
        bool saveSensitive;
        bool optionsSensitive;
    };
    // The last two columns vary independently of the blocks. Type 2 shows the same blocks as type
    // 0 but does not let the result be saved, while types 3, 4 and 7 can be saved but have the
    // option list greyed.
    const Case cases[] = {
        {0, "Start Point", true, {"m_firstSelection", "m_secondSelection"}, true, true},
        {1,
         "Start Point",
         true,
         {"m_firstSelection", "m_secondSelection", "m_firstProjection", "m_secondProjection"},
         true,
         true},
        {2, "Start Point", true, {"m_firstSelection", "m_secondSelection"}, false, true},
        {3, "Curve", false, {"m_lengthSelection"}, true, false},
        {4, "Radial Object", false, {"m_radialSelection"}, true, false},
        {5, "Start Point", true, {"m_firstCurvePoint", "m_secondCurvePoint"}, false, false},
        {kRouting, "##15Path", false, {"m_routingSelection"}, false, false},
        {7, "Start Set", true, {"m_firstSetSelection", "m_secondSetSelection"}, true, false},
    };
    // Each of these blocks is checked for each type, not just the ones expected to show. The types
    // follow one another in the same dialog, so a block left visible by the type before is caught
    // as well.
    const char* const optional[] = {"m_firstSelection",   "m_secondSelection",   "m_lengthSelection",
                                    "m_radialSelection",  "m_firstSetSelection", "m_secondSetSelection",
                                    "m_firstCurvePoint",  "m_secondCurvePoint",  "m_firstProjection",
                                    "m_secondProjection", "m_routingSelection"};
    run([&](Dialog& dlg) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.type);
            dlg.chooseType(c.type);
            EXPECT_EQ(data(dlg).measureType, c.type);
            EXPECT_EQ(dlg.child("m_firstGroup").component().ask_title().str(), c.firstTitle);
            EXPECT_EQ(dlg.child("m_secondGroup").component().ask_visibility(), c.secondGroup);
            for (const char* block : optional) {
                const bool expected = std::find(c.shown.begin(), c.shown.end(), block) != c.shown.end();
                EXPECT_EQ(dlg.child(block).component().ask_visibility(), expected) << block;
            }
            EXPECT_EQ(dlg.child("m_saveToggle").component().ask_sensitivity(), c.saveSensitive);
            EXPECT_EQ(dlg.child("m_optionList").component().ask_sensitivity(), c.optionsSensitive);
        }
    });
}

// A record whose first field is 1 measures a length whatever type is chosen, without the mode
// block; any other first field leaves the chosen type and shows the block.
TEST_F(MeasureDistanceTest, AFirstFieldOfOneForcesTheLengthAndHidesTheModeBlock) {
    run([&](Dialog& dlg) {
        const UICOMP& mode = dlg.child("m_modeBlock").component();
        // The values come in this order so that the forced length is entered, left and entered
        // again in one dialog. Traced: 1 with type 0 chosen gives 3; 0 with type 1 chosen gives 1;
        // 2 with type 0 chosen gives 0; 1 with type 0 chosen gives 3 again.
        for (int first : {1, 0, 2, 1}) {
            SCOPED_TRACE(first);
            // Written before the type is chosen, because the type change is what reads it; the
            // mode block is shown or hidden in the same step.
            data(dlg).first = first;
            dlg.chooseType(first == 0 ? 1 : 0);
            EXPECT_EQ(data(dlg).measureType, first == 1 ? 3 : (first == 0 ? 1 : 0));
            EXPECT_EQ(mode.ask_visibility(), first != 1);
        }
        data(dlg).first = 0;
    });
}

// Points on curves and the routing type clear the two edit flags and set the path flag; the other
// types leave the three as they stand.
TEST_F(MeasureDistanceTest, PointsOnCurvesAndTheRoutingTypeClearTheEditFlagsAndSetThePathFlag) {
    run([&](Dialog& dlg) {
        // The dialog opens on type 0, so that type comes last and every step is a real change of
        // type.
        for (int type : {1, 2, 3, 4, 5, 7, kRouting, 0}) {
            SCOPED_TRACE(type);
            const bool takesOver = type == 5 || type == kRouting;
            DLOG__measurement_data_t& d = data(dlg);
            // The three flags are put to the opposite of what a type that takes over leaves,
            // before each change. Both outcomes are then visible: a type that should leave them
            // alone is caught if it clears or sets one, and the effect of the type before cannot
            // pass for its own.
            d.editFlags[0] = d.editFlags[1] = true;
            d.pathFlag = false;
            dlg.chooseType(type);
            EXPECT_EQ(data(dlg).editFlags[0], !takesOver);
            EXPECT_EQ(data(dlg).editFlags[1], !takesOver);
            EXPECT_EQ(data(dlg).pathFlag, takesOver);
        }
    });
}

// Every type change ends by letting the save toggle go where the host allows no saving and by
// telling the info display; the distance types, the radius and the sets draw their ruler, the
// length, the points on curves and the routing path do not.
TEST_F(MeasureDistanceTest, ATypeChangeDrawsTheRulerOfItsTypeAndTellsTheInfoDisplay) {
    run([&](Dialog& dlg) {
        for (int type : {1, 2, 3, 4, 5, kRouting, 7, 0}) {
            SCOPED_TRACE(type);
            const bool ruler = type != 3 && type != 5 && type != kRouting;
            // The toggle is switched on while nothing forbids it, and saving is refused
            // afterwards. The type change then has something to let go of; with the toggle already
            // off, the last check would prove nothing.
            dialog(dlg).SaveToggle()->set_value(true);
            host.measures().setSaveSensitivity(false);
            // Both counters run on through the whole dialog, so only the difference made by this
            // one change is compared: exactly one info check, and one ruler or none.
            const int rulers = dialog(dlg).rulers(), checks = dialog(dlg).infoChecks();
            dlg.chooseType(type);
            EXPECT_EQ(dialog(dlg).rulers(), rulers + (ruler ? 1 : 0));
            EXPECT_EQ(dialog(dlg).infoChecks(), checks + 1);
            EXPECT_FALSE(dialog(dlg).SaveToggle()->ask_value());
        }
    });
}

// A change of the routing picks measures and tells the info display (result 1) once the
// selection is complete; an incomplete one answers 0 and tells nothing.
TEST_F(MeasureDistanceTest, ARoutingPickAnswersChangedOnlyWhenItMeasures) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {60, 0, 0}, {60, 20, 0}});
    run([&](Dialog& dlg) {
        dlg.chooseType(kRouting);
        MeasureDistance& ui = dialog(dlg);
        int checks = ui.infoChecks();
        EXPECT_EQ(routingPicks(dlg).pickSeveral({path.segment(0)}), 1);
        // The framework keeps the results of the dialog's updates in order; the last is the one
        // for the pick just made. The counter shows that the answer 1 goes together with exactly
        // one info check.
        EXPECT_EQ(host.framework().updateResults(&ui).back(), 1);
        EXPECT_EQ(ui.infoChecks(), checks + 1);
        checks = ui.infoChecks();
        // Taking away the only segment leaves the selection empty, hence incomplete. That update
        // answers 0, and the counter read just before must not move.
        routingPicks(dlg).deselect(path.segment(0));
        EXPECT_EQ(host.framework().updateResults(&ui).back(), 0);
        EXPECT_EQ(ui.infoChecks(), checks);
    });
}

TEST_F(MeasureDistanceTest, SwitchingToAndFromTheRoutingTypeKeepsTheSelectionAndMeasuresAtOnce) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {60, 0, 0}, {60, 20, 0}});
    run([&](Dialog& dlg) {
        UICOMP& routing = dlg.child("m_routingSelection").component();
        EXPECT_FALSE(routing.ask_visibility()) << "the dialog opens on Distance";
        dlg.chooseType(kRouting);
        EXPECT_TRUE(routing.ask_visibility());
        EXPECT_EQ(routingPicks(dlg).pickSeveral({path.segment(0), path.segment(1)}), 2);
        // Counted after the picks, which show measurements themselves, so that only what the type
        // changes add is looked at. Going to Distance, where nothing is picked, must add none;
        // coming back must add exactly one.
        const std::size_t shownBefore = host.display().measurementsShown().size();

        dlg.chooseType(0);
        EXPECT_FALSE(routing.ask_visibility());
        EXPECT_EQ(host.display().measurementsShown().size(), shownBefore);

        // Back with the selection complete: measured at once, the graphics left as they were.
        const int clears = host.measures().graphicsClears();
        dlg.chooseType(kRouting);
        ASSERT_EQ(host.display().measurementsShown().size(), shownBefore + 1);
        // The length 60 + 20 shows that both segments picked before the switch were still
        // selected, since nothing is picked again after coming back.
        EXPECT_DOUBLE_EQ(lastShown().value, 80.0);
        EXPECT_EQ(host.measures().graphicsClears(), clears);
    });
}

// The step status of the routing selection's picks is the collector's (required until a path
// object is collected); every other block's is the block's own.
TEST_F(MeasureDistanceTest, TheRoutingPicksStepStatusIsTheCollectorsAndTheOthersTheirOwn) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {60, 0, 0}});
    run([&](Dialog& dlg) {
        dlg.chooseType(kRouting);
        UICOMP& picks = routingPicks(dlg).component();
        // The dialog is asked about the inner picks block, not about the routing selection around
        // it. Nothing has been collected yet, so the step is required; one picked segment turns it
        // to satisfied below.
        EXPECT_EQ(dialog(dlg).step_status(&picks), UIFW_STEP_STATUS_REQUIRED);
        for (const char* other : {"m_firstSelection", "m_secondSelection", "m_lengthSelection"}) {
            SCOPED_TRACE(other);
            UICOMP& block = dlg.child(other).component();
            EXPECT_EQ(dialog(dlg).step_status(&block), block.step_status(nullptr));
            // The second check gives the first its weight: the collector's status is "required" at
            // this moment, so a dialog that answered it for the other blocks too would be caught
            // here.
            EXPECT_NE(dialog(dlg).step_status(&block), UIFW_STEP_STATUS_REQUIRED);
        }
        EXPECT_EQ(routingPicks(dlg).pickSeveral({path.segment(0)}), 1);
        EXPECT_EQ(dialog(dlg).step_status(&picks), UIFW_STEP_STATUS_SATISFIED);
    });
}

TEST_F(MeasureDistanceTest, TheSecondOptionListIsGreyedForTheRoutingTypeAlone) {
    run([&](Dialog& dlg) {
        const UICOMP& second = dlg.child("m_secondOptionList").component();
        for (int type : {0, 1, 2, 3, 4, 5, 7}) {
            SCOPED_TRACE(type);
            // The routing type is chosen again before each other type, so that every one of them
            // has to give the list back itself instead of finding it already sensitive.
            dlg.chooseType(kRouting);
            EXPECT_FALSE(second.ask_sensitivity());
            dlg.chooseType(type);
            EXPECT_TRUE(second.ask_sensitivity());
        }
    });
}

TEST_F(MeasureDistanceTest, TheSecondOptionListTheHostGreyedStaysGreyedOnTheOtherTypes) {
    // Only the routing type greys the list and gives it back: the others leave it as the host set
    // it, greyed or not.
    for (const bool greyed : {true, false}) {
        SCOPED_TRACE(greyed ? "greyed by the host" : "left sensitive by the host");
        // Each setting gets its own dialog. The list is set by hand there, and the loop below
        // stays clear of the routing type, which would change the list on its own account.
        run([&](Dialog& dlg) {
            UICOMP& second = dlg.child("m_secondOptionList").component();
            second.set_sensitivity(!greyed);
            for (int type : {0, 1, 2, 3, 4, 5, 7, 0}) {
                SCOPED_TRACE(type);
                dlg.chooseType(type);
                EXPECT_EQ(second.ask_sensitivity(), !greyed);
            }
        });
    }
}

TEST_F(MeasureDistanceTest, ATypeChangeAsksForOkOnlyWhereItMeasuresAtOnce) {
    // Asking is seen as the host's question raising. The routing type asks once its selection
    // takes the routing route types.
    constexpr int kOtherRouteTypes = 3;
    // Covers the eight type numbers with a fresh host each time, so that an earlier change of type
    // or route types cannot decide whether the question is asked.
    for (int type = 0; type < 8; ++type) {
        SCOPED_TRACE(type);
        hostsim::Host::reset();
        const bool asks = type == DlogUI::MeasureType::PointsOnCurves || type == kRouting;
        run([&](Dialog& dlg) {
            RoutingUI::RouteSSHandler* handler =
                dynamic_cast<RoutingUI::SelectionIntent&>(routingPicks(dlg).component()).GetHandler();
            ASSERT_NE(handler, nullptr);
            // The value has to differ from the 10 that the routing type sets: the step from 3 to
            // 10 is what makes it ask. If the handler already stood at 10, the change would have
            // nothing to trigger it.
            handler->SetRouteTypes(kOtherRouteTypes);
            // Makes the host's question raise the text "asked", so that asking becomes visible as
            // an error. It is armed right before the type change, to leave that change as the only
            // thing that can meet it.
            host.failures().raiseNext("DLOG__measure_uses_ok", 1, "asked");
            std::string raised;
            try {
                dlg.chooseType(type);
            } catch (const Error::Exception& e) {
                raised = e.Message();
            }
            // A type that does not ask leaves the armed failure waiting. Without clearing it,
            // closing the dialog could run into it.
            host.failures().clear();
            EXPECT_EQ(raised, asks ? "asked" : "");
            // The routing type shows 10 here even though its question raised, so the route types
            // are set before OK is asked for. The other types must leave the 3 in place.
            EXPECT_EQ(handler->GetRouteTypes(), type == kRouting ? 10 : kOtherRouteTypes);
        });
    }
}

TEST_F(MeasureDistanceTest, AnIncompleteRoutingSelectionTakesTheResultAway) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {60, 0, 0}});
    run([&](Dialog& dlg) {
        dlg.chooseType(kRouting);
        const Dialog picks = routingPicks(dlg);
        EXPECT_EQ(picks.pickSeveral({path.segment(0)}), 1);
        // Read after the pick, so that only the hide caused by the deselection is counted.
        // Removing the single segment must hide the result exactly once and also take OK away.
        const int hides = host.measures().hides();
        picks.deselect(path.segment(0));
        EXPECT_EQ(host.measures().hides(), hides + 1);
        EXPECT_FALSE(dlg.okay());
    });
}

TEST_F(MeasureDistanceTest, TheComponentSetsOfBetweenSetsGoWithATypeChange) {
    const tag_t part = host.model().part("FLANGE");
    const tag_t first = host.model().component(part);
    const tag_t second = host.model().component(part);
    run([&](Dialog& dlg) {
        dlg.chooseType(7);
        EXPECT_TRUE(dlg.child("m_firstSetSelection").pick(first));
        EXPECT_TRUE(dlg.child("m_secondSetSelection").pick(second));
        // The tags are copied out before the type changes, because the change clears both fields
        // of the record. Without the copies there would be nothing left to look the two sets up
        // by.
        const tag_t firstSet = data(dlg).firstObject;
        const tag_t secondSet = data(dlg).secondObject;
        ASSERT_NE(Geom::Find<Assemblies::ComponentSet>(firstSet), nullptr);
        ASSERT_NE(Geom::Find<Assemblies::ComponentSet>(secondSet), nullptr);
        dlg.chooseType(0);
        // Both ends are checked: the sets themselves no longer exist, and the record no longer
        // refers to them. Clearing the record alone would leave the sets behind in the part.
        EXPECT_EQ(Geom::Find<Assemblies::ComponentSet>(firstSet), nullptr);
        EXPECT_EQ(Geom::Find<Assemblies::ComponentSet>(secondSet), nullptr);
        EXPECT_EQ(data(dlg).firstObject, NULL_TAG);
        EXPECT_EQ(data(dlg).secondObject, NULL_TAG);
    });
}

TEST_F(MeasureDistanceTest, PointsOnCurvesThatNoCurvesJoinAreToldSo) {
    // Points on one segment measure along it; points on no curve have no path between them. The
    // dialog measures when it comes to the type with both points given.
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    struct Case {
        const char* name;
        bool onCurve;
        double value;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"on one segment", true, 40.0, {}},
        {"on no curve", false, 0.0, {"No path found.  Are all of the curves connected end to end?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<tag_t> points;
        // Both cases use the same two places, x = 10 and x = 50, which lie on the segment. Only
        // the points of the first case are defined on the curve, so it is that definition, not the
        // position, that decides between 50 - 10 = 40 and no path.
        for (const Point3& at : {Point3{10, 0, 0}, Point3{50, 0, 0}}) {
            auto* point = Geom::Adopt(new Geom::Point(CONTEXT_ask_work_part(), at));
            if (c.onCurve)
                point->DefineOn(Geom::Point::Kind::OnCurve, path.segment(0));
            points.push_back(point->Tag());
        }
        // The host is not reset between these cases, so messages pile up. Remembering the count
        // lets the check below look only at those added by this case.
        const std::size_t messages = host.messages().all().size();
        run([&](Dialog& dlg) {
            dlg.chooseType(5);
            EXPECT_TRUE(dlg.child("m_firstCurvePoint").pick(points[0]));
            EXPECT_TRUE(dlg.child("m_secondCurvePoint").pick(points[1]));
            // Leaving the type and coming back with both points given starts the measuring. The
            // points must still be held after the detour, as they are not picked again.
            dlg.chooseType(0);
            dlg.chooseType(5);
            EXPECT_DOUBLE_EQ(lastShown().value, c.value);
        });
        // Other kinds of message are passed over. Comparing the whole list means the error must
        // appear exactly once when no curve joins the points, and not at all when one does.
        std::vector<std::string> errors;
        for (std::size_t i = messages; i < host.messages().all().size(); ++i)
            if (host.messages().all()[i].kind == "framework error")
                errors.push_back(host.messages().all()[i].shown);
        EXPECT_EQ(errors, c.errors);
    }
}

TEST_F(MeasureDistanceTest, TheSelectionFilterOfEachKind) {
    struct Case {
        int kind;
        std::size_t triples;
        unsigned mask;
        bool rectangle;
        bool arcsOnly;
    };
    const Case cases[] = {
        {0, 8, 0x800000, false, false}, {1, 6, 0x800000, false, false}, {2, 0, 0x800000, false, false},
        {3, 0, 0, false, true},         {4, 1, 0x800000, true, false},  {5, 0, 0, false, false},
    };
    run([&](Dialog& dlg) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.kind);
            auto& selection = dynamic_cast<UICOMP_selection&>(dlg.child("m_radialSelection").component());
            // One selection is reused for the six kinds, and the mask and the rectangle setting
            // are put back before each call. Otherwise kind 3 would still carry the 0x800000 of
            // kind 2, and kind 5 the rectangle selection of kind 4.
            selection.ask_filter()->optionsMask = 0;
            selection.allow_rectangle_select(false);
            // The rest of the filter is not cleared here, so the call has to replace it: kind 2
            // expects 0 triples right after the 6 of kind 1, and kind 4 expects none of the
            // entries kind 3 put in.
            dialog(dlg).SetMeasureSelectionFilter(&selection, c.kind);
            const SEL_filter_s& filter = *selection.ask_filter();
            EXPECT_FALSE(filter.all);
            EXPECT_EQ(filter.triples.size(), c.triples);
            EXPECT_EQ(filter.optionsMask, c.mask);
            EXPECT_EQ(selection.ask_rectangle_select(), c.rectangle);
            // Kind 3 takes arcs, the curve edges of solids, all faces, and object-model class 3
            // but not 1.
            if (c.arcsOnly) {
                EXPECT_EQ(filter.types, std::set<int>{EntityType::Arc});
            }
            EXPECT_EQ(filter.subtypes.count({EntityType::Solid, EntitySubtype::CurveEdge}) != 0, c.arcsOnly);
            EXPECT_EQ(filter.subtypes.count({EntityType::Solid, 110}) != 0, c.arcsOnly);
            EXPECT_EQ(filter.disabledOmClasses.count(1) != 0, c.arcsOnly);
            EXPECT_EQ(filter.enabledOmClasses.count(3) != 0, c.arcsOnly);
            // Faces are let in by kinds 0 and 1 as well as by kind 3, so this entry cannot be tied
            // to kind 3 alone like the ones above.
            EXPECT_EQ(filter.subtypes.count({EntityType::Solid, EntitySubtype::Face}) != 0,
                      c.kind < 2 || c.arcsOnly);
            EXPECT_EQ(selection.ask_scope(), 3);
            const QVUI_selection_s& picks = *selection.ask_git()->ask_selection();
            EXPECT_TRUE(picks.measurePicks);
            EXPECT_TRUE(picks.applicationOptions.count(0));
        }
    });
}

// --- Opening ------------------------------------------------------------------------------------

TEST_F(MeasureDistanceTest, OpeningOnAMeasurementOrOnTheMinimumOption) {
    // Opened on a measurement the part lists, the second option list shows its second entry; the
    // "Minimum" option the dialog reopens on sets both selections to curves, edges and faces.
    struct Case {
        const char* name;
        bool onMeasurement;
        bool listed;
        int remembered; // -1: none
        int secondList;
        std::size_t triples;
    };
    // The listed and unlisted rows differ only in whether the part's features include the tag
    // opened on. The second list shows entry 1 for the first and 0 for the other, so opening on a
    // measurement is not enough by itself. Of the remembered choices, 3 is "Minimum" and fills the
    // filters with 6 triples, while 2 leaves them empty.
    const Case cases[] = {
        {"a new measurement", false, false, -1, 0, 0},
        {"a measurement the part lists", true, true, -1, 1, 0},
        {"a measurement the part does not list", true, false, -1, 0, 0},
        {"reopened on Minimum", false, false, 3, 0, 6},
        {"reopened on another option", false, false, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        DLOG__measurement_value_t stored{};
        host.measures().openWith(&stored, 0, 0);
        // Made in every case, but handed to the command only where the case opens on a
        // measurement. A plain point is enough, because what counts here is its tag and whether
        // the host lists it.
        const tag_t feature = host.model().controlPoint({1, 2, 3});
        if (c.listed)
            host.measures().setFeatures({feature});
        if (c.remembered >= 0)
            host.framework().rememberChoice(kMeasure, "m_optionList", c.remembered);
        // Guards against a test that passes by doing nothing: if the dialog did not open, none of
        // the checks in the script would run.
        bool ran = false;
        // Queued by hand instead of through run(), because the command has to be created with the
        // object it opens on, and run() passes only the name.
        host.user().next(kMeasure, [&](Dialog& dlg) {
            ran = true;
            EXPECT_EQ(dynamic_cast<UICOMP_enum&>(dlg.child("m_secondOptionList").component()).ask_value(),
                      c.secondList);
            // The measurement opened on fills the selections from its record.
            EXPECT_EQ(data(dlg).editingStoredValue, c.onMeasurement);
            for (const char* block : {"m_firstSelection", "m_secondSelection"}) {
                auto& selection = dynamic_cast<UICOMP_selection&>(dlg.child(block).component());
                EXPECT_EQ(selection.ask_filter()->triples.size(), c.triples) << block;
            }
            return Press::Cancel;
        });
        host.framework().createCommand(kMeasure, c.onMeasurement ? TAG_ask_pointer_of_tag(feature) : nullptr);
        EXPECT_TRUE(ran);
    }
}

// --- Builder ----------------------------------------------------------------------------------

TEST_F(MeasureDistanceTest, TheBuilderComesFromMeasureManagerAndHoldsTheRoutingSelection) {
    run([&](Dialog& dlg) {
        auto* builder = dynamic_cast<Routing::RoutingMeasureDistanceBuilder*>(dlg.component().GetBuilder());
        ASSERT_NE(builder, nullptr);
        // Compares the pointers themselves: the builder and the dialog's collector must hold the
        // same routing selection, so that what is picked in the dialog is what the builder sees.
        // The null check after it rules out two nulls passing as equal.
        EXPECT_EQ(builder->GetRoutingSelectionBuilder(),
                  dialog(dlg).GetRoutingSelection()->GetRoutingBuilder());
        EXPECT_NE(builder->GetRoutingSelectionBuilder(), nullptr);
        const auto calls = host.journal().calls("MeasureManager", "CreateRoutingMeasureDistanceBuilder");
        ASSERT_EQ(calls.size(), 1u);
        // The third argument in the journal is the tag of the measure builder the call was given.
        // It must match the one the new builder reports, which ties the two builders together.
        EXPECT_EQ(std::get<JAM::TagValue>(calls[0].args[2]).value, builder->GetMeasureBuilder());
        EXPECT_EQ(host.journal().count("Routing.RouteManager", ""), 0u);
    });
}

TEST_F(MeasureDistanceTest, ARefusedBuilderRaisesAndLeavesNothing) {
    // Armed before the command is created, as the builder is made while the dialog opens. No
    // script is queued, since the dialog is not expected to get as far as a user.
    host.failures().failNext("MeasureManager.CreateRoutingMeasureDistanceBuilder", 7);
    try {
        host.framework().createCommand(kMeasure);
        // Reached only if creation succeeds. It records the failure without leaving the test, so
        // the checks on what is left behind still run.
        ADD_FAILURE() << "no error";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Stem(), "RoutingUI_MeasureDistance");
        EXPECT_EQ(e.Code(), 7);
        EXPECT_EQ(e.Message(), "Create routing measure distance Feature Builder Failed");
    }
    // An opening that fails halfway must undo itself: no dialog left open, no measurement on
    // display, and no host memory still held.
    EXPECT_EQ(host.framework().openDialogs(), 0u);
    EXPECT_FALSE(host.display().measurementDisplayed());
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

TEST_F(MeasureDistanceTest, CancelErasesTheTemporaryDisplay) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {60, 0, 0}});
    // Run with the default press, so the result compared is that of a cancelled command, -3.
    EXPECT_EQ(run([&](Dialog& dlg) {
                  dlg.chooseType(kRouting);
                  EXPECT_EQ(routingPicks(dlg).pickSeveral({path.segment(0)}), 1);
                  // What the host drew for the measurement meanwhile.
                  const Point3 ends[] = {{0, 0, 0}, {60, 0, 0}};
                  // Draws a temporary line of two points from within the open dialog, so that
                  // there is something besides the measurement to erase. Without it, the check for
                  // empty previews could pass with nothing having been cleaned up.
                  DSS_TEMP_display_polyline(ends, 2, 0);
              }),
              -3);
    EXPECT_TRUE(host.display().previews().empty());
    EXPECT_FALSE(host.display().measurementDisplayed());
    // Cancelling must not commit a builder, even though the routing selection was complete and
    // measured.
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 0u);
}

} // namespace
