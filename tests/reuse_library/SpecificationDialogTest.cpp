// The Specification dialog as a user works it: the part-library tree, relationships and their
// attribute filters, name and description, the specifications file check and the save at OK.
#include "RoutingUI_ReuseSpecificationRules.hpp"
#include "RoutingUI_Specification.hpp"
#include "base/Base.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "fixtures/DialogItems.hpp"
#include "library/ReuseLibrary.hpp"
#include "library/Specification.hpp"
#include "ui/blocks/Blocks.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Velt;
using Routing::AttributeRelationship;
using Value = Routing::RouteCharacteristicValue;

namespace {

// The same text names the scripted user's turn and the command that opens the dialog, so the two
// sides of Run must both use it for the script to meet its dialog.
constexpr const char* kSpecification = "Velt::RoutingUI::Specification";

// A relationship as text: its node, then each filter "TITLE=values".
std::string Show(const AttributeRelationship& relationship) {
    // For example, a node with an integer and a list filter reads "Piping/Elbows NPS=4
    // SCHEDULE=40, 80", while a relationship without filters reads as its node alone. A value list
    // keeps its own comma and blank, so the text is made for comparing whole and not for splitting
    // again.
    std::string text = relationship.GetLibraryNodeId().str();
    // The index is cast because the comma text is asked for by an int position while the filter
    // data counts in size_t. Position i must name the same filter in both calls, or a title would
    // be paired with another filter's values.
    for (std::size_t i = 0; i < relationship.GetFilterData().size(); ++i)
        text += " " + relationship.GetFilterData()[i].first.str() + "=" +
                relationship.GetFilterDataAsCommaString(static_cast<int>(i)).str();
    return text;
}

// One entry per relationship in the specification's own order, so an expected vector checks the
// order and the number of relationships as well as their content. A specification without
// relationships gives an empty vector.
std::vector<std::string> Show(const Routing::Specification& specification) {
    std::vector<std::string> shown;
    for (const AttributeRelationship& relationship : specification.GetAttributeRelationships())
        shown.push_back(Show(relationship));
    return shown;
}

// The cast is unchecked: the name must be that of a tree block, here "m_partLibrary" or
// "m_attributes". The tests ask for the tree inside the user's script, while the dialog is up, and
// do not keep the pointer beyond it.
ROUTE_EASYTL_app* Tree(const hostsim::Dialog& dialog, const char* attribute) {
    return static_cast<UICOMP_tree_control&>(dialog.child(attribute).component()).ask_easytl();
}

// The rows of a tree as "name|value", in the order added.
std::vector<std::string> Rows(ROUTE_EASYTL_app* tree) {
    // A row with no texts, or with a name but no second text, gets an empty part instead of being
    // read past its end. "Piping|" therefore stands both for an empty value column and for a
    // missing one.
    std::vector<std::string> rows;
    for (const auto& node : tree->Nodes()) {
        const std::vector<UString> texts = tree->ShownTexts(node.object);
        rows.push_back((texts.empty() ? "" : texts[0].str()) + "|" +
                       (texts.size() > 1 ? texts[1].str() : ""));
    }
    return rows;
}

// The search stops at the first match in the order the rows were added. The library tree holds two
// rows called "Elbows", so that name answers the one below Piping; a test that needs the other has
// to walk the nodes itself.
tag_t RowNamed(ROUTE_EASYTL_app* tree, const std::string& name) {
    for (const auto& node : tree->Nodes()) {
        const std::vector<UString> texts = tree->ShownTexts(node.object);
        if (!texts.empty() && texts[0].str() == name)
            return node.object;
    }
    // ADD_FAILURE is used because the fatal GoogleTest macros return without a value and cannot
    // stand in a function that returns one. The test therefore goes on with NULL_TAG after the
    // failure is recorded.
    ADD_FAILURE() << "no row " << name;
    return NULL_TAG;
}

// Clicks the part-library row of the name, presses Add Relationship and answers the attribute tree.
ROUTE_EASYTL_app* AddRelationshipOn(const hostsim::Dialog& dialog, const char* name) {
    // The click has to come before the press, since Add Relationship takes its node from the
    // selected library row. The attribute tree answered is the one filled for the new
    // relationship, which the dialog has selected by then.
    ROUTE_EASYTL_app* library = Tree(dialog, "m_partLibrary");
    library->Click(RowNamed(library, name), false);
    dialog.child("m_addNewRel").press();
    return Tree(dialog, "m_attributes");
}

// The lines are numbered by their place in the list, so after a delete "Relationship 2" can be a
// different relationship than before. These texts show how many relationships the node has, and
// the filters must be looked at to tell which is which.
std::vector<std::string> Lines(const hostsim::Dialog& dialog) {
    std::vector<std::string> lines;
    for (const UString& line :
         static_cast<UICOMP_list_box&>(dialog.child("m_relationshipsList").component()).GetListItems())
        lines.push_back(line.str());
    return lines;
}

// "Steam" with a relationship without filters on each node, in order.
Routing::Specification WithRelationshipsOn(const std::vector<const char*>& nodes) {
    // The name makes the dialog treat the specification as an existing one. A node given twice
    // yields two separate relationships, which the delete tests rely on.
    Routing::Specification specification(UString("Steam"));
    for (const char* node : nodes) {
        AttributeRelationship relationship;
        relationship.SetLibraryNodeId(UString(node));
        specification.AddAttributeRelationship(relationship);
    }
    return specification;
}

// Each test gets a fresh host with the small part library built in SetUp. Tests act through Run
// and then look at the specification they passed in, at the host's messages or at its record of
// saves.
struct SpecificationDialog : ::testing::Test {
    hostsim::Host host;
    // Raw pointers as AddChild answers them; the fixture does not delete them. Tests that call
    // host.reset() call SetUp() right after it, which builds the library anew and points these at
    // the new nodes.
    Routing::ReuseNode* piping = nullptr;
    Routing::ReuseNode* elbows = nullptr;
    Routing::ReuseNode* hvac = nullptr;

    // The tree is Piping with Elbows and Tees, and HVAC with Ducts and another Elbows. The
    // expected row lists, attribute lists and node identifiers in the tests below all follow from
    // it, so an added node or attribute changes many of them.
    void SetUp() override {
        Routing::ReuseNode* root = host.library().root();
        piping = root->AddChild(UString("Piping"), 0);
        elbows = piping->AddChild(UString("Elbows"), 0);
        // Two rows give each attribute two known values: 2 and 4 for NPS, "40" and "80" for
        // SCHEDULE. NPS is stored as an integer and SCHEDULE as text, and the tests on value types
        // depend on that difference.
        elbows->AddRow({{UString("NPS"), Value(2)}, {UString("SCHEDULE"), Value(UString("40"))}});
        elbows->AddRow({{UString("NPS"), Value(4)}, {UString("SCHEDULE"), Value(UString("80"))}});
        Routing::ReuseNode* tees = piping->AddChild(UString("Tees"), 0);
        tees->AddRow({{UString("NPS"), Value(6)}, {UString("MATERIAL"), Value(UString("CS"))}});
        hvac = root->AddChild(UString("HVAC"), 0);
        Routing::ReuseNode* ducts = hvac->AddChild(UString("Ducts"), 0);
        ducts->AddRow({{UString("WIDTH"), Value(300.0)}});
        // A second node named like the first keeps its own identifier; the name names the first.
        hvac->AddChild(UString("Elbows"), 0)->AddRow({{UString("ANGLE"), Value(90)}});
        // The order given here is the order of the disciplines in the dialog's tree: Piping with
        // its children first, then HVAC.
        host.library().setDisciplineStartNodes({piping, hvac});
    }

    // Runs the dialog on the specification with the user's acts, then the press.
    int Run(Routing::Specification& specification, std::function<void(hostsim::Dialog&)> acts,
            hostsim::Press press = hostsim::Press::Cancel) {
        // The script is queued before the command is created, because the dialog runs and closes
        // within createCommand. The acts and the press are captured by copy, while whatever the
        // acts themselves refer to belongs to the test, which is still waiting in this call.
        host.user().next(kSpecification, [acts, press](hostsim::Dialog& dialog) {
            acts(dialog);
            return press;
        });
        // The dialog gets the address of the caller's object and works on it directly.
        // Relationships and filters changed in the script are therefore in the specification after
        // the call, even with the default Cancel; name and description are checked after an OK or
        // an Apply. The answer is the command's, -2 for an accepted OK.
        return host.framework().createCommand(kSpecification, nullptr, &specification);
    }
};

} // namespace

TEST_F(SpecificationDialog, TheLibraryTreeShowsTheTopRowAndEveryDisciplineDepthFirst) {
    Routing::Specification specification;
    Run(specification, [&](hostsim::Dialog& dialog) {
        ROUTE_EASYTL_app* library = Tree(dialog, "m_partLibrary");
        // Both Elbows rows appear, each after the other children of its own discipline. The value
        // part is empty throughout, as library rows carry a name and no value.
        EXPECT_EQ(Rows(library), (std::vector<std::string>{"Routing Part Library|", "Piping|", "Elbows|",
                                                           "Tees|", "HVAC|", "Ducts|", "Elbows|"}));
        // Each row below its parent: the top row holds the disciplines.
        const auto& nodes = library->Nodes();
        // The indices follow the row list above: 0 is the top row, 1 Piping, 2 Elbows and 4 HVAC.
        // Comparing parents is needed because the flat list of names would look the same if the
        // rows were nested wrongly.
        EXPECT_EQ(nodes[1].parent, nodes[0].object);
        EXPECT_EQ(nodes[2].parent, nodes[1].object);
        EXPECT_EQ(nodes[4].parent, nodes[0].object);
        EXPECT_EQ(library->LastMadeVisible(), nodes[0].object);
        // No library row is selected yet, so there is no relationship that could take a value, and
        // both the attribute tree and the value field have to be closed to input.
        EXPECT_FALSE(dialog.child("m_attributes").component().ask_sensitivity());
        EXPECT_FALSE(dialog.child("m_charxCombo").component().ask_sensitivity());
        EXPECT_TRUE(dialog.child("m_specName").component().ask_sensitivity()) << "a new one is named here";
        EXPECT_EQ(Rows(Tree(dialog, "m_attributes")), std::vector<std::string>{});
    });
}

TEST_F(SpecificationDialog, RelationshipsOfTheTopRowCarryTheLibraryRootIdentifier) {
    Routing::Specification specification;
    Run(specification, [&](hostsim::Dialog& dialog) {
        ROUTE_EASYTL_app* library = Tree(dialog, "m_partLibrary");
        library->Click(RowNamed(library, "Routing Part Library"), false);
        // The top row merges every discipline's attributes.
        EXPECT_EQ(Lines(dialog), std::vector<std::string>{}) << "no relationship yet";
        dialog.child("m_addNewRel").press();
        // NPS belongs to both Elbows and Tees but gets a single row. The merged titles come in
        // alphabetical order; in the order of the library they would begin with NPS and SCHEDULE.
        EXPECT_EQ(Rows(Tree(dialog, "m_attributes")),
                  (std::vector<std::string>{"ANGLE|", "MATERIAL|", "NPS|", "SCHEDULE|", "WIDTH|"}));
        EXPECT_EQ(Lines(dialog), std::vector<std::string>{"Relationship 1"});
    });
    // The top row is not a library node with a path such as "Piping/Elbows", so its relationships
    // carry this fixed identifier. The row's shown name, "Routing Part Library", must not end up
    // in the specification.
    EXPECT_EQ(Show(specification), std::vector<std::string>{"ROUTING_PART_LIBRARY_ROOT_ID"});
}

TEST_F(SpecificationDialog, AValueChosenOrTypedBecomesTheSelectedRelationshipsFilter) {
    Routing::Specification specification;
    Run(specification, [&](hostsim::Dialog& dialog) {
        // The new relationship is selected as soon as it is added, so the clicks and edits that
        // follow write to it without a line being chosen in the list first.
        ROUTE_EASYTL_app* attributes = AddRelationshipOn(dialog, "Elbows");
        EXPECT_EQ(Rows(attributes), (std::vector<std::string>{"NPS|", "SCHEDULE|"}));
        EXPECT_TRUE(dialog.child("m_attributes").component().ask_sensitivity());

        // The value field offers the row's value (none yet) and the values the library knows.
        attributes->Click(RowNamed(attributes, "NPS"), false);
        auto& field = static_cast<UICOMP_string&>(dialog.child("m_charxCombo").component());
        EXPECT_TRUE(field.ask_sensitivity());
        // The row's own value is empty here and so is the empty choice, and the two give a single
        // entry in front of the known values 2 and 4.
        EXPECT_EQ(field.ask_entries()->ask_entries(),
                  (std::vector<UString>{UString(""), UString("2"), UString("4")}));
        UString title;
        UI::FW::AskStringProperty(&field, "Title", &title);
        EXPECT_EQ(title, UString("NPS"));
        dialog.child("m_charxCombo").chooseText("4");
        EXPECT_EQ(Rows(attributes), (std::vector<std::string>{"NPS|4", "SCHEDULE|"}));

        // Chosen again, the row's value comes first, then the empty choice.
        attributes->Click(RowNamed(attributes, "SCHEDULE"), false);
        // The click on another row in between makes the click on NPS a new selection, which is
        // when the field's entries are built again with the value chosen meanwhile.
        attributes->Click(RowNamed(attributes, "NPS"), false);
        // The 4 appears twice on purpose: once as the row's present value at the front, and once
        // among the known values. The empty entry between them lets the user clear the filter.
        EXPECT_EQ(field.ask_entries()->ask_entries(),
                  (std::vector<UString>{UString("4"), UString(""), UString("2"), UString("4")}));

        // Typed into the value column: a comma-separated text.
        EXPECT_TRUE(attributes->EditLabel(RowNamed(attributes, "SCHEDULE"), 1, "40, 80"));
        EXPECT_FALSE(attributes->EditLabel(RowNamed(attributes, "SCHEDULE"), 0, "RENAMED"))
            << "only the value column is edited";
    });
    // The script ended with Cancel, and the filters are still in the specification because values
    // are written to it as they are entered. "40, 80" is one filter on SCHEDULE with its values
    // shown as comma text.
    EXPECT_EQ(Show(specification), std::vector<std::string>{"Piping/Elbows NPS=4 SCHEDULE=40, 80"});
    // The text "4" from the field became the integer 4, because the library's NPS values are
    // integers. Comparing the stored Value matters here, since the text form in the check above
    // would look the same for a string "4".
    ASSERT_EQ(specification.GetAttributeRelationships()[0].GetFilterData()[0].second,
              std::vector<Value>{Value(4)})
        << "the value takes the type of the attribute's known values";
}

TEST_F(SpecificationDialog, SelectingANodeLoadsItsFirstRelationshipAndTheNameNamesTheFirstNodeOfIt) {
    Routing::Specification specification(UString("Steam"));
    AttributeRelationship first;
    // The identifier is written differently from the library's "Piping/Elbows" and still has to be
    // found for that row, together with the second relationship that uses the library's own
    // letters.
    first.SetLibraryNodeId(UString("piping/ELBOWS")); // the identifier's letter case does not count
    first.AddFilter(UString("nps"), Value::Integer, UString("2"));
    first.AddFilter(UString("GONE"), Value::String, UString("x"));
    // This relationship on another node sits between the two on Elbows. The list's second line
    // therefore stands for index 2 in the specification and not 1, so a line number used directly
    // as an index would load the wrong relationship.
    AttributeRelationship other;
    other.SetLibraryNodeId(UString("HVAC/Ducts"));
    AttributeRelationship second;
    second.SetLibraryNodeId(UString("Piping/Elbows"));
    second.AddFilter(UString("SCHEDULE"), Value::String, UString("80"));
    for (const auto& relationship : {first, other, second})
        specification.AddAttributeRelationship(relationship);

    Run(specification, [&](hostsim::Dialog& dialog) {
        ROUTE_EASYTL_app* library = Tree(dialog, "m_partLibrary");
        ROUTE_EASYTL_app* attributes = Tree(dialog, "m_attributes");
        // The second "Elbows" row is named like the first: it shows the first node's.
        for (const auto& node : library->Nodes()) {
            if (library->ShownTexts(node.object)[0] == UString("Elbows"))
                library->Click(node.object, false);
        }
        EXPECT_EQ(Lines(dialog), (std::vector<std::string>{"Relationship 1", "Relationship 2"}));
        auto& list = static_cast<UICOMP_list_box&>(dialog.child("m_relationshipsList").component());
        // Nobody has chosen a line yet: loading the node selects its first relationship by itself,
        // and the attribute rows checked next are that relationship's.
        EXPECT_EQ(list.GetSelectedIndices(), std::vector<int>{0});
        // A filter shows on its attribute's row under its own title; a filter whose attribute
        // the node does not have is not shown.
        EXPECT_EQ(Rows(attributes), (std::vector<std::string>{"nps|2", "SCHEDULE|"}));
        dialog.child("m_relationshipsList").selectLine(1);
        // The row is called "NPS" again, as this relationship has no filter with the spelling
        // "nps". A title taken from one relationship's filter must not remain when another is
        // loaded.
        EXPECT_EQ(Rows(attributes), (std::vector<std::string>{"NPS|", "SCHEDULE|80"}));

        // Tees does have attributes, NPS and MATERIAL, but no relationship in this specification.
        // Its attribute rows stay away until one is added, so no value can be entered that would
        // belong to nothing.
        library->Click(RowNamed(library, "Tees"), false);
        EXPECT_EQ(Lines(dialog), std::vector<std::string>{});
        EXPECT_EQ(Rows(attributes), std::vector<std::string>{}) << "nothing to show until a relationship";
    });
}

TEST_F(SpecificationDialog, AfterADeleteEveryRowStillNamesItsOwnRelationship) {
    Routing::Specification specification =
        WithRelationshipsOn({"Piping/Elbows", "HVAC/Ducts", "Piping/Elbows", "Piping/Elbows"});
    Run(specification, [&](hostsim::Dialog& dialog) {
        ROUTE_EASYTL_app* library = Tree(dialog, "m_partLibrary");
        ROUTE_EASYTL_app* attributes = Tree(dialog, "m_attributes");
        library->Click(RowNamed(library, "Elbows"), false);
        ASSERT_EQ(Lines(dialog),
                  (std::vector<std::string>{"Relationship 1", "Relationship 2", "Relationship 3"}));
        dialog.child("m_relationshipsList").selectLine(1);
        EXPECT_TRUE(dialog.child("m_relationshipsList").deleteLines());
        EXPECT_EQ(Lines(dialog), (std::vector<std::string>{"Relationship 1", "Relationship 2"}));

        // The row after the deleted one is the last relationship, now at index 2.
        dialog.child("m_relationshipsList").selectLine(1);
        attributes->Click(RowNamed(attributes, "NPS"), false);
        dialog.child("m_charxCombo").chooseText("2");
        dialog.child("m_relationshipsList").selectLine(0);
        EXPECT_TRUE(attributes->EditLabel(RowNamed(attributes, "SCHEDULE"), 1, "40"));

        // The last row alone: the host takes its line away.
        dialog.child("m_relationshipsList").selectLine(1);
        // This removes the relationship now at index 2, the one given NPS=2. Had the line kept its
        // old index 3, the delete would point behind the last relationship.
        EXPECT_TRUE(dialog.child("m_relationshipsList").deleteLines());
        EXPECT_EQ(Lines(dialog), std::vector<std::string>{"Relationship 1"});
        dialog.child("m_relationshipsList").selectLine(0);
        EXPECT_TRUE(dialog.child("m_relationshipsList").deleteLines());
        EXPECT_EQ(Lines(dialog), std::vector<std::string>{});
    });
    // Ducts is left without any filter, which shows that neither an edit nor a delete in the
    // script reached it through a stale index.
    EXPECT_EQ(Show(specification), std::vector<std::string>{"HVAC/Ducts"});
}

// Here the delete takes the first relationship, so the others move down by one: Ducts from index 1
// to 0 and the remaining Elbows from 2 to 1.
TEST_F(SpecificationDialog, DeletingOneOfSeveralKeepsTheOthersFilters) {
    Routing::Specification specification =
        WithRelationshipsOn({"Piping/Elbows", "HVAC/Ducts", "Piping/Elbows"});
    Run(specification, [&](hostsim::Dialog& dialog) {
        ROUTE_EASYTL_app* library = Tree(dialog, "m_partLibrary");
        ROUTE_EASYTL_app* attributes = Tree(dialog, "m_attributes");
        library->Click(RowNamed(library, "Elbows"), false);
        dialog.child("m_relationshipsList").selectLine(0);
        EXPECT_TRUE(dialog.child("m_relationshipsList").deleteLines());
        dialog.child("m_relationshipsList").selectLine(0);
        EXPECT_TRUE(attributes->EditLabel(RowNamed(attributes, "NPS"), 1, "4"));
    });
    EXPECT_EQ(Show(specification), (std::vector<std::string>{"HVAC/Ducts", "Piping/Elbows NPS=4"}));
}

// Run once with a single relationship and once with two on the same node, because the list is
// empty after the delete in the first case and still has a line in the second. The attribute rows
// must go away in both.
TEST_F(SpecificationDialog, AfterADeleteTheDeletedRelationshipsValuesAreNoLongerOffered) {
    for (const std::vector<const char*>& nodes :
         {std::vector<const char*>{"Piping/Elbows"},
          std::vector<const char*>{"Piping/Elbows", "Piping/Elbows"}}) {
        SCOPED_TRACE(nodes.size());
        Routing::Specification specification = WithRelationshipsOn(nodes);
        Run(specification, [&](hostsim::Dialog& dialog) {
            ROUTE_EASYTL_app* library = Tree(dialog, "m_partLibrary");
            ROUTE_EASYTL_app* attributes = Tree(dialog, "m_attributes");
            library->Click(RowNamed(library, "Elbows"), false);
            attributes->Click(RowNamed(attributes, "NPS"), false);
            dialog.child("m_charxCombo").chooseText("2");
            ASSERT_EQ(Rows(attributes), (std::vector<std::string>{"NPS|2", "SCHEDULE|"}));
            dialog.child("m_relationshipsList").selectLine(0);
            EXPECT_TRUE(dialog.child("m_relationshipsList").deleteLines());

            // Nothing is left that would take a value for the relationship that is gone.
            EXPECT_EQ(Rows(attributes), std::vector<std::string>{});
            // Clearing the rows is not enough: the tree and the value field must also be closed,
            // and the field keeps just the empty entry. Otherwise a value such as the 2 chosen
            // before the delete could still be picked with no relationship selected.
            EXPECT_FALSE(dialog.child("m_attributes").component().ask_sensitivity());
            auto& field = static_cast<UICOMP_string&>(dialog.child("m_charxCombo").component());
            EXPECT_FALSE(field.ask_sensitivity());
            EXPECT_EQ(field.ask_entries()->ask_entries(), std::vector<UString>{UString("")});

            // A remaining row chosen shows its own relationship again.
            if (nodes.size() > 1) {
                // After a delete no remaining line is loaded by itself; the user has to choose
                // one. The rows then come without values, as the 2 was given to the deleted
                // relationship and not to this one.
                dialog.child("m_relationshipsList").selectLine(0);
                EXPECT_EQ(Rows(attributes), (std::vector<std::string>{"NPS|", "SCHEDULE|"}));
                EXPECT_TRUE(dialog.child("m_attributes").component().ask_sensitivity());
            }
        });
        // The expected vector repeats the node once less than it was put in: with one relationship
        // it is empty, with two it holds a single "Piping/Elbows" without filters.
        EXPECT_EQ(Show(specification), std::vector<std::string>(nodes.size() - 1, "Piping/Elbows"));
    }
}

TEST_F(SpecificationDialog, AnAttributeWithoutKnownValuesTakesItsValueAsText) {
    // The node is added before Run because the dialog fills its library tree while opening, and
    // the click needs the row to be there.
    Routing::ReuseNode* bare = piping->AddChild(UString("Bare"), 0);
    // NoValue gives the node an attribute titled NPS without giving it a known value. There is
    // thus a row to edit, but no value whose type the typed text could take.
    bare->AddRow({{UString("NPS"), Value(UString(""), Value::NoValue)}});
    Routing::Specification specification;
    Run(specification, [&](hostsim::Dialog& dialog) {
        ROUTE_EASYTL_app* attributes = AddRelationshipOn(dialog, "Bare");
        EXPECT_TRUE(attributes->EditLabel(RowNamed(attributes, "NPS"), 1, "12"));
    });
    ASSERT_EQ(Show(specification), std::vector<std::string>{"Piping/Bare NPS=12"});
    // The text "12" stays a string here, while "4" typed for the NPS of Elbows becomes an integer.
    // The type comes from the known values of the selected node's attribute and not from how the
    // text looks.
    EXPECT_EQ(specification.GetAttributeRelationships()[0].GetFilterData()[0].second,
              std::vector<Value>{Value(UString("12"))});
}

TEST_F(SpecificationDialog, UpdateHandlesEveryChangeOfOneRefreshInOrder) {
    Routing::Specification specification;
    Run(specification, [&](hostsim::Dialog& dialog) {
        ROUTE_EASYTL_app* attributes = AddRelationshipOn(dialog, "Elbows");
        attributes->Click(RowNamed(attributes, "NPS"), false);
        // The value chosen and Add Relationship pressed in one refresh: the value goes to the
        // relationship selected before the new one is added.
        host.framework().together([&] {
            dialog.child("m_charxCombo").chooseText("2");
            dialog.child("m_addNewRel").press();
        });
        EXPECT_EQ(Lines(dialog), (std::vector<std::string>{"Relationship 1", "Relationship 2"}));
    });
    EXPECT_EQ(Show(specification), (std::vector<std::string>{"Piping/Elbows NPS=2", "Piping/Elbows"}));
}

TEST_F(SpecificationDialog, AllSixChangesOfOneRefreshAreHandledInTheirOrder) {
    // What each dialog opened on the specification found in it when it opened.
    std::vector<std::string> opened;
    for (const char* className : {"Velt::RoutingUI::CompatTable", "Velt::RoutingUI::GenericPostPlacement"}) {
        host.user().standIn(className, [&opened, className](void* options, void* data) {
            std::string seen = std::string(className) + (options ? " with options:" : ":");
            // The data is the specification being edited itself, so the text shows its state at
            // the moment this dialog opens. Changes handled later in the same refresh would be
            // missing from it.
            for (const std::string& relationship : Show(*static_cast<Routing::Specification*>(data)))
                seen += " [" + relationship + "]";
            opened.push_back(seen);
            // The value an accepted OK gives, so the Specification dialog sees each of these
            // dialogs as confirmed.
            return -2;
        });
    }
    Routing::Specification specification;
    Run(specification, [&](hostsim::Dialog& dialog) {
        ROUTE_EASYTL_app* attributes = AddRelationshipOn(dialog, "Elbows");
        attributes->Click(RowNamed(attributes, "NPS"), false);
        host.framework().together([&] {
            dialog.child("m_charxCombo").chooseText("4");
            dialog.child("m_addNewRel").press();
            dialog.child("m_relationshipsList").selectLine(0);
            for (const char* button : {"m_connCompatTable", "m_branchCompatTable", "m_postPlacement"})
                dialog.child(button).press();
        });
        EXPECT_EQ(Lines(dialog), (std::vector<std::string>{"Relationship 1", "Relationship 2"}));
    });
    // Both the chosen 4 and the added relationship are there in each text, so they were handled
    // before any of the three dialogs opened. The two compatibility tables get options and the
    // post placement gets none, which the prefix records.
    const std::string both = ": [Piping/Elbows NPS=4] [Piping/Elbows]";
    EXPECT_EQ(opened, (std::vector<std::string>{"Velt::RoutingUI::CompatTable with options" + both,
                                                "Velt::RoutingUI::CompatTable with options" + both,
                                                "Velt::RoutingUI::GenericPostPlacement" + both}));
}

TEST_F(SpecificationDialog, WithoutASpecificationTheDialogDoesNotOpenAtAnyCheckingLevel) {
    // Level 0 and level 1 stop the dialog in different ways: at 0 the dialog's own check raises
    // its error code and message, and above it the assertion comes first. Both must raise an
    // Error::Exception with the same stem.
    for (const int level : {0, 1}) {
        SCOPED_TRACE(level);
        host.setCheckingLevel(level);
        try {
            host.framework().createCommand(kSpecification, nullptr, nullptr);
            ADD_FAILURE() << "opened";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Stem(), "RoutingUI_Specification");
            if (level == 0) {
                EXPECT_EQ(e.Code(), ROUTE_ERR_SPEC_DIALOG_WITHOUT_DATA);
                EXPECT_EQ(e.Message(), "The Specification dialog needs the specification it edits.");
            } else {
                EXPECT_EQ(e.Code(), ERROR_ASSERTION_CODE);
            }
        }
        // A dialog stopped while opening must leave nothing behind, so no dialog may be counted as
        // open and all memory taken from the host must have been given back.
        EXPECT_EQ(host.framework().openDialogs(), 0u);
        EXPECT_EQ(host.memory().outstanding(), 0u);
    }
}

// --- Name, description and the specifications file ------------------------------------------------

TEST_F(SpecificationDialog, ANewNameMustBeGivenAndFreeWhereAnExistingOneIsSavedUnderItsOwn) {
    // A null typed marks an existing specification, whose name field cannot be edited. A null
    // refusal marks a case that is saved, and saved is then the name to look for.
    struct Case {
        const char* name;
        const char* given;   // the specification's name when the dialog opens
        const char* typed;   // typed into the name field (a new specification only)
        const char* refusal; // the message, or null when saved
        const char* saved;   // the name saved under
    };
    const Case cases[] = {
        {"new, no name", "", "", "A specification must have a name.", nullptr},
        {"new, a name in use in other letters", "", "steam",
         "The specification name must be unique. A specification with this name already exists.", nullptr},
        {"new, the reserved name", "", "NONE",
         "The specification name must be unique. A specification with this name already exists.", nullptr},
        {"new, a free name", "", "Chilled Water", nullptr, "Chilled Water"},
        {"existing, its own name in use", "Steam", nullptr, nullptr, "Steam"},
        {"existing, a name the file lacks", "Glycol", nullptr, nullptr, "Glycol"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages and saves pile up in the host, and the checks below count them from zero. The
        // reset also empties the library, so SetUp has to build it again before the dialog opens.
        host.reset();
        SetUp();
        // This makes "Steam" a name in use: the new "steam" is refused although its letters differ
        // in case, while the existing "Steam" is saved under its own name without the uniqueness
        // check stopping it.
        host.library().addSpecification(Routing::Specification(UString("Steam")));
        Routing::Specification specification(UString(c.given));
        // Starts as a value other than 0, so a saved case cannot pass if the script was never run.
        int refusal = -1;
        Run(specification, [&](hostsim::Dialog& dialog) {
            if (c.typed)
                dialog.child("m_specName").typeText(c.typed);
            else
                EXPECT_FALSE(dialog.child("m_specName").component().ask_sensitivity())
                    << "an existing name is shown, not edited";
            // OK cannot be pressed without a name; the dialog's Apply still refuses one.
            EXPECT_EQ(dialog.okay(), std::string(c.typed ? c.typed : c.given) != "");
            // Apply is called directly because the unnamed case cannot get there through OK. Run
            // ends with Cancel, so the single save expected below comes from this call.
            refusal = dialog.component().on_apply();
        });
        if (c.refusal) {
            EXPECT_EQ(refusal, ROUTE_ERR_SPECIFICATION_NAME);
            ASSERT_EQ(host.messages().all().size(), 1u);
            EXPECT_EQ(host.messages().all()[0].kind, "framework error");
            EXPECT_EQ(host.messages().all()[0].shown, c.refusal);
            EXPECT_TRUE(host.messages().all()[0].flag);
            EXPECT_EQ(host.library().specificationSaves(), std::vector<std::string>{});
        } else {
            EXPECT_EQ(refusal, 0);
            EXPECT_TRUE(host.messages().all().empty());
            // An existing specification is recorded as "add" too, also when the file already holds
            // that name. Exactly one entry is expected, so a second save in the same Apply would
            // show.
            EXPECT_EQ(host.library().specificationSaves(),
                      std::vector<std::string>{std::string("add ") + c.saved});
            ASSERT_NE(host.library().specification(c.saved), nullptr);
            EXPECT_EQ(host.library().specification(c.saved)->GetName(), UString(c.saved));
        }
    }
}

TEST_F(SpecificationDialog, TheDescriptionIsSplitAtItsLineBreaksAndSavedWithOneAfterEachLine) {
    Routing::Specification specification(UString("Steam"));
    // The three cases in one text: a plain first line, a line with leading blanks that must stay,
    // and a last part without a break whose trailing blanks are cut.
    specification.SetDescription(UString("High pressure\n  class 300\nsteam lines  "));
    host.library().addSpecification(specification);
    Run(
        specification,
        [&](hostsim::Dialog& dialog) {
            auto& field = static_cast<UICOMP_multiline_string&>(dialog.child("m_description").component());
            EXPECT_EQ(field.GetValue(),
                      (std::vector<UString>{UString("High pressure"), UString("  class 300"),
                                            UString("steam lines")}))
                << "only the text after the last line break is trimmed";
            // An empty line in the middle and a blank at the end of the last line are typed to see
            // that saving keeps both.
            dialog.child("m_description").typeLines({"High pressure", "", "class 300 "});
        },
        hostsim::Press::Ok);
    // The dialog writes a break after each line, the last one included, which gives "class 300 " a
    // break behind its blank. That blank therefore survives the next opening, where trimming
    // touches just the text after the last break.
    EXPECT_EQ(specification.GetDescription(), UString("High pressure\n\nclass 300 \n"));
    ASSERT_NE(host.library().specification("Steam"), nullptr);
    EXPECT_EQ(host.library().specification("Steam")->GetDescription(), specification.GetDescription());

    // Saved with its line breaks, it opens again as the lines typed, and saves again unchanged:
    // the break after the last line starts no empty line.
    Routing::Specification reopened = *host.library().specification("Steam");
    // The copy is opened and confirmed without a change. A break at the end taken as the start of
    // a fourth, empty line would add one more break with each save.
    Run(
        reopened,
        [&](hostsim::Dialog& dialog) {
            auto& field = static_cast<UICOMP_multiline_string&>(dialog.child("m_description").component());
            EXPECT_EQ(field.GetValue(),
                      (std::vector<UString>{UString("High pressure"), UString(""), UString("class 300 ")}));
        },
        hostsim::Press::Ok);
    EXPECT_EQ(reopened.GetDescription(), UString("High pressure\n\nclass 300 \n"));

    // No lines: the empty description.
    Routing::Specification bare;
    // The name is typed because OK is not allowed without one; the description field is left
    // alone.
    Run(
        bare, [&](hostsim::Dialog& dialog) { dialog.child("m_specName").typeText("Bare"); },
        hostsim::Press::Ok);
    EXPECT_EQ(bare.GetDescription(), UString(""));
}

TEST_F(SpecificationDialog, AFileThatCannotBeWrittenIsToldAndTheDialogStaysUp) {
    using Access = host::SpecificationsFileState::Access;
    struct Case {
        const char* name;
        Access access;
        int scripted; // a status the check answers instead, 0 for none
        const char* told;
    };
    // The third case leaves the file writable and lets the check answer 7 instead. A status that
    // is neither of the two known reasons is not told to the user, and the dialog opens as usual.
    const Case cases[] = {
        {"write protected", Access::WriteProtected, 0,
         "The specification XML file is write protected. Write access must be granted to save "
         "specifications."},
        {"missing", Access::Missing, 0,
         "The specification XML file cannot be found. Ensure the appview configuration is correct."},
        {"another reason", Access::Writable, 7, nullptr},
        {"writable", Access::Writable, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.reset();
        SetUp();
        host.library().setSpecificationFileAccess(c.access);
        // The failure must be set before Run, as the dialog asks whether the file can be written
        // while it opens and not at the first save.
        if (c.scripted)
            host.failures().failNext("Routing::XMLSpecificationsManager::CanWriteToSpecificationFile",
                                     c.scripted);
        Routing::Specification specification;
        bool up = false;
        Run(specification, [&](hostsim::Dialog&) { up = true; });
        // Set from inside the script, so it proves that the dialog came up. An unwritable file is
        // announced, but it does not keep the user from looking at the specification.
        EXPECT_TRUE(up);
        if (c.told) {
            ASSERT_EQ(host.messages().all().size(), 1u);
            EXPECT_EQ(host.messages().all()[0].kind, "framework error");
            EXPECT_EQ(host.messages().all()[0].shown, c.told);
            EXPECT_TRUE(host.messages().all()[0].flag);
        } else {
            EXPECT_TRUE(host.messages().all().empty());
        }
    }
}

TEST_F(SpecificationDialog, AFailedSaveIsToldAndKeepsTheDialogUpUntilASaveSucceeds) {
    // The specifications palette, refreshed after a save only: a refresh ends by selecting its
    // root again.
    RoutingUI::ReuseSpecificationRules::RegisterRulesWithKRUNAV();
    host.navigator().open({6});
    ToolingUI::KRUNAVRootNode* palette = RoutingUI::ReuseSpecificationRules::GetRoutingRootNode();
    ASSERT_NE(palette, nullptr);
    // Selecting the root marks the end of a palette refresh, so counting those selections from
    // here on tells whether a refresh took place.
    const std::size_t selectedBefore = host.navigator().selections(palette->AskItem());
    host.library().setSpecificationFileAccess(host::SpecificationsFileState::Access::WriteProtected);
    Routing::Specification specification;
    // Two turns are scripted for one command, since the refused OK keeps the dialog up and the
    // user is asked again. The name typed in this turn is still there in the second, which presses
    // OK without typing.
    host.user().next(kSpecification, [](hostsim::Dialog& dialog) {
        dialog.child("m_specName").typeText("Chilled Water");
        return hostsim::Press::Ok;
    });
    host.user().next(kSpecification, [&](hostsim::Dialog&) {
        EXPECT_EQ(host.navigator().selections(palette->AskItem()), selectedBefore)
            << "nothing saved, nothing to show";
        // The user made the file writable meanwhile and presses OK again.
        host.library().setSpecificationFileAccess(host::SpecificationsFileState::Access::Writable);
        return hostsim::Press::Ok;
    });
    EXPECT_EQ(host.framework().createCommand(kSpecification, nullptr, &specification), -2);
    ASSERT_GE(host.framework().commands().size(), 2u);
    // The first recorded command is the refused OK, and its answer is the status of the file
    // check. The command as a whole still ends with -2, because the second OK went through.
    EXPECT_EQ(host.framework().commands()[0].outcome, "ok refused");
    EXPECT_EQ(host.framework().commands()[0].answer, ROUTE_ERR_SPEC_FILE_WRITE_PROTECTED);
    std::vector<std::string> told;
    for (const auto& message : host.messages().all())
        told.push_back(message.shown);
    // The first message comes from the check at opening and the second from the failed save. The
    // successful save adds none.
    EXPECT_EQ(told, (std::vector<std::string>{
                        "The specification XML file is write protected. Write access must be granted to save "
                        "specifications.",
                        "An error occurred saving the Specification to the XML file."}));
    EXPECT_EQ(host.library().specificationSaves(), std::vector<std::string>{"add Chilled Water"});
    // One more selection than before: the refused save caused no refresh, as the second turn has
    // checked, and the successful one caused exactly one.
    EXPECT_EQ(host.navigator().selections(palette->AskItem()), selectedBefore + 1);

    // A status the save answers of its own is the Apply's answer.
    Routing::Specification other;
    // The file is writable by now, so the 31 can come just from the save itself. Apply has to pass
    // it on unchanged, and the specification must not appear in the library.
    host.failures().failNext("Routing::XMLSpecificationsManager::AddSpecificationAndSave", 31);
    int answer = 0;
    Run(other, [&](hostsim::Dialog& dialog) {
        dialog.child("m_specName").typeText("Glycol");
        answer = dialog.component().on_apply();
    });
    EXPECT_EQ(answer, 31);
    EXPECT_EQ(host.library().specification("Glycol"), nullptr);
}

// --- The dialog's set-up ---------------------------------------------------------------------------

namespace {

// The property call takes a pointer to a component that is not const, so the const is cast away
// for what is a read.
std::string TitleOf(const UICOMP& block) {
    UString title;
    UI::FW::AskStringProperty(const_cast<UICOMP*>(&block), "Title", &title);
    return title.str();
}

// A block without a bitmap is expected to answer an empty text, which is how the table of blocks
// below writes it.
std::string BitmapOf(const UICOMP& block) {
    UString bitmap;
    UI::FW::AskStringProperty(const_cast<UICOMP*>(&block), "Bitmap", &bitmap);
    return bitmap.str();
}

} // namespace

TEST_F(SpecificationDialog, EachGroupHoldsItsBlocksUnderItsTitleWithTheHostSettings) {
    Routing::Specification specification;
    Run(specification, [&](hostsim::Dialog& dialog) {
        UICOMP& self = dialog.component();
        EXPECT_EQ(self.ask_title().str(), "Routing Specification");
        EXPECT_FALSE(self.ask_ui_options()->GetDockPolicy());
        EXPECT_TRUE(self.ask_ui_options()->GetHideApply());
        EXPECT_EQ(host.framework().dialogWidth(&self), 615);
        EXPECT_GE(host.framework().dialogDataUpdates(&self), 1);

        // The groups are nested: "m_specDefGroup" holds the part library and the attributes group,
        // and the part library group holds the compatibility tables group. Such a group appears
        // once as a member and once with a row of its own.
        struct Group {
            const char* group;
            const char* title;
            std::vector<const char*> members;
            int layout; // UICOMP_group::kUnsetLayoutStyle: the host lays it out its own way
        };
        const Group groups[] = {
            {"m_specDetails",
             "Specification Details",
             {"m_specName", "m_description"},
             UICOMP_group::kUnsetLayoutStyle},
            {"m_specDefGroup",
             "Part Library Attribute Filter",
             {"m_partLibraryGroup", "m_attributesGroup"},
             2},
            {"m_compatTableGroup", "Compatibility Tables", {"m_connCompatTable", "m_branchCompatTable"}, 2},
            {"m_partLibraryGroup",
             "Part Library Items",
             {"m_partLibrary", "m_compatTableGroup", "m_postPlacement"},
             UICOMP_group::kUnsetLayoutStyle},
            {"m_attributesGroup",
             "Filter Attributes",
             {"m_attributes", "m_charxCombo", "m_addNewRel", "m_relationshipsList"},
             UICOMP_group::kUnsetLayoutStyle},
        };
        for (const Group& g : groups) {
            SCOPED_TRACE(g.group);
            auto& group = static_cast<UICOMP_group&>(dialog.child(g.group).component());
            EXPECT_EQ(TitleOf(group), g.title);
            EXPECT_EQ(group.ask_layout_style(), g.layout);
            fixtures::ExpectGroupMembers(dialog, group, g.members);
        }

        struct Block {
            const char* block;
            const char* title;
            const char* tooltip;
            const char* bitmap;
        };
        // The two compatibility table buttons show a bitmap without a title, so their tooltip is
        // the one text that names them. The other blocks have a title and no tooltip.
        const Block blocks[] = {
            {"m_specName", "Specification Name", "", ""},
            {"m_description", "Description", "", ""},
            {"m_connCompatTable", "", "Connection Compatibility Table", "table"},
            {"m_branchCompatTable", "", "Branch Compatibility Table", "table_new"},
            {"m_postPlacement", "Configure Generic Post Placement", "", ""},
            {"m_charxCombo", "Select Attribute", "", ""},
            {"m_addNewRel", "Add Relationship", "", "add_new"},
            {"m_relationshipsList", "Relationships", "", ""},
        };
        for (const Block& b : blocks) {
            SCOPED_TRACE(b.block);
            const UICOMP& block = dialog.child(b.block).component();
            EXPECT_EQ(TitleOf(block), b.title);
            EXPECT_EQ(block.ask_tooltip().str(), b.tooltip);
            EXPECT_EQ(BitmapOf(block), b.bitmap);
        }

        struct Tree {
            const char* tree;
            int width, height, minimumWidth, minimumHeight, maximumHeight;
        };
        // In both trees the starting size equals the minimum size, so a tree can grow from how it
        // opens but not shrink below it.
        const Tree trees[] = {{"m_partLibrary", 300, 480, 300, 480, 750},
                              {"m_attributes", 250, 400, 250, 400, 0}};
        for (const Tree& t : trees) {
            SCOPED_TRACE(t.tree);
            auto& tree = static_cast<UICOMP_tree_control&>(dialog.child(t.tree).component());
            EXPECT_EQ(tree.GetWidth(), t.width);
            EXPECT_EQ(tree.GetHeight(), t.height);
            EXPECT_EQ(tree.GetMinimumWidth(), t.minimumWidth);
            EXPECT_EQ(tree.GetMinimumHeight(), t.minimumHeight);
            EXPECT_EQ(tree.GetMaximumHeight(), t.maximumHeight);
        }

        // The host's own settings of the name field, the value field and the list, as they stand.
        EXPECT_EQ(static_cast<UICOMP_string&>(dialog.child("m_specName").component()).ask_field_size(), 25);
        auto& value = static_cast<UICOMP_string&>(dialog.child("m_charxCombo").component());
        EXPECT_EQ(value.ask_entry_style(), 3);
        EXPECT_EQ(value.ask_entries()->ask_setting(), 0);
        EXPECT_TRUE(value.ask_entries()->ask_enabled()) << "the field offers the values the library knows";
        EXPECT_EQ(value.ask_history_mode(), 0);
        EXPECT_TRUE(value.GetReadWrite()) << "the field is not made read-only";
        auto& list = static_cast<UICOMP_list_box&>(dialog.child("m_relationshipsList").component());
        EXPECT_EQ(list.AskSelectionMode(), UICOMP_LIST_BOX_SINGLE_SELECTION);
        EXPECT_EQ(list.AskVisibleLines(), 5);
        EXPECT_TRUE(list.AskStretch());
        EXPECT_TRUE(list.HasDeleteButton());
        EXPECT_FALSE(list.HasMoveUpDownButtons());

        // The two items the dialog shows: the details, then the attribute filter.
        EXPECT_EQ(self.ask_num_dialog_items(), 2);
        // The array has room for exactly the number of items expected above it. When the dialog
        // gets another item, the count, the array and the checks on its entries change together.
        UIFW_dialog_item_s items[2];
        self.ask_dialog_items(items);
        EXPECT_EQ(items[0].component, &dialog.child("m_specDetails").component());
        EXPECT_EQ(items[1].component, &dialog.child("m_specDefGroup").component());
        for (const UIFW_dialog_item_s& item : items)
            EXPECT_EQ(item.componentType, MT_ask_component_type("{5194F025-6225-4b13-B20B-6BA5046E3438}"));

        for (const char* shown : {"m_branchCompatTable", "m_postPlacement"})
            EXPECT_TRUE(dialog.child(shown).component().ask_visibility()) << shown;
    });
}

TEST_F(SpecificationDialog, ADescriptionOpensAsTheLinesItWasSavedFromAndSavesBackUnchanged) {
    struct Case {
        const char* stored;
        std::vector<const char*> lines; // as the Description field shows them
        const char* saved;              // after OK with nothing changed
    };
    // What follows the last break decides the result. "one\n" has nothing there and gives one
    // line, while "one\n   " has blanks that are trimmed to an empty second line and saved as
    // "one\n\n". A single break is one empty line, and blanks before a break are kept.
    const Case cases[] = {
        {"one", {"one"}, "one\n"},
        {"one\n", {"one"}, "one\n"},
        {"one\ntwo\n", {"one", "two"}, "one\ntwo\n"},
        {"one\n\n", {"one", ""}, "one\n\n"},
        {"\n", {""}, "\n"},
        {" one \n two  ", {" one ", "two"}, " one \ntwo\n"},
        {"one\n   ", {"one", ""}, "one\n\n"},
        {"one\n\ntwo \n", {"one", "", "two "}, "one\n\ntwo \n"},
    };
    for (const Case& c : cases) {
        // PrintToString writes the breaks as escapes, so the trace names the case on one line.
        SCOPED_TRACE(::testing::PrintToString(std::string(c.stored)));
        Routing::Specification specification(UString("Steam"));
        specification.SetDescription(UString(c.stored));
        std::vector<UString> expected;
        for (const char* line : c.lines)
            expected.emplace_back(line);
        Run(
            specification,
            [&](hostsim::Dialog& dialog) {
                EXPECT_EQ(static_cast<UICOMP_multiline_string&>(dialog.child("m_description").component())
                              .GetValue(),
                          expected);
            },
            hostsim::Press::Ok);
        // A text that ends in a break comes back as it was stored. One that does not gains a
        // break, and blanks after its last break are gone: " one \n two  " is saved as " one
        // \ntwo\n", where the blank before "two" went with the trimming.
        EXPECT_EQ(specification.GetDescription().str(), c.saved);
    }
}

TEST_F(SpecificationDialog, WhatTheDialogCannotFindIsToldAsANoteAndChangesNothing) {
    Routing::Specification specification = WithRelationshipsOn({"Piping/Elbows"});
    Run(specification, [&](hostsim::Dialog& dialog) {
        // LoadRelationship belongs to the dialog's own class and not to the component, so the cast
        // is needed to call it with a line the user could not choose.
        auto& self = static_cast<RoutingUI::Specification&>(dialog.component());
        ROUTE_EASYTL_app* library = Tree(dialog, "m_partLibrary");
        ROUTE_EASYTL_app* attributes = Tree(dialog, "m_attributes");
        library->Click(RowNamed(library, "Elbows"), false);
        ASSERT_EQ(Lines(dialog), std::vector<std::string>{"Relationship 1"});

        // A row of the Relationships list that names no relationship: the attributes are shown
        // without values.
        EXPECT_TRUE(attributes->EditLabel(RowNamed(attributes, "NPS"), 1, "2"));
        // The list has one line, with index 0, so 1 is just past its end. The rows lose the value
        // 2 entered above, but the filter itself must stay in the relationship, as the last check
        // of the test shows.
        self.LoadRelationship(1);
        EXPECT_EQ(Rows(attributes), (std::vector<std::string>{"NPS|", "SCHEDULE|"}));

        // The library row's texts cannot be read.
        host.failures().failNext("UI_ROUTE_get_node_column_values_easytl", 1);
        dialog.child("m_addNewRel").press();

        // The row shows a name the library does not have.
        const char* const renamed[] = {"Renamed", ""};
        // Both columns of the row are replaced, which is what the 2 counts. The node is looked up
        // by the name the row shows, so a row that shows "Renamed" leads to no node even though
        // its own node still exists.
        UI_ROUTE_set_node_column_values_easytl(library, RowNamed(library, "Elbows"), 2, renamed);
        dialog.child("m_addNewRel").press();
        // Both presses were refused, so the list still has the line it started with.
        EXPECT_EQ(Lines(dialog), std::vector<std::string>{"Relationship 1"});
    });
    std::vector<std::string> told;
    for (const auto& message : host.messages().all()) {
        told.push_back(message.shown);
        EXPECT_EQ(message.kind, "framework error");
        // These notes are shown with the flag off, whereas the refused names and the unwritable
        // file in the tests above are shown with it on.
        EXPECT_FALSE(message.flag) << message.shown;
    }
    EXPECT_EQ(told,
              (std::vector<std::string>{"Unable to load the attribute relationship data, index mismatch.",
                                        "Unable to determine library node id.",
                                        "Unable to determine library node id from library name."}));
    EXPECT_EQ(Show(specification), std::vector<std::string>{"Piping/Elbows NPS=2"});
}

TEST_F(SpecificationDialog, AnAttributeRowDeselectedTakesTheValueFieldAway) {
    Routing::Specification specification;
    Run(specification, [&](hostsim::Dialog& dialog) {
        auto& self = static_cast<RoutingUI::Specification&>(dialog.component());
        ROUTE_EASYTL_app* attributes = AddRelationshipOn(dialog, "Elbows");
        const tag_t schedule = RowNamed(attributes, "SCHEDULE");
        attributes->Click(schedule, false);
        // The number counts the attribute rows from 1: NPS is 1 and SCHEDULE 2. That leaves 0 free
        // to say that no row is selected, as expected after the row is taken out of the selection.
        EXPECT_EQ(self.GetSelectedAttribNodeId(), 2);
        auto& field = static_cast<UICOMP_string&>(dialog.child("m_charxCombo").component());
        ASSERT_TRUE(field.ask_sensitivity());

        // The host takes the row out of the selection.
        UI_ROUTE_set_node_selected_easytl(attributes, schedule, false);
        EXPECT_EQ(self.GetSelectedAttribNodeId(), 0);
        EXPECT_FALSE(field.ask_sensitivity());
        // The known values 40 and 80 must go as well as the title, or the field would still offer
        // values for a row that is no longer selected.
        EXPECT_EQ(field.ask_entries()->ask_entries(), std::vector<UString>{UString("")});
        EXPECT_EQ(TitleOf(field), "Select Attribute");

        // Selected again: offered again.
        attributes->Click(schedule, false);
        EXPECT_EQ(self.GetSelectedAttribNodeId(), 2);
        EXPECT_EQ(field.ask_entries()->ask_entries(),
                  (std::vector<UString>{UString(""), UString("40"), UString("80")}));
        EXPECT_EQ(field.ask_value(), UString(""));

        // A row with a value shows it in the field.
        dialog.child("m_charxCombo").chooseText("80");
        // NPS has no value, so the field must be emptied and not keep the 80 of the row before.
        // Going back to SCHEDULE then shows that the 80 was stored with its row and not just left
        // in the field.
        attributes->Click(RowNamed(attributes, "NPS"), false);
        EXPECT_EQ(field.ask_value(), UString(""));
        attributes->Click(schedule, false);
        EXPECT_EQ(field.ask_value(), UString("80"));
    });
}
