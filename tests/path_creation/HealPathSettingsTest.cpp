// "Settings" of Heal Path: the method and curve type remembered from one opening to the next,
// the curve type kept in the application view, which settings block shows, and the spline
// settings' own choices.
#include "HealEndsTestDialog.hpp"
#include "control/hostsim.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace Velt;
using namespace Velt::RoutingUI;

namespace {

// Googletest builds a new fixture, and so a new host, for each test. Within one test, open can be
// called repeatedly: each call creates the dialog anew, which is how the tests tell a remembered
// value from one held by a single dialog.
struct HealSettings : ::testing::Test {
    hostsim::Host host;

    // Opens the dialog; the script sees its settings block.
    void open(const std::function<void(hostsim::Dialog&, HealPathSettingsUI&)>& script) {
        // The handler captures script by reference, so it is valid only until open returns. It has
        // to be registered before createCommand, which opens the dialog under the same name.
        host.user().on(Testing::HealEndsDialog::kFullName, [&](hostsim::Dialog& dlg) {
            hostsim::Dialog settings = dlg.child("m_settings");
            // A cast to a reference throws std::bad_cast if the block is of another type, so a
            // script never receives a null settings block.
            script(settings, dynamic_cast<HealPathSettingsUI&>(settings.component()));
            // Every opening ends in Cancel, so whatever a later opening finds remembered was kept
            // without the dialog being confirmed.
            return hostsim::Press::Cancel;
        });
        host.framework().createCommand(Testing::HealEndsDialog::kFullName);
    }
    // Tests call this before the first open, so that the view lookup is already empty when the
    // dialog is created.
    void withoutView() { host.failures().emptyAlways("ROUTE_ask_current_app_view"); }
};

} // namespace

// Three openings form a chain: the first chooses Direct and Lines, the second checks them and
// chooses YcZcXc and Splines, the third checks those. As two different pairs must come back, a
// fixed default could not satisfy both checks.
TEST_F(HealSettings, MethodAndCurveTypeAreRememberedWithoutAView) {
    withoutView();
    open([](hostsim::Dialog& dlg, HealPathSettingsUI&) {
        dlg.child("m_healMethod").choose(HealPathSettingsUI::Direct);
        dlg.child("m_generateCurveType").choose(HealPathSettingsUI::Lines);
    });
    // The checks come before the new choices, because choosing overwrites the values carried over
    // from the first opening.
    open([](hostsim::Dialog& dlg, HealPathSettingsUI& settings) {
        EXPECT_EQ(settings.GetHealType(), HealPathSettingsUI::Direct);
        EXPECT_EQ(settings.GetCurveType(), HealPathSettingsUI::Lines);
        dlg.child("m_healMethod").choose(HealPathSettingsUI::YcZcXc);
        dlg.child("m_generateCurveType").choose(HealPathSettingsUI::Splines);
    });
    open([](hostsim::Dialog&, HealPathSettingsUI& settings) {
        EXPECT_EQ(settings.GetHealType(), HealPathSettingsUI::YcZcXc);
        EXPECT_EQ(settings.GetCurveType(), HealPathSettingsUI::Splines);
        // The enum value doubles as the option index, so this also ties YcZcXc to the label the
        // user reads.
        EXPECT_EQ(settings.GetHealMethod()->ask_option(HealPathSettingsUI::YcZcXc).str(), "YC ZC XC");
    });
}

#ifndef VOXA_REDUCED_BUILD
// The reduced library reads the view's curve type once, when it loads.
TEST_F(HealSettings, TheApplicationViewsCodeDecidesTheCurveTypeItOpensOn) {
    struct Case {
        int code;
        HealPathSettingsUI::CurveType opens;
    };
    // Code 1 opens on Lines and code 4 on Splines; 2 and 0 stand for codes that match neither and
    // fall to Splines.
    const Case cases[] = {{1, HealPathSettingsUI::Lines},
                          {4, HealPathSettingsUI::Splines},
                          {2, HealPathSettingsUI::Splines},
                          {0, HealPathSettingsUI::Splines}};
    for (const Case& c : cases) {
        // Adds the code to any failure message, since all the cases share the same expectations.
        SCOPED_TRACE(c.code);
        host.pathCreation().setHealPathCurveType(c.code);
        open([&](hostsim::Dialog&, HealPathSettingsUI& settings) {
            EXPECT_EQ(settings.GetCurveType(), c.opens);
            // The two visibility checks are complementary: for each code one settings block shows
            // and the other is hidden.
            EXPECT_EQ(settings.GetLinearPathSettings()->ask_visibility(),
                      c.opens == HealPathSettingsUI::Lines);
            EXPECT_EQ(settings.GetSplinePathSettings()->ask_visibility(),
                      c.opens == HealPathSettingsUI::Splines);
        });
        // Codes 2 and 0 make this check telling: both open on Splines, which is stored as 4 when
        // chosen, so a write on opening would turn 2 into 4.
        EXPECT_EQ(host.pathCreation().healPathCurveType(), c.code) << "opening writes nothing back";
    }
}
#endif

TEST_F(HealSettings, EachGenerateChangeWritesTheViewAndSwitchesTheSettingsShown) {
    // Starting from 1 means that the 4 expected after the first choice must have been written by
    // that choice.
    host.pathCreation().setHealPathCurveType(1);
    open([&](hostsim::Dialog& dlg, HealPathSettingsUI& settings) {
        dlg.child("m_generateCurveType").choose(HealPathSettingsUI::Splines);
        EXPECT_EQ(host.pathCreation().healPathCurveType(), 4);
        EXPECT_FALSE(settings.GetLinearPathSettings()->ask_visibility());
        EXPECT_TRUE(settings.GetSplinePathSettings()->ask_visibility());
        // Going back to Lines checks the other direction: the stored code returns from 4 to 1 and
        // the visible block switches again.
        dlg.child("m_generateCurveType").choose(HealPathSettingsUI::Lines);
        EXPECT_EQ(host.pathCreation().healPathCurveType(), 1);
        EXPECT_TRUE(settings.GetLinearPathSettings()->ask_visibility());
        EXPECT_FALSE(settings.GetSplinePathSettings()->ask_visibility());
        // The method is remembered, never written to the view.
        dlg.child("m_healMethod").choose(HealPathSettingsUI::Intersection);
        EXPECT_EQ(host.pathCreation().healPathCurveType(), 1);
    });
}

TEST_F(HealSettings, TitlesOptionsAndTheLinearSettingsObject) {
    open([&](hostsim::Dialog&, HealPathSettingsUI& settings) {
        EXPECT_EQ(settings.ask_title().str(), "Settings");
        EXPECT_TRUE(settings.ask_with_group());
        const std::vector<std::string> methods = {"Direct",   "Intersection", "XC YC ZC", "XC ZC YC",
                                                  "YC XC ZC", "YC ZC XC",     "ZC XC YC", "ZC YC XC"};
        // This is an assertion because the loop below reads options 0 to 7 and needs them to
        // exist. On failure it leaves just the script, and the dialog is still cancelled.
        ASSERT_EQ(settings.GetHealMethod()->ask_num_options(), 8);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(settings.GetHealMethod()->ask_option(i).str(), methods[static_cast<std::size_t>(i)]);
        EXPECT_EQ(settings.GetHealMethod()->ask_label().str(), "Method");
        EXPECT_EQ(settings.GetGenerateCurveType()->ask_label().str(), "Generate");
        EXPECT_EQ(settings.GetGenerateCurveType()->ask_option(1).str(), "Splines");
        // Configured after its own block, the group keeps the linear settings titled for lines.
        EXPECT_EQ(settings.GetLinearPathSettings()->ask_title().str(), "Line");
        ASSERT_NE(settings.GetLinearPathSettings()->GetRoutingBuilder(), nullptr);
#ifndef VOXA_REDUCED_BUILD // the reduced spline block is titled "Spline" and holds two other toggles
        // One opening must create exactly one linear settings object, although both the block and
        // the group around it configure it.
        EXPECT_EQ(host.journal().count("Routing.RouteManager", "CreateLinearPathSettings"), 1u);
        SplinePathSettings* spline = settings.GetSplinePathSettings();
        EXPECT_EQ(spline->ask_title().str(), "##30Spline");
        EXPECT_EQ(spline->GetCreateSplineByOption()->ask_option(0).str(), "By Points");
        EXPECT_EQ(spline->GetCreateSplineByOption()->ask_option(1).str(), "By Poles");
        EXPECT_EQ(spline->GetLockToSelectedObject()->ask_label().str(), "Lock to Selected Object");
        EXPECT_EQ(spline->GetCreateTangency()->ask_label().str(), "Create Tangency between Splines");
#endif
    });
}

#ifndef VOXA_REDUCED_BUILD
// The reduced spline block has no tangency toggle.
TEST_F(HealSettings, TheSplineMethodIsRememberedAndTangencyFollowsTheView) {
    // Code 4 opens the dialog on Splines, so the spline block being driven here is the one that
    // shows.
    host.pathCreation().setHealPathCurveType(4);
    host.pathCreation().setCreateTangencyDefault(true);
    open([](hostsim::Dialog& dlg, HealPathSettingsUI& settings) {
        EXPECT_TRUE(settings.GetSplinePathSettings()->GetCreateTangency()->ask_value());
        dlg.child("m_splinePathSettings").child("m_createSplineByOption").choose(SplinePathSettings::ByPoles);
    });
    // The default is flipped between the openings to separate the two sources: tangency must
    // change from on to off with the view, while the spline method must stay at the ByPoles chosen
    // before.
    host.pathCreation().setCreateTangencyDefault(false);
    open([](hostsim::Dialog& dlg, HealPathSettingsUI& settings) {
        SplinePathSettings* spline = settings.GetSplinePathSettings();
        EXPECT_EQ(spline->GetCreateSplineByOption()->ask_value(), SplinePathSettings::ByPoles);
        EXPECT_FALSE(spline->GetCreateTangency()->ask_value());
        // Puts the method back to ByPoints, because the choice outlives the dialog and would
        // otherwise remain ByPoles.
        dlg.child("m_splinePathSettings")
            .child("m_createSplineByOption")
            .choose(SplinePathSettings::ByPoints);
    });
}

TEST_F(HealSettings, WithoutAViewTheSettingsOpenAndWriteNothing) {
    // The view's tangency default is asked of no null view: the dialog opens with it off.
    withoutView();
    // With the default switched on, finding the toggle off shows that the value was not taken from
    // the view's setting.
    host.pathCreation().setCreateTangencyDefault(true);
    open([&](hostsim::Dialog& dlg, HealPathSettingsUI& settings) {
        EXPECT_FALSE(settings.GetSplinePathSettings()->GetCreateTangency()->ask_value());
        // Whichever curve type the dialog opens on, at least one of these two choices is a real
        // change, so the change handling runs with no view present.
        dlg.child("m_generateCurveType").choose(HealPathSettingsUI::Splines);
        dlg.child("m_generateCurveType").choose(HealPathSettingsUI::Lines);
    });
    EXPECT_EQ(host.pathCreation().healPathCurveType(), 1) << "the default code, never written";
}
#endif
