// Force Valid run as the host's model check runs it, by its registered name with an invalid port
// connection: what it shows (the user signed in, the stored reason line by line), what OK stores
// and who the host records, and the refusals that keep it up with the connection as it was.
#include "RoutingUI_ForceValid.hpp"

#include "base/ErrorText.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "fixtures/DialogItems.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "routing/PortConnections.hpp"
#include "ui/blocks/MultilineString.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Velt;
using hostsim::Dialog;
using hostsim::Press;

namespace {

constexpr const char* kForceValid = "Velt::RoutingUI::ForceValid";

// The cast is unchecked, so the field passed in must be a multiline string block, as "m_reason"
// is.
std::vector<std::string> Lines(const Dialog& field) {
    std::vector<std::string> out;
    for (const UString& line : static_cast<UICOMP_multiline_string&>(field.component()).GetValue())
        out.push_back(line.str());
    return out;
}

std::string Title(const UICOMP& block) {
    UString title;
    UI::FW::AskStringProperty(&block, "Title", &title);
    return title.str();
}

// A valve and a flange whose ports meet at the origin, connected though the flange's port mates
// with nothing: the connection the model check finds invalid.
struct ForceValidTest : ::testing::Test {
    // Members are initialized in the order they stand here, and each later one uses an earlier
    // one: the parts need the host, the ports need their components, and the connection needs both
    // ports. Reordering the declarations would read members not yet set.
    hostsim::Host host;
    tag_t valve = host.model().component(host.model().part("valve"));
    tag_t flange = host.model().component(host.model().part("flange"));
    // The two ports share the origin and point in opposite directions along x, so position and
    // direction agree; the connection becomes invalid through the mating switched off in the
    // constructor.
    tag_t outlet = host.model().port({0, 0, 0}, {1, 0, 0}, valve);
    tag_t inlet = host.model().port({0, 0, 0}, {-1, 0, 0}, flange);
    tag_t connection = host.ports().connect(outlet, inlet);

    // Runs after the members are initialized, so the connection is already made when the flange's
    // port stops mating.
    ForceValidTest() {
        host.ports().setMating(inlet, false);
        host.ports().setUser("jkowalski");
    }
    // Looks the connection up again on each call and dereferences the result unchecked. It may be
    // used only while the connection exists; the test that removes a port calls Find itself.
    Routing::PortConnection& held() const { return *Geom::Find<Routing::PortConnection>(connection); }
    // Stores a reason as an earlier use of the dialog (or another tool) left it.
    void storeReason(const char* reason) {
        // The assertion returns from this helper alone; a failure is recorded, but the calling
        // test carries on.
        ASSERT_EQ(JAM::GetInterface<Routing::PortConnectionInterface>("Routing.PortConnection")
                      ->ForceValid(connection, reason),
                  0);
        // Drops this setup call from the journal, so the counts taken later see only what the
        // dialog itself asked of the host.
        host.journal().clear();
    }
    // The connection goes in as the init data, the third argument, with a null init object before
    // it. The call returns the dialog's answer, so a script for the user has to be registered
    // beforehand.
    int open() { return host.framework().createCommand(kForceValid, nullptr, &held()); }
};

} // namespace

TEST_F(ForceValidTest, ShowsTheSignedInUserAndTheReasonFieldWithoutApply) {
    host.user().on(kForceValid, [&](Dialog& dlg) {
        EXPECT_EQ(dlg.component().ask_title().str(), "Force Valid");
        const Dialog group = dlg.child("m_forceValidGroup");
        EXPECT_EQ(Title(group.component()), "Validity Information");
        // The group is the one top-level item; the label and the reason must appear inside it, in
        // that order, which the member comparison below checks by address.
        EXPECT_EQ(fixtures::RoutingItemBlocks(dlg), std::vector<UICOMP*>{&group.component()});
        const auto& members = static_cast<UICOMP_group&>(group.component()).ask_members();
        EXPECT_EQ(members, (std::vector<UICOMP*>{&dlg.child("m_userNameLabel").component(),
                                                 &dlg.child("m_reason").component()}));
        EXPECT_EQ(Title(dlg.child("m_userNameLabel").component()), "User: jkowalski");
        // The label holds the name behind "User: ", while m_user holds the bare name, so the two
        // are checked separately.
        EXPECT_EQ(std::get<UString>(dlg.get("m_user")).str(), "jkowalski");
        auto& reason = static_cast<UICOMP_multiline_string&>(dlg.child("m_reason").component());
        EXPECT_EQ(Title(reason), "Reason");
        EXPECT_TRUE(reason.GetWordWrap());
        EXPECT_TRUE(dlg.component().ask_ui_options()->GetHideApply());
        EXPECT_TRUE(Lines(dlg.child("m_reason")).empty()) << "a connection never forced valid";
        return Press::Cancel;
    });
    EXPECT_EQ(open(), UIFW_CANCELLED);
}

TEST_F(ForceValidTest, AHostThatCannotNameItsUserShowsNoneAndStillRecordsItsOwn) {
    // Only the name lookup for display comes back empty. The name recorded at OK is the one given
    // to the host's ports in the constructor, so it is still stored although the dialog showed
    // none.
    host.failures().emptyNext("MACH_ask_username");
    host.user().on(kForceValid, [&](Dialog& dlg) {
        EXPECT_EQ(Title(dlg.child("m_userNameLabel").component()), "User: ");
        EXPECT_EQ(std::get<UString>(dlg.get("m_user")).str(), "");
        // Some text is needed here because a blank reason would be refused and the dialog would
        // stay up.
        dlg.child("m_reason").typeLines({"seen"});
        return Press::Ok;
    });
    EXPECT_EQ(open(), UIFW_ACCEPTED);
    EXPECT_EQ(held().GetForcedValidUser(), "jkowalski");
}

TEST_F(ForceValidTest, StoredReasonShowsOneLinePerLineAndOkStoresItWithTheHostsUser) {
    struct Case {
        const char* name;
        const char* stored;
        std::vector<std::string> shown;
        const char* storedAtOk; // the reason after OK with the lines unchanged
    };
    // A final newline ends the last line and does not begin another, so "first\n\nthird\n" shows
    // three lines, not four. OK then joins the lines with a newline after each, so "accepted" is
    // stored as "accepted\n" even though nobody edited it.
    const Case cases[] = {
        {"every line ended",
         "checked on site\nby the yard\n",
         {"checked on site", "by the yard"},
         "checked on site\nby the yard\n"},
        {"last line without newline",
         "checked on site\nby the yard",
         {"checked on site", "by the yard"},
         "checked on site\nby the yard\n"},
        {"one line without newline", "accepted", {"accepted"}, "accepted\n"},
        {"an empty line between", "first\n\nthird\n", {"first", "", "third"}, "first\n\nthird\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeReason(c.stored);
        // The script below leaves another user signed in, so the name is set back before each case
        // opens the dialog.
        host.ports().setUser("jkowalski");
        host.user().on(kForceValid, [&](Dialog& dlg) {
            EXPECT_EQ(Lines(dlg.child("m_reason")), c.shown);
            host.ports().setUser("mnowak"); // whoever is signed in when OK is pressed is recorded
            return Press::Ok;
        });
        EXPECT_EQ(open(), UIFW_ACCEPTED);
        EXPECT_EQ(held().GetForcedValidReason().str(), c.storedAtOk);
        EXPECT_EQ(held().GetForcedValidUser(), "mnowak");
        const auto calls = host.journal().calls("Routing.PortConnection", "ForceValid");
        // Stops here if the call is absent, since the next check reads the first entry. One call
        // is expected because storeReason cleared its own from the journal.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args,
                  (std::vector<JAM::Value>{JAM::TagValue{connection}, std::string(c.storedAtOk)}));
    }
}

TEST_F(ForceValidTest, TypedLinesAreStoredEachFollowedByANewline) {
    // This snapshot is expected to differ after OK. That shows the comparison notices a forced
    // reason, which the tests expecting no difference rely on.
    const auto before = fixtures::SnapshotModel();
    host.user().on(kForceValid, [&](Dialog& dlg) {
        dlg.child("m_reason").typeLines({"clearance checked", "  by hand  "});
        return Press::Ok;
    });
    EXPECT_EQ(open(), UIFW_ACCEPTED);
    EXPECT_TRUE(held().IsForcedValid());
    // Blanks around a typed line are kept: "  by hand  " is stored with both pairs, followed by
    // its newline.
    EXPECT_EQ(held().GetForcedValidReason().str(), "clearance checked\n  by hand  \n");
    EXPECT_EQ(held().GetForcedValidUser(), "jkowalski");
    EXPECT_NE(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
}

TEST_F(ForceValidTest, LinesStillBeingTypedAtOkAreTheReason) {
    struct Case {
        const char* name;
        const char* storedBefore; // null: never forced valid
    };
    // The order matters: both cases share one connection, and the first needs it never to have
    // been forced valid. The second stores its old reason under another user, so a leftover reason
    // or name would show.
    const Case cases[] = {
        {"never forced valid", nullptr},
        {"forced valid before: the edit replaces the old reason", "old reason\nby someone else\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.storedBefore) {
            host.ports().setUser("mnowak");
            storeReason(c.storedBefore);
        }
        host.ports().setUser("jkowalski");
        const std::size_t told = host.messages().all().size();
        host.user().on(kForceValid, [&](Dialog& dlg) {
            // The lines are not committed when OK is pressed, so OK has to pick up the pending
            // text itself; reading only the committed value would find a blank or the old reason.
            dlg.child("m_reason").typeLines({"typed", "not left"}, /*committed=*/false);
            return Press::Ok;
        });
        EXPECT_EQ(open(), UIFW_ACCEPTED);
        EXPECT_EQ(host.messages().all().size(), told) << "nothing to tell";
        EXPECT_EQ(held().GetForcedValidReason().str(), "typed\nnot left\n");
        EXPECT_EQ(held().GetForcedValidUser(), "jkowalski");
        const auto calls = host.journal().calls("Routing.PortConnection", "ForceValid");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args,
                  (std::vector<JAM::Value>{JAM::TagValue{connection}, std::string("typed\nnot left\n")}));
        host.journal().clear();
    }
}

TEST_F(ForceValidTest, BlankReasonOrRefusalKeepsTheDialogUpAndTheConnectionAsItWas) {
    storeReason("kept\n");
    // The cases below keep a pointer to this buffer, so it must outlive them. Decoding the code
    // gives the expected wording without repeating it here.
    char refusal[ERROR_MESSAGE_SIZE] = "";
    ERROR_decode(ROUTE_ERR_FORCE_VALID_NO_REASON, refusal);
    // Says how the host takes the ForceValid call: Refuses returns an error code, Raises throws
    // with its own text, and NotAsked means the blank check stops OK before the call.
    enum class Host { Asked, Refuses, Raises, NotAsked };
    struct Case {
        const char* name;
        std::vector<std::string> typed;
        bool committed;
        Host host;
        const char* kind;
        const char* told;
    };
    // Blankness is judged over the lines together, with spaces and tabs counting as nothing, and
    // is told by a modal display. A failure from the host is told as a framework error instead: a
    // returned code shows its decoded text, a raised one the text it carried.
    const Case cases[] = {
        {"no lines", {}, true, Host::NotAsked, "modal display", "The reason cannot be blank."},
        {"one empty line", {""}, true, Host::NotAsked, "modal display", "The reason cannot be blank."},
        {"blanks and tabs only",
         {"   ", "\t"},
         true,
         Host::NotAsked,
         "modal display",
         "The reason cannot be blank."},
        {"blanks still being typed",
         {"  "},
         false,
         Host::NotAsked,
         "modal display",
         "The reason cannot be blank."},
        {"the host refuses", {"a reason"}, true, Host::Refuses, "framework error", refusal},
        {"the host refuses lines still being typed",
         {"a reason"},
         false,
         Host::Refuses,
         "framework error",
         refusal},
        {"the host raises", {"a reason"}, true, Host::Raises, "framework error", "connection is locked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = fixtures::SnapshotModel();
        const std::size_t told = host.messages().all().size();
        // Armed after storeReason has made its own ForceValid call, so the failure meets the call
        // made by OK.
        if (c.host == Host::Refuses)
            host.failures().failNext("Routing.PortConnection.ForceValid", ROUTE_ERR_FORCE_VALID_NO_REASON);
        if (c.host == Host::Raises)
            host.failures().raiseNext("Routing.PortConnection.ForceValid", ROUTE_ERR_FORCE_VALID_NO_REASON,
                                      "connection is locked");
        // Two scripts are queued for one open(). The first types and presses OK, which is refused;
        // the second then finds the same dialog still up, checks that the lines survived and
        // cancels, which gives the answer below.
        host.user().next(kForceValid, [&](Dialog& dlg) {
            dlg.child("m_reason").typeLines(c.typed, c.committed);
            return Press::Ok;
        });
        host.user().next(kForceValid, [&](Dialog& dlg) {
            EXPECT_EQ(Lines(dlg.child("m_reason")), c.typed) << "still up with what was typed";
            return Press::Cancel;
        });
        EXPECT_EQ(open(), UIFW_CANCELLED);
        ASSERT_EQ(host.messages().all().size(), told + 1);
        EXPECT_EQ(host.messages().all().back().kind, c.kind);
        EXPECT_EQ(host.messages().all().back().shown, c.told);
        if (c.host != Host::NotAsked) {
            EXPECT_TRUE(host.messages().all().back().flag);
        }
        EXPECT_EQ(held().GetForcedValidReason().str(), "kept\n");
        EXPECT_EQ(held().GetForcedValidUser(), "jkowalski");
        EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
        // A call that the host refuses or raises on is journaled as well, so one entry is expected
        // there and none when the blank check stopped OK.
        EXPECT_EQ(host.journal().count("Routing.PortConnection", "ForceValid"),
                  c.host == Host::NotAsked ? 0u : 1u);
        // Without this the next case would count this case's call as its own.
        host.journal().clear();
    }
}

TEST_F(ForceValidTest, AConnectionGoneBeforeOkIsReportedAndNothingIsWritten) {
    host.user().on(kForceValid, [&](Dialog& dlg) {
        dlg.child("m_reason").typeLines({"a reason"});
        host.model().remove(inlet); // the connection goes with its port
        return Press::Ok;
    });
    // The error leaves through createCommand rather than being shown in the dialog, so it is
    // caught here. Coming back normally from open() counts as a failure.
    try {
        open();
        ADD_FAILURE() << "OK without a connection went through";
    } catch (const Error::Exception& error) {
        EXPECT_EQ(error.Stem(), "RoutingUI_ForceValid");
        // This is the line of RoutingUI_ForceValid.cpp that raises the error. An edit there that
        // shifts the line needs the same change here, and likewise for the lines in the table of
        // the last test.
        EXPECT_EQ(error.Line(), 167);
        EXPECT_EQ(error.Code(), ROUTE_ERR_GENERAL);
        // Pins the number besides the name, so renumbering the constant does not go unnoticed.
        EXPECT_EQ(error.Code(), 1525001);
        EXPECT_EQ(
            error.Message(),
            "In RoutingUI_ForceValid.cpp: Port's Proofmark node does not have a valid Port Connection.");
    }
    // Asks Find directly because held() would dereference the null pointer expected here.
    EXPECT_EQ(Geom::Find<Routing::PortConnection>(connection), nullptr);
    EXPECT_EQ(host.journal().count("Routing.PortConnection", "ForceValid"), 0u);
    EXPECT_EQ(host.framework().openDialogs(), 0u);
}

TEST_F(ForceValidTest, CancelLeavesTheConnectionAsItWas) {
    // The text lacks a final newline on purpose of the check: OK would store it as
    // "first\nlast\n", so even a write of unchanged lines would show in the snapshot.
    storeReason("first\nlast");
    const auto before = fixtures::SnapshotModel();
    host.user().on(kForceValid, [&](Dialog& dlg) {
        dlg.child("m_reason").typeLines({"something else"});
        return Press::Cancel;
    });
    EXPECT_EQ(open(), UIFW_CANCELLED);
    EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    EXPECT_EQ(host.journal().count("Routing.PortConnection", "ForceValid"), 0u);
}

TEST_F(ForceValidTest, OpeningWithoutAConnectionIsRefused) {
    struct Case {
        const char* name;
        int checkingLevel;
        int code;
        int line;
        const char* text;
    };
    // The checking level decides which guard meets the null connection. At 0 the assertion is
    // passed over and a general error follows from a later line; at 1 the assertion raises first,
    // with its condition and text as the message.
    const Case cases[] = {
        {"unchecked", 0, ROUTE_ERR_GENERAL, 104,
         "In RoutingUI_ForceValid.cpp: Port's Proofmark node does not have a valid Port Connection."},
        {"checked", 1, ERROR_ASSERTION_CODE, 58,
         "data != NULL\nThe Force Valid dialog requires the invalid Port Connection from the Proofmark "
         "node."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.setCheckingLevel(c.checkingLevel);
        try {
            host.framework().createCommand(kForceValid, nullptr, nullptr);
            ADD_FAILURE() << "opened";
        } catch (const Error::Exception& error) {
            EXPECT_EQ(error.Stem(), "RoutingUI_ForceValid");
            EXPECT_EQ(error.Line(), c.line);
            EXPECT_EQ(error.Code(), c.code);
            EXPECT_EQ(error.Message(), c.text);
        }
        EXPECT_EQ(host.framework().openDialogs(), 0u);
    }
    host.setCheckingLevel(0);
}
