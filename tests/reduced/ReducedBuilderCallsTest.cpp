// The reduced library's calls on a linear path builder go to the host's direct functions: nothing
// of them is journalled, the host applies them in the order the blocks make them, and a refusal
// reaches the user as the journalled interface's does in the library.
#include "RoutingUI_CreatePathUI.hpp"
#include "RoutingUI_HealPathSettingsUI.hpp"
#include "RoutingUI_HealPathUI.hpp"
#include "control/hostsim.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "routing/LinearPathBuilder.hpp"
#include "routing/PathStockBuilder.hpp"
#include "routing/RoutingState.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Velt;
using namespace Velt::RoutingUI;
using Velt::Math::Point3;

namespace {

constexpr const char* kCreatePath = "Velt::RoutingUI::CreatePathUI";
constexpr const char* kHealPath = "Velt::RoutingUI::HealPathUI";

// The operations the host applied to linear path builders outside the journal, in order.
std::vector<std::string> DirectBuilderCalls() {
    std::vector<std::string> out;
    for (const JAM::Call& call : hostsim::Journal().unjournalledCalls("Routing.LinearPathBuilder"))
        out.push_back(call.operation);
    return out;
}

} // namespace

// A path of three points, the last one taken back and placed again, and another command run over
// the dialog on the way: the blocks' calls reach the builder in their order and none is journalled.
TEST(ReducedBuilderCalls, CreateLinearPathCallsTheBuilderOnlyThroughTheDirectFunctions) {
    hostsim::Host host;
    std::vector<tag_t> placed;
    host.user().on(kCreatePath, [&](hostsim::Dialog& dlg) {
        Routing::LinearPathBuilder* builder = dynamic_cast<CreatePathUI&>(dlg.component()).GetPathBuilder();
        const hostsim::Dialog tool = dlg.child("m_pointSelector").child("m_pointTool");
        tool.typePoint({0, 0, 0});
        tool.typePoint({100, 0, 0});
        tool.typePoint({100, 80, 0});
        EXPECT_EQ(dlg.accelerator("Z", 1), 1);
        dlg.suspend();
        dlg.resume();
        tool.typePoint({100, 50, 0});
        EXPECT_TRUE(dlg.okay());
        for (int i = 0; i < builder->GetControlPointList()->Count(); ++i)
            placed.push_back(builder->GetControlPointList()->At(i)->GetRCP());
        return hostsim::Press::Ok;
    });
    EXPECT_EQ(host.framework().createCommand(kCreatePath), UIFW_ACCEPTED);
    EXPECT_TRUE(host.journal().calls("Routing.LinearPathBuilder").empty());
    const std::vector<std::string> expected{
        "SetElbowSnapSettings",
        "SetPathStockBuilder",
        "SetLinearPathSettings",
        "AddPreviewControlPoint",
        "SetControlPointDefiningPoint", // (0, 0, 0)
        "AddPreviewControlPoint",
        "SetControlPointDefiningPoint", // (100, 0, 0)
        "AddPreviewControlPoint",
        "SetControlPointDefiningPoint",     // (100, 80, 0)
        "RemoveLastNonPreviewControlPoint", // taken back
        "SettingChanged",                   // the dialog reactivated
        "AddPreviewControlPoint",
        "SetControlPointDefiningPoint", // (100, 50, 0)
    };
    EXPECT_EQ(DirectBuilderCalls(), expected);
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(host.model().segmentsAt(placed[1]).size(), 2u) << "the committed path joins the three points";
    EXPECT_EQ(host.model().position(placed[2]), (Point3{100, 50, 0}));
}

namespace {

// Heal Path over a gap from the end of a segment along X at (100, 0, 0) to the start of one that
// turns away along Y at (300, 100, 50), in lines along XC, YC and ZC while the constraint solver
// is active: the lines come from a linear path builder of the dialog's own.
struct ReducedHealPathLines : ::testing::Test {
    hostsim::Host host;
    hostsim::Path from = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    hostsim::Path to = host.model().linearPath({{300, 100, 50}, {300, 200, 50}});

    ReducedHealPathLines() { host.healPath().setConstraintSolverActive(host.model().workPart(), true); }
    // The host as it starts, with the same gap and the solver active.
    void startAgain() {
        hostsim::Host::reset();
        from = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
        to = host.model().linearPath({{300, 100, 50}, {300, 200, 50}});
        host.healPath().setConstraintSolverActive(host.model().workPart(), true);
    }

    int heal() {
        host.user().on(kHealPath, [&](hostsim::Dialog& dlg) {
            const hostsim::Dialog settings = dlg.child("m_healPathSettings");
            settings.child("m_generateCurveType").choose(HealPathSettingsUI::Lines);
            settings.child("m_healMethod").choose(HealPathSettingsUI::XcYcZc);
            // One end: the choice is remembered from an earlier Heal Path while the library is loaded.
            dlg.child("m_endPath").child("m_allowMultipleEnds").toggle(false);
            EXPECT_TRUE(dlg.child("m_startPath").child("m_selection").pick(from.segment(0), {90, 0, 0}));
            dlg.child("m_startPath").child("m_extension").type(0.0);
            EXPECT_TRUE(dlg.child("m_endPath").child("m_selection").pick(to.segment(0), {300, 110, 50}));
            dlg.child("m_endPath").child("m_extension").type(0.0);
            return hostsim::Press::Ok;
        });
        return host.framework().createCommand(kHealPath);
    }
};

} // namespace

TEST_F(ReducedHealPathLines, TheLinesBuilderIsCalledThroughTheDirectFunctions) {
    const std::size_t before = host::routing().segments.size();
    EXPECT_EQ(heal(), UIFW_ACCEPTED);
    EXPECT_EQ(host::routing().segments.size(), before + 3);
    EXPECT_TRUE(host.journal().calls("Routing.LinearPathBuilder").empty());
    // Its own stock builder and settings asked, the blocks' attached, a control point per position
    // on its defining object, then its own put back before it goes.
    std::vector<std::string> expected{"AskPathStockBuilder", "AskLinearPathSettings", "SetPathStockBuilder",
                                      "SetLinearPathSettings"};
    for (int i = 0; i < 4; ++i) {
        expected.push_back("AddPreviewControlPoint");
        expected.push_back("SetControlPointDefiningObject");
    }
    expected.push_back("SetPathStockBuilder");
    expected.push_back("SetLinearPathSettings");
    EXPECT_EQ(DirectBuilderCalls(), expected);
    const std::vector<JAM::Call> defined =
        host.journal().unjournalledCalls("Routing.LinearPathBuilder", "SetControlPointDefiningObject");
    ASSERT_EQ(defined.size(), 4u);
    EXPECT_EQ(std::get<JAM::TagValue>(defined.front().args[3]).value, from.segment(0));
    EXPECT_EQ(std::get<JAM::TagValue>(defined.back().args[3]).value, to.segment(0));
}

// A lines builder that comes with a stock builder and settings of its own gets them back before
// it goes, asked and put back through the direct functions.
TEST_F(ReducedHealPathLines, TheLinesBuildersOwnStockBuilderAndSettingsArePutBack) {
    const tag_t ownStock = host.pathCreation().stockBuilder()->Tag();
    const tag_t ownSettings = host.pathCreation().settings()->Tag();
    host.pathCreation().attachToNewBuilders(
        dynamic_cast<Routing::PathStockBuilder*>(TAG_ask_pointer_of_tag(ownStock)),
        dynamic_cast<Routing::LinearPathSettings*>(TAG_ask_pointer_of_tag(ownSettings)));
    EXPECT_EQ(heal(), UIFW_ACCEPTED);
    for (const auto& [operation, own] :
         {std::pair{"SetPathStockBuilder", ownStock}, std::pair{"SetLinearPathSettings", ownSettings}}) {
        SCOPED_TRACE(operation);
        const std::vector<JAM::Call> given =
            host.journal().unjournalledCalls("Routing.LinearPathBuilder", operation);
        ASSERT_EQ(given.size(), 2u);
        EXPECT_NE(std::get<JAM::TagValue>(given.front().args[1]).value, own) << "the blocks' one is attached";
        EXPECT_EQ(std::get<JAM::TagValue>(given.back().args[1]).value, own);
    }
}

// The lines builder comes from the host's direct creation function, not from the route manager;
// a creation the host refuses ends the apply with the dialog's own error and builds nothing.
TEST_F(ReducedHealPathLines, TheLinesBuilderIsMadeByTheDirectCreationFunction) {
    EXPECT_EQ(heal(), UIFW_ACCEPTED);
    EXPECT_EQ(host.journal().count("Routing.RouteManager", "CreateLinearPathBuilder"), 0u);
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 1u) << "the builder made directly is committed";

    startAgain();
    const fixtures::ModelSnapshot model = fixtures::SnapshotModel();
    host.failures().failNext("JA_ROUTE_PART_TYPE_create_linear_path_builder", 7);
    try {
        heal();
        ADD_FAILURE() << "no error";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Stem(), "RoutingUI_HealPathUI");
        EXPECT_EQ(e.Line(), 1131);
        EXPECT_EQ(e.Code(), 1525296);
        EXPECT_EQ(e.Message(), "Failed to create LinearPathBuilder.");
    }
    EXPECT_EQ(fixtures::ModelChanges(model), "");
    EXPECT_TRUE(host.journal().unjournalledCalls("Routing.LinearPathBuilder").empty());
}

// A refused direct call is the error the journalled one raises in the library: named by the
// operation, with the host's status, and nothing half-made stays.
TEST_F(ReducedHealPathLines, ARefusedDirectCallIsToldAsTheJournalledOnesIs) {
    struct Case {
        const char* function;
        int nth; // the call that fails
        const char* message;
    };
    const Case cases[] = {
        {"JA_ROUTE_LPB_ask_path_stock_builder", 1, "Ask path stock builder failed"},
        {"JA_ROUTE_LPB_set_linear_path_settings", 1, "Set linear path settings failed"},
        {"JA_ROUTE_LPB_add_preview_control_point", 3, "Add preview control point failed"},
        {"JA_ROUTE_LPB_set_control_point_defining_object", 2, "Set control point defining object failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        startAgain();
        const fixtures::ModelSnapshot model = fixtures::SnapshotModel();
        hostsim::Failures::Script failure(c.function, hostsim::Failures::Answer::Status, 7);
        failure.nth = c.nth;
        host.failures().script(failure);
        try {
            heal();
            ADD_FAILURE() << "no error";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Stem(), "RoutingUI_HealPathUI");
            EXPECT_EQ(e.Line(), 1172);
            EXPECT_EQ(e.Code(), 7);
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_EQ(fixtures::ModelChanges(model), "");
        EXPECT_EQ(host.journal().count("Builder", "Destroy"), 1u) << "the lines builder goes";
        const std::vector<JAM::Call> stock =
            host.journal().unjournalledCalls("Routing.LinearPathBuilder", "SetPathStockBuilder");
        ASSERT_FALSE(stock.empty());
        EXPECT_EQ(std::get<JAM::TagValue>(stock.back().args[1]).value, NULL_TAG)
            << "the blocks' stock builder is not left to it";
    }
}
