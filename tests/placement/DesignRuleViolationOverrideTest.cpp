// Overrides in "Design Rule Violation": who is recorded (the host's current user, whatever the
// User field shows), the reason's lines, Apply with its colours and refusals, the edit written
// when the user moves on, and the Cancel prompt's answers, each leaving the rules as they were
// unless the user chose to apply.
#include "DesignRuleViolationFixture.hpp"
#include "base/ErrorText.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "prefs/ViolationColor.hpp"
#include "routing/DesignRules.hpp"

#include <algorithm>

using namespace Velt;
using fixtures::ViolationViewer;

namespace {

using Dialog = RoutingUI::DesignRuleViolationUI;
using Lines = std::vector<std::string>;

constexpr long long kNow = 1797740000LL;
// A violation colour set before the dialog opens, other than the one the customer defaults give.
constexpr int kEarlierColour = Routing::ViolationColorDefault + 1;

Lines ReasonLines(const Dialog& ui) { return fixtures::ShowTexts(ui.GetOverrideText()->GetValue()); }

class OverrideViewer : public ViolationViewer {
protected:
    OverrideViewer() {
        host.ports().setUser("j.doe");
        host.designRules().setClock(kNow);
    }
};

} // namespace

TEST_F(OverrideViewer, YesRecordsTheHostsUserAndNoRemovesTheOverrideWithTheViolationColour) {
    const std::vector<tag_t> violations{Violation("Too close.", path.segment(0))};
    host.designRules().overridden(violations[0], "a.smith", "Agreed\nwith the yard", kFound);
    Run(violations, [&](hostsim::Dialog& dialog, Dialog& ui) {
        EXPECT_EQ(Title(ui.GetOverrideLabel()), "Override: Yes");
        EXPECT_EQ(ui.GetOverrideOptionValue()->ask_value(), Dialog::ChoiceYes);
        EXPECT_TRUE(ui.GetOverrideDateTimeLabel()->ask_visibility());
        EXPECT_EQ(Title(ui.GetOverrideDateTimeLabel()), "Date and Time: 2026-12-20 03:26:31 GMT");
        EXPECT_EQ(ui.GetUsername()->ask_value().str(), "a.smith") << "who overrode it";
        EXPECT_EQ(ReasonLines(ui), (Lines{"Agreed", "with the yard"}));

        // "No", applied: the override goes and the violated segment shows the violation colour.
        dialog.child("m_overrideOptionValue").choose(Dialog::ChoiceNo);
        EXPECT_FALSE(ui.GetUsername()->ask_sensitivity());
        EXPECT_TRUE(ui.okay());
        EXPECT_EQ(dialog.apply(), 0);
        EXPECT_EQ(host.designRules().overrideOf(violations[0]), nullptr);
        EXPECT_EQ(host.designRules().colorOf(path.segment(0)), Routing::ViolationColorDefault);
        EXPECT_FALSE(ui.okay()) << "nothing is pending after a successful Apply";
        EXPECT_EQ(Title(ui.GetOverrideLabel()), "Override: No");

        // "Yes" again: the User field shows the host's user and takes no typed name.
        dialog.child("m_overrideOptionValue").choose(Dialog::ChoiceYes);
        EXPECT_EQ(ui.GetUsername()->ask_value().str(), "j.doe");
        EXPECT_THROW(dialog.child("m_username").typeText("someone.else"), hostsim::ScriptError);
        EXPECT_FALSE(hostsim::Host::takeScriptErrors().empty());
        dialog.child("m_overrideText").typeLines({"Clearance agreed", "", "by the yard"});
        EXPECT_EQ(dialog.apply(), 0);
        EXPECT_EQ(host.designRules().colorOf(path.segment(0)), -1) << "its own colour again";
        EXPECT_FALSE(ui.okay());
        EXPECT_TRUE(ui.GetOverrideDateTimeLabel()->ask_visibility());
        EXPECT_EQ(Title(ui.GetOverrideLabel()), "Override: Yes");
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(OverrideCalls(),
              (Lines{"RemoveOverride(" + Tag(violations[0]) + ")",
                     "CreateOverride(" + Tag(violations[0]) + ", j.doe, Clearance agreed\n\nby the yard, " +
                         std::to_string(kNow) + ")"}));
    const Routing::DesignRuleOverride* made = host.designRules().overrideOf(violations[0]);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetUser().str(), "j.doe");
    EXPECT_EQ(made->GetHostUser().str(), "j.doe");
    EXPECT_EQ(made->GetReason().str(), "Clearance agreed\n\nby the yard");
    EXPECT_EQ(made->GetDate(), kNow);
}

TEST_F(OverrideViewer, AnEditedOverrideTakesTheHostsUserAndTheNewReasonAndKeepsItsDate) {
    const std::vector<tag_t> violations{Violation("Too close.", path.segment(0))};
    const tag_t existing = host.designRules().overridden(violations[0], "a.smith", "Agreed", kFound);
    Run(violations, [&](hostsim::Dialog& dialog, Dialog&) {
        dialog.child("m_overrideText").typeLines({"Agreed", "again"});
        EXPECT_EQ(dialog.apply(), 0);
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(OverrideCalls(),
              (Lines{"GetOverride(" + Tag(violations[0]) + ")", "SetUser(" + Tag(existing) + ", j.doe)",
                     "SetReason(" + Tag(existing) + ", Agreed\nagain)"}));
    const Routing::DesignRuleOverride* edited = host.designRules().overrideOf(violations[0]);
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->GetUser().str(), "j.doe");
    EXPECT_EQ(edited->GetHostUser().str(), "j.doe");
    EXPECT_EQ(edited->GetDate(), kFound);
}

// A stored reason is shown as its lines and written back as the same text, a final newline too.
TEST_F(OverrideViewer, AReasonsLinesRoundTrip) {
    struct Case {
        const char* stored;
        Lines shown;
    };
    const Case cases[] = {{"one", {"one"}},
                          {"one\ntwo", {"one", "two"}},
                          {"one\n\nthree", {"one", "", "three"}},
                          {"one\n", {"one", ""}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const std::vector<tag_t> violations{Violation("Too close.", path.segment(0))};
        const tag_t existing = host.designRules().overridden(violations[0], "a.smith", c.stored, kFound);
        host.journal().clear();
        Run(violations, [&](hostsim::Dialog& dialog, Dialog& ui) {
            EXPECT_EQ(ReasonLines(ui), c.shown);
            dialog.child("m_overrideText").typeLines(c.shown);
            EXPECT_EQ(dialog.apply(), 0);
            return hostsim::Press::Cancel;
        });
        EXPECT_EQ(OverrideCalls().back(), "SetReason(" + Tag(existing) + ", " + c.stored + ")");
        EXPECT_EQ(host.designRules().overrideOf(violations[0])->GetReason().str(), c.stored);
    }
}

// An Apply that cannot write the override tells why, answers -1, colours nothing and leaves the
// edit pending and the rules as they were.
TEST_F(OverrideViewer, ARefusedApplyTellsWhyAndChangesNothing) {
    char refusal[ERROR_MESSAGE_SIZE] = "";
    ERROR_decode(ROUTE_ERR_NOT_A_VIOLATION, refusal);
    const std::string refused = std::string(refusal) + " [" + std::to_string(ROUTE_ERR_NOT_A_VIOLATION) + "]";
    struct Case {
        const char* name;
        const char* user;
        Lines reason;
        const char* refusedCall; // answers ROUTE_ERR_NOT_A_VIOLATION; null: none
        std::vector<std::string> errors;
        // An overridden violation: "No" removes its override, "Yes" edits it.
        bool overridden = false;
        int choice = Dialog::ChoiceYes;
    };
    const Case cases[] = {
        {"no reason", "j.doe", {}, nullptr, {"Invalid Reason Data [0]"}},
        {"an empty reason", "j.doe", {""}, nullptr, {"Invalid Reason Data [0]"}},
        {"no user signed in", "", {"Agreed"}, nullptr, {"Invalid User Data [0]"}},
        {"neither", "", {}, nullptr, {"Invalid User Data [0]", "Invalid Reason Data [0]"}},
        {"the host refuses to create",
         "j.doe",
         {"Agreed"},
         "Routing.DesignRuleViolation.CreateOverride",
         {refused}},
        {"the host refuses to tell",
         "j.doe",
         {"Agreed"},
         "Routing.DesignRuleViolation.AskOverride",
         {refused}},
        {"the host refuses to remove",
         "j.doe",
         {},
         "Routing.DesignRuleViolation.RemoveOverride",
         {refused},
         true,
         Dialog::ChoiceNo},
        {"the host refuses the edited reason",
         "j.doe",
         {"Agreed", "again"},
         "Routing.DesignRuleOverride.SetReason",
         {refused},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<tag_t> violations{Violation("Too close.", path.segment(0))};
        host.ports().setUser(c.user);
        if (c.overridden)
            host.designRules().overridden(violations[0], "a.smith", "Agreed", kFound);
        // Coloured before, in a colour neither outcome gives: a refusal neither colours nor
        // uncolours.
        Routing::ColorRoutingObjects({path.segment(0)}, kEarlierColour);
        const std::size_t before = host.messages().all().size();
        const fixtures::ModelSnapshot model = fixtures::SnapshotModel();
        host.user().answer(1); // Cancel asks about the pending edit: "&No"
        Run(violations, [&](hostsim::Dialog& dialog, Dialog& ui) {
            dialog.child("m_overrideOptionValue").choose(c.choice);
            if (!c.reason.empty())
                dialog.child("m_overrideText").typeLines(c.reason);
            if (c.refusedCall)
                host.failures().failNext(c.refusedCall, ROUTE_ERR_NOT_A_VIOLATION);
            EXPECT_EQ(dialog.apply(), -1);
            EXPECT_TRUE(ui.okay()) << "the edit is still pending";
            EXPECT_EQ(Title(ui.GetOverrideLabel()), c.overridden ? "Override: Yes" : "Override: No");
            return hostsim::Press::Cancel;
        });
        std::vector<std::string> errors;
        for (std::size_t i = before; i < host.messages().all().size(); ++i) {
            const auto& message = host.messages().all()[i];
            if (message.kind == "block error")
                errors.push_back(message.shown + " [" + std::to_string(message.code) + "]");
        }
        EXPECT_EQ(errors, c.errors);
        EXPECT_EQ(host.designRules().colorOf(path.segment(0)), kEarlierColour)
            << "nothing coloured or uncoloured";
        EXPECT_EQ(fixtures::SnapshotDifference(model, fixtures::SnapshotModel()), "");
    }
}

TEST_F(OverrideViewer, AnEditIsWrittenOnTheViolationLeftWhenTheUserMovesOn) {
    const std::vector<tag_t> violations{Violation("Violation 1", path.segment(0)),
                                        Violation("Violation 2", path.segment(1)),
                                        Violation("Violation 3", path.segment(2))};
    host.designRules().overridden(violations[2], "a.smith", "Agreed", kFound);
    Run(violations, [&](hostsim::Dialog& dialog, Dialog& ui) {
        // Incomplete: the move is refused silently and the dialog stays on violation 1.
        dialog.child("m_overrideOptionValue").choose(Dialog::ChoiceYes);
        dialog.child("m_next").press();
        EXPECT_EQ(Shown(ui), 1);
        EXPECT_TRUE(dialog.child("m_dialogViolationId").type(3));
        EXPECT_EQ(Shown(ui), 1) << "the field shows the violation that stays";
        EXPECT_EQ(Title(ui.GetMessageLabel()), "Message: Violation 1");
        EXPECT_TRUE(std::none_of(host.messages().all().begin(), host.messages().all().end(),
                                 [](const auto& message) { return message.kind == "block error"; }));
        EXPECT_TRUE(OverrideCalls().empty());

        // Lines still being typed count: Next writes them onto violation 1 and moves on.
        dialog.child("m_overrideText").typeLines({"Agreed", "on site"}, false);
        dialog.child("m_next").press();
        EXPECT_EQ(Shown(ui), 2);
        EXPECT_EQ(host.designRules().overrideOf(violations[0])->GetReason().str(), "Agreed\non site");
        EXPECT_FALSE(ui.okay()) << "the edit is written";
        EXPECT_TRUE(ReasonLines(ui).empty()) << "violation 2 has no override";

        // Nothing pending: moving on to the overridden violation 3 and back writes nothing.
        host.journal().clear();
        dialog.child("m_next").press();
        EXPECT_EQ(Shown(ui), 3);
        EXPECT_EQ(ui.GetUsername()->ask_value().str(), "a.smith");
        dialog.child("m_previous").press();
        EXPECT_TRUE(OverrideCalls().empty());

        // "No" on violation 2 (not overridden) and First: the removal is still asked (the host
        // answers 0, there being nothing to remove), and the move goes on.
        dialog.child("m_overrideOptionValue").choose(Dialog::ChoiceNo);
        dialog.child("m_start").press();
        EXPECT_EQ(Shown(ui), 1);
        EXPECT_EQ(OverrideCalls(), Lines{"RemoveOverride(" + Tag(violations[1]) + ")"});
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(host.designRules().overrideOf(violations[2])->GetUser().str(), "a.smith") << "never edited";
    EXPECT_EQ(host.designRules().overrideOf(violations[1]), nullptr);
    // What the move wrote is applied work: Cancel keeps it.
    const Routing::DesignRuleOverride* written = host.designRules().overrideOf(violations[0]);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->GetReason().str(), "Agreed\non site");
    EXPECT_EQ(written->GetHostUser().str(), "j.doe");
}

// The Cancel prompt: asked only with an edit pending; "&Yes" writes the edit (incomplete input is
// told and the dialog stays up), "&No" drops it.
TEST_F(OverrideViewer, CancelAsksAboutAPendingEditAndKeepsTheRulesUnlessTheUserApplies) {
    struct Case {
        const char* name;
        Lines reason;             // typed after choosing "Yes"; nothing chosen when empty and !edit
        bool edit;                // whether the override choice is changed at all
        std::vector<int> answers; // to each prompt, in order (0 "&Yes", 1 "&No")
        bool stored;              // whether the override stands afterwards
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"no edits", {}, false, {}, false, {}},
        {"yes with a reason", {"Agreed"}, true, {0}, true, {}},
        {"yes without a reason, then no", {}, true, {0, 1}, false, {"Invalid Reason Data [0]"}},
        {"no", {"Agreed"}, true, {1}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<tag_t> violations{Violation("Too close.", path.segment(0))};
        Routing::ColorRoutingObjects({path.segment(0)}, kEarlierColour);
        const std::size_t before = host.messages().all().size();
        const std::size_t commandsBefore = host.framework().commands().size();
        const fixtures::ModelSnapshot model = fixtures::SnapshotModel();
        for (int answer : c.answers)
            host.user().answer(answer);
        std::vector<Script> more;
        for (std::size_t i = 1; i < c.answers.size(); ++i)
            more.push_back([](hostsim::Dialog&, Dialog&) { return hostsim::Press::Cancel; });
        const int answer = Run(
            violations,
            [&](hostsim::Dialog& dialog, Dialog&) {
                if (c.edit)
                    dialog.child("m_overrideOptionValue").choose(Dialog::ChoiceYes);
                if (!c.reason.empty())
                    dialog.child("m_overrideText").typeLines(c.reason);
                return hostsim::Press::Cancel;
            },
            more);
        EXPECT_EQ(answer, UIFW_CANCELLED);
        EXPECT_EQ(host.user().pendingAnswers(), 0u);

        std::vector<const host::Message*> prompts;
        std::vector<std::string> errors;
        for (std::size_t i = before; i < host.messages().all().size(); ++i) {
            const auto& message = host.messages().all()[i];
            if (message.kind == "warning")
                prompts.push_back(&message);
            if (message.kind == "block error")
                errors.push_back(message.shown + " [" + std::to_string(message.code) + "]");
        }
        ASSERT_EQ(prompts.size(), c.answers.size());
        for (const host::Message* prompt : prompts) {
            EXPECT_EQ(prompt->title, "Design Rule Violation");
            EXPECT_EQ(prompt->shown,
                      "You have unapplied changes. \nDo you want to apply them? \n(if you choose "
                      "'No', the unapplied changes will be lost.)");
            EXPECT_EQ(prompt->buttons, (Lines{"&Yes", "&No"}));
        }
        EXPECT_EQ(errors, c.errors);
        // Each prompt but the last was answered with input the dialog could not write: it stayed up.
        std::vector<std::string> outcomes;
        for (std::size_t i = commandsBefore; i < host.framework().commands().size(); ++i)
            outcomes.push_back(host.framework().commands()[i].outcome);
        std::vector<std::string> expected(c.answers.size() > 1 ? c.answers.size() - 1 : 0, "cancel refused");
        expected.push_back("cancel");
        EXPECT_EQ(outcomes, expected);

        EXPECT_EQ(host.designRules().colorOf(path.segment(0)), kEarlierColour)
            << "Cancel writes the override only: the colours stay as they were";
        const Routing::DesignRuleOverride* made = host.designRules().overrideOf(violations[0]);
        EXPECT_EQ(made != nullptr, c.stored);
        if (c.stored) {
            EXPECT_EQ(made->GetHostUser().str(), "j.doe");
            EXPECT_EQ(made->GetReason().str(), "Agreed");
        } else {
            EXPECT_EQ(fixtures::SnapshotDifference(model, fixtures::SnapshotModel()), "")
                << "the rules as they were";
        }
    }
}

// "No" applied shows the objects in the violation colour, except for a spline's bend radius and
// a violation without a message, whose objects keep the colour they had.
TEST_F(OverrideViewer, NoColoursTheObjectsUnlessTheViolationIsABendRadiusOrHasNoMessage) {
    struct Case {
        const char* message;
        int colour;
    };
    const Case cases[] = {{"Too close.", Routing::ViolationColorDefault},
                          {"Spline violates bend radius.", kEarlierColour},
                          {"", kEarlierColour},
                          {"Spline violates bend radius", Routing::ViolationColorDefault}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const std::vector<tag_t> violations{Violation(c.message, path.segment(0))};
        host.designRules().overridden(violations[0], "a.smith", "Agreed", kFound);
        Routing::ColorRoutingObjects({path.segment(0)}, kEarlierColour);
        Run(violations, [&](hostsim::Dialog& dialog, Dialog&) {
            dialog.child("m_overrideOptionValue").choose(Dialog::ChoiceNo);
            EXPECT_EQ(dialog.apply(), 0);
            return hostsim::Press::Cancel;
        });
        EXPECT_EQ(host.designRules().overrideOf(violations[0]), nullptr);
        EXPECT_EQ(host.designRules().colorOf(path.segment(0)), c.colour);
    }
}

// A host that gives no date string shows the date labels empty.
TEST_F(OverrideViewer, AnEmptyDateStringFromTheHostLeavesTheDatesEmpty) {
    const std::vector<tag_t> violations{Violation("Too close.", path.segment(0))};
    host.designRules().overridden(violations[0], "a.smith", "Agreed", kFound);
    host.failures().emptyAlways("RULE_get_date_string");
    Run(violations, [&](hostsim::Dialog&, Dialog& ui) {
        EXPECT_EQ(Title(ui.GetDateTimeLabel()), "Date and Time: ");
        EXPECT_EQ(Title(ui.GetOverrideDateTimeLabel()), "Date and Time: ");
        EXPECT_TRUE(ui.GetOverrideDateTimeLabel()->ask_visibility());
        EXPECT_EQ(Title(ui.GetMessageLabel()), "Message: Too close.");
        return hostsim::Press::Cancel;
    });
    host.failures().clear();
}
