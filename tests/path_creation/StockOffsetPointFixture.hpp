// A host with the Stock Offset Point dialog a test opens by its class name, and what its tests
// read back: the component, the builder's calls, the points and their recorded method.
#pragma once

#include "RoutingUI_StockOffsetPointComp.hpp"
#include "control/hostsim.hpp"
#include "geom/Geometry.hpp"
#include "routing/StockOffsetPointBuilder.hpp"
#include "ui/UIFW.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

struct StockOffsetPointHost : ::testing::Test {
    static constexpr const char* kDialog = "Velt::RoutingUI::StockOffsetPointUI";
    static constexpr const char* kBuilder = "Routing.StockOffsetPointBuilder";
    static constexpr const char* kMethod = "STOCK_OFFSET_POINT_METHOD";

    hostsim::Host host;

    // Offsets are 5 long unless a test types another expression.
    StockOffsetPointHost() { host.pathPreferences().setDefaultStockOffsetExpression(std::string("5")); }

    static Velt::RoutingUI::StockOffsetPointComp& component(hostsim::Dialog& dialog) {
        return dynamic_cast<Velt::RoutingUI::StockOffsetPointComp&>(dialog.child("m_pointTool").component());
    }
    static Velt::Routing::StockOffsetPointBuilder* builder(hostsim::Dialog& dialog) {
        return dynamic_cast<Velt::Routing::StockOffsetPointBuilder*>(dialog.component().GetBuilder());
    }
    // Opens the dialog (on the init object), lets the script act as the user and presses the button.
    int run(const std::function<void(hostsim::Dialog&)>& script,
            hostsim::Press press = hostsim::Press::Cancel, tag_t initObject = NULL_TAG) {
        host.user().next(kDialog, [&](hostsim::Dialog& dialog) {
            script(dialog);
            return press;
        });
        return host.framework().createCommand(kDialog, Velt::OM::ObjectOfTag(initObject));
    }
    // The point the dialog told its builder last (null when it told none).
    tag_t lastPointSent() {
        const auto calls = host.journal().calls(kBuilder, "SetPoint");
        if (calls.empty())
            return NULL_TAG;
        return std::get<Velt::JAM::TagValue>(calls.back().args[1]).value;
    }
    std::optional<int> method(tag_t point) { return host.geometry().userAttribute(point, kMethod); }
    static void expectAt(tag_t point, const Velt::Math::Point3& at) {
        const auto* entity = Velt::Geom::Find<Velt::Geom::Entity>(point);
        Velt::Math::Point3 position;
        ASSERT_TRUE(entity && entity->AskLocation(&position));
        EXPECT_NEAR(position.x, at.x, 1e-9);
        EXPECT_NEAR(position.y, at.y, 1e-9);
        EXPECT_NEAR(position.z, at.z, 1e-9);
    }
};
