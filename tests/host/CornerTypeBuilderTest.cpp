// The stand-in's corner-type builder: its factory, the values it shows to blocks, its journalled
// interface; and the diagnostics framework a corner block registers it with.
#include "routing/CornerTypeBuilder.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "journal/Builder.hpp"
#include "library/CharacteristicList.hpp"
#include "library/CharacteristicListMap.hpp"
#include "prefs/BendTables.hpp"
#include "ui/Diagnostic.hpp"
#include "ui/UIFW.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Velt;
using Routing::CornerTypeBuilder;

namespace {

// The interface is looked up by name on each call and not kept, so a test with a new host does not
// reuse a pointer obtained under an earlier one.
JAM::BuilderInterface* Builders() { return JAM::GetInterface<JAM::BuilderInterface>("Builder"); }
Routing::CornerTypeBuilderInterface* Corners() {
    return JAM::GetInterface<Routing::CornerTypeBuilderInterface>("Routing.CornerTypeBuilder");
}

} // namespace

// The factory reports failure by a null pointer, not by a throw, so callers have to check what
// they get.
TEST(CornerTypeBuilder, TheFactoryMakesABuilderOfAPartOnly) {
    hostsim::Host host;
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    CornerTypeBuilder* made = Routing::CornerTypeBuilderFactory::Create(host.model().workPart());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Part(), host.model().workPart());
    // The builder is registered under its tag, and the tag leads back to the same object.
    EXPECT_EQ(TAG_ask_pointer_of_tag(made->Tag()), made);
    EXPECT_EQ(Builders()->Destroy(made), 0);

    EXPECT_EQ(Routing::CornerTypeBuilderFactory::Create(path.segment(0)), nullptr) << "a segment is no part";
    EXPECT_EQ(Routing::CornerTypeBuilderFactory::Create(NULL_TAG), nullptr);
    // Scripts an empty answer for the next call of the named function, so the same part that
    // worked above now yields null.
    host.failures().emptyNext("Routing::CornerTypeBuilderFactory::Create");
    EXPECT_EQ(Routing::CornerTypeBuilderFactory::Create(host.model().workPart()), nullptr);
}

// Sets values by name on one builder, in table order. A refused value must leave the one before it
// in place, so the order of the rows matters to the getters checked at the end.
TEST(CornerTypeBuilder, BoundValuesTakeOnlyTheirTypeAndCodes) {
    hostsim::Host host;
    CornerTypeBuilder* builder = Routing::CornerTypeBuilderFactory::Create(host.model().workPart());
    ASSERT_NE(builder, nullptr);
    struct Case {
        const char* name;
        // The literal in a row decides the type held: 8 is an integer, 2.0 a real, true a logical
        // value. Nothing is converted, so the radius refuses 12 and the logical option refuses 1.
        UI::FW::PropertyValue value;
        bool taken;
    };
    // The type option takes 8 and then refuses 9, -1 and 2.0, so it still holds 8 afterwards. The
    // bend option likewise takes 2 and refuses 3.
    const Case cases[] = {
        {"routeCornerTypeOptions", 8, true},
        {"routeCornerTypeOptions", 9, false},
        {"routeCornerTypeOptions", -1, false},
        {"routeCornerTypeOptions", 2.0, false},
        {"routeCornerBendOptions", 2, true},
        {"routeCornerBendOptions", 3, false},
        {"routeCornerRadius", 12.5, true},
        {"routeCornerRadius", 12, false},
        {"routeCornerRatioToDiameter", 1.5, true},
        {"routeCornerRequireLinearSolution", true, true},
        {"routeCornerRequireLinearSolution", 1, false},
        {"routeCornerNumberOfMiters", 4, true},
        {"routeCornerNoSuchValue", 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UI::FW::PropertyValue before;
        // False for a name the builder does not have; such a name must stay unknown after the
        // attempt to set it.
        const bool known = builder->AskBoundValue(c.name, &before);
        EXPECT_EQ(builder->SetBoundValue(c.name, c.value), c.taken);
        UI::FW::PropertyValue after;
        EXPECT_EQ(builder->AskBoundValue(c.name, &after), known);
        if (known) {
            EXPECT_EQ(after, c.taken ? c.value : before);
        }
    }
    // The typed getters see what was set by name: 8 reads as MiteredBend, and the 2 of the bend
    // option as BendRadiusTable.
    EXPECT_EQ(builder->GetRouteCornerType(), CornerTypeBuilder::MiteredBend);
    EXPECT_EQ(builder->GetRouteCornerBendMethod(), CornerTypeBuilder::BendRadiusTable);
    EXPECT_EQ(builder->GetRouteCornerRadius(), 12.5);
    EXPECT_EQ(builder->GetRouteCornerRatio(), 1.5);
    EXPECT_EQ(builder->GetRouteCornerNumberOfMiters(), 4);
    EXPECT_TRUE(builder->GetRouteCornerRequireLinearSolution());
    Builders()->Destroy(builder);
}

// Follows one builder through the journalled interface: the choice of table first, then the elbow
// lists, then the elbow part. Refused calls are mixed in, and what was chosen before has to
// survive them.
TEST(CornerTypeBuilder, InterfaceChoosesTheTableAndCopiesTheElbowLists) {
    hostsim::Host host;
    CornerTypeBuilder* builder = Routing::CornerTypeBuilderFactory::Create(host.model().workPart());
    ASSERT_NE(builder, nullptr);
    // A value that is not expected, so the empty name below must have been written by the query.
    std::string name = "stale";
    EXPECT_EQ(Corners()->AskBendRadiusTableName(builder, &name), 0);
    EXPECT_EQ(name, "");
    EXPECT_EQ(Corners()->ChooseBendRadiusTable(builder, "STEEL_PIPE"), ROUTE_ERR_BEND_TABLE_UNKNOWN)
        << "no table list holds it yet";
    EXPECT_EQ(Corners()->AskBendRadiusTableName(builder, &name), 0);
    EXPECT_EQ(name, "");
    // This provides the file's text. The table becomes known to the builder once the file has been
    // read into a table list below.
    host.pathPreferences().bendTableFile("/tables/builder.txt", "TABLE STEEL_PIPE\n25.4 38.1\n");
    ROUTE_table_list_s* list = ROUTE_table_init();
    int errorCount = 0;
    ROUTE_table_error_s* errors = nullptr;
    char* read = nullptr;
    ASSERT_EQ(ROUTE_read_file_to_table(list, "/tables/builder.txt", &errorCount, &errors, &read), 0);
    // The read call hands out this buffer, and the caller frees it.
    SM_free(read);
    EXPECT_EQ(Corners()->ChooseBendRadiusTable(builder, "STEEL_PIPE"), 0);
    EXPECT_EQ(Corners()->ChooseBendRadiusTable(builder, "steel_pipe"), ROUTE_ERR_BEND_TABLE_UNKNOWN)
        << "names are compared with regard to case";
    // An empty name answers 1, not the code for an unknown table, and does not clear the choice.
    EXPECT_EQ(Corners()->ChooseBendRadiusTable(builder, ""), 1) << "no name keeps the table";
    EXPECT_EQ(Corners()->ChooseBendRadiusTable(nullptr, "OTHER"), 1);
    EXPECT_EQ(Corners()->AskBendRadiusTableName(builder, &name), 0);
    // The name chosen first is still there after the attempts with other letters, with no name and
    // with no builder.
    EXPECT_EQ(name, "STEEL_PIPE");
    EXPECT_EQ(Corners()->AskBendRadiusTableName(builder, nullptr), 1);

    Routing::CharacteristicList* part = Routing::MakeCharacteristicList();
    Routing::CharacteristicList* attributes = Routing::MakeCharacteristicList();
    // Put on a name already in the list gives back the same entry, so type and value can be set in
    // two calls; the size of 1 checked below confirms it.
    part->Put("ELBOW_ANG").type = Routing::CharacteristicList::RealEntry;
    part->Put("ELBOW_ANG").real = 90.0;
    attributes->Put("MATERIAL").type = Routing::CharacteristicList::StringEntry;
    attributes->Put("MATERIAL").text = "STEEL";
    EXPECT_EQ(Corners()->SetElbowPartCharacteristics(builder, part), 0);
    EXPECT_EQ(Corners()->SetElbowAttributeCharacteristics(builder, attributes), 0);
    // A missing list is refused and does not empty the one already set.
    EXPECT_EQ(Corners()->SetElbowPartCharacteristics(builder, nullptr), 1);
    // Copies: the lists may go.
    JAM::GetInterface<Routing::CharacteristicListInterface>("Routing.CharacteristicList")->Release(part);
    JAM::GetInterface<Routing::CharacteristicListInterface>("Routing.CharacteristicList")
        ->Release(attributes);
    // Read after both lists were released, so these values can come only from the builder's own
    // copies.
    ASSERT_EQ(builder->ElbowPartCharacteristics().size(), 1u);
    EXPECT_EQ(builder->ElbowPartCharacteristics()[0].real, 90.0);
    ASSERT_EQ(builder->ElbowAttributeCharacteristics().size(), 1u);
    EXPECT_EQ(builder->ElbowAttributeCharacteristics()[0].text, "STEEL");

    // The elbow part is read through the address as it stands when asked.
    tag_t elbow = NULL_TAG;
    // The builder keeps the address and not the value, so the variable has to live as long as the
    // builder may read it. At this moment it holds the null tag, which is what the hand-over
    // records.
    builder->SetRouteCornerTagOfPartForElbow(&elbow);
    elbow = host.model().workPart();
    EXPECT_EQ(builder->ElbowPart(), host.model().workPart());
    EXPECT_EQ(builder->ElbowPartHandOvers(), std::vector<tag_t>{NULL_TAG}) << "what the address held then";
    // The journal counts calls, not successes: one accepted, two unknown names, one empty name and
    // one null builder make five.
    EXPECT_EQ(host.journal().count("Routing.CornerTypeBuilder", "ChooseBendRadiusTable"), 5u);
    Builders()->Destroy(builder);
}

// Builders are registered with the token of their owner, and settings made on the service are
// recorded in the order of the calls.
TEST(DiagnosticFramework, RegistersBuildersAndRecordsTheServiceSettings) {
    hostsim::Host host;
    CornerTypeBuilder* builder = Routing::CornerTypeBuilderFactory::Create(host.model().workPart());
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(Diagnostic::PopulateDiagnosticFramework(builder, 18), 0);
    EXPECT_EQ(Diagnostic::PopulateDiagnosticFramework(nullptr, 18), 1);
    // The refused null builder left no entry, so the one registered before it stands alone.
    ASSERT_EQ(host.globalUi().diagnosticBuilders().size(), 1u);
    EXPECT_EQ(host.globalUi().diagnosticBuilders()[0].builder, builder->Tag());
    EXPECT_EQ(host.globalUi().diagnosticBuilders()[0].ownerToken, 18);

    UIFW_command command;
    DiagnosticUI::UIFWDiagnosticService* service = command.GetDiagnosticService();
    ASSERT_NE(service, nullptr);
    service->SetDiagnosticsDeployed(true);
    service->SetOwnerToken(18);
    EXPECT_TRUE(service->GetDiagnosticsDeployed());
    EXPECT_EQ(service->GetOwnerToken(), 18);
    // The two setters are recorded; the two getters called after them add nothing.
    ASSERT_EQ(host.globalUi().diagnosticServiceSettings().size(), 2u);
    EXPECT_EQ(host.globalUi().diagnosticServiceSettings()[0].operation, "SetDiagnosticsDeployed");
    EXPECT_EQ(host.globalUi().diagnosticServiceSettings()[1].value, 18);
    // Makes the next request for the service come back null, so callers must allow for a command
    // without one.
    host.failures().emptyNext("UIFW_command::GetDiagnosticService");
    EXPECT_EQ(command.GetDiagnosticService(), nullptr);
    Builders()->Destroy(builder);
}
