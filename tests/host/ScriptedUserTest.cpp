// The scripted user per opening: queued scripts serve successive openings of one class, nested
// ones included, before the script of every opening; the same for stand-ins; a dialog that
// refuses Cancel stays up for the next queued script.
#include "RoutingUI_ClassGlue.hpp"
#include "TestSchema.hpp"
#include "control/hostsim.hpp"
#include "ui/UIFW.hpp"

#include <gtest/gtest.h>

namespace Velt::RoutingUI::Testing {

// A dialog whose Cancel is refused the first refusals times (as a dialog with input it cannot
// write refuses it); counts the Cancels asked.
VOXA_CLASS_ID(CancelRefusingDialog)
class CancelRefusingDialog : public UICOMP {
    VOXA_UI_CLASS(CancelRefusingDialog, UICOMP, "Velt::RoutingUI::Testing::CancelRefusingDialog", 0x8000010D,
                  KindUi, VOXA_NO_ATTRIBUTES)
public:
    // The host builds the dialog itself from its class name, so a test never holds an instance
    // before it opens. That is why the settings are static: they outlive each dialog, and a test
    // has to set refusals and reset cancels before an opening.
    static inline int refusals = 0;
    static inline int cancels = 0;
    // The count goes up before the comparison, so refusals is exactly the number of refused calls:
    // with refusals at 1, the first call compares 1 <= 1 and is refused, the second compares 2 <=
    // 1 and returns 0.
    int on_cancel() override {
        ++cancels;
        return cancels <= refusals ? UIFW_CANCEL_REFUSED : 0;
    }
};

VOXA_SCHEMA("Velt::RoutingUI::Testing::CancelRefusingDialog")
VOXA_REGISTER_CLASS(CancelRefusingDialog, VOXA_NO_ATTRIBUTES)

} // namespace Velt::RoutingUI::Testing

using namespace Velt;
using RoutingUI::Testing::CancelRefusingDialog;
using RoutingUI::Testing::TestDialog;
using RoutingUI::Testing::Trace;

namespace {

// Each test queues scripts on the host's user, opens dialogs by class name through createCommand,
// then compares what the scripts wrote to Trace() with the outcomes the framework recorded.
// Trace() is shared and outlives a test, so it is emptied on both sides to keep lines from leaking
// between tests.
struct ScriptedUser : ::testing::Test {
    hostsim::Host host;
    void SetUp() override { Trace().clear(); }
    void TearDown() override { Trace().clear(); }

    // Flattens each recorded command to its class name, a space and its outcome, in recorded
    // order, so a single comparison checks both order and result.
    std::vector<std::string> outcomes() {
        std::vector<std::string> out;
        for (const auto& c : host.framework().commands())
            out.push_back(c.className + " " + c.outcome);
        return out;
    }
    // A script that notes which one ran and what the user saw, then presses.
    std::function<hostsim::Press(hostsim::Dialog&)> noting(const std::string& which, hostsim::Press press) {
        // The closure keeps its own copies of which and press, because it runs long after noting
        // has returned. It also holds the fixture pointer, so it must not be run once the fixture
        // is gone.
        return [this, which, press](hostsim::Dialog& dlg) {
            Trace().push_back(which + " sees " + std::to_string(host.framework().openDialogs()) +
                              " open, title " + nat110(dlg.component().ask_title().utf8_str()));
            return press;
        };
    }
};

const std::string kDialog = TestDialog::kFullName;

} // namespace

TEST_F(ScriptedUser, QueuedScriptsServeSuccessiveOpeningsBeforeTheScriptOfEveryOpening) {
    host.user().on(kDialog, noting("every", hostsim::Press::Cancel));
    host.user().next(kDialog, noting("first", hostsim::Press::Ok));
    host.user().next(kDialog, noting("second", hostsim::Press::Cancel));
    // Four openings meet two queued scripts: the first two take "first" and "second", and the last
    // two fall back to "every", although that one was registered before the others.
    for (int i = 0; i < 4; ++i)
        host.framework().createCommand(kDialog);
    std::vector<std::string> scripts;
    for (const std::string& line : Trace()) {
        // Keeps only the lines in the form noting writes, so anything else logged to Trace() does
        // not affect the comparison.
        if (line.find(" sees ") != std::string::npos)
            scripts.push_back(line);
    }
    EXPECT_EQ(scripts, (std::vector<std::string>{
                           "first sees 1 open, title Test Dialog", "second sees 1 open, title Test Dialog",
                           "every sees 1 open, title Test Dialog", "every sees 1 open, title Test Dialog"}));
    EXPECT_EQ(outcomes(), (std::vector<std::string>{kDialog + " ok", kDialog + " cancel", kDialog + " cancel",
                                                    kDialog + " cancel"}));
    EXPECT_TRUE(hostsim::Host::unusedScripts().empty());
}

TEST_F(ScriptedUser, ANestedOpeningTakesTheNextQueuedScript) {
    // This script must already be off the queue when it runs, otherwise the createCommand inside
    // it would pick the same script again instead of "inner". Capturing by reference holds because
    // the script runs within the createCommand call further down.
    host.user().next(kDialog, [&](hostsim::Dialog&) {
        Trace().push_back("outer opens another");
        const int inner = host.framework().createCommand(kDialog);
        Trace().push_back("outer sees the inner answer " + std::to_string(inner));
        return hostsim::Press::Ok;
    });
    host.user().next(kDialog, noting("inner", hostsim::Press::Cancel));
    const int outer = host.framework().createCommand(kDialog);
    EXPECT_EQ(outer, UIFW_ACCEPTED);
    std::vector<std::string> scripts;
    for (const std::string& line : Trace()) {
        // rfind with position 0 tests for a prefix. The " sees " filter of the first test would
        // not do here, since "outer opens another" lacks that word.
        if (line.rfind("outer", 0) == 0 || line.rfind("inner", 0) == 0)
            scripts.push_back(line);
    }
    // The inner script counts 2 open dialogs because the outer one is still up, waiting for its
    // script to return.
    EXPECT_EQ(scripts,
              (std::vector<std::string>{"outer opens another", "inner sees 2 open, title Test Dialog",
                                        "outer sees the inner answer " + std::to_string(UIFW_CANCELLED)}));
    EXPECT_EQ(outcomes(), (std::vector<std::string>{kDialog + " cancel", kDialog + " ok"}))
        << "the inner command ends first";
    EXPECT_EQ(host.framework().openDialogs(), 0u);
    EXPECT_TRUE(hostsim::Host::unusedScripts().empty());
}

TEST_F(ScriptedUser, AnOpeningWithoutAScriptLeftIsAScriptError) {
    host.user().next(kDialog, noting("only", hostsim::Press::Ok));
    host.framework().createCommand(kDialog);
    try {
        host.framework().createCommand(kDialog);
        // Reached only if the second opening does not throw; without it the test would pass
        // silently in that case.
        ADD_FAILURE() << "no error";
    } catch (const hostsim::ScriptError& e) {
        EXPECT_EQ(std::string(e.what()), "no scripted user for " + kDialog);
    }
    // The failed opening is still recorded as a command, with the outcome "error", and its dialog
    // does not stay open.
    EXPECT_EQ(outcomes(), (std::vector<std::string>{kDialog + " ok", kDialog + " error"}));
    EXPECT_EQ(host.framework().openDialogs(), 0u);
    // The host keeps the error as well as throwing it, so it can still be found after a caller has
    // caught the exception.
    EXPECT_EQ(hostsim::Host::takeScriptErrors(), std::vector<std::string>{"no scripted user for " + kDialog});
}

TEST_F(ScriptedUser, AnOpeningThatFailsBeforeTheUserLeavesTheQueuedScriptUnused) {
    // The failure covers one call only: the first createCommand returns 5 without touching the
    // queue, and the second goes through and uses the script that was kept.
    host.failures().failNext("UIFW_create_command", 5);
    host.user().next(kDialog, noting("kept", hostsim::Press::Ok));
    EXPECT_EQ(host.framework().createCommand(kDialog), 5);
    EXPECT_TRUE(host.framework().commands().empty()) << "the framework did not run the command";
    EXPECT_EQ(hostsim::Host::unusedScripts(),
              std::vector<std::string>{kDialog + ": 1 queued user script not used"});
    EXPECT_EQ(host.framework().createCommand(kDialog), UIFW_ACCEPTED);
    EXPECT_TRUE(hostsim::Host::unusedScripts().empty());
}

TEST_F(ScriptedUser, QueuedStandInsServeSuccessiveOpenings) {
    const std::string standInClass = "Velt::GatewayUI::AttributeProperties";
    std::vector<void*> received;
    int data = 0;
    host.user().standIn(standInClass, [&](void*, void* initData) {
        received.push_back(initData);
        return 9;
    });
    host.user().standInNext(standInClass, [&](void*, void* initData) {
        received.push_back(initData);
        return 5;
    });
    std::vector<int> answers;
    for (int i = 0; i < 3; ++i)
        answers.push_back(host.framework().createCommand(standInClass, nullptr, &data));
    EXPECT_EQ(answers, (std::vector<int>{5, 9, 9}));
    EXPECT_EQ(received, (std::vector<void*>{&data, &data, &data}));
    EXPECT_EQ(outcomes(), (std::vector<std::string>(3, standInClass + " stand-in")));
    EXPECT_TRUE(hostsim::Host::unusedScripts().empty());
}

// A refused Cancel leaves the dialog up: the next queued script acts on the same dialog and the
// command records "cancel refused"; with no script left the command ends cancelled, without
// asking the dialog again.
TEST_F(ScriptedUser, ARefusedCancelLeavesTheDialogUpForTheNextQueuedScript) {
    const std::string refusing = CancelRefusingDialog::kFullName;
    struct Case {
        const char* name;
        int refusals;
        int queued; // scripts queued after the first, each pressing Cancel
        std::vector<std::string> outcomes;
        int cancels; // on_cancel calls
    };
    // A refusal is recorded as "cancel refused" only when another script follows. With refusals 5
    // and queued 0, the single Cancel is refused, yet the one recorded outcome is "cancel" and
    // on_cancel ran once.
    const Case cases[] = {
        {"accepted at once", 0, 0, {"cancel"}, 1},
        {"refused once, then accepted", 1, 1, {"cancel refused", "cancel"}, 2},
        {"refused twice, then accepted", 2, 2, {"cancel refused", "cancel refused", "cancel"}, 3},
        {"refused, no script left", 5, 0, {"cancel"}, 1},
        {"refused again, no script left", 5, 1, {"cancel refused", "cancel"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CancelRefusingDialog::refusals = c.refusals;
        CancelRefusingDialog::cancels = 0;
        // The host is shared by all cases and its command list keeps growing, so this marks where
        // the entries of the current case start.
        const std::size_t before = host.framework().commands().size();
        std::vector<const UICOMP*> served;
        // The bound is inclusive, so queued + 1 scripts are set up. They hold served by reference
        // and it dies with the iteration, so the createCommand below has to use them all up.
        for (int i = 0; i <= c.queued; ++i)
            host.user().next(refusing, [&](hostsim::Dialog& dialog) {
                served.push_back(&dialog.component());
                EXPECT_EQ(host.framework().openDialogs(), 1u);
                return hostsim::Press::Cancel;
            });
        EXPECT_EQ(host.framework().createCommand(refusing), UIFW_CANCELLED);
        ASSERT_EQ(served.size(), static_cast<std::size_t>(c.queued + 1)) << "every queued script served";
        for (const UICOMP* each : served)
            EXPECT_EQ(each, served.front()) << "one dialog, still up";
        std::vector<std::string> outcomes;
        // One createCommand can leave several entries: the case refused twice adds three, one for
        // each script that pressed Cancel.
        for (std::size_t i = before; i < host.framework().commands().size(); ++i) {
            const auto& command = host.framework().commands()[i];
            EXPECT_EQ(command.className, refusing);
            outcomes.push_back(command.outcome);
        }
        EXPECT_EQ(outcomes, c.outcomes);
        EXPECT_EQ(CancelRefusingDialog::cancels, c.cancels);
        EXPECT_EQ(host.framework().openDialogs(), 0u);
        EXPECT_TRUE(hostsim::Host::unusedScripts().empty());
    }
}
