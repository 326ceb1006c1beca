// The terminal-port row of Create Terminals (TerminalPort): the blocks it is made with, the
// builder it drives, and its checks of the extension and the cut back.
#include "RoutingUI_TerminalPort.hpp"
#include "RoutingUI_TerminalPortFactory.hpp"

#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "routing/OverstockBuilder.hpp"
#include "routing/RouteManager.hpp"
#include "routing/TerminalPortBuilder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Velt;
using namespace Velt::RoutingUI;

namespace {

// Exercises a terminal-port row against the simulated host, covering its pairing with a builder,
// the values typed into its two blocks, and the messages its checks raise. A test usually gets a
// row from RowOnBuilder, types through hostsim::Dialog, then compares the row, the builder and the
// host's journal or message list. The fixture's host holds the model, the journal, the armed
// failures and the messages, so messages pile up within a test unless the host is reset. Each test
// finishes with End, which disposes of the row and of any builder behind it.
class TerminalPortTest : public ::testing::Test {
protected:
    hostsim::Host host;

    // A row on a terminal-port builder made by the route manager, as Create Terminals makes one.
    TerminalPort* RowOnBuilder() {
        // The route manager hands back only a tag, so it is turned into an object pointer before
        // init binds the row to it; post_init follows init.
        tag_t made = NULL_TAG;
        EXPECT_EQ(JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager")
                      ->CreateTerminalPortBuilder(CONTEXT_ask_work_part(), &made),
                  0);
        auto* row =
            dynamic_cast<TerminalPort*>(OM::ObjectFactory::CreateObject(TerminalPortClassId, 1, nullptr));
        EXPECT_NE(row, nullptr);
        row->init(TAG_ask_pointer_of_tag(made));
        row->post_init();
        return row;
    }

    // The explicit path of a straight run of two segments, 100 long.
    Routing::PathDef StraightPath() {
        // The points lie at x = 0, 60 and 100, giving segments of 60 and 40. The cut back tests
        // rely on the total of 100 as the largest length allowed.
        const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {60, 0, 0}, {100, 0, 0}});
        return Routing::PathDef({path.segment(0), path.segment(1)}, {false, false}, path.start(), path.end());
    }

    // Ends the row as the list ends its rows: the row, then the builder it was given.
    void End(TerminalPort* row) {
        // The builder's tag is read while the row still exists, because the row can't be asked
        // once the framework has ended it. A row without a builder gives NULL_TAG. Looking the tag
        // up again afterwards means the builder is deleted only if it is still there.
        const tag_t builder = row->GetBuilder() ? row->GetBuilder()->Tag() : NULL_TAG;
        host.framework().end(row);
        if (OM::Object* left = TAG_ask_pointer_of_tag(builder))
            OM::DeleteObject(left);
    }

    // Flattens each message to "kind | title | text", so one string comparison covers all three
    // and a failure prints them readably.
    std::vector<std::string> Shown() {
        std::vector<std::string> shown;
        for (const host::Message& m : host.messages().all())
            shown.push_back(m.kind + " | " + m.title + " | " + m.sent);
        return shown;
    }
};

TEST_F(TerminalPortTest, ARowOnABuilderBuildsItsBlocksFromItAndHandsItThePortAndTheFlag) {
    TerminalPort* row = RowOnBuilder();
    Routing::TerminalPortBuilder* builder = row->GetTPBuilder();
    ASSERT_NE(builder, nullptr);
    ASSERT_NE(row->GetIndividualCutBack(), nullptr);
    ASSERT_NE(row->GetIndividualExtenstion(), nullptr);
    // The block must be bound to the very same dimension object, not an equal one, so that a value
    // typed in the row is the builder's value too.
    EXPECT_EQ(row->GetIndividualCutBack()->ask_binding(), builder->GetCutBack())
        << "the cut back measures with the builder's on-path dimension";

    const tag_t port = host.model().port({0, 0, 0}, {1, 0, 0});
    row->SetTerminalPort(port);
    row->SetModeled(true);
    EXPECT_EQ(row->GetTerminalPort(), port);
    EXPECT_TRUE(row->GetModeled());
    EXPECT_EQ(builder->GetPort(), port);
    EXPECT_TRUE(builder->GetModeled());
    // The counts show that each setter passes its value on exactly once.
    EXPECT_EQ(host.journal().count("Routing.TerminalPortBuilder", "SetPort"), 1u);
    EXPECT_EQ(host.journal().count("Routing.TerminalPortBuilder", "SetModeled"), 1u);

    // A value typed into the extension reaches the builder.
    ASSERT_TRUE(hostsim::Dialog(*row).child("m_individualExtenstion").type(4.5));
    EXPECT_DOUBLE_EQ(builder->GetExtension(), 4.5);
    End(row);
}

TEST_F(TerminalPortTest, ARefusedPortIsRaisedWithTheBuildersStatus) {
    TerminalPort* row = RowOnBuilder();
    // Armed after the row is made, so that the SetPort call under test is the one that meets
    // status 7.
    host.failures().failNext("Routing.TerminalPortBuilder.SetPort", 7);
    try {
        row->SetTerminalPort(host.model().port({0, 0, 0}, {1, 0, 0}));
        ADD_FAILURE() << "no error";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Code(), 7);
        EXPECT_EQ(e.Stem(), "RoutingUI_TerminalPort");
    }
    End(row);
}

TEST_F(TerminalPortTest, ATemplateRowOrAnotherInitObjectLeavesTheRowWithoutBuilder) {
    // This row comes straight from the factory and has had no init, yet it already owns both
    // blocks.
    TerminalPort* row = TerminalPortFactory::Create();
    ASSERT_NE(row, nullptr);
    EXPECT_NE(row->GetIndividualCutBack(), nullptr);
    EXPECT_NE(row->GetIndividualExtenstion(), nullptr);
    EXPECT_EQ(row->GetTPBuilder(), nullptr);
    // A port is a valid object but not a terminal-port builder, so init must leave both builder
    // getters null.
    row->init(TAG_ask_pointer_of_tag(host.model().port({0, 0, 0}, {1, 0, 0})));
    EXPECT_EQ(row->GetBuilder(), nullptr);
    EXPECT_EQ(row->GetTPBuilder(), nullptr);
    // Without a builder the row keeps its port alone.
    const tag_t port = host.model().port({1, 0, 0}, {1, 0, 0});
    row->SetTerminalPort(port);
    EXPECT_EQ(row->GetTerminalPort(), port);
    EXPECT_EQ(host.journal().count("Routing.TerminalPortBuilder", "SetPort"), 0u);

    // The tag is saved first because the block can only be reached through the row, which End
    // disposes of.
    const tag_t cutBack = row->GetIndividualCutBack()->Tag();
    End(row);
    EXPECT_EQ(TAG_ask_pointer_of_tag(cutBack), nullptr) << "the row's blocks go with it";
}

TEST_F(TerminalPortTest, TheExtensionMayNotBeNegativeBeyondTheTolerance) {
    const double tolerance = ROUTE_ask_length_tolerance();
    struct Case {
        double value;
        // The limit is minus the tolerance, and it is inclusive: -tolerance passes silently, while
        // -2 * tolerance is told.
        bool told;
    } cases[] = {{-tolerance, false}, {0.0, false}, {12.0, false}, {-tolerance * 2, true}, {-5.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        TerminalPort* row = RowOnBuilder();
        // Messages from earlier cases stay in the host, so each case is measured against the count
        // before typing.
        const std::size_t before = host.messages().all().size();
        ASSERT_TRUE(hostsim::Dialog(*row).child("m_individualExtenstion").type(c.value));
        const std::vector<std::string> shown = Shown();
        if (c.told) {
            ASSERT_EQ(shown.size(), before + 1);
            EXPECT_EQ(shown.back(),
                      "input validation | Extension Length | Enter a value greater than or equal to zero.");
        } else {
            EXPECT_EQ(shown.size(), before);
        }
        // Unlike the cut back check, this one only warns: -5.0 is told and still stands in the
        // block.
        EXPECT_DOUBLE_EQ(row->GetIndividualExtenstion()->ask_value(), c.value) << "the value stays";
        End(row);
    }
}

TEST_F(TerminalPortTest, AChangeOfTheCutBackDoesNotRunTheExtensionCheck) {
    TerminalPort* row = RowOnBuilder();
    // The negative value is left in place, so a second run of the extension check would add a
    // second message.
    ASSERT_TRUE(hostsim::Dialog(*row).child("m_individualExtenstion").type(-3.0));
    const std::size_t told = host.messages().all().size();
    ASSERT_EQ(told, 1u);
    ASSERT_TRUE(hostsim::Dialog(*row).child("m_individualCutBack").type(20.0));
    EXPECT_EQ(host.messages().all().size(), told) << "the negative extension is not told again";
    End(row);
}

TEST_F(TerminalPortTest, TheCutBackCheckTellsWhatTheHostRefuses) {
    struct Case {
        const char* name;
        // With emptyPath the check gets a default PathDef; otherwise it gets the straight path of
        // 100. The field after is the value expected once the check has run.
        bool emptyPath;
        double value;
        int status;
        double after;
        std::vector<std::string> shown;
    };
    // Typed values can be replaced: 130 on the path of 100 becomes 100 with an error box, and 30
    // on an empty path becomes 0 with no message. 70 fits and stays.
    const std::vector<Case> cases = {
        {"an empty path", true, 30.0, ROUTE_ERR_NO_EXPLICIT_PATH, 0.0, {}},
        {"not above zero",
         false,
         0.0,
         ROUTE_ERR_CUT_BACK_NOT_POSITIVE,
         0.0,
         {"input validation | Cut Back Length | Cut back length must be greater than zero."}},
        {"beyond the path",
         false,
         130.0,
         ROUTE_ERR_CUT_BACK_EXCEEDS_PATH,
         100.0,
         {"error | Input Validation | Cut Back Length:\nThe value entered exceeds the explicit path "
          "length.\nThe value has been set to the maximum."}},
        {"inside the path", false, 70.0, 0, 70.0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset empties the message list, so Shown can be compared whole. It comes before the
        // path and the row because both are made in the host.
        hostsim::Host::reset();
        const Routing::PathDef path = c.emptyPath ? Routing::PathDef() : StraightPath();
        TerminalPort* row = RowOnBuilder();
        ASSERT_TRUE(hostsim::Dialog(*row).child("m_individualCutBack").type(c.value));
        EXPECT_EQ(row->ValidateCutbackLength(path), c.status);
        EXPECT_DOUBLE_EQ(row->GetIndividualCutBack()->ask_value(), c.after);
        EXPECT_DOUBLE_EQ(row->GetTPBuilder()->GetCutBack()->GetValue(), c.after)
            << "the builder holds it too";
        EXPECT_EQ(Shown(), c.shown);
        End(row);
    }
}

TEST_F(TerminalPortTest, AnotherStatusOfTheCheckIsNotTold) {
    const Routing::PathDef path = StraightPath();
    TerminalPort* row = RowOnBuilder();
    ASSERT_TRUE(hostsim::Dialog(*row).child("m_individualCutBack").type(40.0));
    // 40 would fit the path of 100, so the nonzero status can only come from the armed failure. It
    // must be returned unchanged, with no message and the value kept, where an empty path would
    // have set it to 0.
    host.failures().failNext("ROUTE_validate_cut_back_length", ROUTE_ERR_NO_EXPLICIT_PATH + 1);
    EXPECT_EQ(row->ValidateCutbackLength(path), ROUTE_ERR_NO_EXPLICIT_PATH + 1);
    EXPECT_TRUE(host.messages().all().empty());
    EXPECT_DOUBLE_EQ(row->GetIndividualCutBack()->ask_value(), 40.0);
    End(row);
}

TEST_F(TerminalPortTest, ACutBackInPercentIsCheckedAsItsLength) {
    const Routing::PathDef path = StraightPath();
    TerminalPort* row = RowOnBuilder();
    // The option is set before typing so that 150 is entered as a percentage. That is a length of
    // 150 on a path of 100, hence the exceeds status, and the block goes back to 100 percent.
    row->GetIndividualCutBack()->SetLocationOption(UICOMP_ON_PATH_PERCENTAGE);
    ASSERT_TRUE(hostsim::Dialog(*row).child("m_individualCutBack").type(150.0));
    EXPECT_EQ(row->ValidateCutbackLength(path), ROUTE_ERR_CUT_BACK_EXCEEDS_PATH);
    EXPECT_DOUBLE_EQ(row->GetIndividualCutBack()->ask_value(), 100.0) << "all of the path, in percent";
    ASSERT_EQ(host.messages().all().size(), 1u);
    EXPECT_FALSE(host.messages().all()[0].flag) << "the box is given the flag false";
    End(row);
}

TEST_F(TerminalPortTest, FocusShowsBothHandles) {
    TerminalPort* row = RowOnBuilder();
    // Both handles are hidden first, so their being visible afterwards is due to the focus. The
    // cut back is asked about handle 0 and the extension about handle 1.
    row->GetIndividualCutBack()->set_handle_visibility(false, false);
    row->GetIndividualExtenstion()->set_handle_visibility(false, false);
    hostsim::Dialog(*row).focus(true);
    EXPECT_TRUE(row->GetIndividualCutBack()->ask_handle_visibility(0));
    EXPECT_TRUE(row->GetIndividualExtenstion()->ask_handle_visibility(1));
    End(row);
}

} // namespace
