// "Settings" and "Snap Options": their host settings objects made through the route manager and
// attached to the linear path builder, the toggles bound to them, and the sensitivity rules.
#include "PathCreationTestDialogs.hpp"
#include "control/hostsim.hpp"
#include "routing/LinearPathBuilder.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace Velt;
using namespace Velt::RoutingUI;

namespace {

// Plays the real selector dialog on the host's path builder. A test passes its checks to run(),
// which fills settings and snap from the dialog that comes up, so both pointers belong to that
// dialog and are read inside the script. What the blocks did to the builder is checked either on
// the builder itself or in the host's journal.
struct PathSettings : ::testing::Test {
    hostsim::Host host;
    Routing::LinearPathBuilder* builder = nullptr;
    LinearPathSettings* settings = nullptr;
    ElbowSnapPreference* snap = nullptr;

    // The builder belongs to the host. A test that resets the host has to fetch it again before it
    // calls run().
    void SetUp() override { builder = host.pathCreation().builder(); }

    // The handler holds script by reference, so this relies on createCommand playing the dialog
    // before run returns. An ASSERT that fails inside a script leaves only that lambda; the
    // handler still goes on to press Cancel, so the dialog is closed either way.
    void run(const std::function<void(hostsim::Dialog&)>& script) {
        host.user().on(Testing::SelectorDialog::kFullName, [&](hostsim::Dialog& dlg) {
            // The reference form of dynamic_cast throws std::bad_cast when the child is of another
            // type, so a wrongly built dialog fails here and not later on a null pointer.
            settings = &dynamic_cast<LinearPathSettings&>(dlg.child("m_pathPreference").component());
            snap = &dynamic_cast<ElbowSnapPreference&>(dlg.child("m_snapPreference").component());
            script(dlg);
            return hostsim::Press::Cancel;
        });
        host.framework().createCommand(Testing::SelectorDialog::kFullName, builder);
    }
    // The journalled calls of the interface and operation, as the tags of their arguments.
    std::vector<std::vector<tag_t>> tagArguments(const char* interfaceName, const char* operation) {
        std::vector<std::vector<tag_t>> out;
        // Gives one inner vector per call, in journal order. Arguments that are not tags are
        // dropped, and a call without tag arguments still adds an empty vector, so the outer size
        // remains the number of calls.
        for (const JAM::Call& call : host.journal().calls(interfaceName, operation)) {
            std::vector<tag_t> tags;
            for (const JAM::Value& value : call.args)
                if (const auto* tag = std::get_if<JAM::TagValue>(&value))
                    tags.push_back(tag->value);
            out.push_back(tags);
        }
        return out;
    }
    // The message and code the dialog's start raised.
    std::pair<std::string, int> openFailure() {
        // The script is empty because the exception is expected while the dialog is being built.
        // If nothing is thrown, the result is an empty message with code 0, which matches none of
        // the expected failures and so fails the comparison.
        try {
            run([](hostsim::Dialog&) {});
        } catch (const Error::Exception& failure) {
            return {failure.Message(), failure.Code()};
        }
        return {"", 0};
    }
};

} // namespace

TEST_F(PathSettings, BothBlocksMakeTheirSettingsObjectsAndAttachThemToTheBuilder) {
    run([&](hostsim::Dialog& dlg) {
        Routing::LinearPathSettings* made = settings->GetRoutingBuilder();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(builder->GetSettings(), made);
        ASSERT_NE(builder->GetElbowSnapSettings(), nullptr);
        // Both directions are compared: the block must show the very object that the builder
        // holds, not an equal second one.
        EXPECT_EQ(snap->GetBuilder(), builder->GetElbowSnapSettings());
        EXPECT_EQ(Routing::LinearPathBuilder::GetOwningBuilder(made), builder);
#ifndef VOXA_REDUCED_BUILD // the reduced blocks make and attach them through the host's direct functions
        // Comparing the whole list also proves that the attachment happened exactly once, with the
        // path builder's tag first and the settings tag second.
        EXPECT_EQ(tagArguments("Routing.LinearPathBuilder", "SetLinearPathSettings"),
                  (std::vector<std::vector<tag_t>>{{builder->Tag(), made->Tag()}}));
        EXPECT_EQ(host.journal().count("Routing.RouteManager", "CreateLinearPathSettings"), 1u);
        EXPECT_EQ(host.journal().count("Routing.RouteManager", "CreateElbowSnapSettings"), 1u);
#endif

        // The toggles show and change the settings object's flags.
        dlg.child("m_pathPreference").child("m_assignDefaultCorner").toggle(true);
        // The toggle is worked as a user would, then read from both ends: the flag on the settings
        // object and the value the control shows.
        EXPECT_TRUE(made->AssignDefaultCorner());
        EXPECT_TRUE(settings->GetAssignDefaultCorner()->ask_value());
    });
}

TEST_F(PathSettings, LabelsTitlesAndGroups) {
    run([&](hostsim::Dialog&) {
        EXPECT_EQ(settings->ask_title().str(), "Settings");
        EXPECT_TRUE(settings->ask_with_group());
        // The list is built inside the script because the getters need the live blocks. The common
        // base UICOMP lets toggles and the tolerance field share one loop.
        const std::vector<std::pair<UICOMP*, const char*>> labels = {
            {settings->GetAssignDefaultCorner(), "Assign Default Corner"},
            {settings->GetAssignDefaultElbow(), "Assign Default Elbow"},
#ifndef VOXA_REDUCED_BUILD // five toggles there
            {settings->GetAllowCutElbow(), "Allow Cut Elbow"},
#endif
            {settings->GetLockToSelectedObject(), "Lock to Selected Object"},
            {settings->GetLockLength(), "Lock Length"},
            {settings->GetLockAngle(), "Lock Angle"},
            {snap->GetSnapToElbowAngles(), "Snap To Elbow Angles"},
            {snap->GetAngleTolerance(), "Angle Tolerance"},
        };
        for (const auto& [block, label] : labels)
            EXPECT_EQ(block->ask_label().str(), label);
        EXPECT_EQ(snap->ask_title().str(), "Snap Options");
        EXPECT_TRUE(snap->ask_with_group());
    });
}

TEST_F(PathSettings, LockTogglesFollowTheConstraintSolver) {
    for (const bool active : {false, true}) {
        SCOPED_TRACE(active ? "solver active" : "no solver");
        // The solver state is set before the dialog opens, so the blocks meet it while they are
        // being set up. Each pass opens a new dialog and run() renews the settings pointer.
        host.pathCreation().setConstraintSolverActive(active);
        run([&](hostsim::Dialog&) {
            EXPECT_EQ(settings->GetLockToSelectedObject()->ask_sensitivity(), active);
            EXPECT_EQ(settings->GetLockLength()->ask_sensitivity(), active);
            EXPECT_EQ(settings->GetLockAngle()->ask_sensitivity(), active);
            // The counter-check: the corner toggle stays sensitive in both passes, so the solver
            // rule is limited to the three locks.
            EXPECT_TRUE(settings->GetAssignDefaultCorner()->ask_sensitivity());
        });
    }
}

TEST_F(PathSettings, AssignDefaultElbowNeedsTheApplicationViewsDefaultElbow) {
    struct Case {
        const char* name;
        bool view;
        const char* elbow;
        bool sensitive;
    };
    // Both conditions are needed. The first row has a default elbow but no view, the second a view
    // but no elbow, and only the third, with both, makes the toggle sensitive.
    const Case cases[] = {
        {"no application view", false, "ELBOW_90", false},
        {"view without a default elbow", true, "", false},
        {"view with a default elbow", true, "ELBOW_90", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty answer scripted for the first row would otherwise carry over, and the later
        // rows would run without a view as well.
        host.failures().clear();
        if (!c.view)
            host.failures().emptyAlways("ROUTE_ask_current_app_view");
        host.pathCreation().setDefaultElbow(c.elbow);
        run([&](hostsim::Dialog&) {
            EXPECT_EQ(settings->GetAssignDefaultElbow()->ask_sensitivity(), c.sensitive);
#ifndef VOXA_REDUCED_BUILD // five toggles there
            EXPECT_FALSE(settings->GetAllowCutElbow()->ask_visibility());
#endif
        });
        // Matters for the first row: a script left unused would mean the toggle was insensitive
        // for some other reason than the missing view.
        EXPECT_TRUE(hostsim::Host::unusedScripts().empty()) << "the view was asked for";
    }
}

#ifndef VOXA_REDUCED_BUILD
// The reduced settings have no "Allow Cut Elbow", no mode-list rule and no eccentric mode.
TEST_F(PathSettings, AllowCutElbowIsShownWhileDefaultElbowsAreAssigned) {
    // Without a default elbow the "Assign Default Elbow" toggle is insensitive, so the elbow has
    // to be there before it can be worked.
    host.pathCreation().setDefaultElbow("ELBOW_90");
    run([&](hostsim::Dialog& dlg) {
        const hostsim::Dialog elbow = dlg.child("m_pathPreference").child("m_assignDefaultElbow");
        elbow.toggle(true);
        EXPECT_TRUE(settings->GetAllowCutElbow()->ask_visibility());
        elbow.toggle(false);
        EXPECT_FALSE(settings->GetAllowCutElbow()->ask_visibility());
    });
}

TEST_F(PathSettings, OutsideCreateLinearPathTheCornerToggleChangesNoModeList) {
    const hostsim::Path parent = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    run([&](hostsim::Dialog& dlg) {
        auto& selector = dynamic_cast<PathPointSelector&>(dlg.child("m_pointSelector").component());
        // A point to branch from, so that the mode is offered and a change would show.
        ASSERT_TRUE(dlg.child("m_pointSelector").child("m_pointTool").pick(parent.end(), {100, 0, 0}));
        ASSERT_TRUE(selector.GetModeOption()->ask_option_sensitivity(7));
        dlg.child("m_pathPreference").child("m_assignDefaultCorner").toggle(true);
        EXPECT_TRUE(selector.GetModeOption()->ask_option_sensitivity(7));
        // The rule is also run by hand, so the result does not depend on whether the toggle
        // happened to trigger it.
        selector.UpdateModes();
        EXPECT_TRUE(selector.GetModeOption()->ask_option_sensitivity(7))
            << "nor does the selector's own rule";
    });
}

TEST_F(PathSettings, EnteringEccentricBranchPointTakesAwayTheDefaultCorner) {
    const hostsim::Path parent = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    run([&](hostsim::Dialog& dlg) {
        ASSERT_TRUE(dlg.child("m_pointSelector").child("m_pointTool").pick(parent.end(), {100, 0, 0}));
        dlg.child("m_pointSelector").child("m_modeOption").choose(7);
        EXPECT_FALSE(settings->GetAssignDefaultCorner()->ask_sensitivity());
        // Going back to mode 0 shows that the loss is one-way: leaving mode 7 does not make the
        // corner toggle sensitive again.
        dlg.child("m_pointSelector").child("m_modeOption").choose(0);
        EXPECT_FALSE(settings->GetAssignDefaultCorner()->ask_sensitivity()) << "nothing gives it back";
    });
}
#endif

TEST_F(PathSettings, ElbowSnapFieldsNeedDefaultElbowsAndValidSettings) {
    host.pathCreation().setDefaultElbow("ELBOW_90");
    run([&](hostsim::Dialog& dlg) {
        const hostsim::Dialog elbow = dlg.child("m_pathPreference").child("m_assignDefaultElbow");
        // The rule is called by hand before each group of checks, so the test covers the rule
        // itself and not when the dialog chooses to run it.
        snap->ValidateSensitivity();
        EXPECT_FALSE(snap->GetSnapToElbowAngles()->ask_sensitivity()) << "no default elbows assigned";
        EXPECT_FALSE(snap->GetAngleTolerance()->ask_sensitivity());
        elbow.toggle(true);
        snap->ValidateSensitivity();
        EXPECT_TRUE(snap->GetSnapToElbowAngles()->ask_sensitivity());
        EXPECT_TRUE(snap->GetAngleTolerance()->ask_sensitivity());
        // The field accepts -1.0, hence the ASSERT on typing it. It is the settings object that
        // then reports the bad status, and default elbows are still on, so the value alone turns
        // the fields off.
        ASSERT_TRUE(dlg.child("m_snapPreference").child("m_angleTolerance").type(-1.0));
        snap->ValidateSensitivity();
        EXPECT_FALSE(snap->GetSnapToElbowAngles()->ask_sensitivity()) << "the settings report a bad status";
    });
}

TEST_F(PathSettings, ElbowSnapWithoutAPathBuilderIsInsensitive) {
    OM::Object* object = OM::CreateObjectByName(ElbowSnapPreference::kFullName);
    auto* block = dynamic_cast<ElbowSnapPreference*>(object);
    ASSERT_NE(block, nullptr);
    // A null builder is allowed: the block still builds its fields in the steps below, but has no
    // path builder to attach snap settings to, so it stays insensitive and journals no attachment.
    block->init(nullptr);
    block->post_init();
    ASSERT_NE(block->GetSnapToElbowAngles(), nullptr);
    block->ValidateSensitivity();
    EXPECT_FALSE(block->GetSnapToElbowAngles()->ask_sensitivity());
    EXPECT_EQ(host.journal().count("Routing.LinearPathBuilder", "SetElbowSnapSettings"), 0u);
    host.framework().end(block);
}

#ifndef VOXA_REDUCED_BUILD
// The reduced block always makes its own settings object, through the host's direct function.
TEST_F(PathSettings, AGivenSettingsObjectIsShownAndNothingIsMadeOrAttached) {
    Routing::LinearPathSettings* given = host.pathCreation().settings();
    OM::Object* object = OM::CreateObjectByName(LinearPathSettings::kFullName);
    auto* block = dynamic_cast<LinearPathSettings*>(object);
    ASSERT_NE(block, nullptr);
    // Only init is called, because the choice between a given settings object and a new one is
    // already settled when it returns.
    block->init(static_cast<JAX_BUILDER*>(given));
    EXPECT_EQ(block->GetRoutingBuilder(), given);
    EXPECT_EQ(host.journal().count("Routing.RouteManager", "CreateLinearPathSettings"), 0u);
    EXPECT_EQ(host.journal().count("Routing.LinearPathBuilder", "SetLinearPathSettings"), 0u);
    OM::DeleteObject(object);
}
#endif

TEST_F(PathSettings, TheFactoryMakesABlockOnItsOwnSettingsObject) {
    LinearPathSettings* block = LinearPathSettingsFactory::Create();
    ASSERT_NE(block, nullptr);
    ASSERT_NE(block->GetRoutingBuilder(), nullptr);
    ASSERT_NE(block->GetLockLength(), nullptr) << "its toggles are built";
    // The factory's settings object has no path builder behind it, so the owner lookup gives null
    // and no attachment is journalled.
    EXPECT_EQ(Routing::LinearPathBuilder::GetOwningBuilder(block->GetRoutingBuilder()), nullptr);
#ifndef VOXA_REDUCED_BUILD // the reduced block makes it through the host's direct function
    EXPECT_EQ(host.journal().count("Routing.RouteManager", "CreateLinearPathSettings"), 1u);
#endif
    EXPECT_EQ(host.journal().count("Routing.LinearPathBuilder", "SetLinearPathSettings"), 0u);
    // The tag is read before the block ends, since afterwards neither the block nor its settings
    // object may be touched. Looking the tag up then shows whether the object is gone.
    const tag_t made = block->GetRoutingBuilder()->Tag();
    host.framework().end(block);
    EXPECT_EQ(TAG_ask_pointer_of_tag(made), nullptr) << "the settings object the block made goes with it";
}

#ifndef VOXA_REDUCED_BUILD
TEST_F(PathSettings, AFailedCreationRaisesInsteadOfBuildingOnNothing) {
    struct Case {
        const char* operation;
        int status;
        const char* message;
        int code;
    };
    // A non-zero status becomes the error code unchanged, 7 or 9 here. A zero status without an
    // object must still raise, and then carries 640003 instead of a misleading 0.
    const Case cases[] = {
        {"CreateLinearPathSettings", 7, "Create LinearPathSettings failed", 7},
        {"CreateElbowSnapSettings", 9, "Create ElbowSnapSettings failed", 9},
        // An empty answer: a zero status without an object.
        {"CreateLinearPathSettings", 0, "Create LinearPathSettings failed", 640003},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // Each row needs a host without the previous failure. The reset also outdates the builder
        // fetched in SetUp, so it is fetched again before the dialog is opened.
        hostsim::Host::reset();
        builder = host.pathCreation().builder();
        using Answer = hostsim::Failures::Answer;
        // The status picks the kind of answer: 7 and 9 script a failing status, while 0 scripts an
        // empty answer.
        host.failures().script({std::string("Routing.RouteManager.") + c.operation,
                                c.status ? Answer::Status : Answer::Empty, c.status});
        EXPECT_EQ(openFailure(), (std::pair<std::string, int>{c.message, c.code}));
        EXPECT_EQ(host.framework().openDialogs(), 0u);
    }
}
#endif
