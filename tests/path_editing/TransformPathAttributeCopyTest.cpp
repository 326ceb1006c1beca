// Transform Path's "Copy Attributes" group as the host runs it: the application view names the
// attributes, the segments carry characteristics, and the scripted user selects tree rows, moves
// them between the two trees and cycles through the objects the move lands on. The tests read
// the trees, the builder's copied map and the characteristic list it was handed.
#include "TransformPathRun.hpp"
#include "routing/TransformPathBuilder.hpp"
#include "ui/EasyTreeList.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Velt;
using namespace Velt::RoutingUI;
using hostsim::Dialog;
using hostsim::Press;
using Routing::CharxMap;
using Routing::RouteCharacteristicValue;

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

RouteCharacteristicValue Text(const char* text) { return RouteCharacteristicValue(UString(text)); }

// The rows of a tree as shown: name and value text, in display order.
Rows RowsOf(UICOMP_tree_control* tree) {
    Rows rows;
    const ROUTE_EASYTL_app* app = tree->ask_easytl();
    for (const auto& node : app->Nodes()) {
        const std::vector<UString> texts = app->ShownTexts(node.object);
        rows.emplace_back(texts.at(0).str(), texts.at(1).str());
    }
    return rows;
}

// The row of the tree that shows the name.
tag_t RowNamed(UICOMP_tree_control* tree, const std::string& name) {
    const ROUTE_EASYTL_app* app = tree->ask_easytl();
    for (const auto& node : app->Nodes())
        if (app->ShownTexts(node.object).at(0).str() == name)
            return node.object;
    ADD_FAILURE() << "no row " << name;
    return NULL_TAG;
}

Rows EntriesOf(const Routing::CharacteristicList* list) {
    Rows entries;
    for (const auto& entry : list->Entries())
        entries.emplace_back(entry.title, entry.type == Routing::CharacteristicList::IntegerEntry
                                              ? std::to_string(entry.integer)
                                              : entry.text);
    return entries;
}

Rows MapOf(const CharxMap& map) {
    Rows entries;
    for (const auto& [name, value] : map)
        entries.emplace_back(name.str(), value.GetUStringValue().str());
    return entries;
}

struct TransformPathAttributeCopy : ::testing::Test {
    hostsim::Host host;
    // The moved path, and two paths that begin where its first segment begins: the objects a
    // move of that segment lands on.
    hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}});
    hostsim::Path below = host.model().linearPath({{0, 0, 0}, {0, -40, 0}});
    hostsim::Path behind = host.model().linearPath({{0, 0, 0}, {-40, 0, 0}});

    void run(const std::function<void(Dialog&, TransformPathUI&)>& script) {
        transform_path::Run(host, {path.segment(0)}, [&](Dialog& dlg, TransformPathUI& ui) {
            script(dlg, ui);
            return Press::Cancel;
        });
    }
};

// The merged table: for each destination name, the collision object's value first, then the
// moved object's, never replacing a name present in any letter case; the omitted names are taken
// out of the moved object's values only. The trees and the handed list show it ordered by name.
TEST_F(TransformPathAttributeCopy, TheDestinationAttributesMergeTheTwoSourcesWithoutRegardToCase) {
    struct Case {
        const char* name;
        std::vector<std::string> destination, omitted;
        CharxMap landedOn, moved;
        Rows merged;
    };
    const Case cases[] = {
        {"the object landed on wins",
         {"MATERIAL"},
         {},
         {{UString("MATERIAL"), Text("STEEL")}},
         {{UString("MATERIAL"), Text("COPPER")}},
         {{"MATERIAL", "STEEL"}}},
        {"a name in other letters is the same name, kept as its map writes it",
         {"material"},
         {},
         {{UString("Material"), Text("STEEL")}},
         {{UString("MATERIAL"), Text("COPPER")}},
         {{"Material", "STEEL"}}},
        {"the moved object's value where the other has none",
         {"Schedule"},
         {},
         {},
         {{UString("SCHEDULE"), RouteCharacteristicValue(40)}},
         {{"SCHEDULE", "40"}}},
        {"an omitted name leaves the moved object's values",
         {"Schedule"},
         {"schedule"},
         {},
         {{UString("SCHEDULE"), RouteCharacteristicValue(40)}},
         {}},
        {"but not the landed-on object's",
         {"Schedule"},
         {"SCHEDULE"},
         {{UString("schedule"), Text("80")}},
         {{UString("SCHEDULE"), Text("40")}},
         {{"schedule", "80"}}},
        {"a destination name twice in two letter cases makes one row",
         {"Size", "SIZE"},
         {},
         {{UString("size"), Text("2")}},
         {{UString("SIZE"), Text("3")}},
         {{"size", "2"}}},
        {"ordered by name; a name neither has is left out",
         {"Zeta", "Missing", "alpha"},
         {},
         {{UString("Zeta"), Text("z")}},
         {{UString("ALPHA"), Text("a")}, {UString("Other"), Text("o")}},
         {{"ALPHA", "a"}, {"Zeta", "z"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.appView().setTransformPathAttributes(c.destination, {"SOURCE_ONLY"}, c.omitted);
        host.stock().setCharacteristics(below.segment(0), c.landedOn);
        host.stock().setCharacteristics(path.segment(0), c.moved);
        run([&](Dialog&, TransformPathUI& ui) {
            Routing::TransformPathBuilder* builder = ui.GetTransformPathBuilder();
            ASSERT_EQ(builder->GetCollisionObject(), below.segment(0));
            EXPECT_EQ(RowsOf(ui.GetDestinationAttr()), c.merged);
            EXPECT_EQ(RowsOf(ui.GetCopiedAttr()), c.merged);
            EXPECT_EQ(MapOf(builder->GetCopiedMap()), c.merged);
            ASSERT_NE(builder->GetCharacteristicList(), nullptr) << "handed over even when empty";
            EXPECT_EQ(EntriesOf(builder->GetCharacteristicList()), c.merged);
        });
    }
}

TEST_F(TransformPathAttributeCopy, WithoutAnObjectLandedOnTheTreesStayEmptyAndTheBuilderHasNoList) {
    host.appView().setTransformPathAttributes({"MATERIAL"}, {}, {});
    host.stock().setCharacteristics(path.segment(0), {{UString("MATERIAL"), Text("COPPER")}});
    host.model().remove(below.controlPoint(0));
    host.model().remove(behind.controlPoint(0));
    run([&](Dialog& dlg, TransformPathUI& ui) {
        dlg.child("m_copyAttr").choose(1);
        dlg.child("m_checkForDuplicates").toggle(false);
        Routing::TransformPathBuilder* builder = ui.GetTransformPathBuilder();
        EXPECT_EQ(builder->GetCollisionObject(), NULL_TAG);
        EXPECT_TRUE(RowsOf(ui.GetDestinationAttr()).empty());
        EXPECT_TRUE(RowsOf(ui.GetCopiedAttr()).empty());
        EXPECT_EQ(builder->GetCharacteristicList(), nullptr);
        EXPECT_FALSE(ui.GetAddToCopiedList()->ask_sensitivity());
        EXPECT_FALSE(ui.GetDelFromCopiedList()->ask_sensitivity());
        EXPECT_FALSE(ui.GetCycleAttributeList()->ask_visibility());
    });
}

// The two arrow buttons: sensitive while their tree has rows selected; Delete takes rows out of
// the copied tree and map, Add puts them back with a string value and skips what is copied. The
// row numbers of the two trees are counted apart, and an added row never takes a number that
// a row of the copied tree holds.
TEST_F(TransformPathAttributeCopy, RowsMoveBetweenTheTreesWithTheButtons) {
    host.appView().setTransformPathAttributes({"MATERIAL", "SCHEDULE", "SIZE"}, {}, {});
    host.stock().setCharacteristics(below.segment(0), {{UString("MATERIAL"), Text("STEEL")},
                                                       {UString("SCHEDULE"), RouteCharacteristicValue(40)},
                                                       {UString("SIZE"), Text("2")}});
    run([&](Dialog& dlg, TransformPathUI& ui) {
        // Numbered from 1 again, the fill's rows hold 1 to 3.
        ui.ResetTransformState();
        ROUTE_EASYTL_app* destination = ui.GetDestinationAttr()->ask_easytl();
        ROUTE_EASYTL_app* copied = ui.GetCopiedAttr()->ask_easytl();
        CharxMap& copiedMap = ui.GetTransformPathBuilder()->GetCopiedMap();
        ASSERT_EQ(RowsOf(ui.GetCopiedAttr()),
                  (Rows{{"MATERIAL", "STEEL"}, {"SCHEDULE", "40"}, {"SIZE", "2"}}));
        EXPECT_FALSE(ui.GetCopiedAttrGroup()->ask_visibility()) << "Defaults";
        dlg.child("m_copyAttr").choose(1);
        EXPECT_TRUE(ui.GetCopiedAttrGroup()->ask_visibility());
        EXPECT_TRUE(ui.GetDestinationAttrGroup()->ask_visibility());

        // Nothing selected: both buttons insensitive; a selection makes its button sensitive.
        EXPECT_FALSE(ui.GetAddToCopiedList()->ask_sensitivity());
        EXPECT_FALSE(ui.GetDelFromCopiedList()->ask_sensitivity());
        ASSERT_TRUE(copied->Click(RowNamed(ui.GetCopiedAttr(), "SCHEDULE"), false));
        EXPECT_TRUE(ui.GetDelFromCopiedList()->ask_sensitivity());
        EXPECT_FALSE(ui.GetAddToCopiedList()->ask_sensitivity());
        dlg.child("m_delFromCopiedList").press();
        EXPECT_EQ(RowsOf(ui.GetCopiedAttr()), (Rows{{"MATERIAL", "STEEL"}, {"SIZE", "2"}}));
        EXPECT_EQ(MapOf(copiedMap), (Rows{{"MATERIAL", "STEEL"}, {"SIZE", "2"}}));
        EXPECT_FALSE(ui.GetDelFromCopiedList()->ask_sensitivity()) << "its row went";
        EXPECT_EQ(RowsOf(ui.GetDestinationAttr()).size(), 3u) << "the destination tree stays";

        // Add: a row copied already is skipped, the deleted one comes back as a string.
        ASSERT_TRUE(destination->Click(RowNamed(ui.GetDestinationAttr(), "MATERIAL"), false));
        ASSERT_TRUE(destination->Click(RowNamed(ui.GetDestinationAttr(), "SCHEDULE"), true));
        EXPECT_TRUE(ui.GetAddToCopiedList()->ask_sensitivity());
        dlg.child("m_addToCopiedList").press();
        EXPECT_EQ(RowsOf(ui.GetCopiedAttr()),
                  (Rows{{"MATERIAL", "STEEL"}, {"SIZE", "2"}, {"SCHEDULE", "40"}}));
        ASSERT_EQ(copiedMap.count(UString("schedule")), 1u);
        EXPECT_EQ(copiedMap.at(UString("SCHEDULE")).GetType(), RouteCharacteristicValue::String);
        EXPECT_EQ(copiedMap.at(UString("SCHEDULE")).GetUStringValue(), UString("40"));
        dlg.child("m_addToCopiedList").press();
        EXPECT_EQ(RowsOf(ui.GetCopiedAttr()).size(), 3u) << "nothing added twice";
    });
}

// The row numbers count on across fills and dialogs until ResetTransformState starts them again
// from 1 for the fill it brings about.
TEST_F(TransformPathAttributeCopy, ResettingTheTransformStateNumbersTheRowsFromOneAgain) {
    host.appView().setTransformPathAttributes({"MATERIAL", "SIZE"}, {}, {});
    for (const hostsim::Path* landed : {&below, &behind})
        host.stock().setCharacteristics(landed->segment(0),
                                        {{UString("MATERIAL"), Text("STEEL")}, {UString("SIZE"), Text("2")}});
    const auto numbers = [](UICOMP_tree_control* tree) {
        std::vector<tag_t> out;
        for (const auto& node : tree->ask_easytl()->Nodes())
            out.push_back(node.object);
        return out;
    };
    run([&](Dialog& dlg, TransformPathUI& ui) {
        dlg.child("m_cycleAttributeList").press();
        EXPECT_GT(numbers(ui.GetDestinationAttr()).front(), 2u) << "counted on from the first fill";
        // Reset, the dialog takes its objects again and fills the trees anew.
        ui.ResetTransformState();
        EXPECT_EQ(numbers(ui.GetDestinationAttr()), (std::vector<tag_t>{1, 2}));
        EXPECT_EQ(numbers(ui.GetCopiedAttr()), (std::vector<tag_t>{1, 2}));
    });
}

// The cycle button, shown while the move lands on more than one object, makes the next of them
// (in tag order, the last followed by the first) the object landed on: the one before
// unhighlighted, the next highlighted, and its characteristics shown. Objects moved away meanwhile
// (by another command over the dialog) still count until the cycle has refreshed the candidates:
// with one left the same object is highlighted again, with none only the trees are refilled, and
// an object that is no longer landed on after the refresh keeps no highlight.
TEST_F(TransformPathAttributeCopy, CyclingGoesThroughTheObjectsLandedOnInTurn) {
    host.appView().setTransformPathAttributes({"MATERIAL"}, {}, {});
    host.stock().setCharacteristics(below.segment(0), {{UString("MATERIAL"), Text("STEEL")}});
    host.stock().setCharacteristics(behind.segment(0), {{UString("MATERIAL"), Text("COPPER")}});
    const tag_t a = below.segment(0), b = behind.segment(0);
    ASSERT_LT(a, b);
    using Calls = std::vector<host::RoutingHighlightCall>;
    const host::RoutingHighlightCall offA{false, a}, offB{false, b}, onA{true, a}, onB{true, b};
    struct Step {
        const char* name;
        tag_t movedAway; // a control point moved away before the press
        tag_t landedOn;
        Rows rows;
        Calls highlights; // made by the press
        bool collisionSet;
    };
    const Step steps[] = {
        {"the next", NULL_TAG, b, {{"MATERIAL", "COPPER"}}, {offA, offA, onB}, true},
        {"the last followed by the first", NULL_TAG, a, {{"MATERIAL", "STEEL"}}, {offB, offB, onA}, true},
        {"the next one moved away: back on the first",
         behind.controlPoint(0),
         a,
         {{"MATERIAL", "STEEL"}},
         {offA, offA, onB, offB, onA},
         true},
        {"a single one: the same again", NULL_TAG, a, {{"MATERIAL", "STEEL"}}, {offA, offA, onA}, true},
        {"the last one moved away", below.controlPoint(0), NULL_TAG, {}, {offA, offA, onA, offA}, true},
        {"none: the trees refilled only", NULL_TAG, NULL_TAG, {}, {}, false},
    };
    run([&](Dialog& dlg, TransformPathUI& ui) {
        Routing::TransformPathBuilder* builder = ui.GetTransformPathBuilder();
        EXPECT_TRUE(ui.GetCycleAttributeList()->ask_visibility());
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            if (step.movedAway != NULL_TAG)
                host.model().move(step.movedAway, {0, 0, -500});
            // A row of each tree selected makes both buttons sensitive until the trees refill.
            if (!RowsOf(ui.GetCopiedAttr()).empty()) {
                EXPECT_TRUE(
                    ui.GetCopiedAttr()->ask_easytl()->Click(RowNamed(ui.GetCopiedAttr(), "MATERIAL"), false));
                EXPECT_TRUE(ui.GetDestinationAttr()->ask_easytl()->Click(
                    RowNamed(ui.GetDestinationAttr(), "MATERIAL"), false));
                EXPECT_TRUE(ui.GetAddToCopiedList()->ask_sensitivity());
                EXPECT_TRUE(ui.GetDelFromCopiedList()->ask_sensitivity());
            }
            const std::size_t made = host.display().routingHighlights().size();
            host.journal().clear();
            dlg.child("m_cycleAttributeList").press();
            if (step.landedOn == NULL_TAG) {
                EXPECT_FALSE(ui.GetAddToCopiedList()->ask_sensitivity());
                EXPECT_FALSE(ui.GetDelFromCopiedList()->ask_sensitivity());
            }
            EXPECT_EQ(builder->GetCollisionObject(), step.landedOn);
            const Calls& all = host.display().routingHighlights();
            EXPECT_EQ(Calls(all.begin() + static_cast<std::ptrdiff_t>(made), all.end()), step.highlights);
            EXPECT_EQ(host.display().highlighted(a), step.landedOn == a);
            EXPECT_EQ(host.display().highlighted(b), step.landedOn == b);
            EXPECT_EQ(host.journal().count("Routing.TransformPathBuilder", "SetCollisionObject"),
                      step.collisionSet ? 1u : 0u);
            EXPECT_EQ(RowsOf(ui.GetDestinationAttr()), step.rows);
            EXPECT_EQ(RowsOf(ui.GetCopiedAttr()), step.rows);
            if (step.landedOn != NULL_TAG) {
                EXPECT_EQ(EntriesOf(builder->GetCharacteristicList()), step.rows);
            }
        }
    });
}

} // namespace
