// Writing characteristic maps into host characteristic lists, and filling the optional and
// required characteristics of a part kind from the application view's defaults.
#include "RoutingUI_Utilities.hpp"
#include "control/hostsim.hpp"
#include "fixtures/JournalText.hpp"

#include <gtest/gtest.h>

using namespace Velt;
using Routing::CharxMap;
using Routing::RouteCharacteristicValue;
using Value = Routing::RouteCharacteristicValue;

namespace {

// GoogleTest builds the fixture anew for each test, so journal, notes and planned failures start
// empty.
struct Characteristics : ::testing::Test {
    hostsim::Host host;
    // Initialised from host, so it must stay declared after it: members are built in declaration
    // order.
    Routing::CharacteristicList* list = host.library().characteristicList();

    std::vector<std::string> listCalls() {
        return fixtures::ShowCalls(host.journal().calls("Routing.CharacteristicList"));
    }
    // The list's tag as the journal text shows it, for example #12 for tag 12. Tags are given at
    // run time, so expected calls are put together with it.
    std::string tag() const { return "#" + std::to_string(list->Tag()); }
};

// A default of the application view: only its type, the legacy type, counts.
RouteCharacteristicValue Legacy(int legacyType) { return Value(UString(), legacyType); }

// Joins stem and message, so that one comparison checks both who reported and what was said.
std::vector<std::string> noteTexts(hostsim::Host& host) {
    std::vector<std::string> out;
    for (const auto& note : host.messages().notes())
        out.push_back(note.stem + ": " + note.message);
    return out;
}

} // namespace

TEST_F(Characteristics, EmptyMapWritesNothing) {
    RoutingUI::WriteCharacteristicList(CharxMap(), list);
    // Looks at the whole journal and not just at list calls, so any journaled host call made for
    // an empty map fails the test.
    EXPECT_TRUE(host.journal().calls().empty());
    EXPECT_TRUE(list->Entries().empty());
}

TEST_F(Characteristics, EntriesAreWrittenInMapOrderWithTheirOwnSetters) {
    // The entries are given out of order on purpose: the map sorts by title, so INSTANCE_NAME is
    // written before PART_NUMBER.
    const CharxMap charx = {{"PART_NUMBER", Value(42)}, {"INSTANCE_NAME", Value(UString("P-7"))}};
    RoutingUI::WriteCharacteristicList(charx, list);
    EXPECT_EQ(listCalls(), (std::vector<std::string>{"SetStringValue(" + tag() + ", INSTANCE_NAME, P-7)",
                                                     "SetIntegerValue(" + tag() + ", PART_NUMBER, 42)"}));
    ASSERT_EQ(list->Entries().size(), 2u);
    EXPECT_EQ(list->Find("PART_NUMBER")->integer, 42);
    EXPECT_EQ(list->Find("INSTANCE_NAME")->text, "P-7");
    EXPECT_EQ(host.memory().outstanding(), 0u) << "every locale copy of a title is released";
}

// Each row writes a single entry titled C into the list of a new host, then compares both the
// calls and the notes. A written value must leave no note, and a value left out must leave exactly
// one.
TEST_F(Characteristics, EachValueTypeReachesItsSetterOrANote) {
    struct Case {
        const char* name;
        RouteCharacteristicValue value;
        const char* expectedCall; // null: nothing written
        const char* expectedNote;
    };
    // The string rows differ in their type number: the default type goes to SetStringValue, 6 goes
    // to SetTypedStringValue, which receives 7 as its last argument, and 3 has no setter and ends
    // in a note.
    const Case cases[] = {
        {"integer", Value(-3), "SetIntegerValue(#, C, -3)", nullptr},
        {"real", Value(2.5), "SetRealValue(#, C, 2.5)", nullptr},
        {"string", Value(UString("Steel")), "SetStringValue(#, C, Steel)", nullptr},
        {"further string kind", Value(UString("DN50"), 6), "SetTypedStringValue(#, C, DN50, 7)", nullptr},
        {"string kind 3", Value(UString("x"), 3), nullptr,
         "RoutingUI_Utilities: Characteristic C has value type 3, which a characteristic list cannot take; "
         "it is "
         "not written"},
        {"no value", Value(), nullptr,
         "RoutingUI_Utilities: Characteristic C has no value and is not written to the characteristic list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host fresh;
        Routing::CharacteristicList* target = fresh.library().characteristicList();
        RoutingUI::WriteCharacteristicList(CharxMap{{"C", c.value}}, target);
        std::vector<std::string> calls =
            fixtures::ShowCalls(fresh.journal().calls("Routing.CharacteristicList"));
        // Cuts the run-time tag down to a bare # so the table can hold fixed text. For tag 12 the
        // three characters of #12 are replaced. A call without a # would make replace throw, as
        // find then returns npos.
        for (std::string& call : calls)
            call.replace(call.find('#'), std::to_string(target->Tag()).size() + 1, "#");
        EXPECT_EQ(calls,
                  c.expectedCall ? std::vector<std::string>{c.expectedCall} : std::vector<std::string>{});
        EXPECT_EQ(noteTexts(fresh),
                  c.expectedNote ? std::vector<std::string>{c.expectedNote} : std::vector<std::string>{});
    }
}

TEST_F(Characteristics, AnEntryLeftOutDoesNotStopTheOthers) {
    // A has no value and C is a string of type 4, which the list does not take. B and D stand
    // after them in map order, so their calls prove that the loop goes on.
    const CharxMap charx = {
        {"A", Value()}, {"B", Value(1)}, {"C", Value(UString("c"), 4)}, {"D", Value(2.0)}};
    RoutingUI::WriteCharacteristicList(charx, list);
    EXPECT_EQ(listCalls(), (std::vector<std::string>{"SetIntegerValue(" + tag() + ", B, 1)",
                                                     "SetRealValue(" + tag() + ", D, 2)"}));
    EXPECT_EQ(host.messages().notes().size(), 2u);
}

TEST_F(Characteristics, ASetterThatRaisesPassesTheErrorOnAndReleasesTheTitle) {
    // The setter itself throws here. The writer must let code and message through unchanged,
    // unlike a refusal by status, which it turns into an error of its own.
    host.failures().raiseNext("Routing.CharacteristicList.SetIntegerValue", 1525010, "list is read only");
    try {
        RoutingUI::WriteCharacteristicList(CharxMap{{"A", Value(1)}, {"B", Value(2)}}, list);
        // Reached only when nothing was thrown; without it a swallowed error would pass the test.
        ADD_FAILURE() << "no error";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Code(), 1525010);
        EXPECT_EQ(e.Message(), "list is read only");
    }
    // The raising call is journaled too, so one call means that A was tried and B was not.
    EXPECT_EQ(host.journal().count("Routing.CharacteristicList", ""), 1u)
        << "the second entry was not reached";
    // The title's locale copy has to be freed on the way out of an exception as well.
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

TEST_F(Characteristics, FindTakesTheMapBeforeTheEnvironment) {
    // The first argument chooses the environment. The rows below ask environment 2, and the last
    // check asks environment 0 to show that the two are kept apart.
    host.library().setEnvironmentValue(2, "SCHEDULE", Value(UString("40")));
    host.library().setEnvironmentValue(2, "MATERIAL", Value(UString("Copper")));
    // The key is in lower case while the lookup asks for MATERIAL, so the first row also proves
    // that the letter case is ignored.
    const CharxMap given = {{"material", Value(UString("Steel"))}};
    struct Case {
        const char* title;
        const CharxMap* map;
        RouteCharacteristicValue expected;
    };
    const Case cases[] = {
        {"MATERIAL", &given, Value(UString("Steel"))},   // the map wins, whatever the letter case
        {"SCHEDULE", &given, Value(UString("40"))},      // not in the map: the environment
        {"MATERIAL", nullptr, Value(UString("Copper"))}, // no map: the environment
        {"FINISH", &given, Value()},                     // neither: no value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Starts at 99 so that a function which leaves its output untouched is caught, above all
        // in the FINISH row, where the expected result is an empty value.
        RouteCharacteristicValue found(99);
        RoutingUI::FindCharacteristicValue(2, UString(c.title), c.map, &found);
        EXPECT_EQ(found, c.expected);
    }
    RouteCharacteristicValue other(99);
    RoutingUI::FindCharacteristicValue(0, UString("SCHEDULE"), nullptr, &other);
    EXPECT_EQ(other, Value()) << "another environment has no SCHEDULE";
}

// With nothing found, the legacy type picks the blank: 0 gives the integer 0, 1 gives the real
// 0.0, and 2, 3 and 6 give an empty string of the converted type. Types 9 and -1 have no blank, so
// no entry is made.
TEST_F(Characteristics, BlankEntriesFollowTheLegacyType) {
    struct Case {
        int legacyType;
        RouteCharacteristicValue found;
        bool inserted;
        RouteCharacteristicValue expected;
    };
    // The string rows get their expected type from the same conversion function the host offers,
    // so they would follow a change in it. The check after the loop pins one result, 3 to 6, to a
    // fixed number.
    const Case cases[] = {
        {0, Value(), true, Value(0)},
        {1, Value(), true, Value(0.0)},
        {2, Value(), true, Value(UString(), ROUTE_ConvertFromLegacyType(2))},
        {3, Value(), true, Value(UString(), ROUTE_ConvertFromLegacyType(3))},
        {6, Value(), true, Value(UString(), ROUTE_ConvertFromLegacyType(6))},
        {9, Value(), false, Value()},
        {-1, Value(), false, Value()},
        {9, Value(12), true, Value(12)}, // a found value is taken whatever the legacy type
        {0, Value(UString("x")), true, Value(UString("x"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legacyType);
        CharxMap charx;
        RoutingUI::AddBlankCharacteristic(charx, c.legacyType, UString("SIZE"), c.found);
        // An assertion and not an expectation, because begin() is dereferenced below and must not
        // be reached with an empty map.
        ASSERT_EQ(charx.size(), c.inserted ? 1u : 0u);
        if (c.inserted) {
            EXPECT_EQ(charx.begin()->second, c.expected);
        }
    }
    EXPECT_EQ(ROUTE_ConvertFromLegacyType(3), 6) << "legacy type 3 is the further string kind";
}

// Tries both ways of adding, first a blank and then a found value of 7, under two other spellings
// of the title. Neither may change the entry, since titles that differ only in case are one key.
TEST_F(Characteristics, BlankNeverReplacesAnEntryOfTheSameTitle) {
    CharxMap charx = {{"Size", Value(UString("DN25"))}};
    RoutingUI::AddBlankCharacteristic(charx, 0, UString("SIZE"), Value());
    RoutingUI::AddBlankCharacteristic(charx, 0, UString("size"), Value(7));
    ASSERT_EQ(charx.size(), 1u);
    EXPECT_EQ(charx.begin()->first, UString("Size"));
    EXPECT_EQ(charx.begin()->second, Value(UString("DN25")));
}

TEST_F(Characteristics, DefaultsOfEachPartKindComeFromTheirOwnLists) {
    using Kind = hostsim::AppView::Kind;
    struct Case {
        int partKind;
        Kind kind;
    };
    // Part kinds 2, 4 and 5 have lists of their own; the other kinds tried here, 0, 1 and 13, fall
    // back to the Part lists.
    const Case cases[] = {{2, Kind::Stock}, {4, Kind::Fabrication}, {5, Kind::Watertight},
                          {0, Kind::Part},  {1, Kind::Part},        {13, Kind::Part}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.partKind);
        hostsim::Host fresh;
        // All four lists are filled, with the list's number in each title, so reading the wrong
        // list shows up as a wrong title and not as an empty map.
        for (Kind k : {Kind::Stock, Kind::Fabrication, Kind::Watertight, Kind::Part}) {
            const std::string tag = std::to_string(static_cast<int>(k));
            fresh.appView().setDefaults(k, {{UString("OPT_" + tag), Legacy(0)}},
                                        {{UString("REQ_" + tag), Legacy(1)}});
        }
        CharxMap optional, required;
        RoutingUI::InitializeCharacteristicsFromDefaults(c.partKind, nullptr, optional, required);
        const std::string tag = std::to_string(static_cast<int>(c.kind));
        // Optional defaults have legacy type 0 and required ones type 1, so the blanks are 0 and
        // 0.0. Swapped output maps would differ in value as well as in title.
        EXPECT_EQ(optional, (CharxMap{{UString("OPT_" + tag), Value(0)}}));
        EXPECT_EQ(required, (CharxMap{{UString("REQ_" + tag), Value(0.0)}}));
    }
}

TEST_F(Characteristics, DefaultsTakeGivenValuesThenTheEnvironmentThenBlanks) {
    // Each title takes a different way. MATERIAL is in the given map and in the environment,
    // SCHEDULE in the environment only, FINISH and ODD in neither for this part kind, and
    // PART_NUMBER is already in the output map.
    host.appView().setDefaults(hostsim::AppView::Kind::Stock,
                               {{"MATERIAL", Legacy(2)}, {"FINISH", Legacy(3)}, {"ODD", Legacy(9)}},
                               {{"PART_NUMBER", Legacy(2)}, {"SCHEDULE", Legacy(0)}});
    host.library().setEnvironmentValue(2, "MATERIAL", Value(UString("Copper")));
    host.library().setEnvironmentValue(2, "SCHEDULE", Value(80));
    // Stored under environment 0 while the call asks for part kind 2, so FINISH must still come
    // out as a blank string and not with this text.
    host.library().setEnvironmentValue(0, "FINISH", Value(UString("part environment only")));
    const CharxMap given = {{"material", Value(UString("Steel"))}};
    CharxMap optional;
    // Output maps are added to and not cleared, so an entry the caller put in beforehand stays as
    // it is.
    CharxMap required = {{"part_number", Value(UString("kept"))}};

    RoutingUI::InitializeCharacteristicsFromDefaults(2, &given, optional, required);

    EXPECT_EQ(optional, (CharxMap{{"FINISH", Value(UString(), ROUTE_ConvertFromLegacyType(3))},
                                  {"MATERIAL", Value(UString("Steel"))}}))
        << "the given map beats the environment; legacy type 9 without a value is left out";
    EXPECT_EQ(required, (CharxMap{{"part_number", Value(UString("kept"))}, {"SCHEDULE", Value(80)}}));
    EXPECT_EQ(required.begin()->first, UString("part_number")) << "the entry already there keeps its title";
}

// Here the setter returns a status and throws nothing. The writer has to check that status and
// raise its own error, which names the characteristic and carries the host's code.
TEST_F(Characteristics, ASetterThatRefusesIsReportedWithItsStatus) {
    struct Case {
        const char* operation;
        RouteCharacteristicValue value;
    };
    const Case cases[] = {
        {"SetIntegerValue", Value(1)},
        {"SetRealValue", Value(1.5)},
        {"SetStringValue", Value(UString("Steel"))},
        {"SetTypedStringValue", Value(UString("DN50"), 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        hostsim::Host fresh;
        Routing::CharacteristicList* target = fresh.library().characteristicList();
        // The operation must be the setter that this row's value type leads to. Otherwise the
        // planned failure is not met by A, and the test reports a missing error.
        fresh.failures().failNext(std::string("Routing.CharacteristicList.") + c.operation, 1525010);
        try {
            RoutingUI::WriteCharacteristicList(CharxMap{{"A", c.value}, {"B", Value(2)}}, target);
            ADD_FAILURE() << "a refused write passed for written";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Stem(), "RoutingUI_Utilities");
            EXPECT_EQ(e.Code(), 1525010);
            EXPECT_EQ(e.Message(), "Writing characteristic A to the characteristic list failed");
        }
        // A was refused and B was not reached, so the list is as empty as before the call.
        EXPECT_TRUE(target->Entries().empty());
        EXPECT_EQ(fresh.journal().count("Routing.CharacteristicList", ""), 1u)
            << "nothing is written after the refused entry";
        EXPECT_EQ(fresh.memory().outstanding(), 0u) << "the title's locale copy is released";
    }
}

TEST_F(Characteristics, WithoutAnApplicationViewNoDefaultsAreAdded) {
    // These defaults would give part kind 0 two entries, so its unchanged maps show that the lists
    // are not consulted without a view.
    host.appView().setDefaults(hostsim::AppView::Kind::Part, {{"MATERIAL", Legacy(2)}},
                               {{"SIZE", Legacy(0)}});
    // Stays in force for the whole loop, which runs all part kinds on one host.
    host.failures().emptyAlways("ROUTE_ask_current_app_view");
    for (int partKind : {0, 2, 4, 5}) {
        SCOPED_TRACE(partKind);
        // The entry present beforehand shows that the maps are left alone and not emptied when
        // there is no view.
        CharxMap optional = {{"KEPT", Value(1)}};
        CharxMap required;
        RoutingUI::InitializeCharacteristicsFromDefaults(partKind, nullptr, optional, required);
        EXPECT_EQ(optional, (CharxMap{{"KEPT", Value(1)}}));
        EXPECT_TRUE(required.empty());
    }
}
