// The placement-location selection of Place Part: an object handed to it is listed with its
// point, and an object of another part is first linked into the work part, associatively as the
// interpart mode says.
#include "PlacementBlocksOwner.hpp"

#include "geom/Geometry.hpp"
#include "part/Assembly.hpp"
#include "selection/LinkSelection.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Velt;
using namespace Velt::RoutingUI;
using Velt::RoutingUI::Testing::RunPlacementBlocks;

namespace {

class RoutePlacePartSelectionTest : public ::testing::Test {
protected:
    // Has to stay the first member: the initialisers of the tags below already use the host's
    // model, and members are initialised in the order of their declaration.
    hostsim::Host host;
    // The user works in a component moved 100 along X; the placement object is a point of the
    // assembly, so of another part.
    tag_t work = host.model().component(host.model().part("skid.prt"), NULL_TAG,
                                        Math::Transform{Math::Matrix3::Identity(), {100, 0, 0}});
    tag_t picked = host.model().point({10, 20, 30});
    // Lies one unit off the picked point on each axis, so a check can tell the handed-over pick
    // point from the object's own position.
    Math::Point3 pickPoint{11, 21, 31};

    // The body runs after the member initialisers, so the picked point already exists when the
    // component becomes the work part. That order is what makes it an object of another part.
    RoutePlacePartSelectionTest() { host.model().setWork(work); }
};

TEST_F(RoutePlacePartSelectionTest, AnObjectOfAnotherPartIsLinkedIntoTheWorkPartAsTheInterpartModeSays) {
    struct Case {
        const char* name;
        int mode;
        bool associativeSetting;
        bool associative;
    };
    // Mode 2 follows the associative setting, while the other modes decide by themselves. To show
    // this, mode 3 runs with the setting off and still links associatively, and modes 1 and 0 run
    // with it on and still do not.
    for (const Case& c :
         {Case{"mode 2, associative on", 2, true, true}, Case{"mode 2, associative off", 2, false, false},
          Case{"mode 3", 3, false, true}, Case{"mode 1", 1, true, false}, Case{"mode 0", 0, true, false}}) {
        SCOPED_TRACE(c.name);
        RunPlacementBlocks(
            host, [&](hostsim::Dialog&, PlacementSolutions&, RoutePlacePartSelection& location) {
                location.SetInterpartSelection(c.mode);
                location.SetAssociativeInterpartSelection(c.associativeSetting);
                ASSERT_TRUE(location.IsInterpartTag(picked));

                const tag_t listed = location.AddAndWaveLink(picked, pickPoint);

                ASSERT_NE(listed, picked) << "the linked copy is listed";
                // Starts as the opposite of the expected value, so a linkSource that leaves it
                // unwritten fails the next check but one.
                bool associative = !c.associative;
                EXPECT_EQ(host.model().linkSource(listed, &associative), picked);
                EXPECT_EQ(associative, c.associative);
                const auto* copy = Geom::Find<Geom::Point>(listed);
                ASSERT_NE(copy, nullptr);
                EXPECT_EQ(copy->Part(), CONTEXT_ask_work_part());
                // The work part sits 100 along X, so the X of 10 becomes 10 - 100 = -90 there; Y
                // and Z stay, as the component is moved but not turned.
                EXPECT_EQ(copy->Position(), (Math::Point3{-90, 20, 30})) << "in the work part's coordinates";
                EXPECT_FALSE(location.IsInterpartTag(listed));
                EXPECT_EQ(location.ask_selected(), (std::vector<tag_t>{listed}));
                Math::Point3 at;
                // The pick point is filed under the tag of the copy, not of the picked object, and
                // keeps the values handed in: it is not shifted by -100 as the copy's position is.
                ASSERT_TRUE(location.ask_pick_point(listed, &at));
                EXPECT_EQ(at, pickPoint);
                const UI::Comp::LinkSelectionManager* links = host.links().of(&location);
                ASSERT_EQ(links->Links().size(), 1u);
                // The link record names the source object, whereas the selection above names the
                // copy.
                EXPECT_EQ(links->Links()[0].object, picked);
                EXPECT_EQ(links->Links()[0].associative, c.associative);
            });
    }
}

TEST_F(RoutePlacePartSelectionTest, WithoutACopyThePickedObjectItselfIsListed) {
    struct Case {
        const char* name;
        std::function<tag_t(hostsim::Host&)> object;
        bool copyRefused;
    };
    const std::vector<Case> cases = {
        {"the copy refused", [this](hostsim::Host&) { return picked; }, true},
        {"an object at no single position",
         [](hostsim::Host& h) { return h.model().body(h.model().displayPart()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The object is made before the live objects are counted, so the body created by the
        // second case is part of the count and cannot pass for a copy.
        const tag_t object = c.object(host);
        // Arms the next copy to come back with nothing, which has to happen before the run. The
        // picked point would otherwise be linked, as the test above shows for mode 3.
        if (c.copyRefused)
            host.failures().emptyNext("UICOMP_selection::DoInterPartCopy");
        const std::size_t objectsBefore = host.om().liveObjects();
        RunPlacementBlocks(host,
                           [&](hostsim::Dialog&, PlacementSolutions&, RoutePlacePartSelection& location) {
                               // Mode 3 does ask for a linked copy, so when none is made the
                               // reason is the refusal or the kind of object, not the mode.
                               location.SetInterpartSelection(3);
                               ASSERT_TRUE(location.IsInterpartTag(object));
                               EXPECT_EQ(location.AddAndWaveLink(object, pickPoint), object);
                               EXPECT_EQ(location.ask_selected(), (std::vector<tag_t>{object}));
                               Math::Point3 at;
                               ASSERT_TRUE(location.ask_pick_point(object, &at));
                               EXPECT_EQ(at, pickPoint);
                               EXPECT_TRUE(host.links().of(&location)->Links().empty());
                           });
        EXPECT_EQ(host.om().liveObjects(), objectsBefore) << "no copy was made";
    }
}

TEST_F(RoutePlacePartSelectionTest, TheNullTagListsNothingAndAWorkPartObjectIsListedAsItIs) {
    // Made after the constructor has set the work part, so unlike the picked point it belongs to
    // the work part. The assertion below makes sure of that, since the rest of the test rests on
    // it.
    const tag_t own = host.model().point({1, 2, 3});
    ASSERT_EQ(Geom::Find<Geom::Entity>(own)->Part(), CONTEXT_ask_work_part());
    const std::size_t objectsBefore = host.om().liveObjects();
    RunPlacementBlocks(host, [&](hostsim::Dialog&, PlacementSolutions&, RoutePlacePartSelection& location) {
        location.SetInterpartSelection(3);
        // The null tag goes first, while the selection is still empty, so the check that it lists
        // nothing is not disturbed by the object added afterwards.
        EXPECT_EQ(location.AddAndWaveLink(NULL_TAG, pickPoint), NULL_TAG);
        EXPECT_TRUE(location.ask_selected().empty());
        EXPECT_FALSE(location.IsInterpartTag(own));
        EXPECT_EQ(location.AddAndWaveLink(own, pickPoint), own);
        EXPECT_EQ(location.ask_selected(), (std::vector<tag_t>{own}));
        Math::Point3 at;
        ASSERT_TRUE(location.ask_pick_point(own, &at));
        EXPECT_EQ(at, pickPoint);
        EXPECT_TRUE(host.links().of(&location)->Links().empty());
    });
    EXPECT_EQ(host.om().liveObjects(), objectsBefore);
}

} // namespace
