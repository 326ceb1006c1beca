// A command's road through the framework: creation by name, init and child blocks, the order of
// the generated forwarders, change events, OK, Apply and Cancel.
#include "TestSchema.hpp"
#include "control/hostsim.hpp"
#include "ui/UIFW.hpp"

#include <gtest/gtest.h>

using namespace Velt;
using namespace Velt::RoutingUI::Testing;

namespace {

// A builder whose commit counts, so a test can see whether OK applied it.
class CountingBuilder : public JAX_BUILDER {
public:
    const char* BuilderClassName() const override { return "CountingBuilder"; }
    int commits = 0;

protected:
    // A failure scripted for Builder.Commit is expected to leave commits at 0, so it has to strike
    // before this override runs; the counter shows only commits that got this far.
    int DoCommit(tag_t* result) override {
        ++commits;
        *result = Tag();
        return 0;
    }
};

// GoogleTest builds a new fixture for each test, so commits starts at 0 every time. The host is
// declared before the builder and is therefore constructed first. The fixture does not delete the
// builder itself; SetUp hands it to the host.
struct CommandRoad : ::testing::Test {
    hostsim::Host host;
    CountingBuilder* builder = new CountingBuilder();
    void SetUp() override {
        // The fixture stands in for the command that holds the builder.
        host.leaves(OM::AdoptHostObject(builder));
        // The trace is shared by everything that records into it, so entries left by earlier work
        // would otherwise break the exact comparisons in the tests.
        Trace().clear();
    }
};

} // namespace

TEST_F(CommandRoad, CreatesByNameBuildsTheTreeAndCommitsOnOk) {
    // Filled in by the scripted user while the dialog is up. Once the command has returned the
    // block no longer exists, so the pointer may only be compared with null, which shows that the
    // script ran.
    TestBlock* block = nullptr;
    // This only registers the script, which runs inside createCommand below. Expectations on the
    // live dialog therefore belong in the lambda, and those on the outcome after the call.
    host.user().on(TestDialog::kFullName, [&](hostsim::Dialog& dlg) {
        auto& dialog = dynamic_cast<TestDialog&>(dlg.component());
        block = dialog.GetBlock();
        EXPECT_EQ(dialog.GetBuilder(), builder);
        EXPECT_EQ(dialog.ask_title(), UString("##12Test Dialog"));
        return hostsim::Press::Ok;
    });
    EXPECT_EQ(host.framework().createCommand(TestDialog::kFullName, builder), UIFW_ACCEPTED);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(builder->commits, 1);
    // The commit is checked from two sides: the builder's own counter and the host's journal must
    // both show exactly one.
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 1u);
    // The child was built from the child-block attribute with the dialog's builder.
    EXPECT_EQ((std::vector<std::string>{"TestDialog::init", "TestBlock::init",
                                        "TestDialog::set_default_configuration"}),
              Trace());
    EXPECT_EQ(host.framework().openDialogs(), 0u);
    EXPECT_EQ(host.memory().outstanding(), 0u) << "the dialog and its block are gone";
}

// What the command answers its caller: accepted for an OK that applied, the apply's own status
// for an OK whose apply refused (the dialog closes all the same), cancelled for Cancel.
TEST_F(CommandRoad, AnswersAcceptedForAnOkThatAppliedTheApplysStatusOtherwiseAndCancelled) {
    struct Case {
        const char* name;
        hostsim::Press press;
        int applyStatus; // 0: the apply is not scripted to refuse
        int answer;
        int commits;
        const char* outcome;
    };
    const Case cases[] = {
        {"OK applied", hostsim::Press::Ok, 0, UIFW_ACCEPTED, 1, "ok"},
        {"OK whose apply refuses", hostsim::Press::Ok, 7, 7, 0, "ok"},
        {"Cancel", hostsim::Press::Cancel, 0, UIFW_CANCELLED, 0, "cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one builder, whose counter keeps growing, so each row compares the
        // difference. After the first row it stands at 1, and the other two must add 0.
        const int commitsBefore = builder->commits;
        // The failure is queued for the next apply only. The second row uses it up and gets 7 back
        // as the command's answer, while its outcome stays "ok" because the user did press OK.
        if (c.applyStatus != 0)
            host.failures().failNext("UICOMP::on_apply", c.applyStatus);
        host.user().on(TestDialog::kFullName, [&](hostsim::Dialog&) { return c.press; });
        EXPECT_EQ(host.framework().createCommand(TestDialog::kFullName, builder), c.answer);
        EXPECT_EQ(builder->commits - commitsBefore, c.commits);
        // A fatal assertion, because calling back() on an empty list would be undefined behaviour.
        ASSERT_FALSE(host.framework().commands().empty());
        EXPECT_EQ(host.framework().commands().back().outcome, c.outcome);
        EXPECT_EQ(host.framework().commands().back().answer, c.answer);
        EXPECT_EQ(host.framework().openDialogs(), 0u);
    }
}

TEST_F(CommandRoad, ChildBlockGetsTheBuilderAsInitObject) {
    host.user().on(TestDialog::kFullName, [&](hostsim::Dialog& dlg) {
        // A cast to a reference throws std::bad_cast when the child is of another class, so a
        // wrong child cannot pass as a null pointer.
        auto& block = dynamic_cast<TestBlock&>(dlg.child("m_block").component());
        EXPECT_EQ(block.receivedInit, builder);
        EXPECT_EQ(block.GetBuilder(), builder);
        EXPECT_EQ(block.ask_parent(), &dlg.component());
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(host.framework().createCommand(TestDialog::kFullName, builder), UIFW_CANCELLED);
}

TEST_F(CommandRoad, CancelAppliesNothing) {
    host.user().on(TestDialog::kFullName, [](hostsim::Dialog&) { return hostsim::Press::Cancel; });
    EXPECT_EQ(host.framework().createCommand(TestDialog::kFullName, builder), UIFW_CANCELLED);
    EXPECT_EQ(builder->commits, 0);
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 0u);
}

TEST_F(CommandRoad, ChildChangeReachesTheOwnersUpdate) {
    host.user().on(TestDialog::kFullName, [](hostsim::Dialog& dlg) {
        // Clearing here, with the dialog already built, drops the init entries and leaves only
        // what the change itself records.
        Trace().clear();
        // The value is set through the host's handle, as a user's typing would be. The expected
        // trace has no TestBlock::update entry, so this road must not run the block's own update
        // as well.
        dlg.child("m_block").set("m_count", 3);
        EXPECT_EQ(std::get<int>(dlg.child("m_block").get("m_count")), 3);
        return hostsim::Press::Cancel;
    });
    host.framework().createCommand(TestDialog::kFullName, builder);
    // The typed value reaches the dialog as event 1; the block reports its own change as event 2.
    EXPECT_EQ((std::vector<std::string>{"TestDialog::update event 1"}), Trace());
}

TEST_F(CommandRoad, BlockReportsItsOwnChangeWithEventTwo) {
    host.user().on(TestDialog::kFullName, [](hostsim::Dialog& dlg) {
        Trace().clear();
        // Calling update on the component itself takes the other road: the block records its entry
        // first and then notifies its owner, which sees event 2 instead of 1.
        dlg.child("m_block").component().update();
        return hostsim::Press::Cancel;
    });
    host.framework().createCommand(TestDialog::kFullName, builder);
    EXPECT_EQ((std::vector<std::string>{"TestBlock::update", "TestDialog::update event 2"}), Trace());
}

TEST_F(CommandRoad, ForwardersRunBaseAndOwnPartsInTheirOrder) {
    struct Case {
        const char* className;
        std::vector<std::string> initTrace;
        std::vector<std::string> filterTrace;
    };
    // The two hooks run in opposite orders. For init the base part and its child block come first,
    // then the subclass's own part, and set_default_configuration comes last. For filter the
    // subclass's own part runs before the base.
    const Case cases[] = {
        {TestPlainSubDialog::kFullName,
         {"TestDialog::init", "TestBlock::init", "TestDialog::set_default_configuration"},
         {"TestDialog::filter"}},
        {TestOwnSubDialog::kFullName,
         {"TestDialog::init", "TestBlock::init", "TestOwnSubDialog::init",
          "TestDialog::set_default_configuration"},
         {"TestOwnSubDialog::filter", "TestDialog::filter"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        Trace().clear();
        std::vector<std::string> initTrace;
        host.user().on(c.className, [&](hostsim::Dialog& dlg) {
            // Everything up to this point was recorded while the dialog was being created. It is
            // copied out before the clear so that the filter entries can be checked separately.
            initTrace = Trace();
            Trace().clear();
            // For TestOwnSubDialog the refusal also shows that its own part let the tag 3 through,
            // since TestDialog's part still had to run and refuse it.
            EXPECT_FALSE(dlg.offer(3)) << "odd tags are refused by TestDialog's own part";
            return hostsim::Press::Cancel;
        });
        host.framework().createCommand(c.className, builder);
        EXPECT_EQ(initTrace, c.initTrace);
        // Only the leading entries are compared, because closing the dialog can add more:
        // TestOwnSubDialog records its destroy after the two filter entries.
        std::vector<std::string> filterTrace(Trace().begin(),
                                             Trace().begin() + static_cast<long>(c.filterTrace.size()));
        EXPECT_EQ(filterTrace, c.filterTrace);
    }
}

TEST_F(CommandRoad, CascadeDestroyRunsTheOwnPartOnClose) {
    host.user().on(TestOwnSubDialog::kFullName, [](hostsim::Dialog&) {
        // With the trace emptied just before Cancel, whatever is left afterwards was recorded by
        // closing the dialog.
        Trace().clear();
        return hostsim::Press::Cancel;
    });
    host.framework().createCommand(TestOwnSubDialog::kFullName, builder);
    EXPECT_EQ(Trace(), std::vector<std::string>{"TestOwnSubDialog::destroy"});
}

TEST_F(CommandRoad, FailedCommitRaisesCommitFailedAndClosesTheDialog) {
    host.failures().failNext("Builder.Commit", 17);
    host.user().on(TestDialog::kFullName, [](hostsim::Dialog&) { return hostsim::Press::Ok; });
    try {
        host.framework().createCommand(TestDialog::kFullName, builder);
        // Reached only if createCommand returns normally, so a missing exception fails the test
        // instead of passing unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Code(), 17);
        EXPECT_EQ(e.Message(), "Commit failed");
    }
    EXPECT_EQ(builder->commits, 0);
    EXPECT_EQ(host.framework().openDialogs(), 0u);
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

TEST_F(CommandRoad, ApplyKeepsTheDialogUp) {
    host.user().on(TestDialog::kFullName, [&](hostsim::Dialog& dlg) {
        // Apply commits at once and leaves the dialog open. The Cancel that follows must neither
        // commit again nor take the commit back, so the count is 1 both here and after the
        // command.
        EXPECT_EQ(dlg.apply(), 0);
        EXPECT_EQ(builder->commits, 1);
        EXPECT_EQ(host.framework().openDialogs(), 1u);
        return hostsim::Press::Cancel;
    });
    host.framework().createCommand(TestDialog::kFullName, builder);
    EXPECT_EQ(builder->commits, 1);
}

TEST_F(CommandRoad, UnknownClassRaises) {
    try {
        host.framework().createCommand("Velt::RoutingUI::NoSuchDialog");
        ADD_FAILURE() << "no error";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Code(), OM::UnknownClassCode);
        EXPECT_EQ(e.Message(), "Unknown class Velt::RoutingUI::NoSuchDialog");
    }
}

TEST_F(CommandRoad, StandInAnswersForAClassNotBuiltYet) {
    int seen = 0;
    host.user().standIn("Velt::GatewayUI::AttributeProperties", [&](void* initObject, void* initData) {
        seen = *static_cast<int*>(initObject);
        EXPECT_EQ(initData, nullptr);
        return UIFW_CANCELLED;
    });
    int data = 5;
    EXPECT_EQ(UIFW_create_command("Velt::GatewayUI::AttributeProperties", &data, nullptr), UIFW_CANCELLED);
    EXPECT_EQ(seen, 5);
}

TEST_F(CommandRoad, EditWithUndoSetsAMark) {
    host.user().on(TestDialog::kFullName, [](hostsim::Dialog&) { return hostsim::Press::Cancel; });
    // The mark is expected although the user cancels, and it carries the class name of the
    // command.
    host.framework().editWithUndoCommand(TestDialog::kFullName, builder);
    ASSERT_EQ(host.undoMarks().size(), 1u);
    EXPECT_EQ(host.undoMarks()[0].name, TestDialog::kFullName);
}

TEST_F(CommandRoad, DialogWithoutAScriptedUserFailsTheTest) {
    // The error is both thrown and recorded by the host. Taking the recorded list here checks its
    // text as well, and no dialog may stay open after the throw.
    EXPECT_THROW(host.framework().createCommand(TestDialog::kFullName, builder), hostsim::ScriptError);
    EXPECT_EQ(hostsim::Host::takeScriptErrors(),
              (std::vector<std::string>{"no scripted user for Velt::RoutingUI::Testing::TestDialog"}));
    EXPECT_EQ(host.framework().openDialogs(), 0u);
}
