// Post Placement Results run as the post-placement launch runs it (no init object, the caller's
// candidate list as init data): the lines that name the candidates, the attribute lines of the
// selected one, OK allowed only with a selection, OK leaving exactly the chosen candidate and
// Cancel leaving all of them.
#include "RoutingUI_PostPlacementResults.hpp"
#include "control/hostsim.hpp"
#include "library/Characteristics.hpp"
#include "ui/blocks/Blocks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Velt;
using Routing::CharxMap;
using Routing::CharxMapList;
using Routing::RouteCharacteristicValue;

namespace {

// This is the name under which the dialog is registered. It serves both to queue the user's script
// and to launch the command, so the two cannot drift apart.
constexpr const char* kResults = "Velt::RoutingUI::PostPlacementResults";

// Makes one candidate out of title and text pairs, every value being a text. Titles go in with
// emplace, so of two titles the map takes for the same one the first stays and the second is
// dropped without notice; keep the titles of a candidate distinct, also apart from letter case.
CharxMap Candidate(std::initializer_list<std::pair<const char*, const char*>> texts) {
    CharxMap candidate;
    for (const auto& [title, text] : texts)
        candidate.emplace(UString(title), RouteCharacteristicValue(UString(text)));
    return candidate;
}

// Reads the lines from the live block at the moment of the call, so a script has to call it again
// after each selection. The cast is to a reference: a child that is no list box throws
// std::bad_cast rather than passing for an empty list.
std::vector<std::string> Lines(const hostsim::Dialog& dialog, const char* list) {
    std::vector<std::string> lines;
    for (const UString& line :
         dynamic_cast<const UICOMP_list_box&>(dialog.child(list).component()).GetListItems())
        lines.push_back(line.str());
    return lines;
}

struct PostPlacementResultsTest : ::testing::Test {
    hostsim::Host host;
    // Three candidates: an elbow with a part number, a tee known by its database number only, and
    // one without either.
    CharxMapList candidates{
        Candidate({{"PART_NUMBER", "EL-90-2"}, {"Nominal_Size", "2"}, {"angle", "90"}}),
        Candidate({{"DB_PART_NO", "TEE-2"}, {"NOMINAL_SIZE", "2"}}),
        Candidate({{"Schedule", "40"}}),
    };

    // The script is queued first because createCommand runs the dialog with it and comes back only
    // when the dialog has ended. That is why scripts may capture a test's locals by reference and
    // why the list can be checked right after the call. The result is the framework's answer,
    // UIFW_ACCEPTED or UIFW_CANCELLED.
    int Run(CharxMapList* list, std::function<hostsim::Press(hostsim::Dialog&)> script) {
        host.user().next(kResults, std::move(script));
        return host.framework().createCommand(kResults, nullptr, list);
    }
};

} // namespace

TEST_F(PostPlacementResultsTest, CandidatesAreNamedByPartNumberThenDatabaseNumberThenPosition) {
    struct Case {
        const char* name;
        CharxMapList candidates;
        std::vector<std::string> lines;
    };
    // A candidate without either number is named by its position, counted from 1 over all
    // candidates and not just over the nameless ones: with P-200 in the middle, the third is "Part
    // 3", not "Part 2".
    const Case cases[] = {
        {"only the second has a part number",
         {Candidate({{"Size", "1"}}), Candidate({{"PART_NUMBER", "P-200"}}), Candidate({{"Size", "3"}})},
         {"Part 1", "P-200", "Part 3"}},
        {"names in any letter case",
         {Candidate({{"part_number", "lower-1"}}), Candidate({{"Db_Part_No", "DB-7"}})},
         {"lower-1", "DB-7"}},
        {"the part number before the database number",
         {Candidate({{"DB_PART_NO", "DB-1"}, {"PART_NUMBER", "PN-1"}})},
         {"PN-1"}},
        {"an empty part number is the candidate's name all the same",
         {Candidate({{"PART_NUMBER", ""}, {"DB_PART_NO", "DB-2"}})},
         {""}},
        {"a candidate without characteristics", {CharxMap{}, CharxMap{}}, {"Part 1", "Part 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The dialog gets a copy, so the table's own list remains as the measure for the check
        // that Cancel changed nothing.
        CharxMapList list = c.candidates;
        std::vector<std::string> shown;
        Run(&list, [&](hostsim::Dialog& dialog) {
            shown = Lines(dialog, "m_partsList");
            return hostsim::Press::Cancel;
        });
        // Compared outside the script, so a script that never ran fails here too, its lines still
        // being empty. The case with an empty part number expects one empty line, which differs
        // from no line at all.
        EXPECT_EQ(shown, c.lines);
        EXPECT_EQ(list, c.candidates);
    }
}

TEST_F(PostPlacementResultsTest, LayoutOffersOkAndCancelOnly) {
    Run(&candidates, [&](hostsim::Dialog& dialog) {
        UICOMP& results = dialog.component();
        EXPECT_EQ(results.ask_title().str(), "Post Placement Results");
        EXPECT_EQ(results.GetBuilder(), nullptr);
        UString text;
        // The same text variable takes the answer of each title query in this test, so the result
        // of each query is checked as well; otherwise a query without an answer might be judged by
        // the title read before it.
        EXPECT_TRUE(UI::FW::AskStringProperty(&dialog.child("m_infoLabel").component(), "Title", &text));
        EXPECT_EQ(text.str(), "Post placement query returned multiple results. Please select desired part.");
        auto& group = dynamic_cast<UICOMP_group&>(dialog.child("m_resultsGroup").component());
        EXPECT_TRUE(UI::FW::AskStringProperty(&group, "Title", &text));
        EXPECT_EQ(text.str(), "Part Selection");
        // Members are compared by address and in order: the hint first, then the candidates, then
        // the attributes of the selected one.
        const std::vector<UICOMP*> members{&dialog.child("m_infoLabel").component(),
                                           &dialog.child("m_partsList").component(),
                                           &dialog.child("m_partCharx").component()};
        EXPECT_EQ(group.ask_members(), members);
        const std::pair<const char*, const char*> lists[] = {{"m_partsList", "Parts"},
                                                             {"m_partCharx", "Part Attributes"}};
        for (const auto& [attribute, title] : lists) {
            auto& list = dynamic_cast<UICOMP_list_box&>(dialog.child(attribute).component());
            EXPECT_TRUE(UI::FW::AskStringProperty(&list, "Title", &text));
            EXPECT_EQ(text.str(), title);
            EXPECT_EQ(list.AskSelectionMode(), UICOMP_LIST_BOX_SINGLE_SELECTION);
        }
        auto& typed = dynamic_cast<RoutingUI::PostPlacementResults&>(results);
        // The count is checked before the items are asked for, because ask_dialog_items writes
        // into storage of the caller, which here has room for one item. The group is that item;
        // the three blocks inside it are reached through the group.
        EXPECT_EQ(typed.ask_num_dialog_items(), 1);
        UIFW_dialog_item_s item;
        typed.ask_dialog_items(&item);
        EXPECT_EQ(item.component, &group);
        EXPECT_EQ(item.componentType, MT_ask_component_type("{5194F025-6225-4b13-B20B-6BA5046E3438}"));
        // The user finds no Apply button, not even with a candidate selected.
        EXPECT_TRUE(results.ask_ui_options()->GetHideApply());
        dialog.child("m_partsList").selectLine(0);
        EXPECT_THROW(dialog.apply(), hostsim::ScriptError);
        // The throw was the expected outcome, so the error noted for it is taken from the host
        // before the script goes on.
        hostsim::Host::takeScriptErrors();
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(candidates.size(), 3u);
}

TEST_F(PostPlacementResultsTest, SelectedCandidateShowsItsCharacteristicsInMapOrder) {
    Run(&candidates, [&](hostsim::Dialog& dialog) {
        hostsim::Dialog parts = dialog.child("m_partsList");
        // Nothing is selected when the dialog opens: there are no attribute lines to show, and OK
        // is closed until a line is chosen.
        EXPECT_TRUE(Lines(dialog, "m_partCharx").empty());
        EXPECT_FALSE(dialog.okay());

        // Each attribute line is the title, a colon, three spaces and the text. The elbow shows
        // the order: by character code the capitals N and P would come before the small a and put
        // "angle" last, whereas here it comes first.
        parts.selectLine(0);
        // The map's order: names compared without regard to letter case.
        EXPECT_EQ(Lines(dialog, "m_partCharx"),
                  (std::vector<std::string>{"angle:   90", "Nominal_Size:   2", "PART_NUMBER:   EL-90-2"}));
        EXPECT_TRUE(dialog.okay());

        // One line at a time: the next selection replaces the attribute lines.
        parts.selectLine(1);
        EXPECT_EQ(Lines(dialog, "m_partCharx"),
                  (std::vector<std::string>{"DB_PART_NO:   TEE-2", "NOMINAL_SIZE:   2"}));
        EXPECT_EQ(dynamic_cast<UICOMP_list_box&>(parts.component()).GetSelectedIndices(),
                  std::vector<int>{1});

        // A change of the attribute list itself leaves the attribute lines.
        dialog.child("m_partCharx").selectLine(0);
        EXPECT_EQ(Lines(dialog, "m_partCharx").size(), 2u);

        parts.selectLine(1, false);
        EXPECT_TRUE(Lines(dialog, "m_partCharx").empty());
        EXPECT_FALSE(dialog.okay());
        return hostsim::Press::Cancel;
    });
}

TEST_F(PostPlacementResultsTest, NumericCharacteristicsAreShownAsTheirText) {
    // Filled by hand because Candidate makes text values only. The double 2.5 and the integer 2
    // are to appear as "2.5" and "2", without padding zeros, next to a real text.
    CharxMap numbers;
    numbers.emplace(UString("PART_NUMBER"), RouteCharacteristicValue(UString("FL-2")));
    numbers.emplace(UString("Length"), RouteCharacteristicValue(2.5));
    numbers.emplace(UString("Nominal_Size"), RouteCharacteristicValue(2));
    CharxMapList list{numbers, Candidate({{"Schedule", "40"}})};
    Run(&list, [&](hostsim::Dialog& dialog) {
        dialog.child("m_partsList").selectLine(0);
        EXPECT_EQ(Lines(dialog, "m_partCharx"),
                  (std::vector<std::string>{"Length:   2.5", "Nominal_Size:   2", "PART_NUMBER:   FL-2"}));
        return hostsim::Press::Cancel;
    });
}

TEST_F(PostPlacementResultsTest, OkLeavesExactlyTheChosenCandidateCancelLeavesAll) {
    struct Case {
        const char* name;
        std::vector<int> clicks; // lines the user selects, in order
        hostsim::Press press;
        CharxMapList expected;
    };
    const CharxMapList all = candidates;
    const Case cases[] = {
        {"OK on the second", {1}, hostsim::Press::Ok, {all[1]}},
        {"OK on the last line selected", {0, 2}, hostsim::Press::Ok, {all[2]}},
        {"Cancel after a selection", {0}, hostsim::Press::Cancel, all},
        {"Cancel without one", {}, hostsim::Press::Cancel, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharxMapList list = all;
        const int answer = Run(&list, [&](hostsim::Dialog& dialog) {
            for (int line : c.clicks)
                dialog.child("m_partsList").selectLine(line);
            return c.press;
        });
        EXPECT_EQ(answer, c.press == hostsim::Press::Ok ? UIFW_ACCEPTED : UIFW_CANCELLED);
        EXPECT_EQ(list, c.expected);
    }
    // Asked once after all the runs, so it covers the OK and the Cancel endings alike.
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

TEST_F(PostPlacementResultsTest, WithoutCandidatesNothingCanBeChosen) {
    CharxMapList empty;
    // The cast gives both entries of the braced list the same pointer type; a bare nullptr beside
    // &empty would leave the loop without a type to deduce.
    for (CharxMapList* list : {static_cast<CharxMapList*>(nullptr), &empty}) {
        SCOPED_TRACE(list ? "an empty list" : "no list");
        Run(list, [&](hostsim::Dialog& dialog) {
            EXPECT_TRUE(Lines(dialog, "m_partsList").empty());
            EXPECT_THROW(dialog.child("m_partsList").selectLine(0), hostsim::ScriptError);
            hostsim::Host::takeScriptErrors();
            EXPECT_FALSE(dialog.okay());
            // Apply cannot reach the list either way.
            EXPECT_EQ(dialog.component().on_apply(), 0);
            return hostsim::Press::Cancel;
        });
    }
    EXPECT_TRUE(empty.empty());
    // OK is refused to the user.
    CharxMapList list = candidates;
    // This list does hold candidates, but the script presses OK without selecting one. The
    // simulated user cannot press a closed button, so the error comes out of Run, and the list has
    // to come through it unchanged.
    EXPECT_THROW(Run(&list, [](hostsim::Dialog&) { return hostsim::Press::Ok; }), hostsim::ScriptError);
    hostsim::Host::takeScriptErrors();
    EXPECT_EQ(list, candidates);
}

TEST_F(PostPlacementResultsTest, ACandidateListThatShrankWhileUpIsNotReadPastItsEnd) {
    CharxMapList list = candidates;
    Run(&list, [&](hostsim::Dialog& dialog) {
        list.pop_back();
        dialog.child("m_partsList").selectLine(2);
        EXPECT_TRUE(Lines(dialog, "m_partCharx").empty());
        // Called directly, past the OK gate, with the stale line still selected. It has to return
        // 0 and leave the two remaining candidates alone, which the comparison after the run
        // confirms.
        EXPECT_EQ(dialog.component().on_apply(), 0);
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(list, CharxMapList(candidates.begin(), candidates.begin() + 2));
}
