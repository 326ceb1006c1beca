// The Specification and Specification Delete dialogs launched as global dialogs: the current
// specification set aside and restored, the specification owned by the launcher, refusals.
#include "RoutingUI_ReuseSpecificationRules.hpp"
#include "RoutingUI_Utilities.hpp"
#include "control/hostsim.hpp"
#include "fixtures/JournalText.hpp"
#include "ui/UIFW.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace Velt;
using Routing::Specification;

namespace {

constexpr const char* kSpecificationDialog = "Velt::RoutingUI::Specification";
constexpr const char* kSpecificationDelete = "Velt::RoutingUI::SpecificationDelete";

struct SpecificationLaunchers : ::testing::Test {
    hostsim::Host host;
    // Stays null until SetUp has fetched it. The refresh counter dereferences it unchecked, which
    // is why SetUp uses a fatal assertion: GoogleTest then skips the test body.
    ToolingUI::KRUNAVRootNode* specificationRoot = nullptr;

    // The navigator with the host's part-library rules and the library's specification palette.
    void SetUp() override {
        // The order matters: the rules are registered first, then the navigator is opened, and
        // only then is the root asked for.
        RoutingUI::ReuseSpecificationRules::RegisterRulesWithKRUNAV();
        host.navigator().open({6});
        specificationRoot = RoutingUI::ReuseSpecificationRules::GetRoutingRootNode();
        ASSERT_NE(specificationRoot, nullptr);
        // Taken last, once the palette is complete, so that a test comparing against it after a
        // launch sees only what the launch itself left allocated.
        paletteBlocks = host.memory().outstanding();
    }
    // What the open palette holds: its rules, root and items.
    std::size_t paletteBlocks = 0;
    // Gives the recorded calls as text in the order they were made. Clearing the current
    // specification appears as SetSpecificationName() with nothing between the brackets, restoring
    // it as SetSpecificationName(Steam).
    std::vector<std::string> preferenceCalls() {
        return fixtures::ShowCalls(host.journal().calls("Preferences.RoutingApplicationView"));
    }
    // A refresh of the palette's root ends by selecting it again.
    std::size_t specificationRefreshes() { return host.navigator().selections(specificationRoot->AskItem()); }
};

} // namespace

TEST_F(SpecificationLaunchers, TheCurrentSpecificationIsSetAsideWhileTheDialogRuns) {
    struct Case {
        const char* current;
        std::vector<std::string> whileRunning;
        std::vector<std::string> afterwards;
    };
    // None in either spelling means that no specification is current: there is nothing to clear
    // before the dialog and nothing to restore after it, so both lists are empty. Only a real name
    // such as Steam leads to the pair of calls.
    const Case cases[] = {
        {"None", {}, {}},
        {"none", {}, {}},
        {"Steam", {"SetSpecificationName()"}, {"SetSpecificationName()", "SetSpecificationName(Steam)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        // Drops the calls of the previous row, so that the lists compared below hold only what
        // this row's launch does.
        host.journal().clear();
        host.library().setSpecificationName(c.current);
        const std::size_t refreshesBefore = specificationRefreshes();
        const std::size_t runsBefore = host.globalUi().runs().size();
        // Read before the specification is created, so that returning to this number at the end of
        // the round means that the specification is gone too.
        const std::size_t outstandingBefore = host.memory().outstanding();
        // The launcher takes ownership, so the test must not delete the object. After the event
        // loop the pointer is used only for comparing addresses, since what it pointed to has been
        // freed by then.
        Specification* edited = new Specification(UString("Chilled Water"), 3);
        const Specification* received = nullptr;
        // The lambda captures locals of this round by reference, which holds because the dialog
        // runs inside the round, in runEventLoop, and the next round registers its own.
        host.user().standIn(kSpecificationDialog, [&](void* initObject, void* initData) {
            EXPECT_EQ(initObject, nullptr);
            received = static_cast<const Specification*>(initData);
            EXPECT_EQ(received->GetName(), UString("Chilled Water"));
            // Looking at the calls from inside the dialog pins down the middle of the sequence:
            // the name has already been cleared and has not yet been set back.
            EXPECT_EQ(preferenceCalls(), c.whileRunning);
            return 5;
        });

        RoutingUI::LaunchSpecificationDialog(edited);
        EXPECT_EQ(host.globalUi().waiting(), 1u) << "runs from the event loop, not at once";
        // The current specification is cleared during the launch itself, not when the dialog comes
        // up later; the received pointer is still null at this point.
        EXPECT_EQ(preferenceCalls(), c.whileRunning);
        EXPECT_EQ(received, nullptr);

        host.globalUi().runEventLoop();
        // Equal addresses show that the dialog edits the very object handed to the launcher and
        // not a copy, unlike the delete dialog.
        EXPECT_EQ(received, edited);
        EXPECT_EQ(preferenceCalls(), c.afterwards);
        EXPECT_EQ(host.library().specificationName(), c.current)
            << "the user's specification is current again";
        EXPECT_EQ(specificationRefreshes() - refreshesBefore, 1u);
        ASSERT_EQ(host.globalUi().runs().size(), runsBefore + 1);
        EXPECT_EQ(host.globalUi().runs().back().startAnswer, 5);
        EXPECT_EQ(host.globalUi().runs().back().endAnswer, 1);
        EXPECT_EQ(host.memory().outstanding(), outstandingBefore) << "the edited specification is freed";
    }
}

TEST_F(SpecificationLaunchers, ANullSpecificationIsLoggedAndNothingRuns) {
    RoutingUI::LaunchSpecificationDialog(nullptr);
    EXPECT_EQ(host.globalUi().waiting(), 0u);
    EXPECT_TRUE(host.messages().all().empty()) << "logged, not shown";
    // Fatal on purpose: calling back() on an empty log would be undefined behaviour, so the test
    // stops here if nothing was logged.
    ASSERT_FALSE(host.messages().log().empty());
    EXPECT_EQ(host.messages().log().back(),
              "Cannot launch specification dialog without a valid specification.");
}

TEST_F(SpecificationLaunchers, WithoutADisciplineTheLaunchIsRefusedAndTheSpecificationFreed) {
    host.appView().setDiscipline(-1);
    // A real name is needed for the check on the preference calls to mean something. With None the
    // list would be empty in any case, while with Steam a launch that cleared the name before
    // refusing would show up.
    host.library().setSpecificationName("Steam");
    // Ownership passes to the launcher even when it refuses, so every refusal has to free the
    // specification. The memory check at the end covers this.
    RoutingUI::LaunchSpecificationDialog(new Specification(UString("Chilled Water")));
    EXPECT_EQ(host.globalUi().waiting(), 0u);
    EXPECT_TRUE(preferenceCalls().empty());
    ASSERT_EQ(host.messages().all().size(), 1u);
    const auto& box = host.messages().all()[0];
    EXPECT_EQ(box.kind, "error");
    EXPECT_EQ(box.title, "Specification Error");
    EXPECT_EQ(box.shown, "Cannot create a specification when discipline is set to \"None\".");
    EXPECT_TRUE(box.flag);
    EXPECT_EQ(host.memory().outstanding(), paletteBlocks);
}

TEST_F(SpecificationLaunchers, ASecondLaunchWhileOneIsActiveIsRefused) {
    host.library().setSpecificationName("Steam");
    // Names are kept as string copies, not as pointers, because the specifications are freed once
    // their dialogs have ended.
    std::vector<std::string> edited;
    host.user().standIn(kSpecificationDialog, [&](void*, void* initData) {
        edited.push_back(static_cast<const Specification*>(initData)->GetName().str());
        return 0;
    });
    RoutingUI::LaunchSpecificationDialog(new Specification(UString("First")));
    // The first dialog is only waiting here, so a launch counts as active from the call on and not
    // from when its dialog appears. The first launch has already cleared the current name: a
    // second one that went ahead would save the empty name and later restore that instead of
    // Steam.
    RoutingUI::LaunchSpecificationDialog(new Specification(UString("Second")));
    EXPECT_EQ(host.globalUi().waiting(), 1u);
    ASSERT_EQ(host.messages().all().size(), 1u);
    EXPECT_EQ(host.messages().all()[0].title, "Specification Error");
    EXPECT_EQ(host.messages().all()[0].shown, "A specification dialog is already active.");

    host.globalUi().runEventLoop();
    EXPECT_EQ(edited, std::vector<std::string>{"First"});
    EXPECT_EQ(host.library().specificationName(), "Steam") << "restored, not lost to the second launch";
    EXPECT_EQ(host.memory().outstanding(), paletteBlocks) << "both specifications are freed";

    // Once the first has ended, the next launch runs.
    RoutingUI::LaunchSpecificationDialog(new Specification(UString("Third")));
    host.globalUi().runEventLoop();
    EXPECT_EQ(edited, (std::vector<std::string>{"First", "Third"}));
}

TEST_F(SpecificationLaunchers, AFailingDialogStillEndsAndRestoresTheSpecification) {
    host.library().setSpecificationName("Steam");
    host.user().standIn(kSpecificationDialog, [](void*, void*) -> int {
        // The error is raised inside the dialog and so comes out of runEventLoop below, not out of
        // the launch, which has long returned.
        ERROR_raise("RoutingUI_Specification", 88, 1525101, "Specification file is locked");
    });
    RoutingUI::LaunchSpecificationDialog(new Specification(UString("Chilled Water")));
    try {
        host.globalUi().runEventLoop();
        // Reached only if the event loop returned normally; without it the test would pass
        // although the error had been swallowed.
        ADD_FAILURE() << "no error";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Code(), 1525101);
    }
    // The error travels on to the caller, but the end step has still done all its work: the name
    // is restored, the specification freed and the palette refreshed once.
    EXPECT_EQ(host.library().specificationName(), "Steam");
    EXPECT_EQ(host.memory().outstanding(), paletteBlocks);
    EXPECT_EQ(specificationRefreshes(), 1u);
}

TEST_F(SpecificationLaunchers, TheNavigatorIsRefreshedOnlyInTheRoutingApplications) {
    host.user().standIn(kSpecificationDialog, [](void*, void*) { return 0; });
    // 81 and 85 lie just outside the range 82 to 84, so both of its borders are tested from each
    // side.
    for (int application : {81, 82, 83, 84, 85}) {
        SCOPED_TRACE(application);
        host.navigator().setApplication(application);
        // The selections add up over the loop, so each round compares with its own starting value:
        // with 82 the difference is 1, with 85 it is 0.
        const std::size_t before = specificationRefreshes();
        RoutingUI::LaunchSpecificationDialog(new Specification(UString("Chilled Water")));
        host.globalUi().runEventLoop();
        const bool routing = application >= 82 && application <= 84;
        EXPECT_EQ(specificationRefreshes() - before, routing ? 1u : 0u);
    }
}

TEST_F(SpecificationLaunchers, SpecificationDeleteWorksOnACopyThatIsResetAfterwards) {
    // An object on the stack: the delete launcher does not take ownership of it and works on a
    // copy, so the caller may go on using the original.
    Specification original(UString("Steam"), 2);
    // With a rule added, the original has more for the copy to carry over than its constructor
    // arguments.
    original.SetRule(UString("MATERIAL"), Routing::RouteCharacteristicValue(UString("Steel")));
    const Specification* received = nullptr;
    host.user().standIn(kSpecificationDelete, [&](void* initObject, void* initData) {
        EXPECT_EQ(initObject, nullptr);
        received = static_cast<const Specification*>(initData);
        EXPECT_EQ(*received, original);
        // Equal content at a different address is what proves the copy; the equality before it
        // alone would also hold for the original itself.
        EXPECT_NE(received, &original);
        return 0;
    });
    RoutingUI::LaunchSpecificationDelete(original);
    EXPECT_EQ(host.globalUi().waiting(), 1u);
    host.globalUi().runEventLoop();
    ASSERT_NE(received, nullptr);
    // The pointer is read after the dialog has ended, so the copy must outlive the run. It is
    // reset to a default-constructed value and not destroyed.
    EXPECT_EQ(*received, Specification()) << "the module's copy is empty again";
    EXPECT_EQ(host.globalUi().runs().back().endAnswer, 1);
}

TEST_F(SpecificationLaunchers, WithoutAnApplicationViewTheLaunchIsRefusedAsWithoutADiscipline) {
    // A missing application view has to end in the same refusal as a discipline of -1, with the
    // same title and text, and not in an access through a view that is not there.
    host.failures().emptyAlways("ROUTE_ask_current_app_view");
    host.library().setSpecificationName("Steam");
    RoutingUI::LaunchSpecificationDialog(new Specification(UString("Chilled Water")));
    EXPECT_EQ(host.globalUi().waiting(), 0u);
    // Steam was current, so an empty list shows that the refusal comes before the current
    // specification is touched.
    EXPECT_TRUE(preferenceCalls().empty());
    ASSERT_EQ(host.messages().all().size(), 1u);
    EXPECT_EQ(host.messages().all()[0].title, "Specification Error");
    EXPECT_EQ(host.messages().all()[0].shown,
              "Cannot create a specification when discipline is set to \"None\".");
    EXPECT_EQ(host.memory().outstanding(), paletteBlocks);
}

TEST_F(SpecificationLaunchers, AFailedClearOfTheCurrentSpecificationRefusesTheLaunch) {
    host.library().setSpecificationName("Steam");
    // The failure applies to one call only, and the first such call in a launch is the one that
    // clears the current name. The launcher must therefore check its result before it queues the
    // dialog.
    host.failures().failNext("Preferences.RoutingApplicationView.SetSpecificationName", 1525030);
    RoutingUI::LaunchSpecificationDialog(new Specification(UString("Chilled Water")));
    EXPECT_EQ(host.globalUi().waiting(), 0u);
    ASSERT_EQ(host.messages().all().size(), 1u);
    EXPECT_EQ(host.messages().all()[0].title, "Specification Error");
    EXPECT_EQ(host.messages().all()[0].shown,
              "The current specification could not be cleared for the specification dialog.");
    // The failed call changed nothing, so Steam is still current without having been restored.
    EXPECT_EQ(host.library().specificationName(), "Steam");
    EXPECT_EQ(host.memory().outstanding(), paletteBlocks);

    // Nothing of the refused launch is left: the next one runs and restores the specification.
    host.user().standIn(kSpecificationDialog, [](void*, void*) { return 0; });
    RoutingUI::LaunchSpecificationDialog(new Specification(UString("Chilled Water")));
    host.globalUi().runEventLoop();
    EXPECT_EQ(host.library().specificationName(), "Steam");
    // The last recorded call is the restore, so this launch went through from clearing to setting
    // back. Had the refused launch stayed active, this one would have been turned away.
    EXPECT_EQ(preferenceCalls().back(), "SetSpecificationName(Steam)");
}

TEST_F(SpecificationLaunchers, AFailedRestoreOfTheSpecificationIsShownAndTheLauncherIsIdleAgain) {
    host.library().setSpecificationName("Steam");
    host.user().standIn(kSpecificationDialog, [&](void*, void*) {
        // The failure is armed from inside the dialog because the clearing call has succeeded by
        // then, which makes the restore the next call to fail. Armed before the launch it would
        // hit the clearing call instead, as in the test before this one.
        host.failures().failNext("Preferences.RoutingApplicationView.SetSpecificationName", 1525031);
        return 0;
    });
    RoutingUI::LaunchSpecificationDialog(new Specification(UString("Chilled Water")));
    // Unlike an error raised by the dialog, a failed restore does not leave the event loop as an
    // exception; it is reported to the user in a message box.
    host.globalUi().runEventLoop();
    ASSERT_EQ(host.messages().all().size(), 1u);
    EXPECT_EQ(host.messages().all()[0].kind, "error");
    EXPECT_EQ(host.messages().all()[0].title, "Specification Error");
    EXPECT_EQ(host.messages().all()[0].shown, "The current specification could not be set back to:\nSteam");
    // The empty name is what the clearing at launch left behind. The message names Steam, so the
    // user can tell what has to be set again.
    EXPECT_EQ(host.library().specificationName(), "") << "the host did not take the name back";
    EXPECT_EQ(host.memory().outstanding(), paletteBlocks) << "the edited specification is freed";
    // The failed restore must not cut the end step short: the specification is still freed and the
    // palette still refreshed.
    EXPECT_EQ(specificationRefreshes(), 1u);

    // The launcher is idle again: a further launch is not refused as a second one.
    host.user().standIn(kSpecificationDialog, [](void*, void*) { return 0; });
    RoutingUI::LaunchSpecificationDialog(new Specification(UString("Next")));
    EXPECT_EQ(host.globalUi().waiting(), 1u);
    host.globalUi().runEventLoop();
}

TEST_F(SpecificationLaunchers, ASecondSpecificationDeleteLaunchBeforeTheFirstRanIsRefused) {
    std::vector<std::string> deleted;
    host.user().standIn(kSpecificationDelete, [&](void*, void* initData) {
        deleted.push_back(static_cast<const Specification*>(initData)->GetName().str());
        return 0;
    });
    RoutingUI::LaunchSpecificationDelete(Specification(UString("Steam")));
    // The delete launcher keeps one copy for its dialog. If this call replaced it while the first
    // dialog is waiting, that dialog would receive Chilled Water instead of Steam, so the refusal
    // has to come before the copy is written.
    RoutingUI::LaunchSpecificationDelete(Specification(UString("Chilled Water")));
    EXPECT_EQ(host.globalUi().waiting(), 1u);
    ASSERT_EQ(host.messages().all().size(), 1u);
    EXPECT_EQ(host.messages().all()[0].title, "Specification Error");
    EXPECT_EQ(host.messages().all()[0].shown, "A specification delete dialog is already active.");

    host.globalUi().runEventLoop();
    EXPECT_EQ(deleted, std::vector<std::string>{"Steam"}) << "the first dialog deletes what it was given";

    // After the first dialog has ended, the name refused before is accepted.
    RoutingUI::LaunchSpecificationDelete(Specification(UString("Chilled Water")));
    host.globalUi().runEventLoop();
    EXPECT_EQ(deleted, (std::vector<std::string>{"Steam", "Chilled Water"}));
}

TEST_F(SpecificationLaunchers, AHostRefusingTheGlobalDialogRestoresTheSpecificationAndPassesTheErrorOn) {
    host.library().setSpecificationName("Steam");
    // This raises the error when the launcher hands the dialog to the host, so it comes out of the
    // launch call itself and not out of the event loop.
    host.failures().raiseNext("QVUI_enter_global_da2", 1525080, "Another global dialog is up");
    bool ran = false;
    host.user().standIn(kSpecificationDialog, [&](void*, void*) {
        ran = true;
        return 0;
    });
    try {
        RoutingUI::LaunchSpecificationDialog(new Specification(UString("Chilled Water")));
        ADD_FAILURE() << "no error";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Code(), 1525080);
        EXPECT_EQ(e.Message(), "Another global dialog is up");
    }
    EXPECT_EQ(host.globalUi().waiting(), 0u);
    // Run although nothing is waiting, to show that the refused dialog does not turn up later.
    host.globalUi().runEventLoop();
    EXPECT_FALSE(ran);
    // The name was already cleared when the host refused. The launcher has to undo this itself,
    // because the end step that normally restores it will not come for a dialog that never
    // started.
    EXPECT_EQ(preferenceCalls(),
              (std::vector<std::string>{"SetSpecificationName()", "SetSpecificationName(Steam)"}));
    EXPECT_EQ(host.library().specificationName(), "Steam") << "the user's specification is current again";
    EXPECT_EQ(host.memory().outstanding(), paletteBlocks) << "the specification is freed";

    // Nothing is left of the refused launch: the next one runs.
    RoutingUI::LaunchSpecificationDialog(new Specification(UString("Steam Trace")));
    host.globalUi().runEventLoop();
    EXPECT_TRUE(ran);
    // No scripted failure is left over: the error was used up by the first launch and did not
    // linger for the second.
    EXPECT_TRUE(hostsim::Host::unusedScripts().empty());
}

TEST_F(SpecificationLaunchers, AHostRefusingTheGlobalDialogByStatusEndsTheLaunchAndTellsTheUser) {
    struct Case {
        const char* name;
        const char* command;
        std::function<void(const char*)> launch;
        const char* shown;
        std::vector<std::string> preferenceCalls;
    };
    // The launch step is a function for each row because ownership differs: the first launcher is
    // given a new object to free, the second a temporary that it copies. The delete row expects no
    // preference calls, since that launcher leaves the current specification alone.
    const Case cases[] = {
        {"Specification",
         kSpecificationDialog,
         [](const char* name) { RoutingUI::LaunchSpecificationDialog(new Specification(UString(name))); },
         "The specification dialog could not be started.",
         {"SetSpecificationName()", "SetSpecificationName(Steam)"}},
        {"Specification Delete",
         kSpecificationDelete,
         [](const char* name) { RoutingUI::LaunchSpecificationDelete(Specification(UString(name))); },
         "The specification delete dialog could not be started.",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host fresh;
        fresh.library().setSpecificationName("Steam");
        // Here the host reports a failure status and raises nothing, so no exception reaches the
        // caller and the launcher tells the user instead.
        fresh.failures().failNext("QVUI_enter_global_da2", 3);
        std::vector<std::string> edited;
        fresh.user().standIn(c.command, [&](void*, void* initData) {
            edited.push_back(static_cast<const Specification*>(initData)->GetName().str());
            return 0;
        });
        c.launch("Chilled Water");
        EXPECT_EQ(fresh.globalUi().waiting(), 0u);
        ASSERT_EQ(fresh.messages().all().size(), 1u);
        EXPECT_EQ(fresh.messages().all()[0].title, "Specification Error");
        EXPECT_EQ(fresh.messages().all()[0].shown, c.shown);
        // The fixture's helper would read the journal of the fixture's host, so the calls are
        // taken from this row's host directly.
        EXPECT_EQ(fixtures::ShowCalls(fresh.journal().calls("Preferences.RoutingApplicationView")),
                  c.preferenceCalls);
        EXPECT_EQ(fresh.library().specificationName(), "Steam")
            << "the user's specification is current again";
        // Zero and not paletteBlocks, because no palette was opened on this host.
        EXPECT_EQ(fresh.memory().outstanding(), 0u) << "the specification is freed";

        // The refused launch is not still active: the next one runs on its own specification.
        c.launch("Steam Trace");
        fresh.globalUi().runEventLoop();
        // Chilled Water is missing from the list: its dialog did not run, and its specification
        // was not handed on to the next launch.
        EXPECT_EQ(edited, std::vector<std::string>{"Steam Trace"});
    }
}
