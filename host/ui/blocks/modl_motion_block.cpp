/*
 * Lets the user define a motion by one of several options and turns the values typed or dragged
 * into the motion's transform. The motion comes from the builder if that holds one, otherwise the
 * block creates and owns it. The chosen option decides which child blocks are visible and, in
 * update, which of them are read. Once configured, the block's option also sets the motion's type
 * each time the motion is fetched through ask_component, which nearly all the logic starts with. A
 * small clash check block is set up here as well.
 */
#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "journal/Builder.hpp"
#include "ui/UIFW.hpp"
#include "ui/UIState.hpp"
#include "ui/blocks/BlocksState.hpp"
#include "ui/blocks/ModlMotionBlock.hpp"

#include <algorithm>
#include <cstring>

namespace Velt::host {

// The motion block's option texts, by motion type.
constexpr const char* const kOptionTexts[Modl::MotionType::Count] = {
    "Delta XYZ",          "Distance",       "Angle",        "Distance between Points",
    "Radial Distance",    "Point to Point", "Three Points", "Align Axes",
    "Coordinate Systems", "Dynamic",        "None"};

namespace {

using Motion = UIModl::UICompModlMotion;
namespace Type = Modl::MotionType;

constexpr const char* const kEnum[1] = {"Velt::UICOMP_enum"};
constexpr const char* const kDouble[1] = {"Velt::UICOMP_double"};
constexpr const char* const kVector[1] = {"Velt::UICOMP_vector"};
constexpr const char* const kPoint[1] = {"Velt::UICOMP_point"};
constexpr const char* const kSmartcs[1] = {"Velt::UICOMP_smartcs"};
constexpr const char* const kManip[1] = {"Velt::UICOMP_manip"};
constexpr const char* const kToggle[1] = {"Velt::UICOMP_toggle"};
constexpr const char* const kPlane[1] = {"Velt::UICOMP_plane"};

// One slot for each row of the table below. The row's index picks its slot, so indices must be
// unique and stay within 0 to 23; a further child needs a larger array.
OM::AttributeId g_motionIds[24];
OM::AttributeId g_clashCheckId;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#define VOXA_MOTION_CHILD(INDEX, MEMBER, NAME, CLASS)                                                        \
    BlockAttribute(&Motion::s_classId, &g_motionIds[INDEX], NAME, OM::TypeReference,                         \
                   OM::FlagSubObject | 0x1, __builtin_offsetof(Motion, MEMBER), CLASS)
const ClassAttributeStruct kMotionAttributes[] = {
    VOXA_MOTION_CHILD(0, m_motionOption, "motionOption", kEnum),
    VOXA_MOTION_CHILD(1, m_deltaX, "deltaX", kDouble),
    VOXA_MOTION_CHILD(2, m_deltaY, "deltaY", kDouble),
    VOXA_MOTION_CHILD(3, m_deltaZ, "deltaZ", kDouble),
    VOXA_MOTION_CHILD(4, m_distanceVector, "distanceVector", kVector),
    VOXA_MOTION_CHILD(5, m_distance, "distance", kDouble),
    VOXA_MOTION_CHILD(6, m_angularAxis, "angularAxis", kVector),
    VOXA_MOTION_CHILD(7, m_angularPivot, "angularPivot", kPoint),
    VOXA_MOTION_CHILD(8, m_angle, "angle", kDouble),
    VOXA_MOTION_CHILD(9, m_distanceBetweenPointsOriginPoint, "distanceBetweenPointsOriginPoint", kPoint),
    VOXA_MOTION_CHILD(10, m_distanceBetweenPointsMeasurePoint, "distanceBetweenPointsMeasurePoint", kPoint),
    VOXA_MOTION_CHILD(11, m_radialAxis, "radialAxis", kVector),
    VOXA_MOTION_CHILD(12, m_radialPoint, "radialPoint", kPoint),
    VOXA_MOTION_CHILD(13, m_fromPoint, "fromPoint", kPoint),
    VOXA_MOTION_CHILD(14, m_toPoint, "toPoint", kPoint),
    VOXA_MOTION_CHILD(15, m_rotateVector, "rotateVector", kVector),
    VOXA_MOTION_CHILD(16, m_rotateStartPoint, "rotateStartPoint", kPoint),
    VOXA_MOTION_CHILD(17, m_rotateEndPoint, "rotateEndPoint", kPoint),
    VOXA_MOTION_CHILD(18, m_alignVector, "alignVector", kVector),
    VOXA_MOTION_CHILD(19, m_fromCsys, "fromCsys", kSmartcs),
    VOXA_MOTION_CHILD(20, m_toCsys, "toCsys", kSmartcs),
    VOXA_MOTION_CHILD(21, m_orientation, "orientation", kManip),
    VOXA_MOTION_CHILD(22, m_moveHandleOnly, "moveHandleOnly", kToggle),
    VOXA_MOTION_CHILD(23, m_plane, "plane", kPlane),
};
#undef VOXA_MOTION_CHILD
const ClassAttributeStruct kClashAttributes[] = {
    BlockAttribute(&UI_COMPOS_clash::s_classId, &g_clashCheckId, "checkOption", OM::TypeReference,
                   OM::FlagSubObject | 0x1, __builtin_offsetof(UI_COMPOS_clash, m_checkOption), kEnum),
};
#pragma GCC diagnostic pop

} // namespace

const OM::HostClassParts kModlMotionParts{&CreateBlock<Motion>, &SizeOfBlock<Motion>, kMotionAttributes,
                                          static_cast<int>(std::size(kMotionAttributes)), &Motion::s_classId};
const OM::HostClassParts kClashParts{&CreateBlock<UI_COMPOS_clash>, &SizeOfBlock<UI_COMPOS_clash>,
                                     kClashAttributes, 1, &UI_COMPOS_clash::s_classId};

const OM::HostClassRegistrar registrar{
    {"Velt::UIModl::UICompModlMotion", "Velt::UICOMP", &kModlMotionParts},
    {"Velt::UI_COMPOS_clash", "Velt::UICOMP_widget", &kClashParts},
};

} // namespace Velt::host

namespace Velt::UIModl {

namespace Type = Modl::MotionType;
using host::kOptionTexts;

UICompModlMotion::UICompModlMotion(int i, void* data) : UICOMP(i, data) {
    // The block enters itself in a shared set, and the destructor takes it out again so the set
    // does not keep a pointer to a destroyed block.
    host::ui().answerForwarders.insert(this);
}

UICompModlMotion::~UICompModlMotion() {
    host::ui().answerForwarders.erase(this);
    // Only a motion made by init is deleted; one taken from the builder belongs to its holder. It
    // is looked up by tag, and a tag that yields no object is skipped.
    if (m_ownsMotion)
        if (OM::Object* own = OM::ObjectOfTag(m_motionTag))
            OM::DeleteObject(own);
}

// Although const, this may change the motion: fetching it also copies the shown option into its
// type. Returns null when the tag names no motion.
Modl::ModlMotion* UICompModlMotion::ask_component() const {
    Modl::ModlMotion* motion = Geom::Find<Modl::ModlMotion>(m_motionTag);
    // The motion's type is the option the block shows, once it shows one.
    if (motion && m_configured && m_motionOption)
        motion->SetType(m_motionOption->ask_value());
    return motion;
}

void UICompModlMotion::init(void* initObject) {
    UICOMP::init(initObject);
    // A motion assigned before init is kept and is not owned.
    if (m_motionTag != NULL_TAG)
        return;
    // The block prefers to share the builder's motion, so both work on the same object, and leaves
    // m_ownsMotion unset for it.
    if (auto* holder = dynamic_cast<Modl::IMotionHolder*>(GetBuilder()); holder && holder->AskMotion()) {
        m_motionTag = holder->AskMotion()->Tag();
        return;
    }
    m_motionTag = Modl::CreateMotion()->Tag();
    m_ownsMotion = true;
}

// The single place that ties an option to its blocks; both visibility and update rely on it.
// Entries can be null, and an option without blocks, such as None, gives an empty list.
std::vector<UICOMP*> UICompModlMotion::ServingBlocks(int option) const {
    switch (option) {
    case Type::DeltaXyz:
        return {m_deltaX, m_deltaY, m_deltaZ};
    case Type::Distance:
        return {m_distanceVector, m_distance};
    case Type::Angle:
        return {m_angularAxis, m_angularPivot, m_angle};
    case Type::DistanceBetweenPoints:
        return {m_distanceBetweenPointsOriginPoint, m_distanceBetweenPointsMeasurePoint};
    case Type::RadialDistance:
        return {m_radialAxis, m_radialPoint};
    case Type::PointToPoint:
        return {m_fromPoint, m_toPoint};
    case Type::ThreePoints:
        return {m_rotateVector, m_rotateStartPoint, m_rotateEndPoint};
    case Type::AlignAxes:
        return {m_alignVector};
    case Type::CoordinateSystems:
        return {m_fromCsys, m_toCsys};
    case Type::Dynamic:
        return {m_orientation, m_moveHandleOnly, m_plane};
    default:
        return {};
    }
}

// The children that accept a selection scope. Those that take a plain number, a switch or the
// option itself are left out.
std::vector<UICOMP*> UICompModlMotion::AskScopedChildren() const {
    return {m_distanceVector,
            m_angularAxis,
            m_angularPivot,
            m_distanceBetweenPointsOriginPoint,
            m_distanceBetweenPointsMeasurePoint,
            m_radialAxis,
            m_radialPoint,
            m_fromPoint,
            m_toPoint,
            m_rotateVector,
            m_rotateStartPoint,
            m_rotateEndPoint,
            m_alignVector,
            m_fromCsys,
            m_toCsys,
            m_orientation,
            m_plane};
}

void UICompModlMotion::SetSelectionScope(UICOMP* child, int scope) {
    const std::vector<UICOMP*> scoped = AskScopedChildren();
    // Null is refused before the search, because a child that does not exist sits in the list as
    // null and would otherwise match.
    if (!child || std::find(scoped.begin(), scoped.end(), child) == scoped.end())
        return;
    // The scope is recorded for each accepted child, but handed on only to point and selection
    // blocks. For the others, such as vectors, it can just be read back.
    m_scopes[child] = scope;
    if (auto* point = dynamic_cast<UICOMP_point*>(child))
        point->set_scope(scope);
    else if (auto* selection = dynamic_cast<UICOMP_selection*>(child))
        selection->set_scope(scope);
}

int UICompModlMotion::AskSelectionScope(const UICOMP* child) const {
    auto found = m_scopes.find(child);
    // A child that was never given a scope reports 0.
    return found == m_scopes.end() ? 0 : found->second;
}

void UICompModlMotion::set_default_configuration() {
    UICOMP::set_default_configuration();
    Modl::ModlMotion* motion = ask_component();
    if (m_motionOption) {
        m_motionOption->set_options(kOptionTexts, Type::Count);
        // The motion's own type is put into the option block while m_configured is still false.
        // Were the flag set earlier, ask_component would overwrite that type with whatever the
        // option block held before its options were filled in.
        if (motion)
            m_motionOption->set_value(motion->AskType());
    }
    if (m_moveHandleOnly)
        m_moveHandleOnly->set_title(UString("Move Handle Only"));
    m_configured = true;
    if (motion) {
        SetChildVisibility(motion->AskType());
        UpdateComps(motion->AskType());
    }
}

void UICompModlMotion::set_option_visibility(const char* option, bool visible) {
    // The option is found by its exact text, and its position in the table is the motion type:
    // "Angle" is entry 2. Null or an unknown text changes nothing.
    for (int i = 0; option && m_motionOption && i < Type::Count; ++i)
        if (std::strcmp(kOptionTexts[i], option) == 0)
            m_motionOption->set_option_visibility(i, visible);
}

bool UICompModlMotion::ask_option_visibility(const char* option) const {
    for (int i = 0; option && m_motionOption && i < Type::Count; ++i)
        if (std::strcmp(kOptionTexts[i], option) == 0)
            return m_motionOption->ask_option_visibility(i);
    // An unknown text, a null text and a missing option block all read as not visible.
    return false;
}

// Walks the blocks of all options and shows those that serve the given one. No block serves two
// options, so each is set once and the order does not matter.
void UICompModlMotion::SetChildVisibility(int option) {
    const std::vector<UICOMP*> shown = ServingBlocks(option);
    for (int other = 0; other < Type::Count; ++other)
        for (UICOMP* block : ServingBlocks(other))
            if (block)
                block->set_visibility(std::find(shown.begin(), shown.end(), block) != shown.end());
}

// This holds only until the next SetChildVisibility, which sets the plane again according to the
// option.
void UICompModlMotion::SetPlaneVisibility(bool visible) {
    if (m_plane)
        m_plane->set_visibility(visible);
}

// The option's blocks shown. The manipulator is not put on the motion's frame here: a block that
// shows the dynamic option on the motion places it itself.
void UICompModlMotion::UpdateComps(int option) { SetChildVisibility(option); }

// Builds the transform from the option's child blocks, which must exist. Returns false when a
// needed direction or point is missing, and for options with no case here; the motion is then left
// as it was.
bool UICompModlMotion::TypedMotion(int option, Math::Transform* motion) const {
    *motion = Math::Transform::Identity();
    switch (option) {
    case Type::DeltaXyz:
        motion->translation = {m_deltaX->ask_value(), m_deltaY->ask_value(), m_deltaZ->ask_value()};
        return true;
    case Type::Distance: {
        Math::Vector3 direction;
        if (m_distanceVector->ask_vector(&direction) == 0)
            return false;
        // The vector gives only the direction: (0,0,5) with a distance of 10 moves by (0,0,10).
        motion->translation = Math::Unit(direction) * m_distance->ask_value();
        return true;
    }
    case Type::Angle: {
        Math::Vector3 axis;
        Math::Point3 pivot;
        if (m_angularAxis->ask_vector(&axis, &pivot) == 0)
            return false;
        // Asked after the axis, so the pivot block's point takes the place of one that came with
        // the vector.
        m_angularPivot->ask_point(&pivot);
        motion->rotation = Math::Matrix3::Rotation(axis, m_angle->ask_value() * Math::DegreesToRadians);
        // A rotation turns about the origin, so this translation puts the pivot back where it was.
        // Turning 180 degrees about Z at (1,0,0) sends the pivot to (-1,0,0); the translation
        // (2,0,0) returns it to (1,0,0).
        motion->translation = Math::AsVector(pivot) - motion->rotation * Math::AsVector(pivot);
        return true;
    }
    case Type::PointToPoint: {
        Math::Point3 from, to;
        if (!m_fromPoint->ask_point(&from) || !m_toPoint->ask_point(&to))
            return false;
        motion->translation = to - from;
        return true;
    }
    default:
        return false;
    }
}

// Handles one event per call: the option first, then the handle switch, the manipulator and last
// the typed values. Returns 1 only when the motion received a new transform.
OM::UpdateResult UICompModlMotion::update() {
    Modl::ModlMotion* motion = ask_component();
    if (!motion)
        return OM::UpdateResult(0);
    if (ask_event(m_motionOption)) {
        // ask_component has already given the motion the newly chosen type, so only the visible
        // blocks have to follow.
        UpdateComps(motion->AskType());
        return OM::UpdateResult(0);
    }
    if (ask_event(m_moveHandleOnly)) {
        motion->SetMoveHandleOnly(m_moveHandleOnly->ask_value());
        return OM::UpdateResult(0);
    }
    if (ask_event(m_orientation)) {
        // In this mode dragging moves the base frame itself and leaves the transform alone, so
        // later drags are measured from the new position.
        if (motion->AskMoveHandleOnly()) {
            motion->SetBaseOrigin(m_orientation->get_origin());
            motion->SetBaseOrientation(m_orientation->get_matrix());
            return OM::UpdateResult(0);
        }
        // The transform that carries the base frame onto the manipulator's frame.
        const Math::Matrix3 rotation =
            m_orientation->get_matrix().Transposed() * motion->AskBaseOrientation();
        // The translation makes the rotated base origin land on the manipulator's origin. With
        // equal orientations the rotation is the identity, and a drag from (1,0,0) to (4,0,0)
        // gives the translation (3,0,0).
        motion->SetTransform({rotation, Math::AsVector(m_orientation->get_origin()) -
                                            rotation * Math::AsVector(motion->AskBaseOrigin())});
        return OM::UpdateResult(1);
    }
    const int option = motion->AskType();
    for (UICOMP* block : ServingBlocks(option)) {
        if (!block || !ask_event(block))
            continue;
        Math::Transform typed;
        // One changed block is enough, since TypedMotion reads the option's blocks together; the
        // loop ends at the first event found. Incomplete input keeps the previous transform.
        if (!TypedMotion(option, &typed))
            return OM::UpdateResult(0);
        motion->SetTransform(typed);
        return OM::UpdateResult(1);
    }
    return OM::UpdateResult(0);
}

void UICompModlMotion::cascade_destroy() { UICOMP::cascade_destroy(); }

} // namespace Velt::UIModl

namespace Velt {

namespace {
constexpr const char* const kClashOptions[] = {"None", "Highlight Clashes", "Stop Before Clash"};
} // namespace

void UI_COMPOS_clash::set_default_configuration() {
    UICOMP_widget::set_default_configuration();
    set_title(UString("Check Clashes"));
    // The count is written out, so it has to follow any change to kClashOptions.
    if (m_checkOption)
        m_checkOption->set_options(kClashOptions, 3);
}

OM::UpdateResult UI_COMPOS_clash::update() { return ReportAsOwn(m_checkOption); }

UI_COMPOS_clash* UI_COMPOS_clashFactory::Create(tag_t network) {
    // A scripted failure raises before the block is made, so no half-built block is left over.
    host::ScriptedRaise("UI_COMPOS_clashFactory::Create");
    auto* block = host::MakeBlock<UI_COMPOS_clash>("Velt::UI_COMPOS_clash");
    block->m_network = network;
    return block;
}

} // namespace Velt
