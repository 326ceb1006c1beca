// The stand-in's own services: translation, accounting, errors, the journal, questions, events.
#include "EndCheckCapture.hpp"
#include "control/hostsim.hpp"
#include "events/Callback.hpp"
#include "journal/Builder.hpp"
#include "ui/UIFW.hpp"

#include <gtest/gtest.h>

using namespace Velt;

namespace {
// Each test gets its own simulated host and works it from two sides: it calls the host functions a
// library would call, then reads what the host recorded through this member. Failures and dialog
// answers are scripted on the same object before the call that uses them up. Several tests also
// call the static reset while the member lives on, and the member then shows the fresh state.
struct HostCore : ::testing::Test {
    hostsim::Host host;
};
} // namespace

// A key is two hashes followed by digits, and both parts are needed before anything is stripped.
// "##15Segments" shows "Segments" and "##1" shows an empty text, while "##Segments" has no digits
// and "#12Segments" has one hash, so both come back whole.
TEST_F(HostCore, TranslationShowsTheTextBehindAKey) {
    struct Case {
        const char* sent;
        const char* shown;
    };
    const Case cases[] = {
        {"##15Segments", "Segments"},   {"##1", ""}, {"Segments", "Segments"}, {"##Segments", "##Segments"},
        {"#12Segments", "#12Segments"}, {"", ""},
    };
    std::vector<std::string> sent;
    for (const Case& c : cases) {
        EXPECT_STREQ(nat110(c.sent), c.shown) << c.sent;
        sent.emplace_back(c.sent);
    }
    // The record holds every text in call order, including those without a key that came back
    // unchanged.
    EXPECT_EQ(host.messages().translated(), sent) << "the texts are recorded as they were sent";
    // This text carries a key too, but the host translates it for itself, so the record must still
    // equal the list collected in the loop.
    mtStatusArea("##15Segments");
    EXPECT_EQ(host.messages().translated(), sent) << "the host's own translation is not the library's";
}

TEST_F(HostCore, FormattingIsBoundedAndTerminated) {
    char buffer[8];
    // The result is the full length the text needs, 20 characters, and not what was stored. The
    // eight bytes take seven characters and the terminator, which leaves "Routing".
    EXPECT_EQ(STR_snprintf(buffer, sizeof buffer, "%s", "Routing Part Library"), 20);
    EXPECT_STREQ(buffer, "Routing");
}

TEST_F(HostCore, AccountingCatchesALeakAndAForeignFree) {
    void* kept = SM_alloc(16);
    char* copy = SM_string_copy("stock");
    // With the copy freed, the 16-byte block is the one left, so both the count and the byte total
    // below speak of that block alone.
    SM_free(copy);
    EXPECT_EQ(host.memory().outstanding(), 1u);
    EXPECT_EQ(host.memory().outstandingBytes(), 16u);
    int local = 0;
    // A stack address never came from the allocator. The free is counted as bad and the
    // outstanding count is left to the real block.
    SM_free(&local);
    EXPECT_EQ(host.memory().badFrees(), 1u);
    SM_free(kept);
    EXPECT_EQ(host.memory().outstanding(), 0u);
    // A block of one allocator is not the other's to free.
    void* object = Memory::CppMemory::allocate(8);
    // The block belongs to the C++ allocator, so this call raises the bad count from 1 to 2. The
    // matching deallocate on the next step is still the one that gives the block back.
    SM_free(object);
    EXPECT_EQ(host.memory().badFrees(), 2u);
    Memory::CppMemory::deallocate(object);
    EXPECT_EQ(host.memory().outstanding(), 0u);
    // The capture has to exist before the reset, because the findings arrive while the reset runs
    // its end checks.
    fixtures::EndCheckCapture capture;
    hostsim::Host::reset();
    // Both bad frees are folded into one finding that carries the count. Nothing is outstanding by
    // now, so no memory finding stands beside it.
    EXPECT_EQ(
        capture.findings(),
        hostsim::Findings{"2 frees of a block the host allocator did not hand out (doubled or foreign)"});
}

TEST_F(HostCore, RaiseCarriesStemLineCodeAndMessage) {
    try {
        ERROR_raise("RoutingUI_DeleteObjects", 61, 1525001, "Create %s failed", "DeleteObjectsBuilder");
        // Reached only if the raise returns. Without this line the test would pass when nothing is
        // thrown at all.
        ADD_FAILURE();
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Stem(), "RoutingUI_DeleteObjects");
        EXPECT_EQ(e.Line(), 61);
        EXPECT_EQ(e.Code(), 1525001);
        EXPECT_EQ(e.Message(), "Create DeleteObjectsBuilder failed");
    }
}

TEST_F(HostCore, AssertionsObeyTheCheckingLevel) {
    // At the level a host starts with, a failed assertion returns quietly. The same call throws
    // once the level is 1.
    EXPECT_NO_THROW(ERROR_assertion_failed("stem", 1, "broken"));
    host.setCheckingLevel(1);
    EXPECT_THROW(ERROR_assertion_failed("stem", 1, "broken"), Error::Exception);
    ERROR_note("stem", 9, "noted %d", 3);
    // Exactly one note also shows that the two failed assertions above were not recorded as notes.
    // The fatal form keeps the index below from running past an empty list.
    ASSERT_EQ(host.messages().notes().size(), 1u);
    EXPECT_EQ(host.messages().notes()[0].message, "noted 3");
}

TEST_F(HostCore, StandardExceptionsConvertToHostErrors) {
    const Error::Exception converted = Error::Severe::Convert(std::runtime_error("bad"));
    EXPECT_EQ(converted.Message(), "bad");
    EXPECT_EQ(converted.Code(), Error::Severe::StandardExceptionCode);
    // An exception that is already the host's own keeps its code 9, where the plain runtime error
    // above was given the general code for standard exceptions.
    const Error::Exception same = Error::Severe::Convert(Error::Exception("s", 2, 9, "m"));
    EXPECT_EQ(same.Code(), 9);
}

TEST_F(HostCore, JournalRecordsAndScriptsFailures) {
    // Supplies the class name and nothing else, so the commit state tested below is the base
    // class's own.
    class Builder : public JAX_BUILDER {
    public:
        const char* BuilderClassName() const override { return "TestBuilder"; }
    };
    auto* builder = new Builder();
    // Adoption gives the heap object a tag. From here it ends through the interface's Destroy and
    // not through a delete in the test.
    const tag_t tag = OM::AdoptHostObject(builder);
    auto* iface = JAM::GetInterface<JAM::BuilderInterface>("Builder");

    // Scripts one failure. The first Commit answers 7 without committing the builder, and the
    // second finds the script used up and goes through.
    host.failures().failNext("Builder.Commit", 7);
    tag_t result = 99;
    EXPECT_EQ(iface->Commit(builder, &result), 7);
    EXPECT_FALSE(builder->Committed());
    EXPECT_EQ(iface->Commit(builder, &result), 0);
    EXPECT_TRUE(builder->Committed());

    host.failures().raiseNext("Builder.Destroy", 1525080, "scripted");
    // The scripted raise comes before the builder is destroyed, which is why the second Destroy
    // can still succeed and only then does the tag stop resolving.
    EXPECT_THROW(iface->Destroy(builder), Error::Exception);
    EXPECT_EQ(iface->Destroy(builder), 0);
    EXPECT_EQ(TAG_ask_pointer_of_tag(tag), nullptr);

    // Failed calls are journalled like successful ones, giving commit, commit, destroy, destroy.
    // The raised call carries its error code 1525080 as status, and the builder argument is stored
    // as its tag.
    const auto calls = host.journal().calls("Builder");
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].status, 7);
    EXPECT_EQ(std::get<JAM::TagValue>(calls[0].args[0]).value, tag);
    EXPECT_EQ(calls[2].status, 1525080);
    EXPECT_EQ(calls[3].operation, "Destroy");
}

TEST_F(HostCore, AnUnjournalledInterfaceAppliesAndScriptsButLeavesTheJournalAlone) {
    class Builder : public JAX_BUILDER {
    public:
        const char* BuilderClassName() const override { return "TestBuilder"; }
    };
    auto* builder = new Builder();
    OM::AdoptHostObject(builder);
    auto* quiet = JAM::GetUnjournalledInterface<JAM::BuilderInterface>("Builder");
    // The two interfaces are separate objects under one name, so choosing the quiet one does not
    // silence the other.
    EXPECT_NE(quiet, JAM::GetInterface<JAM::BuilderInterface>("Builder"));
    EXPECT_FALSE(quiet->Journalled());

    // The script goes by interface and operation name, so it strikes the unjournalled interface
    // just as it does the journalled one. The null result pointers below show that Commit can be
    // called without taking a result.
    host.failures().failNext("Builder.Commit", 7);
    EXPECT_EQ(quiet->Commit(builder, nullptr), 7);
    EXPECT_EQ(quiet->Commit(builder, nullptr), 0);
    EXPECT_TRUE(builder->Committed());

    EXPECT_EQ(host.journal().count("Builder", ""), 0u);
    // The quiet calls are kept in a list of their own with their statuses, 7 and then 0, so a test
    // can still check them.
    const auto calls = host.journal().unjournalledCalls("Builder", "Commit");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].status, 7);
    EXPECT_EQ(calls[1].status, 0);
    EXPECT_THROW(JAM::ClassInitializer::GetUnjournalledInterface("Routing.NoSuchBuilder"), Error::Exception);
    // The journalled interface can end a builder that was committed through the quiet one. It
    // comes last so that its journal entry cannot disturb the count checked above.
    EXPECT_EQ(JAM::GetInterface<JAM::BuilderInterface>("Builder")->Destroy(builder), 0);
}

TEST_F(HostCore, UnmodelledInterfaceFailsWithItsName) {
    try {
        JAM::ClassInitializer::GetJournalledInterface("Routing.NoSuchBuilder");
        ADD_FAILURE();
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Message(), "Journalled interface Routing.NoSuchBuilder is not modelled");
    }
}

TEST_F(HostCore, QuestionsTakeQueuedAnswersAndAnUnexpectedOneFails) {
    const char* lines[] = {"##7Delete the cope?"};
    const char* buttons[] = {"Yes", "No"};
    // One answer is queued for two questions. The first question takes it, and the second finds
    // the queue empty and throws.
    host.user().answer(1);
    EXPECT_EQ(mtQuestionDialog("Cope", lines, 1, buttons, 2), 1);
    EXPECT_THROW(mtQuestionDialog("Cope", lines, 1, buttons, 2), hostsim::ScriptError);
    EXPECT_EQ(hostsim::Host::takeScriptErrors(), (std::vector<std::string>{"unexpected question: Cope"}));
    // Both questions are recorded, also the one that threw. Each record keeps the text as sent
    // beside the text as shown.
    ASSERT_EQ(host.messages().all().size(), 2u);
    EXPECT_EQ(host.messages().all()[0].shown, "Delete the cope?");
    EXPECT_EQ(host.messages().all()[0].sent, "##7Delete the cope?");
}

TEST_F(HostCore, AWarningWithButtonsAsksAndAnswersTheFirstAsAccepted) {
    const char* lines[] = {"You have unapplied changes. "};
    // The call takes no button count, so the null entry ends the list. It does not appear among
    // the recorded labels.
    const char* buttons[] = {"&Yes", "&No", nullptr};
    // Answers are button indexes and are taken in the order queued: 0 becomes the accepted result,
    // 1 the cancelled one.
    host.user().answer(0);
    host.user().answer(1);
    EXPECT_EQ(mtWarningDialog("Viewer", lines, 1, false, buttons), UIFW_ACCEPTED);
    EXPECT_EQ(mtWarningDialog("Viewer", lines, 1, false, buttons), UIFW_CANCELLED);
    // Both answers are used up by now, so this call would throw if it tried to take one.
    EXPECT_EQ(mtWarningDialog("Viewer", lines, 1, false, nullptr), 0) << "a plain warning asks nothing";
    EXPECT_THROW(mtWarningDialog("Viewer", lines, 1, false, buttons), hostsim::ScriptError);
    EXPECT_EQ(hostsim::Host::takeScriptErrors(), (std::vector<std::string>{"unexpected question: Viewer"}));
    // Four calls give four records, the unanswered question included. The plain warning is the
    // third, at index 2, and has no labels.
    ASSERT_EQ(host.messages().all().size(), 4u);
    EXPECT_EQ(host.messages().all()[0].kind, "warning");
    EXPECT_EQ(host.messages().all()[0].buttons, (std::vector<std::string>{"&Yes", "&No"}));
    EXPECT_TRUE(host.messages().all()[2].buttons.empty());
}
TEST_F(HostCore, MessageBoxesRecordTitleAndShownLines) {
    const char* lines[] = {"Unable to launch Post Placement Results dialog."};
    mtErrorDialog("Routing Dialog Error", lines, 1, true, nullptr);
    ASSERT_EQ(host.messages().all().size(), 1u);
    EXPECT_EQ(host.messages().all()[0].kind, "error");
    EXPECT_EQ(host.messages().all()[0].title, "Routing Dialog Error");
    EXPECT_EQ(host.messages().shown()[0], "Unable to launch Post Placement Results dialog.");
}

namespace {
// The subscriber is a plain function registered with a null user pointer, so it reports through
// globals. These outlive a test, so a test that counts events sets the counter back first.
int g_events = 0;
const void* g_callData = nullptr;
void OnEvent(int, const void* callData, void*) {
    ++g_events;
    g_callData = callData;
}
} // namespace

TEST_F(HostCore, EventsReachTheirSubscribersWithCallData) {
    g_events = 0;
    EXPECT_NE(CALLBACK_add_function(ROUTE_spec_changed_reason, &OnEvent, nullptr), 0);
    int data = 4;
    // The answer is the number of subscribers called: 1 for the subscribed reason and 0 for the
    // other. The call data arrives as the very pointer that was fired.
    EXPECT_EQ(host.fireEvent(ROUTE_spec_changed_reason, &data), 1);
    EXPECT_EQ(host.fireEvent(ROUTE_app_view_changed_reason, &data), 0);
    EXPECT_EQ(g_events, 1);
    EXPECT_EQ(g_callData, &data);
}

TEST_F(HostCore, AResetDropsTheSubscriptionsAndRestoresTheReasons) {
    // A library that subscribed may be unloaded after the reset: the host calls nothing of it.
    ROUTE_spec_changed_reason = 555;
    CALLBACK_add_function(ROUTE_spec_changed_reason, &OnEvent, nullptr);
    hostsim::Host::reset();
    EXPECT_TRUE(host.subscriptions().empty());
    EXPECT_EQ(ROUTE_spec_changed_reason, 7103);
    EXPECT_EQ(host.fireEvent(555, nullptr), 0);
}

TEST_F(HostCore, ResetStartsAFreshHost) {
    void* earlier = SM_alloc(4); // a new host counts from its own start
    // No commit follows, so this script is never used and the reset reports it.
    host.failures().failAlways("Builder.Commit", 3);
    {
        fixtures::EndCheckCapture capture;
        hostsim::Host::reset();
        // The unused script is reported first and the unfreed block second. The fatal check guards
        // the two indexes below.
        ASSERT_EQ(capture.findings().size(), 2u);
        // Searching backwards from position 0 can match only at the very start, so this compares a
        // prefix. The rest of the finding is left out of the comparison.
        EXPECT_EQ(
            capture.findings()[0].rfind("scripted but never used: Builder.Commit: status 3 always: ", 0), 0u)
            << capture.findings()[0];
        EXPECT_EQ(capture.findings()[1].rfind("1 block (4 bytes) of host memory outstanding: serial ", 0), 0u)
            << capture.findings()[1];
    }
    // The earlier block is still held here, yet the fresh host counts none.
    EXPECT_EQ(host.memory().outstanding(), 0u);
    EXPECT_TRUE(host.journal().calls().empty());
    SM_free(earlier);
}
