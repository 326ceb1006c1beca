// Overstock on routing parts in the stand-in: the route manager's refusals, the builder's
// journalled loading of trim planes, the queries and blanking of fitting overstocks, and the
// framework's state rules.
#include "control/hostsim.hpp"
#include "routing/FittingOverstockBuilder.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "ui/blocks/Blocks.hpp"
#include "ui/blocks/BlocksState.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace Velt;

namespace {

// Exercises overstock on routing parts from four sides: creating builders, looking up an existing
// overstock, loading trim planes and showing or hiding dialog blocks by state. The tests work on
// the host's work part and reach the route manager and the builder framework through their
// interfaces. The host is declared first because members are initialised in order of declaration,
// and the work part is asked from it. Builders come back as tags, which a test turns into objects
// before using them.
struct FittingOverstockHost : ::testing::Test {
    hostsim::Host host;
    tag_t part = host.model().workPart();
    Routing::RouteManager* manager = JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager");
    JAM::BuilderInterface* builders = JAM::GetInterface<JAM::BuilderInterface>("Builder");
};

TEST_F(FittingOverstockHost, RouteManagerRefusesANullOutputAndAnEditedTagOfAnotherKind) {
    const tag_t segment = host.model().linearPath({{0, 0, 0}, {10, 0, 0}}).segment(0);
    struct Case {
        const char* name;
        std::function<int()> create;
        int status;
    };
    // Shared by the cases through capture by reference and never reset, so a tag written by a
    // refused call would show in the check after it.
    tag_t made = NULL_TAG;
    // A null output is answered with 1. The segment is a real object of the wrong kind, so it
    // passes as a tag and is refused only for what it is.
    const Case cases[] = {
        {"faces builder without an output",
         [&] { return manager->CreateOverstockFacesBuilder(part, nullptr); }, 1},
        {"fitting builder without an output",
         [&] { return manager->CreateFittingOverstockBuilder(part, NULL_TAG, nullptr); }, 1},
        {"a segment to edit", [&] { return manager->CreateFittingOverstockBuilder(part, segment, &made); },
         Geom::BadObjectCode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.create(), c.status);
        EXPECT_EQ(made, NULL_TAG);
    }
}

TEST_F(FittingOverstockHost, AnEditedOverstockIsFoundByItsBodiesAndComponentAndBlanksAsAWhole) {
    const tag_t elbow = host.model().part("ELBOW");
    const tag_t component = host.model().component(elbow);
    // Asks for an overstock with two bodies, so the lookups and the blanking below can show that
    // they cover more than the first one.
    const tag_t overstock = host.model().fittingOverstock(component, 2);
    std::vector<tag_t> bodies;
    Routing::FittingOverstockUtils::AskFittingOverstockBodies(overstock, bodies);
    // The lines below index both bodies, so the test must stop here if there are fewer.
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(Routing::FittingOverstockUtils::AskComponentFittingOverstock(component), overstock);
    // Uses the second body on purpose: each body has to lead back to the overstock, not just the
    // first.
    EXPECT_EQ(Routing::FittingOverstockUtils::AskFittingOverstockFromBody(bodies[1]), overstock);
    EXPECT_EQ(Routing::FittingOverstockUtils::AskFittingOverstockFromBody(component), NULL_TAG)
        << "a component is neither a face nor a body";
    EXPECT_FALSE(Routing::FittingOverstockUtils::IsPartQualifiedForOverstockApplication(component));
    // The face is qualified on the part, not on the component. The component is accepted
    // afterwards because the question is answered through the part it places.
    host.overstock().qualifyFaces(elbow, {host.geometry().planarFace({0, 0, 0}, {0, 0, 1}, elbow)});
    EXPECT_TRUE(Routing::FittingOverstockUtils::IsPartQualifiedForOverstockApplication(component));
    EXPECT_TRUE(Routing::FittingOverstockUtils::IsPartQualifiedForOverstockApplication(elbow));

    Routing::FittingOverstockUtils::BlankFittingOverstock(overstock, true);
    EXPECT_TRUE(host.display().blanked(bodies[0]) && host.display().blanked(bodies[1]));
    Routing::FittingOverstockUtils::BlankFittingOverstock(overstock, false);
    // Fails if even one body is still blanked, so showing the overstock again must reach both.
    EXPECT_FALSE(host.display().blanked(bodies[0]) || host.display().blanked(bodies[1]));
}

TEST_F(FittingOverstockHost, LoadingTrimPlanesIsJournalledAndNeedsABuilderAndData) {
    tag_t made = NULL_TAG;
    // The null tag as the edited object asks for a new overstock; a tag given there must belong to
    // an existing one.
    ASSERT_EQ(manager->CreateFittingOverstockBuilder(part, NULL_TAG, &made), 0);
    auto* builder = dynamic_cast<Routing::FittingOverstockBuilder*>(TAG_ask_pointer_of_tag(made));
    ASSERT_NE(builder, nullptr);
    auto* journal =
        JAM::GetInterface<Routing::FittingOverstockBuilderInterface>("Routing.FittingOverstockBuilder");
    // Only the first plane is set; the null second one shows that a trim with a single plane can
    // be loaded.
    const Routing::FittingOverstockTrim trim{host.geometry().planarFace({0, 0, 0}, {1, 0, 0}), NULL_TAG};
    EXPECT_EQ(journal->LoadPartialFaceData(builder, nullptr), 1);
    EXPECT_EQ(journal->LoadPartialFaceData(nullptr, &trim), 1);
    // Checked between the refused calls and the good one, so the plane found later can only come
    // from the good call.
    EXPECT_EQ(builder->GetTrim().firstPlane, NULL_TAG);
    EXPECT_EQ(journal->LoadPartialFaceData(builder, &trim), 0);
    EXPECT_EQ(builder->GetTrim().firstPlane, trim.firstPlane);
    // The two refused calls are counted along with the successful one, so the journal shows
    // attempts and not only changes.
    EXPECT_EQ(host.journal().count("Routing.FittingOverstockBuilder", "LoadPartialFaceData"), 3u);
    EXPECT_EQ(builder->AskApplicationCount(trim.firstPlane, NULL_TAG), 0) << "nothing picked";
    EXPECT_EQ(builders->Commit(builder, nullptr), ROUTE_ERR_NO_STOCK_FOR_METHOD) << "no overstock chosen";
    // A refused commit does not end the builder; it still has to be destroyed, and that must
    // succeed.
    EXPECT_EQ(builders->Destroy(builder), 0);
}

TEST_F(FittingOverstockHost, AStateRuleHidesItsBlockInItsStateAndShowsItInTheOthers) {
    auto* group = host::MakeBlock<UICOMP_group>("Velt::UICOMP_group");
    auto* method = host::MakeBlock<UICOMP_enum>("Velt::UICOMP_enum");
    auto* ruled = host::MakeBlock<UICOMP_toggle>("Velt::UICOMP_toggle");
    // The options are set before the states because the states are tied to them by name.
    method->set_options(std::vector<UString>{"One", "Two"});
    UIFW_state_mgr* states = method->GetStateMgr();
    // State 10 holds while the method shows One, and state 11 while it shows Two.
    states->AddState("key", method, 10, "One");
    states->AddState("key", method, 11, "Two");
    // The last argument switches the hiding on: with 1 the block is hidden in state 10, while the
    // rule on the group below has 0 and leaves it visible in state 11.
    states->AddRule(ruled, 10, 1);
    states->AddRule(group, 11, 0); // ties nothing
    // Index 0 selects One and so state 10, which hides the ruled block. Index 1 then moves to
    // state 11, and the block must come back without a rule of its own for that state.
    ASSERT_TRUE(method->set_value(0));
    EXPECT_FALSE(ruled->ask_visibility());
    ASSERT_TRUE(method->set_value(1));
    EXPECT_TRUE(ruled->ask_visibility());
    EXPECT_TRUE(group->ask_visibility());
    // The blocks were made one by one without a dialog around them, so the test ends each of them
    // itself.
    for (UICOMP* block : std::vector<UICOMP*>{group, method, ruled})
        host.framework().end(block);
}

} // namespace
