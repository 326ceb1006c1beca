// The option objects of the compatibility tables as their openers make them: through the host's
// object factory, of their registered classes, with every flag written (each write logged for
// undo), the caller's until it deletes them.
#include "RoutingUI_CompatTableOptions.hpp"
#include "RoutingUI_ConnectionPPOptions.hpp"
#include "control/hostsim.hpp"
#include "om/OM.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Velt;

TEST(CompatTableOptions, TheFactoriesMakeObjectsOfTheRegisteredClassesThatTheCallerDeletes) {
    hostsim::Host host;
    struct Case {
        const char* className;
        std::function<OM::Object*()> create;
        std::size_t loggedWrites;
    };
    const Case cases[] = {
        {"Velt::RoutingUI::CompatTableOptions", [] { return RoutingUI::CompatTableOptionsFactory::Create(); },
         2},
        // Its opener names the kind; the factory writes nothing.
        {"Velt::RoutingUI::ConnectionPPOptions",
         [] { return RoutingUI::ConnectionPPOptionsFactory::Create(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        const std::size_t live = host.om().liveObjects();
        const std::size_t logged = host.om().undoLog().size();
        OM::Object* object = c.create();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->ClassId(), OM::FindClass(c.className)->id);
        EXPECT_EQ(OM::ObjectOfTag(object->Tag()), object);
        EXPECT_EQ(host.om().undoLog().size() - logged, c.loggedWrites);
        EXPECT_EQ(OM_delete_object(object->Tag()), 0);
        EXPECT_EQ(host.om().liveObjects(), live);
    }
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

TEST(CompatTableOptions, ANewTableOptionsObjectNamesTheBranchTableWithoutTitlesOfTheUsersOwn) {
    hostsim::Host host;
    auto* options = RoutingUI::CompatTableOptionsFactory::Create();
    EXPECT_FALSE(options->GetIsConnTable());
    EXPECT_FALSE(options->GetAllowUserToAddTitles());
    OM_delete_object(options->Tag());
}
