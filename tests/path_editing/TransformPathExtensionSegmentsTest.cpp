// Transform Path's "Move with Extension Segments" as the host runs it: offered only for one path
// of plain line segments whose ends carry further segments free to go along; the builder's
// extension mode follows the toggle where it is offered and is off everywhere else.
#include "RoutingUI_StockTransition.hpp"
#include "TransformPathRun.hpp"
#include "routing/Route.hpp"
#include "routing/StockTransition.hpp"
#include "routing/TransformPathBuilder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Velt;
using namespace Velt::RoutingUI;
using hostsim::Dialog;
using hostsim::Press;
using Velt::Math::Point3;

namespace {

// The host is the only state kept between the steps of a test. Paths are built inside the tests,
// since the table test resets the host after each case and a path held here would date from before
// the reset.
struct TransformPathExtensionSegments : ::testing::Test {
    hostsim::Host host;

    // A straight path of three segments along X.
    hostsim::Path straight() {
        // Four points give segments 0 to 2 and control points 0 to 3, point i at x = 100 * i.
        // Segment 1 runs from 100 to 200 and is the one with a neighbour at both ends, which is
        // why most cases pick it.
        return host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {300, 0, 0}});
    }
    // The script returns nothing, which lets it use the ASSERT_ macros; a failed one leaves the
    // script alone, and the wrapper still presses Cancel to close the dialog. A script that leaves
    // a move unapplied needs an answer for the cancel question queued before the run.
    void run(std::set<tag_t> objects, const std::function<void(Dialog&, TransformPathUI&)>& script) {
        transform_path::Run(host, std::move(objects), [&](Dialog& dlg, TransformPathUI& ui) {
            script(dlg, ui);
            return Press::Cancel;
        });
    }
};

// Each case builds the model and answers the objects picked.
TEST_F(TransformPathExtensionSegments, TheOptionIsOfferedOnlyForOnePathWithSegmentsToTakeAlong) {
    struct Case {
        const char* name;
        // Called with the straight path already in the model; it may add to that model or change
        // it before the dialog sees the objects it returns.
        std::function<std::set<tag_t>(hostsim::Model&, const hostsim::Path&)> build;
        // The expected sensitivity of the option, and in the pass with the toggle on also the
        // expected extension mode of the builder.
        bool offered;
    };
    const Case cases[] = {
        {"a middle segment, segments beyond both ends",
         [](hostsim::Model&, const hostsim::Path& p) { return std::set<tag_t>{p.segment(1)}; }, true},
        {"two segments of the path, a segment beyond one end",
         [](hostsim::Model&, const hostsim::Path& p) {
             // The two segments span x = 100 to 300. Only segment 0, beyond the end at 100, is
             // left to take along, and one such end is enough.
             return std::set<tag_t>{p.segment(1), p.segment(2)};
         },
         true},
        {"the whole path: nothing beyond its ends",
         [](hostsim::Model&, const hostsim::Path& p) {
             return std::set<tag_t>{p.segment(0), p.segment(1), p.segment(2)};
         },
         false},
        {"a segment of each of two paths",
         [](hostsim::Model& m, const hostsim::Path& p) {
             // The picked segment of either path has neighbours at both ends, so it is the second
             // path alone that rules the option out.
             const hostsim::Path other = m.linearPath({{0, 50, 0}, {100, 50, 0}, {200, 50, 0}, {300, 50, 0}});
             return std::set<tag_t>{p.segment(1), other.segment(1)};
         },
         false},
        {"a segment carrying two stocks",
         [](hostsim::Model& m, const hostsim::Path& p) {
             m.stock({p.segment(1)});
             m.stock({p.segment(1)});
             return std::set<tag_t>{p.segment(1)};
         },
         false},
        {"a segment carrying one stock",
         [](hostsim::Model& m, const hostsim::Path& p) {
             m.stock({p.segment(1)});
             return std::set<tag_t>{p.segment(1)};
         },
         true},
        {"a segment under overstock",
         [](hostsim::Model& m, const hostsim::Path& p) {
             // One stock, as in the offered case above; the kind makes the difference here, not
             // the number.
             m.stock({p.segment(1)}, ROUTE_cross_section::Circle(12.0), Routing::StockKind::Overstock);
             return std::set<tag_t>{p.segment(1)};
         },
         false},
        {"a segment carrying a stock transition",
         [this](hostsim::Model& m, const hostsim::Path& p) {
             // Laid through its own dialog between two stocks of square section.
             const auto square = [&] {
                 // The modulo below closes the loop: the line for i = 3 goes from corner 3 back to
                 // corner 0.
                 const Point3 corners[] = {{5, 0, 0}, {0, 5, 0}, {-5, 0, 0}, {0, -5, 0}};
                 std::vector<tag_t> curves;
                 for (int i = 0; i < 4; ++i)
                     curves.push_back(host.geometry().line(corners[i], corners[(i + 1) % 4]));
                 return curves;
             };
             // The stocks lie on the outer segments, which leaves segment 1 between them free for
             // the transition.
             host.stock().setOwnCross(m.stock({p.segment(0)}), 1, square());
             host.stock().setOwnCross(m.stock({p.segment(2)}), 1, square());
             std::set<tag_t> picked{p.segment(1)};
             // The press has to be queued before createCommand opens the dialog that uses it up.
             host.user().next(StockTransition::kFullName, [](Dialog&) { return Press::Ok; });
             host.framework().createCommand(StockTransition::kFullName, nullptr, &picked);
             int count = 0;
             tag_t* stocks = nullptr;
             ES_ROUTE_ask_segment_stock(p.segment(1), &count, &stocks);
             // Checks the setup, so that a transition that was not laid does not pass for a
             // refused option. The count is tested first because stocks[0] may be read only when
             // there is an entry. An ASSERT_ would not compile in a lambda that returns a value.
             EXPECT_TRUE(count == 1 && Routing::IsStockTransition(stocks[0])) << "laid";
             SM_free(stocks);
             return std::set<tag_t>{p.segment(1)};
         },
         false},
        {"a segment carrying stock of a bundle",
         [this](hostsim::Model& m, const hostsim::Path& p) {
             const tag_t bundle = host.stock().data({}, ROUTE_cross_section::Circle(10.0), "bundle");
             m.setBundle(bundle, true);
             host.stock().layFrom(m.stock({p.segment(1)}), bundle);
             return std::set<tag_t>{p.segment(1)};
         },
         false},
        {"a fold segment beyond an end",
         [](hostsim::Model& m, const hostsim::Path& p) {
             // The fold is on the neighbour, not on the picked segment. Segment 0 at the other end
             // stays plain, so one unsuitable end withdraws the option even when the other would
             // do.
             m.setFold(p.segment(2), true);
             return std::set<tag_t>{p.segment(1)};
         },
         false},
        {"a terminal segment beyond an end",
         [](hostsim::Model& m, const hostsim::Path& p) {
             // The terminal sits at control point 3, the far end of segment 2, not at an end of
             // the picked segment.
             const tag_t terminal = m.port({300, 0, 0}, {-1, 0, 0});
             m.setPortTerminal(terminal, true);
             m.connect(terminal, p.controlPoint(3));
             return std::set<tag_t>{p.segment(1)};
         },
         false},
        {"a corner at an end",
         [](hostsim::Model& m, const hostsim::Path& p) {
             // Control point 2, at x = 200, is shared by segments 1 and 2.
             m.miter(p.controlPoint(2));
             return std::set<tag_t>{p.segment(1)};
         },
         false},
        {"a segment beyond an end inside a routing part",
         [](hostsim::Model& m, const hostsim::Path& p) {
             m.setBuiltInPath(p.segment(2), true);
             return std::set<tag_t>{p.segment(1)};
         },
         false},
        {"a component's port constrained at an end",
         [](hostsim::Model& m, const hostsim::Path& p) {
             const tag_t part = m.part("TEE");
             const tag_t port = m.port({0, 0, 0}, {1, 0, 0}, NULL_TAG, part);
             m.connect(m.occurrence(port, m.component(part)), p.controlPoint(2));
             return std::set<tag_t>{p.segment(1)};
         },
         false},
        {"an occurrence constrained at an end that the host tells is no object occurrence, as a "
         "component is, and of no prototype",
         [this](hostsim::Model& m, const hostsim::Path& p) {
             const tag_t part = m.part("TEE");
             const tag_t port = m.port({0, 0, 0}, {1, 0, 0}, NULL_TAG, part);
             m.connect(m.occurrence(port, m.component(part)), p.controlPoint(2));
             // The model is that of the case before; only these two answers of the host differ,
             // and they turn the result round. They are emptied after the occurrence has been made
             // and connected.
             host.failures().emptyAlways("OCC_is_entity_occurrence");
             host.failures().emptyAlways("OCC_ask_prototype_of_occ");
             return std::set<tag_t>{p.segment(1)};
         },
         true},
        {"a free port constrained at an end",
         [](hostsim::Model& m, const hostsim::Path& p) {
             m.connect(m.port({200, 0, 0}, {1, 0, 0}), p.controlPoint(2));
             return std::set<tag_t>{p.segment(1)};
         },
         true},
        {"a segment of another part",
         [](hostsim::Model& m, const hostsim::Path&) {
             // Segment 0 has segment 1 beyond it, so the path itself would do; the part it belongs
             // to decides.
             const hostsim::Path other =
                 m.linearPath({{0, 50, 0}, {100, 50, 0}, {200, 50, 0}}, m.part("OTHER"));
             return std::set<tag_t>{other.segment(0)};
         },
         false},
        {"a component",
         [](hostsim::Model& m, const hostsim::Path&) {
             return std::set<tag_t>{m.component(m.part("VALVE"))};
         },
         false},
    };
    // With the toggle off the objects are given when the dialog opens. With it on, the dialog
    // opens on a path of its own whose middle segment takes the toggle; copying, the objects
    // replace it, and moving again decides the option for them with the toggle still on.
    for (const bool toggleOn : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (toggleOn ? ", the toggle on" : ", the toggle off"));
            const hostsim::Path path = straight();
            // The objects must exist before the dialog opens, and their tags serve only until the
            // reset that ends the case.
            const std::set<tag_t> objects = c.build(host.model(), path);
            if (!toggleOn) {
                // Being offered does not switch the mode on: with the toggle untouched the
                // builder's flag is false even where the option is sensitive.
                run(objects, [&](Dialog&, TransformPathUI& ui) {
                    EXPECT_EQ(ui.GetMoveWithExtensionSegments()->ask_sensitivity(), c.offered);
                    EXPECT_FALSE(ui.GetTransformPathBuilder()->GetExtensionSegments());
                });
                host.reset();
                continue;
            }
            const hostsim::Path first =
                host.model().linearPath({{0, -500, 0}, {100, -500, 0}, {200, -500, 0}, {300, -500, 0}});
            run({first.segment(1)}, [&](Dialog& dlg, TransformPathUI& ui) {
                Routing::TransformPathBuilder* builder = ui.GetTransformPathBuilder();
                dlg.child("m_moveWithExtensionSegments").toggle(true);
                // Without the mode on at the start, the later check for false would prove nothing.
                ASSERT_TRUE(builder->GetExtensionSegments());
                // Copying comes before the picks, because in move mode a pick decides the option
                // at once, as the last test shows.
                dlg.child("m_moveOrCopyOption").choose(1);
                const Dialog picks = dlg.child("m_pathSelection").child("m_routingObjects");
                // The new objects go in before the first segment goes out, so the selection is
                // never empty on the way.
                for (tag_t object : objects)
                    EXPECT_TRUE(picks.pick(object)) << object;
                picks.deselect(first.segment(1));
                EXPECT_TRUE(builder->GetExtensionSegments()) << "copying leaves the mode alone";
                dlg.child("m_moveOrCopyOption").choose(0);
                EXPECT_EQ(ui.GetMoveWithExtensionSegments()->ask_sensitivity(), c.offered);
                // The toggle keeps the user's value even where it is insensitive. For the fold
                // case the three checks read false, true, false: sensitivity, value, builder mode.
                EXPECT_TRUE(ui.GetMoveWithExtensionSegments()->ask_value());
                EXPECT_EQ(builder->GetExtensionSegments(), c.offered);
            });
            host.reset();
        }
    }
}

// With the toggle on, the builder takes extension segments along; a pick that makes the selection
// two paths first takes the move back, then the option goes insensitive and the builder's
// extension mode off.
TEST_F(TransformPathExtensionSegments, APickOfAnotherPathTakesTheMoveBackAndSwitchesExtensionOff) {
    const hostsim::Path path = straight();
    const hostsim::Path other =
        host.model().linearPath({{0, 50, 0}, {100, 50, 0}, {200, 50, 0}, {300, 50, 0}});
    host.user().answer(0); // Cancel: discard the changes
    run({path.segment(1)}, [&](Dialog& dlg, TransformPathUI& ui) {
        Routing::TransformPathBuilder* builder = ui.GetTransformPathBuilder();
        ASSERT_TRUE(ui.GetMoveWithExtensionSegments()->ask_sensitivity());
        dlg.child("m_moveWithExtensionSegments").toggle(true);
        EXPECT_TRUE(builder->GetExtensionSegments());

        // The drag takes a position, not an offset, so the base is read first and the 20 along Z
        // added to it.
        const Point3 base = builder->GetTransform()->AskBaseOrigin();
        dlg.child("m_transform")
            .child("orientation")
            .drag(UICOMP_MANIP_MOVE_DRAG, 0, base + Math::Vector3{0, 0, 20});
        // Control point 0 belongs to segment 0 alone, which was not picked; its move to z = 20
        // shows the extension at work.
        EXPECT_EQ(host.model().position(path.controlPoint(0)), (Point3{0, 0, 20})) << "taken along";

        dlg.child("m_pathSelection").child("m_routingObjects").pick(other.segment(1));
        // Points 0 and 3 lie outside the picked segment, so their return to z = 0 shows that the
        // move was undone for the segments taken along as well.
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(host.model().position(path.controlPoint(i)),
                      (Point3{100.0 * static_cast<double>(i), 0, 0}))
                << "moved back, point " << i;
        EXPECT_FALSE(ui.GetMoveWithExtensionSegments()->ask_sensitivity());
        EXPECT_FALSE(builder->GetExtensionSegments());
    });
}

} // namespace
