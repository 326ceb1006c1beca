// Assign Proxy as the host runs it, by its registered name with the object as init object: the
// builder made for that one object, the blocks bound to it, the masks, the framework's commit,
// and a command started without an object.
#include "RoutingUI_Electrical_AssignProxy.hpp"

#include "control/hostsim.hpp"
#include "routing/Cableways.hpp"
#include "ui/BitsProperty.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace Velt;
using hostsim::Dialog;
using hostsim::Press;
using RoutingUI::Electrical::AssignProxy;
namespace Electrical = Routing::Electrical;

namespace {

constexpr const char* kAssignProxy = "Velt::RoutingUI::Electrical::AssignProxy";

struct AssignProxyTest : ::testing::Test {
    hostsim::Host host;
    tag_t component = host.model().component(host.model().part("CONNECTOR"));

    int Run(const std::function<Press(Dialog&, AssignProxy&)>& script, void* initObject) {
        host.user().next(kAssignProxy, [&](Dialog& dialog) {
            return script(dialog, dynamic_cast<AssignProxy&>(dialog.component()));
        });
        return host.framework().createCommand(kAssignProxy, initObject);
    }
    void* InitObject(tag_t object) { return static_cast<OM::Object*>(TAG_ask_pointer_of_tag(object)); }
};

} // namespace

// The builder is made for the init object alone (count 1, its tag); the "Connector"
// group shows the point, then the vector; the masks are set after the default configuration.
TEST_F(AssignProxyTest, TheBuilderIsMadeForTheInitObjectAlone) {
    Run(
        [&](Dialog&, AssignProxy& ui) {
            EXPECT_EQ(ui.ask_title().str(), "Assign Proxy");
            EXPECT_EQ(ui.GetGroup()->ask_members(), (std::vector<UICOMP*>{ui.GetPoint(), ui.GetVector()}));
            UString title;
            EXPECT_TRUE(UI::FW::AskStringProperty(ui.GetGroup(), "Title", &title));
            EXPECT_EQ(title.str(), "Connector");
            unsigned bits = 0;
            EXPECT_TRUE(UI::FW::AskBitsProperty(ui.GetPoint(), "SnapMask", &bits));
            EXPECT_EQ(bits, 73724u);
            EXPECT_TRUE(UI::FW::AskBitsProperty(ui.GetPoint(), "ToolbarToggleMask", &bits));
            EXPECT_EQ(bits, 664u);
            EXPECT_TRUE(UI::FW::AskBitsProperty(ui.GetVector(), "ToolbarToggleMask", &bits));
            EXPECT_EQ(bits, 664u);
            EXPECT_FALSE(UI::FW::AskBitsProperty(ui.GetVector(), "SnapMask", &bits));
            const auto* builder = dynamic_cast<Electrical::AssignProxyBuilder*>(ui.GetBuilder());
            EXPECT_NE(builder, nullptr);
            EXPECT_EQ(builder ? builder->GetObject() : NULL_TAG, component);
            // The dialog holds a builder: its tree is built to edit it, the blocks with it.
            EXPECT_TRUE(ui.ask_editing());
            EXPECT_TRUE(ui.GetPoint()->ask_editing());
            EXPECT_TRUE(ui.GetVector()->ask_editing());
            return Press::Cancel;
        },
        InitObject(component));
    const auto created = host.journal().calls("Routing.RouteManager", "CreateAssignProxyBuilder");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(std::get<long long>(created[0].args[1]), 1);
    EXPECT_EQ(std::get<std::vector<tag_t>>(created[0].args[2]), std::vector<tag_t>{component});
    EXPECT_FALSE(Electrical::AskConnectorProxy(component, nullptr)) << "Cancel commits nothing";
}

// OK: the framework commits the builder, which gives the object the point and direction the
// bound blocks hold; without a direction the commit is refused and nothing changes.
TEST_F(AssignProxyTest, OkGivesTheObjectTheProxyTheBlocksHold) {
    Run(
        [&](Dialog& dialog, AssignProxy&) {
            dialog.child("m_point").typePoint({1, 2, 3});
            dialog.child("m_vector").typeVector({1, 2, 3}, {0, 0, 2});
            return Press::Ok;
        },
        InitObject(component));
    Electrical::ConnectorProxy proxy;
    ASSERT_TRUE(Electrical::AskConnectorProxy(component, &proxy));
    EXPECT_EQ(proxy.point, (Math::Point3{1, 2, 3}));
    EXPECT_EQ(proxy.direction, (Math::Vector3{0, 0, 1}));

    const tag_t second = host.model().component(host.model().part("PLUG"));
    try {
        Run(
            [&](Dialog& dialog, AssignProxy&) {
                dialog.child("m_point").typePoint({4, 5, 6});
                return Press::Ok;
            },
            InitObject(second));
        ADD_FAILURE() << "no error";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Code(), ROUTE_ERR_PROXY_INCOMPLETE);
        EXPECT_EQ(e.Message(), "Commit failed");
    }
    EXPECT_FALSE(Electrical::AskConnectorProxy(second, nullptr));
}

// Without an init object, and when the route manager refuses, the dialog does not open.
TEST_F(AssignProxyTest, ItDoesNotOpenWithoutAnObjectOrABuilder) {
    struct Case {
        const char* name;
        bool object;
        const char* message;
        int code;
    };
    const Case cases[] = {
        {"no object", false, "Assign Proxy needs the object to give the proxy to", ROUTE_ERR_GENERAL},
        {"refused", true, "Create AssignProxyBuilder failed", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.object)
            host.failures().failNext("Routing.RouteManager.CreateAssignProxyBuilder", 7);
        try {
            host.framework().createCommand(kAssignProxy, c.object ? InitObject(component) : nullptr);
            ADD_FAILURE() << "no error";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Stem(), "RoutingUI_Electrical_AssignProxy");
            EXPECT_EQ(e.Code(), c.code);
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    EXPECT_EQ(host.journal().count("Routing.RouteManager", "CreateAssignProxyBuilder"), 1u);
}
