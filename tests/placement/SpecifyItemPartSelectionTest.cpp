// Specify Item's selection of an existing part: a file chosen from the list or a component picked,
// with and without managed data, each replacing the library row chosen before; the part's
// characteristics fill the "Attributes" block, and the host's arrays and names are all freed.
#include "SpecifyItemFixture.hpp"

#include "RoutingUI_Utilities.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Velt;
using namespace Velt::RoutingUI::Testing;
using Routing::CharxMap;
using Value = Routing::RouteCharacteristicValue;

namespace {

struct SpecifyItemPartSelection : ::testing::Test {
    hostsim::Host host;
    // The node and the two tags are filled in SetUp and not by initialisers, because a test that
    // resets the host calls SetUp again to get new ones.
    Routing::ReuseNode* fittings = nullptr;
    tag_t valve = NULL_TAG;
    tag_t component = NULL_TAG;

    void SetUp() override {
        fittings = host.library().root()->AddChild(UString("FITTINGS"), 0);
        fittings->AddRow({{"PART_NAME", Text("ELBOW_90")}});
        // The blank PART_NUMBER is an optional text and the map of required ones is empty, so in
        // this suite OK depends on the chosen part alone.
        host.appView().setDefaults(hostsim::AppView::Kind::Part, {{"PART_NUMBER", Legacy(2)}}, {});
        valve = host.model().part("valve");
        component = host.model().component(valve);
        host.partFiles().setDisplayName("valve", "Gate Valve 2in");
    }
};

} // namespace

TEST_F(SpecifyItemPartSelection, TheSelectedPartReplacesTheRowChosenBefore) {
    struct Case {
        const char* name;
        bool managed;
        std::function<void(const hostsim::PartSelection&)> select;
        CharxMap expected; // empty: OK is refused
        std::vector<std::pair<std::string, int>> displayNames;
    };
    using Selection = const hostsim::PartSelection&;
    // Without managed data the name goes under PART_NAME, with it under DB_PART_NAME, where the
    // file "@DB/0042/A" yields the part number 0042. A component brings its own characteristics
    // along; outside managed data its stored "old name" gives way to the display name, while a
    // managed one keeps the database name it carries.
    const std::vector<Case> cases = {
        {"a loaded file: its display name",
         false,
         [&](Selection s) { s.chooseFiles({"valve"}); },
         {{"PART_NAME", Text("Gate Valve 2in")}},
         {{"valve", 6}}},
        {"a file not loaded: its file name",
         false,
         [](Selection s) { s.chooseFiles({"/parts/flange.prt"}); },
         {{"PART_NAME", Text("/parts/flange.prt")}},
         {}},
        {"a component: what it carries, named for display",
         false,
         [&](Selection s) {
             host.model().setCharacteristics(
                 component, {{"PART_NUMBER", Text("GV-2")}, {"PART_NAME", Text("old name")}});
             s.pickComponent(component);
         },
         {{"PART_NUMBER", Text("GV-2")}, {"PART_NAME", Text("Gate Valve 2in")}},
         {{"valve", 6}}},
        {"a component whose characteristics the host cannot give",
         false,
         [&](Selection s) {
             // The component is given a part number so that its absence from the expected map
             // shows the failed query. The failure does not end the selection: the display name
             // alone is recorded.
             host.model().setCharacteristics(component, {{"PART_NUMBER", Text("GV-2")}});
             host.failures().failNext("ROUTE_AskAllCharx", 5);
             s.pickComponent(component);
         },
         {{"PART_NAME", Text("Gate Valve 2in")}},
         {{"valve", 6}}},
        {"a managed file: its part number",
         true,
         [](Selection s) { s.chooseFiles({"@DB/0042/A"}); },
         {{"DB_PART_NAME", Text("0042")}},
         {}},
        {"a managed file that does not decode",
         true,
         [](Selection s) { s.chooseFiles({"valve.prt"}); },
         {},
         {}},
        {"a managed component keeps its database name",
         true,
         [&](Selection s) {
             host.model().setCharacteristics(component, {{"DB_PART_NAME", Text("@DB/0042/A")}});
             s.pickComponent(component);
         },
         {{"DB_PART_NAME", Text("@DB/0042/A")}},
         {}},
        {"the selection taken back", false, [](Selection s) { s.chooseFiles({}); }, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest calls SetUp once for the whole test, so each case resets the host and calls it
        // again. The table's lambdas reach the tags through the fixture and so see the new ones;
        // the managed mode has to be set after the reset.
        hostsim::Host::reset();
        SetUp();
        host.partFiles().setManagedMode(c.managed);
        CharxMap item, attributes;
        host.user().next(kSpecifyItem, [&](hostsim::Dialog& dialog) {
            const hostsim::BrowseView view(dialog.child("m_browseView"));
            // A library row is chosen first so there is something to replace. None of the expected
            // maps holds ELBOW_90, so a leftover of the row would show, also where the new
            // selection yields nothing.
            view.choose(view.rowItem(fittings, 0));
            c.select(hostsim::PartSelection(dialog.child("m_fileSelect")));
            const CharxMap& chosen = *DialogOf(dialog).GetPartCharx();
            if (c.expected.empty()) {
                EXPECT_TRUE(chosen.empty());
                EXPECT_FALSE(dialog.okay());
                return hostsim::Press::Cancel;
            }
            EXPECT_EQ(chosen, c.expected);
            return hostsim::Press::Ok;
        });
        const bool ok = RoutingUI::RunSpecifyItem(UString("FITTINGS"), item, attributes);
        EXPECT_EQ(ok, !c.expected.empty());
        EXPECT_EQ(item, c.expected);
        // The whole record of calls is compared, so it also proves that no display name is asked
        // for where none is used, as for a file not loaded or for managed data.
        EXPECT_EQ(host.partFiles().displayNameCalls(), c.displayNames);
        EXPECT_EQ(host.memory().outstanding(), 0u) << "the host's arrays and names are freed";
    }
}

TEST_F(SpecifyItemPartSelection, APickedComponentsCharacteristicsFillTheAttributes) {
    host.model().setCharacteristics(component, {{"PART_NUMBER", Text("GV-2")}});
    CharxMap item, attributes;
    host.user().next(kSpecifyItem, [&](hostsim::Dialog& dialog) {
        hostsim::PartSelection(dialog.child("m_fileSelect")).pickComponent(component);
        // The only optional field is the blank PART_NUMBER of the defaults. Picking the component
        // fills it, and OK then hands the same value back among the attributes without any typing.
        EXPECT_EQ(DialogOf(dialog).GetOptReqCharx()->GetOptionalStrings(0)->ask_value(), UString("GV-2"));
        return hostsim::Press::Ok;
    });
    EXPECT_TRUE(RoutingUI::RunSpecifyItem(UString("FITTINGS"), item, attributes));
    EXPECT_EQ(attributes, (CharxMap{{"PART_NUMBER", Text("GV-2")}}));
}
