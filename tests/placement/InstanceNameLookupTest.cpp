// Instance Name Lookup run as the host runs it, by its registered name: the start that needs the
// ship identifier, the lookup node and rows for the ship; the instance names offered and narrowed
// while the designer types; OK finding the lookup row, its part-member criterion and the first
// library member with a part name, placing it through Place Part and naming every placed
// occurrence. A lookup that finds nothing tells the user and leaves the dialog up.
#include "RoutingUI_InstanceNameLookup.hpp"

#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "control/place_part_control.hpp"
#include "library/ReuseLibrary.hpp"
#include "part/AssemblyState.hpp"
#include "routing/InstanceNameLookupBuilder.hpp"
#include "routing/StockData.hpp"
#include "routing/StockState.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

using namespace Velt;
using hostsim::Dialog;
using hostsim::Press;
using Routing::CharxMap;
using Value = Routing::RouteCharacteristicValue;

namespace {

// The fixture fills a simulated host with a ship identifier, part files and library nodes, and the
// tests drive the dialog through scripts. A script is queued under a command's class name and
// createCommand then runs the dialog against it, so the scripts for the lookup and for Place Part
// must both be queued before that call. Results are read back from the messages, the call journal,
// the command records and the characteristics on placed objects. These records pile up within a
// test, so tables that share one host compare against counts taken before each case.
constexpr const char* kLookup = "Velt::RoutingUI::InstanceNameLookup";
constexpr const char* kPlacePart = "Velt::RoutingUI::PlacePart";
constexpr const char* kShip = "HULL-7";

// Values made here are all text. A row that needs an integer value gets it by a separate emplace,
// as the STOCK_NO member in buildLibrary does.
CharxMap Row(std::initializer_list<std::pair<const char*, const char*>> texts) {
    CharxMap row;
    for (const auto& [title, text] : texts)
        row.emplace(UString(title), Value(UString(text)));
    return row;
}

std::vector<std::string> Texts(const std::vector<UString>& values) {
    std::vector<std::string> out;
    for (const UString& value : values)
        out.push_back(value.str());
    return out;
}

struct InstanceNameLookupTest : ::testing::Test {
    hostsim::Host host;
    // Points into the host's library tree and is not owned here. It is null when the library was
    // built without the lookup node, and each buildLibrary call assigns it anew.
    Routing::ReuseNode* lookup = nullptr;

    InstanceNameLookupTest() { buildLibrary(true); }

    // The ship identifier, the lookup node (empty) when asked for, the part files and a node of
    // library members: of part number PN-100 one without a part name first, then two with one;
    // one whose number 4711 is an integer.
    void buildLibrary(bool withLookupNode) {
        host.customerDefaults().set("RTE_ShipIdentifier", kShip);
        lookup =
            withLookupNode ? host.library().root()->AddChild(UString("INSTANCE_NAME_LOOKUP"), 0) : nullptr;
        // The part names equal the PART_NAME values in the rows below, so a member found by the
        // search has a part file that Place Part can place.
        for (const char* name : {"FLANGE_50", "ELBOW_90"}) {
            hostsim::LibraryPartFile file;
            file.partName = name;
            file.fileName = std::string(name) + ".prt";
            file.ports = {{{0, 0, 0}, {-1, 0, 0}, 0}, {{5, 0, 0}, {1, 0, 0}, 0}};
            host.placeParts().addPartFile(file);
        }
        Routing::ReuseNode* piping = host.library().root()->AddChild(UString("PIPING"), 0);
        // The order of these rows decides the results. A search for PN-100 meets this row first
        // and must pass over it for want of a PART_NAME, then takes FLANGE_50; ELBOW_90 sits one
        // node deeper and comes later.
        piping->AddRow(Row({{"PART_NUMBER", "PN-100"}, {"DESCRIPTION", "catalogue entry"}}));
        piping->AddRow(Row({{"PART_NAME", "FLANGE_50"}, {"PART_NUMBER", "PN-100"}}));
        piping->AddChild(UString("ELBOWS"), 0)
            ->AddRow(Row({{"PART_NAME", "ELBOW_90"}, {"PART_NUMBER", "PN-100"}}));
        CharxMap numbered = Row({{"PART_NAME", "ELBOW_90"}});
        // An integer on purpose: the lookup row for GAUGE-N holds the text "4711", so the two
        // match only when the number is compared by its text.
        numbered.emplace(UString("STOCK_NO"), Value(4711));
        piping->AddRow(numbered);
    }

    // Needs the lookup node, so it must not be called after buildLibrary(false). The dialog offers
    // names in the order in which the rows are added here.
    void addLookupRows(std::initializer_list<CharxMap> rows) {
        for (const CharxMap& row : rows)
            lookup->AddRow(row);
    }

    // The script has to be queued before the command starts, because createCommand returns the
    // answer only after the dialog has ended. One script serves one showing of the dialog; a
    // refused OK needs a second one, which those tests queue themselves.
    int run(std::function<Press(Dialog&)> script) {
        host.user().next(kLookup, std::move(script));
        return host.framework().createCommand(kLookup);
    }

    static Dialog field(Dialog& dlg) { return dlg.child("m_instanceNameCombo"); }
    // Reads the entries the combo offers at this moment, so call it again after each change of the
    // typed text. The cast relies on the field being a string block.
    static std::vector<std::string> choices(Dialog& dlg) {
        return Texts(static_cast<UICOMP_string&>(field(dlg).component()).ask_entries()->ask_entries());
    }
    // The cast is unchecked, so pass only the dialog that a kLookup script receives.
    static Routing::InstanceNameLookupBuilder* builder(Dialog& dlg) {
        return static_cast<RoutingUI::InstanceNameLookup&>(dlg.component()).GetLookupBuilder();
    }

    // The user places the part Place Part offers at a plain point (or cancels the placement).
    void placeAtPoint(bool place = true) {
        // The point is made now, but the script runs later, inside the lookup command. By then
        // this function has returned, so the lambda captures the tag and the flag by value.
        const tag_t point = host.model().point({50, 50, 0});
        host.user().next(kPlacePart, [point, place](Dialog& dlg) {
            if (!place)
                return Press::Cancel;
            EXPECT_TRUE(dlg.child("m_placementLocation").pickSnapped({50, 50, 0}, 1, point));
            return Press::Ok;
        });
    }

    // The components placed from the part, by what Place Part wrote on them.
    static std::vector<tag_t> placedOf(const std::string& partName) {
        // Results come in the order of the host's container. Callers that take back() or skip an
        // earlier count rely on newer objects coming last.
        std::vector<tag_t> placed;
        for (const auto& [object, charx] : host::stock().objectCharacteristics) {
            if (Routing::ReuseNode::GetPartName(charx).str() == partName)
                placed.push_back(object);
        }
        return placed;
    }

    // Gives all information messages so far, including those of earlier cases, as a copy that
    // later messages do not change.
    std::vector<host::Message> informations() {
        std::vector<host::Message> out;
        for (const host::Message& message : host.messages().all()) {
            if (message.kind == "information")
                out.push_back(message);
        }
        return out;
    }

    std::size_t placePartRuns() {
        std::size_t runs = 0;
        for (const host::CommandRecord& command : host.framework().commands())
            runs += command.className == kPlacePart;
        return runs;
    }
};

TEST_F(InstanceNameLookupTest, AStartWithoutShipLookupNodeOrRowsIsToldAndRaisedAndOpensNothing) {
    // The expected line, code and message are matched exactly against the raised exception. setUp
    // gets the fixture as an argument because the table's lambdas capture nothing, and it runs
    // after the library is built, so it can take away or add to what is there.
    struct Case {
        const char* name;
        std::function<void(InstanceNameLookupTest&)> setUp;
        int line;
        int code;
        const char* message; // of the error and of the information dialog (null: no dialog)
        bool informed;
        bool lookupNode = true; // the library holds the (empty) lookup node
    };
    const Case cases[] = {
        {"no ship identifier in the customer defaults",
         [](InstanceNameLookupTest& t) { t.host.customerDefaults().unset("RTE_ShipIdentifier"); }, 66,
         ROUTE_ERR_INSTANCE_NAME_LOOKUP,
         "Cannot find the preference \"Ship Identifier\" in Customer Defaults", true},
        {"a ship identifier that cannot be read is none",
         [](InstanceNameLookupTest& t) { t.host.failures().failNext("PMAN_ask_string", 1); }, 66,
         ROUTE_ERR_INSTANCE_NAME_LOOKUP,
         "Cannot find the preference \"Ship Identifier\" in Customer Defaults", true},
        {"no lookup node, only one of another name",
         [](InstanceNameLookupTest& t) {
             // This node holds a row that would fit the ship, so the start can fail only because
             // of the node's name: INSTANCE_NAMES must not pass for INSTANCE_NAME_LOOKUP.
             t.host.library()
                 .root()
                 ->AddChild(UString("INSTANCE_NAMES"), 0)
                 ->AddRow(Row({{"SHIP_IDENTIFIER", kShip}, {"INSTANCE_NAME", "PUMP-A"}}));
         },
         85, ROUTE_ERR_INSTANCE_NAME_LOOKUP,
         "Cannot find node INSTANCE_NAME_LOOKUP in the loaded parts library.", true, false},
        {"rows of another ship only",
         [](InstanceNameLookupTest& t) {
             // The configured ship is HULL-7, so the node is found but none of its rows belongs to
             // the ship.
             t.addLookupRows({Row({{"SHIP_IDENTIFIER", "HULL-9"}, {"INSTANCE_NAME", "PUMP-A"}})});
         },
         95, ROUTE_ERR_INSTANCE_NAME_LOOKUP, "Cannot find nodes for the given Ship Identifier \"HULL-7\".",
         true},
        {"a ship identifier is shown as it stands, never read as a format",
         [](InstanceNameLookupTest& t) { t.host.customerDefaults().set("RTE_ShipIdentifier", "H%s%n%d"); },
         95, ROUTE_ERR_INSTANCE_NAME_LOOKUP, "Cannot find nodes for the given Ship Identifier \"H%s%n%d\".",
         true},
        {"no builder from the route manager",
         [](InstanceNameLookupTest& t) {
             // A fitting row is needed here, or the start would already end at the ship check and
             // never ask for the builder.
             t.addLookupRows({Row({{"SHIP_IDENTIFIER", kShip}, {"INSTANCE_NAME", "PUMP-A"}})});
             // The injected status 7 must come out as the exception's code. This is the one case
             // that raises without showing an information dialog.
             t.host.failures().failNext("Routing.RouteManager.CreateInstanceNameLookupBuilder", 7);
         },
         100, 7, "Create InstanceNameLookupBuilder failed", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset clears what the previous case left, so the counts below can be absolute. The
        // library and the ship default go with it, hence the rebuild before setUp changes them.
        hostsim::Host::reset();
        buildLibrary(c.lookupNode);
        c.setUp(*this);
        try {
            // No user script is queued, since the dialog must not come up. The call has to throw;
            // a plain return reaches ADD_FAILURE.
            host.framework().createCommand(kLookup);
            ADD_FAILURE() << "the start raises";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Stem(), "RoutingUI_InstanceNameLookup");
            EXPECT_EQ(e.Line(), c.line);
            EXPECT_EQ(e.Code(), c.code);
            EXPECT_EQ(e.Message(), c.message);
        }
        const std::vector<host::Message> shown = informations();
        // An assertion rather than an expectation, because shown[0] is read next.
        ASSERT_EQ(shown.size(), c.informed ? 1u : 0u);
        if (c.informed) {
            EXPECT_EQ(shown[0].title, "Instance Name Lookup");
            EXPECT_EQ(shown[0].shown, c.message);
        }
        // The raise must also clean up after itself, leaving no dialog open and no host memory
        // held.
        EXPECT_EQ(host.framework().openDialogs(), 0u);
        EXPECT_EQ(host.memory().outstanding(), 0u);
    }
}

TEST_F(InstanceNameLookupTest, TheShipsNamesAreOfferedAndNarrowedByTheTypedPattern) {
    // Of the five rows, the second belongs to another ship and the third has no name, so three
    // names remain. The fourth has its titles in mixed letters and must still count.
    addLookupRows(
        {Row({{"SHIP_IDENTIFIER", kShip}, {"INSTANCE_NAME", "PUMP-A"}, {"PART_NUMBER", "PN-100"}}),
         Row({{"SHIP_IDENTIFIER", "HULL-9"}, {"INSTANCE_NAME", "PUMP-OTHER"}}),
         Row({{"SHIP_IDENTIFIER", kShip}, {"PART_NUMBER", "PN-300"}}),
         Row({{"ship_identifier", kShip}, {"Instance_Name", "VALVE-B"}}),
         Row({{"SHIP_IDENTIFIER", kShip}, {"INSTANCE_NAME", "PUMP-A"}, {"PART_NUMBER", "PN-101"}})});
    const std::vector<std::string> all{"PUMP-A", "VALVE-B", "PUMP-A"};
    struct Case {
        const char* typed;
        std::vector<std::string> offered;
    };
    // A pattern has to cover the whole name without regard to case: "PUMP" alone fits nothing,
    // while "PUMP*" fits both PUMP-A rows. No match leaves a single empty entry, not an empty
    // list. The empty text comes last because it brings back the full list that the choice after
    // the loop needs.
    const Case cases[] = {
        {"PUMP*", {"PUMP-A", "PUMP-A"}},
        {"valve-b", {"VALVE-B"}},
        {"?ALVE-?", {"VALVE-B"}},
        {"PUMP", {""}},
        {"X*", {""}},
        {"", all},
    };
    run(
        [&](Dialog& dlg) {
            EXPECT_EQ(dlg.component().ask_title().str(), "Instance Name Lookup");
            EXPECT_TRUE(dlg.component().ask_ui_options()->GetHideApply());
            // Both variables start at values other than the expected ones, so a property call that
            // reports success without filling them in is still caught.
            bool readOnly = false;
            int style = 0;
            EXPECT_TRUE(UI::FW::AskLogicalProperty(&field(dlg).component(), "ReadOnlyString", &readOnly));
            EXPECT_TRUE(readOnly);
            EXPECT_TRUE(UI::FW::AskIntegerProperty(&field(dlg).component(), "PresentationStyle", &style));
            EXPECT_EQ(style, 3);
            EXPECT_EQ(choices(dlg), all)
                << "rows without a name offer none; a name defined twice is offered twice";
            EXPECT_FALSE(dlg.okay()) << "no name chosen yet";
            for (const Case& c : cases) {
                SCOPED_TRACE(c.typed);
                // Each pattern is applied to all the names, not to the list the previous one left:
                // "valve-b" finds VALVE-B right after "PUMP*" had removed it.
                field(dlg).typeText(c.typed);
                EXPECT_EQ(choices(dlg), c.offered);
            }
            // Choosing an entry passes its text on to the builder, and with a name there OK
            // becomes available.
            field(dlg).chooseText("VALVE-B");
            EXPECT_EQ(builder(dlg)->GetInstanceNameCombo().str(), "VALVE-B");
            EXPECT_TRUE(dlg.okay());
            return Press::Cancel;
        });
    // Cancel must end the command without starting Place Part or showing a message.
    EXPECT_EQ(placePartRuns(), 0u);
    EXPECT_TRUE(informations().empty());
}

// Goes through the steps of OK one by one, with a row made to fail at each. The cases share one
// host, so each compares with counts taken at its start.
TEST_F(InstanceNameLookupTest, OkPlacesTheFirstMemberWithAPartNameOrTellsWhyAndStaysUp) {
    CharxMap numbered = Row({{"SHIP_IDENTIFIER", kShip}, {"INSTANCE_NAME", "GAUGE-N"}});
    numbered.emplace(UString("STOCK_NO"), Value(UString("4711")));
    // PUMP-A leads to PART_NUMBER "PN-100" and so to FLANGE_50. VALVE-B has the same number, but
    // A_CODE sorts before PART_NUMBER and becomes the criterion; no library member carries A_CODE,
    // so that lookup fails.
    addLookupRows(
        {Row({{"SHIP_IDENTIFIER", kShip}, {"INSTANCE_NAME", "PUMP-A"}, {"PART_NUMBER", "PN-100"}}),
         // The criterion is the first entry by name that is no lookup key.
         Row({{"SHIP_IDENTIFIER", kShip},
              {"INSTANCE_NAME", "VALVE-B"},
              {"PART_NUMBER", "PN-100"},
              {"A_CODE", "AC-1"}}),
         Row({{"SHIP_IDENTIFIER", kShip}, {"INSTANCE_NAME", "KEYS-ONLY"}}),
         Row({{"SHIP_IDENTIFIER", kShip}, {"INSTANCE_NAME", "BLANK-C"}, {"PART_NUMBER", ""}}),
         Row({{"SHIP_IDENTIFIER", kShip}, {"INSTANCE_NAME", "50%s%n"}, {"PART_NUMBER", "PN-%d"}}), numbered,
         // Only for another ship.
         Row({{"SHIP_IDENTIFIER", "HULL-9"}, {"INSTANCE_NAME", "OTHER"}, {"PART_NUMBER", "PN-100"}})});
    // placedPart and placeCancelled together tell the outcome: a part means a placement, a cancel
    // means Place Part ran without placing, and neither means that OK is refused.
    struct Case {
        const char* name;
        const char* chosen; // typed when no choice offers it
        bool placeCancelled;
        const char* placedPart; // null: nothing placed; the dialog stays up unless Place Part ran
        const char* message;    // the information shown (null: none)
        bool shipGone = false;  // the customer default is gone by OK
    };
    const Case cases[] = {
        {"the first member with a part name", "PUMP-A", false, "FLANGE_50", nullptr},
        {"a number found by its text", "GAUGE-N", false, "ELBOW_90", nullptr},
        {"no row for the name", "PUMP-Z", false, nullptr,
         "No Matching node found in INSTANCE_NAME_LOOKUP node(s) for the given Instance name \"PUMP-Z\"."},
        {"a name of another ship", "OTHER", false, nullptr,
         "No Matching node found in INSTANCE_NAME_LOOKUP node(s) for the given Instance name \"OTHER\"."},
        {"a row of lookup keys only", "KEYS-ONLY", false, nullptr,
         "No Part Member Criteria found in the INSTANCE_NAME_LOOKUP row for the given Instance name "
         "\"KEYS-ONLY\"."},
        {"an empty criterion", "BLANK-C", false, nullptr,
         "Matching Part Member Criteria not defined for the given Instance name \"BLANK-C\"."},
        {"no member carries the criterion", "VALVE-B", false, nullptr,
         "No Matching Part Member found for the given Instance name \"VALVE-B\" and A_CODE \"AC-1\"."},
        {"names and values are shown as they stand", "50%s%n", false, nullptr,
         "No Matching Part Member found for the given Instance name \"50%s%n\" and PART_NUMBER \"PN-%d\"."},
        {"the placement cancelled ends the dialog all the same", "PUMP-A", true, nullptr, nullptr},
        {"the ship identifier gone since the start", "PUMP-A", false, nullptr,
         "Cannot find the preference \"Ship Identifier\" in Customer Defaults", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t messagesBefore = informations().size();
        const std::size_t runsBefore = placePartRuns();
        const std::size_t flangesBefore = placedOf("FLANGE_50").size();
        const std::size_t elbowsBefore = placedOf("ELBOW_90").size();
        // Queued only when Place Part is expected to open; otherwise the script would be left over
        // for a later case.
        if (c.placedPart || c.placeCancelled)
            placeAtPoint(!c.placeCancelled);
        host.user().next(kLookup, [&](Dialog& dlg) {
            const std::vector<std::string> offered = choices(dlg);
            // PUMP-Z and OTHER are not offered for this ship, so they are typed. OK must then look
            // up the typed text and report that no row fits.
            if (std::find(offered.begin(), offered.end(), c.chosen) != offered.end())
                field(dlg).chooseText(c.chosen);
            else
                field(dlg).typeText(c.chosen);
            // Removed only now, because the start needs the identifier as well. OK has to read it
            // again to notice that it is gone; it is set back after the command for the next case.
            if (c.shipGone)
                host.customerDefaults().unset("RTE_ShipIdentifier");
            return Press::Ok;
        });
        // True when nothing was placed and the user did not cancel Place Part either, which means
        // that OK itself was refused.
        const bool lookupFailed = !c.placedPart && !c.placeCancelled;
        bool stayedUp = false;
        if (lookupFailed) {
            // A refused OK leaves the dialog up with the name chosen; the user then cancels.
            host.user().next(kLookup, [&](Dialog& dlg) {
                stayedUp = true;
                EXPECT_EQ(builder(dlg)->GetInstanceNameCombo().str(), c.chosen);
                return Press::Cancel;
            });
        }
        // Counts the builder's Place calls, which differ from the runs of Place Part: a cancelled
        // placement adds a run but no Place call.
        const std::size_t placementsBefore = host.journal().count("Routing.PlacePartBuilder", "Place");
        const int answer = host.framework().createCommand(kLookup);
        host.customerDefaults().set("RTE_ShipIdentifier", kShip);
        // After a refusal the answer comes from the Cancel of the second script. A cancelled
        // placement still counts as accepted, since the lookup itself succeeded.
        EXPECT_EQ(answer, lookupFailed ? UIFW_CANCELLED : UIFW_ACCEPTED);
        EXPECT_EQ(stayedUp, lookupFailed);
        EXPECT_EQ(placePartRuns() - runsBefore, (c.placedPart || c.placeCancelled) ? 1u : 0u);

        const std::vector<host::Message> shown = informations();
        ASSERT_EQ(shown.size() - messagesBefore, c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(shown.back().title, "Instance Name Lookup");
            EXPECT_EQ(shown.back().shown, c.message);
        }
        const std::size_t flanges = placedOf("FLANGE_50").size() - flangesBefore;
        const std::size_t elbows = placedOf("ELBOW_90").size() - elbowsBefore;
        EXPECT_EQ(flanges, c.placedPart && std::string(c.placedPart) == "FLANGE_50" ? 1u : 0u);
        EXPECT_EQ(elbows, c.placedPart && std::string(c.placedPart) == "ELBOW_90" ? 1u : 0u);
        const auto placements = host.journal().calls("Routing.PlacePartBuilder", "Place");
        ASSERT_EQ(placements.size() - placementsBefore, c.placedPart ? 1u : 0u);
        // The counts above are expectations, so the test goes on when they fail; the check for
        // empty keeps back() from being called on an empty vector.
        if (c.placedPart && !placedOf(c.placedPart).empty()) {
            // The second argument of Place is the instance name. The name is checked here, then as
            // the user name of the occurrence and as its INSTANCE_NAME characteristic.
            EXPECT_EQ(std::get<std::string>(placements.back().args.at(1)), c.chosen)
                << "the part is placed under the instance name";
            const tag_t placed = placedOf(c.placedPart).back();
            EXPECT_EQ(host::UserName(placed), c.chosen);
            Value written;
            const CharxMap charx = Routing::AskObjectCharacteristics(placed);
            const UString title("INSTANCE_NAME");
            EXPECT_TRUE(ROUTE_FindByTitleInCharx(&charx, &title, &written));
            EXPECT_EQ(written.GetUStringValue().str(), c.chosen);
        }
    }
}

// What staying up is for: after a refused OK the user chooses another name in the same dialog,
// and a second OK places the part under it.
TEST_F(InstanceNameLookupTest, AfterARefusedOkAnotherNameIsChosenAndASecondOkPlacesIt) {
    addLookupRows(
        {Row({{"SHIP_IDENTIFIER", kShip}, {"INSTANCE_NAME", "PUMP-A"}, {"PART_NUMBER", "PN-100"}})});
    // Queued once, before the command. The refused OK must not use it up, because the second OK
    // needs it.
    placeAtPoint();
    // Keeps the address of the dialog from the first showing, so the second script can tell that
    // it got the same object and not a new one.
    const RoutingUI::InstanceNameLookup* first = nullptr;
    host.user().next(kLookup, [&](Dialog& dlg) {
        first = &static_cast<RoutingUI::InstanceNameLookup&>(dlg.component());
        field(dlg).typeText("PUMP-Z9");
        return Press::Ok;
    });
    bool again = false;
    host.user().next(kLookup, [&](Dialog& dlg) {
        again = true;
        EXPECT_EQ(&dlg.component(), first) << "the same dialog, still up";
        EXPECT_EQ(placePartRuns(), 0u) << "nothing placed for the refused name";
        // The typed "PUMP-Z9" had narrowed the list to no match. Clearing the text brings PUMP-A
        // back, so that it can be chosen.
        field(dlg).typeText("");
        EXPECT_EQ(choices(dlg), std::vector<std::string>{"PUMP-A"});
        field(dlg).chooseText("PUMP-A");
        return Press::Ok;
    });
    // A single command covers both attempts; the refused OK does not make it return.
    EXPECT_EQ(host.framework().createCommand(kLookup), UIFW_ACCEPTED);
    EXPECT_TRUE(again);

    std::vector<std::string> told;
    for (const host::Message& message : informations())
        told.push_back(message.shown);
    EXPECT_EQ(told, std::vector<std::string>{"No Matching node found in INSTANCE_NAME_LOOKUP node(s) for the "
                                             "given Instance name \"PUMP-Z9\"."});
    std::vector<std::pair<std::string, int>> lookups;
    for (const host::CommandRecord& command : host.framework().commands())
        if (command.className == kLookup)
            lookups.emplace_back(command.outcome, command.answer);
    // Each press of OK leaves its own record: the first as refused with answer 1, the second as
    // accepted.
    EXPECT_EQ(lookups, (std::vector<std::pair<std::string, int>>{{"ok refused", 1}, {"ok", UIFW_ACCEPTED}}));

    EXPECT_EQ(placePartRuns(), 1u);
    const auto placements = host.journal().calls("Routing.PlacePartBuilder", "Place");
    ASSERT_EQ(placements.size(), 1u);
    EXPECT_EQ(std::get<std::string>(placements[0].args.at(1)), "PUMP-A");
    const std::vector<tag_t> placed = placedOf("FLANGE_50");
    ASSERT_EQ(placed.size(), 1u);
    Value written;
    const CharxMap charx = Routing::AskObjectCharacteristics(placed[0]);
    const UString title("INSTANCE_NAME");
    EXPECT_TRUE(ROUTE_FindByTitleInCharx(&charx, &title, &written));
    EXPECT_EQ(written.GetUStringValue().str(), "PUMP-A");
}

// A name the host refuses to write is told with the host's error for the status, each reason
// once; the placement stands and the command ends.
TEST_F(InstanceNameLookupTest, EveryPlacedOccurrenceIsNamedAndAFailedNamingIsTold) {
    addLookupRows(
        {Row({{"SHIP_IDENTIFIER", kShip}, {"INSTANCE_NAME", "PUMP-A"}, {"PART_NUMBER", "PN-100"}})});
    // The work part is a component of an assembly instanced twice: a placement makes two occurrences.
    const tag_t assembly = host.model().part("frame");
    // The new part goes into the shared assembly, so it appears under both components, and each of
    // the two occurrences needs its own name.
    const tag_t first = host.model().component(assembly, NULL_TAG, {{}, {0, 0, 0}});
    host.model().component(assembly, NULL_TAG, {{}, {0, 100, 0}});
    host.model().setWork(first);
    struct Case {
        const char* name;
        // Index 0 is the first write and index 1 the second. The number of zeros equals named, and
        // told lists the error texts in the order they first occur, so {77, 77} gives one message
        // and {640003, 77} gives two.
        std::vector<int> statuses; // of the two writes, in order (0: written)
        std::size_t named;
        std::vector<std::string> told;
    };
    const Case cases[] = {
        {"both named", {0, 0}, 2, {}},
        {"the second naming refused", {0, 640003}, 1, {"Invalid object"}},
        {"both refused for one reason, told once", {77, 77}, 0, {"Unknown error 77"}},
        {"refused for two reasons, each told", {640003, 77}, 0, {"Invalid object", "Unknown error 77"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = placedOf("FLANGE_50").size();
        const std::size_t toldBefore = informations().size();
        const std::size_t callsBefore =
            host.journal().count("Routing.ICharacteristic", "SetStringCharacteristic");
        for (std::size_t i = 0; i < c.statuses.size(); ++i) {
            if (c.statuses[i] == 0)
                continue;
            hostsim::Failures::Script script("Routing.ICharacteristic.SetStringCharacteristic",
                                             hostsim::Failures::Answer::Status, c.statuses[i]);
            // Calls are counted from 1, so for {0, 640003} the script is set for call 2 and the
            // first write goes through.
            script.nth = static_cast<int>(i) + 1;
            host.failures().script(script);
        }
        placeAtPoint();
        EXPECT_EQ(run([&](Dialog& dlg) {
                      field(dlg).chooseText("PUMP-A");
                      return Press::Ok;
                  }),
                  UIFW_ACCEPTED)
            << "the part is placed: the command ends";
        // Occurrences from earlier cases are still in this list, so only the entries from before
        // onward belong to this one, and there must be two of them.
        const std::vector<tag_t> all = placedOf("FLANGE_50");
        ASSERT_EQ(all.size() - before, 2u);
        std::size_t named = 0;
        for (std::size_t i = before; i < all.size(); ++i) {
            Value written;
            const CharxMap charx = Routing::AskObjectCharacteristics(all[i]);
            const UString title("INSTANCE_NAME");
            // An occurrence whose write was refused has no such title, so it is not counted.
            if (ROUTE_FindByTitleInCharx(&charx, &title, &written) &&
                written.GetUStringValue().str() == "PUMP-A")
                ++named;
        }
        EXPECT_EQ(named, c.named);
        // Two writes in each case show that a refusal of the first does not keep the second
        // occurrence from being tried.
        EXPECT_EQ(host.journal().count("Routing.ICharacteristic", "SetStringCharacteristic") - callsBefore,
                  2u);
        const std::vector<host::Message> shown = informations();
        std::vector<std::string> told;
        // Starts after the messages of earlier cases. The texts are gathered in order and compared
        // whole, so a repeated reason or a missing one fails.
        for (std::size_t i = toldBefore; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].title, "Instance Name Lookup");
            told.push_back(shown[i].shown);
        }
        EXPECT_EQ(told, c.told);
    }
    host.model().setWork(NULL_TAG);
}

} // namespace
