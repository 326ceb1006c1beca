// The alternate placements of Place Part: each positions the loaded part another way; one the
// user accepts places the part (a replacement ends the dialog instead), any other outcome brings
// the choice back to the placement solutions.
#include "PlacePartFixture.hpp"

#include "fixtures/ModelSnapshot.hpp"
#include "geom/ModlMotion.hpp"
#include "part/Assembly.hpp"
#include "routing/ComponentPlacement.hpp"
#include "routing/TransformPathBuilder.hpp"
#include "ui/blocks/ManipBlocks.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <set>

using namespace placepart;
using namespace Velt;

namespace {

struct PlacePartAlternate : PlacePartFixture {
    static int alternate(Dialog& dlg) {
        return static_cast<UICOMP_enum&>(
                   dlg.child("m_placePartOptions").child("m_alternatePlacement").component())
            .ask_value();
    }
};

enum Option { kTransform = 1, kConstraints = 2, kAbsolute = 3, kAlongCurve = 4 };

TEST_F(PlacePartAlternate, AnAcceptedAlternatePlacementPlacesThePartAndAnyOtherOutcomeGoesBackToSolutions) {
    struct Case {
        const char* name;
        int option;
        int answer;
        bool onSegment;
        bool placed;
        std::size_t loads;       // of the part, the first one included
        std::size_t occurrences; // placed
    };
    const Case cases[] = {
        {"transform accepted", kTransform, -2, false, true, 1, 1},
        {"transform cancelled", kTransform, -3, false, false, 1, 0},
        {"constraints accepted", kConstraints, COMPOS_ACCEPTED, false, true, 1, 1},
        {"constraints cancelled", kConstraints, COMPOS_CANCELLED, false, false, 1, 0},
        // The loaded component where it was dropped and the one added where the user put it.
        {"absolute accepted", kAbsolute, -2, false, true, 1, 2},
        {"absolute cancelled loads the part again", kAbsolute, -3, false, false, 2, 0},
        {"absolute refused loads the part again", kAbsolute, -4, false, false, 2, 0},
        {"along the curve accepted", kAlongCurve, -2, true, true, 1, 1},
        {"along the curve cancelled", kAlongCurve, -3, true, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.onSegment)
            dropOn("FLANGE_50", path.segment(0), {50, 0, 0});
        else
            dropOn("FLANGE_50", path.controlPoint(2), {200, 0, 0});
        const std::size_t loadsBefore = calls("LoadPart");
        const std::size_t positionedBefore = calls("SetPositionedOccurrence");
        std::set<tag_t> transformed;
        Math::Transform before, dragged;
        switch (c.option) {
        case kTransform:
            // The real dialog: the user drags the loaded component up, then confirms or cancels.
            host.user().next("Velt::RoutingUI::TransformPathUI", [&](hostsim::Dialog& transform) {
                auto* builder =
                    dynamic_cast<Routing::TransformPathBuilder*>(transform.component().GetBuilder());
                EXPECT_NE(builder, nullptr);
                if (!builder)
                    return Press::Cancel;
                transformed.insert(builder->GetObjectList().begin(), builder->GetObjectList().end());
                if (c.answer != UIFW_ACCEPTED)
                    return Press::Cancel;
                const auto* component = Geom::Find<Assy::PartOccurrence>(*transformed.begin());
                before = component->Placement();
                transform.child("m_transform")
                    .child("orientation")
                    .drag(UICOMP_MANIP_MOVE_DRAG, 0,
                          builder->GetTransform()->AskBaseOrigin() + Math::Vector3{0, 0, 25});
                dragged = component->Placement();
                return Press::Ok;
            });
            break;
        case kConstraints:
            host.placeParts().answerConstraints(c.answer);
            break;
        case kAbsolute:
            host.placeParts().answerAbsolute(c.answer);
            break;
        default:
            host.placeParts().answerAlongCurve(c.answer, 0.5);
            break;
        }
        tag_t loaded = NULL_TAG;
        run([&](Dialog& dlg) {
            loaded = OCC_ask_part_occ_of_instance(builder()->GetLoadedInstance());
            dlg.child("m_placePartOptions").child("m_alternatePlacement").choose(c.option);
            EXPECT_EQ(std::get<bool>(dlg.get("m_altPlacementUsed")), c.placed);
            EXPECT_EQ(alternate(dlg), c.placed ? c.option : 0);
            return Press::Cancel;
        });
        EXPECT_EQ(request().GetPlacedOccs().empty(), !c.placed);
        EXPECT_EQ(request().GetPlacedOccs().size(), c.occurrences);
        EXPECT_EQ(calls("LoadPart") - loadsBefore, c.loads);
        if (c.option == kTransform) {
            EXPECT_EQ(transformed, std::set<tag_t>{loaded}) << "Transform Path moves the loaded component";
            if (c.placed) {
                EXPECT_EQ(dragged.translation, (before.translation + Math::Vector3{0, 0, 25}));
                EXPECT_EQ(Geom::Find<Assy::PartOccurrence>(loaded)->Placement(), dragged)
                    << "the confirmed move stands";
            }
        }
        if (c.option == kAbsolute) {
            EXPECT_EQ(calls("SetPositionedOccurrence") - positionedBefore, c.answer == -3 ? 0u : 1u);
        }
        if (c.option == kConstraints) {
            const auto& call = host.placeParts().positioningCalls().back();
            EXPECT_EQ(call.objects, std::vector<tag_t>{loaded});
            EXPECT_TRUE(call.singleObject);
            EXPECT_FALSE(call.dynamicAllowed);
            EXPECT_TRUE(call.alwaysAllowOk);
        }
        EXPECT_FALSE(host.globalUi().special()) << "every special state ended";
    }
}

// The part loaded again after an absolute placement that was not taken replaces the one loaded
// before: once the dialog is gone, nothing of the first load is left in the model.
TEST_F(PlacePartAlternate, AnAbsolutePlacementNotTakenLeavesNothingOfTheFirstLoad) {
    for (int answer : {-3, -4}) {
        SCOPED_TRACE(answer);
        dropOn("FLANGE_50", path.controlPoint(2), {200, 0, 0});
        host.placeParts().answerAbsolute(answer);
        tag_t firstComponent = NULL_TAG, firstInstance = NULL_TAG, secondInstance = NULL_TAG;
        run([&](Dialog& dlg) {
            firstInstance = builder()->GetLoadedInstance();
            firstComponent = OCC_ask_part_occ_of_instance(firstInstance);
            dlg.child("m_placePartOptions").child("m_alternatePlacement").choose(kAbsolute);
            secondInstance = builder()->GetLoadedInstance();
            EXPECT_FALSE(host.model().exists(firstComponent)) << "unloaded before the part is loaded again";
            return Press::Cancel;
        });
        ASSERT_NE(firstInstance, NULL_TAG);
        EXPECT_NE(secondInstance, NULL_TAG) << "the part is loaded again";
        EXPECT_FALSE(host.model().exists(firstComponent));
        EXPECT_FALSE(host.model().exists(firstInstance));
        EXPECT_FALSE(host.model().exists(secondInstance));
    }
}

// An unload the host refuses after an absolute placement that was not taken does not keep the
// part from being loaded again: the load unloads the instance before it loads the part anew.
TEST_F(PlacePartAlternate, AnAbsolutePlacementNotTakenLoadsThePartAgainAfterARefusedUnload) {
    host.placeParts().answerAbsolute(-3);
    tag_t firstInstance = NULL_TAG, secondInstance = NULL_TAG;
    const std::size_t loadsBefore = calls("LoadPart");
    run([&](Dialog& dlg) {
        firstInstance = builder()->GetLoadedInstance();
        host.failures().failNext("Routing.PlacePartBuilder.UnloadPart", 77);
        dlg.child("m_placePartOptions").child("m_alternatePlacement").choose(kAbsolute);
        secondInstance = builder()->GetLoadedInstance();
        EXPECT_EQ(alternate(dlg), 0);
        EXPECT_TRUE(dlg.okay());
        return Press::Cancel;
    });
    EXPECT_EQ(calls("UnloadPart"), 2u) << "refused, then done by the load";
    EXPECT_EQ(calls("LoadPart") - loadsBefore, 2u) << "loaded again";
    ASSERT_NE(secondInstance, NULL_TAG);
    EXPECT_NE(secondInstance, firstInstance);
    EXPECT_FALSE(host.model().exists(firstInstance));
    EXPECT_FALSE(host.model().exists(secondInstance));
}

TEST_F(PlacePartAlternate, AnAcceptedAlternatePlacementInAReplacementEndsTheDialog) {
    request().SetReplace(true);
    host.placeParts().answerConstraints(COMPOS_ACCEPTED);
    const int answer = run([&](Dialog& dlg) {
        EXPECT_TRUE(dlg.child("m_placePartOptions").child("m_lockEngagement").component().ask_visibility() ==
                    false);
        EXPECT_TRUE(dlg.component().ask_ui_options()->GetHideApply()) << "a replacement has no Apply";
        dlg.child("m_placePartOptions").child("m_alternatePlacement").choose(kConstraints);
        return Press::Cancel;
    });
    EXPECT_EQ(answer, UIFW_ACCEPTED) << "finished as with OK";
    EXPECT_EQ(request().GetPlacedOccs().size(), 1u);
}

} // namespace

namespace {

// Whatever an absolute placement that was not taken made or loaded is accounted for: Cancel
// leaves the model as it was before the dialog, OK leaves exactly what was placed (the part
// loaded again, and the component a refused placement positioned and told the builder of).
TEST_F(PlacePartAlternate, AnAbsolutePlacementNotTakenLeavesNoStrayComponent) {
    struct Case {
        const char* name;
        int answer;
        Press end;
        std::size_t placed;
    };
    const Case cases[] = {
        {"cancelled, then Cancel", -3, Press::Cancel, 0},
        {"refused, then Cancel", -4, Press::Cancel, 0},
        {"cancelled, then OK", -3, Press::Ok, 1},
        {"refused, then OK", -4, Press::Ok, 2},
    };
    placeWithOk(); // the part file is loaded once per session: the model's from here on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dropOn("FLANGE_50", path.controlPoint(2), {200, 0, 0});
        host.placeParts().answerAbsolute(c.answer, {{}, {0, 0, 300}});
        const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
        tag_t part = NULL_TAG;
        std::set<tag_t> standing;
        run([&](Dialog& dlg) {
            part = builder()->GetLoadedPart();
            standing = componentsOf(part);
            standing.erase(OCC_ask_part_occ_of_instance(builder()->GetLoadedInstance()));
            dlg.child("m_placePartOptions").child("m_alternatePlacement").choose(kAbsolute);
            return c.end;
        });
        const auto& placedOccs = request().GetPlacedOccs();
        EXPECT_EQ(placedOccs.size(), c.placed);
        if (c.end == Press::Cancel) {
            EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
        } else {
            std::set<tag_t> expected = standing;
            for (tag_t occ : placedOccs)
                expected.insert(occ);
            EXPECT_EQ(componentsOf(part), expected) << "only what was placed is added";
            EXPECT_EQ(expected.size(), standing.size() + c.placed);
        }
    }
}

// The error of each step of the assembly-constraints placement reaches the framework recorded
// at the constraints placement's line, with the special state ended and the setup data freed.
TEST_F(PlacePartAlternate, EveryFailureOfTheAssemblyConstraintsIsRecordedAtItsLine) {
    struct Case {
        const char* name;
        std::function<void(hostsim::Host&)> script;
        int code;
    };
    const Case cases[] = {
        {"the setup data refused",
         [](hostsim::Host& h) { h.failures().failNext("COMPOS_create_setup_data", 71); }, 71},
        {"the highlight raised",
         [](hostsim::Host& h) { h.failures().raiseNext("OCC_highlight_component", 72, "no display"); }, 72},
        {"the dynamic setting raised",
         [](hostsim::Host& h) { h.failures().raiseNext("COMPOS_set_dynamic_allowed", 73, "no"); }, 73},
        {"the OK setting raised",
         [](hostsim::Host& h) { h.failures().raiseNext("COMPOS_set_always_allow_ok", 74, "no"); }, 74},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dropOn("FLANGE_50", path.controlPoint(2), {200, 0, 0});
        std::optional<int> code, line;
        run([&](Dialog& dlg) {
            c.script(host);
            try {
                dlg.child("m_placePartOptions").child("m_alternatePlacement").choose(kConstraints);
            } catch (const Error::Exception& e) {
                code = e.Code();
                line = e.Stem() == "RoutingUI_PlacePart" ? e.Line() : -1;
            }
            return Press::Cancel;
        });
        EXPECT_EQ(code, std::optional<int>(c.code));
        EXPECT_EQ(line, std::optional<int>(581));
        EXPECT_FALSE(host.globalUi().special()) << "every special state ended";
        EXPECT_EQ(host.memory().outstanding(), 0u) << "the setup data is freed";
        EXPECT_TRUE(request().GetPlacedOccs().empty());
    }
}

} // namespace

namespace {

// An options change the dialog cannot act on is told as a framework warning (flag clear) and
// moves nothing: without a loaded part the handling ends there; an along-curve placement off a
// segment or without the solution's port goes back to the placement solutions.
TEST_F(PlacePartAlternate, AnOptionsChangeThatCannotBeActedOnIsToldAndMovesNothing) {
    struct Case {
        const char* name;
        const char* part;
        bool onSegment;
        const char* emptied; // a host query scripted to answer nothing
        int option;
        const char* warning;
        int after; // the alternate placement shown afterwards
    };
    const Case cases[] = {
        {"no part loaded", "BROKEN", false, nullptr, kAbsolute, "Part is not loaded.", kAbsolute},
        {"the placement object no segment", "FLANGE_50", true, "ROUTE_is_segment", kAlongCurve,
         "Part is not located on a curve.", 0},
        {"no port of the solution", "FLANGE_50", true, "Routing::PlacementSolutionsBuilder::GetUsedPort",
         kAlongCurve, "Translation Port Not Found.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.onSegment)
            dropOn(c.part, path.segment(0), {50, 0, 0});
        else
            dropOn(c.part, path.controlPoint(2), {200, 0, 0});
        run([&](Dialog& dlg) {
            const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
            const std::size_t messages = host.messages().all().size();
            if (c.emptied)
                host.failures().emptyNext(c.emptied);
            dlg.child("m_placePartOptions").child("m_alternatePlacement").choose(c.option);
            const auto& all = host.messages().all();
            EXPECT_EQ(all.size(), messages + 1);
            if (all.size() == messages + 1) {
                EXPECT_EQ(all.back().kind, "framework warning");
                EXPECT_EQ(all.back().shown, c.warning);
                EXPECT_FALSE(all.back().flag);
            }
            EXPECT_EQ(alternate(dlg), c.after);
            EXPECT_TRUE(host.placeParts().positioningCalls().empty()) << "nothing is moved";
            EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
            return Press::Cancel;
        });
        EXPECT_TRUE(request().GetPlacedOccs().empty());
    }
}

} // namespace
