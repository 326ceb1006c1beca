// Heal Path as the host runs it: the scripted user picks the two sides of a gap, the dialog
// previews the healing path and at OK or Apply builds it as line segments through control points,
// as a spline through the segment manager, or through the host's builders while the constraint
// solver is active.
#include "HealPathFixture.hpp"
#include "RoutingUI_HealPathUI.hpp"
#include "control/hostsim.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "routing/HealPositions.hpp"
#include "routing/Route.hpp"
#include "routing/RoutingState.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace Velt;
using namespace Velt::RoutingUI;
using hostsim::Press;
using Velt::Math::Point3;
using Velt::Math::Vector3;
using Velt::RoutingUI::Testing::ExpectNear;
using Velt::RoutingUI::Testing::User;

namespace {

struct HealPath : Testing::HealPathFixture {
    tag_t valve = NULL_TAG;
    // The host error that healing the gap with OK raises (as a spline when asked, after the
    // user's own settings); a failure of the test when none is raised.
    Error::Exception healGapRaising(int method, bool splines = false,
                                    const std::function<void(User&)>& settings = {}) {
        try {
            run([&](User& user) {
                if (settings)
                    settings(user);
                healGap(user, method);
                if (splines)
                    user.splines();
                return Press::Ok;
            });
        } catch (const Error::Exception& e) {
            return e;
        }
        ADD_FAILURE() << "no error";
        return Error::Exception("", 0, 0, "");
    }

    // From the segment end a spline in legs to a circle picked at (310, 100, 50) with an end leg
    // of 20, its direction flipped when asked; OK.
    void splineToCircle(tag_t curve, bool flipped) {
        run([&](User& user) {
            user.legsToOneEnd(from.segment(0), {90, 0, 0}, curve, {310, 100, 50}, 20.0);
            if (flipped)
                user.end().child("m_extension").flip(3);
            user.splines();
            return Press::Ok;
        });
    }
    // Control points were asked for at the positions, in order.
    void expectControlPointsAt(const std::vector<Point3>& expected) {
        const std::vector<Point3> asked = controlPointPositions();
        ASSERT_EQ(asked.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            ExpectNear(asked[i], expected[i]);
        }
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
};

using fixtures::ModelChanges;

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
        makeGap();
        std::vector<Point3> expected{{100, 0, 0}};
        expected.insert(expected.end(), c.corners.begin(), c.corners.end());
        expected.push_back({300, 100, 50});
        const std::size_t before = segmentCount();
        const int answer = run([&](User& user) {
            healGap(user, c.method);
            EXPECT_TRUE(user.dlg.okay());
            const auto markers = previewsOf("markers");
            EXPECT_EQ(markers.size(), 1u);
            EXPECT_EQ(previewsOf("polyline").size(), 1u);
            if (!markers.empty()) {
#ifdef VOXA_REDUCED_BUILD // the reduced dialog draws in the display's context
                EXPECT_EQ(markers[0].context, 3);
#else
                EXPECT_EQ(markers[0].context, 4);
#endif
                EXPECT_EQ(markers[0].style, 1);
                EXPECT_EQ(markers[0].points.size(), expected.size());
            }
            return Press::Ok;
        });
        EXPECT_EQ(answer, UIFW_ACCEPTED);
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
    makeGap();
    const std::size_t before = segmentCount();
    run([&](User& user) {
        healGap(user, HealPathSettingsUI::XcYcZc);
        user.startExtension(10.0);
        user.endExtension(20.0);
        return Press::Ok;
    });
    expectControlPointsAt(
        {{100, 0, 0}, {110, 0, 0}, {300, 0, 0}, {300, 80, 0}, {300, 80, 50}, {300, 100, 50}});
    if (HasFatalFailure())
        return;
    EXPECT_EQ(segmentCount(), before + 5);
    const auto found = host.journal().calls("Routing.ControlPointCollection", "CreateControlPoint");
    EXPECT_EQ(std::get<long long>(found.front().results[0]), 1) << "the start's control point was found";
    EXPECT_EQ(std::get<JAM::TagValue>(found.front().results[1]).value, from.end());
    EXPECT_EQ(std::get<JAM::TagValue>(found.back().results[1]).value, to.start());
    // New control points are shown and logged; the found ones are not.
    EXPECT_EQ(host.healPath().concurrentLog().size(), 4u);
    EXPECT_EQ(host.healPath().redisplays(from.end()), 0);
}

#ifndef VOXA_REDUCED_BUILD
// The reduced dialog previews when the framework asks okay, and tells nothing when it cannot.

// OK and Apply are offered only while the last preview found positions for every end: with one
// side missing, a negative extension, a component end or positions the host cannot find, nothing
// is drawn (or only what was found) and the user is told why in the host's words.
TEST_F(HealPath, OkAndApplyOnlyAfterAValidPreviewAndTheUserIsToldWhyNot) {
    struct Case {
        const char* name;
        std::function<void(HealPath&, User&)> act;
        const char* shown; // the "ZK/Routing" message, or null for none
    };
    const Case cases[] = {
        {"only the start picked",
         [](HealPath& test, User& user) {
             user.multipleEnds(false);
             user.lines();
             user.pickStart(test.from.segment(0), {90, 0, 0});
         },
         nullptr},
        {"a negative start extension",
         [](HealPath& test, User& user) {
             test.healGap(user, HealPathSettingsUI::Direct);
             auto* field = dynamic_cast<UICOMP_linear_dim*>(&user.start().child("m_extension").component());
             field->set_value(-5.0, 0);
             user.heal().Preview();
         },
         nullptr},
        {"parallel tangents for the intersection",
         [](HealPath& test, User& user) {
             user.ends(HealPathSettingsUI::Intersection, test.from.segment(0), {90, 0, 0},
                       test.from.segment(0), {10, 0, 0});
         },
         "The end directions do not intersect"},
        {"the host finds no positions",
         [](HealPath& test, User& user) {
             test.healGap(user, HealPathSettingsUI::Direct);
             test.host.failures().failNext("ROUTE_ask_heal_pos", Routing::HealInvalidInputCode);
             user.heal().Preview();
         },
         "Invalid input for the healing path"},
        {"a component left as the end",
         [](HealPath& test, User& user) {
             user.ends(HealPathSettingsUI::Direct, test.from.segment(0), {90, 0, 0}, test.from.segment(0),
                       {10, 0, 0});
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
        makeGap();
        valve = host.model().component(host.model().part("valve"));
        host.model().port({400, 0, 0}, {-1, 0, 0}, valve);
        const auto model = fixtures::SnapshotModel();
        run([&](User& user) {
            c.act(*this, user);
            EXPECT_FALSE(user.dlg.okay());
            EXPECT_FALSE(user.heal().GetValidPreview());
            EXPECT_THROW(user.dlg.apply(), hostsim::ScriptError);
            EXPECT_TRUE(previewsOf("polyline").empty());
            return Press::Cancel;
        });
        EXPECT_EQ(hostsim::Host::takeScriptErrors().size(), 1u) << "Apply was refused";
        const std::vector<std::string> errors = routingErrors();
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

// The reduced dialog previews only when the framework asks okay.

// Apply builds, clears both selections and the preview, and the dialog waits for new ends;
// Cancel after a preview leaves neither the preview nor a change of the model behind.
TEST_F(HealPath, ApplyClearsTheSelectionsAndCancelLeavesNoPreview) {
    makeGap();
    run([&](User& user) {
        healGap(user, HealPathSettingsUI::Direct);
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
        healGap(user, HealPathSettingsUI::XcYcZc);
        EXPECT_FALSE(host.display().previews().empty());
        return Press::Cancel;
    });
    EXPECT_TRUE(host.display().previews().empty());
    EXPECT_EQ(ModelChanges(model), "");
}
#endif

// A control point that cannot be made ends the apply with the dialog's error for it; failing
// before anything was built, it leaves the model as it was.
TEST_F(HealPath, AControlPointThatCannotBeMadeEndsTheApply) {
    makeGap();
    const auto model = fixtures::SnapshotModel();
    host.failures().failNext("Routing.ControlPointCollection.CreateControlPoint", 7);
    const Error::Exception e = healGapRaising(HealPathSettingsUI::XcYcZc);
    EXPECT_EQ(e.Stem(), "RoutingUI_HealPathUI");
    EXPECT_EQ(e.Line(), 646);
    EXPECT_EQ(e.Code(), 7);
    EXPECT_EQ(e.Message(), "Unable to create RCP at (100,0,0)");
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
// only where no elbow was placed, and it is the corner the preference record names.
TEST_F(HealPath, ElbowsBeforeCornersAtTheTurns) {
    struct Case {
        const char* name;
        bool elbowAsked, cornerAsked;
        const char* defaultElbow;
        ROUTE_corner_pref_s preference;
        bool elbow;
        int corner; // the corner code at the turn (300, 0, 0); -1 none
        // A bend's values: by ratio, its ratio, its radius, its bend table.
        bool byRatio = false;
        double ratio = 0.0, radius = 0.0;
        const char* table = "";
    };
    const ROUTE_corner_pref_s miter{1, false, 0.0, 0.0, ""};
    const int bend = Routing::BendCornerCode;
    const Case cases[] = {
        {"elbow and corner asked, an elbow to place", true, true, "elbow-90", miter, true, -1},
        {"elbow and corner asked, no elbow to place", true, true, "", miter, false, Routing::MiterCornerCode},
        {"only a corner asked", false, true, "elbow-90", miter, false, Routing::MiterCornerCode},
        {"a bend by radius", false, true, "", {0, false, 1.5, 40.0, ""}, false, bend, false, 0.0, 40.0},
        {"a bend by ratio", false, true, "", {0, true, 1.5, 40.0, ""}, false, bend, true, 1.5, 0.0},
        {"a bend by a table",
         false,
         true,
         "",
         {4, false, 0.0, 25.0, "STEEL"},
         false,
         bend,
         false,
         0.0,
         25.0,
         "STEEL"},
        {"the preference is no corner", false, true, "", {-1, false, 0.0, 0.0, ""}, false, -1},
        {"neither asked", false, false, "elbow-90", miter, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        host.pathCreation().setDefaultElbow(c.defaultElbow);
        host.pathPreferences().setCornerPreference(c.preference);
        from = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
        to = host.model().linearPath({{300, 100, 0}, {300, 200, 0}});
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
        tag_t corner = NULL_TAG;
        EXPECT_EQ(ROUTE_ask_tag_corner_info(turn, &code, &corner), c.corner != -1);
        if (c.corner != -1) {
            EXPECT_EQ(code, c.corner);
        }
        if (c.corner == Routing::BendCornerCode) {
            const auto* made = Geom::Find<Routing::OldBendCorner>(corner);
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->HasRatio(), c.byRatio);
            EXPECT_EQ(made->GetRatio(), c.ratio);
            EXPECT_EQ(made->GetRadius(), c.radius);
            EXPECT_EQ(made->BendTableName(), c.table);
        }
        // The straight ends of the new path get neither.
        EXPECT_EQ(host.healPath().elbowAt(from.end()), NULL_TAG);
    }
}

// Two positions that resolve to one control point make no segment between them.
TEST_F(HealPath, TwoPositionsOnOneControlPointMakeNoSegment) {
    from = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    to = host.model().extend(from.end(), {{100, 100, 0}});
    const std::size_t before = segmentCount();
    run([&](User& user) {
        user.ends(HealPathSettingsUI::Direct, from.segment(0), {90, 0, 0}, to.segment(0), {100, 10, 0});
        return Press::Ok;
    });
    EXPECT_EQ(controlPointPositions().size(), 2u);
    EXPECT_EQ(segmentCount(), before);
    EXPECT_EQ(host.journal().count("Routing.PathStockBuilder", "AssignStockToSegments"), 0u);
}

// Three picked ports are each healed with their own extension length (their back extension
// after a flip) unless "Override Individual Extensions" gives them all the Extension value.
TEST_F(HealPath, ThreePortsHealWithTheirOwnExtensionsUnlessOverridden) {
    struct Case {
        const char* name;
        bool override;
        bool reversed;
        std::vector<double> legs; // the Y of each port's extension leg end
    };
    const Case cases[] = {
        {"own extension lengths", false, false, {10, 120, 230}},
        {"own back extensions after a flip", false, true, {40, 150, 260}},
        {"the Extension value for all", true, false, {5, 105, 205}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        const std::vector<tag_t> ports = makePorts();
        run([&](User& user) {
            healToPorts(user, ports, c.override);
            // Several ports of different lengths show 0; the value stands here as the block holds it.
            if (c.override)
                dynamic_cast<UICOMP_linear_dim&>(user.end().child("m_extension").component())
                    .set_value(5.0, 0);
            if (c.reversed)
                user.end().set("m_reverse", true);
            EXPECT_TRUE(user.dlg.okay());
            EXPECT_EQ(previewsOf("polyline").size(), 3u);
            return Press::Ok;
        });
        const std::vector<Point3> asked = controlPointPositions();
        ASSERT_EQ(asked.size(), 9u) << "start, leg and port for each end";
        for (int i = 0; i < 3; ++i) {
            ExpectNear(asked[3 * i], {100, 0, 0});
            ExpectNear(asked[3 * i + 1], {300, c.legs[i], 0});
            ExpectNear(asked[3 * i + 2], {300, 100.0 * i, 0});
        }
    }
}

// An end the host finds no positions for at Apply, after the preview found them, is told to the
// user and skipped: the other ends are healed and the end's status is the answer.
TEST_F(HealPath, AnEndWithoutPositionsAtApplyIsSkippedAndItsStatusIsTheAnswer) {
    const std::vector<tag_t> ports = makePorts();
    const std::size_t before = segmentCount();
    int answer = 0;
    run([&](User& user) {
        healToPorts(user, ports, false);
        EXPECT_TRUE(user.dlg.okay());
        EXPECT_TRUE(host.messages().all().empty()) << "the preview found every end";
        hostsim::Failures::Script failure("ROUTE_ask_heal_pos", hostsim::Failures::Answer::Status,
                                          Routing::HealInvalidInputCode);
#ifdef VOXA_REDUCED_BUILD
        // The reduced dialog previews again when Apply asks whether it is allowed: the second
        // end's call of the apply comes after the three of that preview.
        failure.nth = 5;
#else
        failure.nth = 2; // the second end's
#endif
        host.failures().script(failure);
        answer = user.dlg.apply();
        return Press::Cancel;
    });
    EXPECT_EQ(answer, Routing::HealInvalidInputCode);
    EXPECT_EQ(routingErrors(), std::vector<std::string>{"Invalid input for the healing path"});
    // The first and the third end are healed, each through its leg; the second gets nothing.
    expectControlPointsAt(
        {{100, 0, 0}, {300, 10, 0}, {300, 0, 0}, {100, 0, 0}, {300, 230, 0}, {300, 200, 0}});
    EXPECT_EQ(segmentCount(), before + 4);
    EXPECT_TRUE(joined({300, 230, 0}, {300, 200, 0}));
    EXPECT_FALSE(joined({300, 120, 0}, {300, 100, 0}));
}

// A spline heals through the segment manager: it hands the heal-path data what the ends give,
// lays the stock on the new segment and releases the data. A spline the manager cannot make is
// told to the user and, since nothing was built, its status is the answer.
TEST_F(HealPath, ASplineHealsThroughTheSegmentManagerAndAFailureIsTheAnswer) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the segment is not made" : "the segment is made");
        hostsim::Host::reset();
        makeGap();
        if (fails)
            host.failures().failNext("Routing.SegmentManager.CreateHealSplineSegment", 1525210);
        const std::size_t before = segmentCount();
        const int answer = run([&](User& user) {
            healGap(user, HealPathSettingsUI::YcXcZc);
            user.splines();
            user.settings().child("m_splinePathSettings").child("m_createSplineByOption").choose(1);
            user.startExtension(10.0);
            return Press::Ok;
        });
        const auto data = host.journal().calls("Routing.HealPath", "SetHealPathData");
        ASSERT_EQ(data.size(), 1u);
        const std::vector<JAM::Value> expected{JAM::TagValue{std::get<JAM::TagValue>(data[0].args[0]).value},
                                               Point3{100, 0, 0},
                                               Point3{300, 100, 50},
                                               Vector3{1, 0, 0},
                                               Vector3{0, -1, 0},
                                               1.0,
                                               0.0,
                                               10.0,
                                               0.0,
                                               false,
                                               false,
                                               static_cast<long long>(HealPathSettingsUI::YcXcZc),
                                               1LL};
        EXPECT_EQ(data[0].args, expected);
        EXPECT_EQ(host.journal().count("Routing.HealPath", "Release"), 1u);
        EXPECT_EQ(host.journal().count("Routing.ControlPointCollection", "CreateControlPoint"), 0u);
        if (fails) {
            EXPECT_EQ(answer, 1525210);
            EXPECT_EQ(segmentCount(), before);
            ASSERT_FALSE(host.messages().all().empty());
            const auto& message = host.messages().all().back();
            EXPECT_EQ(message.title, "Heal Path Spline Creation");
            EXPECT_EQ(message.shown, "Error creating spline\nUnknown error 1525210");
            EXPECT_EQ(host.journal().count("Routing.PathStockBuilder", "AssignStockToSegments"), 0u);
        } else {
            EXPECT_EQ(answer, UIFW_ACCEPTED);
            EXPECT_EQ(segmentCount(), before + 2) << "the start's straight leg and the spline";
            const auto stock = host.journal().calls("Routing.PathStockBuilder", "AssignStockToSegments");
            ASSERT_EQ(stock.size(), 1u);
            const auto made = host.journal().calls("Routing.SegmentManager", "CreateHealSplineSegment");
            EXPECT_EQ(std::get<std::vector<tag_t>>(stock[0].args[2]),
                      std::vector<tag_t>{std::get<JAM::TagValue>(made[0].results[0]).value});
        }
    }
}

#ifndef VOXA_REDUCED_BUILD
// The reduced dialog makes and drives its linear path builder through the host's direct functions.

// Under the constraint solver the lines go through a linear path builder of their own: a
// control point per position, the first on the start and the last on the end, one commit, and
// the builder's own stock builder and settings are put back before it is destroyed.
TEST_F(HealPath, ConstraintSolverLinesGoThroughALinearPathBuilder) {
    makeGap();
    host.healPath().setConstraintSolverActive(host.model().workPart(), true);
    const std::size_t before = segmentCount();
    run([&](User& user) {
        healGap(user, HealPathSettingsUI::XcYcZc);
        return Press::Ok;
    });
    const auto defined = host.journal().calls("Routing.LinearPathBuilder", "SetControlPointDefiningObject");
    ASSERT_EQ(defined.size(), 4u);
    const std::vector<tag_t> objects{from.segment(0), NULL_TAG, NULL_TAG, to.segment(0)};
    for (std::size_t i = 0; i < defined.size(); ++i)
        EXPECT_EQ(std::get<JAM::TagValue>(defined[i].args[3]).value, objects[i]) << i;
    EXPECT_EQ(host.journal().count("Routing.LinearPathBuilder", "AddPreviewControlPoint"), 4u);
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 1u);
    EXPECT_EQ(host.journal().count("Builder", "Destroy"), 1u);
    const auto stock = host.journal().calls("Routing.LinearPathBuilder", "SetPathStockBuilder");
    ASSERT_EQ(stock.size(), 2u);
    EXPECT_NE(std::get<JAM::TagValue>(stock[0].args[1]).value, NULL_TAG);
    EXPECT_EQ(std::get<JAM::TagValue>(stock[1].args[1]).value, NULL_TAG) << "its own, none, put back";
    EXPECT_EQ(host.journal().calls("Routing.LinearPathBuilder", "SetLinearPathSettings").size(), 2u);
    EXPECT_EQ(segmentCount(), before + 3);
    EXPECT_EQ(host.journal().count("Routing.ControlPointCollection", "CreateControlPoint"), 0u);
}

// An error while the constraint-solver lines are made is raised on from the dialog's place for
// it, after the builder's attachments are put back and the builder is destroyed with the control
// points it previewed: nothing half-made stays.
TEST_F(HealPath, AConstraintSolverLinesFailureLeavesNothingHalfMade) {
    struct Case {
        const char* name;
        const char* call;
        int nth; // the call that fails
        int line, code;
        const char* message;
    };
    const Case cases[] = {
        {"the commit", "Builder.Commit", 1, 1172, 7, "Commit failed"},
        {"the second control point", "Routing.LinearPathBuilder.SetControlPointDefiningObject", 2, 1172, 7,
         "Set control point defining object failed"},
        {"no builder", "Routing.RouteManager.CreateLinearPathBuilder", 1, 1131, 1525296,
         "Failed to create LinearPathBuilder."},
        {"its stock builder not told", "Routing.LinearPathBuilder.AskPathStockBuilder", 1, 1172, 7,
         "Ask path stock builder failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        makeGap();
        host.healPath().setConstraintSolverActive(host.model().workPart(), true);
        const auto model = fixtures::SnapshotModel();
        hostsim::Failures::Script failure(c.call, hostsim::Failures::Answer::Status, 7);
        failure.nth = c.nth;
        host.failures().script(failure);
        const Error::Exception e = healGapRaising(HealPathSettingsUI::XcYcZc);
        EXPECT_EQ(e.Stem(), "RoutingUI_HealPathUI");
        EXPECT_EQ(e.Line(), c.line);
        EXPECT_EQ(e.Code(), c.code);
        EXPECT_EQ(e.Message(), c.message);
        EXPECT_EQ(ModelChanges(model), "");
        if (c.line == 1172) {
            EXPECT_EQ(host.journal().count("Builder", "Destroy"), 1u);
            const auto stock = host.journal().calls("Routing.LinearPathBuilder", "SetPathStockBuilder");
            ASSERT_FALSE(stock.empty());
            EXPECT_EQ(std::get<JAM::TagValue>(stock.back().args[1]).value, NULL_TAG);
        }
    }
}

// A linear path builder that comes with a stock builder and settings of its own gets exactly those
// back before it is destroyed, whether its commit succeeds or fails; what it was not yet asked for
// when a step failed is put back as none, and nothing half-made stays.
TEST_F(HealPath, ConstraintSolverLinesPutTheBuildersOwnAttachmentsBackBeforeItIsDestroyed) {
    struct Case {
        const char* name;
        const char* failing;        // the call that fails, or null
        bool ownStock, ownSettings; // put back as the builder's own, or as none
    };
    const Case cases[] = {
        {"the lines are made", nullptr, true, true},
        {"the commit fails", "Builder.Commit", true, true},
        {"its stock builder not told", "Routing.LinearPathBuilder.AskPathStockBuilder", false, false},
        {"its settings not told", "Routing.LinearPathBuilder.AskLinearPathSettings", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        makeGap();
        host.healPath().setConstraintSolverActive(host.model().workPart(), true);
        const tag_t ownStock = host.pathCreation().stockBuilder()->Tag();
        const tag_t ownSettings = host.pathCreation().settings()->Tag();
        host.pathCreation().attachToNewBuilders(
            dynamic_cast<Routing::PathStockBuilder*>(TAG_ask_pointer_of_tag(ownStock)),
            dynamic_cast<Routing::LinearPathSettings*>(TAG_ask_pointer_of_tag(ownSettings)));
        const std::size_t before = segmentCount();
        const auto model = fixtures::SnapshotModel();
        if (c.failing) {
            host.failures().failNext(c.failing, 7);
            const Error::Exception e = healGapRaising(HealPathSettingsUI::XcYcZc);
            EXPECT_EQ(e.Line(), 1172);
            EXPECT_EQ(e.Code(), 7);
            EXPECT_EQ(ModelChanges(model), "");
        } else {
            EXPECT_EQ(run([&](User& user) {
                          healGap(user, HealPathSettingsUI::XcYcZc);
                          return Press::Ok;
                      }),
                      UIFW_ACCEPTED);
            EXPECT_EQ(segmentCount(), before + 3);
        }
        // The last attachments the builder is given before it goes, in the journal's order.
        const std::vector<JAM::Call>& calls = host.journal().calls();
        const auto destroyed = std::find_if(calls.begin(), calls.end(), [](const JAM::Call& call) {
            return call.interfaceName == "Builder" && call.operation == "Destroy";
        });
        ASSERT_NE(destroyed, calls.end());
        const auto lastBefore = [&](const char* operation) {
            tag_t given = NULL_TAG;
            int seen = 0;
            for (auto call = calls.begin(); call != destroyed; ++call) {
                if (call->interfaceName == "Routing.LinearPathBuilder" && call->operation == operation) {
                    given = std::get<JAM::TagValue>(call->args[1]).value;
                    ++seen;
                }
            }
            EXPECT_GE(seen, 1) << operation;
            return given;
        };
        EXPECT_EQ(lastBefore("SetPathStockBuilder"), c.ownStock ? ownStock : NULL_TAG);
        EXPECT_EQ(lastBefore("SetLinearPathSettings"), c.ownSettings ? ownSettings : NULL_TAG);
        EXPECT_EQ(host.journal().count("Builder", "Destroy"), 1u);
        EXPECT_EQ(std::count_if(destroyed + 1, calls.end(),
                                [](const JAM::Call& call) {
                                    return call.interfaceName == "Routing.LinearPathBuilder" &&
                                           call.operation.rfind("Set", 0) == 0;
                                }),
                  0)
            << "nothing is set on a destroyed builder";
    }
}

// The reduced dialog builds every spline through the segment manager.

// Under the constraint solver a spline goes through a spline path builder: the inner ends of the
// extension legs are no defining points, the legs are the builder's extensions at its first and
// last points, a port start is locked by the solver; with two positions there are no legs.
TEST_F(HealPath, ConstraintSolverSplineLocksExtendsAndAddsItsDefiningPoints) {
    for (const bool legs : {true, false}) {
        SCOPED_TRACE(legs ? "with extension legs" : "two positions");
        hostsim::Host::reset();
        const tag_t port = host.model().port({100, 0, 0}, {1, 0, 0});
        host.model().setPortExtensions(port, legs ? 10.0 : 0.0, 0.0);
        to = host.model().linearPath({{300, 100, 50}, {300, 200, 50}});
        host.healPath().setConstraintSolverActive(host.model().workPart(), true);
        run([&](User& user) {
            user.multipleEnds(false);
            user.lines();
            user.method(legs ? HealPathSettingsUI::XcYcZc : HealPathSettingsUI::Direct);
            user.pickStart(port);
            user.pickEnd(to.segment(0), {300, 110, 50});
            user.endExtension(legs ? 20.0 : 0.0);
            user.splines();
            user.settings().child("m_splinePathSettings").child("m_createSplineByOption").choose(0);
            user.settings().child("m_splinePathSettings").child("m_lockToSelectedObject").toggle(true);
            return Press::Ok;
        });
        std::vector<Point3> points;
        for (const auto& call : host.journal().calls("Routing.SplinePathBuilder", "AddSplinePosition"))
            points.push_back(std::get<Point3>(call.args[1]));
        const std::vector<Point3> expected =
            legs ? std::vector<Point3>{{100, 0, 0}, {300, 0, 0}, {300, 80, 0}, {300, 100, 50}}
                 : std::vector<Point3>{{100, 0, 0}, {300, 100, 50}};
        ASSERT_EQ(points.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            ExpectNear(points[i], expected[i]);
        const auto extensions = host.journal().calls("Routing.SplinePathBuilder", "SetSplinePointExtension");
        std::vector<std::string> texts;
        for (const auto& call : host.journal().calls("ExpressionCollection", "CreateExpression"))
            texts.push_back(std::get<std::string>(call.args[1]));
        if (legs) {
            ASSERT_EQ(extensions.size(), 2u);
            EXPECT_EQ(std::get<long long>(extensions[0].args[1]), 0);
            EXPECT_EQ(std::get<long long>(extensions[1].args[1]), 3);
            // The start's leg goes forward by its Extension, the end's back by its own.
            EXPECT_EQ(texts, (std::vector<std::string>{"10", "0", "20", "0"}));
        } else {
            EXPECT_TRUE(extensions.empty());
            EXPECT_TRUE(texts.empty());
        }
        const auto method = host.journal().calls("Routing.SplinePathBuilder", "SetSplineMethod");
        ASSERT_EQ(method.size(), 1u);
        EXPECT_EQ(std::get<long long>(method[0].args[1]), 1) << "By Points";
        ASSERT_EQ(host.healPath().solverLocks().size(), 1u);
        EXPECT_EQ(host.healPath().solverLocks()[0].object, port);
        EXPECT_FALSE(host.healPath().solverLocks()[0].fixed);
        EXPECT_EQ(host.journal().count("Routing.ControlPoint", "AttachToObject"), 0u)
            << "a segment end is not";
        EXPECT_EQ(host.journal().count("Routing.SplinePathBuilder", "SetSplineLockToSelected"), 1u);
        EXPECT_EQ(host.journal().count("Builder", "Destroy"), 1u);
        EXPECT_EQ(host.journal().count("Routing.PathStockBuilder", "AssignStockToSegments"), 1u);
    }
}
#endif

// Whether the stock and settings groups were expanded at the last Apply is how the next Heal Path
// opens them.
TEST_F(HealPath, TheNextHealPathOpensTheGroupsAsTheLastApplyLeftThem) {
    makeGap();
    for (const bool expanded : {true, false}) {
        SCOPED_TRACE(expanded ? "expanded" : "collapsed");
        run([&](User& user) {
            healGap(user, HealPathSettingsUI::Direct);
            user.heal().GetPathStockPreference()->set_group_expanded_state(expanded);
            user.heal().GetHealPathSettings()->set_group_expanded_state(!expanded);
            return Press::Ok;
        });
        run([&](User& user) {
#ifndef VOXA_REDUCED_BUILD // the reduced dialog leaves the stock block as it opens
            EXPECT_EQ(user.heal().GetPathStockPreference()->ask_group_expanded_state(), expanded);
#endif
            EXPECT_EQ(user.heal().GetHealPathSettings()->ask_group_expanded_state(), !expanded);
            EXPECT_FALSE(user.heal().ask_reset_visibility());
            return Press::Cancel;
        });
    }
}

// A host step that fails after the path was begun is not passed over as if it had succeeded:
// the apply ends with the host's error for it, and what was built before stays.
TEST_F(HealPath, AFailedHostStepOfTheLinesEndsTheApplyWithItsError) {
    struct Case {
        const char* call;
        const char* message;
        std::size_t built; // the segments that stay
    };
    const Case cases[] = {
        {"CP__create_segment_thru_rcps", "Create segment failed", 0},
        {"Routing.PathStockBuilder.AssignStockToSegments", "Assign stock failed", 1},
        {"Routing.RouteManager.UpdateSegmentStock", "Update segment stock failed", 1},
        {"JAUTL_ROUTING_CORNER_assign", "Assign corner failed", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        hostsim::Host::reset();
        makeGap();
        const std::size_t before = segmentCount();
        host.failures().failNext(c.call, 7);
        const Error::Exception e = healGapRaising(HealPathSettingsUI::XcYcZc, false, [](User& user) {
            user.lineSetting("assignDefaultCorner", true);
        });
        EXPECT_EQ(e.Stem(), "RoutingUI_HealPathUI");
        EXPECT_EQ(e.Code(), 7);
        EXPECT_EQ(e.Message(), c.message);
        EXPECT_TRUE(host.display().previews().empty());
        // The first leg is the one under way; the apply goes no further than it.
        EXPECT_EQ(segmentCount(), before + c.built);
        EXPECT_EQ(joined({100, 0, 0}, {300, 0, 0}), c.built == 1);
        EXPECT_EQ(controlPointPositions().size(), 2u) << "no control point past the failed step";
    }
}

#ifndef VOXA_REDUCED_BUILD
// The spline path builder of the constraint solver is checked when made and destroyed on every
// way out, so that a failed commit leaves neither the builder nor a half-made spline.
TEST_F(HealPath, AConstraintSolverSplineFailureLeavesNoBuilderBehind) {
    struct Case {
        const char* call;
        const char* message;
        std::size_t destroyed;
    };
    const Case cases[] = {
        {"Routing.RouteManager.CreateSplinePathBuilder", "Create SplinePathBuilder failed", 0},
        {"Builder.Commit", "Commit failed", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        hostsim::Host::reset();
        makeGap();
        host.healPath().setConstraintSolverActive(host.model().workPart(), true);
        const auto model = fixtures::SnapshotModel();
        host.failures().failNext(c.call, 7);
        const Error::Exception e = healGapRaising(HealPathSettingsUI::XcYcZc, true);
        EXPECT_EQ(e.Code(), 7);
        EXPECT_EQ(e.Message(), c.message);
        EXPECT_EQ(host.journal().count("Builder", "Destroy"), c.destroyed);
        EXPECT_EQ(ModelChanges(model), "");
    }
}

// A constraint-solver spline whose commit fails after its extensions, directions and solver lock
// were made leaves the model exactly as the dialog found it at OK: host objects included, no lock
// left against a control point the builder deleted.
TEST_F(HealPath, AFailedConstraintSolverSplineTakesBackItsExtensionsAndLocks) {
    const tag_t port = host.model().port({100, 0, 0}, {1, 0, 0});
    host.model().setPortExtensions(port, 10.0, 0.0);
    to = host.model().linearPath({{300, 100, 50}, {300, 200, 50}});
    host.healPath().setConstraintSolverActive(host.model().workPart(), true);
    fixtures::ModelSnapshot atOk;
    EXPECT_THROW(
        run([&](User& user) {
            user.multipleEnds(false);
            user.lines();
            user.method(HealPathSettingsUI::XcYcZc);
            user.pickStart(port);
            user.pickEnd(to.segment(0), {300, 110, 50});
            user.endExtension(20.0);
            user.splines();
            user.settings().child("m_splinePathSettings").child("m_lockToSelectedObject").toggle(true);
            atOk = fixtures::SnapshotModel();
            host.failures().failNext("Builder.Commit", 7);
            return Press::Ok;
        }),
        Error::Exception);
    ASSERT_EQ(host.journal().count("Routing.SplinePathBuilder", "SetSplinePointExtension"), 2u);
    ASSERT_EQ(host.journal().count("DirectionCollection", "CreateFixedDirection"), 2u);
    // The dialog's own objects go with it; nothing else may differ.
    std::string changes, line;
    std::istringstream lines(fixtures::SnapshotDifference(atOk, fixtures::SnapshotModel()));
    while (std::getline(lines, line)) {
        if (line.rfind("gone ", 0) != 0 || line.find(": host object") == std::string::npos)
            changes += line + "\n";
    }
    EXPECT_EQ(changes, "");
    EXPECT_TRUE(host.healPath().solverLocks().empty());
}
#endif

// The heal-path data object is released even when the spline made from it fails afterwards.
TEST_F(HealPath, TheHealPathDataIsReleasedWhenTheSplinesStockFails) {
    for (const char* call :
         {"Routing.PathStockBuilder.AssignStockToSegments", "Routing.RouteManager.UpdateSegmentStock"}) {
        SCOPED_TRACE(call);
        hostsim::Host::reset();
        makeGap();
        host.failures().failNext(call, 7);
        const Error::Exception e = healGapRaising(HealPathSettingsUI::XcYcZc, true);
        EXPECT_EQ(e.Code(), 7);
        EXPECT_EQ(host.journal().count("Routing.SegmentManager", "CreateHealPathData"), 1u);
        EXPECT_EQ(host.journal().count("Routing.HealPath", "Release"), 1u);
    }
}

#ifndef VOXA_REDUCED_BUILD
// The reduced dialog previews only when the framework asks okay.

// A dialog the framework ends without Cancel (an error in the session) takes its preview along.
TEST_F(HealPath, TheFrameworkEndingTheDialogRemovesItsPreview) {
    makeGap();
    EXPECT_THROW(run([&](User& user) -> Press {
                     healGap(user, HealPathSettingsUI::Direct);
                     EXPECT_EQ(previewsOf("polyline").size(), 1u);
                     ERROR_raise("session", 1, 3, "interrupted");
                 }),
                 Error::Exception);
    EXPECT_TRUE(host.display().previews().empty());
}
#endif

// With "Intersection" the host adjusts the corner for the two end objects: a port end is reached
// along its alignment, so the corner of skew tangents moves onto the port's line.
TEST_F(HealPath, AnIntersectionCornerMovesOntoAnEndPortsAlignment) {
    from = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    const tag_t port = host.model().port({300, 100, 50}, {0, -1, 0});
    host.model().setPortExtensions(port, 0.0, 0.0);
    run([&](User& user) {
        user.ends(HealPathSettingsUI::Intersection, from.segment(0), {90, 0, 0}, port, {});
        return Press::Ok;
    });
    const std::vector<Point3> asked = controlPointPositions();
    ASSERT_EQ(asked.size(), 3u);
    ExpectNear(asked[1], {300, 0, 50});
    EXPECT_TRUE(joined({300, 0, 50}, {300, 100, 50}));
}

#ifndef VOXA_REDUCED_BUILD
// The reduced dialog builds every spline through the segment manager.

// A constraint-solver spline ending on a circle extends along the circle's axis, turned round
// when the end's direction was flipped against the circle's normal; a circular edge of a solid
// body extends along its axis; an arc short of a full circle has no axis, so the end gets no
// extension at all.
TEST_F(HealPath, AConstraintSolverSplineExtendsACircularEndAlongItsAxis) {
    struct Case {
        const char* name;
        double sweep;                // of the curve, from angle 0
        bool edge;                   // of a solid body
        bool flipped;                // the end's direction turned against the curve's normal
        std::optional<Vector3> axis; // of the end's extension, or none
    };
    const Case cases[] = {
        {"a circle", 2.0 * Math::Pi, false, false, Vector3{0, 0, 1}},
        {"a circle flipped against its normal", 2.0 * Math::Pi, false, true, Vector3{0, 0, -1}},
        {"a circular edge of a body", 2.0 * Math::Pi, true, false, Vector3{0, 0, 1}},
        {"a half arc", Math::Pi, false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        from = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
        const tag_t work = host.model().workPart();
        const tag_t curve = host.geometry().arc({300, 100, 50}, 10, 0.0, c.sweep, {0, 0, 1}, work);
        if (c.edge)
            host.geometry().body({}, {curve}, false, work);
        host.healPath().setConstraintSolverActive(work, true);
        splineToCircle(curve, c.flipped);
        const auto directions = host.journal().calls("DirectionCollection", "CreateAxisDirection");
        const auto extensions = host.journal().calls("Routing.SplinePathBuilder", "SetSplinePointExtension");
        EXPECT_EQ(host.journal().count("Builder", "Commit"), 1u) << "the spline is made either way";
        EXPECT_EQ(host.journal().count("DirectionCollection", "CreateFixedDirection"), 0u);
        if (!c.axis) {
            EXPECT_TRUE(directions.empty());
            EXPECT_TRUE(extensions.empty());
            continue;
        }
        ASSERT_EQ(directions.size(), 1u);
        EXPECT_EQ(std::get<JAM::TagValue>(directions[0].args[1]).value, curve) << "defined on the curve";
        ASSERT_EQ(extensions.size(), 1u);
        EXPECT_EQ(std::get<JAM::TagValue>(extensions[0].args[2]).value,
                  std::get<JAM::TagValue>(directions[0].results[0]).value);
        const auto* direction =
            Geom::Find<Geom::Direction>(std::get<JAM::TagValue>(extensions[0].args[2]).value);
        ASSERT_NE(direction, nullptr);
        ExpectNear(direction->Origin(), {300, 100, 50});
        const Vector3 axis = Math::Unit(direction->Vector());
        ExpectNear({axis.x, axis.y, axis.z}, {c.axis->x, c.axis->y, c.axis->z});
    }
}

// Locked to the selected objects, a constraint-solver spline locks a port end through the solver
// and attaches an end that is neither a segment nor a port (a circle here) to its end control
// point, at either end; not locked, it neither locks nor attaches nor tells the builder to lock.
TEST_F(HealPath, AConstraintSolverSplineAttachesEndsThatAreNoSegmentOrPortOnlyWhenLocked) {
    struct Case {
        const char* name;
        bool circleFirst; // the circle is the start and the port the end, or the other way round
        bool lock;
    };
    const Case cases[] = {
        {"a port start, a circle end", false, true},
        {"a circle start, a port end", true, true},
        {"not locked", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        const tag_t work = host.model().workPart();
        const tag_t port = host.model().port({100, 0, 0}, {1, 0, 0});
        host.model().setPortExtensions(port, 0.0, 0.0);
        const tag_t circle = host.geometry().circle({300, 100, 50}, 10, {0, 0, 1}, work);
        host.healPath().setConstraintSolverActive(work, true);
        run([&](User& user) {
            user.multipleEnds(false);
            user.lines();
            user.method(HealPathSettingsUI::Direct);
            if (c.circleFirst) {
                user.pickStart(circle, {310, 100, 50});
                user.pickEnd(port);
            } else {
                user.pickStart(port);
                user.pickEnd(circle, {310, 100, 50});
            }
            user.startExtension(0.0);
            user.endExtension(0.0);
            user.splines();
            user.settings().child("m_splinePathSettings").child("m_lockToSelectedObject").toggle(c.lock);
            return Press::Ok;
        });
        EXPECT_EQ(host.journal().count("Builder", "Commit"), 1u);
        const auto ends = host.journal().calls("Routing.SplinePathBuilder", "AskSplineEndControlPoints");
        const auto attached = host.journal().calls("Routing.ControlPoint", "AttachToObject");
        const auto& locks = host.healPath().solverLocks();
        EXPECT_EQ(host.journal().count("Routing.SplinePathBuilder", "SetSplineLockToSelected"),
                  c.lock ? 1u : 0u);
        if (!c.lock) {
            EXPECT_TRUE(ends.empty());
            EXPECT_TRUE(attached.empty());
            EXPECT_TRUE(locks.empty());
            continue;
        }
        ASSERT_EQ(ends.size(), 1u);
        const tag_t circlePoint = std::get<JAM::TagValue>(ends[0].results[c.circleFirst ? 0 : 1]).value;
        ASSERT_EQ(attached.size(), 1u);
        EXPECT_EQ(std::get<JAM::TagValue>(attached[0].args[0]).value, circlePoint);
        EXPECT_EQ(std::get<JAM::TagValue>(attached[0].args[1]).value, circle);
        ASSERT_EQ(locks.size(), 1u);
        EXPECT_EQ(locks[0].object, port);
        EXPECT_FALSE(locks[0].fixed);
    }
}

// A constraint-solver spline ending on a port of a component defines its end extension on the
// port's prototype, with the component's transform made for it; a fixed direction, which no
// transform moves, is the extension's as it was made: where the end lies in the work part, not
// where the port stands in its own part.
TEST_F(HealPath, AConstraintSolverSplineExtendsAnEndInAComponentOnItsPrototype) {
    from = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    const tag_t work = host.model().workPart();
    const tag_t flange = host.model().part("flange");
    const Math::Transform placement{Math::Matrix3::Rotation({0, 0, 1}, Math::Pi / 2), {300, 100, 50}};
    const tag_t component = host.model().component(flange, NULL_TAG, placement);
    const tag_t port =
        host.model().occurrence(host.model().port({0, 0, 0}, {-1, 0, 0}, NULL_TAG, flange), component);
    host.model().setPortExtensions(port, 0.0, 0.0);
    host.healPath().setConstraintSolverActive(work, true);
    run([&](User& user) {
        user.legsToOneEnd(from.segment(0), {90, 0, 0}, port, {}, 20.0);
        user.splines();
        return Press::Ok;
    });
    const auto xforms = host.journal().calls("XformCollection", "CreateOccurrenceXform");
    ASSERT_EQ(xforms.size(), 1u);
    EXPECT_EQ(std::get<JAM::TagValue>(xforms[0].args[1]).value, component) << "the port's component";
    const auto fixed = host.journal().calls("DirectionCollection", "CreateFixedDirection");
    ASSERT_EQ(fixed.size(), 1u);
    ExpectNear(std::get<Point3>(fixed[0].args[1]), {300, 100, 50});
    const Vector3 along = std::get<Vector3>(fixed[0].args[2]);
    ExpectNear({along.x, along.y, along.z}, {0, -1, 0});
    EXPECT_EQ(host.journal().count("DirectionCollection", "CreateTransformedDirection"), 0u);
    const auto extensions = host.journal().calls("Routing.SplinePathBuilder", "SetSplinePointExtension");
    ASSERT_EQ(extensions.size(), 1u);
    EXPECT_EQ(std::get<JAM::TagValue>(extensions[0].args[2]).value,
              std::get<JAM::TagValue>(fixed[0].results[0]).value);
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 1u);
}

// A constraint-solver spline ending on a circle or circular edge of a component placed turned
// and moved extends along the axis where the component shows it: the direction is made on the
// prototype's axis and moved by the component's transform, its sense judged against the end's
// direction in the work part.
TEST_F(HealPath, AConstraintSolverSplineExtendsACircularEndInAComponentAlongItsAxisInTheWorkPart) {
    struct Case {
        const char* name;
        bool edge;    // of a solid body
        bool flipped; // the end's direction turned against the curve's normal
        Vector3 axis; // of the end's extension in the work part
    };
    const Case cases[] = {
        {"a circle", false, false, {0, -1, 0}},
        {"a circle flipped against its normal", false, true, {0, 1, 0}},
        {"a circular edge of a body", true, false, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        from = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
        const tag_t work = host.model().workPart();
        const tag_t bracket = host.model().part("bracket");
        // Turned a quarter about X (its Z axis along -Y) and moved to (300, 100, 50).
        const Math::Transform placement{Math::Matrix3::Rotation({1, 0, 0}, Math::Pi / 2), {300, 100, 50}};
        const tag_t component = host.model().component(bracket, NULL_TAG, placement);
        const tag_t prototype = host.geometry().circle({0, 0, 0}, 10, {0, 0, 1}, bracket);
        if (c.edge)
            host.geometry().body({}, {prototype}, false, bracket);
        const tag_t curve = host.model().occurrence(prototype, component);
        host.healPath().setConstraintSolverActive(work, true);
        splineToCircle(curve, c.flipped);
        EXPECT_EQ(host.journal().count("Builder", "Commit"), 1u);
        const auto xforms = host.journal().calls("XformCollection", "CreateOccurrenceXform");
        ASSERT_EQ(xforms.size(), 1u);
        EXPECT_EQ(std::get<JAM::TagValue>(xforms[0].args[1]).value, component);
        const auto extensions = host.journal().calls("Routing.SplinePathBuilder", "SetSplinePointExtension");
        ASSERT_EQ(extensions.size(), 1u);
        const auto* direction =
            Geom::Find<Geom::Direction>(std::get<JAM::TagValue>(extensions[0].args[2]).value);
        ASSERT_NE(direction, nullptr);
        ExpectNear(direction->Origin(), {300, 100, 50});
        const Vector3 axis = Math::Unit(direction->Vector());
        ExpectNear({axis.x, axis.y, axis.z}, {c.axis.x, c.axis.y, c.axis.z});
    }
}

// Locked to the selected objects, a stock port (here of a stock in a component) is not locked
// through the solver as a component's own port is: its end control point is attached to it.
TEST_F(HealPath, AConstraintSolverSplineAttachesAStockPortEndInsteadOfLockingIt) {
    const tag_t pipe = host.model().part("pipe");
    const hostsim::Path stocked = host.model().linearPath({{0, 0, 0}, {100, 0, 0}}, pipe);
    const tag_t prototype = host.model().stockPorts(host.model().stock({stocked.segment(0)})).back();
    const tag_t stockPort = host.model().occurrence(prototype, host.model().component(pipe));
    ASSERT_TRUE(ROUTE_is_port_stock_port(stockPort));
    const tag_t work = host.model().workPart();
    const tag_t circle = host.geometry().circle({300, 100, 50}, 10, {0, 0, 1}, work);
    host.healPath().setConstraintSolverActive(work, true);
    run([&](User& user) {
        user.multipleEnds(false);
        user.lines();
        user.method(HealPathSettingsUI::Direct);
        user.pickStart(stockPort);
        user.pickEnd(circle, {310, 100, 50});
        user.startExtension(0.0);
        user.endExtension(0.0);
        user.splines();
        user.settings().child("m_splinePathSettings").child("m_lockToSelectedObject").toggle(true);
        return Press::Ok;
    });
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 1u);
    const auto ends = host.journal().calls("Routing.SplinePathBuilder", "AskSplineEndControlPoints");
    ASSERT_EQ(ends.size(), 1u);
    const auto attached = host.journal().calls("Routing.ControlPoint", "AttachToObject");
    ASSERT_EQ(attached.size(), 2u);
    EXPECT_EQ(std::get<JAM::TagValue>(attached[0].args[0]).value,
              std::get<JAM::TagValue>(ends[0].results[0]).value);
    EXPECT_EQ(std::get<JAM::TagValue>(attached[0].args[1]).value, ROUTE_ask_object_in_work(stockPort));
    EXPECT_EQ(std::get<JAM::TagValue>(attached[1].args[1]).value, circle);
    EXPECT_TRUE(host.healPath().solverLocks().empty()) << "no solver lock for a stock port";
}

// The reduced dialog configures neither the stock block nor the ends' curve type at opening, and
// its update only passes the curve type on.

// At opening the stock block offers no "Default Stock" and specifies stock items, and both end
// blocks know the curve type the settings open with (the one kept from the last Heal Path);
// a change of "Generate" reaches both, and picking the start makes it the stock builder's start.
TEST_F(HealPath, TheBlocksAreSetUpAtOpeningAndFollowTheCurveTypeAndTheStart) {
    makeGap();
    const auto curveTypes = [](User& user) {
        return std::vector<int>{user.heal().GetStartOfPath()->GetCurveSettingsType(),
                                user.heal().GetEndOfPath()->GetCurveSettingsType()};
    };
    for (const int kept : {HealPathSettingsUI::Splines, HealPathSettingsUI::Lines}) {
        SCOPED_TRACE(kept);
        run([&](User& user) -> Press {
            user.settings().child("m_generateCurveType").choose(kept);
            return Press::Cancel;
        });
        run([&](User& user) -> Press {
            PathStockPreference* stock = user.heal().GetPathStockPreference();
            auto& methods = dynamic_cast<UICOMP_enum&>(
                user.dlg.child("m_pathStockPreference").child("m_assignStockMethod").component());
            EXPECT_GT(methods.ask_num_options(), PathStockPreference::DefaultStock);
            for (int i = 0; i < methods.ask_num_options(); ++i) {
                EXPECT_EQ(methods.ask_option_visibility(i), i != PathStockPreference::DefaultStock)
                    << "option " << i;
            }
            EXPECT_EQ(stock->GetSpecifyItemModeValue(), kStockItemMode);
            EXPECT_EQ(user.heal().GetHealPathSettings()->GetCurveType(), kept);
            EXPECT_EQ(curveTypes(user), std::vector<int>(2, kept));
            const int other =
                kept == HealPathSettingsUI::Lines ? HealPathSettingsUI::Splines : HealPathSettingsUI::Lines;
            user.settings().child("m_generateCurveType").choose(other);
            EXPECT_EQ(curveTypes(user), std::vector<int>(2, other));

            const auto told = host.journal().count("Routing.PathStockBuilder", "SetStartObject");
            user.pickStart(from.segment(0), {90, 0, 0});
            EXPECT_EQ(host.journal().count("Routing.PathStockBuilder", "SetStartObject"), told + 1);
            EXPECT_EQ(stock->GetRoutingBuilder()->GetStartObject(), from.segment(0));
            return Press::Cancel;
        });
    }
}
#endif

// A segment healed in a logical part shows its end control points again, and is drawn in line
// font 1 once stock is laid on it; elsewhere only the segment itself is shown again.
TEST_F(HealPath, ASegmentInALogicalPartRedisplaysItsEndsAndTakesTheLineFontOfItsStock) {
    struct Case {
        const char* name;
        bool logical;
        bool stock;
        int lineFont;
    };
    const Case cases[] = {
#ifdef VOXA_REDUCED_BUILD
        // The reduced dialog hands the stock builder no start object: "Start Object" lays none.
        {"a logical part, with stock", true, true, 0},
#else
        {"a logical part, with stock", true, true, 1},
#endif
        {"a logical part, no stock", true, false, 0},
        {"not a logical part, with stock", false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        makeGap();
        // Stock like the start's, not a reservation of space, is what the line font is for.
        host.model().stock({from.segment(0)});
        host.healPath().setLogicalPart(host.model().workPart(), c.logical);
        run([&](User& user) {
            healGap(user, HealPathSettingsUI::Direct);
            if (c.stock)
#ifdef VOXA_REDUCED_BUILD
                user.dlg.child("m_pathStockPreference")
                    .child("m_assignStock")
                    .choose(PathStockPreference::kAssignStartObject);
#else
                user.dlg.child("m_pathStockPreference")
                    .child("m_assignStockMethod")
                    .choose(PathStockPreference::StartObject);
#endif
            return Press::Ok;
        });
        tag_t made = NULL_TAG;
        for (const auto& [segment, data] : host::routing().segments) {
            if (data.ends[0] == from.end() && data.ends[1] == to.start())
                made = segment;
        }
        ASSERT_NE(made, NULL_TAG);
        EXPECT_EQ(host.healPath().lineFont(made), c.lineFont);
        EXPECT_EQ(host.healPath().redisplays(made), 1);
        for (const tag_t end : {from.end(), to.start()})
            EXPECT_EQ(host.healPath().redisplays(end), c.logical ? 1 : 0) << "end " << end;
    }
}

namespace {

constexpr const char* kIndividuallyPositioned =
    "Selected object is in an Individually Positioned component.  This will cause inconsistent update "
    "behavior.  Change the component arrangement positioning to Same Position in All.";

// A component of a flange part with two ports, placed the same in every arrangement or
// individually positioned: the occurrences of the two ports in it.
struct Flange {
    tag_t component = NULL_TAG;
    std::vector<tag_t> ports;
};

Flange MakeFlange(hostsim::Host& host, bool individuallyPositioned, double y) {
    const tag_t part = host.model().part("flange");
    const std::vector<tag_t> ports = {host.model().port({0, y, 0}, {-1, 0, 0}, NULL_TAG, part),
                                      host.model().port({20, y, 0}, {1, 0, 0}, NULL_TAG, part)};
    Flange flange;
    flange.component = host.model().component(part);
    host.model().setPositionVaried(flange.component, individuallyPositioned);
    for (const tag_t port : ports)
        flange.ports.push_back(host.model().occurrence(port, flange.component));
    return flange;
}

std::size_t IndividuallyPositionedWarnings(hostsim::Host& host) {
    const std::vector<std::string> shown = host.messages().shown();
    return static_cast<std::size_t>(std::count(shown.begin(), shown.end(), kIndividuallyPositioned));
}

std::vector<tag_t> Picked(const hostsim::Dialog& block) {
    return dynamic_cast<UICOMP_selection&>(block.child("m_selection").component()).ask_selected();
}

} // namespace

// A port picked as the start or as the one end in an individually positioned component warns the
// user once and stays picked; the same pick in a component placed the same in every arrangement,
// or of a port of the work part itself, warns nothing.
TEST_F(HealPath, AnEndInAnIndividuallyPositionedComponentWarnsOnceAndStaysPicked) {
    struct Case {
        const char* name;
        bool inComponent;
        bool varied;
    };
    const Case cases[] = {
        {"individually positioned", true, true},
        {"same position in all", true, false},
        {"a port of the work part", false, false},
    };
    for (const Case& c : cases) {
        for (const bool atStart : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (atStart ? ", start" : ", end"));
            hostsim::Host::reset();
            const tag_t port = c.inComponent ? MakeFlange(host, c.varied, 0.0).ports[0]
                                             : host.model().port({0, 0, 0}, {-1, 0, 0});
            host.model().setPortExtensions(port, 10.0, 10.0);
            run([&](User& user) -> Press {
                user.multipleEnds(false);
                const hostsim::Dialog block = atStart ? user.start() : user.end();
                const std::size_t before = IndividuallyPositionedWarnings(host);
                EXPECT_TRUE(block.child("m_selection").pick(port));
                EXPECT_EQ(IndividuallyPositionedWarnings(host), before + (c.varied ? 1u : 0u));
                EXPECT_EQ(Picked(block), std::vector<tag_t>{port}) << "the pick stays";
                auto& picker = dynamic_cast<PathEndUI&>(block.component());
                EXPECT_DOUBLE_EQ(picker.GetExtension()->ask_value(), 10.0) << "and follows the port";
                return Press::Cancel;
            });
        }
    }
}

// With several ends the warning is shown once for all of them, each time the ends change.
TEST_F(HealPath, SeveralEndsInAnIndividuallyPositionedComponentWarnOnce) {
    const Flange varied = MakeFlange(host, true, 0.0);
    const Flange same = MakeFlange(host, false, 100.0);
    run([&](User& user) {
        user.multipleEnds(true);
        std::size_t before = IndividuallyPositionedWarnings(host);
        user.pickEnd(same.component);
        EXPECT_EQ(Picked(user.end()), same.ports);
        EXPECT_EQ(IndividuallyPositionedWarnings(host), before) << "no port of the component varies";

        user.pickEnd(varied.component);
        EXPECT_EQ(Picked(user.end()).size(), 4u) << "both components' ports";
        EXPECT_EQ(IndividuallyPositionedWarnings(host), before + 1) << "two ports vary, one warning";

        before = IndividuallyPositionedWarnings(host);
        user.end().child("m_selection").deselect(same.ports[0]);
        EXPECT_EQ(IndividuallyPositionedWarnings(host), before + 1) << "the ends left still hold them";
        EXPECT_EQ(Picked(user.end()).size(), 3u);
        user.multipleEnds(false);
        return Press::Cancel;
    });
}
