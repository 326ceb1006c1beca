// Heal Path as the host runs it: the scripted user picks the two sides of a gap, the dialog
// previews the healing path and at OK or Apply builds it as line segments through control points,
// as a spline through the segment manager, or through the host's builders while the constraint
// solver is active.
#include "RoutingUI_HealPathUI.hpp"
#include "control/hostsim.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "routing/HealPositions.hpp"
#include "routing/Route.hpp"
#include "routing/RoutingState.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace Velt;
using namespace Velt::RoutingUI;
using hostsim::Press;
using Velt::Math::Point3;
using Velt::Math::Vector3;

namespace {

constexpr const char* kHealPath = "Velt::RoutingUI::HealPathUI";

// What the user does in the dialog, by the blocks' attributes.
struct User {
    hostsim::Dialog& dlg;
    hostsim::Dialog start() const { return dlg.child("m_startPath"); }
    hostsim::Dialog end() const { return dlg.child("m_endPath"); }
    hostsim::Dialog settings() const { return dlg.child("m_healPathSettings"); }
    HealPathUI& heal() const { return dynamic_cast<HealPathUI&>(dlg.component()); }

    void method(int method) const { settings().child("m_healMethod").choose(method); }
    void lines() const { settings().child("m_generateCurveType").choose(HealPathSettingsUI::Lines); }
    void splines() const { settings().child("m_generateCurveType").choose(HealPathSettingsUI::Splines); }
    void multipleEnds(bool on) const { end().child("m_allowMultipleEnds").toggle(on); }
    void pickStart(tag_t object, const Point3& at = {}) const {
        ASSERT_TRUE(start().child("m_selection").pick(object, at));
    }
    void pickEnd(tag_t object, const Point3& at = {}) const {
        ASSERT_TRUE(end().child("m_selection").pick(object, at));
    }
    void startExtension(double value) const { start().child("m_extension").type(value); }
    void endExtension(double value) const { end().child("m_extension").type(value); }
    // The linear-path settings object the dialog reads its corner, elbow and lock choices from.
    void lineSetting(const char* name, bool on) const {
        auto* block =
            dynamic_cast<LinearPathSettings*>(&settings().child("m_linearPathSettings").component());
        block->GetRoutingBuilder()->SetBoundValue(name, UI::FW::PropertyValue(on));
    }
    // Both sides picked as one segment end each (lines, no extensions): the common start.
    void ends(int method, tag_t startSegment, const Point3& startAt, tag_t endSegment,
              const Point3& endAt) const {
        multipleEnds(false);
        lines();
        this->method(method);
        pickStart(startSegment, startAt);
        startExtension(0.0);
        pickEnd(endSegment, endAt);
        endExtension(0.0);
    }
};

struct HealPath : ::testing::Test {
    hostsim::Host host;
    tag_t valve = NULL_TAG;

    int run(const std::function<Press(User&)>& script) {
        host.user().on(kHealPath, [script](hostsim::Dialog& dlg) {
            User user{dlg};
            return script(user);
        });
        return host.framework().createCommand(kHealPath);
    }
    // The positions control points were asked for, in order.
    std::vector<Point3> controlPointPositions() {
        std::vector<Point3> at;
        for (const JAM::Call& call :
             host.journal().calls("Routing.ControlPointCollection", "CreateControlPoint"))
            at.push_back(std::get<Point3>(call.args[1]));
        return at;
    }
    static std::size_t segmentCount() { return host::routing().segments.size(); }
    // Whether a segment joins control points at the two positions.
    static bool joined(const Point3& a, const Point3& b) {
        for (const auto& [segment, data] : host::routing().segments) {
            const auto* from = dynamic_cast<ROUTE_control_point*>(OM::ObjectOfTag(data.ends[0]));
            const auto* to = dynamic_cast<ROUTE_control_point*>(OM::ObjectOfTag(data.ends[1]));
            if (from && to && Math::Distance(from->GetPosition(), a) < 1e-9 &&
                Math::Distance(to->GetPosition(), b) < 1e-9)
                return true;
        }
        return false;
    }
    std::vector<Velt::host::TempDisplay> previewsOf(const char* kind) {
        std::vector<Velt::host::TempDisplay> found;
        for (const auto& item : host.display().previews()) {
            if (item.kind == kind)
                found.push_back(item);
        }
        return found;
    }
};

// How the model (its geometric and routing objects and indices) differs from the snapshot;
// objects of no geometry, such as the expressions the dialog's blocks make, are left out.
std::string ModelChanges(const fixtures::ModelSnapshot& before) {
    std::string changes;
    std::string line;
    std::istringstream lines(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()));
    while (std::getline(lines, line)) {
        if (line.find(": host object") == std::string::npos)
            changes += line + "\n";
    }
    return changes;
}

void ExpectNear(const Point3& got, const Point3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-9);
    EXPECT_NEAR(got.y, want.y, 1e-9);
    EXPECT_NEAR(got.z, want.z, 1e-9);
}

} // namespace

// From the end of one segment to the end of another that turns away along Y and lies higher:
// each method gives the corners a user expects, the preview shows them, and OK joins them.
TEST_F(HealPath, EachMethodHealsBetweenTwoSegmentEndsThroughTheCornersItNames) {
    struct Case {
        const char* name;
        int method;
        std::vector<Point3> corners; // between (100, 0, 0) and (300, 100, 50)
    };
    const Case cases[] = {
        {"Direct", HealPathSettingsUI::Direct, {}},
        {"Intersection: the nearest approach of the skew tangents",
         HealPathSettingsUI::Intersection,
         {{300, 0, 25}}},
        {"XC YC ZC", HealPathSettingsUI::XcYcZc, {{300, 0, 0}, {300, 100, 0}}},
        {"XC ZC YC", HealPathSettingsUI::XcZcYc, {{300, 0, 0}, {300, 0, 50}}},
        {"YC XC ZC", HealPathSettingsUI::YcXcZc, {{100, 100, 0}, {300, 100, 0}}},
        {"YC ZC XC", HealPathSettingsUI::YcZcXc, {{100, 100, 0}, {100, 100, 50}}},
        {"ZC XC YC", HealPathSettingsUI::ZcXcYc, {{100, 0, 50}, {300, 0, 50}}},
        {"ZC YC XC", HealPathSettingsUI::ZcYcXc, {{100, 0, 50}, {100, 100, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        const hostsim::Path from = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
        const hostsim::Path to = host.model().linearPath({{300, 100, 50}, {300, 200, 50}});
        std::vector<Point3> expected{{100, 0, 0}};
        expected.insert(expected.end(), c.corners.begin(), c.corners.end());
        expected.push_back({300, 100, 50});
        const std::size_t before = segmentCount();
        const int answer = run([&](User& user) {
            user.ends(c.method, from.segment(0), {90, 0, 0}, to.segment(0), {300, 110, 50});
            EXPECT_TRUE(user.dlg.okay());
            const auto markers = previewsOf("markers");
            EXPECT_EQ(markers.size(), 1u);
            EXPECT_EQ(previewsOf("polyline").size(), 1u);
            if (!markers.empty()) {
                EXPECT_EQ(markers[0].context, 4);
                EXPECT_EQ(markers[0].style, 1);
                EXPECT_EQ(markers[0].points.size(), expected.size());
            }
            return Press::Ok;
        });
        EXPECT_EQ(answer, 0);
        const std::vector<Point3> asked = controlPointPositions();
        ASSERT_EQ(asked.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            ExpectNear(asked[i], expected[i]);
        EXPECT_EQ(segmentCount(), before + expected.size() - 1);
        for (std::size_t i = 0; i + 1 < expected.size(); ++i)
            EXPECT_TRUE(joined(expected[i], expected[i + 1])) << "leg " << i;
        EXPECT_TRUE(host.display().previews().empty()) << "no preview stays after OK";
        EXPECT_EQ(host.journal().count("Routing.RouteManager", "UpdateSegmentStock"), expected.size() - 1);
    }
}

// The extension legs run along each end's outward direction before the method turns, and the
// ends reuse the control points standing at the segment ends.
TEST_F(HealPath, ExtensionLegsComeFirstAndTheEndsReuseTheirControlPoints) {
    const hostsim::Path from = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    const hostsim::Path to = host.model().linearPath({{300, 100, 50}, {300, 200, 50}});
    const std::size_t before = segmentCount();
    run([&](User& user) {
        user.ends(HealPathSettingsUI::XcYcZc, from.segment(0), {90, 0, 0}, to.segment(0), {300, 110, 50});
        user.startExtension(10.0);
        user.endExtension(20.0);
        return Press::Ok;
    });
    const std::vector<Point3> expected{{100, 0, 0},  {110, 0, 0},   {300, 0, 0},
                                       {300, 80, 0}, {300, 80, 50}, {300, 100, 50}};
    const std::vector<Point3> asked = controlPointPositions();
    ASSERT_EQ(asked.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ExpectNear(asked[i], expected[i]);
    EXPECT_EQ(segmentCount(), before + 5);
    const auto found = host.journal().calls("Routing.ControlPointCollection", "CreateControlPoint");
    EXPECT_EQ(std::get<long long>(found.front().results[0]), 1) << "the start's control point was found";
    EXPECT_EQ(std::get<JAM::TagValue>(found.front().results[1]).value, from.end());
    EXPECT_EQ(std::get<JAM::TagValue>(found.back().results[1]).value, to.start());
    // New control points are shown and logged; the found ones are not.
    EXPECT_EQ(host.healPath().concurrentLog().size(), 4u);
    EXPECT_EQ(host.healPath().redisplays(from.end()), 0);
}

// OK and Apply are offered only while the last preview found positions for every end: with one
// side missing, a negative extension, a component end or positions the host cannot find, nothing
// is drawn (or only what was found) and the user is told why in the host's words.
TEST_F(HealPath, OkAndApplyOnlyAfterAValidPreviewAndTheUserIsToldWhyNot) {
    struct Case {
        const char* name;
        std::function<void(HealPath&, User&, const hostsim::Path&, const hostsim::Path&)> act;
        const char* shown; // the "ZK/Routing" message, or null for none
    };
    const Case cases[] = {
        {"only the start picked",
         [](HealPath&, User& user, const hostsim::Path& from, const hostsim::Path&) {
             user.multipleEnds(false);
             user.lines();
             user.pickStart(from.segment(0), {90, 0, 0});
         },
         nullptr},
        {"a negative start extension",
         [](HealPath&, User& user, const hostsim::Path& from, const hostsim::Path& to) {
             user.ends(HealPathSettingsUI::Direct, from.segment(0), {90, 0, 0}, to.segment(0),
                       {300, 110, 50});
             auto* field = dynamic_cast<UICOMP_linear_dim*>(&user.start().child("m_extension").component());
             field->set_value(-5.0, 0);
             user.heal().Preview();
         },
         nullptr},
        {"parallel tangents for the intersection",
         [](HealPath&, User& user, const hostsim::Path& from, const hostsim::Path&) {
             user.ends(HealPathSettingsUI::Intersection, from.segment(0), {90, 0, 0}, from.segment(0),
                       {10, 0, 0});
         },
         "The end directions do not intersect"},
        {"the host finds no positions",
         [](HealPath& test, User& user, const hostsim::Path& from, const hostsim::Path& to) {
             user.ends(HealPathSettingsUI::Direct, from.segment(0), {90, 0, 0}, to.segment(0),
                       {300, 110, 50});
             test.host.failures().failNext("ROUTE_ask_heal_pos", Routing::HealInvalidInputCode);
             user.heal().Preview();
         },
         "Invalid input for the healing path"},
        {"a component left as the end",
         [](HealPath& test, User& user, const hostsim::Path& from, const hostsim::Path&) {
             user.ends(HealPathSettingsUI::Direct, from.segment(0), {90, 0, 0}, from.segment(0), {10, 0, 0});
             auto& selection = dynamic_cast<UICOMP_selection&>(user.end().child("m_selection").component());
             selection.remove_all();
             selection.insert(test.valve);
             user.heal().Preview();
         },
         "A component cannot be the end of a healing path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        const hostsim::Path from = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
        const hostsim::Path to = host.model().linearPath({{300, 100, 50}, {300, 200, 50}});
        valve = host.model().component(host.model().part("valve"));
        host.model().port({400, 0, 0}, {-1, 0, 0}, valve);
        const auto model = fixtures::SnapshotModel();
        run([&](User& user) {
            c.act(*this, user, from, to);
            EXPECT_FALSE(user.dlg.okay());
            EXPECT_FALSE(user.heal().GetValidPreview());
            EXPECT_THROW(user.dlg.apply(), hostsim::ScriptError);
            EXPECT_TRUE(previewsOf("polyline").empty());
            return Press::Cancel;
        });
        EXPECT_EQ(hostsim::Host::takeScriptErrors().size(), 1u) << "Apply was refused";
        std::vector<std::string> errors;
        for (const auto& message : host.messages().all()) {
            if (message.kind == "error" && message.title == "ZK/Routing")
                errors.push_back(message.shown);
        }
        if (c.shown) {
            ASSERT_FALSE(errors.empty());
            EXPECT_EQ(errors.back(), c.shown);
        } else {
            EXPECT_TRUE(errors.empty());
        }
        EXPECT_EQ(ModelChanges(model), "");
        EXPECT_TRUE(host.display().previews().empty());
    }
}

// Apply builds, clears both selections and the preview, and the dialog waits for new ends;
// Cancel after a preview leaves neither the preview nor a change of the model behind.
TEST_F(HealPath, ApplyClearsTheSelectionsAndCancelLeavesNoPreview) {
    const hostsim::Path from = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    const hostsim::Path to = host.model().linearPath({{300, 100, 50}, {300, 200, 50}});
    run([&](User& user) {
        user.ends(HealPathSettingsUI::Direct, from.segment(0), {90, 0, 0}, to.segment(0), {300, 110, 50});
        EXPECT_EQ(user.dlg.apply(), 0);
        EXPECT_EQ(user.heal().GetStartOfPath()->NumberSelected(), 0);
        EXPECT_EQ(user.heal().GetEndOfPath()->NumberSelected(), 0);
        EXPECT_FALSE(user.dlg.okay()) << "the next preview waits for new ends";
        EXPECT_TRUE(host.display().previews().empty());
        return Press::Cancel;
    });
    EXPECT_TRUE(joined({100, 0, 0}, {300, 100, 50})) << "what Apply built stays after Cancel";

    const auto model = fixtures::SnapshotModel();
    run([&](User& user) {
        user.ends(HealPathSettingsUI::XcYcZc, from.segment(0), {90, 0, 0}, to.segment(0), {300, 110, 50});
        EXPECT_FALSE(host.display().previews().empty());
        return Press::Cancel;
    });
    EXPECT_TRUE(host.display().previews().empty());
    EXPECT_EQ(ModelChanges(model), "");
}

// A failure part-way through the lines ends the apply with the host's error; what was built for
// earlier positions stays, and a failure before anything was built leaves the model as it was.
TEST_F(HealPath, AControlPointThatCannotBeMadeEndsTheApply) {
    const hostsim::Path from = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    const hostsim::Path to = host.model().linearPath({{300, 100, 50}, {300, 200, 50}});
    const auto model = fixtures::SnapshotModel();
    host.failures().failNext("Routing.ControlPointCollection.CreateControlPoint", 7);
    try {
        run([&](User& user) {
            user.ends(HealPathSettingsUI::XcYcZc, from.segment(0), {90, 0, 0}, to.segment(0), {300, 110, 50});
            return Press::Ok;
        });
        ADD_FAILURE() << "no error";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Stem(), "RoutingUI_HealPathUI");
        EXPECT_EQ(e.Line(), 646);
        EXPECT_EQ(e.Code(), 7);
        EXPECT_EQ(e.Message(), "Unable to create RCP at (100,0,0)");
    }
    EXPECT_EQ(ModelChanges(model), "");
    EXPECT_TRUE(host.display().previews().empty());
}

// The corner positions reach control points on the picked objects while "Lock to Selected
// Object" is set (at the curve end the pick lies at), and free positions otherwise.
TEST_F(HealPath, LockToSelectedMakesTheEndControlPointsOnThePickedObjects) {
    for (const bool lock : {false, true}) {
        SCOPED_TRACE(lock ? "locked" : "not locked");
        hostsim::Host::reset();
        const tag_t startLine =
            host.model().line(host.model().controlPoint({0, 0, 0}), host.model().controlPoint({100, 0, 0}));
        const tag_t endLine = host.model().line(host.model().controlPoint({300, 100, 50}),
                                                host.model().controlPoint({300, 200, 50}));
        run([&](User& user) {
            user.lineSetting("lockToSelectedObject", lock);
            user.ends(HealPathSettingsUI::XcYcZc, startLine, {90, 0, 0}, endLine, {300, 110, 50});
            return Press::Ok;
        });
        const auto onObject =
            host.journal().calls("Routing.ControlPointCollection", "CreateControlPointOnObject");
        const std::vector<Point3> free = controlPointPositions();
        if (lock) {
            ASSERT_EQ(onObject.size(), 2u);
            EXPECT_EQ(std::get<JAM::TagValue>(onObject[0].args[1]).value, startLine);
            EXPECT_DOUBLE_EQ(std::get<double>(onObject[0].args[2]), 1.0)
                << "the start lies at the line's end";
            EXPECT_EQ(std::get<JAM::TagValue>(onObject[1].args[1]).value, endLine);
            EXPECT_DOUBLE_EQ(std::get<double>(onObject[1].args[2]), 0.0)
                << "the end lies at the line's start";
            EXPECT_EQ(free.size(), 2u);
        } else {
            EXPECT_TRUE(onObject.empty());
            EXPECT_EQ(free.size(), 4u);
        }
        EXPECT_TRUE(joined({100, 0, 0}, {300, 0, 0}));
        EXPECT_TRUE(joined({300, 100, 0}, {300, 100, 50}));
    }
}

// Where two line segments meet at a turn, the default elbow comes first; a corner is assigned
// only where no elbow was placed.
TEST_F(HealPath, ElbowsBeforeCornersAtTheTurns) {
    struct Case {
        const char* name;
        bool elbowAsked, cornerAsked;
        const char* defaultElbow;
        bool elbow, corner; // at the turn (300, 0, 0)
    };
    const Case cases[] = {
        {"elbow and corner asked, an elbow to place", true, true, "elbow-90", true, false},
        {"elbow and corner asked, no elbow to place", true, true, "", false, true},
        {"only a corner asked", false, true, "elbow-90", false, true},
        {"neither asked", false, false, "elbow-90", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        host.pathCreation().setDefaultElbow(c.defaultElbow);
        host.healPath().setCornerPreference(Routing::CopeCornerCode);
        const hostsim::Path from = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
        const hostsim::Path to = host.model().linearPath({{300, 100, 0}, {300, 200, 0}});
        run([&](User& user) {
            user.lineSetting("assignDefaultElbow", c.elbowAsked);
            user.lineSetting("assignDefaultCorner", c.cornerAsked);
            user.ends(HealPathSettingsUI::XcYcZc, from.segment(0), {90, 0, 0}, to.segment(0), {300, 110, 0});
            return Press::Ok;
        });
        tag_t turn = NULL_TAG;
        for (const auto& call :
             host.journal().calls("Routing.ControlPointCollection", "CreateControlPoint")) {
            if (Math::Distance(std::get<Point3>(call.args[1]), {300, 0, 0}) < 1e-9)
                turn = std::get<JAM::TagValue>(call.results[1]).value;
        }
        ASSERT_NE(turn, NULL_TAG);
        EXPECT_EQ(host.healPath().elbowAt(turn) != NULL_TAG, c.elbow);
        int code = 0;
        EXPECT_EQ(ROUTE_ask_tag_corner_info(turn, &code, nullptr), c.corner);
        if (c.corner) {
            EXPECT_EQ(code, Routing::CopeCornerCode);
        }
        // The straight ends of the new path get neither.
        EXPECT_EQ(host.healPath().elbowAt(from.end()), NULL_TAG);
    }
}

// Two positions that resolve to one control point make no segment between them.
TEST_F(HealPath, TwoPositionsOnOneControlPointMakeNoSegment) {
    const hostsim::Path from = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    const hostsim::Path to = host.model().extend(from.end(), {{100, 100, 0}});
    const std::size_t before = segmentCount();
    run([&](User& user) {
        user.ends(HealPathSettingsUI::Direct, from.segment(0), {90, 0, 0}, to.segment(0), {100, 10, 0});
        return Press::Ok;
    });
    EXPECT_EQ(controlPointPositions().size(), 2u);
    EXPECT_EQ(segmentCount(), before);
    EXPECT_EQ(host.journal().count("Routing.PathStockBuilder", "AssignStockToSegments"), 0u);
}
