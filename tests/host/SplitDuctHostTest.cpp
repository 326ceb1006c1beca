// The stand-in's division trees: an unsplit takes one level of a tree, and a division whose
// children are still split stays as it is.
#include "base/Base.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "routing/Route.hpp"
#include "routing/SplitDuct.hpp"

#include <gtest/gtest.h>

using namespace Velt;

namespace {

// Builds a tree two levels deep, tries to unsplit it from the top, then takes it down from the
// bottom.
TEST(SplitDuctHost, UnsplitTakesOneLevelAndRefusesWhileAChildIsSplit) {
    hostsim::Host host;
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    const tag_t duct = host.model().stock({path.segment(0)}, ROUTE_cross_section::Rectangle(40, 20));
    const tag_t port = host.model().stockPorts(duct).at(0);
    const tag_t root = host.splitDuct().split(port);
    const tag_t child = host.splitDuct().children(root).at(0);
    const tag_t childPort = host.splitDuct().port(child);
    // Splitting the port of a child adds the second level, which is what makes the root refuse.
    host.splitDuct().split(childPort);
    auto* divisions = JAM::GetInterface<Routing::DivisionInterface>("Routing.Division");
    // The interface takes division pointers while the host works with tags, so the tag is resolved
    // anew for each call.
    auto division = [](tag_t tag) { return dynamic_cast<Routing::Division*>(TAG_ask_pointer_of_tag(tag)); };

    EXPECT_EQ(divisions->UnsplitDivision(division(root)), ROUTE_ERR_DIVISION_CHILD_SPLIT);
    // After the refusal both levels must still be there, with the child still dividing its port.
    EXPECT_EQ(host.splitDuct().children(root).size(), 2u);
    EXPECT_EQ(host.splitDuct().division(childPort), child);
    EXPECT_EQ(host.splitDuct().children(child).size(), 2u);

    // The child goes first. Once its own children are gone, the root may be unsplit, and the
    // child's port disappears with it.
    EXPECT_EQ(divisions->UnsplitDivision(division(child)), 0);
    EXPECT_TRUE(host.splitDuct().children(child).empty());
    EXPECT_EQ(host.splitDuct().children(root).size(), 2u);
    EXPECT_EQ(divisions->UnsplitDivision(division(root)), 0);
    EXPECT_TRUE(host.splitDuct().children(root).empty());
    EXPECT_FALSE(host.model().exists(childPort));
}

} // namespace
