// The scripted user per opening: queued scripts serve successive openings of one class, nested
// ones included, before the script of every opening; the same for stand-ins.
#include "TestSchema.hpp"
#include "control/hostsim.hpp"

#include <gtest/gtest.h>

using namespace Velt;
using RoutingUI::Testing::TestDialog;
using RoutingUI::Testing::Trace;

namespace {

struct ScriptedUser : ::testing::Test {
    hostsim::Host host;
    void SetUp() override { Trace().clear(); }
    void TearDown() override { Trace().clear(); }

    std::vector<std::string> outcomes() {
        std::vector<std::string> out;
        for (const auto& c : host.framework().commands())
            out.push_back(c.className + " " + c.outcome);
        return out;
    }
    // A script that notes which one ran and what the user saw, then presses.
    std::function<hostsim::Press(hostsim::Dialog&)> noting(const std::string& which, hostsim::Press press) {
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
    for (int i = 0; i < 4; ++i)
        host.framework().createCommand(kDialog);
    std::vector<std::string> scripts;
    for (const std::string& line : Trace()) {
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
        if (line.rfind("outer", 0) == 0 || line.rfind("inner", 0) == 0)
            scripts.push_back(line);
    }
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
        ADD_FAILURE() << "no error";
    } catch (const hostsim::ScriptError& e) {
        EXPECT_EQ(std::string(e.what()), "no scripted user for " + kDialog);
    }
    EXPECT_EQ(outcomes(), (std::vector<std::string>{kDialog + " ok", kDialog + " error"}));
    EXPECT_EQ(host.framework().openDialogs(), 0u);
    EXPECT_EQ(hostsim::Host::takeScriptErrors(), std::vector<std::string>{"no scripted user for " + kDialog});
}

TEST_F(ScriptedUser, AnOpeningThatFailsBeforeTheUserLeavesTheQueuedScriptUnused) {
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
    const std::string transformPath = "Velt::RoutingUI::TransformPathUI";
    std::vector<void*> received;
    int data = 0;
    host.user().standIn(transformPath, [&](void*, void* initData) {
        received.push_back(initData);
        return 9;
    });
    host.user().standInNext(transformPath, [&](void*, void* initData) {
        received.push_back(initData);
        return 5;
    });
    std::vector<int> answers;
    for (int i = 0; i < 3; ++i)
        answers.push_back(host.framework().createCommand(transformPath, nullptr, &data));
    EXPECT_EQ(answers, (std::vector<int>{5, 9, 9}));
    EXPECT_EQ(received, (std::vector<void*>{&data, &data, &data}));
    EXPECT_EQ(outcomes(), (std::vector<std::string>(3, transformPath + " stand-in")));
    EXPECT_TRUE(hostsim::Host::unusedScripts().empty());
}
