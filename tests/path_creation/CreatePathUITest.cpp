// Create Linear Path end to end through the framework: points, the "Z" take-back, stock and
// settings, OK and Cancel, and the builder the command starts from.
#include "RoutingUI_CreatePathUI.hpp"
#include "control/hostsim.hpp"
#include "routing/LinearPathBuilder.hpp"
#include "routing/PathStockBuilder.hpp"
#include "routing/Route.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace Velt;
using namespace Velt::RoutingUI;
using Velt::Math::Point3;

namespace {

constexpr const char* kCreatePath = "Velt::RoutingUI::CreatePathUI";

struct CreateLinearPath : ::testing::Test {
    hostsim::Host host;
    Routing::LinearPathBuilder* builder = nullptr;

    // Runs the command with the user's actions; answers the command's answer.
    int run(const std::function<hostsim::Press(hostsim::Dialog&, CreatePathUI&)>& user) {
        host.user().on(kCreatePath, [&](hostsim::Dialog& dlg) {
            auto& dialog = dynamic_cast<CreatePathUI&>(dlg.component());
            builder = dialog.GetPathBuilder();
            return user(dlg, dialog);
        });
        return host.framework().createCommand(kCreatePath);
    }

    static hostsim::Dialog pointTool(hostsim::Dialog& dlg) {
        return dlg.child("m_pointSelector").child("m_pointTool");
    }

    std::vector<Point3> placed() const {
        std::vector<Point3> out;
        if (const Routing::PathControlPointList* list = builder->GetControlPointList()) {
            for (int i = 0; i < list->Count(); ++i)
                out.push_back(list->At(i)->GetPosition());
        }
        return out;
    }
};

} // namespace

TEST_F(CreateLinearPath, WholeSessionCommitsThePathWithItsStockAndSettings) {
    // The dialog's builder goes with the dialog: what it holds is read while the dialog is up.
    std::vector<tag_t> rcps;
    std::vector<tag_t> made; // the path builder, its settings, elbow snap and stock builders
    bool defaultCorner = false;
    int stockMethod = -1;
    const int answer = run([&](hostsim::Dialog& dlg, CreatePathUI& dialog) {
        EXPECT_EQ(dialog.ask_title(), UString("Create Linear Path"));
        EXPECT_EQ(dialog.ask_cue(), UString("Define start point."));
        EXPECT_EQ(dialog.GetPointSelector()->GetMode(), PathPointSelectorSpecifyPoints);
        const hostsim::Dialog tool = pointTool(dlg);
        tool.typePoint({0, 0, 0});
        tool.typePoint({100, 0, 0});
        tool.typePoint({100, 50, 0});
        tool.typePoint({7, 7, 7});
        EXPECT_EQ(dlg.accelerator("Z", 1), 1) << "the dialog declares Z";
        EXPECT_EQ(placed(), (std::vector<Point3>{{0, 0, 0}, {100, 0, 0}, {100, 50, 0}}));
        dlg.child("m_stockPreference").child("m_assignStockMethod").choose(PathStockPreference::Circular);
        dlg.child("m_pathPreference").child("m_assignDefaultCorner").toggle(true);
        EXPECT_TRUE(dlg.okay());
        for (int i = 0; i < builder->GetControlPointList()->Count(); ++i)
            rcps.push_back(builder->GetControlPointList()->At(i)->GetRCP());
        defaultCorner = builder->GetSettings()->AssignDefaultCorner();
        auto* stock = dynamic_cast<Routing::PathStockBuilder*>(builder->GetStockBuilder());
        stockMethod = stock ? stock->GetAssignMethod() : -1;
        made = {builder->Tag(), builder->GetSettings()->Tag(), builder->GetElbowSnapSettings()->Tag(),
                stock ? stock->Tag() : NULL_TAG};
        return hostsim::Press::Ok;
    });
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 1u);
    // Two segments join the three placed points in the model.
    ASSERT_EQ(rcps.size(), 3u);
    EXPECT_EQ(host.model().segmentsAt(rcps[0]).size(), 1u);
    EXPECT_EQ(host.model().segmentsAt(rcps[1]).size(), 2u);
    EXPECT_EQ(host.model().segmentsAt(rcps[2]).size(), 1u);
    for (tag_t segment : host.model().segmentsAt(rcps[1]))
        EXPECT_TRUE(ROUTE_is_segment(segment));
    EXPECT_TRUE(ROUTE_ask_tag_corner_info(rcps[1], nullptr, nullptr)) << "the default corner was assigned";
    EXPECT_TRUE(defaultCorner);
    EXPECT_EQ(stockMethod, PathStockPreference::Circular);
    // The framework ended the builders the command made; the dialog destroyed none itself.
    ASSERT_EQ(made.size(), 4u);
    for (tag_t builderTag : made) {
        EXPECT_NE(builderTag, NULL_TAG);
        EXPECT_EQ(TAG_ask_pointer_of_tag(builderTag), nullptr);
    }
    EXPECT_EQ(host.journal().count("Builder", "Destroy"), 0u);
    // The stock builder learnt the path's start as soon as the first point was placed.
    EXPECT_GE(host.journal().count("Routing.PathStockBuilder", "SetStartObject"), 1u);
    EXPECT_EQ(host.journal().count("Routing.LinearPathBuilder", "RemoveLastNonPreviewControlPoint"), 1u);
    EXPECT_EQ(host.framework().openDialogs(), 0u);
}

TEST_F(CreateLinearPath, CancelLeavesTheModelAndCommitsNothing) {
    std::vector<tag_t> made;
    int pointsAfterCancel = -1;
    const int answer = run([&](hostsim::Dialog& dlg, CreatePathUI& dialog) {
        const hostsim::Dialog tool = pointTool(dlg);
        tool.typePoint({0, 0, 0});
        tool.typePoint({100, 0, 0});
        if (const std::vector<tag_t>* own = builder->GetObjectList(0))
            made = *own;
        // Cancel as the framework calls it, to see the builder before the dialog takes it away.
        dialog.on_cancel();
        pointsAfterCancel = builder->NumControlPoints();
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(answer, UIFW_CANCELLED);
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 0u);
    EXPECT_EQ(pointsAfterCancel, 0) << "the builder was told to cancel";
    EXPECT_FALSE(made.empty());
    for (tag_t rcp : made)
        EXPECT_FALSE(host.model().exists(rcp)) << "route control points the builder made are gone";
}

TEST_F(CreateLinearPath, TakeBackAcceleratorTable) {
    struct Case {
        const char* name;
        int type;
        std::size_t pointsLeft;
    };
    const Case cases[] = {{"Z", 1, 1}, {"z", 1, 1}, {"Z", 2, 2}, {"X", 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " type " + std::to_string(c.type));
        run([&](hostsim::Dialog& dlg, CreatePathUI&) {
            const hostsim::Dialog tool = pointTool(dlg);
            tool.typePoint({0, 0, 0});
            tool.typePoint({10, 0, 0});
            dlg.accelerator(c.name, c.type);
            EXPECT_EQ(placed().size(), c.pointsLeft);
            return hostsim::Press::Cancel;
        });
    }
}

TEST_F(CreateLinearPath, TakingBackTheLastPointReturnsToSpecifyPoints) {
    run([&](hostsim::Dialog& dlg, CreatePathUI& dialog) {
        pointTool(dlg).typePoint({0, 0, 0});
        dialog.GetPointSelector()->SetMode(PathPointSelectorStockOffsetPoints);
        dlg.accelerator("Z", 1);
        EXPECT_TRUE(placed().empty());
        EXPECT_EQ(dialog.GetPointSelector()->GetMode(), PathPointSelectorSpecifyPoints);
        dlg.accelerator("Z", 1); // nothing left: the builder decides, the dialog does not fail
        EXPECT_EQ(dialog.GetPointSelector()->GetMode(), PathPointSelectorSpecifyPoints);
        return hostsim::Press::Cancel;
    });
}

TEST_F(CreateLinearPath, OkIsRefusedUntilThePathCanBeCommitted) {
    run([&](hostsim::Dialog& dlg, CreatePathUI&) {
        EXPECT_FALSE(dlg.okay());
        pointTool(dlg).typePoint({0, 0, 0});
        EXPECT_FALSE(dlg.okay());
        pointTool(dlg).typePoint({0, 10, 0});
        EXPECT_TRUE(dlg.okay());
        return hostsim::Press::Cancel;
    });
}

TEST_F(CreateLinearPath, AFailedBuilderCreationRaisesAndLeavesNothing) {
    host.failures().failNext("Routing.RouteManager.CreateLinearPathBuilder", 1525101);
    host.user().on(kCreatePath, [](hostsim::Dialog&) { return hostsim::Press::Ok; });
    try {
        host.framework().createCommand(kCreatePath);
        ADD_FAILURE() << "no error";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Code(), 1525101);
        EXPECT_EQ(e.Message(), "Create LinearPathBuilder failed");
        EXPECT_EQ(e.Stem(), "RoutingUI_CreatePathUI");
    }
    EXPECT_EQ(host.framework().openDialogs(), 0u);
}

TEST_F(CreateLinearPath, TheApplicationThatNeedsItGetsThePathContextOnce) {
    struct Case {
        int application;
        std::size_t calls;
    };
    for (const Case& c : {Case{84, 1}, Case{83, 0}}) {
        SCOPED_TRACE(c.application);
        host.journal().clear();
        host.navigator().setApplication(c.application);
        run([](hostsim::Dialog&, CreatePathUI&) { return hostsim::Press::Cancel; });
        const auto calls = host.journal().calls("Routing.RouteManager", "SetPathContext");
        ASSERT_EQ(calls.size(), c.calls);
        if (!calls.empty()) {
            EXPECT_EQ(std::get<long long>(calls[0].args[1]), 6);
        }
    }
}

TEST_F(CreateLinearPath, ReactivateRefreshesTheBuilder) {
    run([&](hostsim::Dialog&, CreatePathUI& dialog) {
        dialog.reactivate();
        EXPECT_EQ(host.journal().count("Routing.LinearPathBuilder", "SettingChanged"), 1u);
        return hostsim::Press::Cancel;
    });
}

TEST_F(CreateLinearPath, AssignDefaultCornerMakesTheEccentricModeUnavailable) {
    run([&](hostsim::Dialog& dlg, CreatePathUI& dialog) {
        UICOMP_enum* modes = dialog.GetPointSelector()->GetModeOption();
        dlg.child("m_pathPreference").child("m_assignDefaultCorner").toggle(true);
        EXPECT_FALSE(modes->ask_option_sensitivity(PathPointSelectorEccentricBranchPoint));
        dlg.child("m_pathPreference").child("m_assignDefaultCorner").toggle(false);
        EXPECT_TRUE(modes->ask_option_sensitivity(PathPointSelectorEccentricBranchPoint));
        return hostsim::Press::Cancel;
    });
}
