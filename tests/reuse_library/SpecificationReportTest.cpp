// The report of a specification as the listing window shows it, line by line: the empty
// specification, relationships grouped by library node, both tables with their post-placement
// settings, and the generic post-placement rules that have all they need.
#include "RoutingUI_SpecificationReport.hpp"

#include "control/hostsim.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Velt;
using Routing::AttributeRelationship;
using Routing::ConnectionCompatibilityTable;
using Routing::PostPlacementCriteria;
using Routing::RouteCharacteristicValue;
using Routing::Specification;
using Lines = std::vector<std::string>;

namespace {

// GoogleTest builds a new fixture for each test, so listing text and window settings left in one
// host never reach the next test. The tests that only call Report need the host to exist but don't
// touch it.
struct SpecificationReport : ::testing::Test {
    hostsim::Host host;
};

// Turns each UString into a std::string, so that whole reports can be compared with literals and a
// mismatch prints as readable text. One element is one line handed to the listing, which may
// itself hold line breaks.
Lines Report(const Specification& specification) {
    Lines out;
    for (const UString& line : RoutingUI::SpecificationReportLines(specification))
        out.push_back(line.str());
    return out;
}

// The lines between the first line equal to from and the first equal to to after it, both left out.
Lines Section(const Lines& lines, const std::string& from, const std::string& to) {
    // The comparison is on whole lines with their indentation, so "Valid Matches:" of the
    // connection table and "Valid Matches" of the branch table are different markers.
    auto begin = std::find(lines.begin(), lines.end(), from);
    EXPECT_NE(begin, lines.end()) << from;
    // EXPECT_NE records a failure but lets the function go on, so this return is what keeps begin
    // + 1 from stepping past the end of the vector.
    if (begin == lines.end())
        return {};
    // The search starts after the opening marker, so both markers may be the same text. If the
    // closing marker is not found, end is lines.end() and the section runs to the end of the
    // report, which the generic rules test relies on.
    auto end = std::find(begin + 1, lines.end(), to);
    return Lines(begin + 1, end);
}

// Filters are added in the order given, and the report is expected to keep that order. Each value
// text, such as "2, 3", is passed as a single String value and not split here.
AttributeRelationship Relationship(const char* node,
                                   std::vector<std::pair<const char*, const char*>> filters = {}) {
    AttributeRelationship relationship;
    relationship.SetLibraryNodeId(UString(node));
    for (const auto& [title, values] : filters)
        relationship.AddFilter(UString(title), RouteCharacteristicValue::String, UString(values));
    return relationship;
}

// An empty node or an empty title list is allowed on purpose: the tests use both to build criteria
// that are incomplete.
PostPlacementCriteria Criteria(const char* node, std::vector<const char*> titles) {
    PostPlacementCriteria criteria;
    criteria.SetLibraryNodeId(UString(node));
    for (const char* title : titles)
        criteria.AddAttributeTitle(UString(title));
    return criteria;
}

// Everything an empty specification prints from the connection table's heading to the end. Each of
// the seven part kinds keeps its heading when nothing is set, while the weld gap has no search
// section and appears only in the settings. The text must match the report character for
// character, so a change of wording or spacing there has to be made here too.
const Lines kEmptyConnectionAndBranch = {
    "Connection Compatibility Table (CONNECTION_TYPE)",
    "------------------------------------------------",
    "Valid Matches:",
    "",
    "Post Placement Configuration:",
    "     Gaskets",
    "          None Specified.",
    "     Bolts",
    "          None Specified.",
    "     Studs",
    "          None Specified.",
    "     Nuts",
    "          None Specified.",
    "     Washers",
    "          None Specified.",
    "     Weld Rings",
    "          None Specified.",
    "     Ring Joints",
    "          None Specified.",
    "",
    "Bill Of Materials Reporting Enabled For:",
    "",
    "Gaskets will not be modeled",
    "Weld Gapes will not be modeled.",
    "Additional Bolt Length: 0.000000",
    "Additional Stuf Length: 0.000000",
    "Weld Gap Value:         0.000000",
    "",
    "Branch Compatibility Table (NPS/NPS_BRANCH)",
    "-------------------------------------------",
    "Valid Matches",
};

} // namespace

TEST_F(SpecificationReport, AnEmptySpecificationGivesTheHeadersAndNoneSpecifiedEverywhere) {
    // The first empty string ends the description and the second ends the relationship part, which
    // has no groups here. The description line keeps the space after its colon.
    Lines expected = {"Specification Name: Empty", "Specification Description: ", "", ""};
    expected.insert(expected.end(), kEmptyConnectionAndBranch.begin(), kEmptyConnectionAndBranch.end());
    EXPECT_EQ(Report(Specification(UString("Empty"))), expected);
}

TEST_F(SpecificationReport, RelationshipsAreGroupedByLibraryNodeInTheirSortedOrder) {
    Specification specification(UString("Steam"));
    specification.SetDescription(UString("Line one\nLine two\n"));
    specification.AddAttributeRelationship(Relationship("Valves", {{"SIZE", "2, 3"}}));
    specification.AddAttributeRelationship(Relationship("Elbows", {{"SIZE", "2"}, {"MATERIAL", "CS"}}));
    // A relationship without filters still takes a number: it is printed as "RelationShip 3" with
    // no lines below it.
    specification.AddAttributeRelationship(Relationship("Elbows"));
    // Grouping ignores case while the heading shows the first id of the group, so this
    // relationship, added after both "Elbows", becomes number 1 under "ELBOWS" and the others
    // become 2 and 3. Numbering starts again at 1 in each group.
    specification.AddAttributeRelationship(Relationship("ELBOWS", {{"ANGLE", "90"}}));
    specification.AddAttributeRelationship(Relationship(""));
    specification.AddAttributeRelationship(Relationship(""));
    const Lines lines = Report(specification);
    // The description stays one element with its line breaks inside, so the indexes of the
    // following lines don't depend on how many lines it has.
    EXPECT_EQ(lines[1], "Specification Description: Line one\nLine two\n");
    // "ELBOWS" sorts before "Elbows" bytewise and takes the group; the two empty ids each start one.
    EXPECT_EQ(Section(lines, "", "Connection Compatibility Table (CONNECTION_TYPE)"),
              (Lines{"Filter For Library Node: ", "     RelationShip 1",
                     "Filter For Library Node: ", "     RelationShip 1", "Filter For Library Node: ELBOWS",
                     "     RelationShip 1", "          ANGLE = 90", "     RelationShip 2",
                     "          SIZE = 2", "          MATERIAL = CS", "     RelationShip 3",
                     "Filter For Library Node: Valves", "     RelationShip 1", "          SIZE = 2, 3", ""}));
}

TEST_F(SpecificationReport, TheConnectionTableListsEachMatchWithItsPostPlacementAndTheSettings) {
    Specification specification(UString("Steam"));
    ConnectionCompatibilityTable table;
    table.SetCompatibility(UString("WELD"), UString("WELD"));
    // Added second but expected first: the matches are listed with "flange" ahead of "WELD", which
    // is neither the order of adding nor bytewise order, where capitals come first.
    table.SetCompatibility(UString("flange"), UString("FLANGE"));
    // Nut is switched on before Gasket, yet Gasket is expected first, so the options follow a
    // fixed order of kinds. The pair WELD to WELD gets no option and therefore no "Post
    // Placement:" line.
    table.TogglePostPlacmentOption(UString("flange"), UString("FLANGE"), ConnectionCompatibilityTable::Nut);
    table.TogglePostPlacmentOption(UString("flange"), UString("FLANGE"),
                                   ConnectionCompatibilityTable::Gasket);
    table.TogglePostPlacmentOption(UString("flange"), UString("FLANGE"),
                                   ConnectionCompatibilityTable::WeldGap);
    table.SetPPSearchCriteria(ConnectionCompatibilityTable::Bolt, Criteria("Bolts", {"SIZE", "LENGTH"}));
    table.SetPPSearchCriteria(ConnectionCompatibilityTable::Nut, Criteria("", {"SIZE"}));
    // The flags are set as weld ring, bolt, weld gap and expected as bolts, weld gaps, weld rings,
    // again independent of the order of the calls.
    table.SetReportInBOM(ConnectionCompatibilityTable::WeldRing, true);
    table.SetReportInBOM(ConnectionCompatibilityTable::Bolt, true);
    table.SetReportInBOM(ConnectionCompatibilityTable::WeldGap, true);
    table.SetModelGaskets(true);
    table.SetModelWeldGap(true);
    // Lengths are printed with six decimals: 12.5 becomes "12.500000" and the whole number 3 below
    // becomes "3.000000".
    table.SetAdditionalBoltLength(12.5);
    table.SetAdditionalStudLength(3);
    table.SetWeldGapValue(0.25);
    specification.SetConnectionCompatibilityTable(table);
    Routing::BranchCompatibilityTable branches;
    branches.SetCompatibility(UString("4"), UString("2"));
    specification.SetBranchCompatibilityTable(branches);

    const Lines lines = Report(specification);
    EXPECT_EQ(Section(lines, "Valid Matches:", ""),
              (Lines{"     flange -> FLANGE", "     Post Placement:", "          Gasket", "          Nut",
                     "          Weld Gap", "     WELD -> WELD"}));
    EXPECT_EQ(Section(lines, "     Bolts", "     Studs"),
              (Lines{"          Library Node: Bolts", "          Search Attributes:", "               SIZE",
                     "               LENGTH"}));
    EXPECT_EQ(Section(lines, "     Nuts", "     Washers"), (Lines{"          None Specified."}))
        << "titles without a library node specify nothing";
    EXPECT_EQ(Section(lines, "Bill Of Materials Reporting Enabled For:", ""),
              (Lines{"     Bolts", "     Weld Gaps", "     Weld Rings"}));
    // Counted from the end: the last four lines are the branch heading, its underline, "Valid
    // Matches" and the single match, and the six before them are the five settings and a blank. A
    // second branch match or a generic rule would shift this window.
    const Lines settings(lines.end() - 10, lines.end() - 4);
    EXPECT_EQ(settings, (Lines{"Gaskets will be modeled.", "Weld Gaps will be modeled",
                               "Additional Bolt Length: 12.500000", "Additional Stuf Length: 3.000000",
                               "Weld Gap Value:         0.250000", ""}));
    // Without generic rules nothing follows the branch matches, not even a blank line.
    EXPECT_EQ(lines.back(), "     4 -> 2");
}

TEST_F(SpecificationReport, OnlyGenericRulesWithAllTheyNeedAreListed) {
    Specification specification(UString("Steam"));
    const auto rule = [](const char* source, PostPlacementCriteria criteria) {
        Routing::GenericPostPlacement generic;
        generic.SetSourceNode(UString(source));
        generic.SetPostPlacmentCriteria(criteria);
        return generic;
    };
    // The first rule lacks attribute titles, the second a source node and the third a node to
    // place. Only the fourth has all three, so one block is expected.
    specification.AddGenericPostPlacement(rule("Valves", Criteria("Gaskets", {})));
    specification.AddGenericPostPlacement(rule("", Criteria("Gaskets", {"SIZE"})));
    specification.AddGenericPostPlacement(rule("Valves", Criteria("", {"SIZE"})));
    specification.AddGenericPostPlacement(rule("Valves", Criteria("Gaskets", {"SIZE", "RATING"})));
    const Lines lines = Report(specification);
    // The closing marker is one that doesn't occur, so the section reaches the end of the report
    // and a block printed for an incomplete rule would show up.
    EXPECT_EQ(Section(lines, "Valid Matches", "no such line"),
              (Lines{"", "Generic Post Placement", "----------------------", "Placed Node:         Valves",
                     "Post Placement Node: Gaskets", "Search Attributes:", "     SIZE", "     RATING", ""}));
}

TEST_F(SpecificationReport, SpecificationTextsAreNeverFormats) {
    Specification specification(UString("100%s %d"));
    specification.SetDescription(UString("%n%s"));
    // If one of these texts were used as a printf format, its conversions would be replaced or
    // would consume arguments that were not passed. Getting them back unchanged shows that they
    // are only inserted as data.
    specification.AddAttributeRelationship(Relationship("%s node", {{"%d", "%s, %f"}}));
    const Lines lines = Report(specification);
    EXPECT_EQ(lines[0], "Specification Name: 100%s %d");
    EXPECT_EQ(lines[1], "Specification Description: %n%s");
    EXPECT_EQ(lines[3], "Filter For Library Node: %s node");
    EXPECT_EQ(lines[5], "          %d = %s, %f");
}

TEST_F(SpecificationReport, TheReportStartsAnEmptiedListingUnlessTheListIsManaged) {
    // Gives the window something to lose: had it not been emptied, "earlier" would be the first
    // line below.
    listUIaddLine("earlier");
    RoutingUI::DisplaySpecificationReport(Specification(UString("Steam")));
    // Held by value, so the later report can't change the size it is compared with.
    const std::vector<std::string> afterOwn = host.messages().listing();
    ASSERT_FALSE(afterOwn.empty());
    EXPECT_EQ(afterOwn.front(), "Specification Name: Steam") << "the window was emptied first";
    EXPECT_EQ(host.globalUi().listingOpenings(), 1);

    host.globalUi().setListingManaged(true);
    RoutingUI::DisplaySpecificationReport(Specification(UString("Water")));
    EXPECT_EQ(host.globalUi().listingOpenings(), 1);
    // The two specifications differ only in their names, so both reports have the same number of
    // lines and appending the second exactly doubles the listing.
    EXPECT_EQ(host.messages().listing().size(), 2 * afterOwn.size()) << "the lines follow what it holds";
}
