// The assign-discontinuity builder commits only what it can make whole: a refusal names what is
// wrong and leaves the model as it was; a commit makes each discontinuity the point lacks, once.
#include "routing/AssignDiscontinuityBuilder.hpp"
#include "base/Base.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "routing/Corners.hpp"
#include "routing/RouteContext.hpp"
#include "routing/RouteManager.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Velt;
using Routing::AssignDiscontinuityBuilder;

namespace {

// A turn T where two segments meet, a junction J where three do (a, b and a branch c).
struct Scene {
    explicit Scene(hostsim::Model& m) : model(m) {}
    // Must stay the first member: members are initialised in declaration order, and the paths and
    // tags below are all made through it.
    hostsim::Model& model;
    hostsim::Path turn = model.linearPath({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    hostsim::Path through = model.linearPath({{0, 300, 0}, {100, 300, 0}, {200, 300, 0}});
    // Index 1 is the middle point of each path: t lies at (100, 0, 0) and j at (100, 300, 0).
    tag_t t = turn.controlPoint(1), j = through.controlPoint(1);
    tag_t a = through.segment(0), b = through.segment(1);
    // Running from j to (100, 400, 0), this line is what raises the segments at j from two to
    // three.
    tag_t branch = model.line(j, model.controlPoint({100, 400, 0}));

    // A pair of the builder holding the segments, as a row's selection block shows them.
    struct Pair {
        UICOMP_selection* block = UICOMP_selectionFactory::Create(true, nullptr, nullptr);
        Pair() = default;
        // The destructor deletes the block, so a copy would delete it a second time.
        Pair(const Pair&) = delete;
        Pair& operator=(const Pair&) = delete;
        ~Pair() {
            // The tests let their pairs go before they delete the builder, so the block is emptied
            // while the pair builder still exists.
            block->remove_all();
            OM::DeleteObject(block);
        }
    };
    // Creates a pair builder inside the given builder, binds a new selection block to it and only
    // then inserts the segments, so they reach the pair through the bound block and in the order
    // given. The caller keeps the result until the commit is done.
    std::unique_ptr<Pair> pair(AssignDiscontinuityBuilder& builder, std::vector<tag_t> segments) {
        tag_t made = NULL_TAG;
        // EXPECT and not ASSERT, because ASSERT returns without a value and would not compile in a
        // function that returns one.
        EXPECT_EQ(builder.CreateSegmentPairBuilder(&made), 0);
        auto* pairBuilder = dynamic_cast<Routing::SegmentPairBuilder*>(TAG_ask_pointer_of_tag(made));
        auto held = std::make_unique<Pair>();
        pairBuilder->BindSelection(held->block);
        for (tag_t segment : segments)
            held->block->insert(segment);
        return held;
    }
    // Adds up the discontinuities at the three points that the refusal cases work on.
    std::size_t discontinuities() const {
        std::size_t count = 0;
        for (tag_t point : {t, j, turn.start()}) {
            int n = 0;
            tag_t* corners = nullptr;
            ES_ROUTE_ask_rcp_disc_corners(point, &n, &corners);
            // The array belongs to the caller, and only its count is needed, so it is released at
            // once.
            SM_free(corners);
            count += static_cast<std::size_t>(n);
        }
        return count;
    }
};

// The order of the members matters: the model comes from the host and the scene is built in the
// model.
struct AssignDiscontinuityBuilderTest : ::testing::Test {
    hostsim::Host host;
    hostsim::Model& model = host.model();
    Scene s{model};
};

TEST_F(AssignDiscontinuityBuilderTest, ARefusedCommitNamesWhatIsWrongAndMakesNothing) {
    // The points are functions because their tags exist only once the case has built its scene. An
    // empty function leaves that point unset. The pairs hold indexes into the segments array of
    // the loop below.
    struct Case {
        const char* name;
        int type;
        std::function<std::vector<tag_t>(Scene&)> simple; // the collected points
        std::function<tag_t(Scene&)> complex;
        std::vector<std::vector<tag_t>> pairs;
        int code;
    };
    const Case cases[] = {
        {"Simple without a point", 0, {}, {}, {}, ROUTE_ERR_DISCONTINUITY_NO_POINT},
        {"Simple where three meet",
         0,
         [](auto& f) {
             // The turn alone would be acceptable; listing it before the junction shows that one
             // bad point stops the good one as well.
             return std::vector<tag_t>{f.t, f.j};
         },
         {},
         {},
         ROUTE_ERR_DISCONTINUITY_NOT_TWO_SEGMENTS},
        {"Simple where one ends",
         0,
         [](auto& f) { return std::vector<tag_t>{f.turn.start()}; },
         {},
         {},
         ROUTE_ERR_DISCONTINUITY_NOT_TWO_SEGMENTS},
        {"Simple at a miter",
         0,
         [](auto& f) {
             // Two segments still meet here, so the miter is the only ground for refusal.
             f.model.miter(f.t);
             return std::vector<tag_t>{f.t};
         },
         {},
         {},
         ROUTE_ERR_DISCONTINUITY_ON_CORNER},
        {"Complex without a point", 1, {}, {}, {}, ROUTE_ERR_DISCONTINUITY_NO_POINT},
        {"Complex where two meet",
         1,
         {},
         [](auto& f) { return f.t; },
         {},
         ROUTE_ERR_DISCONTINUITY_NOT_COMPLEX},
        {"Complex pair of one segment twice",
         1,
         {},
         [](auto& f) { return f.j; },
         {{0, 0}},
         ROUTE_ERR_DISCONTINUITY_PAIR_NOT_AT_POINT},
        {"Complex pair with a segment elsewhere",
         1,
         {},
         [](auto& f) { return f.j; },
         {{0, 1}, {0, 3}},
         ROUTE_ERR_DISCONTINUITY_PAIR_NOT_AT_POINT},
        {"Complex pair of one segment",
         1,
         {},
         [](auto& f) { return f.j; },
         {{2}},
         ROUTE_ERR_DISCONTINUITY_PAIR_NOT_AT_POINT},
    };
    for (const Case& kase : cases) {
        SCOPED_TRACE(kase.name);
        // Each case starts from a clean model, or the miter of one would carry over to the next.
        // The scene is built after the reset, and the fixture's own scene, made before it, is not
        // used here.
        hostsim::Host::reset();
        Scene f(host.model());
        // Segments by number: a, b, the branch, and a segment of the turn.
        const tag_t segments[] = {f.a, f.b, f.branch, f.turn.segment(0)};
        auto* builder = new AssignDiscontinuityBuilder(CONTEXT_ask_work_part(), NULL_TAG);
        ASSERT_EQ(builder->SetType(kase.type), 0);
        // An empty std::function tests false, and calling it would throw.
        if (kase.simple)
            builder->GetSimplePoint()->SetInitialObjects(kase.simple(f));
        if (kase.complex)
            builder->GetComplexPoint()->SetValue(kase.complex(f));
        std::vector<std::unique_ptr<Scene::Pair>> held;
        for (const auto& numbers : kase.pairs) {
            std::vector<tag_t> chosen;
            // For example, {0, 3} becomes segment a with a segment of the turn, which does not
            // touch the junction. The pair {0, 1} before it is sound, yet must not be made either.
            for (int n : numbers)
                chosen.push_back(segments[n]);
            held.push_back(f.pair(*builder, chosen));
        }
        tag_t made = 99;
        EXPECT_EQ(JAM::GetInterface<JAM::BuilderInterface>("Builder")->Commit(builder, &made), kase.code);
        EXPECT_EQ(f.discontinuities(), 0u);
        // Releases the selection blocks before the builder that owns the pair builders.
        held.clear();
        OM::DeleteObject(builder);
    }
}

TEST_F(AssignDiscontinuityBuilderTest, ACommitMakesWhatThePointLacksOnce) {
    // The junction already has a discontinuity between a and b before the builder starts.
    const tag_t there = model.discontinuity(s.j, {s.a, s.b});
    auto* builder = new AssignDiscontinuityBuilder(CONTEXT_ask_work_part(), NULL_TAG);
    ASSERT_EQ(builder->SetType(AssignDiscontinuityBuilder::ComplexType), 0);
    // A refused type returns 1 and leaves the earlier choice in place.
    EXPECT_EQ(builder->SetType(2), 1) << "no third type";
    EXPECT_EQ(builder->GetType(), AssignDiscontinuityBuilder::ComplexType);
    builder->GetComplexPoint()->SetValue(s.j);
    {
        // Of the three pairs only one calls for work: this one repeats the existing a and b in
        // reverse, the next is new, and the last is the new one reversed. The enclosing block ends
        // their life before the builder is deleted.
        const auto same = s.pair(*builder, {s.b, s.a});
        const auto added = s.pair(*builder, {s.branch, s.a});
        const auto twice = s.pair(*builder, {s.a, s.branch});
        EXPECT_EQ(builder->GetSegPairList()->GetNumberOfPairs(), 3);
        tag_t made = NULL_TAG;
        ASSERT_EQ(JAM::GetInterface<JAM::BuilderInterface>("Builder")->Commit(builder, &made), 0);
        int n = 0;
        tag_t* corners = nullptr;
        ASSERT_EQ(ES_ROUTE_ask_rcp_disc_corners(s.j, &n, &corners), 0);
        // Copied before the array is freed, so that a failing assertion below cannot leak it.
        const std::vector<tag_t> at(corners, corners + n);
        SM_free(corners);
        ASSERT_EQ(at.size(), 2u);
        EXPECT_EQ(at[0], there);
        // The commit hands back the tag of the discontinuity it made, which is listed after the
        // existing one.
        EXPECT_EQ(at[1], made);
        // Branch before a is the order of the second pair, so the reversed third pair neither
        // added nor changed anything.
        EXPECT_EQ(Geom::Find<Routing::MultiSegmentCorner>(made)->Segments(),
                  (std::vector<tag_t>{s.branch, s.a}));
    }
    // The tags are copied out first because the list cannot be asked once the builder is gone.
    const std::vector<tag_t> pairs = builder->GetSegPairList()->Pairs();
    OM::DeleteObject(builder);
    for (tag_t p : pairs)
        EXPECT_FALSE(model.exists(p)) << "the builder takes its pair builders along";
}

TEST_F(AssignDiscontinuityBuilderTest, AControlPointGivenStartsInTheSimplePoints) {
    struct Case {
        const char* name;
        tag_t given;
        std::vector<tag_t> collected;
    };
    // Only a control point is collected. A segment or a null tag still gives a working builder,
    // with an empty collection.
    const Case cases[] = {{"a control point", s.t, {s.t}}, {"a segment", s.a, {}}, {"nothing", NULL_TAG, {}}};
    for (const Case& kase : cases) {
        SCOPED_TRACE(kase.name);
        tag_t made = NULL_TAG;
        auto* manager = JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager");
        ASSERT_EQ(manager->CreateAssignDiscontinuityBuilder(CONTEXT_ask_work_part(), kase.given, &made), 0);
        // The manager returns a tag, so the builder has to be looked up from it before it can be
        // examined.
        auto* builder = dynamic_cast<AssignDiscontinuityBuilder*>(TAG_ask_pointer_of_tag(made));
        ASSERT_NE(builder, nullptr);
        EXPECT_EQ(builder->GetSimplePoint()->GetObjects(), kase.collected);
        EXPECT_EQ(builder->GetType(), AssignDiscontinuityBuilder::SimpleType);
        OM::DeleteObject(builder);
    }
}

} // namespace
