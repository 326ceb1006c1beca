// A specification's description and attribute relationships as values: filters set by title from
// a comma-separated text, their values joined again, and relationships named by their index in a
// list that closes up when one goes.
#include "control/hostsim.hpp"
#include "library/Specification.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Velt;
using Routing::AttributeRelationship;
using Value = Routing::RouteCharacteristicValue;

namespace {

// GoogleTest builds a new fixture object for each test, so a test starts with its own Host and
// nothing set up in one test reaches the next. The bodies here never name the host; holding it as
// a member keeps it alive while they run.
struct SpecificationRelationships : ::testing::Test {
    hostsim::Host host;
};

// Only the node identifier is set, so the relationship starts with no filters and a test can tell
// several apart by node alone.
AttributeRelationship On(const char* node) {
    AttributeRelationship relationship;
    relationship.SetLibraryNodeId(UString(node));
    return relationship;
}

// Titles come out in stored order and in the spelling the relationship holds, so a comparison
// catches a moved or respelled filter as well as a lost one.
std::vector<std::string> Titles(const AttributeRelationship& relationship) {
    std::vector<std::string> titles;
    for (const auto& filter : relationship.GetFilterData())
        titles.push_back(filter.first.str());
    return titles;
}

// Reads the identifiers in list order, which makes the index of a relationship visible: the second
// entry is what index 1 names.
std::vector<std::string> Nodes(const Routing::Specification& specification) {
    std::vector<std::string> nodes;
    for (const AttributeRelationship& relationship : specification.GetAttributeRelationships())
        nodes.push_back(relationship.GetLibraryNodeId().str());
    return nodes;
}

} // namespace

TEST_F(SpecificationRelationships, AFilterTakesTheValuesOfItsTextByType) {
    struct Case {
        const char* name;
        int type;
        const char* text;
        std::vector<Value> values;
        const char* joined;
    };
    // The last row builds its expected value from a text and a type together: "two" cannot be read
    // as a number, so the text is kept and the value still counts as Integer. The real 1.5 must
    // also join back without padding zeros.
    const Case cases[] = {
        {"one text", Value::String, "CS150", {Value(UString("CS150"))}, "CS150"},
        {"pieces trimmed, empty pieces dropped",
         Value::String,
         " A , B,,C ",
         {Value(UString("A")), Value(UString("B")), Value(UString("C"))},
         "A, B, C"},
        {"integers read as numbers", Value::Integer, "2, 4", {Value(2), Value(4)}, "2, 4"},
        {"reals read as numbers", Value::Real, "1.5", {Value(1.5)}, "1.5"},
        {"a text that is no number keeps the type",
         Value::Integer,
         "two",
         {Value(UString("two"), Value::Integer)},
         "two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AttributeRelationship relationship = On("Piping/Elbows");
        relationship.AddFilter(UString("NPS"), c.type, UString(c.text));
        // An ASSERT, because the lines below index entry 0 and would read past the end of an empty
        // list.
        ASSERT_EQ(relationship.GetFilterData().size(), 1u);
        EXPECT_EQ(relationship.GetFilterData()[0].first, UString("NPS"));
        EXPECT_EQ(relationship.GetFilterData()[0].second, c.values);
        // Joining uses a comma and one blank whatever the spacing of the input, so " A , B,,C "
        // comes back as "A, B, C" and not as it was typed.
        EXPECT_EQ(relationship.GetFilterDataAsCommaString(0).str(), c.joined);
    }
}

TEST_F(SpecificationRelationships, AFilterOfATitleAlreadyThereReplacesItsValuesWhereItStands) {
    AttributeRelationship relationship = On("Piping/Elbows");
    relationship.AddFilter(UString("NPS"), Value::String, UString("2"));
    relationship.AddFilter(UString("SCHEDULE"), Value::String, UString("40"));
    // The title matches "NPS" in another letter case. The filter keeps its first spelling and its
    // place before SCHEDULE, while the old value 2 gives way to 4 and 6 instead of joining them.
    relationship.AddFilter(UString("nps"), Value::String, UString("4,6"));
    EXPECT_EQ(Titles(relationship), (std::vector<std::string>{"NPS", "SCHEDULE"}));
    EXPECT_EQ(relationship.GetFilterDataAsCommaString(0).str(), "4, 6");

    // A text of no values takes the filter away; a title without a filter gains none from it.
    relationship.AddFilter(UString("Nps"), Value::String, UString(" , "));
    relationship.AddFilter(UString("MATERIAL"), Value::String, UString(""));
    // With NPS gone, SCHEDULE moves from index 1 to index 0, which is why the next line finds "40"
    // at 0. An index remembered from before the removal would now name nothing.
    EXPECT_EQ(Titles(relationship), (std::vector<std::string>{"SCHEDULE"}));
    EXPECT_EQ(relationship.GetFilterDataAsCommaString(0).str(), "40");
    EXPECT_EQ(relationship.GetFilterDataAsCommaString(1).str(), "") << "no filter at that index";
    EXPECT_EQ(relationship.GetFilterDataAsCommaString(-1).str(), "");
}

TEST_F(SpecificationRelationships, RemovalByIndexClosesTheListUpAndAnIndexOutsideChangesNothing) {
    Routing::Specification specification(UString("CS150"));
    specification.SetDescription(UString("Carbon steel\nclass 150\n"));
    for (const char* node : {"A", "B", "C"})
        specification.AddAttributeRelationship(On(node));
    // A full copy serves as the reference for the comparisons below, both for the refused calls
    // and for the real changes.
    const Routing::Specification before = specification;

    // Three relationships give the valid indexes 0 to 2, so 3 is the first one past the end.
    EXPECT_FALSE(specification.RemoveRelationship(3));
    EXPECT_FALSE(specification.RemoveRelationship(-1));
    EXPECT_FALSE(specification.UpdateRelationship(3, On("D")));
    // Comparing the whole value also shows a refused call that altered something before it
    // returned false.
    EXPECT_EQ(specification, before);

    EXPECT_TRUE(specification.RemoveRelationship(1));
    EXPECT_EQ(Nodes(specification), (std::vector<std::string>{"A", "C"}));
    // This is a copy, so the filter added next reaches the specification only through
    // UpdateRelationship.
    AttributeRelationship changed = specification.GetAttributeRelationships()[1];
    changed.AddFilter(UString("NPS"), Value::String, UString("2"));
    EXPECT_TRUE(specification.UpdateRelationship(1, changed));
    EXPECT_EQ(specification.GetAttributeRelationships()[1], changed) << "index 1 names C now";
    EXPECT_EQ(specification.GetDescription(), UString("Carbon steel\nclass 150\n"));
    // The reference copy still holds A, B and C without filters, so it must differ now.
    EXPECT_NE(specification, before);

    specification.ClearAttributeRelationships();
    EXPECT_TRUE(specification.GetAttributeRelationships().empty());
}

TEST_F(SpecificationRelationships, TrimTakesBlanksOffBothEndsOnly) {
    // The rows cover an empty text and one of blanks only, which both end as an empty text. In "
    // a b \t\n" the tab and line break go as well, while the blank between a and b stays.
    for (const auto& [text, trimmed] : std::vector<std::pair<std::string, std::string>>{
             {"  a b \t\n", "a b"}, {"", ""}, {" \n ", ""}, {"x", "x"}}) {
        UString value(text);
        EXPECT_EQ(value.trim().str(), trimmed) << '"' << text << '"';
    }
}
