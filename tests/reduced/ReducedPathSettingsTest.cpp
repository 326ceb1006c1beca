// The reduced library's settings blocks of Create Linear Path make their settings objects through
// the host's direct creation functions, not the journalled route manager; a refused creation is
// the same creation error as in the library.
#include "RoutingUI_CreatePathUI.hpp"
#include "control/hostsim.hpp"
#include "routing/LinearPathBuilder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace Velt;
using namespace Velt::RoutingUI;

namespace {

// Runs the Create Linear Path command in a simulated host whose scripted user cancels the dialog.
// The first test compares the settings objects held by the dialog's blocks with those of its path
// builder, then reads from the journal how they were made. The second makes one creation function
// at a time fail and checks the exception that leaves the command. The user script runs inside
// createCommand, so it has to be registered first.
constexpr const char* kCreatePath = "Velt::RoutingUI::CreatePathUI";

} // namespace

TEST(ReducedPathSettings, BothSettingsObjectsComeFromTheDirectCreationFunctions) {
    hostsim::Host host;
    Routing::LinearPathBuilder* builder = nullptr;
    host.user().on(kCreatePath, [&](hostsim::Dialog& dlg) {
        auto& dialog = dynamic_cast<CreatePathUI&>(dlg.component());
        builder = dialog.GetPathBuilder();
        EXPECT_NE(builder, nullptr);
        // A failed EXPECT does not leave the handler, and an ASSERT cannot be used where a value
        // is returned, so this check keeps the lines below from using a null builder.
        if (!builder)
            return hostsim::Press::Cancel;
        Routing::LinearPathSettings* settings = dialog.GetPathPreference()->GetRoutingBuilder();
        EXPECT_NE(settings, nullptr);
        EXPECT_EQ(builder->GetSettings(), settings);
        EXPECT_NE(builder->GetElbowSnapSettings(), nullptr);
        EXPECT_EQ(dialog.GetSnapPreference()->GetBuilder(), builder->GetElbowSnapSettings());
        return hostsim::Press::Cancel;
    });
    host.framework().createCommand(kCreatePath);
    // Both counts are needed: zero journalled calls alone would also hold if no settings object
    // had been made.
    for (const char* operation : {"CreateLinearPathSettings", "CreateElbowSnapSettings"}) {
        SCOPED_TRACE(operation);
        EXPECT_EQ(host.journal().count("Routing.RouteManager", operation), 0u);
        EXPECT_EQ(host.journal().unjournalledCalls("Routing.RouteManager", operation).size(), 1u);
    }
}

TEST(ReducedPathSettings, ARefusedDirectCreationRaisesTheCreationError) {
    struct Case {
        const char* function;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"JA_ROUTE_PART_TYPE_create_linear_path_settings", 7, "Create LinearPathSettings failed"},
        {"JA_ROUTE_PART_TYPE_create_elbow_snap_settings", 9, "Create ElbowSnapSettings failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        hostsim::Host host;
        host.failures().failNext(c.function, c.status);
        host.user().on(kCreatePath, [](hostsim::Dialog&) { return hostsim::Press::Cancel; });
        // Stays at an empty message and code 0 if nothing is thrown, so the comparison below fails
        // in that case too.
        std::pair<std::string, int> raised{"", 0};
        try {
            host.framework().createCommand(kCreatePath);
        } catch (const Error::Exception& failure) {
            raised = {failure.Message(), failure.Code()};
        }
        EXPECT_EQ(raised, (std::pair<std::string, int>{c.message, c.status}));
        EXPECT_EQ(host.framework().openDialogs(), 0u);
    }
}
