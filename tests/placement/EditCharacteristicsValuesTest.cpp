// The typed characteristic-value check, and what a typed value cell of Edit Characteristics
// writes into the builder's lists: blanks, numbers cut toward zero, expressions, refusals,
// emptied cells and names the builder declares no value type for.
#include "RoutingUI_EditCharacteristics.hpp"
#include "RoutingUI_StockBrowserUI.hpp"
#include "RoutingUI_Utilities.hpp"
#include "control/hostsim.hpp"
#include "library/CharacteristicListMap.hpp"
#include "routing/EditCharacteristicsBuilder.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace Velt;
using RoutingUI::CommandInitRecord;
using RoutingUI::EditCharacteristics;
using Value = Routing::RouteCharacteristicValue;

namespace {

Value Legacy(int legacyType) { return Value(UString(), legacyType); }

TEST(CharacteristicValueCheck, TrimsNumbersAndEvaluatesThem) {
    hostsim::Host host;
    struct Case {
        const char* text;
        int type;
        bool valid;
        const char* after;
    };
    const Case cases[] = {
        {"", 0, false, ""},
        {"", 2, false, ""},
        {"  12  ", 0, true, "  12"},
        {"2.7", 0, true, "2.7"},
        {"1/4", 0, true, "1/4"},
        {"1/4 ", 1, true, "1/4"},
        {"(3+4)*2", 1, true, "(3+4)*2"},
        {"   ", 0, false, ""},
        {"12+", 0, false, "12+"},
        {"1/0", 1, false, "1/0"},
        {"1e20", 0, false, "1e20"},
        {"1e20", 1, true, "1e20"},
        {"  red  ", 2, true, "  red  "},
        {"12+", 7, true, "12+"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" of type " + std::to_string(c.type));
        UString text(c.text);
        EXPECT_EQ(RoutingUI::IsValidCharxValue(text, c.type), c.valid);
        EXPECT_EQ(text.str(), c.after);
    }
}

// A valve with SIZE (integer) 10, WEIGHT (real) and COLOR (string) RED; NOTE is declared with a
// legacy type that has no value type.
class ValueCells : public ::testing::Test {
protected:
    hostsim::Host host;
    tag_t valve = host.model().component(host.model().part("VALVE"));

    ValueCells() {
        host.appView().setDefaults(hostsim::AppView::Kind::Part,
                                   {{"COLOR", Legacy(2)}, {"WEIGHT", Legacy(1)}, {"NOTE", Legacy(9)}},
                                   {{"SIZE", Legacy(0)}});
        host.model().setCharacteristics(
            valve, {{UString("SIZE"), Value(10)}, {UString("COLOR"), Value(UString("RED"))}});
    }
};

TEST_F(ValueCells, ATypedCellWritesItsValueByTheDeclaredType) {
    struct Case {
        const char* row;
        const char* typed;
        bool accepted;
        const char* cell;            // what the cell shows afterwards
        std::optional<Value> inList; // the list's value of the row afterwards
        bool written;                // a value went through "Routing.CharacteristicList"
    };
    const Case cases[] = {
        {"SIZE", "  12  ", true, "  12", Value(12), true},
        {"SIZE", "2.7", true, "2.7", Value(2), true},
        {"SIZE", "-2.7", true, "-2.7", Value(-2), true},
        {"SIZE", "1/4", true, "1/4", Value(0), true},
        {"SIZE", "12+", false, "10", Value(10), false},
        {"SIZE", "", true, "", Value(10), false},
        {"WEIGHT", "1/4", true, "1/4", Value(0.25), true},
        {"WEIGHT", "1/0", false, "", std::nullopt, false},
        {"COLOR", "  green  ", true, "  green  ", Value(UString("  green  ")), true},
        {"COLOR", "", true, "", Value(UString("")), true},
        {"NOTE", "12+", true, "12+", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " \"" + c.typed + "\"");
        const std::size_t shown = host.messages().all().size();
        host.user().next(EditCharacteristics::kFullName, [&](hostsim::Dialog& dialog) {
            auto& ui = static_cast<EditCharacteristics&>(dialog.component());
            ROUTE_EASYTL_app* tree = ui.GetTreeApp();
            tag_t node = NULL_TAG;
            for (const ROUTE_EASYTL_app::Node& row : tree->Nodes())
                if (tree->ShownTexts(row.object).front().str() == c.row)
                    node = row.object;
            const std::size_t writes = host.journal().calls("Routing.CharacteristicList").size();
            EXPECT_EQ(host.treeLists().editLabel(tree, node, 2, c.typed), c.accepted);
            EXPECT_EQ(tree->ShownTexts(node).at(2).str(), c.cell);
            EXPECT_EQ(host.journal().calls("Routing.CharacteristicList").size() > writes, c.written);
            const Routing::CharxMap values = Routing::ReadCharacteristicList(
                std::string(c.row) == "SIZE" ? ui.GetEditReqCharx() : ui.GetEditOptCharx());
            const auto found = values.find(UString(c.row));
            EXPECT_EQ(found != values.end(), c.inList.has_value());
            if (found != values.end() && c.inList) {
                EXPECT_EQ(found->second, *c.inList) << found->second.GetUStringValue().str();
            }
            return hostsim::Press::Cancel;
        });
        CommandInitRecord record{0, {valve}};
        host.framework().createCommand(EditCharacteristics::kFullName, &record);
        std::vector<std::string> errors;
        for (std::size_t i = shown; i < host.messages().all().size(); ++i)
            if (host.messages().all()[i].kind == "block error")
                errors.push_back(host.messages().all()[i].shown);
        EXPECT_EQ(errors, c.accepted ? std::vector<std::string>{}
                                     : std::vector<std::string>{"The value entered is not valid."});
    }
}

} // namespace
