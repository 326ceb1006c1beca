// What a transform or its copies made coincide: the duplicate sets found over given lists, their
// resolution keeping one object of each group, the deletion of what goes through "Update" under a
// "Session" mark, and the route manager's merge of coinciding control points.
#include "base/Base.hpp"
#include "control/hostsim.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "geom/Geometry.hpp"
#include "om/TagSet.hpp"
#include "part/Undo.hpp"
#include "routing/Duplicates.hpp"
#include "routing/PathFinder.hpp"
#include "routing/PortConnections.hpp"
#include "routing/RouteManager.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace Velt;

namespace {

using Tags = std::vector<tag_t>;

// Control points come first and segments after them. Expected lists are compared in this order,
// and back() of the result is therefore the path's last segment.
Tags ObjectsOf(const hostsim::Path& path) {
    Tags all = path.controlPoints;
    all.insert(all.end(), path.segments.begin(), path.segments.end());
    return all;
}

// The lists as a host array of tag lists, as a caller builds them.
ROUTE_tag_list_p_t HostLists(const std::vector<Tags>& lists) {
    // Allocates in two steps, the array and then the tags of each list. The caller owns the result
    // and gives it back with ROUTE_free_array_of_tag_lists and the same number of lists.
    ROUTE_tag_list_p_t made = nullptr;
    EXPECT_EQ(ROUTE_alloc_array_of_tag_lists(static_cast<int>(lists.size()), &made), 0);
    for (std::size_t i = 0; i < lists.size(); ++i) {
        EXPECT_EQ(ROUTE_alloc_tag_list(static_cast<int>(lists[i].size()), &made[i]), 0);
        // Only the tags are written here; the count of each list is left to ROUTE_alloc_tag_list.
        std::copy(lists[i].begin(), lists[i].end(), made[i].tags);
    }
    return made;
}

// Copies the tags out before freeing them. A count of 0 or below yields an empty vector, since the
// loop does not run.
std::vector<Tags> Take(int count, ROUTE_tag_list_p_t lists) {
    std::vector<Tags> taken;
    for (int i = 0; i < count; ++i)
        taken.emplace_back(lists[i].tags, lists[i].tags + lists[i].count);
    ROUTE_free_array_of_tag_lists(count, lists);
    return taken;
}

// The members are shaped differently: duplicates runs parallel to the lists asked about, one entry
// for each, while the other two hold one entry for each group of coinciding objects.
struct Found {
    int answer = 0;
    std::vector<Tags> duplicates, controlPointSets, segmentSets;
};

// Builds the host lists, asks once, and turns every output into vectors, so that a test can
// compare results without owning host memory.
Found FindSets(const std::vector<Tags>& lists) {
    ROUTE_tag_list_p_t given = HostLists(lists);
    ROUTE_tag_list_p_t duplicates = nullptr, points = nullptr, segments = nullptr;
    int pointCount = -1, segmentCount = -1;
    Found found;
    found.answer =
        ROUTE_find_part_duplicate_sets(NULL_TAG, static_cast<int>(lists.size()), given, 0.0254, &duplicates,
                                       &pointCount, &points, &segmentCount, &segments);
    // The query hands out no count for this output. It has as many lists as were given, or is
    // null, which is taken as zero lists.
    found.duplicates = Take(duplicates ? static_cast<int>(lists.size()) : 0, duplicates);
    found.controlPointSets = Take(pointCount, points);
    found.segmentSets = Take(segmentCount, segments);
    // The query does not take over its input, so the given lists are freed here along with the
    // outputs.
    ROUTE_free_array_of_tag_lists(static_cast<int>(lists.size()), given);
    return found;
}

TEST(DuplicateSets, AMovedPathEndOnAnotherPathsEndIsAControlPointSet) {
    hostsim::Host host;
    const hostsim::Path moved = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    const hostsim::Path other = host.model().linearPath({{10, 0.01, 0}, {20, 0, 0}});
    host.model().linearPath({{50, 0, 0}, {60, 0, 0}}); // apart

    // Only the moved path is passed in; the other path is found in the part. The end at (10,0,0)
    // and the start at (10,0.01,0) are 0.01 apart, within 0.0254, which makes one set and the
    // answer 1. The duplicates name just the given object, the set names both.
    const Found found = FindSets({ObjectsOf(moved)});
    EXPECT_EQ(found.answer, 1);
    EXPECT_EQ(found.duplicates, (std::vector<Tags>{{moved.end()}}));
    EXPECT_EQ(found.controlPointSets, (std::vector<Tags>{{moved.end(), other.start()}}));
    EXPECT_TRUE(found.segmentSets.empty());
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

TEST(DuplicateSets, NothingCoincidingOrAskedWronglyAnswersZeroWithEveryOutputEmpty) {
    hostsim::Host host;
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    // Parallel to the first path but 5 away, far outside the tolerance.
    host.model().linearPath({{0, 5, 0}, {10, 5, 0}});
    EXPECT_EQ(FindSets({ObjectsOf(path)}).answer, 0);

    ROUTE_tag_list_p_t given = HostLists({ObjectsOf(path)});
    // The outputs start as non-null pointers and the counts as 9, so the checks below show that a
    // refused call clears them instead of leaving them as they were. The pointers are borrowed
    // from given and are not freed through these names.
    ROUTE_tag_list_p_t duplicates = given, points = given, segments = given;
    int pointCount = 9, segmentCount = 9;
    EXPECT_EQ(ROUTE_find_part_duplicate_sets(NULL_TAG, 1, given, -1.0, &duplicates, &pointCount, &points,
                                             &segmentCount, &segments),
              0)
        << "a negative tolerance";
    EXPECT_EQ(duplicates, nullptr);
    EXPECT_EQ(points, nullptr);
    EXPECT_EQ(pointCount, 0);
    // With no place for the duplicates the call is refused too, and again the answer is 0, not an
    // error code.
    EXPECT_EQ(ROUTE_find_part_duplicate_sets(NULL_TAG, 1, given, 0.1, nullptr, &pointCount, &points,
                                             &segmentCount, &segments),
              0);
    // The refused calls left the input with its owner, so it is still freed exactly once. The
    // variable is then reused for an allocation that is refused.
    ROUTE_free_array_of_tag_lists(1, given);
    EXPECT_EQ(ROUTE_alloc_array_of_tag_lists(-1, &given), 1);
    EXPECT_EQ(ROUTE_alloc_tag_list(1, nullptr), 1);
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

// An original, a copy laid exactly over it and a copy elsewhere: each list's duplicates are what
// coincides with objects outside it, and resolving keeps one object of each group.
TEST(DuplicateSets, ResolvingACopyOverItsOriginalRemovesTheCopyAndKeepsTheOriginal) {
    hostsim::Host host;
    const std::vector<Math::Point3> points = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    // Three points give a path three control points and two segments, the numbers behind the
    // counts below.
    const hostsim::Path original = host.model().linearPath(points);
    const hostsim::Path over = host.model().linearPath(points);
    const hostsim::Path apart = host.model().linearPath({{0, 0, 50}, {10, 0, 50}, {10, 10, 50}});
    const std::vector<Tags> lists = {ObjectsOf(original), ObjectsOf(over), ObjectsOf(apart)};

    // Each of the three corners coincides between original and over, and so does each of the two
    // segments: 3 + 2 = 5 sets. The third path lies 50 higher and adds none.
    const Found found = FindSets(lists);
    EXPECT_EQ(found.answer, 5) << "three control point sets and two segment sets";
    ASSERT_EQ(found.duplicates.size(), 3u);
    // Both lists come back whole, because every object of one path coincides with an object of the
    // other, outside its own list.
    EXPECT_EQ(found.duplicates[0], ObjectsOf(original));
    EXPECT_EQ(found.duplicates[1], ObjectsOf(over));
    EXPECT_TRUE(found.duplicates[2].empty());
    EXPECT_EQ(found.segmentSets, (std::vector<Tags>{{original.segment(0), over.segment(0)},
                                                    {original.segment(1), over.segment(1)}}));

    struct Case {
        const char* name;
        bool firstListEmptied;
        const hostsim::Path& removed;
    };
    // With the first list emptied only the copy's objects are offered for removal, so the copy
    // goes. With every list's duplicates offered, both members of each group are candidates, and
    // it is the original that goes while the copy stays.
    for (const Case& c : {Case{"the originals' duplicates emptied", true, over},
                          Case{"every list's duplicates", false, original}}) {
        SCOPED_TRACE(c.name);
        std::vector<Tags> duplicates = found.duplicates;
        if (c.firstListEmptied)
            duplicates[0].clear();
        // Given lists and duplicates are matched by index, so both arrays have three entries even
        // where one is empty.
        ROUTE_tag_list_p_t given = HostLists(lists), dups = HostLists(duplicates);
        const tag_t set = OM_create_tag_set();
        ASSERT_NE(set, NULL_TAG);
        EXPECT_EQ(UI_ROUTE_resolve_duplicates(3, given, dups, set), 0);
        int count = 0;
        tag_t* members = nullptr;
        ASSERT_EQ(OM_flatten_tag_set(set, &count, &members), 0);
        EXPECT_EQ(count, OM_sizeof_set(set));
        // The flattened members are compared in ascending tag order, while ObjectsOf puts control
        // points before segments, so the expected tags are sorted first.
        Tags removed = ObjectsOf(c.removed);
        std::sort(removed.begin(), removed.end());
        EXPECT_EQ(Tags(members, members + count), removed) << "one of each coinciding group stays";
        EXPECT_TRUE(OM_is_member_of_tag_set(set, c.removed.segment(0)));
        EXPECT_FALSE(OM_is_member_of_tag_set(set, apart.segment(0)));
        // The flattened array is host memory of its own, apart from the set: it is freed here and
        // the set deleted as an object below.
        SM_free(members);
        EXPECT_EQ(OM_delete_object(set), 0);
        ROUTE_free_array_of_tag_lists(3, given);
        ROUTE_free_array_of_tag_lists(3, dups);
    }
    // The last argument must be a tag set; a segment's tag in its place is refused even with no
    // lists at all.
    EXPECT_EQ(UI_ROUTE_resolve_duplicates(0, nullptr, nullptr, original.segment(0)), Geom::BadObjectCode);
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

TEST(SessionAndUpdate, DeleteAListUnderAMarkThatUndoTakesBack) {
    hostsim::Host host;
    const hostsim::Path kept = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    const hostsim::Path copy = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    auto* session = JAM::GetInterface<Routing::SessionInterface>("Session");
    auto* update = JAM::GetInterface<Routing::UpdateInterface>("Update");
    // Taken before the mark and the deletions, as the state that the undo has to bring back.
    const fixtures::ModelSnapshot before = fixtures::SnapshotModel();

    int mark = 0;
    // The mark has to be set before anything is deleted, since the undo goes back to this point.
    ASSERT_EQ(session->SetUndoMark(UNDO_visible, "Copy Path", &mark), 0);
    ASSERT_NE(mark, 0);
    EXPECT_EQ(host.undoMarks().back().name, "Copy Path");
    EXPECT_EQ(host.undoMarks().back().visibility, UNDO_visible);
    const Tags gone = ObjectsOf(copy);
    const tag_t unknown = gone.back() + 1000;
    // The valid tag stands first, so a deletion that worked through the list one by one would lose
    // the segment before it met the unknown tag. The whole list must be checked beforehand.
    const tag_t withUnknown[] = {copy.segment(0), unknown};
    EXPECT_EQ(update->DeleteObjects(2, withUnknown), Geom::BadObjectCode);
    EXPECT_TRUE(Geom::Find<Geom::Entity>(copy.segment(0))) << "a refused list deletes nothing";
    EXPECT_EQ(update->DeleteObjects(static_cast<int>(gone.size()), gone.data()), 0);
    for (tag_t t : gone)
        EXPECT_EQ(OM::ObjectOfTag(t), nullptr);
    EXPECT_TRUE(Geom::Find<Geom::Entity>(kept.segment(0)));
    int status = -1;
    EXPECT_EQ(update->DoUpdate(mark, &status), 0);

    // An empty difference text means that the model equals the snapshot again, with the copy's
    // objects restored.
    ASSERT_EQ(UNDO_undo_to_mark(mark), 0);
    EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    // A visibility of 7 is refused, and so is a mark without a name and a place for its number.
    EXPECT_EQ(session->SetUndoMark(7, "odd", &mark), 1);
    EXPECT_EQ(session->SetUndoMark(UNDO_invisible, nullptr, nullptr), 1);
    EXPECT_EQ(update->DeleteObjects(1, nullptr), 1);
    // The refused list, the successful one and the null array make three: refused calls are
    // journalled as well.
    EXPECT_EQ(host.journal().count("Update", "DeleteObjects"), 3u);
}

TEST(RouteManagerMerge, JoinsEachGroupOfCoincidingControlPointsIntoItsFirst) {
    hostsim::Host host;
    const hostsim::Path first = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    const hostsim::Path second = host.model().linearPath({{10, 0.01, 0}, {10, 10, 0}});
    auto* manager = JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager");
    const tag_t part = host.model().workPart();

    // Starts as true, so the false below shows that the call writes the flag even when it merges
    // nothing.
    bool merged = true;
    const tag_t apart[] = {first.start(), second.end()};
    EXPECT_EQ(manager->MergeControlPoints(part, 2, 0.0254, apart, &merged), 0);
    EXPECT_FALSE(merged);
    // One segment among the tags makes the manager refuse the whole call.
    const tag_t notPoints[] = {first.end(), first.segment(0)};
    EXPECT_EQ(manager->MergeControlPoints(part, 2, 0.0254, notPoints, &merged), Geom::BadObjectCode);
    EXPECT_TRUE(Geom::Find<ROUTE_control_point>(second.start())) << "a refused merge merges nothing";

    // The two points are 0.01 apart and are passed with the later path's point first, so the
    // result cannot merely follow the order of the array.
    const tag_t coinciding[] = {second.start(), first.end()};
    EXPECT_EQ(manager->MergeControlPoints(part, 2, 0.0254, coinciding, &merged), 0);
    EXPECT_TRUE(merged);
    // The lower tag is the one kept, whichever place it had in the call; the other tag no longer
    // leads to an object.
    const tag_t keep = std::min(first.end(), second.start()), gone = std::max(first.end(), second.start());
    EXPECT_EQ(OM::ObjectOfTag(gone), nullptr);
    int count = 0;
    tag_t* segments = nullptr;
    ASSERT_EQ(ES_ROUTE_ask_rcp_segments(keep, &count, &segments), 0);
    // Each path brought one segment to the joint, so the kept point now has 1 + 1 = 2.
    EXPECT_EQ(count, 2) << "both paths meet at the kept point";
    SM_free(segments);
    EXPECT_EQ(manager->MergeControlPoints(part, 1, -1.0, coinciding, &merged), 1);
}

} // namespace
