// The host services Instance Name Lookup stands on, as the library calls them: the lookup
// builder that holds the chosen name, the string characteristic written on a placed occurrence
// (refused for what cannot carry one, taken back by undo), and the part library's row search.
#include "control/hostsim.hpp"
#include "journal/Builder.hpp"
#include "library/ReuseLibrary.hpp"
#include "part/Undo.hpp"
#include "routing/InstanceNameLookupBuilder.hpp"
#include "routing/RouteManager.hpp"
#include "routing/StockData.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Velt;
using Routing::CharxMap;
using Value = Routing::RouteCharacteristicValue;

namespace {

std::string InstanceNameOf(tag_t object) {
    const CharxMap charx = Routing::AskObjectCharacteristics(object);
    const auto found = charx.find(UString("INSTANCE_NAME"));
    return found == charx.end() ? std::string("<none>") : found->second.GetUStringValue().str();
}

TEST(InstanceNameLookupHost, TheBuilderCommitsOnlyWithAChosenNameAndChangesNothing) {
    hostsim::Host host;
    auto* manager = JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager");
    EXPECT_EQ(manager->CreateInstanceNameLookupBuilder(NULL_TAG, nullptr), 1);
    tag_t made = NULL_TAG;
    ASSERT_EQ(manager->CreateInstanceNameLookupBuilder(host.model().part("work"), &made), 0);
    // The manager hands back a tag, not a pointer. The cast proves that the tag stands for the
    // expected builder class, and the assertion stops the test before the calls below dereference
    // a null pointer.
    auto* builder = dynamic_cast<Routing::InstanceNameLookupBuilder*>(TAG_ask_pointer_of_tag(made));
    ASSERT_NE(builder, nullptr);
    auto* builders = JAM::GetInterface<JAM::BuilderInterface>("Builder");
    tag_t committed = NULL_TAG;
    // This commit must come before a name is set. The refusal leaves the builder usable: the same
    // object takes a name below and then commits with status 0.
    EXPECT_EQ(builders->Commit(builder, &committed), ROUTE_ERR_NO_INSTANCE_NAME) << "no name chosen";
    EXPECT_FALSE(builder->SetBoundValue("instanceNameCombo", UI::FW::PropertyValue(3))) << "a text only";
    EXPECT_FALSE(builder->SetBoundValue("otherValue", UI::FW::PropertyValue(UString("PUMP-A"))));
    EXPECT_TRUE(builder->SetBoundValue("instanceNameCombo", UI::FW::PropertyValue(UString("PUMP-A"))));
    EXPECT_EQ(builder->GetInstanceNameCombo().str(), "PUMP-A");
    EXPECT_EQ(builders->Commit(builder, &committed), 0);
    // Success creates no object, so the output tag keeps the NULL_TAG it was given.
    EXPECT_EQ(committed, NULL_TAG);
    builders->Destroy(builder);
}

TEST(InstanceNameLookupHost, AStringCharacteristicIsWrittenOnlyWhereItCanBeAndUndoTakesItBack) {
    hostsim::Host host;
    const tag_t part = host.model().part("frame");
    const tag_t component = host.model().component(part);
    auto* characteristics = JAM::GetInterface<Routing::ICharacteristicInterface>("Routing.ICharacteristic");
    struct Case {
        const char* name;
        tag_t object;
        const char* title;
        const char* value;
        int status;
    };
    // Each row spoils one argument and keeps the others valid, so status 1 can be put down to that
    // argument. The offset of 1000 moves well past the few tags this fresh model has handed out.
    const Case refused[] = {
        {"a null tag", NULL_TAG, "INSTANCE_NAME", "PUMP-A", 1},
        {"a tag that names nothing", component + 1000, "INSTANCE_NAME", "PUMP-A", 1},
        {"no name", component, nullptr, "PUMP-A", 1},
        {"an empty name", component, "", "PUMP-A", 1},
        {"no value", component, "INSTANCE_NAME", nullptr, 1},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(characteristics->SetStringCharacteristic(c.object, c.title, c.value), c.status);
        EXPECT_EQ(InstanceNameOf(component), "<none>");
    }
    // Seeded before the mark, so undo must bring back "OLD" rather than remove the entry. The
    // title is in small letters to make the write match it without regard to case.
    host.stock().setCharacteristics(component, {{UString("instance_name"), Value(UString("OLD"))}});
    const int mark = UNDO_set_mark(UNDO_visible, "Name");
    // The "%s" would be changed if the value were used as a printf format; it has to come back as
    // the same two characters.
    EXPECT_EQ(characteristics->SetStringCharacteristic(component, "INSTANCE_NAME", "PUMP-%s"), 0);
    EXPECT_EQ(InstanceNameOf(component), "PUMP-%s") << "the entry in other letters takes the value";
    // One entry means the old value was replaced; a second entry under the capital title would
    // give 2.
    EXPECT_EQ(Routing::AskObjectCharacteristics(component).size(), 1u);
    UNDO_undo_to_mark(mark);
    EXPECT_EQ(InstanceNameOf(component), "OLD");
    UNDO_delete_mark(mark);
}

TEST(InstanceNameLookupHost, TheRowSearchTakesRowsHoldingEveryCriterionNodeFirstThenBelow) {
    hostsim::Host host;
    Routing::ReuseNode* root = host.library().root();
    root->AddRow(
        {{UString("PART_NUMBER"), Value(UString("7"))}, {UString("PART_NAME"), Value(UString("root"))}});
    Routing::ReuseNode* child = root->AddChild(UString("CHILD"), 0);
    // Here the number is an integer and its title is in small letters, so the criterion "7"
    // matches only if titles ignore case and numbers are compared by their text.
    child->AddRow({{UString("part_number"), Value(7)}, {UString("PART_NAME"), Value(UString("child"))}});
    child->AddChild(UString("GRANDCHILD"), 0)
        ->AddRow({{
                      UString("PART_NUMBER"),
                      Value(UString("7")),
                  },
                  {UString("KIND"), Value(UString("x"))},
                  {UString("PART_NAME"), Value(UString("grandchild"))}});
    root->AddRow(
        {{UString("PART_NUMBER"), Value(UString("8"))}, {UString("PART_NAME"), Value(UString("other"))}});
    struct Case {
        const char* name;
        CharxMap criteria;
        bool below;
        // PART_NAME values in the expected order; the vectors are compared whole, so a wrong order
        // fails as well as a wrong set.
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {"names in any letters, a number by its text",
         {{UString("Part_Number"), Value(UString("7"))}},
         true,
         {"root", "child", "grandchild"}},
        {"the node alone", {{UString("PART_NUMBER"), Value(UString("7"))}}, false, {"root"}},
        {"every criterion",
         {{UString("PART_NUMBER"), Value(UString("7"))}, {UString("KIND"), Value(UString("x"))}},
         true,
         {"grandchild"}},
        {"values compare exactly", {{UString("KIND"), Value(UString("X"))}}, true, {}},
        {"no criteria take every row", {}, false, {"root", "other"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list starts with one empty row to show that the search appends. With three matches
        // the call returns 3 while the list holds 4, which is why the names are collected from
        // index 1.
        Routing::CharxMapList rows{CharxMap{}};
        EXPECT_EQ(root->SearchChildren(c.criteria, rows, c.below), static_cast<int>(c.found.size()));
        std::vector<std::string> names;
        for (std::size_t i = 1; i < rows.size(); ++i)
            names.push_back(Routing::ReuseNode::GetPartName(rows[i]).str());
        EXPECT_EQ(names, c.found);
        EXPECT_TRUE(rows.front().empty()) << "the results are appended";
    }
}

} // namespace
