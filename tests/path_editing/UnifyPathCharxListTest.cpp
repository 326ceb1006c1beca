// Unify Path's characteristic list, driven as the host drives the dialog: the rows kept in step
// with the builder's names, typed values checked and handed to the builder, the builder's
// refusals told (values as arguments, never as the format), Clear and Clear All, the popup menu's
// values and flags, and the reference object's values formatted by their type.
#include "UnifyPathFixture.hpp"

#include "base/RoutingErrorCodes.hpp"
#include "library/Characteristics.hpp"

using namespace unify_path;

namespace {

// A valve carrying SIZE (integer), WEIGHT (real) and FINISH (text), collected.
struct CharxListTest : UnifyPathDialog {
    tag_t valve =
        Valve("VALVE", {{"SIZE", Value(4)}, {"WEIGHT", Value(2.5)}, {"FINISH", Value(UString("RED"))}});

    int OpenOnValve(const Script& script) {
        return Open([&](Dialog& dialog, UnifyPath& ui) {
            Picks(dialog).pickSeveral({valve});
            return script(dialog, ui);
        });
    }
    std::vector<Velt::JAM::Call> Sets() {
        return host.journal().calls("Routing.UnifyPathBuilder", "SetCharxValue");
    }
};

} // namespace

// The rows follow the names: a name that goes takes its row with it, one that stays keeps its
// typed value, a new one comes after the rows there.
TEST_F(CharxListTest, RefreshKeepsTheValuesOfRowsThatStay) {
    OpenOnValve([&](Dialog&, UnifyPath& ui) {
        EXPECT_EQ(Rows(ui), (std::vector<std::string>{"FINISH|", "SIZE|", "WEIGHT|"}));
        EXPECT_TRUE(host.treeLists().editLabel(ui.GetTreeApp(), Row(ui, "SIZE"), 1, "6"));
        struct Case {
            const char* name;
            RoutingUI::UnifyPathData::NameToTypeMap names;
            std::vector<std::string> rows;
        };
        const Case cases[] = {
            {"one goes", {{"SIZE", 0}, {"WEIGHT", 1}}, {"SIZE|6", "WEIGHT|"}},
            {"one comes", {{"ANGLE", 1}, {"SIZE", 0}, {"WEIGHT", 1}}, {"SIZE|6", "WEIGHT|", "ANGLE|"}},
            {"letter case counts", {{"size", 0}}, {"size|"}},
            {"none", {}, {}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            *ui.GetCharxNameToTypeMap() = c.names;
            ui.RefreshCharxList();
            EXPECT_EQ(Rows(ui), c.rows);
        }
        return Press::Cancel;
    });
}

// Row identifiers are counted for every Unify Path dialog alike and started again by each one set
// up: a second dialog opened and cancelled over the first leaves the first one's next new row an
// identifier its list does not hold yet, the pick and the rows there kept.
TEST_F(CharxListTest, ARowAddedAfterAnotherDialogStartedTheCounterAgainIsAdded) {
    const tag_t other = Valve("OTHER", {{"ANGLE", Value(45.0)}, {"SIZE", Value(6)}}, {300, 0, 0});
    OpenOnValve([&](Dialog& dialog, UnifyPath& ui) {
        const std::vector<tag_t> before = {Row(ui, "FINISH"), Row(ui, "SIZE"), Row(ui, "WEIGHT")};
        EXPECT_EQ(Open([](Dialog&, UnifyPath&) { return Press::Cancel; }), UIFW_CANCELLED);
        EXPECT_NO_THROW(Picks(dialog).pick(other));
        EXPECT_EQ(Sorted(Collected(ui)), Sorted({valve, other}));
        EXPECT_EQ(Rows(ui), (std::vector<std::string>{"FINISH|", "SIZE|", "WEIGHT|", "ANGLE|"}));
        const std::vector<tag_t> after = {Row(ui, "FINISH"), Row(ui, "SIZE"), Row(ui, "WEIGHT"),
                                          Row(ui, "ANGLE")};
        EXPECT_EQ(std::vector<tag_t>(after.begin(), after.begin() + 3), before);
        EXPECT_EQ(std::set<tag_t>(after.begin(), after.end()).size(), after.size());
        return Press::Cancel;
    });
}

// A typed value: a number's trailing blanks go before it is checked and handed on; a text that
// does not evaluate is refused on the dialog and reaches no builder; an empty cell clears.
TEST_F(CharxListTest, ATypedValueIsCheckedTrimmedAndHandedToTheBuilder) {
    struct Case {
        const char* row;
        const char* typed;
        bool taken;
        const char* cell;
        const char* sent; // null: nothing sent
    };
    const Case cases[] = {
        {"SIZE", "  12  ", true, "  12", "  12"},
        {"SIZE", "12+", false, "", nullptr},
        {"WEIGHT", "1/4 ", true, "1/4", "1/4"},
        {"FINISH", " blue ", true, " blue ", " blue "},
        {"SIZE", "", true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " \"" + c.typed + "\"");
        OpenOnValve([&](Dialog&, UnifyPath& ui) {
            const std::size_t sets = Sets().size();
            const std::size_t from = host.messages().all().size();
            EXPECT_EQ(host.treeLists().editLabel(ui.GetTreeApp(), Row(ui, c.row), 1, c.typed), c.taken);
            EXPECT_EQ(host.treeLists().texts(ui.GetTreeApp(), Row(ui, c.row)).at(1), c.cell);
            const auto calls = Sets();
            EXPECT_EQ(calls.size() - sets, c.sent ? 1u : 0u);
            if (c.sent && calls.size() > sets) {
                EXPECT_EQ(calls.back().args.back(), JAM::Value(std::string(c.sent)));
            }
            EXPECT_EQ(Shown("block error", from),
                      c.taken ? std::vector<std::string>{}
                              : std::vector<std::string>{"The value entered is not valid."});
            return Press::Cancel;
        });
    }
}

// A value the builder refuses is told: "Encountered NULL pointer" for its null-pointer status,
// otherwise the message line's "Incorrect entry" and the error box's "could not be evaluated",
// the value an argument of both, never their format. The row keeps the text.
TEST_F(CharxListTest, ARefusedValueIsToldAndStaysInTheRow) {
    struct Case {
        const char* name;
        int scripted; // a status scripted for the builder's operation; 0: the builder answers
        const char* row;
        const char* typed;
        std::vector<std::string> errors;
        std::vector<std::pair<int, std::string>> messageLine;
    };
    const Case cases[] = {
        {"accepted", 0, "FINISH", "RED", {}, {}},
        {"null pointer", ROUTE_ERR_NULL_STOCK, "FINISH", "RED", {"Encountered NULL pointer"}, {}},
        {"an expression the builder cannot read",
         0,
         "WEIGHT",
         "1/4",
         {"The input '1/4' could not be evaluated."},
         {{1, "Incorrect entry ('1/4')"}}},
        {"a fraction for an integer",
         0,
         "SIZE",
         "2.5",
         {"The input '2.5' could not be evaluated."},
         {{1, "Incorrect entry ('2.5')"}}},
        {"another status, a value with a format",
         ROUTE_ERR_UNIFY_VALUE_NOT_EVALUATED,
         "FINISH",
         "50%s off",
         {"The input '50%s off' could not be evaluated."},
         {{1, "Incorrect entry ('50%s off')"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenOnValve([&](Dialog&, UnifyPath& ui) {
            if (c.scripted != 0)
                host.failures().failNext("Routing.UnifyPathBuilder.SetCharxValue", c.scripted);
            const std::size_t from = host.messages().all().size();
            const std::size_t lines = host.messages().messageLine().size();
            const Routing::CharxMap before = ui.GetRoutingBuilder()->GetValues();
            EXPECT_TRUE(Type(ui, c.row, c.typed));
            EXPECT_EQ(host.treeLists().texts(ui.GetTreeApp(), Row(ui, c.row)).at(1), c.typed);
            EXPECT_EQ(Shown("error", from), c.errors);
            using Lines = std::vector<std::pair<int, std::string>>;
            const Lines& all = host.messages().messageLine();
            EXPECT_EQ(Lines(all.begin() + static_cast<long>(lines), all.end()), c.messageLine);
            EXPECT_EQ(ui.GetRoutingBuilder()->GetValues().size(),
                      before.size() + (c.errors.empty() ? 1u : 0u));
            return Press::Cancel;
        });
    }
}

// A reference object's values are formatted by their type ("%d", "%.4g", a text as it is) into
// the selected rows it names; one naming none of them is told and changes nothing.
TEST_F(CharxListTest, ReferenceValuesAreFormattedByTheirType) {
    const tag_t reference =
        Valve("REFERENCE",
              {{"SIZE", Value(8)}, {"WEIGHT", Value(1.23456)}, {"FINISH", Value(UString("50% GREY"))}});
    const tag_t stranger = Valve("STRANGER", {{"COLOUR", Value(UString("RED"))}});
    Pipe pipe = PipeRun(0, 1, 0.0);
    host.stock().layFrom(pipe.stock, StockData({{"SIZE", Value(10)}}));
    OpenOnValve([&](Dialog&, UnifyPath& ui) {
        ROUTE_EASYTL_app* list = ui.GetTreeApp();
        for (const char* name : {"FINISH", "SIZE", "WEIGHT"})
            host.treeLists().click(list, Row(ui, name), true);
        ui.SetReferenceObject(reference);
        ui.ApplyReferenceValues();
        EXPECT_EQ(Rows(ui), (std::vector<std::string>{"FINISH|50% GREY", "SIZE|8", "WEIGHT|1.235"}));
        ui.SetReferenceObject(stranger);
        const std::size_t from = host.messages().all().size();
        ui.ApplyReferenceValues();
        EXPECT_EQ(Shown("display", from),
                  std::vector<std::string>{"The reference object has descriptor characteristics which are "
                                           "different from those selected."});
        EXPECT_EQ(Rows(ui), (std::vector<std::string>{"FINISH|50% GREY", "SIZE|8", "WEIGHT|1.235"}));
        // A stock's are its stock data's.
        ui.SetReferenceObject(pipe.stock);
        ui.ApplyReferenceValues();
        EXPECT_EQ(Rows(ui), (std::vector<std::string>{"FINISH|50% GREY", "SIZE|10", "WEIGHT|1.235"}));
        EXPECT_EQ(ui.GetRoutingBuilder()->GetValues().at(UString("SIZE")), Value(10));
        return Press::Cancel;
    });
}

// The popup menu: the template's entries with the three value sets of the selected row hung under
// their cascades (each value an item of the cascade's identifier); with more than one row
// selected the cascades and their values are greyed out (flag 16), and "Reference Object" is
// until a reference object is taken.
TEST_F(CharxListTest, ThePopupMenuOffersTheValueSetsAndGreysOutWhatCannotApply) {
    Valve("OTHER", {{"SIZE", Value(6)}}, {300, 0, 0});
    LibraryPart("VALVE-8", {{"SIZE", Value(8)}});
    using hostsim::MenuEntry;
    struct Case {
        const char* name;
        std::vector<const char*> selected;
        int valueFlags;
    };
    const Case cases[] = {
        {"one row", {"SIZE"}, 0},
        {"two rows", {"SIZE", "WEIGHT"}, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenOnValve([&](Dialog&, UnifyPath& ui) {
            ROUTE_EASYTL_app* list = ui.GetTreeApp();
            for (const char* name : c.selected)
                host.treeLists().click(list, Row(ui, name), true);
            const int f = c.valueFlags;
            const std::vector<MenuEntry> expected = {
                {0, TL_MENU_CASCADE, f, 0, "", "Selected Objects"},
                {1, TL_MENU_COMMAND, f, 0, "4", "4"},
                {0, TL_MENU_CASCADE, f, 1, "", "Work Part"},
                {1, TL_MENU_COMMAND, f, 1, "4", "4"},
                {1, TL_MENU_COMMAND, f, 1, "6", "6"},
                {0, TL_MENU_CASCADE, f, 2, "", "Part Library"},
                {1, TL_MENU_COMMAND, f, 2, "8", "8"},
                {0, TL_MENU_COMMAND, 16, 3, "", "Reference Object"},
                {0, TL_MENU_SEPARATOR, 0, 6, "", ""},
                {0, TL_MENU_COMMAND, 0, 4, "", "Clear"},
                {0, TL_MENU_COMMAND, 0, 5, "", "Clear All"},
            };
            EXPECT_EQ(hostsim::MenuEntries(host.treeLists().nodeMenu(list, Row(ui, "SIZE"))), expected);
            host.treeLists().dismissNodeMenu(list);
            return Press::Cancel;
        });
    }
}

// The value sets follow the one selected row: a row selected or deselected so that exactly one
// stays selected loads that row's sets; with two selected they keep what they held.
TEST_F(CharxListTest, TheValueSetsAreThoseOfTheOneSelectedRow) {
    OpenOnValve([&](Dialog&, UnifyPath& ui) {
        ROUTE_EASYTL_app* list = ui.GetTreeApp();
        const auto selectedObjectValues = [&] {
            std::vector<std::string> texts;
            for (const Routing::RouteCharacteristicValue& value : *ui.GetSelObjValues())
                texts.push_back(value.GetUStringValue().str());
            return texts;
        };
        host.treeLists().click(list, Row(ui, "SIZE"), false);
        EXPECT_EQ(selectedObjectValues(), std::vector<std::string>{"4"});
        host.treeLists().click(list, Row(ui, "FINISH"), false);
        EXPECT_EQ(selectedObjectValues(), std::vector<std::string>{"RED"}) << "selected alone";
        host.treeLists().click(list, Row(ui, "SIZE"), true);
        EXPECT_EQ(selectedObjectValues(), std::vector<std::string>{"RED"}) << "two selected";
        host.treeLists().click(list, Row(ui, "FINISH"), true);
        EXPECT_EQ(selectedObjectValues(), std::vector<std::string>{"4"}) << "one left by a deselection";
        return Press::Cancel;
    });
}

// A value chosen from a cascade goes to the builder and into the row, also when the builder
// refuses it; "Clear" empties the selected rows that hold a value and "Clear All" every row, an
// empty row reaching no builder.
TEST_F(CharxListTest, MenuChoicesSetAndClearValues) {
    OpenOnValve([&](Dialog&, UnifyPath& ui) {
        ROUTE_EASYTL_app* list = ui.GetTreeApp();
        host.treeLists().click(list, Row(ui, "SIZE"));
        host.treeLists().nodeMenu(list, Row(ui, "SIZE"));
        host.failures().failNext("Routing.UnifyPathBuilder.SetCharxValue", ROUTE_ERR_NULL_STOCK);
        const std::size_t from = host.messages().all().size();
        host.treeLists().chooseNodeMenu(list, Row(ui, "SIZE"), 0, "4");
        EXPECT_EQ(Shown("error", from), std::vector<std::string>{"Encountered NULL pointer"});
        EXPECT_EQ(Rows(ui), (std::vector<std::string>{"FINISH|", "SIZE|4", "WEIGHT|"}));
        EXPECT_TRUE(Type(ui, "FINISH", "RED"));
        host.treeLists().click(list, Row(ui, "WEIGHT"), true);
        std::size_t sets = Sets().size();
        host.treeLists().nodeMenu(list, Row(ui, "SIZE"));
        host.treeLists().chooseNodeMenu(list, Row(ui, "SIZE"), 4);
        EXPECT_EQ(Sets().size() - sets, 1u) << "WEIGHT held no value";
        EXPECT_EQ(Rows(ui), (std::vector<std::string>{"FINISH|RED", "SIZE|", "WEIGHT|"}));
        sets = Sets().size();
        host.treeLists().nodeMenu(list, Row(ui, "SIZE"));
        host.treeLists().chooseNodeMenu(list, Row(ui, "SIZE"), 5);
        EXPECT_EQ(Sets().size() - sets, 1u);
        EXPECT_EQ(Rows(ui), (std::vector<std::string>{"FINISH|", "SIZE|", "WEIGHT|"}));
        EXPECT_TRUE(ui.GetRoutingBuilder()->GetValues().empty());
        return Press::Cancel;
    });
}

// The host refuses the persistent memory of a menu: nothing is written through the null answer.
// Without the menu's own array the row opens no menu; without a submenu's the cascade comes
// without its values and the rest of the menu stays.
TEST_F(CharxListTest, AMenuTheHostGivesNoMemoryForIsLeftOut) {
    using hostsim::MenuEntry;
    struct Case {
        const char* name;
        int nth; // which allocation the host refuses
        std::vector<MenuEntry> expected;
    };
    const Case cases[] = {
        {"the menu", 1, {}},
        {"the first submenu",
         2,
         {
             {0, TL_MENU_CASCADE, 0, 0, "", "Selected Objects"},
             {0, TL_MENU_CASCADE, 0, 1, "", "Work Part"},
             {1, TL_MENU_COMMAND, 0, 1, "4", "4"},
             {0, TL_MENU_CASCADE, 0, 2, "", "Part Library"},
             {0, TL_MENU_COMMAND, 16, 3, "", "Reference Object"},
             {0, TL_MENU_SEPARATOR, 0, 6, "", ""},
             {0, TL_MENU_COMMAND, 0, 4, "", "Clear"},
             {0, TL_MENU_COMMAND, 0, 5, "", "Clear All"},
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenOnValve([&](Dialog&, UnifyPath& ui) {
            ROUTE_EASYTL_app* list = ui.GetTreeApp();
            host.treeLists().click(list, Row(ui, "SIZE"), true);
            hostsim::Failures::Script refuse("SM_alloc_persistent", hostsim::Failures::Answer::Empty);
            refuse.nth = c.nth;
            host.failures().script(refuse);
            const TL_menu_entry_s* menu = host.treeLists().nodeMenu(list, Row(ui, "SIZE"));
            EXPECT_EQ(hostsim::MenuEntries(menu), c.expected);
            if (menu)
                host.treeLists().dismissNodeMenu(list);
            return Press::Cancel;
        });
    }
}

// A reference object taken through the reference block (the pick's object put into the block the
// builder reads, then its change reported): a part or a stock names itself in the block's label,
// the block is satisfied and emptied, the selected rows take its values and the menu's "Reference
// Object" can be chosen, applying them again; anything else is not taken and the entry stays greyed.
TEST_F(CharxListTest, AReferenceObjectTakenFromTheBlockNamesItselfAndOffersItsValues) {
    const tag_t reference = Valve("REFERENCE", {{"SIZE", Value(8)}, {"WEIGHT", Value(1.23456)}});
    Pipe pipe = PipeRun(0, 1, 0.0);
    host.stock().layFrom(pipe.stock, host.stock().data({{"SIZE", Value(10)}},
                                                       ROUTE_cross_section::Circle(10.0), "REFERENCE-PIPE"));
    const tag_t notRouting = host.model().part("LOOSE");
    // A component of a part with no ports: the reference pick's kind, but no routing object.
    const tag_t plain = host.model().component(host.model().part("PLAIN"));
    struct Case {
        const char* name;
        tag_t picked;
        std::string label;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"a part", reference, "Reference Object: REFERENCE", {"FINISH|", "SIZE|8", "WEIGHT|1.235"}},
        {"a stock", pipe.stock, "Reference Object: REFERENCE-PIPE", {"FINISH|", "SIZE|10", "WEIGHT|"}},
        {"no routing object", notRouting, "Select Reference Object", {"FINISH|", "SIZE|", "WEIGHT|"}},
        {"a component with no ports", plain, "Select Reference Object", {"FINISH|", "SIZE|", "WEIGHT|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenOnValve([&](Dialog&, UnifyPath& ui) {
            ROUTE_EASYTL_app* list = ui.GetTreeApp();
            for (const char* name : {"SIZE", "WEIGHT"})
                host.treeLists().click(list, Row(ui, name), true);
            UICOMP_selection* block = ui.GetReferenceObject();
            block->insert(c.picked);
            ui.changed(block, 2);
            EXPECT_EQ(block->ask_label_string().str(), c.label);
            EXPECT_TRUE(block->ask_selected().empty());
            const bool taken = c.label != "Select Reference Object";
            EXPECT_EQ(ui.step_status(block), taken ? UIFW_STEP_STATUS_SATISFIED : UIFW_STEP_STATUS_OPTIONAL);
            EXPECT_EQ(Rows(ui), c.rows);
            // Chosen from the menu, the reference's values go into the selected rows again.
            for (const char* name : {"SIZE", "WEIGHT"})
                EXPECT_TRUE(Type(ui, name, ""));
            int referenceFlags = -1;
            for (const hostsim::MenuEntry& entry :
                 hostsim::MenuEntries(host.treeLists().nodeMenu(list, Row(ui, "SIZE"))))
                if (entry.depth == 0 && entry.id == 3)
                    referenceFlags = entry.flags;
            EXPECT_EQ(referenceFlags, taken ? 0 : TL_MENU_FLAG_INSENSITIVE);
            if (taken)
                host.treeLists().chooseNodeMenu(list, Row(ui, "SIZE"), 3);
            else
                host.treeLists().dismissNodeMenu(list);
            EXPECT_EQ(Rows(ui), c.rows);
            return Press::Cancel;
        });
    }
}
