// Discontinuities at control points: several at one point beside its one corner, each between
// segments ending there; the corner queries of each kind answer only their kind, and a
// discontinuity goes with its control point or any of its segments and comes back with undo.
#include "base/Base.hpp"
#include "control/hostsim.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "part/Undo.hpp"
#include "routing/Corners.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace Velt;

namespace {

// Takes over an array a query allocated: copies it, then frees it, so the caller must not touch
// the array again. A count of 0 gives an empty vector.
std::vector<tag_t> taken(int count, tag_t* array) {
    std::vector<tag_t> out(array, array + count);
    SM_free(array);
    return out;
}

using Query = int (*)(tag_t, int*, tag_t**);

// Serves the corner queries that share this signature. The count starts at -1 so that a query has
// to write it, even when it finds no corners.
std::vector<tag_t> asked(Query query, tag_t cp) {
    int n = -1;
    tag_t* corners = nullptr;
    EXPECT_EQ(query(cp, &n, &corners), 0);
    return taken(n, corners);
}

// A path turning at its middle control point, with a branch leaving there: three segments meet.
struct DiscontinuityCorners : ::testing::Test {
    // The members are initialised in the order written and each uses those above it: the model
    // comes from the host, the path from the model, and the branch from the control point.
    // Reordering them would break the set-up.
    hostsim::Host host;
    hostsim::Model& model = host.model();
    hostsim::Path path = model.linearPath({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    tag_t cp = path.controlPoint(1);
    // Runs from the turning point (100, 0, 0) to (200, 0, 0), so both path segments and this line
    // end at that point.
    tag_t branch = model.line(cp, model.controlPoint({200, 0, 0}));
};

TEST_F(DiscontinuityCorners, EachQueryAnswersItsKindBesideTheDiscontinuities) {
    struct Case {
        const char* name;
        std::function<tag_t(hostsim::Model&, tag_t)> corner; // null: no corner of its own
        bool bend, miter;
    };
    // A mitered bend answers the bend query and not the miter query. A cope answers neither, but
    // it still appears in the general corner query.
    const Case cases[] = {
        {"no corner", nullptr, false, false},
        {"bend", [](hostsim::Model& m, tag_t at) { return m.bend(at, 20.0); }, true, false},
        {"held bend", [](hostsim::Model& m, tag_t at) { return m.constrainedBend(at, 20.0); }, true, false},
        {"mitered bend", [](hostsim::Model& m, tag_t at) { return m.miteredBend(at, 3, 20.0); }, true, false},
        {"miter", [](hostsim::Model& m, tag_t at) { return m.miter(at); }, false, true},
        {"cope", [](hostsim::Model& m, tag_t at) { return m.cope(at, {}); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case built, and the fixture's own path with it. Each case
        // therefore makes new geometry and uses none of the tags held by the fixture, apart from
        // the model itself.
        hostsim::Host::reset();
        const hostsim::Path p = model.linearPath({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
        const tag_t at = p.controlPoint(1);
        const tag_t third = model.line(at, model.controlPoint({200, 0, 0}));
        const tag_t own = c.corner ? c.corner(model, at) : NULL_TAG;
        // The two discontinuities share the third segment, which is allowed: each names two
        // different segments of its own, and the expected list keeps the order they were made in.
        const tag_t one = model.discontinuity(at, {p.segment(0), third});
        const tag_t two = model.discontinuity(at, {third, p.segment(1)});

        EXPECT_EQ(asked(ES_ROUTE_ask_rcp_disc_corners, at), (std::vector<tag_t>{one, two}));
        // With no corner of its own, the point must answer an empty list and not a list holding
        // the null tag.
        const std::vector<tag_t> ownOnly = own ? std::vector<tag_t>{own} : std::vector<tag_t>{};
        EXPECT_EQ(asked(ES_ROUTE_ask_rcp_bend_corners, at), c.bend ? ownOnly : std::vector<tag_t>{});
        EXPECT_EQ(asked(ES_ROUTE_ask_rcp_miter_corners, at), c.miter ? ownOnly : std::vector<tag_t>{});
        // The corners a corner command gives or takes away leave the discontinuities out.
        EXPECT_EQ(asked(ES_ROUTE_ask_rcp_corners, at), ownOnly);
        // The one corner stays the point's corner.
        tag_t corner = 99;
        // Having no corner is not an error here: the call still answers 0 and replaces the 99 with
        // the null tag.
        ASSERT_EQ(ES_ROUTE_ask_rcp_corner(at, &corner, nullptr), 0);
        EXPECT_EQ(corner, own);
        // The far end carries none of them.
        for (Query query :
             {ES_ROUTE_ask_rcp_disc_corners, ES_ROUTE_ask_rcp_bend_corners, ES_ROUTE_ask_rcp_miter_corners})
            EXPECT_EQ(asked(query, p.start()), std::vector<tag_t>{});
    }
}

TEST_F(DiscontinuityCorners, KeepsItsSegmentsInOrderAndAnswersAsACorner) {
    // The branch is named first although it was made last, so the list read back shows that the
    // given order is kept.
    const tag_t made = model.discontinuity(cp, {branch, path.segment(0)});
    const auto* corner = Geom::Find<Routing::MultiSegmentCorner>(made);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->ControlPoint(), cp);
    int n = -1;
    tag_t* segments = nullptr;
    corner->AskSegments(&n, &segments);
    EXPECT_EQ(taken(n, segments), (std::vector<tag_t>{branch, path.segment(0)}));

    int type = 0, subtype = -1;
    ASSERT_EQ(RM_ask_entity_type_and_subtype(made, &type, &subtype), 0);
    EXPECT_EQ(type, EntityType::Corner);
    EXPECT_EQ(subtype, EntitySubtype::DiscontinuityCorner);
    int code = -1;
    tag_t info = NULL_TAG;
    EXPECT_TRUE(ROUTE_ask_tag_corner_info(made, &code, &info));
    EXPECT_EQ(code, Routing::DiscontinuityCornerCode);
    EXPECT_EQ(info, made);

    // Without segments named: the first two joined at the point.
    const hostsim::Path plain = model.linearPath({{0, 0, 50}, {50, 0, 50}, {50, 50, 50}});
    // Only two segments meet at this point, so the choice made without names has a single possible
    // pair.
    const tag_t simple = model.discontinuity(plain.controlPoint(1));
    EXPECT_EQ(Geom::Find<Routing::MultiSegmentCorner>(simple)->Segments(),
              (std::vector<tag_t>{plain.segment(0), plain.segment(1)}));
}

TEST_F(DiscontinuityCorners, RefusesSegmentsThatDoNotEndAtThePointOnce) {
    // This path lies at y = 500 and touches neither the turning point nor its segments.
    const hostsim::Path away = model.linearPath({{0, 500, 0}, {10, 500, 0}});
    struct Case {
        const char* name;
        tag_t at;
        std::vector<tag_t> segments;
    };
    // Each case breaks one condition only. The last names two good segments but gives a segment
    // where the control point belongs.
    const Case cases[] = {
        {"a segment elsewhere", cp, {path.segment(0), away.segment(0)}},
        {"a segment twice", cp, {branch, branch}},
        {"one segment", cp, {branch}},
        {"no control point", path.segment(0), {path.segment(0), path.segment(1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(model.discontinuity(c.at, c.segments), Error::Exception);
    }
    EXPECT_EQ(asked(ES_ROUTE_ask_rcp_disc_corners, cp), std::vector<tag_t>{}) << "a refusal leaves nothing";
    int n = 0;
    tag_t* corners = nullptr;
    // A refused query leaves the array null, so there is nothing for the caller to free.
    EXPECT_EQ(ES_ROUTE_ask_rcp_disc_corners(path.segment(0), &n, &corners), Geom::BadObjectCode);
    EXPECT_EQ(corners, nullptr);
}

TEST_F(DiscontinuityCorners, OccurrenceAnswersForItsPrototype) {
    const tag_t made = model.discontinuity(cp, {path.segment(0), path.segment(1)});
    // The query is given the occurrence of the point inside a component, and it must answer the
    // discontinuity's own tag as made at the prototype.
    const tag_t seen = model.occurrence(cp, model.component(model.part("bracket")));
    EXPECT_EQ(asked(ES_ROUTE_ask_rcp_disc_corners, seen), std::vector<tag_t>{made});
}

TEST_F(DiscontinuityCorners, GoesWithItsSegmentOrPointAndComesBackWithUndo) {
    const tag_t across = model.discontinuity(cp, {path.segment(0), path.segment(1)});
    const tag_t onBranch = model.discontinuity(cp, {path.segment(1), branch});
    const int mark = UNDO_set_mark(UNDO_visible, "remove");
    // Only onBranch names the branch, so it goes while across, between the two path segments,
    // stays. Removing the control point next takes across as well.
    model.remove(branch);
    EXPECT_FALSE(model.exists(onBranch));
    EXPECT_EQ(asked(ES_ROUTE_ask_rcp_disc_corners, cp), std::vector<tag_t>{across});
    model.remove(cp);
    EXPECT_FALSE(model.exists(across));

    EXPECT_EQ(UNDO_undo_to_mark(mark), 0);
    // Both come back under their old tags and in their old order, though they were removed in two
    // separate steps and in the opposite order.
    EXPECT_EQ(asked(ES_ROUTE_ask_rcp_disc_corners, cp), (std::vector<tag_t>{across, onBranch}));
    EXPECT_EQ(Geom::Find<Routing::MultiSegmentCorner>(onBranch)->Segments(),
              (std::vector<tag_t>{path.segment(1), branch}));

    // The reverse direction: undoing a creation removes the new discontinuity and leaves the two
    // restored ones alone.
    const int made = UNDO_set_mark(UNDO_visible, "make");
    const tag_t later = model.discontinuity(cp, {path.segment(0), branch});
    EXPECT_EQ(UNDO_undo_to_mark(made), 0);
    EXPECT_FALSE(model.exists(later));
    EXPECT_EQ(asked(ES_ROUTE_ask_rcp_disc_corners, cp), (std::vector<tag_t>{across, onBranch}));
}

} // namespace
