// Undo marks take the routing model and the assembly back exactly: objects made since are gone,
// objects deleted since come back with their tags, and every index and the route search answer
// as before.
#include "part/Undo.hpp"
#include "control/hostsim.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "fixtures/RoutingFixtures.hpp"
#include "library/CharacteristicList.hpp"
#include "library/CharacteristicListMap.hpp"
#include "om/OM.hpp"
#include "part/Assembly.hpp"
#include "routing/LinearPathBuilder.hpp"
#include "routing/PathCreation.hpp"
#include "routing/PathStockBuilder.hpp"
#include "routing/Route.hpp"
#include "routing/RouteSearch.hpp"
#include "routing/StockData.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace Velt;
using Math::Point3;

namespace {

// A path of three segments with stock on the first two, a corner and a run on it, and a
// component with two ports (one connected to the path's end) carrying a fitting overstock.
struct Scene {
    hostsim::Path path;
    tag_t stock;
    tag_t corner;
    tag_t run;
    fixtures::PartWithTwoPorts elbow;
    tag_t overstock;
};

struct Undo : ::testing::Test {
    hostsim::Host host;
    hostsim::Model& model = host.model();
    // Members are initialised in the order they are declared, and build() uses model, which comes
    // from host. Moving the scene above them would run it on members not yet made.
    Scene scene = build();

    // The order matters: the stock, the corner and the run need the path's tags, and the port
    // occurrence and the overstock need the component.
    Scene build() {
        Scene s;
        s.path = fixtures::ThreeSegmentPath(model);
        s.stock = model.stock({s.path.segment(0), s.path.segment(1)});
        s.corner = model.corner(s.path.controlPoint(1), Routing::BendCornerCode);
        s.run = model.run({s.path.segment(0), s.path.segment(1), s.path.segment(2)});
        s.elbow = fixtures::MakePartWithTwoPorts(model);
        model.connect(s.elbow.portOccurrences[0], s.path.end());
        s.overstock = model.fittingOverstock(s.elbow.component, 2);
        return s;
    }

    // Counts the objects in the first list found from the given tag, or 0 when there is none.
    // Running the search also builds the adjacency graph if the cached one is out of date, which
    // some callers want more than the number.
    std::size_t routingSize(tag_t from) {
        ROUTE_result_lists_t results;
        ROUTE_find_route_objects(Routing::SearchRouting, from, NULL_TAG, Routing::RouteTypesDefault, nullptr,
                                 false, &results);
        return results.empty() ? 0 : results.front().size();
    }
};

struct Case {
    const char* name;
    // Runs twice per row, the second time after an undo, so it works only from the scene's tags
    // and must be repeatable on the restored model.
    std::function<void(hostsim::Model&, const Scene&)> edit;
    // The edit changes the model's connectivity (so its undo does as well).
    bool connectivity = true;
};

// The rows share one scene and run one after another without a rebuild, so each depends on the
// undo of the row before having been complete.
const Case kEdits[] = {
    {"new path off the end",
     [](hostsim::Model& m, const Scene& s) {
         m.extend(s.path.end(), {{0, 50, 80}, {0, 0, 80}});
     }},
    {"arc segment",
     [](hostsim::Model& m, const Scene& s) {
         const tag_t cp = m.controlPoint({0, 100, 0});
         m.arc(s.path.start(), cp, {0, 50, 0});
     }},
    {"delete a segment with stock", [](hostsim::Model& m, const Scene& s) { m.remove(s.path.segment(1)); }},
    {"delete the joint control point",
     [](hostsim::Model& m, const Scene& s) { m.remove(s.path.controlPoint(1)); }},
    {"delete the stock", [](hostsim::Model& m, const Scene& s) { m.remove(s.stock); }},
    {"delete the run and the corner",
     [](hostsim::Model& m, const Scene& s) {
         // Removes the two objects that refer to the path and leaves the path itself, so their
         // undo has to restore the links back to its members.
         m.remove(s.run);
         m.remove(s.corner);
     }},
    {"delete the component", [](hostsim::Model& m, const Scene& s) { m.remove(s.elbow.component); }},
    {"delete the part's port",
     [](hostsim::Model& m, const Scene& s) { m.remove(s.elbow.portOccurrences[0]); }},
    {"reconnect the port",
     [](hostsim::Model& m, const Scene& s) { m.connect(s.elbow.portOccurrences[0], s.path.start()); }},
    {"stock, run and corner on new segments",
     [](hostsim::Model& m, const Scene& s) {
         // The new path starts at the end of the old one. Stock, run and corner then refer to
         // objects that were also made after the mark, so undo has to clear objects that depend on
         // each other.
         const hostsim::Path more = m.extend(s.path.end(), {{100, 100, 80}, {200, 100, 80}});
         m.stock(more.segments, ROUTE_cross_section::Rectangle(10, 20), Routing::StockKind::Overstock);
         m.run(more.segments);
         m.corner(more.controlPoint(1), Routing::BendCornerCode);
     }},
    {"second component with an occurrence",
     [](hostsim::Model& m, const Scene& s) {
         const tag_t other = m.component(s.elbow.part, s.elbow.component);
         m.connect(m.occurrence(s.elbow.ports[1], other), s.path.start());
         m.setOverstockDefiningDependants(other, true);
     }},
    {"logged deletion carried out by the update",
     [](hostsim::Model&, const Scene& s) {
         // Logging only notes the entity; it is the update below that deletes it. The next row
         // logs without an update, so the model differs by the waiting entry alone and its
         // connectivity stays the same.
         UPDATE_log_entity_to_delete(s.path.segment(2));
         UPDATE_log_entity_to_delete(s.stock);
         UPDATE_do_update();
     }},
    {"logged deletion left waiting",
     [](hostsim::Model&, const Scene& s) { UPDATE_log_entity_to_delete(s.run); }, false},
    {"states of the test control",
     [](hostsim::Model& m, const Scene& s) {
         m.setPreviewBend(s.path.controlPoint(2), true);
         m.setDragged(s.path.segment(0), true);
         m.setBuiltInPath(s.path.segment(2), true);
         // Replaces the overstock, which was made with 2, by one made with 1, so undo has to drop
         // the new one and bring the old one back under its tag.
         m.remove(s.overstock);
         m.fittingOverstock(s.elbow.component, 1);
         m.setDraftingDropCurve(s.path.segment(0), s.path.segment(2));
     }},
    {"move and transform",
     [](hostsim::Model& m, const Scene& s) {
         m.move(s.path.controlPoint(2), {100, 60, 0});
         // A turn together with a shift moves positions as well as directions, so an undo that put
         // back only one of them would show in the snapshot.
         Math::Transform t;
         t.rotation = Math::Matrix3::Rotation({0, 0, 1}, 0.5);
         t.translation = {5, 6, 7};
         m.transform({s.stock, s.elbow.component}, t);
     }},
    {"everything at once, deleting what was made",
     [](hostsim::Model& m, const Scene& s) {
         // Objects made here are also connected, moved and deleted again before the undo. These
         // must not come back, while the scene's own deleted objects must.
         const hostsim::Path more = m.extend(s.path.end(), {{0, 50, 80}});
         const tag_t st = m.stock(more.segments);
         m.connect(s.elbow.portOccurrences[1], more.end());
         m.move(more.end(), {0, 60, 80});
         m.remove(s.path.controlPoint(2));
         m.remove(st);
         m.remove(more.end());
         m.remove(s.elbow.component);
     }},
};

} // namespace

TEST_F(Undo, UndoToAMarkRestoresTheWholeModel) {
    for (const Case& c : kEdits) {
        SCOPED_TRACE(c.name);
        const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
        const std::size_t live = host.om().liveObjects();
        const int mark = UNDO_set_mark(UNDO_visible, c.name);
        c.edit(model, scene);
        // Guards the row itself: if the edit left no trace in the snapshot, the comparison after
        // the undo would pass without proving anything.
        ASSERT_NE(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "")
            << "the edit changed nothing";
        // The version and the build count are read after the edit, so the checks below see only
        // what the undo and the next search do to them.
        const auto version = model.version();
        const int builds = model.searchGraphBuilds();

        ASSERT_EQ(UNDO_undo_to_mark(mark), 0);
        EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
        EXPECT_EQ(host.om().liveObjects(), live);
        // The adjacency built for the edited model is not taken for the restored one.
        EXPECT_EQ(model.version() != version, c.connectivity);
        // Called only to make the search run. It has to build the graph once more if the
        // connectivity changed, and to reuse the present one if it did not.
        routingSize(scene.path.start());
        EXPECT_EQ(model.searchGraphBuilds(), builds + (c.connectivity ? 1 : 0));
        // The mark stays live: the same edit once more is taken back as well.
        c.edit(model, scene);
        ASSERT_EQ(UNDO_undo_to_mark(mark), 0);
        EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
        // The mark is dropped so that the log is empty before the next row sets its own.
        UNDO_delete_mark(mark);
        EXPECT_EQ(host.undoRecords(), 0u);
    }
}

TEST_F(Undo, UndoneDeletionBringsBackTheSameObjectsUnderTheirTags) {
    const tag_t segment = scene.path.segment(1);
    const std::vector<tag_t> bodies = model.stockBodies(scene.stock);
    const std::vector<tag_t> stockPorts = model.stockPorts(scene.stock);
    // The addresses are kept as well as the tags: the undo has to bring back the very same
    // objects, since equal copies under the old tags would leave other pointers to them dangling.
    auto* object = TAG_ask_pointer_of_tag(segment);
    auto* body = TAG_ask_pointer_of_tag(bodies[1]);
    const int mark = UNDO_set_mark(UNDO_invisible, "delete");
    // The segment goes first, while the stock still lies on it, and the stock after it. Undo
    // therefore meets two deletions that touch each other and has to work back through them.
    model.remove(segment);
    model.remove(scene.stock);
    EXPECT_FALSE(model.exists(segment));
    EXPECT_FALSE(model.exists(bodies[0]));
    EXPECT_FALSE(model.exists(stockPorts[0]));
    EXPECT_FALSE(ROUTE_is_segment(segment));

    ASSERT_EQ(UNDO_undo_to_mark(mark), 0);
    EXPECT_EQ(TAG_ask_pointer_of_tag(segment), object);
    EXPECT_EQ(TAG_ask_pointer_of_tag(bodies[1]), body);
    EXPECT_TRUE(ROUTE_is_segment(segment));
    EXPECT_EQ(model.stockBodies(scene.stock), bodies);
    EXPECT_EQ(model.stockPorts(scene.stock), stockPorts);
    EXPECT_EQ(ROUTE_ask_object_stock(bodies[1]), scene.stock);
    EXPECT_EQ(ROUTE_run_return_owning_run(segment), scene.run);
    tag_t ends[2] = {};
    // The ends have to come back in their old order too, control point 1 first and control point 2
    // second.
    ASSERT_EQ(ES_ROUTE_ask_segment_end_objs(segment, ends), 0);
    EXPECT_EQ(ends[0], scene.path.controlPoint(1));
    EXPECT_EQ(ends[1], scene.path.controlPoint(2));
    // The search reaches equally many objects from either end only if the middle segment joins the
    // two halves again.
    EXPECT_EQ(routingSize(scene.path.start()), routingSize(scene.path.end()));
}

TEST_F(Undo, ObjectsMadeAfterTheMarkLeaveEveryIndex) {
    const int mark = UNDO_set_mark(UNDO_visible, "make");
    const hostsim::Path more = model.extend(scene.path.end(), {{0, 50, 80}});
    const tag_t stock = model.stock(more.segments);
    const tag_t body = model.stockBodies(stock)[0];
    // Measured while the new objects still exist, so the count after the undo can be compared with
    // it.
    const std::size_t grown = routingSize(scene.path.start());
    ASSERT_EQ(UNDO_undo_to_mark(mark), 0);
    // Each tag is put to several lookups, because an index that kept an entry for a destroyed
    // object could still answer for it.
    for (tag_t gone : {more.segment(0), more.end(), stock, body}) {
        SCOPED_TRACE(gone);
        EXPECT_FALSE(model.exists(gone));
        EXPECT_FALSE(ROUTE_is_route_object(gone));
        EXPECT_EQ(ROUTE_ask_object_stock(gone), NULL_TAG);
    }
    auto* end = Geom::Find<ROUTE_control_point>(scene.path.end());
    ASSERT_NE(end, nullptr);
    // The end had gained the new segment as a second neighbour; its own list has to be back to the
    // one segment it had before.
    EXPECT_EQ(end->AskSegments(), std::vector<tag_t>{scene.path.segment(2)});
    EXPECT_EQ(routingSize(scene.path.start()), grown - 4); // segment, control point, stock, body
}

TEST_F(Undo, DeletingAMarkKeepsItsChangesForTheMarkBefore) {
    const fixtures::ModelSnapshot original = fixtures::SnapshotModel();
    const int outer = UNDO_set_mark(UNDO_visible, "outer");
    model.remove(scene.path.segment(2));
    const int inner = UNDO_set_mark(UNDO_visible, "inner");
    const hostsim::Path more = model.extend(scene.path.start(), {{0, -50, 0}});
    const fixtures::ModelSnapshot edited = fixtures::SnapshotModel();

    // Deleting a mark undoes nothing: the model stays as edited, and the extension made under the
    // inner mark now belongs to the outer one.
    UNDO_delete_mark(inner);
    EXPECT_EQ(fixtures::SnapshotDifference(edited, fixtures::SnapshotModel()), "");
    // A deleted mark can no longer be undone to. The call returns 1 and leaves the model as it is.
    EXPECT_EQ(UNDO_undo_to_mark(inner), 1);
    EXPECT_EQ(fixtures::SnapshotDifference(edited, fixtures::SnapshotModel()), "");

    // One undo takes back both the removal made under the outer mark and the extension handed down
    // from the inner one.
    ASSERT_EQ(UNDO_undo_to_mark(outer), 0);
    EXPECT_EQ(fixtures::SnapshotDifference(original, fixtures::SnapshotModel()), "");
    EXPECT_FALSE(model.exists(more.end()));
}

TEST_F(Undo, DeletingTheLastMarkMakesTheChangesFinal) {
    const std::size_t live = host.om().liveObjects();
    const int mark = UNDO_set_mark(UNDO_visible, "only");
    model.remove(scene.stock); // the stock, its two bodies and two ports
    // While the mark lives, the deletion is kept on record, so the check for an empty log further
    // down means something.
    ASSERT_GT(host.undoRecords(), 0u);
    UNDO_delete_mark(mark);
    EXPECT_EQ(host.undoRecords(), 0u);
    // With no earlier mark to take the records over, the five deleted objects are destroyed for
    // good and leave the count of live objects.
    EXPECT_EQ(host.om().liveObjects(), live - 5);
    EXPECT_EQ(UNDO_undo_to_mark(mark), 1);
    EXPECT_FALSE(model.exists(scene.stock));
    // Without a live mark nothing is recorded.
    model.remove(scene.path.segment(0));
    model.extend(scene.path.end(), {{0, 0, 0}});
    EXPECT_EQ(host.undoRecords(), 0u);
}

TEST_F(Undo, NestedMarksUndoInTurnAndDropTheLaterOnes) {
    const fixtures::ModelSnapshot original = fixtures::SnapshotModel();
    const int outer = UNDO_set_mark(UNDO_visible, "outer");
    model.remove(scene.elbow.component);
    const fixtures::ModelSnapshot afterOuterEdit = fixtures::SnapshotModel();
    const int inner = UNDO_set_mark(UNDO_visible, "inner");
    model.move(scene.path.controlPoint(3), {100, 50, 120});
    const int innermost = UNDO_set_mark(UNDO_visible, "innermost");
    model.remove(scene.path.controlPoint(2));

    // Goes back past the innermost mark: both later edits are undone, the innermost mark is
    // dropped, and the inner one stays in force.
    ASSERT_EQ(UNDO_undo_to_mark(inner), 0);
    EXPECT_EQ(fixtures::SnapshotDifference(afterOuterEdit, fixtures::SnapshotModel()), "");
    // The innermost mark went with the undo to the inner one, so this is refused and must not
    // disturb the undo to the outer mark that follows.
    EXPECT_EQ(UNDO_undo_to_mark(innermost), 1);
    ASSERT_EQ(UNDO_undo_to_mark(outer), 0);
    EXPECT_EQ(fixtures::SnapshotDifference(original, fixtures::SnapshotModel()), "");

    const auto& marks = host.undoMarks();
    // Dropped marks stay in this list with their flags set, so it still has three entries in the
    // order they were set.
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_TRUE(marks[0].undone);
    EXPECT_FALSE(marks[0].deleted);
    // The inner mark was undone to first and then dropped by the undo to the outer one, hence both
    // flags. The innermost was only dropped, never undone to itself.
    EXPECT_TRUE(marks[1].undone);
    EXPECT_TRUE(marks[1].deleted);
    EXPECT_FALSE(marks[2].undone);
    EXPECT_TRUE(marks[2].deleted);
}

TEST_F(Undo, AnUnknownMarkUndoesNothing) {
    const int mark = UNDO_set_mark(UNDO_visible, "kept");
    model.remove(scene.path.segment(0));
    const fixtures::ModelSnapshot edited = fixtures::SnapshotModel();
    // Neither number belongs to a mark that was set: the only one is mark itself, and 0 stands
    // below it. A wrong number must not fall back on the nearest mark, which would restore the
    // removed segment.
    EXPECT_EQ(UNDO_undo_to_mark(mark + 1), 1);
    EXPECT_EQ(UNDO_undo_to_mark(0), 1);
    UNDO_delete_mark(mark + 7);
    EXPECT_EQ(fixtures::SnapshotDifference(edited, fixtures::SnapshotModel()), "");
    EXPECT_FALSE(model.exists(scene.path.segment(0)));
}

TEST_F(Undo, ARefusedEditLeavesNoRecordThatUndoWouldMisapply) {
    const fixtures::ModelSnapshot original = fixtures::SnapshotModel();
    const int mark = UNDO_set_mark(UNDO_visible, "refused");
    // The second member already belongs to the scene's run: no run is made, no member claimed.
    const tag_t free = model.controlPoint({7, 7, 7});
    // The free point comes first on purpose. A run that claimed its members one at a time would
    // already hold it when the second one is refused.
    EXPECT_THROW(model.run({free, scene.path.segment(0)}), Error::Exception);
    EXPECT_EQ(ROUTE_run_return_owning_run(free), NULL_TAG);
    // The same member twice is refused too, again without leaving the point claimed.
    EXPECT_THROW(model.run({free, free}), Error::Exception);
    EXPECT_EQ(ROUTE_run_return_owning_run(free), NULL_TAG);
    // The free point was itself made after the mark, so the undo removes it. A claim recorded for
    // a run that was never made would come to light here.
    ASSERT_EQ(UNDO_undo_to_mark(mark), 0);
    EXPECT_EQ(fixtures::SnapshotDifference(original, fixtures::SnapshotModel()), "");
}

TEST_F(Undo, AResetDestroysWhatTheMarksStillHold) {
    UNDO_set_mark(UNDO_visible, "left");
    model.remove(scene.elbow.component);
    model.remove(scene.stock);
    // The reset comes while a mark is still live and holds the deleted component and stock, so it
    // has to destroy those along with the objects still in the model.
    host.reset();
    EXPECT_EQ(host.undoRecords(), 0u);
    EXPECT_TRUE(host.undoMarks().empty());
    EXPECT_EQ(host.om().liveObjects(), 0u);
    // What the marks held is destroyed, not leaked (the leak checker of the sanitizer build
    // sees it), and nothing of it comes back.
    EXPECT_FALSE(model.exists(scene.stock));
}

namespace {
struct Behind {
    const char* name;
    // Makes, before the mark, what the edit takes (or NULL_TAG).
    std::function<tag_t(hostsim::Model&, const Scene&)> prepare;
    // Edits the model after the mark, then deletes objects with the public OM_delete_object, of
    // which the undo log hears nothing.
    std::function<void(hostsim::Model&, const Scene&, tag_t)> edit;
    // The edit deletes the prepared object, which stood before the mark.
    bool deletesPrepared = false;
};

// Deletes through the object manager and not through the model, so the log still holds records of
// an object that is gone.
void deleteBehindTheLog(tag_t object) { EXPECT_EQ(OM_delete_object(object), 0); }

tag_t nothing(hostsim::Model&, const Scene&) { return NULL_TAG; }

const Behind kBehind[] = {
    {"a control point made after the mark", nothing,
     [](hostsim::Model& m, const Scene&, tag_t) {
         // The log knows the point as made after the mark, and undo would delete it; it is already
         // gone and must not be deleted again.
         deleteBehindTheLog(m.controlPoint({7, 7, 7}));
     }},
    {"a path made after the mark, its segment and its end", nothing,
     [](hostsim::Model& m, const Scene& s, tag_t) {
         const hostsim::Path more = m.extend(s.path.end(), {{0, 50, 80}});
         deleteBehindTheLog(more.segment(0));
         deleteBehindTheLog(more.end());
     }},
    {"a stock laid after the mark", nothing,
     [](hostsim::Model& m, const Scene& s, tag_t) { deleteBehindTheLog(m.stock({s.path.segment(2)})); }},
    {"a control point moved after the mark",
     [](hostsim::Model& m, const Scene&) {
         return m.controlPoint({7, 7, 7});
     },
     [](hostsim::Model& m, const Scene&, tag_t cp) {
         // The log now holds the old position of a point that no longer exists. Undo has to pass
         // over that record and not write through it.
         m.move(cp, {8, 8, 8});
         deleteBehindTheLog(cp);
     },
     true},
    {"a port connected after the mark",
     [](hostsim::Model& m, const Scene&) {
         return m.port({5, 5, 5}, {0, 0, 1});
     },
     [](hostsim::Model& m, const Scene& s, tag_t port) {
         // The connection has two sides. The port's side is gone with the port, while the path's
         // start still has to return to its state before the mark.
         m.connect(port, s.path.start());
         deleteBehindTheLog(port);
     },
     true},
};
} // namespace

TEST_F(Undo, AnObjectDeletedBehindTheLogIsNotTouchedByUndo) {
    for (const Behind& c : kBehind) {
        SCOPED_TRACE(c.name);
        // A fresh scene is needed for each row, because a prepared object deleted this way does
        // not come back. The model reference was bound when the fixture was made, so it relies on
        // the reset keeping that object in place.
        host.reset();
        scene = build();
        const tag_t prepared = c.prepare(model, scene);
        fixtures::ModelSnapshot expected = fixtures::SnapshotModel();
        // Undo cannot restore the prepared object, so its entry is taken out of the expected
        // snapshot. Everything else has to match exactly.
        if (c.deletesPrepared)
            expected.erase("object " + std::to_string(prepared));
        const int mark = UNDO_set_mark(UNDO_visible, c.name);
        c.edit(model, scene, prepared);

        ASSERT_EQ(UNDO_undo_to_mark(mark), 0);
        EXPECT_EQ(fixtures::SnapshotDifference(expected, fixtures::SnapshotModel()), "");
        if (c.deletesPrepared) {
            EXPECT_FALSE(model.exists(prepared));
        }
        UNDO_delete_mark(mark);
        EXPECT_EQ(host.undoRecords(), 0u);
    }
}

namespace {
struct PathCommit : Undo {
    JAM::LinearPathBuilderInterface* lpb =
        JAM::GetInterface<JAM::LinearPathBuilderInterface>("Routing.LinearPathBuilder");
    Routing::LinearPathBuilder* builder = host.pathCreation().builder();

    // Returns the tag of the new control point, or NULL_TAG if the call failed. The EXPECT notes
    // the failure but lets the caller go on.
    tag_t addPreview(const Point3& at) {
        tag_t cp = NULL_TAG;
        EXPECT_EQ(lpb->AddPreviewControlPoint(builder, at, &cp), 0);
        return cp;
    }
    // Puts a preview control point where the given point lies and then makes that point its
    // definition. The ASSERT leaves only this helper, not the test that called it.
    void place(tag_t point) {
        Point3 at;
        ASSERT_EQ(ES_ask_coordinates_of_point(point, &at), 0);
        EXPECT_EQ(lpb->SetControlPointDefiningPoint(builder, addPreview(at), point), 0);
    }
    // Returns the commit's status, 0 on success. The result tag is dropped; tests read the
    // segments from the builder instead.
    int commit() {
        tag_t made = NULL_TAG;
        return JAM::GetInterface<JAM::BuilderInterface>("Builder")->Commit(builder, &made);
    }
};

// Makes a map with one entry. Further ones are added with emplace, which leaves an existing entry
// alone if the name is already there.
Routing::CharxMap charx(const char* name, const Routing::RouteCharacteristicValue& value) {
    Routing::CharxMap map;
    map.emplace(name, value);
    return map;
}
} // namespace

TEST_F(PathCommit, UndoTakesBackACommittedPathWithItsStockDataCharacteristicsAndEccentricBranch) {
    // What the commit needs is made before the mark: the stock builder, the stock data it finds,
    // the points the user picks.
    Routing::CharxMap pipe = charx("PART_NAME", Routing::RouteCharacteristicValue(UString("PIPE_2IN")));
    pipe.emplace("DIAMETER", Routing::RouteCharacteristicValue(50.8));
    host.partFiles().setFullPath("pipe.prt", "/library/pipe.prt");
    const tag_t data = host.stock().data(pipe, ROUTE_cross_section::Circle(50.8), "pipe.prt");
    const Routing::CharxMap attributes =
        charx("INSTANCE_NAME", Routing::RouteCharacteristicValue(UString("P-1")));
    Routing::PathStockBuilder* stock = Routing::CreatePathStockBuilder(CONTEXT_ask_work_part());
    host.leaves(stock->Tag());
    auto* psb = JAM::GetInterface<Routing::PathStockBuilderInterface>("Routing.PathStockBuilder");
    psb->SetAssignMethod(stock, Routing::PathStockBuilder::SpecifiedStock);
    Routing::CharacteristicList* item = Routing::MakeCharacteristicList(pipe);
    Routing::CharacteristicList* extra = Routing::MakeCharacteristicList(attributes);
    psb->SetSpecifiedStockFromLists(stock, item, extra);
    // The builder reads the lists; they stay the caller's to release.
    auto* lists = JAM::GetInterface<Routing::CharacteristicListInterface>("Routing.CharacteristicList");
    EXPECT_EQ(lists->Release(item), 0);
    EXPECT_EQ(lists->Release(extra), 0);
    lpb->SetPathStockBuilder(builder, stock);
    const tag_t picked[] = {host.geometry().point({0, 200, 0}), host.geometry().point({50, 200, 0}),
                            host.geometry().point({50, 240, 20})};
    // Taken after all the preparations, so that the stock builder, the stock data and the picked
    // points count as part of the state to return to.
    const fixtures::ModelSnapshot before = fixtures::SnapshotModel();

    const int mark = UNDO_set_mark(UNDO_visible, "Create Linear Path");
    place(picked[0]);
    place(picked[1]);
    // The second point is taken back for an eccentric point off the scene's first segment.
    lpb->SetEccentricBranchMode(builder, true);
    lpb->SetEccentricParentSegment(builder, scene.path.segment(0));
    // Takes back the point at (50,200,0) and leaves only the first one. The eccentric point then
    // takes its place as the second point of the path.
    lpb->RemoveLastNonPreviewControlPoint(builder);
    lpb->SetAddNewControlPoint(builder, true);
    // The point is given by its position alone, with NULL_TAG as the defining object. Its parent
    // comes from the segment set above while eccentric mode is on.
    lpb->SetControlPointDefiningObject(builder, addPreview({50, 200, 20}), {50, 200, 20}, NULL_TAG);
    lpb->SetAddNewControlPoint(builder, false);
    lpb->SetEccentricBranchMode(builder, false);
    lpb->SetAddNewControlPoint(builder, true);
    // Eccentric mode is off again, so the last point is an ordinary one, defined by the picked
    // point at (50,240,20).
    place(picked[2]);
    ASSERT_EQ(commit(), 0);
    const std::vector<tag_t> made = builder->CommittedSegments();
    // Three points remain after the one taken back, (0,200,0), (50,200,20) and (50,240,20), and
    // they give two segments.
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(ROUTE_ask_eccentric_parent_segment(made[1]), scene.path.segment(0));
    int count = 0;
    tag_t* stocks = nullptr;
    ASSERT_EQ(ROUTE_ask_segment_all_stocks(made[0], &count, &stocks), 0);
    // Any count other than one gives NULL_TAG, which stops the test at the ASSERT below, after the
    // array has been freed.
    const tag_t laid = count == 1 ? stocks[0] : NULL_TAG;
    SM_free(stocks);
    ASSERT_NE(laid, NULL_TAG);
    // The commit has to find the stock data made beforehand and use it. A second record with the
    // same contents would have another tag and fail here.
    EXPECT_EQ(Routing::GetStockData(laid), data);
    EXPECT_EQ(Routing::AskObjectCharacteristics(laid), attributes);

    ASSERT_EQ(UNDO_undo_to_mark(mark), 0);
    EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    // The tag of the undone stock is asked on purpose: records kept by tag outside the object
    // itself have to be gone as well.
    EXPECT_EQ(Routing::GetStockData(laid), NULL_TAG);
    EXPECT_TRUE(Routing::AskObjectCharacteristics(laid).empty());
    EXPECT_FALSE(ROUTE_IsEccentricLineSegment(made[1]));
}

TEST_F(PathCommit, UndoGivesBackTheDefinitionOfAControlPointMadeBeforeTheMark) {
    const tag_t picked[] = {host.geometry().point({0, 200, 0}), host.geometry().point({50, 200, 0})};
    // Made before the mark, unlike the points in the test above, so undo must keep this control
    // point and take back only what was done to it.
    const tag_t preview = addPreview({0, 200, 0});
    const tag_t rcp = builder->GetPreviewControlPoint(0)->GetRCP();
    // The same form of key as the snapshot uses for its objects, so this one point can be compared
    // without the rest of the model.
    const std::string key = "object " + std::to_string(rcp);
    const std::string before = fixtures::SnapshotModel().at(key);

    const int mark = UNDO_set_mark(UNDO_visible, "Create Linear Path");
    ASSERT_EQ(lpb->SetControlPointDefiningPoint(builder, preview, picked[0]), 0);
    place(picked[1]);
    ASSERT_EQ(commit(), 0);
    // Shows that the commit kept the definition, without which the NULL_TAG after the undo would
    // prove nothing.
    EXPECT_EQ(ROUTE_get_defining_object(rcp), picked[0]);

    ASSERT_EQ(UNDO_undo_to_mark(mark), 0);
    EXPECT_EQ(ROUTE_get_defining_object(rcp), NULL_TAG);
    // The whole entry is compared, not only the defining object, so any other change the commit
    // made to the point has to be undone too.
    EXPECT_EQ(fixtures::SnapshotModel().at(key), before);
}
