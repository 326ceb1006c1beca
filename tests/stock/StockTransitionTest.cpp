// "Stock Transition": the checks of the picked run and its two end stocks with their messages, the
// profiles of a validated run and their origin curves and directions, the refusal of OK and Apply
// for a run that fails the checks, the editing of a laid transition, and the clean-up of the
// temporary profile curves, also of profiles of unequal length.
#include "routing/StockTransition.hpp"
#include "RoutingUI_StockTransition.hpp"
#include "StockDialogTexts.hpp"
#include "base/ErrorText.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "geom/Geometry.hpp"
#include "routing/PathFinder.hpp"
#include "routing/StockTransitionBuilder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace Velt;
using RoutingUI::StockTransition;
using stock_texts::Property;
using stock_texts::Shown;
using stock_texts::StocksOn;

namespace {

using Curves = std::vector<tag_t>;

// How one end stock of a run is made.
struct EndStock {
    // The defaults describe a closed square section in style 1. With both ends left at them a run
    // passes the checks, so a test names just the one property it wants to go wrong.
    int style = 1;     // of its own cross section; -1: it has none
    int sides = 4;     // the polygon its section curves outline; 1: a circle
    bool open = false; // the last side left out
    bool twoLoops = false;
    bool splines = false; // its sides splines, which the host cannot place as profile curves
};

// A run of two segments between two stocks, along X at a height of its own: control points
// p0 .. p4, segments s0 .. s3; the start stock on s0, the end stock on s3, the run s1, s2.
struct Layout {
    hostsim::Path path;
    tag_t startStock = NULL_TAG;
    tag_t endStock = NULL_TAG;
    std::set<tag_t> run() const { return {path.segment(1), path.segment(2)}; }
};

// Fixture built in layers: Section makes the curves of one end, Lay puts two such ends around a
// run, Run opens the dialog and plays a script in it, and LayTransition goes through a whole
// session to give the editing tests a finished transition. A test may call Lay several times,
// since the runs do not touch.
class StockTransitionDialog : public ::testing::Test {
protected:
    hostsim::Host host;
    // The Y of the next run. Lay adds 100 each time, so the first lies at 0 and the second at 100,
    // and the branches the tests add, at most 50 long, reach no neighbour.
    double m_y = 0.0;

    // A closed polygon of sides lines about the origin of the section plane, in loop order (the
    // last left out when open); a second one beside it for two loops; a circle for one side.
    Curves Section(const EndStock& end) {
        Curves curves;
        // A circle is a closed section in one curve; it returns before the polygon code, so open,
        // twoLoops and splines have no effect on it.
        if (end.sides == 1)
            return {host.geometry().circle({0, 0, 0}, 5)};
        const auto polygon = [&](double dx) {
            for (int i = 0; i < end.sides; ++i) {
                if (end.open && i == end.sides - 1)
                    break;
                // Side i runs from corner i to corner i + 1 on a circle of radius 5. For 4 sides,
                // side 0 goes from (5, 0) to (0, 5), and side 3 ends at angle 2 pi, which is
                // corner 0 again, up to rounding.
                const double a = 2 * Math::Pi * i / end.sides, b = 2 * Math::Pi * (i + 1) / end.sides;
                const Math::Point3 from{dx + 5 * std::cos(a), 5 * std::sin(a), 0};
                const Math::Point3 to{dx + 5 * std::cos(b), 5 * std::sin(b), 0};
                // The spline passes through a middle point lifted to z = 1, out of the section
                // plane, while its ends are those of the line; the loop still closes, and what
                // differs is the curve between the corners.
                curves.push_back(end.splines ? host.geometry().spline(
                                                   {from, {(from.x + to.x) / 2, (from.y + to.y) / 2, 1}, to})
                                             : host.geometry().line(from, to));
            }
        };
        polygon(0);
        // With radius 5 the first polygon spans -5 to 5 in X and this one 15 to 25, so the two
        // loops share no point.
        if (end.twoLoops)
            polygon(20);
        return curves;
    }

    Layout Lay(const EndStock& start = {}, const EndStock& end = {}) {
        Layout layout;
        const double y = m_y;
        m_y += 100;
        layout.path = host.model().linearPath({{0, y, 0}, {10, y, 0}, {20, y, 0}, {30, y, 0}, {40, y, 0}});
        layout.startStock = host.model().stock({layout.path.segment(0)});
        layout.endStock = host.model().stock({layout.path.segment(3)});
        // A negative style skips the call, leaving the stock without a cross section of its own.
        // Style 0 does make the call: the curves are there, and the stock is in Centerline.
        if (start.style >= 0)
            host.stock().setOwnCross(layout.startStock, start.style, Section(start));
        if (end.style >= 0)
            host.stock().setOwnCross(layout.endStock, end.style, Section(end));
        return layout;
    }

    using Script = std::function<hostsim::Press(hostsim::Dialog&, StockTransition&)>;
    // Opens the dialog and plays the script in it. A new transition comes with preselected
    // segments, an edit with the laid transition as initObject. The two parameters stand in the
    // other order than in createCommand, so a swap in a caller would hand the set over as the
    // object to edit.
    int Run(const Script& script, std::set<tag_t>* preselected = nullptr, void* initObject = nullptr) {
        host.user().next(StockTransition::kFullName, [&](hostsim::Dialog& dialog) {
            return script(dialog, static_cast<StockTransition&>(dialog.component()));
        });
        return host.framework().createCommand(StockTransition::kFullName, initObject, preselected);
    }

    static Routing::StockTransitionBuilder* Builder(StockTransition& ui) { return ui.GetRoutingBuilder(); }
    static hostsim::Dialog Picks(hostsim::Dialog& dialog) {
        return dialog.child("m_segmentCollector").child("m_routingObjects");
    }
    std::vector<std::string> Displayed(std::size_t from) { return Shown(host, "display", from); }
    // Turns a status into the host's own text, so an expected message follows the host and is not
    // written out in the tests.
    static std::string HostText(int status) {
        char text[ERROR_MESSAGE_SIZE] = "";
        ERROR_decode(status, text);
        return text;
    }
    // Nothing to choose from: no origin curve, no direction, no preview.
    static void ExpectNoProfilesShown(StockTransition& ui) {
        for (UICOMP_selection* origin : {static_cast<UICOMP_selection*>(ui.GetStartProfileOriginCurve()),
                                         static_cast<UICOMP_selection*>(ui.GetEndProfileOriginCurve())}) {
            EXPECT_EQ(origin->ask_count(), 0);
            EXPECT_FALSE(origin->ask_sensitivity());
        }
        for (UICOMP* block :
             {ui.GetStartProfileOriginCurveDirection(), ui.GetEndProfileOriginCurveDirection()}) {
            auto* direction = static_cast<UICOMP_direction*>(block);
            EXPECT_FALSE(direction->ask_sensitivity());
            EXPECT_FALSE(direction->ask_handle_visibility(0) || direction->ask_handle_visibility(1));
        }
        EXPECT_TRUE(ui.ask_preview_bodies().empty());
    }

    // The transition laid on the run: OK on the validated run, with the start origin moved to its
    // second curve and the start direction reversed.
    Routing::StockTransition* LayTransition(const Layout& layout) {
        std::set<tag_t> preselected = layout.run();
        Run(
            [&](hostsim::Dialog& dialog, StockTransition& ui) {
                // Moves the start away from its defaults, index 0 and an unreversed direction, so
                // a later edit can be seen to read the stored values and not the defaults.
                EXPECT_TRUE(
                    dialog.child("m_startProfileOriginCurve").pick(Builder(ui)->GetStartProfileCurves()[1]));
                dialog.child("m_startProfileOriginCurveDirection").flip();
                return hostsim::Press::Ok;
            },
            &preselected);
        const std::vector<tag_t> laid = StocksOn(layout.path.segment(1));
        // With none or several stocks on the segment NULL_TAG is looked up instead of an arbitrary
        // one of them; the callers check the result against nullptr.
        return Geom::Find<Routing::StockTransition>(laid.size() == 1 ? laid.front() : NULL_TAG);
    }
};

// The texts are compared character for character with what the user is shown, so letter case and
// wording here have to match the dialog's.
const char* const kNoSegment = "Cannot create Stock Transition as no segment selected.";
const char* const kNoPath =
    "Cannot create Stock Transition as segments selected do not create single C1 continuous path.";
const char* const kMoreThanOne =
    "Cannot create stock transition, as there are more than one segment at the end of path selected.";
const char* const kNoEndSegment =
    "Cannot create stock transition, as there is no segment at the end of path selected.";
// One text for several findings: no stock on the neighbouring segment, two of them, a lone stock
// that is itself a transition, and a lone stock without a port at the run.
const char* const kOneStock = "Cannot create Stock Transition as end connected segment with selected path, "
                              "must have one and only one stock.";
const char* const kStyles =
    "Cannot create Stock Transition as stock style of start stock & end stock do not match.";
const char* const kCounts =
    "Cannot create Stock Transition as number of curves for start stock and end stock do not match.";

} // namespace

// Titles and cues are read back from the blocks' properties. With no segment picked the origin and
// direction blocks must be insensitive, and the checks must keep quiet: an empty collector is
// reported when the last pick is taken away, not at opening.
TEST_F(StockTransitionDialog, OpensWithItsBlocksConfiguredAndNothingToChooseYet) {
    // Starts the stock block from method 0, so the SpecifiedStock read below must have been
    // written while the dialog opened.
    host.stock().setInitialMethod(0);
    const std::size_t before = host.messages().all().size();
    Run([&](hostsim::Dialog&, StockTransition& ui) {
        EXPECT_EQ(ui.ask_title().str(), "Stock Transition");
        EXPECT_EQ(Property(ui.GetSelectionGroup(), "Title").str(), "##14Segments");
        EXPECT_EQ(Property(ui.GetSegmentCollector(), "Title").str(),
                  "Select Routing Segments or Stock Transition");
        EXPECT_EQ(Property(ui.GetSegmentCollector(), "Selection Cue").str(),
                  "Select segments on which to assign stock transition");
        EXPECT_EQ(Property(ui.GetStartProfileGroup(), "Title").str(), "Start Profile");
        EXPECT_EQ(Property(ui.GetEndProfileOriginCurve(), "Cue").str(),
                  "Select origin curve for end profile");
        EXPECT_EQ(Property(ui.GetStartProfileOriginCurveDirection(), "Cue").str(),
                  "Reverse direction of origin curve for start profile");
        EXPECT_EQ(Property(ui.GetStockSettingsGroup(), "Title").str(), "Characteristics");
        for (UICOMP* block : std::vector<UICOMP*>{
                 ui.GetStartProfileOriginCurve(), ui.GetEndProfileOriginCurve(),
                 ui.GetStartProfileOriginCurveDirection(), ui.GetEndProfileOriginCurveDirection()})
            EXPECT_FALSE(block->ask_sensitivity());
        EXPECT_FALSE(
            static_cast<UICOMP_direction*>(ui.GetStartProfileOriginCurveDirection())->GetWithHandle());
        EXPECT_EQ(Builder(ui)->GetStockSettings()->GetAssignMethod(),
                  RoutingUI::PathStockPreference::SpecifiedStock)
            << "no stock becomes \"Specified Stock\"";
        EXPECT_EQ(&StockTransition::ThisClassId, &RoutingUI::StockTransitionClassId);
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(Displayed(before), std::vector<std::string>{}) << "nothing picked: nothing checked";
}

// The messages are compared as a whole and in order, so a row also proves that nothing beyond the
// listed texts is told. The origin block and the profile fill must agree with the outcome:
// sensitive and filled when there is no message, insensitive and empty otherwise.
TEST_F(StockTransitionDialog, EveryCheckOfTheRunAndItsEndStocksTellsWhyNoTransitionCanBeMade) {
    struct Case {
        const char* name;
        std::function<std::set<tag_t>()> picks;
        std::vector<std::string> messages;
    };
    // The two ends are references to temporaries in the table below, gone when the loop calls the
    // function. The capture therefore copies them; capturing by reference would leave them
    // dangling.
    const auto endsOnly = [&](const EndStock& start, const EndStock& end) {
        return [=, this] { return Lay(start, end).run(); };
    };
    // A failure at the start gives one message, one at the end gives two. When the start fails,
    // both styles are still 0 and match; when the end fails, the start's style is already 1
    // against the end's 0, so kStyles follows. The row with 4 and 5 curves has equal styles, and
    // so is told the counts alone.
    const Case cases[] = {
        {"two separate runs",
         [&] {
             const Layout a = Lay(), b = Lay();
             return std::set<tag_t>{a.path.segment(1), b.path.segment(2)};
         },
         {kNoPath}},
        {"a corner that is not C1 in the run",
         [&] {
             const Layout a = Lay();
             const Math::Point3 at = host.model().position(a.path.controlPoint(2));
             // Segment 1 runs along X to control point 2, and the added segment leaves that point
             // along Y. They connect, but the tangent turns by 90 degrees, which is enough to
             // refuse the run.
             const tag_t turn =
                 host.model().extend(a.path.controlPoint(2), {{at.x, at.y + 10, 0}}).segments[0];
             return std::set<tag_t>{a.path.segment(1), turn};
         },
         {kNoPath}},
        {"the run's start joins two further segments",
         [&] {
             const Layout a = Lay();
             const Math::Point3 at = host.model().position(a.path.controlPoint(1));
             // Control point 1 now joins segment 0 and this new one beyond the run, so it is no
             // longer clear which stock the transition should start from.
             host.model().extend(a.path.controlPoint(1), {{at.x, at.y - 50, 0}});
             return a.run();
         },
         {kMoreThanOne}},
        {"the run's end joins two further segments: the end's style counts as 0",
         [&] {
             const Layout a = Lay();
             const Math::Point3 at = host.model().position(a.path.controlPoint(3));
             host.model().extend(a.path.controlPoint(3), {{at.x, at.y - 50, 0}});
             return a.run();
         },
         {kMoreThanOne, kStyles}},
        {"the run ends at a free end",
         [&] {
             // Segments 0 and 1 begin at control point 0, where nothing else is connected, so the
             // run's start has no neighbour.
             const Layout a = Lay();
             return std::set<tag_t>{a.path.segment(0), a.path.segment(1)};
         },
         {kNoEndSegment}},
        {"the segment beyond the start runs inside a part",
         [&] {
             const Layout a = Lay();
             // Segment 0 is still connected and still carries the start stock; marked as a
             // built-in path it no longer counts as a neighbour, hence the same text as for a free
             // end.
             host.model().setBuiltInPath(a.path.segment(0), true);
             return a.run();
         },
         {kNoEndSegment}},
        {"no stock beyond the start",
         [&] {
             const Layout a = Lay();
             host.model().remove(a.startStock);
             return a.run();
         },
         {kOneStock}},
        {"two stocks beyond the start",
         [&] {
             const Layout a = Lay();
             host.model().stock({a.path.segment(0)});
             return a.run();
         },
         {kOneStock}},
        {"the only stock beyond the start is a transition",
         [&] {
             const Layout a = Lay();
             // This runs a whole dialog session of its own. The loop calls picks before it notes
             // the message count, so nothing shown here is compared with the row's messages.
             EXPECT_NE(LayTransition(a), nullptr);
             // The transition on s1, s2 is the one stock beyond s3's start; s3 ends free.
             return std::set<tag_t>{a.path.segment(3)};
         },
         {kOneStock}},
        {"the stock beyond the start has no port at the run",
         [&] {
             const Layout a = Lay();
             host.model().remove(a.startStock);
             const Math::Point3 at = host.model().position(a.path.start());
             const tag_t branch = host.model().extend(a.path.start(), {{at.x, at.y - 50, 0}}).segments[0];
             // The stock covers segment 0 and a branch from its far end, so it is the one stock
             // beyond the start. The refusal shows that counting stocks is not enough: the stock
             // must also have a port where the run begins.
             host.model().stock({a.path.segment(0), branch});
             return a.run();
         },
         {kOneStock}},
        {"the start stock has no cross section",
         endsOnly({.style = -1}, {}),
         {"Cannot create Stock Transitin as start stock do not have any cross section or is in Centerline "
          "style."}},
        {"the end stock has no cross section",
         endsOnly({}, {.style = -1}),
         {"Cannot create Stock Transitin as end stock do not have any cross section or is in Centerline "
          "style.",
          kStyles}},
        {"the start section is open",
         endsOnly({.open = true}, {}),
         {"Cannot create stock transition as start stock cross section curves create open loop."}},
        {"the end section is open",
         endsOnly({}, {.open = true}),
         {"Cannot create stock transition as end stock cross section curves create open loop.", kStyles}},
        {"the start section makes two loops",
         endsOnly({.twoLoops = true}, {}),
         {"Cannot create stock transition as start stock cross section curves creates more than 1 closed "
          "loop."}},
        {"the end section makes two loops",
         endsOnly({}, {.twoLoops = true}),
         {"Cannot create stock transition as end stock cross section curves creates more than 1 closed loop.",
          kStyles}},
        {"the start stock is centerline: one message, both styles still 0",
         endsOnly({.style = 0}, {}),
         {"Cannot create stock transition as start stock is of centerline style."}},
        {"the end stock is centerline: its message, then the styles'",
         endsOnly({}, {.style = 0}),
         {"Cannot create stock transition as end stock is of centerline style.", kStyles}},
        {"simple and detailed solid", endsOnly({.style = 1}, {.style = 2}), {kStyles}},
        {"4 and 5 curves", endsOnly({.sides = 4}, {.sides = 5}), {kCounts}},
        {"a run that takes a transition", endsOnly({}, {}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<tag_t> preselected = c.picks();
        const std::size_t before = host.messages().all().size();
        Run(
            [&](hostsim::Dialog&, StockTransition& ui) {
                EXPECT_EQ(Displayed(before), c.messages);
                const bool valid = c.messages.empty();
                EXPECT_EQ(ui.GetStartProfileOriginCurve()->ask_sensitivity(), valid);
                EXPECT_EQ(!Builder(ui)->GetStartProfileCurves().empty(), valid) << "profiles filled";
                return hostsim::Press::Cancel;
            },
            &preselected);
    }
    // The first check, reached by taking the last pick away again.
    const Layout a = Lay();
    Run([&](hostsim::Dialog& dialog, StockTransition&) {
        EXPECT_TRUE(Picks(dialog).pick(a.path.segment(1)));
        // Noted after the pick, because segment 1 alone is checked as well and its neighbour
        // segment 2 carries no stock; what that check tells must stay out of the comparison.
        const std::size_t before = host.messages().all().size();
        Picks(dialog).deselect(a.path.segment(1));
        EXPECT_EQ(Displayed(before), std::vector<std::string>{kNoSegment});
        return hostsim::Press::Cancel;
    });
}

// Follows the user's choices into the laid object: the curve picked at position 1 becomes start
// origin index 1 and the flip turns the start flag false, while the untouched end keeps 0 and
// true. The single CreateProfileCurves shows that choosing an origin or a direction does not build
// the profiles again.
TEST_F(StockTransitionDialog, OkLaysATransitionAlongTheRunWithTheChosenOriginsAndDirections) {
    const Layout layout = Lay();
    const std::size_t commits = host.journal().count("Builder", "Commit");
    const Routing::StockTransition* laid = LayTransition(layout);
    ASSERT_NE(laid, nullptr);
    EXPECT_EQ(host.journal().count("Builder", "Commit"), commits + 1);
    EXPECT_EQ(host.journal().count("Routing.StockTransitionBuilder", "CreateProfileCurves"), 1u);
    EXPECT_EQ(laid->GetSegments(), (std::vector<tag_t>{layout.path.segment(1), layout.path.segment(2)}));
    EXPECT_EQ(laid->GetStartStock(), layout.startStock);
    EXPECT_EQ(laid->GetEndStock(), layout.endStock);
    EXPECT_EQ(laid->GetStartOriginIndex(), 1);
    EXPECT_EQ(laid->GetEndOriginIndex(), 0);
    EXPECT_FALSE(laid->GetStartDirectionFlag()) << "reversed by the user";
    EXPECT_TRUE(laid->GetEndDirectionFlag());
    EXPECT_TRUE(Routing::IsStockTransition(laid->Tag()));
}

// The run is valid when it is first checked and goes bad while the dialog is open, so OK and Apply
// have to run the checks again and cannot rely on the earlier result.
TEST_F(StockTransitionDialog, OkAndApplyAreRefusedWhileTheRunFailsItsChecks) {
    const Layout layout = Lay();
    std::set<tag_t> preselected = layout.run();
    const std::size_t commits = host.journal().count("Builder", "Commit");
    const int answer = Run(
        [&](hostsim::Dialog& dialog, StockTransition& ui) {
            EXPECT_FALSE(Builder(ui)->GetStartProfileCurves().empty());
            // A further segment at the run's end, made after the run was checked.
            const Math::Point3 at = host.model().position(layout.path.controlPoint(3));
            host.model().extend(layout.path.controlPoint(3), {{at.x, at.y + 30, 0}});
            // okay() still answers true, so the refusal that follows comes from the repeated
            // checks and not from a builder short of input.
            EXPECT_TRUE(ui.okay()) << "the builder has all it needs";
            const std::size_t before = host.messages().all().size();
            EXPECT_NE(dialog.apply(), 0) << "Apply applied nothing and says so";
            EXPECT_EQ(Displayed(before), (std::vector<std::string>{kMoreThanOne, kStyles}));
            return hostsim::Press::Ok;
        },
        &preselected);
    EXPECT_NE(answer, 0) << "OK applied nothing either";
    EXPECT_EQ(host.journal().count("Builder", "Commit"), commits);
    EXPECT_TRUE(StocksOn(layout.path.segment(1)).empty()) << "no transition laid";
}

TEST_F(StockTransitionDialog, OriginCurvePicksComeOnlyFromThatEndsProfile) {
    const Layout layout = Lay();
    const tag_t free = host.geometry().line({0, 0, 0}, {1, 0, 0});
    std::set<tag_t> preselected = layout.run();
    Run(
        [&](hostsim::Dialog& dialog, StockTransition& ui) {
            const Curves start = Builder(ui)->GetStartProfileCurves();
            const Curves end = Builder(ui)->GetEndProfileCurves();
            // ASSERT macros return without a value and cannot be used in a script that returns a
            // Press, so the sizes are tested by hand before start[2] and end[3] are read.
            if (start.size() != 4u || end.size() != 4u) {
                ADD_FAILURE() << "profiles of 4 curves expected";
                return hostsim::Press::Cancel;
            }
            struct Case {
                const char* name;
                const char* block;
                tag_t candidate;
                bool accepted;
            };
            const Case cases[] = {
                {"a start curve for the start", "m_startProfileOriginCurve", start[2], true},
                {"an end curve for the start", "m_startProfileOriginCurve", end[2], false},
                {"an end curve for the end", "m_endProfileOriginCurve", end[3], true},
                {"a start curve for the end", "m_endProfileOriginCurve", start[0], false},
                {"a curve of no profile", "m_startProfileOriginCurve", free, false},
                {"a stock body for the segments", "m_segmentCollector.m_routingObjects",
                 host.model().stockBodies(layout.startStock)[0], false},
                {"a segment for the segments", "m_segmentCollector.m_routingObjects", layout.path.segment(3),
                 true},
            };
            for (const Case& c : cases) {
                SCOPED_TRACE(c.name);
                const std::string block = c.block;
                // A name with a dot stands for the selection nested in the segment collector. That
                // is the one nested target in the table, so its path is written out and the string
                // is not split.
                const hostsim::Dialog target =
                    block.find('.') == std::string::npos
                        ? dialog.child(c.block)
                        : dialog.child("m_segmentCollector").child("m_routingObjects");
                EXPECT_EQ(target.offer(c.candidate), c.accepted);
            }
            return hostsim::Press::Cancel;
        },
        &preselected);
}

// In a loop of four curves the one before curve 0 is curve 3, and the two share a corner. The
// handle stays at that corner either way: unreversed it points along curve 0, reversed it points
// back along curve 3, away from its end.
TEST_F(StockTransitionDialog, DirectionHandlesStandWhereTheOriginMeetsItsNeighbourAndPointIntoIt) {
    const Layout layout = Lay();
    std::set<tag_t> preselected = layout.run();
    Run(
        [&](hostsim::Dialog& dialog, StockTransition& ui) {
            const Curves start = Builder(ui)->GetStartProfileCurves();
            auto* direction = static_cast<UICOMP_direction*>(ui.GetStartProfileOriginCurveDirection());
            EXPECT_TRUE(direction->ask_sensitivity());
            EXPECT_TRUE(direction->GetWithHandle());
            EXPECT_TRUE(direction->ask_handle_visibility(0) && direction->ask_handle_visibility(1));
            const auto* origin = Geom::Find<Geom::Line>(start[0]);
            const auto* before = Geom::Find<Geom::Line>(start[3]);
            EXPECT_EQ(ui.GetStartProfileOriginCurve()->ask_selected(), Curves{start[0]});
            // Along the loop: where the curve before it ends, into the origin curve.
            EXPECT_LT(Math::Distance(direction->ask_origin(), origin->StartPoint()), 1e-9);
            const Math::Vector3 along = Math::Unit(origin->EndPoint() - origin->StartPoint());
            EXPECT_LT(Math::Norm(direction->ask_direction() - along), 1e-9);
            // Reversed: at the same point, into the curve before it.
            dialog.child("m_startProfileOriginCurveDirection").flip();
            EXPECT_LT(Math::Distance(direction->ask_origin(), before->EndPoint()), 1e-9);
            const Math::Vector3 back = Math::Unit(before->StartPoint() - before->EndPoint());
            EXPECT_LT(Math::Norm(direction->ask_direction() - back), 1e-9);
            EXPECT_EQ(ui.ask_preview_bodies().size(), 2u) << "one transition body per segment of the run";
            return hostsim::Press::Cancel;
        },
        &preselected);
}

// A circle has no neighbouring curve in its loop, so there is no corner at which a direction could
// be chosen. The lone curve is still selected as origin and the start's origin block stays active.
TEST_F(StockTransitionDialog, ASingleCurveProfileKeepsTheDirectionsInsensitive) {
    const Layout layout = Lay({.sides = 1}, {.sides = 1});
    std::set<tag_t> preselected = layout.run();
    Run(
        [&](hostsim::Dialog&, StockTransition& ui) {
            EXPECT_EQ(ui.GetStartProfileOriginCurve()->ask_selected(), Builder(ui)->GetStartProfileCurves());
            EXPECT_EQ(ui.GetEndProfileOriginCurve()->ask_selected(), Builder(ui)->GetEndProfileCurves());
            EXPECT_TRUE(ui.GetStartProfileOriginCurve()->ask_sensitivity());
            EXPECT_FALSE(ui.GetStartProfileOriginCurveDirection()->ask_sensitivity());
            EXPECT_FALSE(ui.GetEndProfileOriginCurveDirection()->ask_sensitivity());
            return hostsim::Press::Cancel;
        },
        &preselected);
}

TEST_F(StockTransitionDialog, ClearingTheStartOriginHidesAndDisablesTheStartDirection) {
    const Layout layout = Lay();
    std::set<tag_t> preselected = layout.run();
    Run(
        [&](hostsim::Dialog& dialog, StockTransition& ui) {
            auto* direction = static_cast<UICOMP_direction*>(ui.GetStartProfileOriginCurveDirection());
            EXPECT_TRUE(direction->ask_sensitivity());
            dialog.child("m_startProfileOriginCurve").deselect(Builder(ui)->GetStartProfileCurves()[0]);
            EXPECT_FALSE(direction->ask_sensitivity());
            EXPECT_FALSE(direction->ask_handle_visibility(0));
            EXPECT_FALSE(direction->ask_handle_visibility(1));
            EXPECT_TRUE(ui.GetEndProfileOriginCurveDirection()->ask_sensitivity()) << "the end keeps its own";
            EXPECT_TRUE(ui.ask_preview_bodies().empty()) << "no origin, no preview";
            return hostsim::Press::Cancel;
        },
        &preselected);
}

// The init object is the transition itself, and the same object is read again after OK, so an edit
// has to change it in place. Its start was laid with index 1 and reversed; flipping once more
// brings the start flag back to true, and picking end[2] moves the end index from 0 to 2.
TEST_F(StockTransitionDialog, EditingALaidTransitionShowsItsOriginsAndDirectionsAndKeepsItsSegments) {
    const Layout layout = Lay();
    Routing::StockTransition* laid = LayTransition(layout);
    ASSERT_NE(laid, nullptr);
    // Counted after the laying, which made a commit of its own. The CreateProfileCurves count
    // below is absolute: its 1 is the call from the laying, and the edit must add none.
    const std::size_t commits = host.journal().count("Builder", "Commit");
    Run(
        [&](hostsim::Dialog& dialog, StockTransition& ui) {
            const Curves start = Builder(ui)->GetStartProfileCurves();
            const Curves end = Builder(ui)->GetEndProfileCurves();
            EXPECT_TRUE(ui.ask_editing());
            EXPECT_FALSE(ui.GetSegmentCollector()->ask_sensitivity());
            EXPECT_EQ(ui.GetStartProfileOriginCurve()->ask_selected(), Curves{start[1]});
            EXPECT_EQ(ui.GetEndProfileOriginCurve()->ask_selected(), Curves{end[0]});
            EXPECT_TRUE(
                static_cast<UICOMP_direction*>(ui.GetStartProfileOriginCurveDirection())->ask_flipped());
            EXPECT_FALSE(
                static_cast<UICOMP_direction*>(ui.GetEndProfileOriginCurveDirection())->ask_flipped());
            EXPECT_TRUE(host.display().highlighted(laid->Tag()));
            EXPECT_TRUE(dialog.child("m_endProfileOriginCurve").pick(end[2]));
            dialog.child("m_startProfileOriginCurveDirection").flip();
            return hostsim::Press::Ok;
        },
        nullptr, laid);
    EXPECT_EQ(host.journal().count("Builder", "Commit"), commits + 1);
    EXPECT_EQ(host.journal().count("Routing.StockTransitionBuilder", "CreateProfileCurves"), 1u)
        << "the edited transition's profiles come with its builder";
    EXPECT_EQ(laid->GetEndOriginIndex(), 2);
    EXPECT_EQ(laid->GetStartOriginIndex(), 1);
    EXPECT_TRUE(laid->GetStartDirectionFlag());
    EXPECT_FALSE(host.display().highlighted(laid->Tag()));
    EXPECT_EQ(StocksOn(layout.path.segment(1)).size(), 1u) << "the transition was changed, not laid again";
}

// With 5 start curves and 4 end curves, a clean-up that walked both lists by a single length would
// miss one or run past the end. The transition cannot be applied in this state either, which the
// message about the counts shows.
TEST_F(StockTransitionDialog, TheTemporaryCurvesGoAtTheEndAlsoWhenTheProfilesDifferInLength) {
    const Layout layout = Lay();
    Routing::StockTransition* laid = LayTransition(layout);
    ASSERT_NE(laid, nullptr);
    // The start stock's section has five curves now: the edited transition's profiles are 5 and 4.
    host.stock().setOwnCross(layout.startStock, 1, Section({.sides = 5}));
    Curves temporary;
    Run(
        [&](hostsim::Dialog& dialog, StockTransition& ui) {
            Routing::StockTransitionBuilder* builder = Builder(ui);
            EXPECT_EQ(builder->GetStartProfileCurves().size(), 5u);
            EXPECT_EQ(builder->GetEndProfileCurves().size(), 4u);
            // The tags are copied while the dialog is open, for the check made after it has
            // closed: 5 start, 4 end and 2 guide curves and 2 transforms, 13 in all.
            for (const Curves* list : {&builder->GetStartProfileCurves(), &builder->GetEndProfileCurves(),
                                       &builder->GetGuideCurves()})
                temporary.insert(temporary.end(), list->begin(), list->end());
            temporary.push_back(builder->GetStartXform());
            temporary.push_back(builder->GetEndXform());
            const std::size_t before = host.messages().all().size();
            EXPECT_NE(dialog.apply(), 0);
            EXPECT_EQ(Displayed(before), std::vector<std::string>{kCounts});
            return hostsim::Press::Cancel;
        },
        nullptr, laid);
    EXPECT_EQ(temporary.size(), 5u + 4u + 2u + 2u);
    const std::vector<tag_t> logged = host.model().loggedToDelete();
    for (tag_t tag : temporary) {
        SCOPED_TRACE(tag);
        EXPECT_NE(std::find(logged.begin(), logged.end(), tag), logged.end()) << "logged for deletion";
    }
}

// Calls the static helper directly, with no dialog open. The two lines are parallel, 5 apart in Y,
// and so never meet; the third object is a point, which has no curve to evaluate.
TEST_F(StockTransitionDialog, CurvesWithoutACommonPointRaiseAndFreeTheirEvaluators) {
    const tag_t first = host.geometry().line({0, 0, 0}, {10, 0, 0});
    const tag_t apart = host.geometry().line({0, 5, 0}, {10, 5, 0});
    const tag_t noCurve = host.geometry().point({0, 0, 0});
    // The host's count of memory handed out and not yet freed. It has to be the same after each
    // error, so the helper must free what it holds on its way out as well.
    const std::size_t outstanding = host.memory().outstanding();
    struct Case {
        const char* name;
        tag_t second;
        int code;
        const char* message; // null: the host's own
    };
    const Case cases[] = {
        {"no common point", apart, 1525127, "No common point between given curves"},
        {"a second object that is no curve", noCurve, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Started at 1 so that the zeros expected after the error can only have been written by
        // the helper.
        Math::Point3 point{1, 1, 1};
        Math::Vector3 direction{1, 1, 1};
        try {
            StockTransition::FindCommonCurvePoint(first, c.second, &point, &direction);
            ADD_FAILURE() << "no error";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Stem(), "RoutingUI_StockTransition");
            EXPECT_EQ(e.Line(), 1067);
            // For the object that is no curve the host's own code and text apply, so that row pins
            // just the stem and the line.
            if (c.message) {
                EXPECT_EQ(e.Code(), c.code);
                EXPECT_EQ(e.Message(), c.message);
                EXPECT_EQ(point, (Math::Point3{0, 0, 0}));
                EXPECT_EQ(direction, (Math::Vector3{0, 0, 0}));
            }
        }
        EXPECT_EQ(host.memory().outstanding(), outstanding) << "both evaluators freed";
    }
    // Meeting at the first curve's end: the direction points back into it.
    const tag_t after = host.geometry().line({10, 0, 0}, {10, 10, 0});
    // The first argument decides the direction: that line is followed from x = 10 towards 0 and
    // gives (-1, 0, 0), where the second line would have given (0, 1, 0).
    Math::Point3 point;
    Math::Vector3 direction;
    StockTransition::FindCommonCurvePoint(first, after, &point, &direction);
    EXPECT_EQ(point, (Math::Point3{10, 0, 0}));
    EXPECT_LT(Math::Norm(direction - Math::Vector3{-1, 0, 0}), 1e-12);
}

TEST_F(StockTransitionDialog, FailedBuilderCreationRaisesCreateStockTransitionBuilderFailed) {
    host.failures().failNext("Routing.RouteManager.CreateStockTransitionBuilder", 7);
    try {
        host.framework().createCommand(StockTransition::kFullName);
        ADD_FAILURE() << "the dialog opened without a builder";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Stem(), "RoutingUI_StockTransition");
        EXPECT_EQ(e.Line(), 135);
        EXPECT_EQ(e.Code(), 7);
        EXPECT_EQ(e.Message(), "Create StockTransitionBuilder failed");
    }
    // The error alone would not show whether a half-built dialog was left behind; a count of 0
    // does.
    EXPECT_EQ(host.framework().openDialogs(), 0u);
}

// The part is reported, not rejected: the builder holds the chosen characteristics in all three
// rows, and the message tells the user that the type cannot be laid as stock.
TEST_F(StockTransitionDialog, AnOverstockOrFillerPartChosenIsReported) {
    using Value = Routing::RouteCharacteristicValue;
    const auto part = [](const char* name, const char* type) {
        Routing::CharxMap charx;
        charx[UString("PART_NAME")] = Value(UString(name));
        charx[UString("STOCK_TYPE")] = Value(UString(type));
        return charx;
    };
    const std::string refused =
        "1525132 Overstock or Filler stock cannot be assigned as Stock.\nSpecify Stock to assign.";
    struct Case {
        const char* name;
        Routing::CharxMap charx;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"an overstock", part("TAPE", "OVERSTOCK"), {refused}},
        {"a filler", part("FILL", "FILLER"), {refused}},
        {"a stock", part("PIPE", "STOCK"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made the preferred stock first, so choosing the PreferredStock method below brings in
        // exactly this part.
        host.stock().setPreferred(0, c.charx);
        const std::size_t before = host.messages().all().size();
        Run([&](hostsim::Dialog& dialog, StockTransition& ui) {
            dialog.child("m_stockSettings")
                .child("m_assignStockMethod")
                .choose(RoutingUI::PathStockPreference::PreferredStock);
            EXPECT_EQ(Builder(ui)->GetStockSettings()->GetChosenStockCharacteristics(), c.charx);
            EXPECT_EQ(Shown(host, "block error", before), c.errors);
            return hostsim::Press::Cancel;
        });
    }
}

TEST_F(StockTransitionDialog, OpeningTurnsEveryMethodButPreferredAndDefaultIntoSpecifiedStock) {
    using Method = RoutingUI::PathStockPreference::Method;
    const std::pair<int, int> cases[] = {
        {Method::NoStock, Method::SpecifiedStock},        {Method::PreferredStock, Method::PreferredStock},
        {Method::StartObject, Method::SpecifiedStock},    {Method::Circular, Method::SpecifiedStock},
        {Method::Rectangular, Method::SpecifiedStock},    {Method::FlatOval, Method::SpecifiedStock},
        {Method::SpecifiedStock, Method::SpecifiedStock}, {Method::DefaultStock, Method::DefaultStock},
    };
    for (const auto& [initial, written] : cases) {
        SCOPED_TRACE(initial);
        host.stock().setInitialMethod(initial);
        // Cleared for each row, so the first SetAssignMethod found is the one made by this
        // opening; the emptiness test guards the front() after it.
        host.journal().clear();
        Run([](hostsim::Dialog&, StockTransition&) { return hostsim::Press::Cancel; });
        const auto set = host.journal().calls("Routing.PathStockBuilder", "SetAssignMethod");
        ASSERT_FALSE(set.empty());
        EXPECT_EQ(set.front().args[1], JAM::Value(static_cast<long long>(written)));
    }
}

TEST_F(StockTransitionDialog, BackFromAnotherCommandTheStockBlockFollowsItsBuilder) {
    using RoutingUI::PathStockPreference;
    // The helper needs a method change that switches the Specify Stock button. Starting in
    // SpecifiedStock shows it and PreferredStock hides it; a start that left it hidden would stop
    // the helper at its first assertion.
    host.stock().setInitialMethod(PathStockPreference::SpecifiedStock);
    Run([](hostsim::Dialog& dialog, StockTransition& ui) {
        stock_texts::ExpectStockBlockFollowsItsBuilderOnResume(
            dialog, static_cast<PathStockPreference*>(ui.GetStockSettings()),
            PathStockPreference::PreferredStock);
        return hostsim::Press::Cancel;
    });
}

// Takes a valid run out and builds a second one pick by pick in the same session. The rows differ
// in how far the second run gets: its checks fail, its fill fails, or it is filled. In the failing
// rows the origin blocks, directions and preview must show nothing of the first run.
TEST_F(StockTransitionDialog, PickingAnotherRunAfterAGoodOneLeavesNoneOfTheFirstRunsProfiles) {
    constexpr int kNotDefined = ROUTE_ERR_STOCK_TRANSITION_NOT_DEFINED;
    struct Case {
        const char* name;
        EndStock ends;
        bool fillRefused;              // the host refuses the fill of the second run
        std::vector<std::string> last; // what the user is told last; empty: the profiles are shown
        bool filled;                   // the second run reached the fill
    };
    const Case cases[] = {
        {"sections of splines the host cannot place",
         {.splines = true},
         false,
         {HostText(kNotDefined)},
         true},
        {"a fill the host refuses", {}, true, {HostText(kNotDefined)}, true},
        {"a run that fails its checks",
         {.style = 0},
         false,
         {"Cannot create stock transition as start stock is of centerline style."},
         false},
        {"a run that takes a transition", {}, false, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Layout a = Lay();
        const Layout b = Lay(c.ends, c.ends);
        std::set<tag_t> preselected = a.run();
        // The host lives on through the loop, so fills are counted from here: 1 more for the first
        // run, and 2 if the second run gets as far as the fill.
        const std::size_t fills =
            host.journal().count("Routing.StockTransitionBuilder", "CreateProfileCurves");
        const Script script = [&](hostsim::Dialog& dialog, StockTransition& ui) {
            Routing::StockTransitionBuilder* builder = Builder(ui);
            const Curves first = builder->GetStartProfileCurves();
            EXPECT_EQ(first.size(), 4u);
            for (tag_t segment : a.run())
                Picks(dialog).deselect(segment);
            EXPECT_TRUE(Picks(dialog).pick(b.path.segment(1)));
            // Armed just before the last pick. With segment 1 alone the neighbour beyond the end
            // is segment 2, which has no stock, so the second run's first fill comes with segment
            // 2 and meets this failure.
            if (c.fillRefused)
                host.failures().failNext("Routing.StockTransitionBuilder.CreateProfileCurves", kNotDefined);
            const std::size_t before = host.messages().all().size();
            EXPECT_TRUE(Picks(dialog).pick(b.path.segment(2)));
            const std::vector<std::string> shown = Displayed(before);
            EXPECT_EQ(shown, c.last);
            EXPECT_EQ(host.journal().count("Routing.StockTransitionBuilder", "CreateProfileCurves"),
                      fills + (c.filled ? 2u : 1u));
            if (c.last.empty()) {
                EXPECT_EQ(ui.GetStartProfileOriginCurve()->ask_selected(),
                          Curves{builder->GetStartProfileCurves().front()});
                return hostsim::Press::Ok;
            }
            ExpectNoProfilesShown(ui);
            // The host's own fill clears what the first run's made; a refused one changes nothing,
            // and the first run's curves stay only to be deleted at the end.
            if (c.filled && !c.fillRefused) {
                EXPECT_TRUE(builder->GetStartProfileCurves().empty());
                EXPECT_TRUE(builder->GetEndProfileCurves().empty());
                EXPECT_TRUE(builder->GetGuideCurves().empty());
                EXPECT_EQ(builder->GetStartXform(), NULL_TAG);
                for (tag_t curve : first)
                    EXPECT_EQ(OM::ObjectOfTag(curve), nullptr) << "the first run's profile is gone";
            }
            return hostsim::Press::Ok;
        };
        // OK on a run without profiles: the builder refuses the commit and the user is told.
        const bool refused = c.filled && !c.last.empty();
        // A run that reached the fill but has no profiles passes the checks, so OK goes on to the
        // commit, which throws. A run that failed its checks is stopped before the commit and
        // throws nothing.
        try {
            Run(script, &preselected);
            EXPECT_FALSE(refused) << "a commit without profiles reported as done";
        } catch (const Error::Exception& e) {
            EXPECT_TRUE(refused) << e.Message();
            EXPECT_EQ(e.Message(), "Commit failed");
        }
        EXPECT_TRUE(StocksOn(a.path.segment(1)).empty()) << "nothing laid on the first run";
        EXPECT_EQ(StocksOn(b.path.segment(1)).size(), c.last.empty() ? 1u : 0u);
    }
}

// Here no earlier run is involved: the profiles were never filled, so the builder's start profile
// must be empty even when the host refuses the call.
TEST_F(StockTransitionDialog, AFirstFillTheHostCannotMakeIsToldAndLeavesTheProfilesEmpty) {
    struct Case {
        const char* name;
        EndStock ends;
        bool fillRefused;
    };
    const Case cases[] = {
        {"sections of splines", {.splines = true}, false},
        {"a fill the host refuses", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Layout layout = Lay(c.ends, c.ends);
        std::set<tag_t> preselected = layout.run();
        if (c.fillRefused)
            host.failures().failNext("Routing.StockTransitionBuilder.CreateProfileCurves", 7);
        const std::size_t before = host.messages().all().size();
        Run(
            [&](hostsim::Dialog&, StockTransition& ui) {
                // A refused call is told with the text of its own status, 7, which shows that the
                // status is passed on; the spline sections give the not-defined status.
                EXPECT_EQ(Displayed(before),
                          std::vector<std::string>{
                              HostText(c.fillRefused ? 7 : ROUTE_ERR_STOCK_TRANSITION_NOT_DEFINED)});
                ExpectNoProfilesShown(ui);
                EXPECT_TRUE(Builder(ui)->GetStartProfileCurves().empty());
                return hostsim::Press::Cancel;
            },
            &preselected);
    }
}

// The branch is tied to segment 1 as eccentric and slipped into the preselection. It has to be
// dropped on opening, and not merely fail the checks, so that the two remaining segments still
// make a run with profiles.
TEST_F(StockTransitionDialog, EccentricSegmentsAreDroppedFromThePicksAndRefusedEverywhere) {
    const Layout layout = Lay();
    const hostsim::Path branch = host.model().linearPath({{15, 5, 0}, {15, 40, 0}});
    host.pathCreation().setEccentric(branch.segment(0), layout.path.segment(1));
    std::set<tag_t> preselected = layout.run();
    preselected.insert(branch.segment(0));
    Run(
        [&](hostsim::Dialog& dialog, StockTransition& ui) {
            const std::vector<tag_t> picks = Builder(ui)->GetSegmentCollector()->GetObjects();
            EXPECT_EQ(std::set<tag_t>(picks.begin(), picks.end()), layout.run());
            EXPECT_FALSE(Builder(ui)->GetStartProfileCurves().empty()) << "the rest is a run that takes one";
            EXPECT_FALSE(Picks(dialog).offer(branch.segment(0)));
            EXPECT_FALSE(dialog.child("m_startProfileOriginCurve").offer(branch.segment(0)));
            return hostsim::Press::Cancel;
        },
        &preselected);
}

TEST_F(StockTransitionDialog, APickedStockBodyStandsForTheSegmentsOfItsStock) {
    const Layout layout = Lay();
    const tag_t onRun = host.model().stock({layout.path.segment(1), layout.path.segment(2)});
    std::set<tag_t> preselected = {host.model().stockBodies(onRun)[0]};
    Run(
        [&](hostsim::Dialog& dialog, StockTransition& ui) {
            // Segment 1 is the one pick made here, so segment 2 can come into the collector only
            // through the preselected body, whose stock covers both.
            EXPECT_TRUE(Picks(dialog).pick(layout.path.segment(1)));
            const std::vector<tag_t> picks = Builder(ui)->GetSegmentCollector()->GetObjects();
            EXPECT_EQ(std::set<tag_t>(picks.begin(), picks.end()), layout.run());
            EXPECT_EQ(Builder(ui)->GetStartProfileCurves().size(), 4u);
            return hostsim::Press::Cancel;
        },
        &preselected);
}

TEST_F(StockTransitionDialog, TheRunIsSoughtInTheCurrentTile) {
    for (const char* tile : {"Electrical", "Mechanical"}) {
        SCOPED_TRACE(tile);
        host.stockTransitions().setTile(tile);
        // A fresh run for each tile, as Lay moves on by 100. The tile is set before the dialog
        // opens, because the preselected run is sought during opening.
        const Layout layout = Lay();
        std::set<tag_t> preselected = layout.run();
        Run([](hostsim::Dialog&, StockTransition&) { return hostsim::Press::Cancel; }, &preselected);
        EXPECT_EQ(host.stockTransitions().soughtTile(), tile);
    }
}

// A new run and an edited transition get their profiles in different ways, the first from
// CreateProfileCurves and the second with its builder, so the clean-up is tested on both.
TEST_F(StockTransitionDialog, TheCleanUpEmptiesTheProfilesAndForgetsTheTransforms) {
    const Layout layout = Lay();
    Routing::StockTransition* laid = LayTransition(layout);
    ASSERT_NE(laid, nullptr);
    // Segments 1 and 2 of the first layout now carry a transition, so the row for a new run needs
    // a layout of its own.
    const Layout fresh = Lay();
    std::set<tag_t> run = fresh.run();
    struct Case {
        const char* name;
        std::set<tag_t>* preselected;
        void* initObject;
    };
    const Case cases[] = {{"a new run", &run, nullptr}, {"an edited transition", nullptr, laid}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run(
            [&](hostsim::Dialog&, StockTransition& ui) {
                Routing::StockTransitionBuilder* builder = Builder(ui);
                EXPECT_FALSE(builder->GetStartProfileCurves().empty());
                EXPECT_NE(builder->GetStartXform(), NULL_TAG);
                // Called by hand while the dialog is open, because the builder and the blocks can
                // then still be read. Cancel closes the dialog afterwards, so closing has to cope
                // with a clean-up already done.
                ui.cascade_destroy();
                EXPECT_TRUE(builder->GetStartProfileCurves().empty());
                EXPECT_TRUE(builder->GetEndProfileCurves().empty());
                EXPECT_TRUE(builder->GetGuideCurves().empty());
                EXPECT_EQ(builder->GetStartXform(), NULL_TAG);
                EXPECT_EQ(builder->GetEndXform(), NULL_TAG);
                EXPECT_EQ(ui.GetStartProfileOriginCurve()->ask_count(), 0);
                EXPECT_EQ(ui.GetEndProfileOriginCurve()->ask_count(), 0);
                return hostsim::Press::Cancel;
            },
            c.preselected, c.initObject);
    }
}

TEST_F(StockTransitionDialog, AFailedEvaluationFreesBothEvaluatorsAndIsStamped) {
    const tag_t first = host.geometry().line({0, 0, 0}, {10, 0, 0});
    const tag_t after = host.geometry().line({10, 0, 0}, {10, 10, 0});
    for (const char* call : {"EVC_ask_curve_limits", "EVC_evaluate_unit_vectors"}) {
        SCOPED_TRACE(call);
        const std::size_t outstanding = host.memory().outstanding();
        // Makes the evaluation throw in the middle of the helper's work. The error has to come out
        // after both evaluators are freed, stamped with the helper's own stem and line but still
        // carrying the host's code 9.
        host.failures().raiseNext(call, 9, "evaluation failed");
        Math::Point3 point;
        Math::Vector3 direction;
        try {
            StockTransition::FindCommonCurvePoint(first, after, &point, &direction);
            ADD_FAILURE() << "no error";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Stem(), "RoutingUI_StockTransition");
            EXPECT_EQ(e.Line(), 1067);
            EXPECT_EQ(e.Code(), 9);
        }
        EXPECT_EQ(host.memory().outstanding(), outstanding) << "both evaluators freed";
    }
}
