// The stock offset point component, as the Stock Offset Point dialog's point block and as a row
// made by its factories: the point each method makes or takes and the method recorded on it,
// drags, focus, handles and extensions.
#include "StockOffsetPointFixture.hpp"

#include "expr/Expression.hpp"
#include "geom/Construction.hpp"
#include "journal/JAM.hpp"

#include <optional>

using namespace Velt;
using Math::Point3;
using Math::Vector3;
using RoutingUI::StockOffsetPointComp;
using RoutingUI::StockOffsetPointCompFactory;

namespace {

// Gives the tests two ways to reach a component. withComponent opens the whole dialog, so what the
// builder is told can be checked too. row makes a component on its own through the factory, for
// tests that need an init object or call the component's methods directly.
struct StockOffsetPointComponent : StockOffsetPointHost {
    // Opens the dialog with the object selected and lets the script act on the component.
    void withComponent(tag_t selected,
                       const std::function<void(hostsim::Dialog&, StockOffsetPointComp&)>& act) {
        // run is called with its defaults, so the dialog starts without an init object and is left
        // by Cancel.
        run([&](hostsim::Dialog& dialog) {
            // A failed assertion here leaves just this lambda, not the test that called
            // withComponent. The script is then skipped, and a caller has to notice from its own
            // variables that nothing ran.
            ASSERT_TRUE(dialog.child("m_pointSelection").pick(selected));
            // The name m_pointTool occurs at two levels: in the dialog it is the whole component,
            // and inside the component it is the point block. Scripts given this tool therefore
            // ask it for m_pointTool again to reach the block.
            hostsim::Dialog tool = dialog.child("m_pointTool");
            act(tool, component(dialog));
        });
    }
    // A component made by the factory, configured as the framework configures a block.
    StockOffsetPointComp* row(int method, const char* expression, tag_t initObject) {
        // The caller hands the row back with host.framework().end when it is done. The customer
        // default is applied after the factory has stored the expression, so a row also shows that
        // the expression passed in survives that step.
        StockOffsetPointComp* made = StockOffsetPointCompFactory::Create(method, expression, initObject);
        made->set_default_configuration();
        made->set_data_from_customer_default();
        return made;
    }
    tag_t expression(const char* text) {
        tag_t made = NULL_TAG;
        // EXPECT is used because ASSERT returns without a value and would not compile in a
        // function that returns a tag.
        EXPECT_EQ(JAM::GetInterface<JAM::ExpressionCollectionInterface>("ExpressionCollection")
                      ->CreateExpression(host.model().workPart(), text, &made),
                  0);
        return made;
    }
    static void expectVector(const Vector3& v, const Vector3& expected) {
        EXPECT_NEAR(v.x, expected.x, 1e-9);
        EXPECT_NEAR(v.y, expected.y, 1e-9);
        EXPECT_NEAR(v.z, expected.z, 1e-9);
    }
};

} // namespace

// Every case opens a new dialog with its point selected, lets act work on the component, and then
// compares the held point's tag, place and mark, the number of offset points created and the
// messages. Offsets are 5 long, from the fixture's default expression, so an expected position is
// the base plus 5 along the direction in use.
TEST_F(StockOffsetPointComponent, EachMethodMakesOrTakesItsPointAndMarksOnlyWhatItMade) {
    const tag_t face = host.geometry().planarFace({0, 0, 0}, {0, 0, 1}, host.model().workPart());
    // Made without naming the work part, unlike face. It carries the source of the extracted point
    // below, which reaches the work part through a transform.
    const tag_t sourceFace = host.geometry().planarFace({0, 0, 0}, {0, 0, 1});
    const hostsim::Path path = host.model().linearPath({{100, 0, 0}, {150, 0, 0}});
    const tag_t curve = host.geometry().line({0, 50, 0}, {40, 50, 0}, host.model().workPart());
    struct Case {
        const char* name;
        // Acts on the component of the dialog with the point selected; answers the point the
        // component should then hold (null: a point it made).
        std::function<tag_t(StockOffsetPointComponent&, hostsim::Dialog&)> act;
        // Picked in the dialog's own selection before act runs, so it is the base that the method
        // 1 cases offset from.
        tag_t selected;
        Point3 position;
        // Empty means the held point must carry no method attribute. The loop then also requires
        // that no attribute was written to any object during the case.
        std::optional<int> method;
        // Counts the CreateOffsetPoint calls over the whole case, including those for points that
        // a later step of the script replaces.
        std::size_t offsets;
        const char* message;
    };
    const tag_t seed = host.model().point({10, 0, 0});
    const tag_t onControlPoint = host.model().point({150, 0, 0}, path.end());
    const Case cases[] = {
        {"a picked point",
         [](StockOffsetPointComponent& f, hostsim::Dialog& tool) {
             // No method is chosen here, so the component stays at method 0. It must hold the very
             // point that was picked, marked 0, and not a copy at the same place.
             const tag_t other = f.host.model().point({3, 4, 0});
             EXPECT_TRUE(tool.child("m_pointTool").pick(other));
             return other;
         },
         seed,
         {3, 4, 0},
         0,
         0,
         nullptr},
        {"along a direction",
         [](StockOffsetPointComponent&, hostsim::Dialog& tool) {
             // Choosing the method creates nothing while there is no direction. The typed vector
             // then brings the single creation: (10, 0, 0) plus 5 along Y gives (10, 5, 0).
             tool.child("m_pointMethod").choose(1);
             tool.child("m_vectorTool").typeVector({0, 0, 0}, {0, 1, 0});
             return tag_t{NULL_TAG};
         },
         seed,
         {10, 5, 0},
         1,
         1,
         nullptr},
        {"along a direction from a control point",
         [&](StockOffsetPointComponent&, hostsim::Dialog& tool) {
             // The same steps as in the case before, but from a control point. The component keeps
             // the control point itself at (100, 0, 0), creates no offset and writes no mark, even
             // though a direction and an expression are present.
             tool.child("m_pointMethod").choose(1);
             tool.child("m_vectorTool").typeVector({0, 0, 0}, {0, 1, 0});
             return path.start();
         },
         path.start(),
         {100, 0, 0},
         std::nullopt,
         0,
         nullptr},
        {"along a direction from a point on a control point",
         [&](StockOffsetPointComponent&, hostsim::Dialog& tool) {
             // A point tied to a control point is treated like the control point: it stays where
             // it is, at (150, 0, 0), with nothing created or marked.
             tool.child("m_pointMethod").choose(1);
             tool.child("m_vectorTool").typeVector({0, 0, 0}, {0, 1, 0});
             return onControlPoint;
         },
         onControlPoint,
         {150, 0, 0},
         std::nullopt,
         0,
         nullptr},
        {"from a surface",
         [&](StockOffsetPointComponent& f, hostsim::Dialog& tool) {
             // The direction comes from the face under the picked point, since no vector is typed.
             // The normal is +Z, so (20, 20, 0) becomes (20, 20, 5), and the seed plays no part in
             // the result.
             tool.child("m_pointMethod").choose(2);
             EXPECT_TRUE(
                 tool.child("m_surfacePointTool")
                     .pick(f.host.geometry().pointOnFace(face, {20, 20, 0}, f.host.model().workPart())));
             return tag_t{NULL_TAG};
         },
         seed,
         {20, 20, 5},
         2,
         1,
         nullptr},
        {"from an extracted point",
         [&](StockOffsetPointComponent& f, hostsim::Dialog& tool) {
             const tag_t source = f.host.geometry().pointOnFace(sourceFace, {0, 0, 0});
             // The turn has to be applied to the source face's normal as well as to the point. The
             // rows take (0, 0, 1) to (0, -1, 0) and the translation takes the origin to (0, 0,
             // 30), so 5 along the turned normal ends at (0, -5, 30). An unturned normal would
             // give (0, 0, 35).
             Math::Transform turn;
             turn.rotation = Math::Matrix3::FromRows({1, 0, 0}, {0, 0, -1}, {0, 1, 0});
             turn.translation = {0, 0, 30};
             tool.child("m_pointMethod").choose(2);
             EXPECT_TRUE(
                 tool.child("m_surfacePointTool")
                     .pick(f.host.geometry().extractedPoint(source, turn, f.host.model().workPart())));
             return tag_t{NULL_TAG};
         },
         seed,
         {0, -5, 30},
         2,
         1,
         nullptr},
        {"from a smart point, along the offset vector",
         [&](StockOffsetPointComponent& f, hostsim::Dialog& tool) {
             // A point on a curve brings no face normal, so the vector typed under method 1 is
             // what method 2 falls back on. That detour costs one creation from the seed, at (5,
             // 0, 0). The second goes from (20, 50, 0) to (15, 50, 0), which is why two are
             // expected.
             tool.child("m_pointMethod").choose(1);
             tool.child("m_vectorTool").typeVector({0, 0, 0}, {-1, 0, 0});
             tool.child("m_pointMethod").choose(2);
             EXPECT_TRUE(
                 tool.child("m_surfacePointTool")
                     .pick(f.host.geometry().pointOnCurve(curve, {20, 50, 0}, f.host.model().workPart())));
             return tag_t{NULL_TAG};
         },
         seed,
         {15, 50, 0},
         2,
         2,
         nullptr},
        {"from a point snapped on a face",
         [&](StockOffsetPointComponent&, hostsim::Dialog& tool) {
             tool.child("m_pointMethod").choose(2);
             hostsim::Dialog surface = tool.child("m_surfacePointTool");
             // The typed coordinates alone name no face. The snap made just before them supplies
             // it, and with it the normal that lifts (7, 7, 0) to (7, 7, 5).
             EXPECT_TRUE(surface.snapCursor({7, 7, 0}, INFER_PT_POINT_ON_FACE, face));
             surface.typePoint({7, 7, 0});
             return tag_t{NULL_TAG};
         },
         seed,
         {7, 7, 5},
         2,
         1,
         nullptr},
        {"from a surface without a direction",
         [&](StockOffsetPointComponent&, hostsim::Dialog& tool) {
             // With neither a face, a snap nor an earlier vector there is no direction to use. The
             // component still holds a point where the user typed it, unmarked, and the user gets
             // one message.
             tool.child("m_pointMethod").choose(2);
             tool.child("m_surfacePointTool").typePoint({8, 8, 8});
             return tag_t{NULL_TAG};
         },
         seed,
         {8, 8, 8},
         std::nullopt,
         0,
         "Unable to infer offset direction from surface."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The journal is emptied for each case, so the counts below belong to that case alone. The
        // shown messages are not cleared, so their number is noted and the difference compared.
        host.journal().clear();
        const std::size_t messagesBefore = host.messages().shown().size();
        tag_t held = NULL_TAG, expected = NULL_TAG;
        withComponent(c.selected, [&](hostsim::Dialog& tool, StockOffsetPointComp& comp) {
            expected = c.act(*this, tool);
            held = comp.AskPointTag();
            EXPECT_EQ(lastPointSent(), held) << "the builder is told the component's point";
        });
        // Also catches a selection that failed inside withComponent: the script did not run then,
        // and held is still null.
        ASSERT_NE(held, NULL_TAG);
        // A point the component made has a tag that cannot be known beforehand, so a null here
        // leaves the position, the mark and the creation count to identify it.
        if (expected != NULL_TAG) {
            EXPECT_EQ(held, expected);
        }
        expectAt(held, c.position);
        EXPECT_EQ(method(held), c.method);
        EXPECT_EQ(host.journal().count("PointCollection", "CreateOffsetPoint"), c.offsets);
        if (!c.method) {
            // Reading the method from the held point would miss a mark written to another object,
            // such as the selected point. Counting the attribute calls covers those as well.
            EXPECT_EQ(host.journal().count("ZKObject", "SetIntegerUserAttribute"), 0u) << "nothing is marked";
        }
        const std::vector<std::string> shown = host.messages().shown();
        if (c.message) {
            ASSERT_EQ(shown.size(), messagesBefore + 1);
            EXPECT_EQ(shown.back(), c.message);
        } else {
            EXPECT_EQ(shown.size(), messagesBefore);
        }
    }
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

// Application 84 is the one without offsets, and 83 stands for the others. The options are made
// unavailable, not removed, so there are three in both and the option's index can go on serving as
// the method number.
TEST_F(StockOffsetPointComponent, InTheApplicationWithoutOffsetsOnlySpecifyPointsIsOffered) {
    for (const int application : {84, 83}) {
        SCOPED_TRACE(application);
        host.navigator().setApplication(application);
        const tag_t seed = host.model().point({1, 0, 0});
        withComponent(seed, [&](hostsim::Dialog& tool, StockOffsetPointComp& comp) {
            const UICOMP_enum& methods = *comp.GetPointMethodBlock();
            ASSERT_EQ(methods.ask_num_options(), 3);
            EXPECT_EQ(methods.ask_option(0).str(), "Specify Points");
            EXPECT_EQ(methods.ask_option(1).str(), "Stock Offset Points");
            EXPECT_EQ(methods.ask_option(2).str(), "Stock Offset Surface");
            EXPECT_TRUE(methods.is_option_available(0));
            EXPECT_EQ(methods.is_option_available(1), application != 84);
            EXPECT_EQ(methods.is_option_available(2), application != 84);
            if (application == 84) {
                // Choosing an unavailable option counts as an error in the script. It is expected
                // here, so the host's recorded script errors are taken away after the check.
                EXPECT_THROW(tool.child("m_pointMethod").choose(1), hostsim::ScriptError);
                hostsim::Host::takeScriptErrors();
            }
        });
    }
}

// Walks through the inputs in the order the component asks for them. In method 1 a missing
// direction comes before an invalid expression, and the point block stays insensitive until both
// are good. In method 2 the surface point is asked for first.
TEST_F(StockOffsetPointComponent, TheFocusMovesToTheFirstMissingInput) {
    const tag_t seed = host.model().point({1, 0, 0});
    withComponent(seed, [&](hostsim::Dialog& tool, StockOffsetPointComp& comp) {
        UIFW_uifw* framework = UIFW_ask_uifw();
        EXPECT_EQ(framework->ask_focus(), comp.GetPointTool()->GetAnchor()) << "method 0: the point";
        tool.child("m_pointMethod").choose(1);
        EXPECT_EQ(framework->ask_focus(), comp.GetVectorTool()) << "method 1 without a direction";
        EXPECT_FALSE(comp.GetPointTool()->ask_sensitivity());
        // The broken text goes in while the direction is still missing. Once the vector arrives,
        // the expression is the remaining obstacle and the focus has to move there.
        tool.child("m_offsetExpression").typeText("(2+");
        tool.child("m_vectorTool").typeVector({0, 0, 0}, {1, 0, 0});
        EXPECT_EQ(framework->ask_focus(), comp.GetOffsetExpressionBlock()) << "an invalid expression";
        tool.child("m_offsetExpression").typeText("2");
        EXPECT_TRUE(comp.GetPointTool()->ask_sensitivity());
        tool.child("m_pointMethod").choose(2);
        UICOMP_point* surface = comp.GetSurfacePointTool()->GetAnchor();
        EXPECT_EQ(framework->ask_focus(), surface) << "method 2 without a surface point";
        EXPECT_EQ(surface->ask_toggle_mask(), 2048u);
        // Method 2 takes its base from the surface point, so the ordinary point block and the
        // vector are hidden. The expression stays because it still gives the length.
        EXPECT_FALSE(comp.GetPointTool()->ask_visibility());
        EXPECT_FALSE(comp.GetVectorTool()->ask_visibility());
        EXPECT_TRUE(comp.GetOffsetExpressionBlock()->ask_visibility());
    });
    EXPECT_FALSE(host.messages().all().empty()) << "the invalid expression showed the host's error";
}

// Dragging is signalled in two ways, by the drag state and by certain pick types, and both must
// have the same effect. What that effect is depends on the init object: without one the component
// gives up its point, with one it follows the dragged base and makes no offset.
TEST_F(StockOffsetPointComponent, ADragOfTheDialogsPointClearsItAndARowTakesTheDraggedBaseAsItIs) {
    const tag_t seed = host.model().point({1, 0, 0});
    for (const bool byPickType : {false, true}) {
        SCOPED_TRACE(byPickType ? "pick type 17" : "drag state");
        withComponent(seed, [&](hostsim::Dialog& tool, StockOffsetPointComp& comp) {
            hostsim::Dialog base = tool.child("m_pointTool");
            if (byPickType)
                base.setPickType(17);
            else
                base.setDragState(true);
            base.typePoint({2, 0, 0}, 1);
            EXPECT_EQ(comp.AskPointTag(), NULL_TAG) << "a component of no init object lets go of its point";
        });
    }

    const tag_t init = host.model().point({0, 0, 0});
    StockOffsetPointComp* comp = row(1, "5", init);
    hostsim::Dialog tool(*comp);
    tool.child("m_vectorTool").typeVector({0, 0, 0}, {0, 0, 1});
    hostsim::Dialog base = tool.child("m_pointTool");
    // The first typed point completes the inputs: (4, 0, 0) plus 5 along Z gives (4, 0, 5). This
    // is the one creation counted further down.
    base.typePoint({4, 0, 0});
    const tag_t offset = comp->AskPointTag();
    expectAt(offset, {4, 0, 5});
    base.setDragState(true);
    base.typePoint({6, 0, 0}, 1);
    EXPECT_TRUE(comp->IsDragEvent());
    expectAt(comp->AskPointTag(), {6, 0, 0});
    // During a drag the component answers with the block's own point, so repeated moves do not
    // leave a trail of offset points in the part.
    EXPECT_EQ(comp->AskPointTag(), comp->GetPointTool()->GetAnchor()->ask_point_tag())
        << "no offset while dragged";
    // The journal was not cleared in this test, so the count of one also covers the two dialogs
    // above: neither of them made an offset.
    EXPECT_EQ(host.journal().count("PointCollection", "CreateOffsetPoint"), 1u);
    EXPECT_FALSE(method(comp->AskPointTag()).has_value());
    // The drag state is switched off first, so that a drag reported in the loop can come from the
    // pick type alone. Pick type 0 afterwards shows that the report ends with it.
    base.setDragState(false);
    for (const int type : {32, 21, 16}) {
        SCOPED_TRACE(type);
        base.setPickType(type);
        EXPECT_TRUE(comp->IsDragEvent());
    }
    base.setPickType(0);
    EXPECT_FALSE(comp->IsDragEvent());
    host.framework().end(comp);
}

// Handles need three things together: an init object on the row, extensions switched on, and a
// direction. The test adds them step by step, then changes the direction and the values, and ends
// with a row that lacks the init object.
TEST_F(StockOffsetPointComponent, ExtensionHandlesFollowTheirExpressionsAndTheExtensionDirection) {
    const tag_t init = host.model().point({10, 0, 0});
    StockOffsetPointComp* comp = row(0, "5", init);
    comp->LoadPoint(0, init, NULL_TAG, nullptr);
    const tag_t along = host.geometry().direction({0, 0, 0}, {1, 0, 0});
    comp->CreateExtensionHandles(along, expression("7"), NULL_TAG);
    EXPECT_FALSE(comp->GetForwardExtensionValue()->ask_has_handle()) << "not without extensions";
    comp->SetUseExtensions(true);
    // Switching extensions on is followed by an explicit validation, after which the extension
    // vector can be seen. The value blocks remain insensitive until a direction has been given.
    comp->ValidateSensitivity();
    EXPECT_TRUE(comp->GetExtVectorTool()->ask_visibility()) << "a point to extend";
    EXPECT_FALSE(comp->GetForwardExtensionValue()->ask_sensitivity()) << "no extension direction yet";
    // The same call as before now takes effect. The null third argument stands for the back
    // extension's expression, so that handle is created with the value 0 and an observer without
    // an expression.
    comp->CreateExtensionHandles(along, expression("7"), NULL_TAG);
    UICOMP_linear_dim* forward = comp->GetForwardExtensionValue();
    UICOMP_linear_dim* back = comp->GetBackExtensionValue();
    ASSERT_TRUE(forward->ask_has_handle());
    ASSERT_TRUE(back->ask_has_handle());
    expectVector(forward->ask_orientation(), {1, 0, 0});
    expectVector(back->ask_orientation(), {-1, 0, 0});
    EXPECT_DOUBLE_EQ(forward->ask_value(), 7.0);
    EXPECT_DOUBLE_EQ(back->ask_value(), 0.0);
    EXPECT_DOUBLE_EQ(comp->AskForwardExtension(), 7.0);
    EXPECT_EQ(back->ask_expression_observer()->AskExpression(), NULL_TAG);
    EXPECT_TRUE(comp->GetExtensionHandlesCreated());
    EXPECT_TRUE(forward->ask_visibility() && back->ask_visibility());
    EXPECT_TRUE(forward->ask_expression_observer()->GetJournalEachExpEdit()) << "journaling is restored";
    // Creating the handles does not count as a user's change, so no event is waiting. That makes
    // the event after the typed vector below a sure sign of the vector itself.
    EXPECT_FALSE(comp->TakeExtensionEvent());

    hostsim::Dialog tool(*comp);
    // A new direction turns both handles, the back one to the opposite side, while the 7 typed
    // before stays. The change leaves one event, and asking for it uses it up.
    tool.child("m_extVectorTool").typeVector({0, 0, 0}, {0, 1, 0});
    expectVector(forward->ask_orientation(), {0, 1, 0});
    expectVector(back->ask_orientation(), {0, -1, 0});
    EXPECT_DOUBLE_EQ(forward->ask_value(), 7.0) << "values are kept";
    EXPECT_TRUE(comp->TakeExtensionEvent());
    EXPECT_FALSE(comp->TakeExtensionEvent()) << "once";

    // The limit is asked from the routing library, so the cases stay on their own side of it
    // whatever its size.
    const double tol = ROUTE_ask_length_tolerance();
    struct Case {
        const char* name;
        double typed;
        double kept;
    };
    // A value is reset to 0 when it lies below minus the tolerance. Anything above that is kept
    // exactly, so minus half the tolerance stays slightly negative and is not rounded to 0.
    const Case cases[] = {
        {"below the negative tolerance", -2 * tol, 0.0},
        {"between the negative tolerance and 0", -tol / 2, -tol / 2},
        {"positive", 3.0, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tool.child("m_forwardExtensionValue").type(c.typed);
        EXPECT_DOUBLE_EQ(forward->ask_value(), c.kept);
        EXPECT_TRUE(comp->TakeExtensionEvent());
        tool.child("m_backExtensionValue").type(c.typed);
        EXPECT_DOUBLE_EQ(back->ask_value(), c.kept);
    }
    host.framework().end(comp);

    // Extensions are on and a direction is given, exactly as above. The missing init object is the
    // one difference, and it is enough to prevent the handles.
    StockOffsetPointComp* blank = row(0, "5", NULL_TAG);
    blank->SetUseExtensions(true);
    blank->CreateExtensionHandles(along, NULL_TAG, NULL_TAG);
    EXPECT_FALSE(blank->GetExtensionHandlesCreated()) << "only a row given an init object";
    host.framework().end(blank);
}

TEST_F(StockOffsetPointComponent, AMissingExtensionObserverIsAssertedOnlyAtACheckingLevel) {
    const tag_t along = host.geometry().direction({0, 0, 0}, {0, 0, 1});
    for (const int level : {1, 0}) {
        SCOPED_TRACE(level);
        StockOffsetPointComp* comp = row(0, "5", host.model().point({0, 0, 0}));
        comp->SetUseExtensions(true);
        // The observer is removed before the checking level is raised, so just the call under test
        // runs with a missing observer at that level.
        hostsim::Dialog(*comp).child("m_forwardExtensionValue").dropExpressionObserver();
        host.setCheckingLevel(level);
        if (level > 0) {
            try {
                comp->CreateExtensionHandles(along, NULL_TAG, NULL_TAG);
                ADD_FAILURE() << "no assertion";
            } catch (const Error::Exception& e) {
                EXPECT_EQ(e.Message(), "Unexpected or missing linear dim observer for forward extension.");
            }
        } else {
            // Without checking, the missing forward observer must not stop the rest: the forward
            // handle still appears and the back one gets its value 2 from its expression. The
            // forward extension reads 0 because nothing is there to supply a value.
            comp->CreateExtensionHandles(along, NULL_TAG, expression("2"));
            EXPECT_TRUE(comp->GetForwardExtensionValue()->ask_has_handle());
            EXPECT_DOUBLE_EQ(comp->GetBackExtensionValue()->ask_value(), 2.0) << "the back extension is made";
            EXPECT_DOUBLE_EQ(comp->AskForwardExtension(), 0.0) << "no observer, no value";
        }
        // The level is put back before the row is ended, so closing it and the next round's setup
        // run unchecked in both rounds.
        host.setCheckingLevel(0);
        host.framework().end(comp);
    }
}

TEST_F(StockOffsetPointComponent, BlankHandleSetsTheActiveBlocksHandleMaskWhileDragHandlesAreEnabled) {
    StockOffsetPointComp* comp = row(0, "5", host.model().point({0, 0, 0}));
    UICOMP_smartcs* active = comp->AskActivePointBlock();
    // At method 0 the active block is the ordinary point block, so the masks read below are those
    // of the block that BlankHandle works on.
    ASSERT_EQ(active, comp->GetPointTool());
    comp->BlankHandle(false);
    EXPECT_EQ(active->GetHandleOptionMask(), 0xFFFFFFFFu);
    EXPECT_FALSE(comp->GetHandleBlanked());
    comp->BlankHandle(true);
    EXPECT_EQ(active->GetHandleOptionMask(), 4092u);
    EXPECT_TRUE(comp->GetHandleBlanked());
    // Blanking works through the option mask. The visibility of handles 0 and 1 is kept separately
    // and stays on, so it cannot be used to tell whether a handle is blanked.
    EXPECT_TRUE(active->GetHandleVisibility(0) && active->GetHandleVisibility(1));
    // Unblanking is a request that is ignored while drag handles are disabled: both the mask and
    // the blanked flag keep their earlier state.
    comp->SetEnableDragHandles(false);
    comp->BlankHandle(false);
    EXPECT_EQ(active->GetHandleOptionMask(), 4092u) << "disabled drag handles stay blanked";
    EXPECT_TRUE(comp->GetHandleBlanked());
    host.framework().end(comp);
}

// A copy takes over the method, the expression and the vector, but not the point, so a new row
// starts with the source's settings and waits for its own base. A null source gives a plain
// component at method 0.
TEST_F(StockOffsetPointComponent, FactoriesLoadAMethodAndExpressionOrCopyASource) {
    StockOffsetPointComp* source = row(1, "12", NULL_TAG);
    EXPECT_EQ(source->GetPointMethod(), 1);
    EXPECT_EQ(source->GetOffsetExpression().str(), "12") << "the customer default does not replace it";
    EXPECT_EQ(source->AskPointTag(), NULL_TAG);
    hostsim::Dialog(*source).child("m_vectorTool").typeVector({0, 0, 0}, {0, 1, 0});
    // The source is given a point on purpose. Without it, the null found in the copy would not
    // show that the point was left out.
    source->GetPointTool()->GetAnchor()->set_point_tag(host.model().point({1, 1, 1}));
    StockOffsetPointComp* copy = StockOffsetPointCompFactory::Create(source, NULL_TAG);
    EXPECT_EQ(copy->GetPointMethod(), 1);
    EXPECT_EQ(copy->GetOffsetExpression().str(), "12");
    Math::Vector3 vector;
    ASSERT_NE(copy->GetVectorTool()->ask_vector(&vector), 0);
    expectVector(vector, {0, 1, 0});
    EXPECT_EQ(copy->GetPointTool()->GetAnchor()->ask_point_tag(), NULL_TAG) << "not the source's point";
    StockOffsetPointComp* blank = StockOffsetPointCompFactory::Create(nullptr, NULL_TAG);
    EXPECT_EQ(blank->GetPointMethod(), 0);
    for (StockOffsetPointComp* made : {source, copy, blank})
        host.framework().end(made);
}

TEST_F(StockOffsetPointComponent, ADeletedPointIsLetGoOf) {
    const tag_t point = host.model().point({5, 5, 5});
    StockOffsetPointComp* comp = row(0, "5", NULL_TAG);
    comp->LoadPoint(0, point, NULL_TAG, nullptr);
    ASSERT_EQ(comp->AskPointTag(), point);
    // The deletion goes through the object manager and not through the component, which has to
    // find out for itself that its point has gone. The holder and the anchor must be cleared too,
    // or a dead tag would live on in them.
    OM::DeleteObject(OM::ObjectOfTag(point));
    EXPECT_EQ(comp->AskPointTag(), NULL_TAG);
    EXPECT_EQ(comp->GetPointHolder(), NULL_TAG);
    EXPECT_EQ(comp->GetPointTool()->GetAnchor()->ask_point_tag(), NULL_TAG)
        << "the anchor shows it no longer";
    // Starts away from the origin, so the zeros checked next prove that AskPointPosition wrote to
    // it even with no point.
    Point3 position{1, 1, 1};
    comp->AskPointPosition(&position);
    expectVector({position.x, position.y, position.z}, {0, 0, 0});
    host.framework().end(comp);
}

// The refusal depends on the method: the same control point is accepted at method 0 and refused at
// method 1. An ordinary point still passes at method 1, which shows that the filter turns away
// certain kinds of object and not all picks.
TEST_F(StockOffsetPointComponent, InTheOffsetMethodsThePointPickRefusesControlPointsAndSegments) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {50, 0, 0}});
    const tag_t seed = host.model().point({1, 0, 0});
    withComponent(seed, [&](hostsim::Dialog& tool, StockOffsetPointComp& comp) {
        hostsim::Dialog base = tool.child("m_pointTool");
        UIFW_ask_uifw()->set_focus(comp.GetPointTool()->GetAnchor());
        EXPECT_TRUE(base.offer(path.start())) << "method 0 takes a control point";
        tool.child("m_pointMethod").choose(1);
        tool.child("m_vectorTool").typeVector({0, 0, 0}, {0, 1, 0});
        // Choosing the method and typing the vector can move the focus, so it is put back on the
        // anchor to make the offers under the same condition as before.
        UIFW_ask_uifw()->set_focus(comp.GetPointTool()->GetAnchor());
        EXPECT_FALSE(base.offer(path.start()));
        EXPECT_FALSE(base.offer(path.segment(0)));
        EXPECT_TRUE(base.offer(host.model().point({9, 9, 0})));
    });
}

// Each point is loaded at method 0, as it is. Switching to method 1 then looks up the base, the
// expression and the direction it was made from, and rebuilds an offset out of them. Since the row
// starts with "5", a "6" or "8" afterwards must have come from the point.
TEST_F(StockOffsetPointComponent, ChangingTheMethodReadsHowThePointWasMade) {
    const tag_t up = host.geometry().direction({0, 0, 0}, {0, 0, 1});
    const tag_t across = host.geometry().direction({0, 0, 0}, {0, 1, 0});
    const tag_t routeBase = host.model().point({0, 0, 0});
    const tag_t stockBase = host.model().point({20, 0, 0});
    const tag_t routeOffset =
        host.geometry().routeOffsetPoint({0, 0, 6}, routeBase, up, "6", host.model().workPart());
    // The point lies where its definition puts it, (20, 0, 0) plus 8 along Y. The offset made
    // again from that definition must therefore land on (20, 8, 0).
    const tag_t stockPoint = host.model().point({20, 8, 0});
    host.model().stockOffsetPoint(stockPoint, stockBase, across, "8");
    const tag_t plain = host.model().point({40, 0, 0});
    struct Case {
        const char* name;
        tag_t loaded;
        // What the point block shows after the switch. For a point with no offset behind it, this
        // is the loaded point itself.
        tag_t base;
        const char* expression;
        std::optional<Point3> made; // the offset point the component then makes, if any
    };
    const Case cases[] = {
        {"a route offset point", routeOffset, routeBase, "6", Point3{0, 0, 6}},
        {"a point of a stock offset", stockPoint, stockBase, "8", Point3{20, 8, 0}},
        {"a plain point", plain, plain, "5", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.journal().clear();
        StockOffsetPointComp* comp = row(0, "5", NULL_TAG);
        comp->LoadPoint(0, c.loaded, NULL_TAG, nullptr);
        hostsim::Dialog(*comp).child("m_pointMethod").choose(1);
        EXPECT_EQ(comp->GetPointTool()->GetAnchor()->ask_point_tag(), c.base);
        EXPECT_EQ(comp->GetOffsetExpression().str(), c.expression);
        EXPECT_EQ(comp->GetIsModified(), true);
        EXPECT_TRUE(comp->GetEnableDragHandlesFlag());
        if (c.made) {
            // The rebuilt offset has the loaded point's position but is a new object, marked 1.
            // The loaded point is not reused.
            EXPECT_NE(comp->AskPointTag(), c.loaded);
            expectAt(comp->AskPointTag(), *c.made);
            EXPECT_EQ(method(comp->AskPointTag()), 1);
        } else {
            EXPECT_EQ(comp->AskPointTag(), c.loaded) << "no direction: nothing is made";
            EXPECT_EQ(host.journal().count("PointCollection", "CreateOffsetPoint"), 0u);
        }
        host.framework().end(comp);
    }
    EXPECT_EQ(host.memory().outstanding(), 0u) << "the route offset's expression text is freed";
}

// The notices are sent by hand, so the order can be controlled. What a notice does depends on
// three things: whether anything has the focus, whether the handle is blanked already, and whether
// drag handles are enabled.
TEST_F(StockOffsetPointComponent, FocusNoticesOfAPointBlockBlankAndUnblankItsHandle) {
    const tag_t point = host.model().point({0, 0, 0});
    StockOffsetPointComp* comp = row(0, "5", point);
    comp->LoadPoint(0, point, NULL_TAG, nullptr);
    UICOMP_smartcs* block = comp->GetPointTool();
    UICOMP_point* anchor = block->GetAnchor();
    UIFW_uifw* framework = UIFW_ask_uifw();
    ASSERT_TRUE(comp->GetHandleBlanked()) << "blanked from the start";

    // With no focus at all, the first notice just moves the focus to the anchor and leaves the
    // handle blanked. It takes a second, identical notice to show the handle.
    framework->set_focus(nullptr);
    comp->focus_notify(block, true);
    EXPECT_EQ(framework->ask_focus(), anchor) << "nothing in focus: the active point takes it";
    EXPECT_TRUE(comp->GetHandleBlanked());

    comp->focus_notify(block, true);
    EXPECT_FALSE(comp->GetHandleBlanked()) << "a point block in focus: the handle is shown";
    EXPECT_EQ(block->GetHandleOptionMask(), 0xFFFFFFFFu);

    comp->focus_notify(block, true);
    EXPECT_FALSE(comp->GetHandleBlanked()) << "already shown: no notice is taken";

    comp->focus_notify(block, false);
    EXPECT_TRUE(comp->GetHandleBlanked()) << "losing the focus to a point block blanks it again";
    EXPECT_EQ(block->GetHandleOptionMask(), 4092u);
    EXPECT_EQ(framework->ask_focus(), anchor);

    comp->focus_notify(comp->GetVectorTool(), true);
    EXPECT_TRUE(comp->GetHandleBlanked()) << "only a point block's notice counts";
    // Disabled while the handle is blanked, so the notice that unblanked it earlier now has to
    // leave it as it is.
    comp->SetEnableDragHandles(false);
    comp->focus_notify(block, true);
    EXPECT_TRUE(comp->GetHandleBlanked()) << "not while drag handles are disabled";
    host.framework().end(comp);
}
