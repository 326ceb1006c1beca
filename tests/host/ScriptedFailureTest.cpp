// Scripted failures of host calls: one registry for journalled operations and host functions,
// answering a status, a raise or an empty answer, once, always or from the nth call; what was
// scripted and not used is listed.
#include "EndCheckCapture.hpp"
#include "control/hostsim.hpp"
#include "journal/Builder.hpp"
#include "part/Assembly.hpp"
#include "prefs/LibraryAppView.hpp"
#include "routing/LinearPathBuilder.hpp"
#include "routing/RouteManager.hpp"
#include "ui/GlobalDialog.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

using namespace Velt;
using Answer = hostsim::Failures::Answer;
using Script = hostsim::Failures::Script;

namespace {

// Smallest concrete builder that can be committed: it supplies just the class name, and the rest,
// including the Committed() flag that the commit caller reads, comes from JAX_BUILDER.
class TestBuilder : public JAX_BUILDER {
public:
    const char* BuilderClassName() const override { return "TestBuilder"; }
};

// Start callback handed over with each dialog request; it does no work, because the tests look at
// whether the request was accepted, not at what the dialog does.
int StartNothing() { return 0; }

// What one call of the host did, as its caller sees it.
std::string Outcome(const std::function<std::string()>& call) {
    try {
        return call();
    } catch (const Error::Exception& e) {
        return "raise " + std::to_string(e.Code()) + " " + e.Message() + " from " + e.Stem();
    } catch (const hostsim::ScriptError&) {
        return "script error";
    }
}

// One caller per kind of host call: a journalled operation, a host function answering a
// status, a host query that can answer empty.
const std::map<std::string, std::function<std::string()>>& Callers() {
    static const std::map<std::string, std::function<std::string()>> callers = {
        {"Builder.Commit",
         [] {
             auto* builder = new TestBuilder();
             OM::AdoptHostObject(builder);
             // Deletes the adopted builder on each way out, including when a scripted raise leaves
             // Commit by exception. The returned string is built before this destructor runs, so
             // reading Committed() in the return statement is still valid.
             struct Delete {
                 TestBuilder* b;
                 ~Delete() { OM::DeleteObject(b); }
             } del{builder};
             const int status = JAM::GetInterface<JAM::BuilderInterface>("Builder")->Commit(builder, nullptr);
             // The status is tested first because an empty answer also reports 0; after that,
             // Committed() alone tells a commit that ran from one that was answered empty.
             if (status != 0)
                 return "status " + std::to_string(status);
             return std::string(builder->Committed() ? "ran" : "empty");
         }},
        {"QVUI_enter_global_da2",
         [] {
             // Dialogs accepted by earlier calls may still be waiting, so acceptance is measured
             // as a growth of exactly one rather than as an absolute count.
             const std::size_t before = hostsim::GlobalUi().waiting();
             const int status = QVUI_enter_global_da2(UI_APP_event_loop, StartNothing, nullptr, nullptr);
             if (status != 0)
                 return "status " + std::to_string(status);
             return std::string(hostsim::GlobalUi().waiting() == before + 1 ? "ran" : "not queued");
         }},
        {"ROUTE_ask_current_app_view",
         [] { return std::string(ROUTE_ask_current_app_view() ? "ran" : "empty"); }},
    };
    return callers;
}

struct ScriptedFailures : ::testing::Test {
    hostsim::Host host;
};

} // namespace

// Table test: each case scripts its failures, makes three successive calls of one host call and
// compares the three outcomes, which shows both when a script answers and when it stops answering.
TEST_F(ScriptedFailures, EachKindOfHostCallAnswersWhatIsScriptedForIt) {
    struct Case {
        const char* name;
        const char* call;
        std::vector<Script> scripts;
        std::vector<std::string> outcomes; // of three successive calls
    };
    // Combined with nth, always means from that call on: always(s, 2) lets call 1 run and answers
    // calls 2, 3 and so on.
    auto always = [](Script s, int nth = 1) {
        s.always = true;
        s.nth = nth;
        return s;
    };
    // Leaves the script single-use but holds it back until call nth, so onCall(s, 2) gives "ran",
    // the answer, "ran".
    auto onCall = [](Script s, int nth) {
        s.nth = nth;
        return s;
    };
    const char* commit = "Builder.Commit";
    const char* enter = "QVUI_enter_global_da2";
    const char* view = "ROUTE_ask_current_app_view";
    // Ends just before the name of the raising call, which the cases append, so they also check
    // that the raise names the call it was scripted for.
    const std::string locked = "raise 1525080 locked from ";
    // One call uses up at most one single-use script, the first in scripting order that is due.
    // With status 9 held for call 2 and status 8 due at once, call 1 skips the 9 and answers 8,
    // call 2 answers 9 and call 3 runs. With 7 and 8 both due at once, the 8 waits for call 2. An
    // answer of a kind the call cannot give is used up by the refusal, so the next call runs.
    const Case cases[] = {
        {"journalled status once", commit, {{commit, Answer::Status, 7}}, {"status 7", "ran", "ran"}},
        {"journalled status always",
         commit,
         {always({commit, Answer::Status, 7})},
         {"status 7", "status 7", "status 7"}},
        {"journalled raise on the second call",
         commit,
         {onCall({commit, Answer::Raise, 1525080, "locked"}, 2)},
         {"ran", locked + commit, "ran"}},
        {"journalled empty answer", commit, {{commit, Answer::Empty}}, {"empty", "ran", "ran"}},
        {"scripts of one call answer in order",
         commit,
         {{commit, Answer::Status, 7}, {commit, Answer::Status, 8}},
         {"status 7", "status 8", "ran"}},
        {"an earlier script not yet due lets a later one answer",
         commit,
         {onCall({commit, Answer::Status, 9}, 2), {commit, Answer::Status, 8}},
         {"status 8", "status 9", "ran"}},
        {"host function status once", enter, {{enter, Answer::Status, 3}}, {"status 3", "ran", "ran"}},
        {"host function raise from the second call on",
         enter,
         {always({enter, Answer::Raise, 1525080, "locked"}, 2)},
         {"ran", locked + enter, locked + enter}},
        {"host query empty always", view, {always({view, Answer::Empty})}, {"empty", "empty", "empty"}},
        {"host query empty on the third call",
         view,
         {onCall({view, Answer::Empty}, 3)},
         {"ran", "ran", "empty"}},
        {"host query raise once",
         view,
         {{view, Answer::Raise, 1525080, "locked"}},
         {locked + view, "ran", "ran"}},
        {"a query cannot answer a status", view, {{view, Answer::Status, 3}}, {"script error", "ran", "ran"}},
        {"a status call cannot answer empty",
         enter,
         {{enter, Answer::Empty}},
         {"script error", "ran", "ran"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Call numbers count from the scripting, so each case starts from a reset host; leftovers
        // of the previous case would shift which call a script answers.
        hostsim::Host::reset();
        for (const Script& s : c.scripts)
            host.failures().script(s);
        std::vector<std::string> outcomes;
        for (int i = 0; i < 3; ++i)
            outcomes.push_back(Outcome(Callers().at(c.call)));
        EXPECT_EQ(outcomes, c.outcomes);
        // An always script counts as used once it has answered, and a refused script counts as
        // used too, so no case leaves anything behind.
        EXPECT_TRUE(hostsim::Host::unusedScripts().empty());
        hostsim::GlobalUi().runEventLoop(); // the dialogs the host accepted run
        // A refusal is both thrown to the caller and recorded by the host. Just one of the three
        // calls is refused in such a case, hence one recorded error.
        const bool refused =
            std::find(c.outcomes.begin(), c.outcomes.end(), "script error") != c.outcomes.end();
        EXPECT_EQ(hostsim::Host::takeScriptErrors().size(), refused ? 1u : 0u);
    }
}

// Three single-use scripts, one of each kind, are used up by the first three commits in the order
// they were scripted; the fourth commit runs for real.
TEST_F(ScriptedFailures, TheJournalRecordsAScriptedAnswerAsTheCallsStatus) {
    host.failures().failNext("Builder.Commit", 7);
    host.failures().raiseNext("Builder.Commit", 1525080, "locked");
    host.failures().emptyNext("Builder.Commit");
    std::vector<std::string> outcomes;
    for (int i = 0; i < 4; ++i)
        outcomes.push_back(Outcome(Callers().at("Builder.Commit")));
    EXPECT_EQ(outcomes, (std::vector<std::string>{"status 7", "raise 1525080 locked from Builder.Commit",
                                                  "empty", "ran"}));
    // A raise is journalled with its error code as the status. An empty answer is journalled as 0,
    // the same as a real commit, so the number of results is needed to tell the two apart: 0
    // against 1.
    std::vector<int> statuses;
    std::vector<std::size_t> results;
    for (const JAM::Call& call : host.journal().calls("Builder", "Commit")) {
        statuses.push_back(call.status);
        results.push_back(call.results.size());
    }
    EXPECT_EQ(statuses, (std::vector<int>{7, 1525080, 0, 0}));
    EXPECT_EQ(results, (std::vector<std::size_t>{0, 0, 0, 1})) << "only the call that ran made something";
}

// Each case leaves scripts unused and checks their wording twice: in unusedScripts() while the
// host is still in use, and in the findings the end check reports on reset.
TEST_F(ScriptedFailures, WhatWasScriptedAndNotUsedIsListed) {
    struct Case {
        const char* name;
        std::function<void(hostsim::Host&)> script;
        int calls; // of QVUI_enter_global_da2 after scripting
        std::vector<std::string> unused;
    };
    // The wording depends on how far a script got: an unknown name is reported as such, while a
    // known one gives its answer, its due call and the calls made since scripting. Two queued
    // scripts for one dialog share a line with a count, and the handler set with on() is not
    // listed although it never ran.
    const Case cases[] = {
        {"a name no host call has",
         [](hostsim::Host& h) { h.failures().failNext("QVUI_enter_global_da3", 7); },
         1,
         {"QVUI_enter_global_da3: status 7 once: no host call of that name has been made since the host "
          "loaded"}},
        {"not yet due",
         [](hostsim::Host& h) {
             Script s("QVUI_enter_global_da2", Answer::Status, 3);
             // Due on call 3 while the case makes 2 calls, so the script stays one call short of
             // answering.
             s.nth = 3;
             h.failures().script(s);
         },
         2,
         {"QVUI_enter_global_da2: status 3 on call 3: called 2 times since"}},
        {"an always answer never reached",
         [](hostsim::Host& h) {
             Script s("QVUI_enter_global_da2", Answer::Raise, 1525080, "locked");
             s.always = true;
             s.nth = 2;
             h.failures().script(s);
         },
         1,
         {"QVUI_enter_global_da2: raise 1525080 \"locked\" always from call 2: called 1 time since"}},
        {"used ones are not listed",
         [](hostsim::Host& h) {
             // The single call of this case uses the always script, which leaves just the view
             // query's script to be listed.
             h.failures().failAlways("QVUI_enter_global_da2", 3);
             h.failures().emptyNext("ROUTE_ask_current_app_view");
         },
         1,
         {"ROUTE_ask_current_app_view: empty answer once: called 0 times since"}},
        {"queued user scripts",
         [](hostsim::Host& h) {
             h.user().next("Velt::RoutingUI::Testing::TestDialog",
                           [](hostsim::Dialog&) { return hostsim::Press::Ok; });
             h.user().next("Velt::RoutingUI::Testing::TestDialog",
                           [](hostsim::Dialog&) { return hostsim::Press::Ok; });
             h.user().standInNext("Velt::GatewayUI::AttributeProperties", [](void*, void*) { return 0; });
             h.user().on("Velt::RoutingUI::Testing::TestBlock",
                         [](hostsim::Dialog&) { return hostsim::Press::Ok; });
         },
         0,
         {"Velt::RoutingUI::Testing::TestDialog: 2 queued user scripts not used",
          "Velt::GatewayUI::AttributeProperties: 1 queued stand-in script not used"}},
    };
    // Without this call the list could say that no host call of that name has been made, instead
    // of "called 0 times since". Once before the loop is enough: a reset drops scripts and counts
    // but not the known names.
    ROUTE_ask_current_app_view(); // known to the registry, whichever test ran first
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        c.script(host);
        // The outcome is discarded; these calls only advance the count and use up scripts that are
        // due.
        for (int i = 0; i < c.calls; ++i)
            Outcome(Callers().at("QVUI_enter_global_da2"));
        EXPECT_EQ(hostsim::Host::unusedScripts(), c.unused);
        hostsim::GlobalUi().runEventLoop();
        {
            // Must be alive while reset() runs, since it is the reset that performs the end check
            // whose findings are compared below.
            fixtures::EndCheckCapture capture;
            hostsim::Host::reset();
            hostsim::Findings expected;
            for (const std::string& line : c.unused)
                expected.push_back("scripted but never used: " + line);
            EXPECT_EQ(capture.findings(), expected) << "the end check reports each of them";
        }
        EXPECT_TRUE(hostsim::Host::unusedScripts().empty()) << "a reset forgets them";
    }
}

// The host resolves tags for itself through the object model's unscripted look-up, so an empty
// answer scripted for the tag look-up waits for the caller it was meant for.
TEST_F(ScriptedFailures, AnEmptyTagLookUpIsLeftForTheNextCallerOutsideTheHost) {
    struct Case {
        const char* name;
        std::function<void(hostsim::Host&)> operation; // looks tags up inside the host
    };
    const Case cases[] = {
        {"the work-part query",
         [](hostsim::Host& h) { EXPECT_EQ(CONTEXT_ask_work_part(), h.model().workPart()); }},
        {"a builder made by the route manager",
         [](hostsim::Host& h) {
             tag_t made = NULL_TAG;
             // ASSERT macros return from the enclosing function, here the lambda, so a failure
             // stops this operation but not the checks that follow it in the test.
             ASSERT_EQ(JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager")
                           ->CreateLinearPathBuilder(h.model().workPart(), &made),
                       0);
             EXPECT_TRUE(h.model().exists(made));
             auto* builder = dynamic_cast<JAX_BUILDER*>(OM::ObjectOfTag(made));
             ASSERT_NE(builder, nullptr);
             // The route manager's builder is destroyed within the case, so it does not stay
             // behind in the model.
             EXPECT_EQ(JAM::GetInterface<JAM::BuilderInterface>("Builder")->Destroy(builder), 0);
         }},
    };
    // As with the view query above, the name must be known for the expected "called 0 times since"
    // wording.
    TAG_ask_pointer_of_tag(NULL_TAG); // known to the registry, whichever test ran first
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        const tag_t work = host.model().workPart();
        // The work part must resolve before anything is scripted; otherwise the null expected
        // further down would prove nothing about the script.
        ASSERT_NE(OM::ObjectOfTag(work), nullptr);
        host.failures().emptyNext("TAG_ask_pointer_of_tag");
        c.operation(host);
        // The count of 0 shows that the look-ups made inside the host were neither answered by the
        // script nor counted as calls.
        EXPECT_EQ(
            hostsim::Host::unusedScripts(),
            (std::vector<std::string>{"TAG_ask_pointer_of_tag: empty answer once: called 0 times since"}));
        EXPECT_EQ(TAG_ask_pointer_of_tag(work), nullptr) << "the scripted answer is the next caller's";
        // ObjectOfTag does not go through the scripted call, so it serves as the reference for
        // what the look-up answers once the script is used up.
        EXPECT_EQ(TAG_ask_pointer_of_tag(work), OM::ObjectOfTag(work)) << "and only once";
        EXPECT_TRUE(hostsim::Host::unusedScripts().empty());
    }
}

// A malformed script is refused when it is scripted, not when the call is made: it throws at once,
// is recorded as a script error and is not kept, so it never shows up as unused.
TEST_F(ScriptedFailures, AScriptNeedsACallAndAFirstCall) {
    EXPECT_THROW(host.failures().failNext("", 3), hostsim::ScriptError);
    Script early("Builder.Commit", Answer::Status, 3);
    // Calls are numbered from 1, so 0 names no call that could ever answer.
    early.nth = 0;
    EXPECT_THROW(host.failures().script(early), hostsim::ScriptError);
    EXPECT_TRUE(hostsim::Host::unusedScripts().empty());
    EXPECT_EQ(hostsim::Host::takeScriptErrors(),
              (std::vector<std::string>{"a scripted failure needs the name of a host call",
                                        "Builder.Commit: a scripted failure answers from call 1 on"}));
}

TEST_F(ScriptedFailures, ClearForgetsEveryScriptedFailure) {
    // Always scripts are used here because they do not run out: "ran" afterwards can only mean
    // that clear() removed them. Cleared scripts are not reported as unused either, although they
    // never answered.
    host.failures().failAlways("Builder.Commit", 7);
    host.failures().emptyAlways("ROUTE_ask_current_app_view");
    host.failures().clear();
    EXPECT_EQ(Outcome(Callers().at("Builder.Commit")), "ran");
    EXPECT_EQ(Outcome(Callers().at("ROUTE_ask_current_app_view")), "ran");
    EXPECT_TRUE(hostsim::Host::unusedScripts().empty());
}
