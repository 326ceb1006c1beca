// The launch of Post Placement Results for the candidates of a post-placement query: run as a
// special dialog with the caller's list, or refused with an error and the list emptied while
// another special dialog is up.
#include "RoutingUI_Utilities.hpp"
#include "control/hostsim.hpp"
#include "library/Characteristics.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Velt;
using Routing::CharxMap;
using Routing::CharxMapList;
using Routing::RouteCharacteristicValue;

namespace {

constexpr const char* kResults = "Velt::RoutingUI::PostPlacementResults";

CharxMap PartNumbered(const char* number) {
    return CharxMap{{UString("PART_NUMBER"), RouteCharacteristicValue(UString(number))}};
}

struct PostPlacementLaunch : ::testing::Test {
    hostsim::Host host;
    CharxMapList candidates{PartNumbered("A-1"), PartNumbered("B-2"), PartNumbered("C-3")};
};

} // namespace

TEST_F(PostPlacementLaunch, RunsTheDialogAsASpecialDialogOnTheCallersList) {
    const int begunBefore = host.globalUi().specialBegun();
    host.user().standInNext(kResults, [&](void* initObject, void* initData) {
        EXPECT_EQ(initObject, nullptr);
        EXPECT_EQ(initData, &candidates);
        EXPECT_TRUE(host.globalUi().special());
        return 0;
    });
    RoutingUI::LaunchPostPlacementResults(&candidates);
    EXPECT_EQ(host.globalUi().specialBegun(), begunBefore + 1);
    EXPECT_FALSE(host.globalUi().special());
    EXPECT_EQ(host.framework().commands().size(), 1u);
    EXPECT_TRUE(host.messages().all().empty());
    EXPECT_EQ(candidates.size(), 3u);

    // The dialog itself, as the user chooses the second candidate.
    host.user().next(kResults, [](hostsim::Dialog& dialog) {
        dialog.child("m_partsList").selectLine(1);
        return hostsim::Press::Ok;
    });
    RoutingUI::LaunchPostPlacementResults(&candidates);
    EXPECT_EQ(candidates, CharxMapList{PartNumbered("B-2")});
    EXPECT_FALSE(host.globalUi().special());
    ASSERT_EQ(host.framework().commands().size(), 2u);
    EXPECT_EQ(host.framework().commands()[1].outcome, "ok");
}

TEST_F(PostPlacementLaunch, WhileASpecialDialogIsUpTheUserIsToldAndTheCandidatesDropped) {
    host.globalUi().setSpecial(true);
    const int begunBefore = host.globalUi().specialBegun();
    RoutingUI::LaunchPostPlacementResults(&candidates);
    EXPECT_TRUE(candidates.empty());
    EXPECT_TRUE(host.framework().commands().empty());
    EXPECT_EQ(host.globalUi().specialBegun(), begunBefore);
    EXPECT_TRUE(host.globalUi().special());
    ASSERT_EQ(host.messages().all().size(), 1u);
    const host::Message& message = host.messages().all()[0];
    EXPECT_EQ(message.kind, "error");
    EXPECT_EQ(message.title, "Routing Dialog Error");
    EXPECT_EQ(message.shown, "Unable to launch Post Placement Results dialog.");
    EXPECT_TRUE(message.flag);
    // Without a list there is nothing to drop; the user is told all the same.
    RoutingUI::LaunchPostPlacementResults(nullptr);
    EXPECT_EQ(host.messages().all().size(), 2u);
    host.globalUi().setSpecial(false);
}

TEST_F(PostPlacementLaunch, AnErrorBoxThatCannotBeShownLeavesTheCandidates) {
    // The user is told before the candidates are dropped: an error that stops the telling
    // reaches the caller with its list whole.
    host.globalUi().setSpecial(true);
    host.failures().raiseNext("mtErrorDialog", 1, "no message box");
    EXPECT_ANY_THROW(RoutingUI::LaunchPostPlacementResults(&candidates));
    EXPECT_EQ(candidates.size(), 3u);
    host.globalUi().setSpecial(false);
}

TEST_F(PostPlacementLaunch, TheSpecialStateEndsWhenTheDialogRaises) {
    host.user().next(
        kResults, [](hostsim::Dialog&) -> hostsim::Press { throw std::runtime_error("the dialog failed"); });
    EXPECT_THROW(RoutingUI::LaunchPostPlacementResults(&candidates), std::runtime_error);
    EXPECT_FALSE(host.globalUi().special());
    EXPECT_EQ(candidates.size(), 3u);
    // A later launch runs again.
    host.user().next(kResults, [](hostsim::Dialog&) { return hostsim::Press::Cancel; });
    RoutingUI::LaunchPostPlacementResults(&candidates);
    EXPECT_EQ(candidates.size(), 3u);
    EXPECT_EQ(host.framework().commands().back().outcome, "cancel");
}
