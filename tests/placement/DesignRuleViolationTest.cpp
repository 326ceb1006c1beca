// "Design Rule Violation" as the host runs it: the viewer made from the host's violation set,
// the layout and the violation shown first, a viewer without violations, a refused viewer, the
// filter and stepping of the four buttons, the walk through a violation's locations, and what
// the listing and view buttons give.
#include "DesignRuleViolationFixture.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "part/Assembly.hpp"
#include "routing/RouteManager.hpp"
#include "ui/DialogLayout.hpp"
#include "ui/RoutingHighlight.hpp"

#include <algorithm>
#include <optional>

using namespace Velt;
using fixtures::ViolationViewer;

namespace {

using Dialog = RoutingUI::DesignRuleViolationUI;

// Turns a braced list of blocks of different classes into one vector of base pointers, so that it
// can be compared with ask_members(), in order, or looped over inside a test.
std::vector<UICOMP*> Blocks(std::initializer_list<UICOMP*> blocks) { return blocks; }
// Takes its argument by value, so the caller's list keeps its order. Used where a test asks which
// objects are highlighted or viewed and not in which order they were added.
std::vector<tag_t> Sorted(std::vector<tag_t> tags) {
    std::sort(tags.begin(), tags.end());
    return tags;
}

} // namespace

// The violations reach the dialog through a std::set, which hands out tags in ascending order, so
// being "first" rests on the tag and not on the order of insertion. The expectations below need
// the violation made first to have the smaller tag.
TEST_F(ViolationViewer, OpensOnTheFirstViolationOfTheHostsSetWithItsLayout) {
    const std::vector<tag_t> violations{Violation("Too close to the deck.", path.segment(0)),
                                        Violation("Too close to the frame.", path.segment(1))};
    // Kept here instead of going through Run, whose own set is local to it: this test has to look
    // at the set after the command returns.
    std::set<tag_t> given(violations.begin(), violations.end());
    // The script is queued before the command starts because createCommand runs the dialog to its
    // end before it returns. That also makes capturing the test's locals by reference sound.
    host.user().next(kViewer, [&](hostsim::Dialog& dialog) {
        auto& ui = static_cast<Dialog&>(dialog.component());
        EXPECT_EQ(ui.ask_title().str(), "Design Rule Violation");
        EXPECT_EQ(ui.ask_num_dialog_items(), 4);
        EXPECT_EQ(ui.GetGroupViolation()->ask_members(),
                  Blocks({ui.GetDialogViolationId(), ui.GetGroupVCR(), ui.GetFilterOptionValue(),
                          ui.GetDateTimeLabel(), ui.GetMessageLabel(), ui.GetDesignRuleLabel(),
                          ui.GetOverrideLabel(), ui.GetFullViolationText()}));
        // GroupVCR is itself a member of GroupViolation, so its own members are compared
        // separately. Both comparisons include the order.
        EXPECT_EQ(ui.GetGroupVCR()->ask_members(),
                  Blocks({ui.GetLast(), ui.GetNext(), ui.GetPrevious(), ui.GetStart(),
                          ui.GetNavigateViolationLocationOption()}));
        const std::pair<UICOMP_button*, std::string> vcr[] = {{ui.GetLast(), "vcr_goto_end"},
                                                              {ui.GetNext(), "vcr_next"},
                                                              {ui.GetPrevious(), "vcr_previous"},
                                                              {ui.GetStart(), "vcr_goto_start"}};
        for (const auto& [button, bitmap] : vcr) {
            EXPECT_EQ(button->ask_icon().str(), bitmap);
            EXPECT_TRUE(button->GetBitmapOnly()) << bitmap;
        }
        // The row reads First, Previous, Next, Last.
        UIFW_dialog_layout* layout = ui.ask_dialog_layout();
        // Last is attached on its right to no other block, and each of the other three buttons to
        // the one that comes before it in the member list. The members therefore run from right to
        // left on screen, the reverse of the order in which they are listed.
        EXPECT_EQ(layout->ask_attachment(ui.GetLast(), UIFW_dialog_layout::Right),
                  (UIFW_dialog_layout::Attachment{true, nullptr}));
        EXPECT_EQ(layout->ask_attachment(ui.GetNext(), UIFW_dialog_layout::Right).target, ui.GetLast());
        EXPECT_EQ(layout->ask_attachment(ui.GetPrevious(), UIFW_dialog_layout::Right).target, ui.GetNext());
        EXPECT_EQ(layout->ask_attachment(ui.GetStart(), UIFW_dialog_layout::Right).target, ui.GetPrevious());
        EXPECT_FALSE(ui.GetNavigateViolationLocationOption()->ask_visibility()) << "no locations";
        EXPECT_EQ(fixtures::ShowTexts(ui.GetFilterOptionValue()->ask_options()),
                  (std::vector<std::string>{"All Violations", "Skip Overrides", "Overrides Only"}));
        EXPECT_EQ(ui.GetGroupOverride()->ask_members(),
                  Blocks({ui.GetOverrideDateTimeLabel(), ui.GetOverrideOptionValue(), ui.GetUsername(),
                          ui.GetOverrideText()}));
        EXPECT_EQ(fixtures::ShowTexts(ui.GetOverrideOptionValue()->ask_options()),
                  (std::vector<std::string>{"Yes", "##152No"}));
        EXPECT_TRUE(ui.GetOverrideText()->GetWordWrap());
        EXPECT_EQ(ui.GetGroupInformation()->ask_members(),
                  Blocks({ui.GetListAllViolations(), ui.GetDesignRuleDefinition()}));

        // Violation 1 of 2, highlighted, its texts and its (missing) override shown.
        EXPECT_EQ(Shown(ui), 1);
        EXPECT_EQ(Title(ui.GetDateTimeLabel()), "Date and Time: 2026-12-20 03:26:31 GMT");
        EXPECT_EQ(Title(ui.GetMessageLabel()), "Message: Too close to the deck.");
        EXPECT_EQ(Title(ui.GetDesignRuleLabel()), "Design Rule: Clearance");
        EXPECT_EQ(Title(ui.GetOverrideLabel()), "Override: No");
        EXPECT_EQ(ui.GetOverrideOptionValue()->ask_value(), Dialog::ChoiceNo);
        // Without an override there is no date to show and no user to name, so the label is hidden
        // and the User field is insensitive, while the option itself stands at "No".
        EXPECT_FALSE(ui.GetOverrideDateTimeLabel()->ask_visibility());
        EXPECT_FALSE(ui.GetUsername()->ask_sensitivity());
        // The view buttons depend on what the violation holds: it has a segment to show, so the
        // object button is visible, but no locations, so the location button is not.
        EXPECT_TRUE(ui.GetCenterViolationObjects()->ask_visibility());
        EXPECT_FALSE(ui.GetCenterViolationLocation()->ask_visibility());
        EXPECT_EQ(host.messages().status().back(), "Viewing violation 1 of 2");
        EXPECT_EQ(host.messages().cues().back(), "Too close to the deck.");
        EXPECT_EQ(host.display().highlightedObjects(), std::vector<tag_t>{path.segment(0)});
        EXPECT_FALSE(ui.okay()) << "nothing edited";
        // The field takes the numbers of the list only.
        EXPECT_FALSE(dialog.child("m_dialogViolationId").type(3));
        // With two violations the field accepts 1 and 2. A refused number answers false, and 3 and
        // 0 are the nearest values outside the range on either side.
        EXPECT_FALSE(dialog.child("m_dialogViolationId").type(0));
        // An accepted number moves the dialog at once, without a button: the message and the
        // highlight already belong to violation 2 in the next checks.
        EXPECT_TRUE(dialog.child("m_dialogViolationId").type(2));
        EXPECT_EQ(Title(ui.GetMessageLabel()), "Message: Too close to the frame.");
        EXPECT_EQ(host.display().highlightedObjects(), std::vector<tag_t>{path.segment(1)});
        // Asked while the dialog is still open, since ui is gone once the command returns.
        // Comparing with an optional holding true also fails if the framework has no answer for
        // this dialog.
        EXPECT_EQ(host.framework().deletesBuilderOnDestroy(ui), std::optional<bool>(true))
            << "the viewer it made is the dialog's";
        return hostsim::Press::Cancel;
    });
    // The command is given no viewer, only the set, so the dialog has to make its own. The
    // script's Cancel press is what comes back as UIFW_CANCELLED.
    EXPECT_EQ(host.framework().createCommand(kViewer, nullptr, &given), UIFW_CANCELLED);

    EXPECT_TRUE(given.empty()) << "the host's set is emptied once the viewer has it";
    const auto made = host.journal().calls("Routing.RouteManager", "CreateDesignRuleViolationViewer");
    ASSERT_EQ(made.size(), 1u);
    // The arguments are the work part, the number of violations and their tags in set order. The
    // count and the list have to agree, here 2 and two tags.
    EXPECT_EQ(fixtures::ShowCall(made[0]), "CreateDesignRuleViolationViewer(" + Tag(CONTEXT_ask_work_part()) +
                                               ", 2, [" + Tag(violations[0]) + ", " + Tag(violations[1]) +
                                               "])");
    EXPECT_TRUE(host.display().highlightedObjects().empty()) << "the dialog's highlights go with it";
    EXPECT_EQ(host.messages().cues().back(), "") << "and its prompt";
    // One null entry means that a viewer was made and has since been destroyed. An empty list
    // would mean that none was ever made, so the two must not be confused here.
    EXPECT_EQ(host.designRules().viewers(), std::vector<Routing::DesignRuleViolationViewer*>{nullptr})
        << "the viewer goes with the dialog";
}

TEST_F(ViolationViewer, StartedOnAViewerItShowsThatViewersViolationsAndLeavesItToItsMaker) {
    const std::vector<tag_t> violations{Violation("Too close.", path.segment(0)),
                                        Violation("Pinched.", path.segment(1))};
    auto* manager = JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager");
    tag_t made = NULL_TAG;
    // The test makes this viewer itself, through the same interface the dialog would use, and so
    // owns it. ASSERT is used because nothing below makes sense without a valid tag.
    ASSERT_EQ(manager->CreateDesignRuleViolationViewer(CONTEXT_ask_work_part(), 2, violations.data(), &made),
              0);
    auto* viewer = dynamic_cast<Routing::DesignRuleViolationViewer*>(TAG_ask_pointer_of_tag(made));
    ASSERT_NE(viewer, nullptr);
    // Drops the test's own CreateDesignRuleViolationViewer call from the journal, so that the
    // count of 0 at the end speaks of the dialog alone.
    host.journal().clear();
    host.user().next(kViewer, [&](hostsim::Dialog& dialog) {
        auto& ui = static_cast<Dialog&>(dialog.component());
        EXPECT_EQ(ui.GetViolationViewer(), viewer);
        EXPECT_EQ(host.framework().deletesBuilderOnDestroy(ui), std::optional<bool>(false))
            << "a viewer it is given stays its giver's";
        EXPECT_EQ(host.messages().status().back(), "Viewing violation 1 of 2");
        dialog.child("m_last").press();
        EXPECT_EQ(Title(ui.GetMessageLabel()), "Message: Pinched.");
        return hostsim::Press::Cancel;
    });
    // No set is passed this time: the violations come from the viewer. Its two are stepped through
    // with Last just as if the dialog had made the viewer.
    host.framework().createCommand(kViewer, viewer);
    EXPECT_EQ(host.journal().count("Routing.RouteManager", "CreateDesignRuleViolationViewer"), 0u);
    EXPECT_EQ(host.designRules().viewers(), std::vector<Routing::DesignRuleViolationViewer*>{viewer})
        << "the given viewer stays";
    // The dialog left the viewer alive, so its maker destroys it. This has to come after the check
    // above, which expects the viewer still to be there.
    JAM::GetInterface<JAM::BuilderInterface>("Builder")->Destroy(viewer);
}

// An empty set still opens the dialog. The violation number is then 0, a value that the field
// refuses when there are violations to show.
TEST_F(ViolationViewer, WithoutViolationsOnlyTheViolationGroupIsOffered) {
    Run({}, [&](hostsim::Dialog&, Dialog& ui) {
        EXPECT_EQ(Shown(ui), 0);
        EXPECT_FALSE(ui.GetDialogViolationId()->ask_sensitivity());
        EXPECT_FALSE(ui.GetFullViolationText()->ask_sensitivity());
        EXPECT_TRUE(ui.GetGroupViolation()->ask_sensitivity());
        // GroupViolation stays sensitive, yet the button group inside it does not, nor do the
        // number field and the full text button. Each is therefore checked by itself and not
        // through its parent.
        for (UICOMP* group : Blocks({ui.GetGroupVCR(), ui.GetGroupDisplay(), ui.GetGroupOverride(),
                                     ui.GetGroupInformation(), ui.GetUsername(), ui.GetOverrideText()}))
            EXPECT_FALSE(group->ask_sensitivity()) << Title(group);
        EXPECT_FALSE(ui.okay());
        return hostsim::Press::Cancel;
    });
    EXPECT_TRUE(host.messages().status().empty()) << "nothing to view";
}

TEST_F(ViolationViewer, AViewerTheRouteManagerRefusesRaisesCreateFailed) {
    const std::vector<tag_t> violations{Violation("Too close.", path.segment(0))};
    host.failures().failNext("Routing.RouteManager.CreateDesignRuleViolationViewer",
                             ROUTE_ERR_NOT_A_VIOLATION);
    std::set<tag_t> given(violations.begin(), violations.end());
    // Caught by hand instead of with EXPECT_THROW, because the fields of the exception are
    // compared too. If the command returns normally, ADD_FAILURE reports it.
    try {
        host.framework().createCommand(kViewer, nullptr, &given);
        ADD_FAILURE() << "no error";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Stem(), "RoutingUI_DesignRuleViolationUI");
        EXPECT_EQ(e.Line(), 171);
        EXPECT_EQ(e.Code(), ROUTE_ERR_NOT_A_VIOLATION);
        EXPECT_EQ(e.Message(), "Create DesignRuleViolationViewer failed");
    }
    // The exception passes through createCommand, so a failed start must not leave a half-open
    // dialog or a highlight behind.
    EXPECT_EQ(host.framework().openDialogs(), 0u);
    EXPECT_TRUE(host.display().highlightedObjects().empty());
}

// The four buttons under each filter: which violation (1-based) each leaves shown, started from
// a violation, over violations overridden as the pattern says.
TEST_F(ViolationViewer, ButtonsStepThroughTheViolationsTheFilterLeaves) {
    // The values index the buttons array below, so the two orders must stay the same: First, for
    // example, is 2 and gives "m_start".
    enum Button { Next, Previous, First, Last };
    struct Case {
        const char* name;
        const char* overridden;
        int filter;
        int from;
        Button button;
        int expected;
    };
    // Letters are counted from 1. "NYYN" under SkipOverrides from 1 passes 2 and 3 and lands on 4;
    // "NYNY" from 3 passes 4 and wraps to 1. When the filter leaves no violation at all, the one
    // shown stays, although it does not pass the filter either.
    const Case cases[] = {
        {"next", "NNNN", Dialog::AllViolations, 1, Next, 2},
        {"next wraps from the last", "NNNN", Dialog::AllViolations, 4, Next, 1},
        {"previous wraps from the first", "NNNN", Dialog::AllViolations, 1, Previous, 4},
        {"first", "NYNN", Dialog::AllViolations, 3, First, 1},
        {"last", "NNNY", Dialog::AllViolations, 2, Last, 4},
        {"skip: next passes overrides", "NYYN", Dialog::SkipOverrides, 1, Next, 4},
        {"skip: next wraps past overrides", "NYNY", Dialog::SkipOverrides, 3, Next, 1},
        {"skip: previous wraps past overrides", "NNYY", Dialog::SkipOverrides, 1, Previous, 2},
        {"skip: first not overridden", "YYNN", Dialog::SkipOverrides, 4, First, 3},
        {"skip: last not overridden", "NNYY", Dialog::SkipOverrides, 1, Last, 2},
        {"only: next overridden", "NYNY", Dialog::OverridesOnly, 2, Next, 4},
        {"only: next wraps", "NYNY", Dialog::OverridesOnly, 4, Next, 2},
        {"only: from one not overridden", "YNNY", Dialog::OverridesOnly, 2, Next, 4},
        {"only: previous wraps", "NYNY", Dialog::OverridesOnly, 2, Previous, 4},
        {"only: first", "NNYY", Dialog::OverridesOnly, 1, First, 3},
        {"only: last", "YYNN", Dialog::OverridesOnly, 4, Last, 2},
        {"only: the one overridden stays", "NYNN", Dialog::OverridesOnly, 2, Next, 2},
        {"skip, all overridden: next stays", "YYYY", Dialog::SkipOverrides, 2, Next, 2},
        {"skip, all overridden: previous stays", "YYYY", Dialog::SkipOverrides, 2, Previous, 2},
        {"skip, all overridden: first stays", "YYYY", Dialog::SkipOverrides, 3, First, 3},
        {"skip, all overridden: last stays", "YYYY", Dialog::SkipOverrides, 2, Last, 2},
        {"only, none overridden: next stays", "NNNN", Dialog::OverridesOnly, 1, Next, 1},
        {"only, none overridden: previous stays", "NNNN", Dialog::OverridesOnly, 3, Previous, 3},
        {"only, none overridden: first stays", "NNNN", Dialog::OverridesOnly, 3, First, 3},
        {"only, none overridden: last stays", "NNNN", Dialog::OverridesOnly, 2, Last, 2},
    };
    const char* buttons[] = {"m_next", "m_previous", "m_start", "m_last"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case makes new violations in the same host. Those of earlier cases still exist
        // there, but the dialog is given just the new ones.
        const std::vector<tag_t> violations = Violations(c.overridden);
        Run(violations, [&](hostsim::Dialog& dialog, Dialog& ui) {
            // The start is typed before the filter is chosen, and it need not pass that filter:
            // "YNNY" under OverridesOnly starts from 2, which is not overridden, and Next goes on
            // to 4.
            EXPECT_TRUE(dialog.child("m_dialogViolationId").type(c.from));
            dialog.child("m_filterOptionValue").choose(c.filter);
            dialog.child(buttons[c.button]).press();
            EXPECT_EQ(Shown(ui), c.expected);
            // The total is written as 4, so each pattern must have four letters. It counts the
            // whole list and not what the filter leaves.
            EXPECT_EQ(host.messages().status().back(),
                      "Viewing violation " + std::to_string(c.expected) + " of 4");
            EXPECT_EQ(Title(ui.GetMessageLabel()), "Message: Violation " + std::to_string(c.expected));
            EXPECT_EQ(Title(ui.GetOverrideLabel()),
                      c.overridden[c.expected - 1] == 'Y' ? "Override: Yes" : "Override: No");
            // Violations returns to the first segment after three, so violation 4 uses index 3 % 3
            // = 0, the same segment as violation 1. The highlight cannot tell those two apart; the
            // number and the message above do.
            EXPECT_EQ(host.display().highlightedObjects(),
                      std::vector<tag_t>{path.segment(static_cast<std::size_t>(c.expected - 1) % 3)});
            return hostsim::Press::Cancel;
        });
        // The journal is not cleared between cases, so this covers the runs so far. Overrides set
        // up through host.designRules() do not count as such calls.
        EXPECT_TRUE(OverrideCalls().empty()) << "stepping writes nothing";
    }
}

TEST_F(ViolationViewer, WithShowEachLocationTheButtonsWalkTheViolationsLocations) {
    const std::vector<tag_t> violations{
        Violation("Pinched.", path.segment(0),
                  {{path.segment(0)}, {path.controlPoint(1)}, {path.segment(1), path.segment(2)}}),
        Violation("Too close.", path.segment(2))};
    Run(violations, [&](hostsim::Dialog& dialog, Dialog& ui) {
        EXPECT_TRUE(ui.GetNavigateViolationLocationOption()->ask_visibility());
        EXPECT_TRUE(ui.GetCenterViolationLocation()->ask_visibility());
        EXPECT_TRUE(ui.GetFitViolationLocation()->ask_visibility());
        // Segment 0 is both the violation's own object and its first location, yet it is expected
        // once: four tags, not five.
        const std::vector<tag_t> all{path.controlPoint(1), path.segment(0), path.segment(1), path.segment(2)};
        auto highlighted = [&] { return Sorted(host.display().highlightedObjects()); };
        EXPECT_EQ(highlighted(), Sorted(all)) << "every display object of the violation";

        dialog.child("m_navigateViolationLocationOption").toggle(true);
        struct Step {
            const char* button;
            std::vector<tag_t> shown;
        };
        // The three locations are segment 0, control point 1, and segments 1 and 2 together. The
        // last step goes back from the first location and wraps to the third. The walk has to end
        // there, because the view checks that follow expect segments 1 and 2.
        const Step steps[] = {
            {"m_start", {path.segment(0)}},
            {"m_next", {path.controlPoint(1)}},
            {"m_next", {path.segment(1), path.segment(2)}},
            {"m_previous", {path.controlPoint(1)}},
            {"m_last", {path.segment(1), path.segment(2)}},
            {"m_previous", {path.controlPoint(1)}},
            {"m_previous", {path.segment(0)}},
            {"m_previous", {path.segment(1), path.segment(2)}},
        };
        for (const Step& step : steps) {
            dialog.child(step.button).press();
            EXPECT_EQ(highlighted(), Sorted(step.shown)) << step.button;
            EXPECT_EQ(Shown(ui), 1) << "the violation stays";
        }
        // Taken just before the two presses, so the difference of 2 means one refresh for each
        // view button.
        const int refreshes = host.display().refreshes();
        dialog.child("m_fitViolationLocation").press();
        dialog.child("m_centerViolationLocation").press();
        // Only the expected side is sorted, so the view must receive the location's objects in
        // ascending tag order.
        EXPECT_EQ(host.framework().viewFits().back(), Sorted({path.segment(1), path.segment(2)}));
        EXPECT_EQ(host.framework().viewCentres().back(), Sorted({path.segment(1), path.segment(2)}));
        EXPECT_EQ(host.display().refreshes(), refreshes + 2);

        // Two location objects highlighted: the violation's own objects are centred as they are.
        dialog.child("m_centerViolationObjects").press();
        EXPECT_EQ(host.framework().viewCentres().back(), std::vector<tag_t>{path.segment(0)});
        EXPECT_EQ(highlighted(), Sorted({path.segment(1), path.segment(2)}));

        // A violation without locations: the buttons step through the violations, the toggle on.
        EXPECT_TRUE(dialog.child("m_dialogViolationId").type(2));
        EXPECT_FALSE(ui.GetNavigateViolationLocationOption()->ask_visibility());
        EXPECT_FALSE(ui.GetCenterViolationLocation()->ask_visibility());
        EXPECT_EQ(highlighted(), std::vector<tag_t>{path.segment(2)});
        // The toggle is still on but hidden, and there is no location to walk, so Next moves
        // between the two violations and wraps from 2 to 1.
        dialog.child("m_next").press();
        EXPECT_EQ(Shown(ui), 1);
        return hostsim::Press::Cancel;
    });
}

TEST_F(ViolationViewer, ListingAndViewButtonsShowTheViolation) {
    // Longer than the label can show, so that the cut in the label can be compared with the prompt
    // and the listing, which give the text whole.
    const std::string longMessage(200, 'x');
    const std::vector<tag_t> violations{Violation("Too close.", path.segment(0)),
                                        Violation(longMessage, path.segment(1))};
    host.designRules().overridden(violations[1], "a.smith", "Agreed", kFound);
    Run(violations, [&](hostsim::Dialog& dialog, Dialog& ui) {
        dialog.child("m_fullViolationText").press();
        dialog.child("m_designRuleDefinition").press();
        // The whole listing is compared, so nothing else may have been written to it since the
        // dialog opened. The two buttons add their text in the order they were pressed.
        EXPECT_EQ(host.messages().listing(),
                  (std::vector<std::string>{"Too close. (the whole text)", "Rule Name: Clearance",
                                            "Description", "Keep 50 mm from steel."}));
        dialog.child("m_fitViolationObjects").press();
        dialog.child("m_centerViolationObjects").press();
        EXPECT_EQ(host.framework().viewFits().back(), std::vector<tag_t>{path.segment(0)});
        EXPECT_EQ(host.framework().viewCentres().back(), std::vector<tag_t>{path.segment(0)});

        // A message too long for its label is cut, and the listing gives it whole.
        dialog.child("m_next").press();
        const std::string label = Title(ui.GetMessageLabel());
        // "Message: " takes 9 characters, the kept part of the message 120 and the dots 3, which
        // makes 132. The limit of 120 applies to the message without its prefix.
        EXPECT_EQ(label.size(), 132u);
        EXPECT_EQ(label, "Message: " + longMessage.substr(0, 120) + "...");
        EXPECT_EQ(host.messages().cues().back(), longMessage) << "the prompt shows it whole";
        dialog.child("m_fullViolationText").press();
        EXPECT_EQ(host.messages().listing().back(), longMessage + " (the whole text)");

        dialog.child("m_listAllViolations").press();
        const std::vector<std::string>& listing = host.messages().listing();
        // The listing keeps what earlier presses wrote, so only its last three entries are
        // compared: the heading with the count and one entry for each of the two violations.
        EXPECT_EQ(std::vector<std::string>(listing.end() - 3, listing.end()),
                  (std::vector<std::string>{"Design Rule Violations: 2",
                                            "1. Too close. | Rule: Clearance | Override: No",
                                            "2. " + longMessage + " | Rule: Clearance | Override: Yes"}));
        return hostsim::Press::Cancel;
    });
}

// A violation whose objects cannot be shown (a part file, a run) offers no view button and
// highlights nothing; its locations can still be walked.
TEST_F(ViolationViewer, AViolationWithoutDisplayableObjectsHidesTheViewButtons) {
    const tag_t part = host.model().part("valve");
    const tag_t run = host.model().run({path.segment(0), path.segment(1), path.segment(2)});
    struct Case {
        const char* name;
        tag_t object;
        std::vector<std::vector<tag_t>> locations;
    };
    // In the second case the location holds a segment that could be shown, but the location's view
    // buttons stay hidden too, because the violation's own object, the run, cannot be displayed.
    const Case cases[] = {{"a part", part, {}}, {"a run with a location", run, {{path.segment(1)}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<tag_t> violations{host.designRules().violation(
            {clearanceRule, "Unshown.", "Unshown.", kFound, {c.object}, c.locations})};
        Run(violations, [&](hostsim::Dialog& dialog, Dialog& ui) {
            for (UICOMP* button : Blocks({ui.GetCenterViolationObjects(), ui.GetFitViolationObjects(),
                                          ui.GetCenterViolationLocation(), ui.GetFitViolationLocation()}))
                EXPECT_FALSE(button->ask_visibility()) << Title(button);
            // This option depends only on whether the violation has locations, unlike the view
            // buttons above.
            EXPECT_EQ(ui.GetNavigateViolationLocationOption()->ask_visibility(), !c.locations.empty());
            EXPECT_TRUE(host.display().highlightedObjects().empty());
            EXPECT_EQ(Title(ui.GetMessageLabel()), "Message: Unshown.");
            // The toggle is off, so Next steps through violations. There is one, and the step
            // wraps back to it.
            dialog.child("m_next").press();
            EXPECT_EQ(Shown(ui), 1);
            return hostsim::Press::Cancel;
        });
    }
}

// A violated component is highlighted as it shows in the work component.
TEST_F(ViolationViewer, AViolatedComponentIsHighlightedAsItsOccurrenceInTheWorkComponent) {
    const tag_t work = host.model().component(host.model().part("skid"));
    const tag_t valve = host.model().component(host.model().part("valve"));
    const tag_t shown = host.model().occurrence(valve, work);
    // Set before the dialog opens, since opening already highlights the first violation. The
    // occurrence of the valve has a tag of its own, and that tag, not the violated component's, is
    // expected in the highlight.
    host.model().setWork(work);
    const std::vector<tag_t> violations{Violation("Too close.", valve),
                                        Violation("Pinched.", path.segment(1))};
    Run(violations, [&](hostsim::Dialog& dialog, Dialog&) {
        EXPECT_EQ(host.display().highlightedObjects(), std::vector<tag_t>{shown});
        dialog.child("m_next").press();
        EXPECT_EQ(host.display().highlightedObjects(), std::vector<tag_t>{path.segment(1)}) << "and goes off";
        dialog.child("m_previous").press();
        EXPECT_EQ(host.display().highlightedObjects(), std::vector<tag_t>{shown});
        return hostsim::Press::Cancel;
    });
    EXPECT_TRUE(host.display().highlightedObjects().empty());
    // Clears the work component this test set. A failed EXPECT above does not end the test, so
    // this is still reached.
    host.model().setWork(NULL_TAG);
}

// Centre and Fit Violation Objects highlight every display object of a located violation again
// when nothing or a whole three-object location is highlighted; one location of fewer objects
// stays highlighted as it is.
TEST_F(ViolationViewer, ViewingTheObjectsHighlightsTheDisplayObjectsAgainWhenNoneOrThreeAreHighlighted) {
    enum Highlight { None, One, Three };
    struct Case {
        const char* name;
        Highlight before;
        const char* button;
        bool again;
    };
    const Case cases[] = {
        {"none, centre", None, "m_centerViolationObjects", true},
        {"none, fit", None, "m_fitViolationObjects", true},
        {"three, centre", Three, "m_centerViolationObjects", true},
        {"three, fit", Three, "m_fitViolationObjects", true},
        {"one, centre", One, "m_centerViolationObjects", false},
        {"one, fit", One, "m_fitViolationObjects", false},
    };
    const std::vector<tag_t> three{path.controlPoint(1), path.segment(1), path.segment(2)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first location has one object and the second three, so First and Last on the
        // location walk give the One and Three states. Together they cover four display objects.
        const std::vector<tag_t> violations{
            Violation("Pinched.", path.segment(0), {{path.segment(0)}, three})};
        Run(violations, [&](hostsim::Dialog& dialog, Dialog&) {
            // Without the toggle, First and Last would step through violations and leave the whole
            // violation highlighted.
            dialog.child("m_navigateViolationLocationOption").toggle(true);
            std::vector<tag_t> before;
            if (c.before == None) {
                // No button used here turns the highlight off, so the test does it directly. The
                // tags are copied first, because the call changes what the host reports as
                // highlighted.
                const std::vector<tag_t> lit = host.display().highlightedObjects();
                UI_ROUTE_unhighlight_tags(static_cast<int>(lit.size()), lit.data());
            } else {
                dialog.child(c.before == One ? "m_start" : "m_last").press();
                before = c.before == One ? std::vector<tag_t>{path.segment(0)} : three;
            }
            // Confirms the starting state, so that a failure after the press is the press's doing.
            // For None, before is still empty.
            EXPECT_EQ(Sorted(host.display().highlightedObjects()), Sorted(before));
            dialog.child(c.button).press();
            std::vector<tag_t> expected = before;
            // Highlighting again gives the three objects of the second location plus segment 0.
            // From Three, the highlight therefore grows from 3 objects to 4; from One, it stays at
            // segment 0.
            if (c.again) {
                expected = three;
                expected.push_back(path.segment(0));
            }
            EXPECT_EQ(Sorted(host.display().highlightedObjects()), Sorted(expected));
            const std::vector<tag_t> viewed = std::string(c.button) == "m_centerViolationObjects"
                                                  ? host.framework().viewCentres().back()
                                                  : host.framework().viewFits().back();
            // What is viewed does not follow what is highlighted: even with four objects
            // highlighted, the view is given segment 0 alone.
            EXPECT_EQ(viewed, std::vector<tag_t>{path.segment(0)}) << "the violation's own objects";
            return hostsim::Press::Cancel;
        });
    }
}
