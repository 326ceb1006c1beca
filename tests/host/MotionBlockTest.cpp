// The host's motion block as a dialog holds it: the options and the blocks serving them, motions
// typed or dragged into the motion object, the owner told of each, the journalled motion
// interface and the xform the motion hands out.
#include "RoutingUI_ClassGlue.hpp"
#include "control/hostsim.hpp"
#include "geom/Geometry.hpp"
#include "geom/ModlMotion.hpp"
#include "ui/blocks/Blocks.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace Velt::RoutingUI::Testing {

// A builder that moves objects with a motion of its own.
class MotionBuilder : public JAX_BUILDER, public Modl::IMotionHolder {
public:
    const char* BuilderClassName() const override { return "MotionBuilder"; }
    // The block gets the motion it edits through this interface, so the tests can look at the same
    // object through the builder.
    Modl::ModlMotion* AskMotion() override { return motion; }
    // Made along with the builder, which the fixture creates in SetUp when its host already
    // stands.
    Modl::ModlMotion* motion = Modl::CreateMotion();
};

// The attribute list is written once and handed to both the class declaration and the
// registration, so the two can't disagree.
#define VOXA_ATTRIBUTES_MotionOwner(A, V)                                                                    \
    A(ChildBlock<UIModl::UICompModlMotion>, m_motion, Motion, 0x80000200)

VOXA_CLASS_ID(MotionOwner)
class MotionOwner : public UICOMP {
    VOXA_UI_CLASS(MotionOwner, UICOMP, "Velt::RoutingUI::Testing::MotionOwner", 0x80000201, KindUi,
                  VOXA_ATTRIBUTES_MotionOwner)
public:
    int motionChanges = 0;
    // Counts only updates for which the motion block is the source of the event. The tests read
    // the count to see whether an action was told to the owner.
    OM::UpdateResult update() override {
        if (ask_event(m_motion))
            ++motionChanges;
        return OM::UpdateResult(0);
    }

private:
    // A cast from void* neither checks nor adjusts the pointer. MotionBuilder has two bases, so
    // what arrives here must be the address of its JAX_BUILDER part.
    void implement_init(void* initObject) {
        // The builder is set before the tree is made, so that the motion block can find its motion
        // through it.
        SetBuilder(static_cast<JAX_BUILDER*>(initObject));
        create_tree(false);
    }
};

VOXA_SCHEMA("Velt::RoutingUI::Testing::MotionOwner")
VOXA_REGISTER_CLASS(MotionOwner, VOXA_ATTRIBUTES_MotionOwner)

} // namespace Velt::RoutingUI::Testing

using namespace Velt;
using Velt::RoutingUI::Testing::MotionBuilder;
using Velt::RoutingUI::Testing::MotionOwner;

namespace {

// Must be the same text as in the class declaration and the schema above, as the command is
// created by this name.
constexpr const char* kOwner = "Velt::RoutingUI::Testing::MotionOwner";
namespace Type = Modl::MotionType;

// Compared with a tolerance because a quarter turn computed from Pi / 2 leaves a cosine of about
// 6e-17 instead of zero.
void ExpectNear(const Math::Vector3& actual, const Math::Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-12);
    EXPECT_NEAR(actual.y, expected.y, 1e-12);
    EXPECT_NEAR(actual.z, expected.z, 1e-12);
}

struct MotionBlock : ::testing::Test {
    hostsim::Host host;
    MotionBuilder* builder = nullptr;

    void SetUp() override {
        builder = new MotionBuilder();
        host.leaves(OM::AdoptHostObject(builder));
    }
    // Registers the script for the owner's dialog first, then creates the command that brings it
    // up. The script runs while the dialog is open, so the references it is given must not be kept
    // beyond it. Each run ends with Cancel.
    void run(const std::function<void(hostsim::Dialog, MotionOwner&, UIModl::UICompModlMotion&)>& script) {
        host.user().on(kOwner, [&](hostsim::Dialog& dialog) {
            auto& owner = dynamic_cast<MotionOwner&>(dialog.component());
            script(dialog.child("m_motion"), owner, *owner.m_motion);
            return hostsim::Press::Cancel;
        });
        host.framework().createCommand(kOwner, builder);
    }
};

TEST_F(MotionBlock, EditsTheMotionOfItsBuilderAndOffersEachOptionByItsBlocks) {
    run([&](hostsim::Dialog, MotionOwner&, UIModl::UICompModlMotion& block) {
        // The block works on the builder's own motion and not on a copy, which is why later tests
        // can check builder->motion.
        EXPECT_EQ(block.ask_component(), builder->motion);
        ASSERT_EQ(block.GetMotionOption()->ask_num_options(), Type::Count);
        EXPECT_EQ(block.GetMotionOption()->ask_option(Type::DeltaXyz), UString("Delta XYZ"));
        EXPECT_EQ(block.GetMotionOption()->ask_option(Type::None), UString("None"));
        // The motion starts dynamic: the manipulator shows, the typed distance does not.
        EXPECT_TRUE(block.GetOrientation()->ask_visibility());
        EXPECT_FALSE(block.GetDistance()->ask_visibility());
        // The host's block leaves the default focus to the framework, whatever the option.
        EXPECT_EQ(block.ask_default_focus(), &block);
        // The option is hidden by its label and then asked for both by label and by number, and
        // the two must agree.
        block.set_option_visibility("Delta XYZ", false);
        EXPECT_FALSE(block.ask_option_visibility("Delta XYZ"));
        EXPECT_FALSE(block.GetMotionOption()->is_option_available(Type::DeltaXyz));
        EXPECT_TRUE(block.ask_option_visibility("Dynamic"));
        EXPECT_EQ(block.AskScopedChildren().size(), 17u);
        // A scope set through the motion block must reach the child block as well, so it is read
        // back from both.
        block.SetSelectionScope(block.GetFromPoint(), 3);
        EXPECT_EQ(block.AskSelectionScope(block.GetFromPoint()), 3);
        EXPECT_EQ(block.GetFromPoint()->ask_scope(), 3);
        block.SetSelectionScope(block.GetDistance(), 3); // takes no scope
        EXPECT_EQ(block.AskSelectionScope(block.GetDistance()), 0);
    });
}

TEST_F(MotionBlock, TypedDistanceMovesTheMotionAndTellsTheOwner) {
    run([&](hostsim::Dialog motion, MotionOwner& owner, UIModl::UICompModlMotion& block) {
        // Choosing the option changes the motion's type at once, but that alone isn't told to the
        // owner as a motion.
        motion.child("motionOption").choose(Type::Distance);
        EXPECT_EQ(builder->motion->AskType(), Type::Distance);
        EXPECT_EQ(block.ask_default_focus(), &block);
        EXPECT_NE(builder->motion->Check(), 0); // nothing given yet
        EXPECT_EQ(owner.motionChanges, 0);
        motion.child("distance").type(5.0); // no direction yet: no motion
        EXPECT_EQ(owner.motionChanges, 0);
        // The vector gives only a direction: its length of 2 doesn't count, so a distance of 5
        // moves by (0,0,5) and not by (0,0,10). Now that both parts are there, the owner is told
        // once.
        motion.child("distanceVector").typeVector({0, 0, 0}, {0, 0, 2});
        EXPECT_EQ(owner.motionChanges, 1);
        EXPECT_EQ(builder->motion->Check(), 0);
        ExpectNear(builder->motion->AskTransform().translation, {0, 0, 5});

        double matrix[16];
        const tag_t xform = builder->motion->AskCurrentXform(CONTEXT_ask_work_part());
        ASSERT_EQ(XFORM_ask_xform(xform, matrix), 0);
        // The matrix is stored row by row with the translation in the last column, at 3, 7 and 11,
        // so 11 is the move along Z.
        EXPECT_EQ(matrix[11], 5.0);
        EXPECT_EQ(matrix[0], 1.0);
        EXPECT_EQ(matrix[15], 1.0);
        double inverse[16];
        ASSERT_EQ(MTX4_invert(matrix, inverse), 0);
        // Undoing a pure translation is the same move the other way.
        EXPECT_EQ(inverse[11], -5.0);
        // The xform was made for this call, so the test deletes it.
        OM::DeleteObject(OM::ObjectOfTag(xform));
    });
}

TEST_F(MotionBlock, ManipulatorDragCarriesTheBaseFrameUnlessOnlyTheHandleMoves) {
    const Math::Matrix3 quarterTurn = Math::Matrix3::Rotation({0, 0, 1}, Math::Pi / 2);
    run([&](hostsim::Dialog motion, MotionOwner& owner, UIModl::UICompModlMotion& block) {
        // The base frame is set before the drag because the motion is measured from it: going from
        // (1,0,0) to (1,2,0) gives the delta (0,2,0) checked below.
        builder->motion->SetBaseOrigin({1, 0, 0});
        motion.child("orientation").drag(UICOMP_MANIP_MOVE_DRAG, 3, {1, 2, 0}, quarterTurn);
        EXPECT_EQ(owner.motionChanges, 1);
        // The base frame's origin goes to the manipulator's, its axes turn with it.
        const Math::Transform& moved = builder->motion->AskTransform();
        const Math::Point3 origin = moved.Apply({1, 0, 0});
        ExpectNear(Math::AsVector(origin), {1, 2, 0});
        ExpectNear(moved.ApplyVector({1, 0, 0}), quarterTurn.rows[0]);
        // This is how far the base origin has moved. The transform's own translation is another
        // number, since it also makes up for the turn.
        ExpectNear(builder->motion->AskDeltaTranslation(), {0, 2, 0});
        // The host's block shows the option's blocks and leaves the manipulator where it is.
        block.GetOrientation()->set_origin({9, 9, 9});
        block.UpdateComps(Type::Dynamic);
        EXPECT_TRUE(block.GetOrientation()->ask_visibility());
        ExpectNear(Math::AsVector(block.GetOrientation()->ask_origin()), {9, 9, 9});
        ExpectNear(block.GetOrientation()->ask_matrix().rows[0], quarterTurn.rows[0]);

        motion.child("moveHandleOnly").toggle(true);
        // With only the handle moving, the drag changes the base frame and not the motion, so the
        // owner's count stays at 1.
        motion.child("orientation").drag(UICOMP_MANIP_MOVE_DRAG, 0, {4, 4, 4});
        EXPECT_EQ(owner.motionChanges, 1);
        EXPECT_EQ(builder->motion->AskBaseOrigin(), (Math::Point3{4, 4, 4}));
        EXPECT_EQ(builder->motion->AskTransform(), moved);
    });
}

TEST(MotionObject, JournalledEditsSetTheTransformFromTheStoredTranspose) {
    hostsim::Host host;
    Modl::ModlMotion* motion = Modl::CreateMotion();
    auto* motions = JAM::GetInterface<JAM::ModlMotionInterface>("GeometricUtilities.ModlMotion");
    const Math::Matrix3 turn = Math::Matrix3::Rotation({0, 0, 1}, Math::Pi / 2);
    // The transpose, column by column, is the rotation row by row.
    double stored[9];
    // Row r goes to the places 3r to 3r + 2, so the second row fills 3, 4 and 5.
    for (int row = 0; row < 3; ++row) {
        stored[3 * row + 0] = turn.rows[row].x;
        stored[3 * row + 1] = turn.rows[row].y;
        stored[3 * row + 2] = turn.rows[row].z;
    }
    EXPECT_EQ(motions->SetTranslation(motion->Tag(), {1, 2, 3}), 0);
    EXPECT_EQ(motions->SetRotation(motion->Tag(), stored), 0);
    EXPECT_EQ(motion->AskTransform().rotation, turn);
    EXPECT_EQ(motion->AskTransform().translation, (Math::Vector3{1, 2, 3}));
    // Both calls were journalled in order. The rotation is recorded as vectors, and the one at
    // args[1] holds the first three stored numbers.
    const auto calls = host.journal().calls("GeometricUtilities.ModlMotion");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].operation, "SetRotation");
    EXPECT_EQ(std::get<Math::Vector3>(calls[1].args[1]), turn.rows[0]);
    // A null tag is refused with a code and doesn't throw.
    EXPECT_EQ(motions->SetTranslation(NULL_TAG, {}), Geom::BadObjectCode);

    // A turn set through the block's terms keeps the moved origin.
    motion->SetBaseOrigin({1, 0, 0});
    // Changing the rotation about a base origin away from zero would normally shift that origin.
    // The delta is kept to show that the translation is worked out again to hold it in place.
    const Math::Vector3 delta = motion->AskDeltaTranslation();
    motion->SetDeltaRotation(Math::Matrix3::Identity());
    ExpectNear(motion->AskDeltaTranslation(), delta);
    // With the rotation already at identity, taking the delta away leaves no motion at all.
    motion->SetDeltaTranslation({});
    EXPECT_EQ(motion->AskTransform(), Math::Transform::Identity());
    OM::DeleteObject(motion);
}

TEST(MotionObject, ManipulatorOriginIsUnspecifiedUntilOneIsSet) {
    hostsim::Host host;
    auto* manip = dynamic_cast<UICOMP_manip*>(OM::CreateObjectByName("Velt::UICOMP_manip"));
    ASSERT_NE(manip, nullptr);
    // A new manipulator counts as having an origin. It loses that only when told so, and setting
    // an origin gives it back.
    EXPECT_FALSE(manip->IsOriginUnspecified());
    manip->SetOriginUnspecified();
    EXPECT_TRUE(manip->IsOriginUnspecified());
    manip->set_origin({1, 2, 3});
    EXPECT_FALSE(manip->IsOriginUnspecified());
    // A matrix of zeros has no inverse, which is reported by the result 1 where success gives 0.
    double singular[16] = {};
    double out[16];
    EXPECT_EQ(MTX4_invert(singular, out), 1);
    host.framework().end(manip);
}

} // namespace

namespace {

using namespace Velt;

// The xform a motion hands out and the motion set from an xform: a dynamic motion's xform keeps
// the base frame the motion stood in; taking it back defines the motion again in that frame,
// where a plain xform gives only its transform.
TEST(ModlMotion, ADynamicXformKeepsItsFrameAndSetsItAgain) {
    hostsim::Host host;
    Modl::ModlMotion* motion = Modl::CreateMotion();
    const Math::Matrix3 quarterTurn = Math::Matrix3::Rotation({0, 0, 1}, Math::Pi / 2);
    // Neither the origin nor the orientation has its default value, so the checks below can tell a
    // kept frame from a fresh one.
    motion->SetBaseOrigin({1, 2, 3});
    motion->SetBaseOrientation(quarterTurn);
    Math::Transform lift;
    lift.translation = {0, 0, 5};
    motion->SetTransform(lift);
    // No type was set: a new motion is dynamic, and only that type puts its frame into the xform.
    const tag_t dynamic = motion->AskCurrentXform(CONTEXT_ask_work_part());
    const auto* parms = dynamic_cast<const Geom::XformDynamicParms*>(SO_ask_parms(dynamic));
    ASSERT_NE(parms, nullptr);
    EXPECT_EQ(parms->origin, (Math::Point3{1, 2, 3}));
    EXPECT_EQ(parms->orientation, quarterTurn);
    // The same transform handed out under another type carries no parameters.
    motion->SetType(Modl::MotionType::Distance);
    const tag_t plain = motion->AskCurrentXform(CONTEXT_ask_work_part());
    EXPECT_EQ(SO_ask_parms(plain), nullptr);

    // Frame and transform are overwritten, so whatever is found after SetXform must come from the
    // xform and not from before.
    motion->SetBaseOrigin({7, 7, 7});
    motion->SetBaseOrientation(Math::Matrix3::Identity());
    motion->SetTransform(Math::Transform::Identity());
    ASSERT_EQ(motion->SetXform(plain), 0);
    EXPECT_EQ(motion->AskTransform().translation, (Math::Vector3{0, 0, 5}));
    // The plain xform brought back the lift of 5, but the frame stays at (7,7,7) and the type at
    // Distance.
    EXPECT_EQ(motion->AskBaseOrigin(), (Math::Point3{7, 7, 7}));
    EXPECT_EQ(motion->AskType(), Modl::MotionType::Distance);
    ASSERT_EQ(motion->SetXform(dynamic), 0);
    EXPECT_EQ(motion->AskBaseOrigin(), (Math::Point3{1, 2, 3}));
    EXPECT_EQ(motion->AskBaseOrientation(), quarterTurn);
    // Taking back the dynamic xform changes the type as well as the frame.
    EXPECT_EQ(motion->AskType(), Modl::MotionType::Dynamic);
    EXPECT_EQ(motion->SetXform(NULL_TAG), Geom::BadObjectCode);
    for (tag_t xform : {dynamic, plain})
        OM::DeleteObject(OM::ObjectOfTag(xform));
    OM::DeleteObject(motion);
}

} // namespace
