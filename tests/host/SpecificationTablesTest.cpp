// The specification's compatibility tables, post-placement criteria and generic rules as values,
// and the part library's node identifiers and search data they are built from.
#include "control/hostsim.hpp"
#include "library/ReuseLibrary.hpp"
#include "library/Specification.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Velt;
using Routing::BranchCompatibilityTable;
using Routing::ConnectionCompatibilityTable;
using Routing::GenericPostPlacement;
using Routing::PostPlacementCriteria;
using Value = Routing::RouteCharacteristicValue;

namespace {

// As a fixture member, the host is made anew for each test, so library nodes added to its tree in
// one test are not there in the next.
struct SpecificationTables : ::testing::Test {
    hostsim::Host host;
};

using Pairs = std::vector<std::pair<std::string, std::string>>;

// A template, because both table types hand out their definition as pairs of texts. The copies
// keep the table's own order and spelling, and std::string compares them exactly, so the expected
// lists below also check order and letter case.
template <class Table> Pairs Definition(const Table& table) {
    Pairs out;
    for (const auto& [a, b] : table.GetTableDefinition())
        out.emplace_back(a.str(), b.str());
    return out;
}

// The titles are added in the order given, which matters where a rule is read back as text. An
// empty list gives criteria with a node and no titles.
PostPlacementCriteria Criteria(const char* node, std::vector<const char*> titles) {
    PostPlacementCriteria criteria;
    criteria.SetLibraryNodeId(UString(node));
    for (const char* title : titles)
        criteria.AddAttributeTitle(UString(title));
    return criteria;
}

} // namespace

// The connection table's pairs are unordered: whichever mirror cell a grid acts on, it acts on the
// one pair. The branch table's pairs are ordered (run size, branch size).
TEST_F(SpecificationTables, ConnectionPairsAreUnorderedAndBranchPairsOrdered) {
    enum Op { Set, Remove };
    struct Step {
        Op op;
        const char* a;
        const char* b;
    };
    // One list of steps is run against both tables, so a row shows side by side where the
    // unordered and the ordered rule part ways.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Pairs connection; // what the connection table holds afterwards
        Pairs branch;     // what the branch table holds after the same steps
    };
    // In the mirror row the connection table keeps the spelling and direction of the first call.
    // The branch table holds two pairs, with "bw" before "FLANGE": the order ignores letter case,
    // since by plain character codes a capital F would come before a small b. In the letter case
    // row both tables keep the first spelling, FLANGE and BW.
    const Case cases[] = {
        {"a pair set once", {{Set, "FLANGE", "BW"}}, {{"FLANGE", "BW"}}, {{"FLANGE", "BW"}}},
        {"the mirror pair is the same pair",
         {{Set, "FLANGE", "BW"}, {Set, "bw", "flange"}},
         {{"FLANGE", "BW"}},
         {{"bw", "flange"}, {"FLANGE", "BW"}}},
        {"removing the mirror removes the pair",
         {{Set, "FLANGE", "BW"}, {Remove, "BW", "FLANGE"}},
         {},
         {{"FLANGE", "BW"}}},
        {"letter case does not make a new pair",
         {{Set, "FLANGE", "BW"}, {Set, "Flange", "bw"}},
         {{"FLANGE", "BW"}},
         {{"FLANGE", "BW"}}},
        {"a pair with itself is one cell", {{Set, "SW", "SW"}, {Remove, "sw", "SW"}}, {}, {}},
        {"removing what is not there changes nothing",
         {{Set, "A", "B"}, {Remove, "A", "C"}},
         {{"A", "B"}},
         {{"A", "B"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are made inside the loop, so a row starts from empty ones and does not
        // depend on the rows before it.
        ConnectionCompatibilityTable connection;
        BranchCompatibilityTable branch;
        for (const Step& step : c.steps) {
            if (step.op == Set) {
                connection.SetCompatibility(UString(step.a), UString(step.b));
                branch.SetCompatibility(UString(step.a), UString(step.b));
            } else {
                connection.RemoveCompatibility(UString(step.a), UString(step.b));
                branch.RemoveCompatibility(UString(step.a), UString(step.b));
            }
        }
        EXPECT_EQ(Definition(connection), c.connection);
        EXPECT_EQ(Definition(branch), c.branch);
    }
}

TEST_F(SpecificationTables, PostPlacementOptionsBelongToThePairInEitherOrder) {
    ConnectionCompatibilityTable table;
    // Kind 0 is a valid one, as the set {0, 1} further down shows, so the refusal here comes from
    // the pair not being stored.
    EXPECT_FALSE(table.TogglePostPlacmentOption(UString("FLANGE"), UString("FLANGE"), 0))
        << "a pair not stored takes no option";
    table.SetCompatibility(UString("FLANGE"), UString("BW"));
    // The option is set through the mirror order and read back below through the stored one, so
    // both orders must lead to the same entry.
    EXPECT_TRUE(table.TogglePostPlacmentOption(UString("BW"), UString("FLANGE"),
                                               ConnectionCompatibilityTable::Gasket));
    EXPECT_TRUE(
        table.TogglePostPlacmentOption(UString("flange"), UString("bw"), ConnectionCompatibilityTable::Bolt));
    EXPECT_EQ(table.GetPostPlacementOptions(UString("FLANGE"), UString("BW")), (std::set<int>{0, 1}));
    // A second toggle of the same kind takes it away again: {0, 1} loses Gasket, which is 0, and
    // leaves {1}, which is Bolt. A caller that wants an option on must therefore look first and
    // not simply toggle.
    EXPECT_TRUE(table.TogglePostPlacmentOption(UString("FLANGE"), UString("BW"),
                                               ConnectionCompatibilityTable::Gasket));
    EXPECT_EQ(table.GetPostPlacementOptions(UString("BW"), UString("FLANGE")), (std::set<int>{1}));
    // The pair is stored this time, so the refusal comes from the kind alone.
    EXPECT_FALSE(table.TogglePostPlacmentOption(UString("FLANGE"), UString("BW"), 8)) << "no such kind";
    table.SetCompatibility(UString("BW"), UString("FLANGE"));
    EXPECT_EQ(table.GetPostPlacementOptions(UString("FLANGE"), UString("BW")), (std::set<int>{1}))
        << "setting a stored pair again keeps its options";
    table.RemoveCompatibility(UString("BW"), UString("FLANGE"));
    // The pair has to be stored again before its options are read; otherwise the empty set could
    // just mean that there is no such pair.
    table.SetCompatibility(UString("FLANGE"), UString("BW"));
    EXPECT_TRUE(table.GetPostPlacementOptions(UString("FLANGE"), UString("BW")).empty())
        << "a removed pair takes its options with it";
}

TEST_F(SpecificationTables, KindSettingsAreKeptPerKindAndRefusedForNoKind) {
    ConnectionCompatibilityTable table;
    // Reading a kind that was never set gives default criteria and a false report flag, so a
    // caller needs no check beforehand.
    EXPECT_EQ(table.GetPPSearchCriteria(ConnectionCompatibilityTable::Nut), PostPlacementCriteria{});
    EXPECT_FALSE(table.GetReportInBOM(ConnectionCompatibilityTable::WeldGap));
    EXPECT_TRUE(
        table.SetPPSearchCriteria(ConnectionCompatibilityTable::Nut, Criteria("Nuts", {"NPS", "RATING"})));
    EXPECT_TRUE(table.SetReportInBOM(ConnectionCompatibilityTable::WeldGap, true));
    // -1 and 8 lie on either side of the accepted kinds, and the setters answer with false instead
    // of throwing. The reads below show that the refused calls left the stored settings alone.
    EXPECT_FALSE(table.SetPPSearchCriteria(-1, Criteria("X", {})));
    EXPECT_FALSE(table.SetReportInBOM(8, true));
    EXPECT_EQ(table.GetPPSearchCriteria(ConnectionCompatibilityTable::Nut),
              Criteria("Nuts", {"NPS", "RATING"}));
    // Bolt and Gasket were never set, so their defaults show that a setting for one kind does not
    // spill into another.
    EXPECT_EQ(table.GetPPSearchCriteria(ConnectionCompatibilityTable::Bolt), PostPlacementCriteria{});
    EXPECT_TRUE(table.GetReportInBOM(ConnectionCompatibilityTable::WeldGap));
    EXPECT_FALSE(table.GetReportInBOM(ConnectionCompatibilityTable::Gasket));
}

// A dialog edits a copy; the specification changes only when the copy is handed back.
TEST_F(SpecificationTables, TheSpecificationHoldsCopies) {
    Routing::Specification specification(UString("CS150"), 1);
    ConnectionCompatibilityTable connection;
    connection.SetCompatibility(UString("FLANGE"), UString("BW"));
    connection.SetWeldGapValue(3.0);
    specification.SetConnectionCompatibilityTable(connection);
    BranchCompatibilityTable branch;
    branch.SetCompatibility(UString("2"), UString("1"));
    specification.SetBranchCompatibilityTable(branch);
    GenericPostPlacement rule;
    rule.SetSourceNode(UString("Piping/Valves"));
    rule.SetPostPlacmentCriteria(Criteria("Piping/Handles", {"NPS"}));
    specification.AddGenericPostPlacement(rule);
    // Taken after the tables and the rule are in place, this copy is the reference for the check
    // below and later the source of the rule that is added again.
    const Routing::Specification before = specification;

    // Four objects change from here: a table read from the specification, the table and the rule
    // handed to it earlier, and the list of rules read from it. A shared reference in either
    // direction would make the comparison with the earlier copy fail.
    ConnectionCompatibilityTable edited = specification.GetConnectionCompatibilityTable();
    edited.RemoveCompatibility(UString("BW"), UString("FLANGE"));
    connection.SetModelGaskets(true);
    rule.SetSourceNode(UString("Other"));
    std::vector<GenericPostPlacement> rules = specification.GetGenericPostPlacement();
    rules.clear();
    EXPECT_EQ(specification, before) << "copies taken or given do not reach the specification";

    specification.SetConnectionCompatibilityTable(edited);
    EXPECT_TRUE(Definition(specification.GetConnectionCompatibilityTable()).empty());
    // The weld gap of 3.0 travelled inside the edited copy, so handing back a whole table keeps
    // the settings that were not edited. Passing a newly built table instead would lose them.
    EXPECT_EQ(specification.GetConnectionCompatibilityTable().GetWeldGapValue(), 3.0);
    // Replacing the connection table leaves the branch table as it was, still with the run size 2
    // first and the branch size 1 second.
    EXPECT_EQ(Definition(specification.GetBranchCompatibilityTable()), (Pairs{{"2", "1"}}));
    specification.ClearGenericPostPlacement();
    EXPECT_TRUE(specification.GetGenericPostPlacement().empty());
    // The rule is read from the earlier copy, whose list is not touched by the clearing above.
    // Adding it twice gives two entries, since equal rules are not merged; a caller that wants no
    // duplicates has to look for them first.
    specification.AddGenericPostPlacement(before.GetGenericPostPlacement()[0]);
    specification.AddGenericPostPlacement(before.GetGenericPostPlacement()[0]);
    EXPECT_EQ(specification.GetGenericPostPlacement().size(), 2u)
        << "the specification keeps what it is given";

    auto* made = new Routing::Specification(before);
    EXPECT_EQ(*made, before);
    delete made; // host memory: the end check counts it
}

TEST_F(SpecificationTables, ARuleReadsAsItsNodesAndTitles) {
    GenericPostPlacement rule;
    rule.SetSourceNode(UString("Piping/Valves"));
    rule.SetPostPlacmentCriteria(Criteria("Piping/Handles", {"NPS", "RATING"}));
    EXPECT_EQ(rule.GetStringRep().str(), "Piping/Valves -> Piping/Handles (NPS, RATING)");
    // An empty rule keeps the fixed parts of the text, which explains the two blanks in a row: one
    // follows the arrow and one precedes the bracket, with no node name between them.
    EXPECT_EQ(GenericPostPlacement{}.GetStringRep().str(), " ->  ()");
}

TEST_F(SpecificationTables, LibraryNodesHaveIdentifiersUniqueWhereNamesAreNot) {
    Routing::ReuseNode* root = host.library().root();
    Routing::ReuseNode* piping = root->AddChild(UString("Piping"), 0);
    Routing::ReuseNode* gaskets = piping->AddChild(UString("Gaskets"), 0);
    Routing::ReuseNode* hvac = root->AddChild(UString("HVAC"), 0);
    Routing::ReuseNode* hvacGaskets = hvac->AddChild(UString("Gaskets"), 0);
    Routing::ReuseNode* named = hvac->AddChild(UString("Seals"), 0, UString("SEAL-01"));
    // The path starts below the root, whose own name does not appear in it. Two nodes named
    // Gaskets are told apart by their parents.
    EXPECT_EQ(piping->GetIdentifier().str(), "Piping");
    EXPECT_EQ(gaskets->GetIdentifier().str(), "Piping/Gaskets");
    EXPECT_EQ(hvacGaskets->GetIdentifier().str(), "HVAC/Gaskets");
    // A given identifier stands in place of the whole path, so neither the parent HVAC nor the
    // name Seals shows in it.
    EXPECT_EQ(named->GetIdentifier().str(), "SEAL-01");

    EXPECT_EQ(piping->FindChildName(UString("gaskets")), gaskets);
    EXPECT_EQ(hvac->FindChildName(UString("HVAC")), hvac) << "the node itself counts";
    // Both branches hold a node named Gaskets; Piping was added first, so its child is reached
    // first. Code that needs the other one must start the search at HVAC.
    EXPECT_EQ(root->FindChildName(UString("Gaskets")), gaskets) << "the first, depth first";
    // The search covers the node and what lies below it. Seals hangs under HVAC, so a search from
    // Piping ends with a null pointer.
    EXPECT_EQ(piping->FindChildName(UString("Seals")), nullptr);

    auto* database = Routing::ReuseLibraryDatabase::Get();
    // Until a test sets them, there are no start nodes and the part root is the root of the
    // library.
    EXPECT_TRUE(database->GetDisciplineStartNodes().empty());
    EXPECT_EQ(database->GetPartRoot(), root);
    host.library().setDisciplineStartNodes({hvac, piping});
    host.library().setPartRoot(piping);
    // The start nodes come back in the order they were set, HVAC first, although Piping comes
    // first in the tree.
    EXPECT_EQ(database->GetDisciplineStartNodes(), (std::vector<Routing::ReuseNode*>{hvac, piping}));
    EXPECT_EQ(database->GetPartRoot(), piping);
}

// Identifiers stay unique where names collide: same-named siblings (in any letter case), names
// holding the separator, a path another node was given; a given identifier another node has is
// refused and the library stays as it was.
TEST_F(SpecificationTables, LibraryNodeIdentifiersNeverCollide) {
    Routing::ReuseNode* root = host.library().root();
    Routing::ReuseNode* piping = root->AddChild(UString("Piping"), 0);
    Routing::ReuseNode* gaskets = piping->AddChild(UString("Gaskets"), 0);
    // The order of these calls decides who gets a number. A node takes the plain path while it is
    // free, and a later sibling with the same name gets a suffix, so swapping two of them would
    // change the identifiers expected below.
    Routing::ReuseNode* gaskets2 = piping->AddChild(UString("Gaskets"), 0);
    Routing::ReuseNode* gaskets3 = piping->AddChild(UString("GASKETS"), 0);
    Routing::ReuseNode* rings = gaskets2->AddChild(UString("Rings"), 0);
    Routing::ReuseNode* slashed = piping->AddChild(UString("B/C"), 0);
    Routing::ReuseNode* slashedTop = root->AddChild(UString("Piping/B"), 0);
    Routing::ReuseNode* below = slashedTop->AddChild(UString("C"), 0);
    Routing::ReuseNode* escaped = piping->AddChild(UString("B\\/C"), 0);
    Routing::ReuseNode* hvac = root->AddChild(UString("HVAC"), 0);
    // The given identifier is the very path that the next node, Dampers, would have had by its
    // name.
    Routing::ReuseNode* seals = hvac->AddChild(UString("Seals"), 0, UString("HVAC/Dampers"));
    Routing::ReuseNode* dampers = hvac->AddChild(UString("Dampers"), 0);
    struct Case {
        Routing::ReuseNode* node;
        const char* identifier;
    };
    // A slash inside a name is written with a backslash before it, and a backslash is doubled.
    // Without that, B/C under Piping and C under Piping/B would both read Piping/B/C. The C++
    // literals double each backslash once more, so the six in the escaped row stand for three.
    // Rings carries the #2 of its parent, and Dampers gets #2 because Seals already holds its
    // path.
    const Case cases[] = {
        {gaskets, "Piping/Gaskets"},       {gaskets2, "Piping/Gaskets#2"}, {gaskets3, "Piping/GASKETS#3"},
        {rings, "Piping/Gaskets#2/Rings"}, {slashed, "Piping/B\\/C"},      {slashedTop, "Piping\\/B"},
        {below, "Piping\\/B/C"},           {escaped, "Piping/B\\\\\\/C"},  {seals, "HVAC/Dampers"},
        {dampers, "HVAC/Dampers#2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        EXPECT_EQ(c.node->GetIdentifier().str(), c.identifier);
        for (const Case& other : cases) {
            if (other.node != c.node) {
                // The comparison ignores letter case, because identifiers that differ only in case
                // count as the same one. That is why GASKETS carries #3 and not its bare path.
                EXPECT_NE(c.node->GetIdentifier().CompareNoCase(other.node->GetIdentifier()), 0);
            }
        }
    }

    // The four rows are an identifier given by hand, a numbered one, a path made from names, and
    // ROOT, which no call in this test handed out. Three of them differ in letter case from the
    // identifiers expected above, so the check for a taken one must ignore case.
    for (const char* taken : {"HVAC/Dampers", "hvac/dampers#2", "PIPING/Gaskets", "ROOT"}) {
        SCOPED_TRACE(taken);
        try {
            hvac->AddChild(UString("Louvres"), 0, UString(taken));
            // Reached only when AddChild returns normally; without this line a missing exception
            // would go unnoticed.
            ADD_FAILURE() << "a taken identifier was given";
        } catch (const Error::Exception& error) {
            // The message must quote the identifier as the caller spelled it, not as the library
            // stores it.
            EXPECT_NE(error.Message().find(taken), std::string::npos);
        }
        // The refused node must not stay behind as a child, so the identifier has to be checked
        // before the node is attached, or the attachment undone.
        EXPECT_EQ(hvac->GetChildren(), (std::vector<Routing::ReuseNode*>{seals, dampers}));
    }
}

TEST_F(SpecificationTables, SearchDataGatherEveryRowBelowInDictionaryOrder) {
    Routing::ReuseNode* root = host.library().root();
    Routing::ReuseNode* piping = root->AddChild(UString("Piping"), 0);
    Routing::ReuseNode* gaskets = piping->AddChild(UString("Gaskets"), 0);
    // NPS appears in both nodes and in two spellings, with the values 2, 4 and 2 again. That one
    // column tests the merging of names and the dropping of repeated values.
    piping->AddRow({{"NPS", Value(UString("2"))}, {"size", Value(2)}});
    gaskets->AddRow({{"nps", Value(UString("4"))}, {"_ID", Value(7)}, {"Rating", Value(150.0)}});
    gaskets->AddRow({{"NPS", Value(UString("2"))}, {"10_KEY", Value(1)}});

    Routing::ReuseSearchDatabase data;
    // The search starts at Piping, so its own row counts along with the two rows of Gaskets below
    // it.
    piping->GetSearchDatabase(data);
    std::vector<std::string> names;
    for (const auto& [name, values] : data)
        names.push_back(name.str());
    // Plain character codes would put 10_KEY before _ID and all capitals before small letters. The
    // expected order differs from that in its first two names, so a map with the default text
    // comparison would fail here.
    EXPECT_EQ(names, (std::vector<std::string>{"_ID", "10_KEY", "NPS", "Rating", "size"}))
        << "punctuation, digits, then letters without regard to case";
    // The key is a third spelling, used by neither row, and it must still find the merged entry.
    ASSERT_EQ(data[UString("Nps")].size(), 2u) << "one name in any letter case, each value once";

    Routing::ReuseSearchDatabase gathered{{UString("COLOUR"), {Value(UString("red"))}}};
    gaskets->GetSearchDatabase(gathered);
    // Gaskets brings _ID, 10_KEY, NPS and Rating, which with COLOUR makes five. The column size
    // belongs to Piping's row, and a search from Gaskets does not look upwards.
    EXPECT_EQ(gathered.size(), 5u) << "what the map held stays";
    EXPECT_EQ(gathered[UString("NPS")].size(), 2u);
}
