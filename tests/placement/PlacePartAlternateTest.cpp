// The alternate placements of Place Part: each positions the loaded part another way; one the
// user accepts places the part (a replacement ends the dialog instead), any other outcome brings
// the choice back to the placement solutions.
#include "PlacePartFixture.hpp"

#include "routing/ComponentPlacement.hpp"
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
        std::size_t loads; // of the part, the first one included
    };
    const Case cases[] = {
        {"transform accepted", kTransform, -2, false, true, 1},
        {"transform cancelled", kTransform, -3, false, false, 1},
        {"constraints accepted", kConstraints, COMPOS_ACCEPTED, false, true, 1},
        {"constraints cancelled", kConstraints, COMPOS_CANCELLED, false, false, 1},
        {"absolute accepted", kAbsolute, -2, false, true, 1},
        {"absolute cancelled loads the part again", kAbsolute, -3, false, false, 2},
        {"absolute refused loads the part again", kAbsolute, -4, false, false, 2},
        {"along the curve accepted", kAlongCurve, -2, true, true, 1},
        {"along the curve cancelled", kAlongCurve, -3, true, false, 1},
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
        switch (c.option) {
        case kTransform:
            host.user().standInNext("Velt::RoutingUI::TransformPathUI",
                                    [&](void* initObject, void* initData) {
                                        EXPECT_EQ(initObject, nullptr);
                                        transformed = *static_cast<std::set<tag_t>*>(initData);
                                        return c.answer;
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
        EXPECT_EQ(calls("LoadPart") - loadsBefore, c.loads);
        if (c.option == kTransform) {
            EXPECT_EQ(transformed, std::set<tag_t>{loaded}) << "Transform Path moves the loaded component";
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

TEST_F(PlacePartAlternate, AnAcceptedAlternatePlacementInAReplacementEndsTheDialog) {
    request().SetReplace(true);
    host.placeParts().answerConstraints(COMPOS_ACCEPTED);
    const int answer = run([&](Dialog& dlg) {
        EXPECT_TRUE(dlg.child("m_placePartOptions").child("m_lockEngagement").component().ask_visibility() ==
                    false);
        dlg.child("m_placePartOptions").child("m_alternatePlacement").choose(kConstraints);
        return Press::Cancel;
    });
    EXPECT_EQ(answer, 0) << "finished as with OK";
    EXPECT_EQ(request().GetPlacedOccs().size(), 1u);
}

} // namespace
