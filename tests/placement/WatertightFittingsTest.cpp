// "Watertight Fittings" as the host runs it: the layout and the attributes it starts with, the
// builder it starts, the members' pick filter, the section's curve rule from the site, the part
// name, the preview, when OK is allowed, what OK writes and makes, and what a failure or Cancel
// leaves behind.
#include "RoutingUI_SelectionIntent.hpp"
#include "RoutingUI_WatertightFittings.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "fixtures/CommandFailures.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "fixtures/NewPartName.hpp"
#include "fixtures/PickOffers.hpp"
#include "geom/PreviewBody.hpp"
#include "routing/RouteSearch.hpp"
#include "routing/StockData.hpp"
#include "routing/WatertightFittingsBuilder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace Velt;
using RoutingUI::WatertightFittings;
using Value = Routing::RouteCharacteristicValue;

namespace {

// A failed read is recorded as a test failure but doesn't stop the test; the caller then compares
// against an empty text.
UString Title(UICOMP* block) {
    UString value;
    EXPECT_TRUE(UI::FW::AskStringProperty(block, "Title", &value));
    return value;
}

// A pipe along X with a tape over it, and a circle of the work part around the pipe to make the
// flange from. The application view gives watertight fittings a required text "DECK" and an
// optional integer "RATING".
class WatertightDialog : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, and the ones below are built through
    // `host`. It must therefore stay first, and `path` must stay ahead of `pipe` and `tape`, which
    // use its segments.
    hostsim::Host host;
    // Three points in a row give two segments, x 0 to 10 and x 10 to 20.
    hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    // The pipe covers both segments, while the tape below covers just the first. Segment 0 thus
    // has stock and overstock on it at once, and segment 1 has the pipe alone.
    tag_t pipe = host.model().stock({path.segment(0), path.segment(1)});
    tag_t tape =
        host.model().stock({path.segment(0)}, ROUTE_cross_section::Circle(12), Routing::StockKind::Overstock);
    // Centred at x = 5, the middle of the first segment.
    tag_t circle = host.geometry().circle({5, 0, 0}, 20, {1, 0, 0});

    WatertightDialog() { SetDefaults(); }
    // Kept apart from the constructor because a test that resets the host has to set the defaults
    // again before it opens the dialog.
    void SetDefaults() {
        // The first map holds the optional attributes, the second the required ones. The opening
        // test relies on this split: RATING must turn up among the optional integers and DECK
        // among the required strings.
        host.appView().setDefaults(hostsim::AppView::Kind::Watertight,
                                   {{UString("RATING"), Value(UString(), 0)}},
                                   {{UString("DECK"), Value(UString(), 2)}});
    }

    using Script = std::function<hostsim::Press(hostsim::Dialog&, WatertightFittings&)>;
    // Opens the dialog, lets the script act as the user, and returns what the host answers for the
    // button the script returns. The script yields a value, so gtest's ASSERT macros, which return
    // nothing, can't be used inside it; scripts use EXPECT and guard by hand where a later step
    // depends on a check.
    int Run(const Script& script) {
        // Queued before the command is created, because the script runs while `createCommand` is
        // under way. That is also why capturing `script` by reference is enough.
        host.user().next(WatertightFittings::kFullName, [&](hostsim::Dialog& dialog) {
            return script(dialog, static_cast<WatertightFittings&>(dialog.component()));
        });
        return host.framework().createCommand(WatertightFittings::kFullName);
    }
    // The pick block sits two levels down, inside the members block, so it can't be reached as a
    // direct child of the dialog.
    static hostsim::Dialog Members(hostsim::Dialog& dialog) {
        return dialog.child("m_fittingMembers").child("m_routingObjects");
    }
    // "Specify Name" pressed; the File New dialog answers the name (empty: the user gave none).
    void Name(hostsim::Dialog& dialog, const std::string& name) {
        // The answer has to be waiting before the button is pressed, since the press is what asks
        // for the name. Errors raised while the name is taken over come out of the press and so
        // out of this helper.
        fixtures::AnswerNewPartName(host, name);
        dialog.child("m_choosePartFileButton").press();
    }
    // Index 0 is DECK, the one required text in the defaults. A further required text there would
    // make this helper, and the tests that count on a complete dialog, need another look.
    static void Deck(WatertightFittings& ui, const std::string& text) {
        hostsim::Dialog(*ui.GetOptionalReqCharx()->GetRequiredStrings()[0]).typeText(text);
    }
    // The flange: the circle as section, offset and thickness typed.
    void Flange(hostsim::Dialog& dialog, double thickness = 4.0, double offset = 2.5) {
        EXPECT_TRUE(dialog.child("m_flangeSketch").pick(circle));
        EXPECT_TRUE(dialog.child("m_flangeOffset").type(offset));
        EXPECT_TRUE(dialog.child("m_flangeThickness").type(thickness));
    }
    // A ready dialog: the flange, the pipe's segment as member, the part named, the deck typed.
    void Ready(hostsim::Dialog& dialog, WatertightFittings& ui) {
        Flange(dialog);
        EXPECT_TRUE(Members(dialog).pick(path.segment(0)));
        Name(dialog, "/seals/wt_0007.prt");
        Deck(ui, "D-3");
    }
    // Gives null for no body and also for more than one, so a non-null answer means exactly one
    // preview body. The pointer is good only until the next redraw, which removes the old body.
    static const Geom::PreviewBody* Shown(WatertightFittings& ui) {
        const std::vector<tag_t>& bodies = ui.ask_preview_bodies();
        return bodies.size() == 1 ? Geom::Find<Geom::PreviewBody>(bodies[0]) : nullptr;
    }
};

} // namespace

// The blocks are checked inside the script, while the dialog is up; the builder's creation and end
// are checked afterwards from the journal and the host's own list.
TEST_F(WatertightDialog, OpensWithItsLayoutTheBuilderAndTheRequiredAttributes) {
    // The preview block starts as the opposite of what the dialog wants, so that only its set-up
    // shows it as asserted below.
    host.framework().previewBlocksStartAs(false, false, true, true);
    Run([&](hostsim::Dialog&, WatertightFittings& ui) {
        EXPECT_EQ(ui.ask_title().str(), "Watertight Fittings");
        EXPECT_EQ(Title(ui.GetFlangeGroup()).str(), "Flange");
        // Comparing whole vectors fixes the order of the blocks in the group as well as which ones
        // are there.
        EXPECT_EQ(ui.GetFlangeGroup()->ask_members(),
                  (std::vector<UICOMP*>{ui.GetFlangeSketch(), ui.GetFlangeOffset(), ui.GetFlangeThickness(),
                                        ui.GetFlangeDirection()}));
        EXPECT_EQ(Title(ui.GetFlangeOffset()).str(), "Offset");
        EXPECT_EQ(Title(ui.GetFlangeThickness()).str(), "Thickness");
        EXPECT_EQ(ui.GetFlangeSketch()->GetSectionEntityTypes(), 3);
        EXPECT_EQ(ui.GetFlangeSketch()->GetSectionChainingMode(), 3);

        EXPECT_EQ(Title(ui.GetMembersGroup()).str(), "Members");
        EXPECT_EQ(ui.GetMembersGroup()->ask_members(), std::vector<UICOMP*>{ui.GetFittingMembers()});
        RoutingUI::SelectionIntent* picks = ui.GetFittingMembers()->GetRoutingObjects();
        EXPECT_EQ(picks->ask_label_string().str(), "Select Routing Object");
        EXPECT_EQ(ui.GetWatertightFittingsBuilder()->GetMembersCollector()->GetScope(), 1);
        EXPECT_NE(picks->GetHandler(), nullptr);
        // The expectation above doesn't stop the script when it fails, so this test keeps a
        // missing handler from being dereferenced. The count checks on the attributes below guard
        // their indexing in the same way.
        if (picks->GetHandler()) {
            // Compared as a whole mask: a further route type allowed by the handler would fail
            // here just as a missing one would.
            EXPECT_EQ(picks->GetHandler()->GetRouteTypes(),
                      Routing::RouteTypeStock | Routing::RouteTypeControlPoints);
            EXPECT_EQ(picks->GetHandler()->GetRouteMethods(), 1) << "the standard method only";
        }

        EXPECT_EQ(Title(ui.GetPartNameGroup()).str(), "Part Name");
        EXPECT_EQ(ui.GetPartNameGroup()->ask_members(),
                  (std::vector<UICOMP*>{ui.GetFileNameLabel(), ui.GetChoosePartFileButton()}));
        EXPECT_EQ(ui.GetFileNameLabel()->ask_text().str(), "Not Specified");
        EXPECT_EQ(Title(ui.GetChoosePartFileButton()).str(), "Specify Name");
        UString icon;
        EXPECT_TRUE(UI::FW::AskStringProperty(ui.GetChoosePartFileButton(), "Icon", &icon));
        EXPECT_EQ(icon.str(), "create_new_parent");

        RoutingUI::OptionalRequiredCharx* attributes = ui.GetOptionalReqCharx();
        EXPECT_EQ(attributes->GetNumRequiredStrings(), 1);
        if (attributes->GetNumRequiredStrings() == 1) {
            EXPECT_EQ(attributes->GetRequiredStrings(0)->ask_title().str(), "DECK");
        }
        EXPECT_EQ(attributes->GetNumOptionalIntegers(), 1);
        if (attributes->GetNumOptionalIntegers() == 1) {
            EXPECT_EQ(attributes->GetOptionalInteger(0)->ask_title().str(), "RATING");
        }
        // Counts can't be negative, so a sum of 0 means each of the four is 0. With the two checks
        // above, DECK and RATING are the only attributes on the dialog.
        EXPECT_EQ(attributes->GetNumRequiredIntegers() + attributes->GetNumRequiredReals() +
                      attributes->GetNumOptionalReals() + attributes->GetNumOptionalStrings(),
                  0);

        const auto* preview = dynamic_cast<UICOMP_preview*>(ui.ask_preview_block());
        // The start values set before opening were hidden, option 1 off, options 2 and 3 on. Each
        // of the four is expected the other way round here, so a set-up step left out would be
        // noticed. The null test comes first because the cast gives null for another block type.
        EXPECT_TRUE(preview && preview->ask_visibility() && preview->ask_option(1) &&
                    !preview->ask_option(2) && !preview->ask_option(3));
        EXPECT_EQ(ui.ask_num_dialog_items(), 4);
        // Nothing has been picked, typed or named yet, so OK must not be offered.
        EXPECT_FALSE(ui.okay());
        return hostsim::Press::Cancel;
    });
    const auto created = host.journal().calls("Routing.RouteManager", "CreateWatertightFittingsBuilder");
    // An ASSERT, because the next line indexes the first call; it is allowed here, outside the
    // script.
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(std::get<JAM::TagValue>(created[0].args[0]).value, CONTEXT_ask_work_part());
    EXPECT_EQ(host.watertightFittings().builders().size(), 1u);
    // The host keeps the entry of a builder that has ended and sets it to null, which is why the
    // size is still 1 above.
    EXPECT_EQ(host.watertightFittings().builders()[0], nullptr) << "the framework ended it with the dialog";
}

TEST_F(WatertightDialog, AnInitObjectOnlyMarksTheDialogAsEditing) {
    struct Case {
        const char* name;
        bool withInitObject;
    };
    const Case cases[] = {{"no init object", false}, {"an init object", true}};
    int edited = 0; // what the host hands in; the dialog never reads it
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The journal would otherwise still hold the previous pass's call, and the count of
        // exactly one creation below would fail on the second pass.
        host.journal().clear();
        // Queued directly and not through `Run`, which has no way to pass an init object on to
        // `createCommand`.
        host.user().next(WatertightFittings::kFullName, [&](hostsim::Dialog& dialog) {
            auto& ui = static_cast<WatertightFittings&>(dialog.component());
            EXPECT_EQ(ui.ask_editing(), c.withInitObject);
            EXPECT_EQ(ui.GetFittingMembers()->ask_editing(), c.withInitObject) << "the blocks made with it";
            EXPECT_EQ(ui.GetFlangeSketch()->ask_editing(), c.withInitObject);
            return hostsim::Press::Cancel;
        });
        // Only whether the pointer is null matters to this test, so the address of any object will
        // do.
        host.framework().createCommand(WatertightFittings::kFullName, c.withInitObject ? &edited : nullptr);
        const auto created = host.journal().calls("Routing.RouteManager", "CreateWatertightFittingsBuilder");
        ASSERT_EQ(created.size(), 1u);
        EXPECT_EQ(std::get<JAM::TagValue>(created[0].args[0]).value, CONTEXT_ask_work_part())
            << "the builder is made for the work part either way";
    }
}

TEST_F(WatertightDialog, ABuilderNotMadeIsRaised) {
    for (const fixtures::BuilderNotMade& c :
         fixtures::BuilderNotMadeCases("Routing.RouteManager.CreateWatertightFittingsBuilder")) {
        SCOPED_TRACE(c.name);
        // The failure must be armed before the dialog is opened, as the builder is made during
        // opening.
        c.script(host.failures());
        // The stem and message are the same for each way of failing; the code is the case's own,
        // so the error must carry on what the failing call reported.
        fixtures::ExpectOpeningRaises(
            host, WatertightFittings::kFullName, nullptr,
            {"RoutingUI_WatertightFittings", 71, c.code, "Create WatertightFittingsBuilder failed"});
    }
}

TEST_F(WatertightDialog, MembersRefuseOverstockAndEveryOtherPickIsAccepted) {
    const std::vector<fixtures::Offered> offers = {
        {"segment under overstock", path.segment(0), true},
        {"stock body", host.model().stockBodies(pipe).front(), true},
        {"stock itself", pipe, true},
        {"control point", path.controlPoint(1), true},
        {"overstock body", host.model().stockBodies(tape).front(), false},
        {"overstock face", host.model().stockFace(tape), false},
        {"overstock itself", tape, false},
    };
    Run([&](hostsim::Dialog& dialog, WatertightFittings& ui) {
        fixtures::ExpectOffers(Members(dialog), offers);
        // The dialog's verdict replaces the framework's: only the members' overstock picks are
        // refused, the section's pass whatever they are, and every other pick is accepted.
        struct Verdict {
            const char* name;
            UICOMP* requester;
            tag_t candidate;
            bool handedIn;
            bool expected;
        };
        UICOMP* members = ui.GetFittingMembers()->GetRoutingObjects();
        const tag_t tapeBody = host.model().stockBodies(tape).front();
        // Each row gives the verdict handed in and the one expected back. The first keeps its
        // value; the other three must flip it, which shows that the filter writes its own answer
        // and doesn't merely pass on or tighten the framework's.
        const Verdict verdicts[] = {
            {"section pick of overstock", ui.GetFlangeSketch(), tapeBody, true, true},
            {"section pick handed in refused", ui.GetFlangeSketch(), tapeBody, false, true},
            {"member handed in refused", members, path.segment(1), false, true},
            {"overstock member handed in accepted", members, tapeBody, true, false},
        };
        for (const Verdict& v : verdicts) {
            SCOPED_TRACE(v.name);
            bool verdict = v.handedIn;
            // The verdict goes in and comes out through the same variable, so it has to be set
            // afresh for each row.
            ui.filter(v.requester, v.candidate, &verdict);
            EXPECT_EQ(verdict, v.expected);
        }
        return hostsim::Press::Cancel;
    });
}

TEST_F(WatertightDialog, TheSiteRuleForCurvesDecidesWhatAPickOfTheSectionTakes) {
    struct Case {
        const char* name;
        std::optional<std::string> rule; // the customer default's text; none: not defined
        int expectedRule;
        std::size_t listed;
    };
    // Blanks around the number are tolerated, so " 1 " counts as 1. Text after it is not: "1x"
    // isn't read as 1 but gives rule 0, the same as when no rule is defined. Rule 0 takes the
    // picked line alone, rule 1 all four of the outline.
    const Case cases[] = {
        {"no rule defined", std::nullopt, 0, 1},
        {"single curves", "0", 0, 1},
        {"connected curves", " 1 ", 1, 4},
        {"not a whole number", "1x", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass needs a host without the previous rule and lines. The fixture's path, pipe,
        // tape and circle were made before the reset, so this test uses only lines it draws itself
        // afterwards.
        hostsim::Host::reset();
        SetDefaults();
        if (c.rule)
            host.customerDefaults().set("Solids_ExtrudeCurveSIRule", *c.rule);
        // A closed outline of four lines, and a line on its own that touches none of them.
        const std::vector<tag_t> square = {
            host.geometry().line({0, 0, 0}, {0, 10, 0}), host.geometry().line({0, 10, 0}, {0, 10, 10}),
            host.geometry().line({0, 10, 10}, {0, 0, 10}), host.geometry().line({0, 0, 10}, {0, 0, 0})};
        // Must stay out of the section under both rules; under rule 1 it shows that only connected
        // curves are followed, not every curve in the part.
        host.geometry().line({0, 30, 0}, {0, 40, 0});
        Run([&](hostsim::Dialog& dialog, WatertightFittings& ui) {
            // Checked before the pick, so the rule must already have been taken from the site's
            // default when the dialog opened.
            EXPECT_EQ(ui.GetFlangeSketch()->GetCurveRule(), c.expectedRule);
            EXPECT_TRUE(dialog.child("m_flangeSketch").pick(square[1]));
            const std::vector<tag_t> section = ui.GetWatertightFittingsBuilder()->GetSection();
            const std::set<tag_t> expected =
                c.listed == 1 ? std::set<tag_t>{square[1]} : std::set<tag_t>(square.begin(), square.end());
            // The size is checked on the list itself because the set below drops duplicates and
            // would hide a curve listed twice. The set in turn leaves the order of the chain open.
            EXPECT_EQ(section.size(), c.listed);
            EXPECT_EQ(std::set<tag_t>(section.begin(), section.end()), expected);
            return hostsim::Press::Cancel;
        });
    }
}

TEST_F(WatertightDialog, SpecifyNameGivesTheBuilderTheFullNameAndShowsTheSimpleOne) {
    Run([&](hostsim::Dialog& dialog, WatertightFittings& ui) {
        fixtures::AnswerNewPartName(host, "/seals/wt_0007.prt", "Watertight Fittings Part Name", {6, 4});
        dialog.child("m_choosePartFileButton").press();
        // One answer ends up in two forms: "/seals/wt_0007.prt" is stored and sent to the builder,
        // while the label shows "wt_0007", without folder and extension.
        EXPECT_EQ(ui.GetFilename(), UString("/seals/wt_0007.prt"));
        EXPECT_EQ(ui.GetWatertightFittingsBuilder()->GetPartName(), "/seals/wt_0007.prt");
        EXPECT_EQ(ui.GetFileNameLabel()->ask_text().str(), "wt_0007");
        const auto named = host.journal().calls("Routing.WatertightFittingsBuilder", "SetPartName");
        EXPECT_EQ(named.size(), 1u);
        // `at` throws if the call is missing, where plain indexing would read past the end after
        // the non-fatal check above.
        EXPECT_EQ(named.at(0).args.at(1), JAM::Value(std::string("/seals/wt_0007.prt")));

        // The name dialog cancelled, a simple name the host refuses, a name the builder refuses:
        // label, stored name and builder stay as they were.
        Name(dialog, "");
        struct Refusal {
            const char* name;
            std::function<void()> script;
            int code;
            const char* message;
        };
        // The rows follow the order of the work: the simple name is fetched first, then the
        // builder is told. The second row fails yet still hands back a text, which has to be freed
        // although the call was refused.
        const Refusal refusals[] = {
            {"simple name refused", [&] { host.failures().failNext("CFI_get_simple_name", 9); }, 9,
             "CFI_get_simple_name failed"},
            {"simple name refused with a text",
             [&] { host.partFiles().failSimpleNameWithText(10, "half an answer"); }, 10,
             "CFI_get_simple_name failed"},
            {"part name refused",
             [&] { host.failures().failNext("Routing.WatertightFittingsBuilder.SetPartName", 11); }, 11,
             "Setting the part name failed"},
        };
        for (const Refusal& r : refusals) {
            SCOPED_TRACE(r.name);
            // Taken before the failure is armed and compared after the error, so memory that the
            // failed attempt left allocated would show as a difference.
            const std::size_t held = host.memory().outstanding();
            r.script();
            try {
                Name(dialog, "/seals/other.prt");
                // Reached only if `Name` returned normally, so an error that gets swallowed counts
                // as a failure too.
                ADD_FAILURE() << "no error";
            } catch (const Error::Exception& e) {
                EXPECT_EQ(e.Code(), r.code);
                EXPECT_EQ(e.Stem(), "RoutingUI_WatertightFittings");
                EXPECT_EQ(e.Message(), r.message);
            }
            EXPECT_EQ(host.memory().outstanding(), held) << "the simple name's text was freed";
        }
        // The last refusal comes from the builder itself, so the label and stored name may change
        // only after the builder has accepted the name. Otherwise they would read "other" here.
        EXPECT_EQ(ui.GetFilename(), UString("/seals/wt_0007.prt"));
        EXPECT_EQ(ui.GetFileNameLabel()->ask_text().str(), "wt_0007");
        EXPECT_EQ(ui.GetWatertightFittingsBuilder()->GetPartName(), "/seals/wt_0007.prt");
        // Two calls in all: the accepted one at the start and the one the builder refused. The
        // cancelled dialog and the two simple-name failures ended before the builder was reached.
        EXPECT_EQ(host.journal().count("Routing.WatertightFittingsBuilder", "SetPartName"), 2u)
            << "only the refused one was sent since";
        return hostsim::Press::Cancel;
    });
}

TEST_F(WatertightDialog, AnUpdateAnswersAChangeWhenANameCameBack) {
    struct Case {
        const char* name;
        std::function<void(hostsim::Dialog&)> act;
        int answer;
    };
    // The cases run one after another in the same dialog, so their order counts: the second is a
    // repeat only because the first has already set that name. It still answers 1, as the answer
    // depends on a name coming back and not on its being different.
    const Case cases[] = {
        {"a name chosen", [&](hostsim::Dialog& d) { Name(d, "/seals/wt_0007.prt"); }, 1},
        {"the name held chosen again", [&](hostsim::Dialog& d) { Name(d, "/seals/wt_0007.prt"); }, 1},
        {"no name given", [&](hostsim::Dialog& d) { Name(d, ""); }, 0},
        {"another block changed",
         [](hostsim::Dialog& d) { EXPECT_TRUE(d.child("m_flangeThickness").type(4.0)); }, 0},
        {"the preview switched", [](hostsim::Dialog& d) { d.setPreviewOption(1, false); }, 0},
    };
    Run([&](hostsim::Dialog& dialog, WatertightFittings& ui) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The host's list of answers grows with each update, so the size before the action
            // shows that it caused exactly one update, and the last entry is that update's answer.
            const std::size_t before = host.framework().updateResults(&ui).size();
            c.act(dialog);
            const std::vector<int> answers = host.framework().updateResults(&ui);
            EXPECT_EQ(answers.size(), before + 1);
            if (answers.size() == before + 1) {
                EXPECT_EQ(answers.back(), c.answer);
            }
        }
        return hostsim::Press::Cancel;
    });
}

TEST_F(WatertightDialog, ThePreviewIsRedrawnOnlyWhenSwitchedOnAndPossibleAndTheOldOneAlwaysGoes) {
    Run([&](hostsim::Dialog& dialog, WatertightFittings& ui) {
        EXPECT_TRUE(dialog.child("m_flangeSketch").pick(circle));
        // A section alone isn't enough to draw from; a thickness is needed as well. No member,
        // part name or required text has been given at this point, and the preview below appears
        // without them.
        EXPECT_TRUE(ui.ask_preview_bodies().empty()) << "no thickness yet";
        EXPECT_TRUE(dialog.child("m_flangeThickness").type(4.0));
        const Geom::PreviewBody* first = Shown(ui);
        // The thickness shows up as the shape's width, and the picked circle is the curve the body
        // runs along.
        EXPECT_TRUE(first && first->GetShape().width == 4.0 && first->Along() == circle);

        struct Step {
            const char* name;
            std::function<void()> act;
            bool shown;
        };
        // Each step starts from the state the one before left. The refused check is armed for one
        // call, so the preview can come back later; "no thickness" then removes the ground for a
        // preview by itself, and the final 3.0 restores it.
        const Step steps[] = {
            {"another thickness", [&] { EXPECT_TRUE(dialog.child("m_flangeThickness").type(6.0)); }, true},
            {"preview switched off", [&] { dialog.setPreviewOption(1, false); }, false},
            {"a change while off", [&] { EXPECT_TRUE(dialog.child("m_flangeOffset").type(1.0)); }, false},
            {"switched on again", [&] { dialog.setPreviewOption(1, true); }, true},
            {"the builder cannot preview",
             [&] {
                 host.failures().failNext("Routing::WatertightFittingsBuilder::PreviewCheck", 3);
                 dialog.child("m_flangeDirection").flip();
             },
             false},
            {"no thickness", [&] { EXPECT_TRUE(dialog.child("m_flangeThickness").type(0.0)); }, false},
            {"a thickness again", [&] { EXPECT_TRUE(dialog.child("m_flangeThickness").type(3.0)); }, true},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.name);
            // A copy, not a reference: the action replaces the dialog's own list, and the old tags
            // are needed afterwards. When nothing was shown before, the list is empty and the loop
            // has nothing to check.
            const std::vector<tag_t> before = ui.ask_preview_bodies();
            s.act();
            // A tag without a pointer means the object is gone. This is checked also in steps that
            // draw a new preview, so old bodies can't pile up behind the current one.
            for (tag_t old : before)
                EXPECT_EQ(TAG_ask_pointer_of_tag(old), nullptr) << "the old preview went";
            EXPECT_EQ(Shown(ui) != nullptr, s.shown);
        }
        // Width 3.0 is from the last step and height 1.0 from the offset typed while the preview
        // was off, so changes reach the builder whether or not anything is drawn.
        const Geom::PreviewBody* last = Shown(ui);
        EXPECT_TRUE(last && last->GetShape().width == 3.0 && last->GetShape().height == 1.0)
            << "the offset typed while the preview was off counts";
        return hostsim::Press::Cancel;
    });
}

TEST_F(WatertightDialog, OkWaitsForACompleteBuilderAndTheRequiredTexts) {
    struct Case {
        const char* name;
        // Which inputs the case fills in. After the complete first row, each of the next five
        // leaves out exactly one, so a wrong answer points to that one input. The offset is typed
        // in none of them, and OK is still expected in the first.
        bool section, thickness, member, named, deck;
        std::function<void(hostsim::Host&)> script;
        bool okay;
    };
    const Case cases[] = {
        {"everything given", true, true, true, true, true, nullptr, true},
        {"no section", false, true, true, true, true, nullptr, false},
        {"no thickness", true, false, true, true, true, nullptr, false},
        {"no member", true, true, false, true, true, nullptr, false},
        {"no name", true, true, true, false, true, nullptr, false},
        {"required text empty", true, true, true, true, false, nullptr, false},
        {"the builder's check refuses", true, true, true, true, true,
         [](hostsim::Host& h) { h.failures().failNext("Routing::WatertightFittingsBuilder::Check", 5); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run([&](hostsim::Dialog& dialog, WatertightFittings& ui) {
            if (c.section) {
                EXPECT_TRUE(dialog.child("m_flangeSketch").pick(circle));
            }
            if (c.thickness) {
                EXPECT_TRUE(dialog.child("m_flangeThickness").type(4.0));
            }
            if (c.member) {
                EXPECT_TRUE(Members(dialog).pick(path.segment(1)));
            }
            if (c.named)
                Name(dialog, "/seals/wt_0007.prt");
            if (c.deck)
                Deck(ui, "D-3");
            // Armed last, after the inputs: the failure is used up by the next check, and a check
            // made while the dialog was still being filled could take it before `okay` is asked.
            if (c.script)
                c.script(host);
            EXPECT_EQ(ui.okay(), c.okay);
            return hostsim::Press::Cancel;
        });
    }
}

TEST_F(WatertightDialog, OkWritesTheCharacteristicsAndMakesThePart) {
    const int answer = Run([&](hostsim::Dialog& dialog, WatertightFittings& ui) {
        Ready(dialog, ui);
        hostsim::Dialog(*ui.GetOptionalReqCharx()->GetOptionalIntegers()[0]).type(40);
        dialog.child("m_flangeDirection").flip();
        // Cleared after the dialog is filled in, so the counts below cover only what OK itself
        // does.
        host.journal().clear();
        return hostsim::Press::Ok;
    });
    EXPECT_EQ(answer, UIFW_ACCEPTED);
    const auto lists = host.journal().calls("Preferences.RoutingPartLibrary", "CreateCharacteristicList");
    // Both lists are indexed below, so the test must stop here if there aren't two.
    ASSERT_EQ(lists.size(), 2u);
    const auto optional =
        host.journal().calls("Routing.WatertightFittingsBuilder", "SetOptionalCharacteristics");
    const auto required =
        host.journal().calls("Routing.WatertightFittingsBuilder", "SetRequiredCharacteristics");
    ASSERT_EQ(optional.size(), 1u);
    ASSERT_EQ(required.size(), 1u);
    // The list returned by the first creation must be the one passed to the optional setter, and
    // the second's the one passed to the required setter. This catches lists that are swapped,
    // which a count alone would not.
    EXPECT_EQ(optional[0].args[1], lists[0].results.at(0)) << "the first list holds the optional ones";
    EXPECT_EQ(required[0].args[1], lists[1].results.at(0));
    EXPECT_EQ(host.journal().count("Routing.CharacteristicList", "Release"), 2u) << "both lists released";
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 1u);

    // The builder ends with the dialog, so what was made is read from the host's record of the
    // component.
    ASSERT_EQ(host.watertightFittings().components().size(), 1u);
    const tag_t component = host.watertightFittings().components()[0];
    const Routing::WatertightFitting* made = host.watertightFittings().of(component);
    EXPECT_EQ(made->name, "/seals/wt_0007.prt");
    EXPECT_EQ(made->members, std::vector<tag_t>{path.segment(0)});
    EXPECT_EQ(made->section, std::vector<tag_t>{circle});
    EXPECT_EQ(made->offset, 2.5);
    EXPECT_EQ(made->thickness, 4.0);
    // The path runs towards +X, so the unflipped direction would be (1, 0, 0); the single flip
    // turns it round.
    EXPECT_EQ(made->direction, (Math::Vector3{-1, 0, 0})) << "along the member, reversed";
    // The two lists meet again on the component: required DECK and optional RATING are found
    // together in one map.
    EXPECT_EQ(Routing::AskObjectCharacteristics(component),
              (Routing::CharxMap{{UString("DECK"), Value(UString("D-3"))}, {UString("RATING"), Value(40)}}));
}

TEST_F(WatertightDialog, ApplyHandsTheBuilderEachListWithItsOwnCharacteristics) {
    Run([&](hostsim::Dialog& dialog, WatertightFittings& ui) {
        Ready(dialog, ui);
        hostsim::Dialog(*ui.GetOptionalReqCharx()->GetOptionalIntegers()[0]).type(40);
        // Apply commits but leaves the dialog open, so the builder can be asked directly here.
        // After OK it would be gone, which is why the OK test goes by the journal.
        EXPECT_EQ(dialog.apply(), 0);
        const Routing::WatertightFittingsBuilder* builder = ui.GetWatertightFittingsBuilder();
        EXPECT_EQ(builder->GetOptionalCharacteristics(), (Routing::CharxMap{{UString("RATING"), Value(40)}}));
        EXPECT_EQ(builder->GetRequiredCharacteristics(),
                  (Routing::CharxMap{{UString("DECK"), Value(UString("D-3"))}}));
        return hostsim::Press::Cancel;
    });
}

TEST_F(WatertightDialog, AFailureAtApplyMakesNothingAndReleasesTheLists) {
    using Answer = hostsim::Failures::Answer;
    struct Case {
        const char* name;
        hostsim::Failures::Script script;
        int code;
        std::size_t released;
    };
    hostsim::Failures::Script second("Preferences.RoutingPartLibrary.CreateCharacteristicList",
                                     Answer::Status, 5);
    // Lets the first list be created and refuses the second, so that there is one list to release
    // when the error comes.
    second.nth = 2;
    // The release count equals the number of lists that existed when the call failed: 0, then 1,
    // then 2 for the rest. That the refused write also expects 2 means both lists are created
    // before a text is written. The two list cases share code 5 and are told apart by this count.
    const Case cases[] = {
        {"first list refused",
         {"Preferences.RoutingPartLibrary.CreateCharacteristicList", Answer::Status, 5},
         5,
         0},
        {"second list refused", second, 5, 1},
        {"a characteristic write refused",
         {"Routing.CharacteristicList.SetStringValue", Answer::Status, 13},
         13,
         2},
        {"optional characteristics refused",
         {"Routing.WatertightFittingsBuilder.SetOptionalCharacteristics", Answer::Status, 6},
         6,
         2},
        {"required characteristics refused",
         {"Routing.WatertightFittingsBuilder.SetRequiredCharacteristics", Answer::Status, 7},
         7,
         2},
        {"commit refused", {"Builder.Commit", Answer::Status, 8}, 8, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run([&](hostsim::Dialog& dialog, WatertightFittings& ui) {
            Ready(dialog, ui);
            // Taken after the dialog is filled in, since that already adds a preview; the
            // comparison below is then about Apply alone.
            const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
            host.journal().clear();
            // Armed after `Ready`, so the failure can't be met while the dialog is being prepared.
            host.failures().script(c.script);
            try {
                dialog.apply();
                ADD_FAILURE() << "no error";
            } catch (const Error::Exception& e) {
                EXPECT_EQ(e.Code(), c.code);
            }
            EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
            EXPECT_EQ(host.journal().count("Routing.CharacteristicList", "Release"), c.released);
            EXPECT_TRUE(ui.okay()) << "the dialog stays ready for another try";
            return hostsim::Press::Cancel;
        });
        // The host is the same for all cases, so a component made by an earlier one would still be
        // listed here.
        EXPECT_TRUE(host.watertightFittings().components().empty());
    }
}

TEST_F(WatertightDialog, CancelLeavesTheModelAsItWas) {
    host.views().work(); // the view the picks are seen in is the host's, made on first use
    // Taken before the dialog opens, not after it is filled in, so that the preview and anything
    // else made along the way must be gone again.
    const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
    const int answer = Run([&](hostsim::Dialog& dialog, WatertightFittings& ui) {
        Ready(dialog, ui);
        dialog.child("m_flangeDirection").flip();
        // Shows that there was a preview to clean up; without it the empty list at the end would
        // prove nothing.
        EXPECT_NE(Shown(ui), nullptr);
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(answer, UIFW_CANCELLED);
    EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    EXPECT_TRUE(host.watertightFittings().components().empty());
    // The journal isn't cleared in this test, so a count of 0 covers the whole life of the dialog,
    // from opening to Cancel.
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 0u);
    EXPECT_EQ(host.journal().count("Preferences.RoutingPartLibrary", "CreateCharacteristicList"), 0u);
    EXPECT_TRUE(host.display().previews().empty()) << "the preview went with the dialog";
}

TEST_F(WatertightDialog, ANameThatIsTakenIsRefusedAtApplyAndMakesNothing) {
    // A part of the name there already (in other letters), and the name Apply just used.
    host.model().part("/SEALS/WT_0008.PRT");
    Run([&](hostsim::Dialog& dialog, WatertightFittings& ui) {
        Ready(dialog, ui);
        EXPECT_EQ(dialog.apply(), 0);
        EXPECT_EQ(host.watertightFittings().components().size(), 1u);
        // The first name belongs to the part the Apply above has just made; the second differs
        // from the existing part only in its letters' case, "/seals/wt_0008.prt" against
        // "/SEALS/WT_0008.PRT".
        for (const char* taken : {"/seals/wt_0007.prt", "/seals/wt_0008.prt"}) {
            SCOPED_TRACE(taken);
            // Choosing a taken name raises nothing yet; the clash is found when the builder
            // commits. The snapshot therefore comes after this line, so it covers only the refused
            // Apply.
            Name(dialog, taken);
            const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
            try {
                dialog.apply();
                ADD_FAILURE() << "no error";
            } catch (const Error::Exception& e) {
                EXPECT_EQ(e.Code(), ROUTE_ERR_WATERTIGHT_PART_EXISTS);
                EXPECT_EQ(e.Message(), "Commit failed");
            }
            EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
        }
        // A new name makes a second fitting with the same flange and members.
        Name(dialog, "/seals/wt_0009.prt");
        EXPECT_EQ(dialog.apply(), 0);
        return hostsim::Press::Cancel;
    });
    const std::vector<tag_t> made = host.watertightFittings().components();
    // One from the first Apply and one from the last; the two refused attempts added none, so
    // index 1 is the fitting with the new name.
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(host.watertightFittings().of(made[1])->name, "/seals/wt_0009.prt");
    EXPECT_EQ(host.watertightFittings().of(made[1])->members, std::vector<tag_t>{path.segment(0)});
}
