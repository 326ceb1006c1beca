// The typed characteristic-value check, and what a typed value cell of Edit Characteristics
// writes into the builder's lists: blanks, numbers cut toward zero, expressions, refusals,
// emptied cells and names the builder declares no value type for.
#include "EditCharacteristicsFixture.hpp"
#include "RoutingUI_Utilities.hpp"
#include "library/CharacteristicListMap.hpp"

#include <optional>

using namespace edit_charx;

// IsValidCharxValue both answers and edits its argument, so the rows check the returned flag and
// the text left behind. For types 0 and 1 trailing blanks go and leading ones stay: "  12  "
// becomes "  12". A refused text is trimmed too, so "   " comes back empty.
TEST(CharacteristicValueCheck, TrimsNumbersAndEvaluatesThem) {
    hostsim::Host host;
    struct Case {
        const char* text;
        int type;
        bool valid;
        const char* after;
    };
    // Types 0 and 1 evaluate the text, which is why "12+" fails there and passes as type 7. "1e20"
    // separates the two numeric types: no int can hold it, yet type 1 takes it. Type 2 keeps its
    // blanks and refuses the empty text.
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

// On the valve: SIZE an integer, WEIGHT a real, COLOR a string, NOTE of no value type.
TEST_F(EditCharacteristicsDialog, ATypedCellWritesItsValueByTheDeclaredType) {
    struct Case {
        const char* row;
        const char* typed;
        bool accepted;
        const char* cell;            // what the cell shows afterwards
        std::optional<Value> inList; // the list's value of the row afterwards
        bool written;                // a value went through "Routing.CharacteristicList"
    };
    // The cell keeps the typed text while the list gets the evaluated value: "1/4" is 0 for SIZE
    // and 0.25 for WEIGHT. Emptying SIZE is accepted but leaves 10 in the list, whereas emptying
    // COLOR writes an empty string. NOTE accepts its text and writes nothing.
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
        // Messages pile up on the one host through the loop, so the count taken here marks where
        // this case's messages begin.
        const std::size_t shown = host.messages().all().size();
        Run(0, {valve}, [&](hostsim::Dialog&, EditCharacteristics& ui) {
            ROUTE_EASYTL_app* tree = ui.GetTreeApp();
            const tag_t node = Node(ui, c.row);
            // Counted just before the edit, so a larger count afterwards can come from the typed
            // cell alone.
            const std::size_t writes = host.journal().calls("Routing.CharacteristicList").size();
            EXPECT_EQ(host.treeLists().editLabel(tree, node, 2, c.typed), c.accepted);
            EXPECT_EQ(tree->ShownTexts(node).at(2).str(), c.cell);
            EXPECT_EQ(host.journal().calls("Routing.CharacteristicList").size() > writes, c.written);
            // SIZE is read from the required list, the other rows from the optional one.
            const Routing::CharxMap values = Routing::ReadCharacteristicList(
                std::string(c.row) == "SIZE" ? ui.GetEditReqCharx() : ui.GetEditOptCharx());
            const auto found = values.find(UString(c.row));
            EXPECT_EQ(found != values.end(), c.inList.has_value());
            // A missing row was already reported by the line above; this guard keeps the end
            // iterator from being dereferenced.
            if (found != values.end() && c.inList) {
                EXPECT_EQ(found->second, *c.inList) << found->second.GetUStringValue().str();
            }
            return hostsim::Press::Cancel;
        });
        std::vector<std::string> errors;
        for (std::size_t i = shown; i < host.messages().all().size(); ++i)
            if (host.messages().all()[i].kind == "block error")
                errors.push_back(host.messages().all()[i].shown);
        EXPECT_EQ(errors, c.accepted ? std::vector<std::string>{}
                                     : std::vector<std::string>{"The value entered is not valid."});
    }
}
