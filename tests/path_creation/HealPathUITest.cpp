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
