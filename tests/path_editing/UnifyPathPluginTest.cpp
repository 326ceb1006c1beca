// Unify Path with the host's "UNIFY_PATH" plug-in: the list, the reference object and the path
// processing never show, apply hands the collected objects to the plug-in in the environment it
// runs in and commits, a plug-in that fails is told and commits nothing, and one that is gone by
// the apply is never called.
#include "UnifyPathFixture.hpp"

#include "base/Env.hpp"
#include "base/ErrorText.hpp"
#include "routing/PluginState.hpp"

using namespace unify_path;

namespace {

struct UnifyPathPlugin : UnifyPathDialog {
    Pipe left = PipeRun(0, 2, 6.0);
    Pipe right = PipeRun(300, 1, 4.0);
    Reducer reducer = MakeReducer(left, right, 6.0, 4.0);

    UnifyPathPlugin() { host.plugins().offerTestPlugin(); }
    std::vector<tag_t> Picked() const { return {left.path.segment(0), reducer.component}; }
};

constexpr const char* kFailed = "The UNIFY_PATH plug-in failed: nothing was unified.";

} // namespace

// In plug-in mode the characteristics and the preview are hidden, and a collector change neither
// fills a list nor offers the path processing, reducers collected or not.
TEST_F(UnifyPathPlugin, TheListAndTheProcessingNeverShow) {
    Open([&](Dialog& dialog, UnifyPath& ui) {
        EXPECT_TRUE(ui.GetRoutingBuilder()->GetUsePlugin());
        EXPECT_FALSE(ui.GetCharxGroup()->ask_visibility());
        EXPECT_FALSE(ui.ask_preview_block()->ask_visibility());
        Picks(dialog).pickSeveral(Picked());
        EXPECT_TRUE(Rows(ui).empty());
        EXPECT_TRUE(ui.GetCharxNameToTypeMap()->empty());
        EXPECT_FALSE(ui.GetProcessGroup()->ask_visibility());
        EXPECT_FALSE(ui.GetProcessButton()->ask_sensitivity());
        return Press::Cancel;
    });
    EXPECT_EQ(host.plugins().lookups(), std::vector<std::string>{"UNIFY_PATH"});
    EXPECT_TRUE(host.plugins().calls().empty());
}

// Apply hands the plug-in the builder's objects with the word 0, in environment 2 when the plug-in
// runs outside the host's own (the one before restored after), in the host's own without a
// switch; the builder then commits.
TEST_F(UnifyPathPlugin, ApplyHandsTheObjectsToThePluginAndCommits) {
    struct Case {
        const char* name;
        bool inEnvironment;
        int before;
        int seen;
        std::vector<int> set;
    };
    const Case cases[] = {
        {"outside the host's environment", false, 1, 2, {2, 1}},
        {"already in environment 2", false, 2, 2, {2}},
        {"in the host's environment", true, 1, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.plugins().offerTestPlugin("UNIFY_PATH", c.inEnvironment);
        host.plugins().setEnvironment(c.before);
        const std::size_t calls = host.plugins().calls().size();
        const std::size_t set = host.plugins().environmentsSet().size();
        const std::size_t commits = host.journal().calls("Builder", "Commit").size();
        std::vector<tag_t> handed;
        Open([&](Dialog& dialog, UnifyPath& ui) {
            Picks(dialog).pickSeveral(Picked());
            handed = ui.GetRoutingBuilder()->GetPluginObjects();
            EXPECT_EQ(dialog.apply(), 0);
            return Press::Cancel;
        });
        ASSERT_EQ(host.plugins().calls().size(), calls + 1);
        const auto& call = host.plugins().calls().back();
        EXPECT_FALSE(handed.empty());
        EXPECT_EQ(call.count, static_cast<int>(handed.size()));
        EXPECT_EQ(call.objects, handed);
        EXPECT_EQ(call.reserved, 0);
        EXPECT_EQ(call.environment, c.seen);
        EXPECT_EQ(std::vector<int>(host.plugins().environmentsSet().begin() + static_cast<long>(set),
                                   host.plugins().environmentsSet().end()),
                  c.set);
        EXPECT_EQ(host.plugins().environment(), c.before);
        EXPECT_EQ(host.journal().calls("Builder", "Commit").size(), commits + 1);
    }
}

// With nothing collected the plug-in is handed no array at all.
TEST_F(UnifyPathPlugin, NothingCollectedHandsANullArray) {
    Open([&](Dialog& dialog, UnifyPath&) {
        EXPECT_EQ(dialog.apply(), 0);
        return Press::Cancel;
    });
    ASSERT_EQ(host.plugins().calls().size(), 1u);
    EXPECT_EQ(host.plugins().calls()[0].count, 0);
    EXPECT_TRUE(host.plugins().calls()[0].objectsNull);
}

// A plug-in that throws has unified nothing: the failure is noted with its code and that code's
// text, the user is told, nothing is committed and the apply is refused; the environment is the
// one before the call.
TEST_F(UnifyPathPlugin, APluginThatThrowsIsToldAndCommitsNothing) {
    struct Case {
        const char* name;
        std::function<void()> behave;
        int code;
    };
    const Case cases[] = {
        {"a standard exception", [&] { host.plugins().throwStandard("disk full"); },
         Error::Severe::StandardExceptionCode},
        {"the host's error", [&] { host.plugins().throwHostError(1525013, "bad stock"); }, 1525013},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.behave();
        const std::size_t notes = host.messages().notes().size();
        const std::size_t from = host.messages().all().size();
        Open([&](Dialog& dialog, UnifyPath&) {
            Picks(dialog).pickSeveral(Picked());
            EXPECT_EQ(dialog.apply(), 1);
            return Press::Cancel;
        });
        ASSERT_EQ(host.messages().notes().size(), notes + 1);
        const auto& note = host.messages().notes().back();
        EXPECT_EQ(note.stem, "RoutingUI_UnifyPath");
        char text[ERROR_MESSAGE_SIZE] = {};
        ERROR_decode(c.code, text);
        EXPECT_EQ(note.message, "Call to UNIFY_PATH plug-in failed with error code " +
                                    std::to_string(c.code) + ".\n    " + text + "\n");
        EXPECT_EQ(Shown("error", from), std::vector<std::string>{kFailed});
        EXPECT_TRUE(host.journal().calls("Builder", "Commit").empty());
        EXPECT_EQ(host.plugins().environment(), RTENV_INITIAL_ENVIRONMENT);
    }
}

// Something thrown that is no standard exception goes on to the host, as the host's framework
// takes it; the environment is the one before the call all the same.
TEST_F(UnifyPathPlugin, AnythingElseThrownLeavesTheEnvironmentAsItWas) {
    host.plugins().throwOther(7);
    Open([&](Dialog& dialog, UnifyPath&) {
        Picks(dialog).pickSeveral(Picked());
        EXPECT_THROW(dialog.apply(), host::TestPluginAbort);
        return Press::Cancel;
    });
    EXPECT_EQ(host.plugins().calls().size(), 1u);
    EXPECT_EQ(host.plugins().environmentsSet(), (std::vector<int>{2, RTENV_INITIAL_ENVIRONMENT}));
    EXPECT_EQ(host.plugins().environment(), RTENV_INITIAL_ENVIRONMENT);
    EXPECT_TRUE(host.journal().calls("Builder", "Commit").empty());
}

// The plug-in found when the dialog opened but gone by the apply: nothing is called, the user is
// told and the apply is refused.
TEST_F(UnifyPathPlugin, APluginGoneByTheApplyIsNeverCalled) {
    const std::size_t from = host.messages().all().size();
    Open([&](Dialog& dialog, UnifyPath&) {
        Picks(dialog).pickSeveral(Picked());
        host.plugins().withdraw();
        EXPECT_EQ(dialog.apply(), 1);
        return Press::Cancel;
    });
    EXPECT_EQ(host.plugins().lookups(), (std::vector<std::string>{"UNIFY_PATH", "UNIFY_PATH"}));
    EXPECT_TRUE(host.plugins().calls().empty());
    EXPECT_EQ(
        Shown("error", from),
        std::vector<std::string>{"The UNIFY_PATH plug-in is no longer available: nothing was unified."});
    EXPECT_TRUE(host.journal().calls("Builder", "Commit").empty());
}
