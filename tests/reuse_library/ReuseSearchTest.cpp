// The library search as the framework runs it: in drop mode (the request of a dropped node, the
// results in "Parts", the selected part written back at OK) and in navigator mode (the node
// searched from "Search Children"); criteria picked or typed by kind, narrowing, a replaced
// criterion restarting, "Clear All", the tree filtered to the names the results hold, a
// destination object pre-filling criteria, and the criteria remembered from the last use.
#include "RoutingUI_ReuseNode.hpp"
#include "RoutingUI_ReuseRules.hpp"
#include "RoutingUI_ReuseSearch.hpp"

#include "control/hostsim.hpp"
#include "control/stock_browser_control.hpp"
#include "fixtures/DialogItems.hpp"
#include "library/ReuseDragDrop.hpp"
#include "library/ReuseLibrary.hpp"
#include "ui/blocks/Blocks.hpp"
#include "ui/blocks/ToleranceBlocks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace Velt;
using RoutingUI::ReuseSearch;

namespace {

using Value = Routing::RouteCharacteristicValue;

// A name listed twice keeps its last value, because each entry is assigned by subscript. Tests use
// the same helper for library rows and for the expected queries, so both sides compare as whole
// maps.
Routing::CharxMap Row(std::initializer_list<std::pair<const char*, Value>> entries) {
    Routing::CharxMap row;
    for (const auto& [name, value] : entries)
        row[UString(name)] = value;
    return row;
}

// Each test gets a fresh host with one node of four rows, which the expected results below refer
// to by index. MAT is "steel" in rows 0, 1 and 3 and "copper" in row 2; SIZE is 2 in rows 0 and 2,
// 3 in row 1 and 4 in row 3. Changing a row here changes the expected counts, lists and
// suggestions of many tests.
struct ReuseSearchTest : ::testing::Test {
    hostsim::Host host;
    // Comes from the host's library, and the fixture never deletes it. Null until SetUp has run.
    Routing::ReuseNode* elbows = nullptr;
    // A fixture member because the command receives its address and because tests read the
    // written-back part from it after Run has returned.
    Routing::ReuseDragDrop request;

    void SetUp() override {
        elbows = host.library().root()->AddChild(UString("Elbows"), 0);
        elbows->AddRow(Row({{"PART_NAME", Value(UString("elbow_a"))},
                            {"PART_NUMBER", Value(UString("E-1"))},
                            {"SIZE", Value(2)},
                            {"ANGLE", Value(90.0)},
                            {"MAT", Value(UString("steel"))}}));
        // Row 1 is the one row with COATING, so whether the tree shows a COATING node tells
        // whether this row is among the current results.
        elbows->AddRow(Row({{"PART_NAME", Value(UString("elbow_b"))},
                            {"PART_NUMBER", Value(UString("E-2"))},
                            {"SIZE", Value(3)},
                            {"ANGLE", Value(45.0)},
                            {"COATING", Value(UString("zinc"))},
                            {"MAT", Value(UString("steel"))}}));
        // No part number and no part name: not listed in "Parts".
        elbows->AddRow(Row({{"SIZE", Value(2)}, {"MAT", Value(UString("copper"))}}));
        // The part number of the first row again.
        elbows->AddRow(Row({{"PART_NAME", Value(UString("elbow_a2"))},
                            {"PART_NUMBER", Value(UString("E-1"))},
                            {"SIZE", Value(4)},
                            {"MAT", Value(UString("steel"))}}));
        request.SetRouteNode(elbows);
        // False selects drop mode, the default for these tests; the test of the refused openings
        // sets it to true.
        request.SetSimpleSearch(false);
    }

    // The cast is unchecked, so this may be used only on a dialog whose component is a
    // ReuseSearch.
    static ReuseSearch& Search(hostsim::Dialog& d) { return static_cast<ReuseSearch&>(d.component()); }
    // The tree node showing the name (its id), 0 when it is not in the tree.
    tag_t Node(hostsim::Dialog& d, const std::string& name) {
        // Looked up anew on each call, because the tree is filtered after every search and a node
        // can disappear and come back. Don't keep the id across a change of criteria.
        return host.treeLists().nodeShowing(Search(d).GetTreeApp(), name);
    }
    // The click must come first: the value field is insensitive until a node is selected, and the
    // chosen text applies to the selected node. Use this for a value the suggestions offer.
    void Pick(hostsim::Dialog& d, const std::string& name, const std::string& value) {
        host.treeLists().click(Search(d).GetTreeApp(), Node(d, name));
        d.child("m_valueString").chooseText(value);
    }
    // Like Pick, but the text is entered by hand, so it may be a value the suggestions don't
    // offer, or an empty one. Typed text can also give a criterion of another kind than picked
    // text, as the table in the first test shows.
    void Type(hostsim::Dialog& d, const std::string& name, const std::string& value) {
        host.treeLists().click(Search(d).GetTreeApp(), Node(d, name));
        d.child("m_valueString").typeText(value);
    }
    static std::string Count(hostsim::Dialog& d) {
        return static_cast<UICOMP_label&>(d.child("m_countLabel").component()).ask_text().str();
    }
    // The lines come back in display order, so an index into the result is also the index to pass
    // to selectLine.
    static std::vector<std::string> Lines(hostsim::Dialog& d, const char* list) {
        std::vector<std::string> out;
        for (const UString& line : static_cast<UICOMP_list_box&>(d.child(list).component()).GetListItems())
            out.push_back(line.str());
        return out;
    }
    // The script is queued before the command is created, because the dialog opens and finishes
    // inside createCommand. When Run returns the script has ended, so scripts can capture the
    // test's locals by reference. The result is the command's own return value.
    int Run(std::function<hostsim::Press(hostsim::Dialog&)> script) {
        host.user().next("Velt::RoutingUI::ReuseSearch", std::move(script));
        return host.framework().createCommand("Velt::RoutingUI::ReuseSearch", nullptr, &request);
    }
};

// Calls the conversion directly with a local criteria list, so no tree node and no search are
// involved. The same text can give different kinds: "zinc" gives kind 2 when picked and 5 when
// typed.
TEST_F(ReuseSearchTest, ACriterionTakesTheKindOfItsCharacteristicAndWhetherItWasTyped) {
    Run([&](hostsim::Dialog& d) {
        ReuseSearch& search = Search(d);
        struct Case {
            const char* text;
            int type;
            bool textual;
            bool added;
            int kind;
        };
        // Type 0 needs an integer, type 1 a real and type 2 takes text. Being typed matters only
        // where the text allows more than a plain number: "2" stays kind 0 either way, while the
        // typed "2-3" becomes kind 3 and the typed "~2" kind 4.
        const Case cases[] = {
            {"2", 0, false, true, 0},    {"2", 0, true, true, 0},     {"2-3", 0, true, true, 3},
            {"abc", 0, false, false, 0}, {"2.5", 1, false, true, 1},  {"~2", 1, true, true, 4},
            {"x", 1, false, false, 0},   {"zinc", 2, false, true, 2}, {"zinc", 2, true, true, 5},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.type) +
                         (c.textual ? " typed" : " picked"));
            // Declared inside the loop so that each case starts empty; the size check then shows
            // that a refused text adds nothing.
            RoutingUI::ReuseSearchCriteria criteria;
            EXPECT_EQ(
                search.AddValueToSearchCriteria(criteria, UString("N"), UString(c.text), c.type, c.textual),
                c.added);
            EXPECT_EQ(criteria.size(), c.added ? 1u : 0u);
            // The emptiness test keeps the index below in range when the size expectation above
            // has already failed, since EXPECT does not stop the test.
            if (c.added && !criteria.empty()) {
                EXPECT_EQ(criteria[0].second.GetType(), c.kind);
            }
        }
        return hostsim::Press::Cancel;
    });
    const std::vector<std::string> shown = host.messages().shown();
    // Exactly one message of each sort: "abc" is the one refused integer and "x" the one refused
    // real. A count of 2 would mean an accepted text was reported as well.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Search Characteristic is not a valid integer!"), 1);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Search Characteristic is not a valid real!"), 1);
}

TEST_F(ReuseSearchTest, TheFieldsListsAndTreeCarryTheHostSettings) {
    Run([&](hostsim::Dialog& d) {
        auto& value = static_cast<UICOMP_string&>(d.child("m_valueString").component());
        EXPECT_EQ(value.ask_entry_style(), 3);
        EXPECT_EQ(value.ask_history_mode(), 0);
        EXPECT_EQ(value.ask_entries()->ask_setting(), 0) << "the suggestion list's own setting";
        for (const char* list : {"m_partsList", "m_partCharx"})
            EXPECT_EQ(static_cast<UICOMP_list_box&>(d.child(list).component()).AskSelectionMode(),
                      UICOMP_LIST_BOX_SINGLE_SELECTION)
                << list;
        const ROUTE_EASYTL_options_s& options = Search(d).GetTreeApp()->Options();
        EXPECT_EQ(options.first, 63);
        // Only the low 16 bits are compared; the higher bits of this option may hold anything
        // without failing the test.
        EXPECT_EQ(options.second & 0xFFFF, 257);
        EXPECT_EQ(options.third, 1);
        EXPECT_EQ(options.reserved[0], 90);
        EXPECT_TRUE(Search(d).GetTreeApp()->SingleSelection()) << "one node selected at a time";
        return hostsim::Press::Cancel;
    });
}

TEST_F(ReuseSearchTest, TheGroupsHoldTheirBlocksUnderTheirTitlesAndTheDestinationTakesOneObject) {
    Run([&](hostsim::Dialog& d) {
        EXPECT_EQ(d.component().ask_title().str(), "Routing Reuse Search");
        EXPECT_TRUE(d.component().ask_ui_options()->GetHideApply());
        struct Group {
            const char* group;
            const char* title;
            std::vector<const char*> members;
        };
        const Group groups[] = {
            {"m_searchGroup",
             "Search Database",
             {"m_countLabel", "m_charxTree", "m_valueString", "m_clearButton"}},
            {"m_detailedGroup", "Select Part For Placement", {"m_partsList", "m_partCharx"}},
        };
        for (const Group& g : groups) {
            SCOPED_TRACE(g.group);
            auto& group = static_cast<UICOMP_group&>(d.child(g.group).component());
            UString title;
            UI::FW::AskStringProperty(&group, "Title", &title);
            EXPECT_EQ(title.str(), g.title);
            // Checks the blocks against the group itself, whereas the titles above and below are
            // read as properties of each block.
            fixtures::ExpectGroupMembers(d, group, g.members);
        }
        for (const auto& [block, text] :
             std::vector<std::pair<const char*, const char*>>{{"m_valueString", "Select Characteristic"},
                                                              {"m_clearButton", "Clear All"},
                                                              {"m_partsList", "Parts"},
                                                              {"m_partCharx", "Part Attributes"}}) {
            UString title;
            UI::FW::AskStringProperty(&d.child(block).component(), "Title", &title);
            EXPECT_EQ(title.str(), text) << block;
        }
        // No node has been clicked yet, so there is nothing a value could belong to. This is why
        // Pick and Type click a node before they touch the field.
        EXPECT_FALSE(d.child("m_valueString").component().ask_sensitivity());
        auto& destination = static_cast<UICOMP_selection&>(d.child("m_destinationObj").component());
        EXPECT_FALSE(destination.ask_many());
        EXPECT_EQ(destination.ask_scope(), 3);
        return hostsim::Press::Cancel;
    });
}

TEST_F(ReuseSearchTest, AReplacedCriterionBringsBackTheNodesTheNewResultsHoldAndClearAllEmptiesEveryValue) {
    Run([&](hostsim::Dialog& d) {
        // SIZE 2 leaves rows 0 and 2. Neither holds COATING, so its node leaves the tree.
        Pick(d, "SIZE", "2");
        EXPECT_EQ(Node(d, "COATING"), NULL_TAG);
        // SIZE replaced: the search starts over, and the one result holds COATING.
        Type(d, "SIZE", "3");
        // Only a search restarted from the whole node can find row 1: narrowing the two rows with
        // SIZE 2 to SIZE 3 would leave nothing.
        EXPECT_EQ(Lines(d, "m_partsList"), std::vector<std::string>{"E-2"});
        EXPECT_NE(Node(d, "COATING"), NULL_TAG);
        // Adds a second criterion so that the check below shows the SIZE node keeping its value
        // while another node is edited, and so that "Clear All" has two values to empty.
        Pick(d, "MAT", "steel");
        EXPECT_EQ(host.treeLists().texts(Search(d).GetTreeApp(), Node(d, "SIZE")),
                  (std::vector<std::string>{"SIZE", "3"}));
        d.child("m_clearButton").press();
        // Every node's value is emptied, the first and the last.
        for (const char* name : {"ANGLE", "MAT", "SIZE"})
            EXPECT_EQ(host.treeLists().texts(Search(d).GetTreeApp(), Node(d, name)),
                      (std::vector<std::string>{name, ""}));
        return hostsim::Press::Cancel;
    });
}

TEST_F(ReuseSearchTest, CriteriaNarrowTheResultsAndTheTreeClearAllStartsAgain) {
    Run([&](hostsim::Dialog& d) {
        EXPECT_EQ(Count(d), "Update Search Criteria");
        Pick(d, "SIZE", "2");
        // The count covers rows 0 and 2, while the list below has one line, because row 2 has
        // neither number nor name. Count and number of lines are therefore not interchangeable.
        EXPECT_EQ(Count(d), "2 parts found matching this query");
        EXPECT_EQ(Lines(d, "m_partsList"), std::vector<std::string>{"E-1"})
            << "a row without a number is left out";
        EXPECT_EQ(Node(d, "COATING"), NULL_TAG) << "no result holds it";
        EXPECT_NE(Node(d, "SIZE"), NULL_TAG);
        // Steel drops the copper row 2 and leaves row 0.
        Pick(d, "MAT", "steel");
        EXPECT_EQ(Count(d), "1 parts found matching this query");
        // A criterion replaced starts over from the whole node with the others.
        Type(d, "SIZE", "3"); // not offered: the results hold only 2
        EXPECT_EQ(Count(d), "1 parts found matching this query");
        // The count is 1 both before and after the replacement, so the list is what proves that
        // the result moved from row 0 to row 1, with MAT still applied.
        EXPECT_EQ(Lines(d, "m_partsList"), std::vector<std::string>{"E-2"});
        d.child("m_clearButton").press();
        EXPECT_EQ(Count(d), "Update Search Criteria");
        EXPECT_NE(Node(d, "COATING"), NULL_TAG) << "back after Clear All";
        EXPECT_TRUE(Lines(d, "m_partsList").empty());
        // In drop mode OK needs a selected line in "Parts", and the cleared list has none.
        EXPECT_FALSE(d.component().okay()) << "no part selected";
        return hostsim::Press::Cancel;
    });
}

TEST_F(ReuseSearchTest, TheSuggestionsAreTheNodesValueThenTheValuesTheResultsStillHold) {
    Run([&](hostsim::Dialog& d) {
        auto suggested = [&] {
            std::vector<std::string> out;
            for (const UString& entry : static_cast<UICOMP_string&>(d.child("m_valueString").component())
                                            .ask_entries()
                                            ->ask_entries())
                out.push_back(entry.str());
            return out;
        };
        // Before any result every known value is offered.
        host.treeLists().click(Search(d).GetTreeApp(), Node(d, "SIZE"));
        // The node has no value yet, so a single empty entry leads. SIZE 2 occurs in two rows but
        // is offered once.
        EXPECT_EQ(suggested(), (std::vector<std::string>{"", "2", "3", "4"}));
        host.treeLists().click(Search(d).GetTreeApp(), Node(d, "MAT"));
        EXPECT_EQ(suggested(), (std::vector<std::string>{"", "copper", "steel"}));
        d.child("m_valueString").chooseText("copper");
        // Only row 2 is copper. It counts as a result although it has no line in "Parts".
        EXPECT_EQ(Count(d), "1 parts found matching this query");
        // Reselected at once: the node's value first, then the values the one result holds.
        EXPECT_EQ(suggested(), (std::vector<std::string>{"copper", "", "copper"}));
        host.treeLists().click(Search(d).GetTreeApp(), Node(d, "SIZE"));
        // The values are now taken from row 2 alone, so 3 and 4 are no longer offered.
        EXPECT_EQ(suggested(), (std::vector<std::string>{"", "2"}));
        return hostsim::Press::Cancel;
    });
}

TEST_F(ReuseSearchTest, OkInDropModeWritesTheRowOfTheSelectedLineRowsLackingOrSharingNumbers) {
    EXPECT_EQ(Run([&](hostsim::Dialog& d) {
                  Pick(d, "MAT", "steel");
                  EXPECT_EQ(Lines(d, "m_partsList"), (std::vector<std::string>{"E-1", "E-2", "E-1"}));
                  d.child("m_partsList").selectLine(2);
                  const std::vector<std::string> attributes = Lines(d, "m_partCharx");
                  // The attributes tell the two "E-1" lines apart: row 0 has the name elbow_a, row
                  // 3 has elbow_a2.
                  EXPECT_NE(std::find(attributes.begin(), attributes.end(), "PART_NAME:   elbow_a2"),
                            attributes.end());
                  return hostsim::Press::Ok;
              }),
              UIFW_ACCEPTED);
    // Compares the whole row, so a write-back of row 0 with the same part number would fail here.
    EXPECT_EQ(request.GetPartCharacteristics(), elbows->GetRowData(3));
}

TEST_F(ReuseSearchTest, EmptyingTheOnlyCriterionShowsUpdateSearchCriteriaAgain) {
    Run([&](hostsim::Dialog& d) {
        Type(d, "MAT", "steel");
        EXPECT_EQ(Count(d), "3 parts found matching this query");
        // An empty value removes the criterion. With none left the dialog returns to its initial
        // state instead of listing the whole node.
        Type(d, "MAT", "");
        EXPECT_EQ(Count(d), "Update Search Criteria");
        EXPECT_TRUE(Lines(d, "m_partsList").empty());
        return hostsim::Press::Cancel;
    });
}

TEST_F(ReuseSearchTest, ADestinationMatchingTitlesBySynonymGivesOneQuery) {
    host.library().addTitleSynonyms({"SIZE", "NPS"});
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    host.stock().setCharacteristics(path.segment(0),
                                    Row({{"NPS", Value(2)}, {"MAT", Value(UString("steel"))}}));
    // The destination has to be in the request before Run, because its characteristics become
    // criteria while the dialog opens.
    request.SetDropData({0, 0, 0}, path.segment(0));
    int searches = 0;
    Run([&](hostsim::Dialog& d) {
        // SIZE 2 with steel matches row 0 alone. Row 2 has the size but is copper.
        EXPECT_EQ(Count(d), "1 parts found matching this query");
        EXPECT_EQ(Lines(d, "m_partsList"), std::vector<std::string>{"E-1"});
        searches = host.library().nodeQueries();
        return hostsim::Press::Cancel;
    });
    EXPECT_GT(searches, 0);
    // One search of the node, with both criteria: the one found by synonym under the node's own
    // name, which the rows hold.
    ASSERT_EQ(host.library().nodeSearches().size(), 1u);
    // The key must be SIZE: no row has a characteristic called NPS, so the destination's own name
    // could not match.
    EXPECT_EQ(host.library().nodeSearches()[0], Row({{"SIZE", Value(2)}, {"MAT", Value(UString("steel"))}}));
}

// Keeps the order of the criteria, so tests that compare the result also fix that order. The kind
// of a value is not part of the text.
std::vector<std::string> CriteriaOf(const RoutingUI::ReuseSearchCriteria& criteria) {
    std::vector<std::string> out;
    for (const auto& [name, value] : criteria)
        out.push_back(name.str() + "=" + value.GetUStringValue().str());
    return out;
}

TEST_F(ReuseSearchTest, ADestinationsCriterionIsNamedAsTheDestinationNamesIt) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    // These names differ from the node's only in case. The criteria keep the destination's
    // spelling, while the tree goes on showing the node's own MAT and SIZE.
    host.stock().setCharacteristics(path.segment(0),
                                    Row({{"size", Value(2)}, {"Mat", Value(UString("steel"))}}));
    request.SetDropData({0, 0, 0}, path.segment(0));
    Run([&](hostsim::Dialog& d) {
        EXPECT_EQ(CriteriaOf(*Search(d).GetSearchCriteria()),
                  (std::vector<std::string>{"Mat=steel", "size=2"}));
        EXPECT_EQ(Count(d), "1 parts found matching this query");
        // The nodes show the values the destination gave them.
        EXPECT_EQ(host.treeLists().texts(Search(d).GetTreeApp(), Node(d, "MAT")),
                  (std::vector<std::string>{"MAT", "steel"}));
        EXPECT_EQ(host.treeLists().texts(Search(d).GetTreeApp(), Node(d, "SIZE")),
                  (std::vector<std::string>{"SIZE", "2"}));
        // OK in drop mode needs a selected part, and the criteria are checked as remembered after
        // this OK.
        d.child("m_partsList").selectLine(0);
        return hostsim::Press::Ok;
    });
    std::vector<std::string> remembered;
    for (const UI::FW::Property& property :
         host.framework().rememberedProperties("Velt::RoutingUI::ReuseSearch"))
        remembered.push_back(property.privateName.str());
    // Sorted so that the test does not depend on the order in which the host returns the
    // properties.
    std::sort(remembered.begin(), remembered.end());
    EXPECT_EQ(remembered, (std::vector<std::string>{"Mat", "size"}));
}

TEST_F(ReuseSearchTest, ARememberedCriterionIsNamedAsRememberedUnlessOnlyASynonymFoundItsNode) {
    host.library().addTitleSynonyms({"SIZE", "NPS"});
    struct Remembered {
        const char* name;
        const char* value;
        const char* kind;
    };
    // A remembered criterion is a pair of strings, the value and its kind: "2" is the kind of a
    // picked text and "0" that of an integer, as in the table of the first test.
    for (const Remembered& r : {Remembered{"mat", "steel", "2"}, Remembered{"NPS", "2", "0"}}) {
        UI::FW::Property property;
        property.privateName = UString(r.name);
        property.value = UI::FW::StringsValue{UString(r.value), UString(r.kind)};
        host.framework().rememberProperty("Velt::RoutingUI::ReuseSearch", property);
    }
    Run([&](hostsim::Dialog& d) {
        // "mat" differs from the node's name only in case and stays as remembered. "NPS" reaches
        // its node through the synonym alone and is therefore renamed to SIZE.
        EXPECT_EQ(CriteriaOf(*Search(d).GetSearchCriteria()),
                  (std::vector<std::string>{"mat=steel", "SIZE=2"}));
        EXPECT_EQ(Count(d), "1 parts found matching this query");
        return hostsim::Press::Cancel;
    });
    ASSERT_EQ(host.library().nodeSearches().size(), 1u) << "the remembered criteria run one search";
    EXPECT_EQ(host.library().nodeSearches()[0], Row({{"mat", Value(UString("steel"))}, {"SIZE", Value(2)}}));
}

TEST_F(ReuseSearchTest, RememberedCriteriaAreAppliedStaleAndMalformedOnesDropped) {
    // The first run fills the memory through a normal OK, so the remembered MAT entry has the form
    // the dialog itself writes.
    Run([&](hostsim::Dialog& d) {
        Pick(d, "MAT", "steel");
        d.child("m_partsList").selectLine(0);
        return hostsim::Press::Ok;
    });
    ASSERT_EQ(host.framework().rememberedProperties("Velt::RoutingUI::ReuseSearch").size(), 1u);
    UI::FW::Property stale;
    stale.privateName = UString("SIZE");
    // Well formed, but no row has SIZE 99; applying it would leave no results.
    stale.value = UI::FW::StringsValue{UString("99"), UString("0")};
    host.framework().rememberProperty("Velt::RoutingUI::ReuseSearch", stale);
    UI::FW::Property malformed;
    malformed.privateName = UString("ANGLE");
    // 45 does occur as an ANGLE in row 1, so it is the kind "9", outside the kinds 0 to 5 used
    // above, that makes this entry unusable.
    malformed.value = UI::FW::StringsValue{UString("45"), UString("9")};
    host.framework().rememberProperty("Velt::RoutingUI::ReuseSearch", malformed);
    UI::FW::Property oneString;
    oneString.privateName = UString("SIZE");
    // A single string instead of the pair of value and kind. SIZE 3 exists in row 1, so if this
    // entry were applied the count would be 1 and not 3.
    oneString.value = UString("3");
    host.framework().rememberProperty("Velt::RoutingUI::ReuseSearch", oneString);
    Run([&](hostsim::Dialog& d) {
        EXPECT_EQ(Count(d), "3 parts found matching this query") << "steel applied, the others dropped";
        return hostsim::Press::Cancel;
    });
}

TEST_F(ReuseSearchTest, InNavigatorModeTheResultsGoToTheMemberViewAndOkNeedsResults) {
    host.library().setDisciplineStartNodes({elbows});
    // The rules and the start node are in place before the navigator opens, so that the library
    // root and the "Elbows" item can be found in it.
    RoutingUI::ReuseRules::RegisterRulesWithKRUNAV();
    host.navigator().open({});
    const TL_item root = host.navigator().find("Routing Part Library");
    host.navigator().expand(root);
    const TL_item item = host.navigator().find("Elbows");
    host.navigator().select(item);
    // Starts as true so that the expectation after the command also fails when the script never
    // ran.
    bool okBefore = true;
    // Queued directly instead of through Run, because here the menu command starts the search and
    // the fixture's request takes no part.
    host.user().next("Velt::RoutingUI::ReuseSearch", [&](hostsim::Dialog& d) {
        okBefore = d.component().okay();
        EXPECT_EQ(static_cast<ReuseSearch&>(d.component()).ask_num_dialog_items(), 2);
        Type(d, "MAT", "steel");
        Type(d, "SIZE", "2");
        EXPECT_EQ(Count(d), "1 parts found matching this query");
        // Unlike in drop mode no part is selected: having results is enough for OK. If OK is still
        // refused the script cancels, and the comparison of the members then fails.
        return d.component().okay() ? hostsim::Press::Ok : hostsim::Press::Cancel;
    });
    host.navigator().menuCommand(item, RoutingUI::kSearchChildrenCommand);
    EXPECT_FALSE(okBefore) << "no results yet";
    std::vector<std::string> members;
    for (ToolingUI::MemberViewItem* member : host.navigator().members())
        members.push_back(member->GetDescriptiveName().str());
    // SIZE 2 with steel leaves row 0, so one member with its part number is expected.
    EXPECT_EQ(members, std::vector<std::string>{"E-1"});
}

TEST_F(ReuseSearchTest, WithoutARequestOrInNavigatorModeWithoutALibraryNodeTheSearchDoesNotOpen) {
    // Calls createCommand directly, because no dialog opens that could consume a queued script.
    for (bool navigator : {false, true}) {
        SCOPED_TRACE(navigator);
        try {
            if (navigator) {
                // The request still carries the Elbows node from SetUp, yet in this mode that does
                // not count as the node to search, and the same exception follows.
                request.SetSimpleSearch(true);
                host.framework().createCommand("Velt::RoutingUI::ReuseSearch", nullptr, &request);
            } else {
                host.framework().createCommand("Velt::RoutingUI::ReuseSearch", nullptr, nullptr);
            }
            // Reached only when createCommand returned without throwing.
            ADD_FAILURE() << "opened";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Code(), 1525147);
            EXPECT_NE(std::string(e.what()).find("Input must be a ReuseNode!"), std::string::npos);
        }
    }
}

} // namespace

// Searching a node with neither child nodes nor rows is reported while the host checks (level
// above 0) and the search opens all the same; a node with rows, or checking off, says nothing.
TEST_F(ReuseSearchTest, ANodeWithNothingToSearchIsReportedOnlyWhileTheHostChecks) {
    Routing::ReuseNode* empty = host.library().root()->AddChild(UString("Empty"), 0);
    Routing::ReuseNode* parent = host.library().root()->AddChild(UString("Parent"), 0);
    // Gives Parent a child but no rows, which shows that child nodes alone are enough to avoid the
    // report.
    parent->AddChild(UString("Child"), 0);
    struct Case {
        Routing::ReuseNode* node;
        int level;
        bool reported;
    };
    const Case cases[] = {
        {empty, 1, true}, {empty, 2, true}, {empty, 0, false}, {elbows, 1, false}, {parent, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node->GetName().str() + " at level " + std::to_string(c.level));
        host.setCheckingLevel(c.level);
        request.SetRouteNode(c.node);
        // Notes pile up over the cases because the host is shared, so each case compares with the
        // count taken just before its own run.
        const std::size_t before = host.messages().notes().size();
        bool opened = false;
        Run([&](hostsim::Dialog&) {
            opened = true;
            return hostsim::Press::Cancel;
        });
        EXPECT_TRUE(opened);
        const auto& notes = host.messages().notes();
        // Must stop the test on a mismatch: with no note added, back() below would read an older
        // note or an empty list.
        ASSERT_EQ(notes.size(), before + (c.reported ? 1 : 0));
        if (c.reported) {
            EXPECT_EQ(notes.back().stem, "RoutingUI_ReuseSearch");
            EXPECT_EQ(
                notes.back().message,
                "Assertion failed (!GetRouteNode()->GetChildren().empty() || GetRouteNode()->GetNumRows() > "
                "0): The node does not have any children or data!");
        }
    }
}

// The tree shows two columns per node (name and value), so picking a node and "Clear All" report
// nothing while the host checks.
TEST_F(ReuseSearchTest, TwoColumnsPerNodeReportNothingWhileTheHostChecks) {
    host.setCheckingLevel(1);
    Run([&](hostsim::Dialog& d) {
        // Taken inside the dialog, so notes made while it opened don't count; the check covers the
        // pick and the clearing alone.
        const std::size_t before = host.messages().notes().size();
        Pick(d, "SIZE", "2");
        d.child("m_clearButton").press();
        EXPECT_EQ(host.messages().notes().size(), before);
        return hostsim::Press::Cancel;
    });
}
