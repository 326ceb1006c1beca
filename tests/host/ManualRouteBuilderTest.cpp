// The stand-in's manual-route builder: the path objects it is given leave its locations alone,
// and its bound point list is its view of the locations; and the object model's undo of a
// reference write.
#include "routing/ManualRouteBuilder.hpp"
#include "control/hostsim.hpp"
#include "om/OM.hpp"
#include "routing/RouteManager.hpp"
#include "ui/blocks/ListBlock.hpp"
#include "ui/blocks/PointBlock.hpp"

#include <gtest/gtest.h>

using namespace Velt;
using Math::Point3;

namespace {

// Two alternatives from (0,0,0) to (100,0,0): straight, and round by Y +50.
struct ManualRouteBuilderHost : ::testing::Test {
    // Declared first because the members below are made from its model, in the order they are
    // declared. It is also destroyed last of them.
    hostsim::Host host;
    hostsim::Path straight = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    hostsim::Path north = host.model().linearPath({{0, 0, 0}, {0, 50, 0}, {100, 50, 0}, {100, 0, 0}});
    tag_t straightPath = host.model().routeAlternative(straight.segments);
    tag_t northPath = host.model().routeAlternative(north.segments);
    Routing::ManualRouteBuilderInterface* mrb =
        JAM::GetInterface<Routing::ManualRouteBuilderInterface>("Routing.ManualRouteBuilder");
    Routing::ManualRouteBuilder* builder = nullptr;

    void SetUp() override {
        tag_t made = NULL_TAG;
        ASSERT_EQ(JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager")
                      ->CreateManualRouteBuilder(host.model().workPart(), 0, NULL_TAG, &made),
                  0);
        // The manager hands out a tag, and the tests need the object behind it to read its state
        // directly.
        builder = dynamic_cast<Routing::ManualRouteBuilder*>(TAG_ask_pointer_of_tag(made));
        ASSERT_NE(builder, nullptr);
    }
    // TearDown runs before the fixture's members are destroyed, so the builder goes while the host
    // still stands.
    void TearDown() override { OM::DeleteObject(builder); }

    // Solves for the given points and returns the locations made. The call allocates two arrays:
    // the locations are copied before both are freed, and the path objects aren't used. The checks
    // here are EXPECT because a function that returns a value can't hold gtest's fatal ones.
    std::vector<tag_t> initialSolve(const std::vector<Point3>& points) {
        int locationCount = 0, objectCount = 0;
        tag_t* locations = nullptr;
        tag_t* objects = nullptr;
        EXPECT_EQ(mrb->InitialSolve(builder, static_cast<int>(points.size()), points.data(), &locationCount,
                                    &locations, &objectCount, &objects),
                  0);
        std::vector<tag_t> made(locations, locations + locationCount);
        SM_free(locations);
        SM_free(objects);
        return made;
    }
};

TEST_F(ManualRouteBuilderHost, PathObjectsGivenOrClearedLeaveTheLocationsAndTheCurrentPath) {
    struct Case {
        const char* name;
        std::vector<tag_t> objects;
    };
    const Case cases[] = {{"cleared", {}}, {"given", {straight.segment(0)}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The point (50,0,0) lies on the straight alternative and not on the one round by Y +50,
        // so the solve settles on straightPath. Solving again in each case gives it fresh
        // locations to compare with.
        const std::vector<tag_t> held = initialSolve({{0, 0, 0}, {50, 0, 0}});
        ASSERT_EQ(builder->CurrentPath(), straightPath);
        // Clearing is a count of 0 with a null array.
        EXPECT_EQ(mrb->SetPathObjects(builder, static_cast<int>(c.objects.size()),
                                      c.objects.empty() ? nullptr : c.objects.data()),
                  0);
        EXPECT_EQ(builder->PathObjects(), c.objects);
        EXPECT_EQ(builder->Locations(), held);
        EXPECT_EQ(builder->CurrentPath(), straightPath);
    }
}

TEST_F(ManualRouteBuilderHost, TheBoundListLetsGoOfTheLocationOfARowThatWent) {
    const std::vector<tag_t> held = initialSolve({{0, 0, 0}, {50, 0, 0}});
    // Once bound, a row in this list stands for a location of the builder.
    auto* list = static_cast<UICOMP_list*>(OM::CreateObjectByName("Velt::UICOMP_list"));
    list->BindTo(builder, "pointList");
    for (tag_t location : held)
        list->AppendItem(UICOMP_pointFactory::no_gwif("", location, 1));
    EXPECT_EQ(builder->Locations(), held) << "listed as held";

    // A location not yet listed stays held.
    bool added = false;
    // This point is on the straight path as well, so that alternative still fits with three
    // locations. It is added through the interface, which leaves the list with two rows for three
    // locations.
    const tag_t alsoStraight = host.model().point({80, 0, 0});
    ASSERT_EQ(mrb->AddLocation(builder, alsoStraight, &added), 0);
    ASSERT_TRUE(added);
    EXPECT_EQ(builder->Locations(), (std::vector<tag_t>{held[0], held[1], alsoStraight}));

    // The second row's block goes: its location is let go, the others stay.
    OM::DeleteObject(list->GetItem(1));
    // Only the location whose row went is dropped. The one that never had a row isn't mistaken for
    // a removed one.
    EXPECT_EQ(builder->Locations(), (std::vector<tag_t>{held[0], alsoStraight}));
    EXPECT_EQ(builder->AvailablePaths(), (std::vector<tag_t>{straightPath}));
    OM::DeleteObject(list);
}

TEST_F(ManualRouteBuilderHost, UndoingAReferenceWriteGivesTheReferenceBack) {
    auto* list = static_cast<UICOMP_list*>(OM::CreateObjectByName("Velt::UICOMP_list"));
    // The row needs no location: the test is about the list's reference to it.
    UICOMP_point* row = UICOMP_pointFactory::no_gwif("", NULL_TAG, 1);
    list->AppendItem(row);
    list->SetCurrentItem(row);
    // The mark is taken after the row was made current, so the undo takes back just the clearing
    // that follows and not the set-up.
    const std::size_t logged = host.om().undoLog().size();
    list->SetCurrentItem(nullptr);
    ASSERT_EQ(list->GetCurrentItem(), nullptr);
    host.om().undoWritesSince(logged);
    EXPECT_EQ(list->GetCurrentItem(), row);
    // The log is back at the mark: the undone write has left it, and the undo adds none of its
    // own.
    EXPECT_EQ(host.om().undoLog().size(), logged);
    OM::DeleteObject(list);
}

} // namespace
