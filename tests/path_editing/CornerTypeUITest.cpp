// The corner-type block driven as its owners hold it: its layout by corner type and method, the
// corners the application view offers, delayed assembly constraints, the corner preference, the
// bend radius tables (import, rows, listing) and the elbow part kept between blocks.
#include "CornerBlockOwner.hpp"
#include "RoutingUI_CornerTypeUI.hpp"
#include "RoutingUI_Utilities.hpp"
#include "control/hostsim.hpp"
#include "fixtures/Diagnostics.hpp"
#include "library/PartFiles.hpp"
#include "prefs/BendTables.hpp"
#include "routing/CornerTypeBuilder.hpp"
#include "ui/UIFW.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Velt;
using RoutingUI::CornerTypeUI;
using RoutingUI::Testing::CornerBlockRun;
using RoutingUI::Testing::RunCornerBlock;

namespace {

constexpr const char* kSpecifyItem = "Velt::RoutingUI::SpecifyItem";

std::vector<std::string> RowNames(CornerTypeUI& corner) {
    std::vector<std::string> names;
    EASYTL_app* app = EASYTL_appFactory::Ask(corner.GetRouteCornerBendRadiusTable()->ask_tree_list());
    if (!app)
        return names;
    for (int row : app->Rows())
        names.push_back(app->RowTexts(row).front().str());
    return names;
}

EASYTL_app* TableApp(CornerTypeUI& corner) {
    return EASYTL_appFactory::Ask(corner.GetRouteCornerBendRadiusTable()->ask_tree_list());
}

// Imports the table file through the file box.
void Import(hostsim::Host& host, hostsim::Dialog& block, const std::string& path) {
    host.partFiles().answerFileBox(MT_FILEBOX_OK, path);
    block.child("m_routeCornerImportBendRadiusTable").press();
}

// The visibility of the block's members, in the order the layout names them.
struct Shown {
    bool method, radius, ratio, linear, table, elbow, miters;
    friend bool operator==(const Shown&, const Shown&) = default;
};
Shown ShownOf(CornerTypeUI& c) {
    return {c.GetRouteCornerBendOptions()->ask_visibility(),
            c.GetRouteCornerRadius()->ask_visibility(),
            c.GetRouteCornerRatioToDiameter()->ask_visibility(),
            c.GetRouteCornerRequireLinearSolution()->ask_visibility() &&
                c.GetRouteCornerAlternativeSolution()->ask_visibility(),
            c.GetRouteCornerBendRadiusTable()->ask_visibility() &&
                c.GetRouteCornerImportBendRadiusTable()->ask_visibility() &&
                c.GetRouteCornerBendRadiusTableInfo()->ask_visibility(),
            c.GetRouteCornerElbowLabel()->ask_visibility() &&
                c.GetRouteCornerSpecifyElbow()->ask_visibility(),
            c.GetRouteCornerNumberOfMiters()->ask_visibility()};
}

// Specify Item as the user answers it: the elbow's row chosen (OK) or nothing (Cancel).
void AnswerSpecifyItem(hostsim::Host& host, const Routing::CharxMap& part, bool ok) {
    host.user().standInNext(kSpecifyItem, [part, ok](void* initObject, void*) {
        auto* data = static_cast<RoutingUI::SpecifyItemData*>(initObject);
        if (!ok)
            return UIFW_CANCELLED;
        data->itemCharacteristics = part;
        data->attributeCharacteristics = {
            {UString("MATERIAL"), Routing::RouteCharacteristicValue(UString("STEEL"))}};
        return UIFW_ACCEPTED;
    });
}

Routing::CharxMap Elbow(const char* partName, double angle) {
    return {
        {UString("PART_NAME"), Routing::RouteCharacteristicValue(UString(partName))},
        {UString("MEMBER_NAME"), Routing::RouteCharacteristicValue(UString(std::string(partName) + " 90"))},
        {UString("ELBOW_ANG"), Routing::RouteCharacteristicValue(angle)}};
}

class CornerBlock : public ::testing::Test {
protected:
    hostsim::Host host;
};

} // namespace

// Each corner type and method shows the members the layout gives it; Mitered Bend forces Radius
// and takes the other methods away until another type is chosen; the radius handle is hidden
// for a bend and shown for an S-bend.
TEST_F(CornerBlock, LayoutFollowsTheCornerTypeAndTheMethod) {
    struct Case {
        int type, method;
        Shown shown;
    };
    const Case cases[] = {
        {CornerTypeUI::None, 0, {false, false, false, false, false, false, false}},
        {CornerTypeUI::Miter, 0, {false, false, false, false, false, false, false}},
        {CornerTypeUI::Bend, 0, {true, true, false, false, false, false, false}},
        {CornerTypeUI::Bend, 1, {true, false, true, false, false, false, false}},
        {CornerTypeUI::Bend, 2, {true, false, false, false, true, false, false}},
        {CornerTypeUI::SBend, 0, {true, true, false, true, false, false, false}},
        {CornerTypeUI::SBend, 1, {true, false, true, true, false, false, false}},
        {CornerTypeUI::SBend, 2, {true, false, false, true, true, false, false}},
        {CornerTypeUI::SElbow, 0, {false, false, false, true, false, true, false}},
        {CornerTypeUI::UBend, 0, {false, false, false, false, false, false, false}},
        {CornerTypeUI::UElbow, 0, {false, false, false, false, false, true, false}},
        {CornerTypeUI::Cope, 0, {false, false, false, false, false, false, false}},
        {CornerTypeUI::MiteredBend, 0, {true, true, false, false, false, false, true}},
    };
    RunCornerBlock(host, {}, [&](hostsim::Dialog& block, CornerTypeUI& corner) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.method));
            // The method first, while Bend offers every method.
            block.child("m_routeCornerTypeOptions").choose(CornerTypeUI::Bend);
            block.child("m_routeCornerBendOptions").choose(c.method);
            block.child("m_routeCornerTypeOptions").choose(c.type);
            EXPECT_EQ(ShownOf(corner), c.shown);
            EXPECT_FALSE(corner.GetValidRadiusRange()->ask_visibility());
            auto* methods = corner.GetRouteCornerBendOptions();
            const bool mitered = c.type == CornerTypeUI::MiteredBend;
            EXPECT_EQ(methods->ask_option_sensitivity(1), !mitered);
            EXPECT_EQ(methods->ask_option_sensitivity(2), !mitered);
            if (mitered) {
                EXPECT_EQ(corner.GetBendMethod(), CornerTypeUI::Radius);
                EXPECT_EQ(corner.GetCornerTypeBuilder()->GetRouteCornerBendMethod(), CornerTypeUI::Radius);
            }
            if (c.type == CornerTypeUI::Bend || c.type == CornerTypeUI::SBend) {
                EXPECT_EQ(corner.GetRouteCornerRadius()->ask_handle_hidden(), c.type == CornerTypeUI::Bend);
            }
            // The builder follows the block.
            EXPECT_EQ(corner.GetCornerTypeBuilder()->GetRouteCornerType(), c.type);
        }
    });
}

// The block tells its owner which child changed through its four flags, one at a time; a press
// of Alternate Solution sets none of them.
TEST_F(CornerBlock, ChangeFlagsTellTheOwnerWhatChanged) {
    using RoutingUI::Testing::CornerChangeFlags;
    RunCornerBlock(host, {}, [&](hostsim::Dialog& block, CornerTypeUI&) {
        block.child("m_routeCornerTypeOptions").choose(CornerTypeUI::SBend);
        block.child("m_routeCornerRequireLinearSolution").toggle(true);
        block.child("m_routeCornerRadius").type(25.0);
        block.child("m_routeCornerBendOptions").choose(CornerTypeUI::RatioToDiameter);
        block.child("m_routeCornerRatioToDiameter").type(1.5);
        block.child("m_routeCornerAlternativeSolution").press();
    });
    const auto& seen = RoutingUI::Testing::SeenChangeFlags();
    ASSERT_EQ(seen.size(), 6u);
    const CornerChangeFlags expected[] = {{true, false, false, false}, {false, true, false, false},
                                          {false, false, true, false}, {true, false, false, false},
                                          {false, false, false, true}, {false, false, false, false}};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].bendOptions, expected[i].bendOptions);
        EXPECT_EQ(seen[i].linearPortion, expected[i].linearPortion);
        EXPECT_EQ(seen[i].radius, expected[i].radius);
        EXPECT_EQ(seen[i].ratio, expected[i].ratio);
    }
}

// The corners the application view offers decide which types are shown; outside the routing
// base application S-Elbow, U-Elbow and Cope are hidden whatever the view says.
TEST_F(CornerBlock, TheViewsCornersAndTheBaseApplicationDecideTheTypesShown) {
    struct Case {
        const char* name;
        int mask, application;
        std::vector<bool> shown; // None .. Mitered Bend
    };
    const Case cases[] = {
        {"every corner in routing", 63, 82, {true, true, true, true, true, true, true, true, true}},
        {"no S-bends", 63 & ~8, 82, {true, true, true, false, false, true, true, true, true}},
        {"bends and miters only", 1 | 4, 82, {true, true, true, false, false, false, false, false, false}},
        {"another application", 63, 83, {true, true, true, true, false, true, false, false, true}},
        {"bends alone", 1, 82, {true, false, true, false, false, false, false, false, false}},
        {"copes alone", 2, 82, {true, false, false, false, false, false, false, true, false}},
        {"miters alone", 4, 82, {true, true, false, false, false, false, false, false, false}},
        {"U-bends alone", 16, 82, {true, false, false, false, false, true, true, false, false}},
        {"mitered bends alone", 32, 82, {true, false, false, false, false, false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        host.pathPreferences().setCornerMask(c.mask);
        host.appView().setBaseApplication(c.application);
        RunCornerBlock(host, {false, true, nullptr}, [&](hostsim::Dialog&, CornerTypeUI& corner) {
            for (int type = 0; type < 9; ++type) {
                SCOPED_TRACE(type);
                EXPECT_EQ(corner.IsCornerTypeVisible(type), c.shown[static_cast<std::size_t>(type)]);
            }
        });
    }
}

// The corner preference record gives the type, method and values the block starts with; a code
// it does not know changes nothing.
TEST_F(CornerBlock, TheCornerPreferenceGivesTheStartingCorner) {
    struct Case {
        const char* name;
        ROUTE_corner_pref_s preference;
        int type, method;
        double radius, ratio;
    };
    const Case cases[] = {
        {"no corner", {-1, false, 0.0, 0.0, ""}, CornerTypeUI::None, 0, 0.0, 0.0},
        {"a miter", {1, false, 0.0, 0.0, ""}, CornerTypeUI::Miter, 0, 0.0, 0.0},
        {"a bend by radius", {0, false, 1.5, 40.0, ""}, CornerTypeUI::Bend, 0, 40.0, 1.5},
        {"a bend by ratio", {0, true, 1.5, 40.0, ""}, CornerTypeUI::Bend, 1, 40.0, 1.5},
        {"a bend by a table", {4, false, 0.0, 0.0, "STEEL"}, CornerTypeUI::Bend, 2, 0.0, 0.0},
        {"an unknown code", {7, true, 3.0, 9.0, ""}, CornerTypeUI::None, 0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        host.appView().setBaseApplication(82);
        host.pathPreferences().setCornerPreference(c.preference);
        RunCornerBlock(host, {false, true, nullptr}, [&](hostsim::Dialog&, CornerTypeUI& corner) {
            EXPECT_EQ(corner.GetCornerType(), c.type);
            EXPECT_EQ(corner.GetBendMethod(), c.method);
            EXPECT_EQ(corner.GetRadius(), c.radius);
            EXPECT_EQ(corner.GetRatio(), c.ratio);
            Routing::CornerTypeBuilder* builder = corner.GetCornerTypeBuilder();
            EXPECT_EQ(builder->GetRouteCornerType(), c.type);
            EXPECT_EQ(builder->GetRouteCornerRadius(), c.radius);
        });
    }
}

// The preferred value goes to the field of the bend's method and leaves the other field as it
// stands; a corner other than a bend takes neither.
TEST_F(CornerBlock, ThePreferredValueGoesToTheFieldOfTheBendsMethod) {
    struct Case {
        const char* name;
        int type, method;
        double radius, ratio; // afterwards; typed were 10 and 3
    };
    const Case cases[] = {
        {"a bend by radius", CornerTypeUI::Bend, CornerTypeUI::Radius, 40.0, 3.0},
        {"a bend by ratio", CornerTypeUI::Bend, CornerTypeUI::RatioToDiameter, 10.0, 1.5},
        {"a bend by a table", CornerTypeUI::Bend, CornerTypeUI::BendRadiusTable, 10.0, 3.0},
        {"an S-bend by radius", CornerTypeUI::SBend, CornerTypeUI::Radius, 10.0, 3.0},
        {"a mitered bend", CornerTypeUI::MiteredBend, CornerTypeUI::Radius, 10.0, 3.0},
    };
    host.appView().setBaseApplication(82);
    host.pathPreferences().setCornerPreference({0, false, 1.5, 40.0, ""});
    RunCornerBlock(host, {}, [&](hostsim::Dialog& block, CornerTypeUI& corner) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            block.child("m_routeCornerTypeOptions").choose(CornerTypeUI::Bend);
            block.child("m_routeCornerBendOptions").choose(CornerTypeUI::Radius);
            block.child("m_routeCornerRadius").type(10.0);
            block.child("m_routeCornerBendOptions").choose(CornerTypeUI::RatioToDiameter);
            block.child("m_routeCornerRatioToDiameter").type(3.0);
            block.child("m_routeCornerBendOptions").choose(c.method);
            block.child("m_routeCornerTypeOptions").choose(c.type);
            corner.ApplyPreferredValue();
            EXPECT_EQ(corner.GetRadius(), c.radius);
            EXPECT_EQ(corner.GetRatio(), c.ratio);
        }
    });
}

// With assembly constraints delayed the user is told once that Bend is disabled, and a Bend the
// preference gave falls back to None at the next layout.
TEST_F(CornerBlock, DelayedAssemblyConstraintsDisableBend) {
    host.pathPreferences().setDelayAssemblyConstraints(true);
    host.pathPreferences().setCornerPreference({0, false, 0.0, 30.0, ""});
    host.user().respond(UIFW_ACCEPTED);
    RunCornerBlock(host, {false, true, nullptr}, [&](hostsim::Dialog&, CornerTypeUI& corner) {
        EXPECT_FALSE(corner.IsCornerTypeSensitive(CornerTypeUI::Bend));
        EXPECT_TRUE(corner.IsCornerTypeSensitive(CornerTypeUI::Miter));
        EXPECT_EQ(corner.GetCornerType(), CornerTypeUI::None) << "the layout after the preference";
    });
    ASSERT_EQ(host.messages().suppressible().size(), 1u);
    EXPECT_EQ(host.messages().suppressible()[0].id, "Routing_AssignCorner");
    EXPECT_EQ(host.messages().suppressible()[0].type, 2);
    const auto& shown = host.messages().all();
    const auto message = std::find_if(
        shown.begin(), shown.end(), [](const host::Message& m) { return m.kind == "suppressible message"; });
    ASSERT_NE(message, shown.end());
    EXPECT_EQ(message->title, "Assign Corner");
    EXPECT_EQ(message->sent, "Bend Corner will be disabled as Delay Assembly Constraints is turned on.");
    EXPECT_EQ(host.journal().unjournalledCalls("Update", "AskDelayAssemblyConstraints").size(), 1u);
    EXPECT_EQ(host.journal().count("Update", "AskDelayAssemblyConstraints"), 0u) << "asked unjournalled";
}

// A factory that makes no builder stops the block with the builder-creation error.
TEST_F(CornerBlock, AFactoryThatMakesNoBuilderRaisesCreateFailed) {
    host.failures().emptyNext("Routing::CornerTypeBuilderFactory::Create");
    try {
        RunCornerBlock(host, {}, [](hostsim::Dialog&, CornerTypeUI&) { FAIL() << "the block opened"; });
        FAIL() << "no error";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Stem(), "RoutingUI_CornerTypeUI");
        EXPECT_EQ(e.Message(), "Create CornerTypeBuilder failed");
    }
    EXPECT_EQ(host.framework().openDialogs(), 0u);
}

// The block registers its builder with the diagnostics under token 18 and deploys the command's
// diagnostics service.
TEST_F(CornerBlock, RegistersItsBuilderWithTheDiagnostics) {
    tag_t builder = NULL_TAG;
    RunCornerBlock(host, {}, [&](hostsim::Dialog&, CornerTypeUI& corner) {
        builder = corner.GetCornerTypeBuilder()->Tag();
    });
    fixtures::ExpectRegisteredWithTheDiagnostics(host, builder);
}

// Importing a table makes the view's table list and shows one row per table; importing the same
// file again leaves one row of each name; a row chosen hands its table to the builder.
TEST_F(CornerBlock, ImportingTheSameTableTwiceLeavesOneRow) {
    host.pathPreferences().bendTableFile("/tables/steel.txt", "# steel pipe\nTABLE STEEL_TWICE\n25.4 38.1\n"
                                                              "TABLE STEEL_TWICE_B\n50.8 76.2\n");
    RunCornerBlock(host, {}, [&](hostsim::Dialog& block, CornerTypeUI& corner) {
        block.child("m_routeCornerTypeOptions").choose(CornerTypeUI::Bend);
        block.child("m_routeCornerBendOptions").choose(CornerTypeUI::BendRadiusTable);
        Import(host, block, "/tables/steel.txt");
        Import(host, block, "/tables/steel.txt");
        EXPECT_EQ(RowNames(corner), (std::vector<std::string>{"STEEL_TWICE", "STEEL_TWICE_B"}));
        ASSERT_TRUE(TableApp(corner)->Click(2));
        EXPECT_EQ(corner.GetCornerTypeBuilder()->GetBendTableName(), "STEEL_TWICE_B");
    });
    EXPECT_EQ(host.pathPreferences().appViewBendTables(),
              (std::vector<std::string>{"STEEL_TWICE", "STEEL_TWICE_B"}));
    ASSERT_EQ(host.partFiles().fileBoxes().size(), 2u);
    EXPECT_EQ(host.partFiles().fileBoxes()[0].title, "Select bend radius table to import");
    EXPECT_EQ(host.partFiles().fileBoxes()[0].cue, "Import Bend Radius Table");
    EXPECT_EQ(host.partFiles().fileBoxes()[0].fileName, "*.txt");
    EXPECT_EQ(host.journal().count("Routing.CornerTypeBuilder", "ChooseBendRadiusTable"), 1u);
}

// A file with error lines is reported in the system log, named as it is (a path is no format),
// and on the diagnostics panel; the tables it holds are added all the same.
TEST_F(CornerBlock, AnImportWithErrorLinesIsReportedAndItsTablesAdded) {
    const std::string path = "/tables/100%s.txt";
    host.pathPreferences().bendTableFile(path, "12 24\nTABLE COPPER_ERRORS\n10 20\nten twenty\nTABLE\n");
    RunCornerBlock(host, {}, [&](hostsim::Dialog& block, CornerTypeUI& corner) {
        block.child("m_routeCornerTypeOptions").choose(CornerTypeUI::Bend);
        block.child("m_routeCornerBendOptions").choose(CornerTypeUI::BendRadiusTable);
        Import(host, block, path);
        EXPECT_EQ(RowNames(corner), (std::vector<std::string>{"COPPER_ERRORS"}));
    });
    ASSERT_FALSE(host.messages().log().empty());
    EXPECT_EQ(host.messages().log().back(), "\nROUTING ERROR(s) during import of: /tables/100%s.txt\n"
                                            "Line 1: a row before the first TABLE line\n"
                                            "Line 4: not a diameter and a bend radius above 0\n"
                                            "Line 5: a TABLE line without a name\n");
    ASSERT_EQ(host.globalUi().diagnostics().size(), 1u);
    EXPECT_EQ(host.globalUi().diagnostics()[0].type, 2);
    EXPECT_EQ(
        host.globalUi().diagnostics()[0].message,
        "At least one problem occurred \nduring bend radius file import. \nSee the syslog for more details.");
}

// Info without a chosen row says so on the diagnostics panel; with one it lists the table.
TEST_F(CornerBlock, InfoListsTheChosenTableOrSaysNoneIsChosen) {
    host.pathPreferences().bendTableFile("/tables/info.txt", "TABLE INFO_TABLE\n25.4 38.1\n");
    RunCornerBlock(host, {}, [&](hostsim::Dialog& block, CornerTypeUI& corner) {
        block.child("m_routeCornerTypeOptions").choose(CornerTypeUI::Bend);
        block.child("m_routeCornerBendOptions").choose(CornerTypeUI::BendRadiusTable);
        Import(host, block, "/tables/info.txt");
        block.child("m_routeCornerBendRadiusTableInfo").press();
        ASSERT_EQ(host.globalUi().diagnostics().size(), 1u);
        EXPECT_EQ(host.globalUi().diagnostics()[0].message,
                  "No bend radius table has been chosen\nfrom the list in the dialog box.");
        EXPECT_TRUE(host.messages().listing().empty());
        const std::vector<std::string> names = RowNames(corner);
        const auto at = std::find(names.begin(), names.end(), "INFO_TABLE");
        ASSERT_NE(at, names.end());
        ASSERT_TRUE(TableApp(corner)->Click(static_cast<int>(at - names.begin()) + 1));
        block.child("m_routeCornerBendRadiusTableInfo").press();
    });
    const std::vector<std::string> expected = {
        std::string(60, '='), "Bend Radius Table Contents:", std::string(60, '='),
        "Table INFO_TABLE",   "  Diameter  Bend Radius",     "  25.4      38.1"};
    EXPECT_EQ(host.messages().listing(), expected);
}

// A later block whose owner sets the retain flags shows the rows and the elbow of the earlier
// one, each row once however often the blocks ran, and hands the elbow to its own builder.
TEST_F(CornerBlock, RetainedRowsAndElbowComeBackInALaterBlock) {
    host.pathPreferences().bendTableFile("/tables/kept.txt", "TABLE KEPT_TABLE\n25.4 38.1\n");
    host.placeParts().addPartFile({"ELBOW_KEPT", "elbow_kept.prt", "", {}, 0, {}, {}, false, false});
    AnswerSpecifyItem(host, Elbow("ELBOW_KEPT", 90.0), true);
    RunCornerBlock(host, {}, [&](hostsim::Dialog& block, CornerTypeUI&) {
        block.child("m_routeCornerTypeOptions").choose(CornerTypeUI::Bend);
        block.child("m_routeCornerBendOptions").choose(CornerTypeUI::BendRadiusTable);
        Import(host, block, "/tables/kept.txt");
        block.child("m_routeCornerTypeOptions").choose(CornerTypeUI::SElbow);
        block.child("m_routeCornerSpecifyElbow").press();
    });
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        tag_t builderTag = NULL_TAG;
        RunCornerBlock(host, {true, false, nullptr}, [&](hostsim::Dialog&, CornerTypeUI& corner) {
            const std::vector<std::string> names = RowNames(corner);
            EXPECT_EQ(std::count(names.begin(), names.end(), "KEPT_TABLE"), 1);
            for (const std::string& name : names)
                EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
            EXPECT_TRUE(corner.HasStoredElbowCharx());
            UString label;
            UI::FW::AskStringProperty(corner.GetRouteCornerElbowLabel(), "Title", &label);
            EXPECT_EQ(label.str(), "Elbow: ELBOW_KEPT 90");
            Routing::CornerTypeBuilder* builder = corner.GetCornerTypeBuilder();
            builderTag = builder->Tag();
            ASSERT_NE(builder->ElbowPart(), NULL_TAG);
            EXPECT_EQ(builder->ElbowPartCharacteristics().size(), 3u);
            ASSERT_EQ(builder->ElbowAttributeCharacteristics().size(), 1u);
            EXPECT_EQ(builder->ElbowAttributeCharacteristics()[0].text, "STEEL");
        });
        const auto calls = host.journal().calls("Routing.CornerTypeBuilder", "SetElbowPartCharacteristics");
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(std::get<JAM::TagValue>(calls.back().args[0]).value, builderTag);
    }
    // Without the retain flags the stored elbow is forgotten.
    RunCornerBlock(host, {}, [&](hostsim::Dialog&, CornerTypeUI& corner) {
        EXPECT_FALSE(corner.HasStoredElbowCharx());
        EXPECT_TRUE(RowNames(corner).empty());
    });
}

// Specify Elbow cancelled keeps the elbow chosen before, its label and its characteristics; an
// elbow whose angle is not 90 is not loaded and the label stays.
TEST_F(CornerBlock, ACancelledSpecifyElbowKeepsTheStoredElbow) {
    host.placeParts().addPartFile({"ELBOW_CANCEL", "elbow_cancel.prt", "", {}, 0, {}, {}, false, false});
    host.placeParts().addPartFile({"ELBOW_45", "elbow_45.prt", "", {}, 0, {}, {}, false, false});
    AnswerSpecifyItem(host, Elbow("ELBOW_CANCEL", 90.0), true);
    AnswerSpecifyItem(host, {}, false);
    AnswerSpecifyItem(host, Elbow("ELBOW_45", 45.0), true);
    RunCornerBlock(host, {}, [&](hostsim::Dialog& block, CornerTypeUI& corner) {
        block.child("m_routeCornerTypeOptions").choose(CornerTypeUI::SElbow);
        hostsim::Dialog specify = block.child("m_routeCornerSpecifyElbow");
        UString label;
        specify.press();
        const tag_t elbow = corner.GetCornerTypeBuilder()->ElbowPart();
        EXPECT_NE(elbow, NULL_TAG);
        specify.press();
        EXPECT_TRUE(corner.HasStoredElbowCharx()) << "the elbow chosen before stays";
        EXPECT_EQ(corner.GetCornerTypeBuilder()->ElbowPart(), elbow);
        UI::FW::AskStringProperty(corner.GetRouteCornerElbowLabel(), "Title", &label);
        EXPECT_EQ(label.str(), "Elbow: ELBOW_CANCEL 90");
        specify.press();
        UI::FW::AskStringProperty(corner.GetRouteCornerElbowLabel(), "Title", &label);
        EXPECT_EQ(label.str(), "Elbow: ELBOW_CANCEL 90") << "a 45 degree elbow is not loaded";
    });
}

// The block hands the framework's layout one item, its "Corner" group.
TEST_F(CornerBlock, LaysOutAsItsCornerGroup) {
    RunCornerBlock(host, {}, [&](hostsim::Dialog&, CornerTypeUI& corner) {
        ASSERT_EQ(corner.ask_num_dialog_items(), 1);
        UIFW_dialog_item_s item;
        corner.ask_dialog_items(&item);
        EXPECT_EQ(item.component, corner.GetRouteCorner());
        EXPECT_EQ(item.componentType, MT_ask_component_type("{5194F025-6225-4b13-B20B-6BA5046E3438}"));
        corner.ask_dialog_items(nullptr);
    });
}

// Each elbow chosen reaches the builder once: after Specify Elbow, and in a later block that
// keeps the stored elbow.
TEST_F(CornerBlock, TheBuilderIsHandedEachElbowOnce) {
    host.placeParts().addPartFile({"ELBOW_ONCE", "elbow_once.prt", "", {}, 0, {}, {}, false, false});
    host.placeParts().addPartFile({"ELBOW_TWICE", "elbow_twice.prt", "", {}, 0, {}, {}, false, false});
    AnswerSpecifyItem(host, Elbow("ELBOW_ONCE", 90.0), true);
    AnswerSpecifyItem(host, Elbow("ELBOW_TWICE", 90.0), true);
    tag_t second = NULL_TAG;
    RunCornerBlock(host, {}, [&](hostsim::Dialog& block, CornerTypeUI& corner) {
        block.child("m_routeCornerTypeOptions").choose(CornerTypeUI::SElbow);
        Routing::CornerTypeBuilder* builder = corner.GetCornerTypeBuilder();
        block.child("m_routeCornerSpecifyElbow").press();
        const tag_t first = builder->ElbowPart();
        ASSERT_NE(first, NULL_TAG);
        EXPECT_EQ(builder->ElbowPartHandOvers(), std::vector<tag_t>{first});
        block.child("m_routeCornerSpecifyElbow").press();
        second = builder->ElbowPart();
        ASSERT_NE(second, NULL_TAG);
        EXPECT_NE(second, first);
        EXPECT_EQ(builder->ElbowPartHandOvers(), (std::vector<tag_t>{first, second}));
    });
    RunCornerBlock(host, {true, false, nullptr}, [&](hostsim::Dialog&, CornerTypeUI& corner) {
        EXPECT_EQ(corner.GetCornerTypeBuilder()->ElbowPartHandOvers(), std::vector<tag_t>{second});
        EXPECT_EQ(*corner.GetRouteCornerTagOfPartForElbow(), second);
    });
}

// An elbow part that cannot be found or loaded is reported with the block's stem and line; the
// label names it, the builder gets its characteristics and no part, and the block goes on.
TEST_F(CornerBlock, AnElbowThatCannotBeLoadedIsReportedAndTheBlockGoesOn) {
    constexpr int kRefused = 1525001;
    struct Case {
        const char* name;
        bool inLibrary; // the part file is known to the library
        int status;     // scripted for the load; 0 none
    };
    const Case cases[] = {
        {"the load refused", true, kRefused},
        {"no such part in the library", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        if (c.inLibrary)
            host.placeParts().addPartFile({"ELBOW_LOST", "elbow_lost.prt", "", {}, 0, {}, {}, false, false});
        if (c.status != 0)
            host.failures().failNext("ROUTE_find_or_load_part", c.status);
        AnswerSpecifyItem(host, Elbow("ELBOW_LOST", 90.0), true);
        const std::size_t reportsBefore = host.quickPath().errorReports().size();
        RunCornerBlock(host, {}, [&](hostsim::Dialog& block, CornerTypeUI& corner) {
            block.child("m_routeCornerTypeOptions").choose(CornerTypeUI::SElbow);
            block.child("m_routeCornerSpecifyElbow").press();
            Routing::CornerTypeBuilder* builder = corner.GetCornerTypeBuilder();
            EXPECT_EQ(builder->ElbowPart(), NULL_TAG);
            EXPECT_EQ(builder->ElbowPartCharacteristics().size(), 3u);
            EXPECT_EQ(builder->ElbowAttributeCharacteristics().size(), 1u);
            UString label;
            UI::FW::AskStringProperty(corner.GetRouteCornerElbowLabel(), "Title", &label);
            EXPECT_EQ(label.str(), "Elbow: ELBOW_LOST 90");
            // The block goes on.
            block.child("m_routeCornerTypeOptions").choose(CornerTypeUI::Bend);
            EXPECT_EQ(builder->GetRouteCornerType(), CornerTypeUI::Bend);
        });
        const auto& reports = host.quickPath().errorReports();
        ASSERT_EQ(reports.size(), reportsBefore + 1);
        EXPECT_EQ(reports.back().stem, "RoutingUI_CornerTypeUI");
        EXPECT_EQ(reports.back().line, 1032);
        EXPECT_NE(reports.back().code, 0);
        if (c.status != 0) {
            EXPECT_EQ(reports.back().code, c.status);
        }
    }
}

// A failure while the table names are read, as the block starts or after an import, is raised
// with the block's stem and the line of that reading, once the host's names are freed (the end
// check finds no host memory left).
TEST_F(CornerBlock, TableNameFailuresAreRaisedAtTheirLineAfterTheNamesAreFreed) {
    struct Case {
        const char* name;
        bool atStart;
        int line;
    };
    const Case cases[] = {{"the view's names at the start", true, 187},
                          {"the names after an import", false, 881}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        host.pathPreferences().bendTableFile("/tables/fail.txt",
                                             "TABLE FAIL_A\n25.4 38.1\nTABLE FAIL_B\n5 9\n");
        int errorCount = 0;
        ROUTE_table_error_s* errors = nullptr;
        char* read = nullptr;
        ROUTE_table_list_s* list = ROUTE_table_init();
        ASSERT_EQ(ROUTE_read_file_to_table(list, "/tables/fail.txt", &errorCount, &errors, &read), 0);
        SM_free(read);
        if (c.atStart) {
            ROUTE_set_app_view_bend_table_list(ROUTE_ask_current_app_view(), list);
            host.failures().failNext("ROUTE_ask_table_list_all_names", 1525001);
        }
        try {
            RunCornerBlock(host, {}, [&](hostsim::Dialog& block, CornerTypeUI&) {
                EXPECT_FALSE(c.atStart) << "the block opened";
                block.child("m_routeCornerTypeOptions").choose(CornerTypeUI::Bend);
                block.child("m_routeCornerBendOptions").choose(CornerTypeUI::BendRadiusTable);
                // The second row refused, the names already handed out.
                host.failures().raiseNext("EASYTL_app::SetRow", 1525001, "row refused");
                Import(host, block, "/tables/fail.txt");
            });
            FAIL() << "no error";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Stem(), "RoutingUI_CornerTypeUI");
            EXPECT_EQ(e.Line(), c.line);
            EXPECT_EQ(e.Code(), 1525001);
        }
        EXPECT_EQ(host.framework().openDialogs(), 0u);
    }
}

// A method index outside the three options is an assertion where the host checks, and changes
// nothing either way.
TEST_F(CornerBlock, AMethodIndexOutsideTheOptionsIsAnAssertion) {
    struct Case {
        int index, checkingLevel;
        bool asserted;
    };
    const Case cases[] = {{3, 1, true}, {-1, 1, true}, {3, 0, false}, {2, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " at level " + std::to_string(c.checkingLevel));
        hostsim::Host::reset();
        host.setCheckingLevel(c.checkingLevel);
        RunCornerBlock(host, {}, [&](hostsim::Dialog&, CornerTypeUI& corner) {
            auto* methods = corner.GetRouteCornerBendOptions();
            const std::vector<bool> before = {methods->ask_option_visibility(0),
                                              methods->ask_option_visibility(1),
                                              methods->ask_option_visibility(2)};
            try {
                corner.SetBendMethodVisibility(c.index, false);
                EXPECT_FALSE(c.asserted) << "no assertion";
            } catch (const Error::Exception& e) {
                EXPECT_TRUE(c.asserted) << e.Message();
                EXPECT_EQ(e.Stem(), "RoutingUI_CornerTypeUI");
                EXPECT_EQ(e.Line(), 638);
                EXPECT_EQ(e.Message(), "!\"Invalid enumIndex in SetBendMethodVisibility\"");
            }
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(methods->ask_option_visibility(i),
                          i == c.index ? false : static_cast<bool>(before[static_cast<std::size_t>(i)]))
                    << i;
            }
        });
    }
}

// Only a selection or an activation of a row (not the row 0) hands its table to the builder.
TEST_F(CornerBlock, OnlyASelectedOrActivatedRowChoosesItsTable) {
    struct Case {
        int row, event;
        bool chosen;
    };
    const Case cases[] = {{1, EASYTL_ROW_SELECTED, true},
                          {1, EASYTL_ROW_ACTIVATED, true},
                          {1, 1, false},
                          {1, 2, false},
                          {0, EASYTL_ROW_SELECTED, false},
                          {0, 7, false}};
    host.pathPreferences().bendTableFile("/tables/events.txt", "TABLE EVENT_TABLE\n25.4 38.1\n");
    RunCornerBlock(host, {}, [&](hostsim::Dialog& block, CornerTypeUI& corner) {
        block.child("m_routeCornerTypeOptions").choose(CornerTypeUI::Bend);
        block.child("m_routeCornerBendOptions").choose(CornerTypeUI::BendRadiusTable);
        Import(host, block, "/tables/events.txt");
        EASYTL_app* app = TableApp(corner);
        ASSERT_NE(app, nullptr);
        ASSERT_EQ(app->RowTexts(1).front().str(), RowNames(corner).front());
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.row) + "/" + std::to_string(c.event));
            const std::size_t before =
                host.journal().count("Routing.CornerTypeBuilder", "ChooseBendRadiusTable");
            app->Options().rowCallback(c.row, c.event, app->Callback().userData);
            EXPECT_EQ(host.journal().count("Routing.CornerTypeBuilder", "ChooseBendRadiusTable"),
                      before + (c.chosen ? 1u : 0u));
        }
        EXPECT_EQ(corner.GetCornerTypeBuilder()->GetBendTableName(), RowNames(corner).front());
    });
}

// A row whose table no table list holds is refused by the builder and the user is told why; the
// table chosen before stays.
TEST_F(CornerBlock, ARowOfATableNoListHoldsIsRefusedAndTold) {
    host.pathPreferences().bendTableFile("/tables/known.txt", "TABLE KNOWN_TABLE\n25.4 38.1\n");
    RunCornerBlock(host, {}, [&](hostsim::Dialog& block, CornerTypeUI& corner) {
        block.child("m_routeCornerTypeOptions").choose(CornerTypeUI::Bend);
        block.child("m_routeCornerBendOptions").choose(CornerTypeUI::BendRadiusTable);
        Import(host, block, "/tables/known.txt");
        corner.AddBendTableName("NO_LIST_HOLDS_THIS");
        const std::vector<std::string> names = RowNames(corner);
        const auto known = std::find(names.begin(), names.end(), "KNOWN_TABLE");
        const auto unknown = std::find(names.begin(), names.end(), "NO_LIST_HOLDS_THIS");
        ASSERT_NE(known, names.end());
        ASSERT_NE(unknown, names.end());
        ASSERT_TRUE(TableApp(corner)->Click(static_cast<int>(known - names.begin()) + 1));
        ASSERT_TRUE(TableApp(corner)->Click(static_cast<int>(unknown - names.begin()) + 1));
        EXPECT_EQ(corner.GetCornerTypeBuilder()->GetBendTableName(), "KNOWN_TABLE");
    });
    const auto& messages = host.messages().all();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().kind, "framework error");
    EXPECT_EQ(messages.back().sent, "No bend radius table of that name is loaded");
}
