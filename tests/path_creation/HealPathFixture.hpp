// Heal Path opened by its registered name: the scripted user, by the blocks' attributes, and the
// gaps and ports its tests heal.
#pragma once

#include "RoutingUI_HealPathUI.hpp"
#include "control/hostsim.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Velt::RoutingUI::Testing {

using Math::Point3;

inline void ExpectNear(const Point3& got, const Point3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-9);
    EXPECT_NEAR(got.y, want.y, 1e-9);
    EXPECT_NEAR(got.z, want.z, 1e-9);
}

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
    // One end, healed in legs along XC, YC and ZC from the start without a leg of its own to the
    // end with the extension typed.
    void legsToOneEnd(tag_t startObject, const Point3& startAt, tag_t endObject, const Point3& endAt,
                      double endLeg) const {
        multipleEnds(false);
        lines();
        method(HealPathSettingsUI::XcYcZc);
        pickStart(startObject, startAt);
        startExtension(0.0);
        pickEnd(endObject, endAt);
        endExtension(endLeg);
    }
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

struct HealPathFixture : ::testing::Test {
    static constexpr const char* kHealPath = "Velt::RoutingUI::HealPathUI";

    hostsim::Host host;
    // A gap from the end of a segment along X at (100, 0, 0) to the start of one that turns away
    // along Y at (300, 100, 50).
    hostsim::Path from, to;

#ifdef VOXA_REDUCED_BUILD
    // The reduced end blocks keep the Extension the last dialog showed when a port asks for less:
    // every test starts from the remembered values the library loads with.
    void SetUp() override {
        const tag_t first = host.geometry().line({0, 0, 0}, {100, 0, 0});
        const tag_t second = host.geometry().line({0, 50, 0}, {100, 50, 0});
        run([&](User& user) {
            user.multipleEnds(false);
            user.pickStart(first, {90, 0, 0});
            user.startExtension(0.0);
            user.pickEnd(second, {90, 50, 0});
            user.endExtension(0.0);
            return hostsim::Press::Cancel;
        });
        hostsim::Host::reset();
    }
#endif

    void makeGap() {
        from = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
        to = host.model().linearPath({{300, 100, 50}, {300, 200, 50}});
    }
    // A segment end along X at (100, 0, 0) and three ports at (300, 100 i, 0) facing along Y, the
    // ith with the extension 10 (i + 1) and the back extension 10 (i + 4), each as deep as given.
    std::vector<tag_t> makePorts(double engagement = 0.0) {
        from = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
        std::vector<tag_t> ports;
        for (int i = 0; i < 3; ++i) {
            ports.push_back(host.model().port({300, 100.0 * i, 0}, {0, 1, 0}));
            host.model().setPortExtensions(ports.back(), 10.0 * (i + 1), 10.0 * (i + 4));
            if (engagement > 0.0)
                host.model().setPortEngagement(ports.back(), engagement);
        }
        return ports;
    }
    // The segment end healed directly to every port with lines.
    void healToPorts(User& user, const std::vector<tag_t>& ports, bool overrideExtensions) const {
        user.lines();
        user.method(HealPathSettingsUI::Direct);
        user.pickStart(from.segment(0), {90, 0, 0});
        user.startExtension(0.0);
        user.multipleEnds(true);
        user.end().child("m_overrideIndividualExtension").toggle(overrideExtensions);
        for (const tag_t port : ports)
            user.pickEnd(port);
    }
    // Both sides of the gap picked, to be healed with lines and no extensions.
    void healGap(User& user, int method) const {
        user.ends(method, from.segment(0), {90, 0, 0}, to.segment(0), {300, 110, 50});
    }
    int run(const std::function<hostsim::Press(User&)>& script) {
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
    // What the "ZK/Routing" error dialogs told the user, in order.
    std::vector<std::string> routingErrors() {
        std::vector<std::string> errors;
        for (const auto& message : host.messages().all()) {
            if (message.kind == "error" && message.title == "ZK/Routing")
                errors.push_back(message.shown);
        }
        return errors;
    }
    // The temporary display of the kind ("markers", "polyline") that shows now.
    std::vector<Velt::host::TempDisplay> previewsOf(const char* kind) {
        std::vector<Velt::host::TempDisplay> found;
        for (const auto& item : host.display().previews()) {
            if (item.kind == kind)
                found.push_back(item);
        }
        return found;
    }
};

} // namespace Velt::RoutingUI::Testing
