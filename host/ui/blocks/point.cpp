/*
 * Turns picks in the graphics window into a point tag held by a block, and passes handle positions
 * on to observers of single values. gesture() is the way in for picks: it reads the selection,
 * reuses an existing point or creates one in the current part, and ends in TakePoint(), which
 * stores the tag and sends the change event. On the handle side, an interpreter splits a position
 * into three coordinates and gives them to a values observer, which deals them out to the
 * observers it owns.
 */
#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "geom/View.hpp"
#include "selection/SnapState.hpp"
#include "ui/blocks/BlocksState.hpp"

#include <algorithm>

namespace Velt::host {

namespace {
int handleClassId = 0;
int valuesObserverClassId = 0;
constexpr const char* const kHandleClass[1] = {"Velt::UIFW_point_handle"};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
// The offset ties the attribute to m_handle, and the sub-object flag marks the handle as part of
// the block.
constexpr ClassAttributeStruct kPointAttributes[] = {
    BlockAttribute(&UICOMP_point::s_classId, &UICOMP_point::handleAttId, "handle", OM::TypeAnyReference,
                   OM::FlagSubObject | 0x1, __builtin_offsetof(UICOMP_point, m_handle), kHandleClass),
};
#pragma GCC diagnostic pop
} // namespace

// The literal 1 is the number of entries in kPointAttributes and must grow with that table.
const OM::HostClassParts kUICOMP_pointParts{&CreateBlock<UICOMP_point>, &SizeOfBlock<UICOMP_point>,
                                            kPointAttributes, 1, &UICOMP_point::s_classId};
const OM::HostClassParts kUIFW_point_handleParts = PlainBlockParts<UIFW_point_handle>(&handleClassId);
const OM::HostClassParts kUIFW_n_values_observerParts =
    PlainBlockParts<UIFW_n_values_observer>(&valuesObserverClassId);

// A const object at namespace scope has internal linkage, so this name does not clash with the
// registrar in plane.cpp.
const OM::HostClassRegistrar registrar{
    {"Velt::UICOMP_point", "Velt::UICOMP_widget", &kUICOMP_pointParts},
    {"Velt::UIFW_point_handle", "Velt::OM::MethodicObject", &kUIFW_point_handleParts},
    {"Velt::UIFW_n_values_observer", "Velt::OM::MethodicObject", &kUIFW_n_values_observerParts},
};
} // namespace Velt::host

namespace Velt {

// --- Point handle --------------------------------------------------------------------------

UIFW_point_handle::UIFW_point_handle(int i, void* data)
    : OM::MethodicObject(i, data), m_observer(std::make_unique<UIFW_double_observer>(nullptr, 3)),
      m_displayId(host::NextHandleId()) {}

UIFW_point_handle::~UIFW_point_handle() = default;

// Takes ownership: the previous interpreter is deleted, and the caller must not delete the one
// passed in. Null just clears it.
void UIFW_point_handle::set_interpreter(UIFW_free_interpreter* interpreter) {
    m_interpreter.reset(interpreter);
}

// --- Observers of a handle's values --------------------------------------------------------

UIFW_n_values_observer::UIFW_n_values_observer(int i, void* data) : OM::MethodicObject(i, data) {}

// The observers are owned through raw pointers, so each may stand in the list only once; a
// repeated one would be deleted twice.
UIFW_n_values_observer::~UIFW_n_values_observer() {
    for (UIFW_double_observer* observer : m_observers)
        delete observer;
}

// Old observers missing from the new list are deleted, while those in both lists survive. Going
// from A, B to B, C deletes A only. The comparison has to come before the assignment, which
// overwrites the old list.
void UIFW_n_values_observer::set_observers(const std::vector<UIFW_double_observer*>& observers) {
    for (UIFW_double_observer* observer : m_observers)
        if (std::find(observers.begin(), observers.end(), observer) == observers.end())
            delete observer;
    m_observers = observers;
}

// An index out of range, including a negative one, gives null.
UIFW_double_observer* UIFW_n_values_observer::ask_observer(int index) const {
    return index >= 0 && index < ask_count() ? m_observers[static_cast<std::size_t>(index)] : nullptr;
}

// Copies up to the smaller of count and ask_count(), so three values for two observers drop the
// third. Null values copy nothing, but the event is still recorded.
void UIFW_n_values_observer::set_values(const double* values, int count, int event) {
    for (int i = 0; values && i < count && i < ask_count(); ++i)
        m_observers[static_cast<std::size_t>(i)]->set_value(values[i]);
    m_lastEvent = event;
}

// The new object takes over the observers, though not the array that lists them. A null array
// gives an empty list whatever the count.
UIFW_n_values_observer* UIFW_n_values_observerFactory::Create(UIFW_double_observer* const* observers,
                                                              int count) {
    OM::Object* made = OM::CreateObjectByName("Velt::UIFW_n_values_observer");
    auto* observer = dynamic_cast<UIFW_n_values_observer*>(made);
    observer->set_observers(
        std::vector<UIFW_double_observer*>(observers, observers + (observers ? count : 0)));
    return observer;
}

// The values go out in the order x, y, z, so the observers have to be listed in that order.
// Without a target observer the position is dropped.
void UIFW_free_interpreter::interpret(const Math::Point3& position) const {
    if (!m_observer)
        return;
    const double values[3] = {position.x, position.y, position.z};
    m_observer->set_values(values, 3, 2);
}

UIFW_free_interpreter* UIFW_free_interpreterFactory::Create(UIFW_n_values_observer* observer) {
    return new UIFW_free_interpreter(observer);
}

UIFW_point_handle* UIFW_point_handleFactory::Create(UICOMP* owner, const Math::Point3& position) {
    return Create_with_shape(owner, position, 0);
}

UIFW_point_handle* UIFW_point_handleFactory::Create_with_shape(UICOMP* owner, const Math::Point3& position,
                                                               int shape) {
    OM::Object* made = OM::CreateObjectByName("Velt::UIFW_point_handle");
    auto* handle = dynamic_cast<UIFW_point_handle*>(made);
    handle->m_owner = owner;
    handle->m_position = position;
    handle->m_shape = shape;
    // The handle's constructor builds its observer with a null owner, so the owner is attached
    // here.
    handle->m_observer->set_owner(owner);
    return handle;
}

// --- Point block ---------------------------------------------------------------------------

UIFW_git* UICOMP_point::GetActiveGit() {
    if (host::ScriptedEmpty("UICOMP_point::GetActiveGit"))
        return nullptr;
    return ask_git();
}

// False when no point is held or its coordinates cannot be read; the first test keeps NULL_TAG
// from reaching the query.
bool UICOMP_point::ask_point(Math::Point3* position) const {
    return m_point != NULL_TAG && ES_ask_coordinates_of_point(m_point, position) == 0;
}

// Creates a point and holds its tag instead of moving the point held before. No change event is
// sent, which is why gesture() follows it with TakePoint().
void UICOMP_point::set_point(const Math::Point3& position) {
    m_point = Geom::CreatePoint(Geom::CurrentPart(), position)->Tag();
}

unsigned UICOMP_point::ask_toggle_mask() const {
    return GIT_ask_snap_toggles_mask(Graphics()->ask_selection());
}

void UICOMP_point::set_toggle_mask(unsigned mask) {
    GIT_set_snap_toggles_mask(ask_git()->ask_selection(), mask);
}

const char* UICOMP_point::ComponentTypeIdentifier() const { return "{UICOMP_point}"; }

UICOMP_point* UICOMP_pointFactory::no_gwif(const UString& title, tag_t point, int updateOption) {
    // Runs before the block is made, so a failure raised here leaves no block behind.
    host::ScriptedRaise("UICOMP_pointFactory::no_gwif");
    auto* block = host::MakeBlock<UICOMP_point>("Velt::UICOMP_point");
    block->m_hasGwif = false;
    block->set_title(title);
    block->set_point_tag(point);
    block->set_update_option(updateOption);
    return block;
}

Math::Point3 UICOMP_point::CursorPoint() const {
    const QVUI_selection_s* selection = Graphics()->ask_selection();
    const Math::Point3 model = host::CursorInModel(selection);
    return model;
}

// The tag is stored in either case; m_gestureOverride only holds back the change event.
void UICOMP_point::TakePoint(tag_t point) {
    m_point = point;
    if (!m_gestureOverride)
        changed(this, UIEvent::Changed);
}

namespace {
// A point of the current part at the position, made on the object: on its curve or face when
// it lies there, else only defined by it.
tag_t pointOn(tag_t object, const Math::Point3& position, bool onObject) {
    Geom::Point* point = Geom::CreatePoint(Geom::CurrentPart(), position);
    // The object is recorded as the definition without placing the point on it, as for an arc
    // centre, which does not lie on its arc.
    if (!onObject) {
        point->SetDefiningObject(object);
    } else if (const auto* face = Geom::Find<Geom::Face>(object)) {
        // A point on a surface is defined by its u and v on the face, so the position is converted
        // first.
        const auto [u, v] = face->Parameters(position);
        point->DefineOn(Geom::Point::Kind::OnSurface, object, u, v);
    } else if (Geom::Find<Geom::Curve>(object)) {
        point->DefineOn(Geom::Point::Kind::OnCurve, object);
    } else if (object != NULL_TAG) {
        // Neither face nor curve: the object is only noted as defining. With NULL_TAG the point
        // stays free-standing.
        point->SetDefiningObject(object);
    }
    return point->Tag();
}
} // namespace

// Handles one gesture. A path that settles on a point ends in TakePoint(); the early returns leave
// m_point as it was, and unknown codes are ignored.
void UICOMP_point::gesture(int code) {
    const QVUI_selection_s* selection = ask_git()->ask_selection();
    switch (code) {
    case UIFW_GESTURE_SCREEN_POSITION: {
        // Free screen positions count only when the block's mask allows them.
        if (!(m_mask & UICOMP_POINT_MASK_SCREEN_POSITION))
            return;
        const Math::Point3 position = CursorPoint();
        // An auxiliary taker receives the position in place of the block, so m_point stays
        // unchanged and no event is sent from here.
        if (m_auxiliary) {
            m_auxiliary->take_point(position, 3, 2);
            return;
        }
        set_point(position);
        TakePoint(m_point);
        return;
    }
    case UIFW_GESTURE_OBJECT: {
        const tag_t object = selection->object;
        // A picked point is used as it is, without making a copy.
        if (Geom::Find<Geom::Point>(object)) {
            TakePoint(object);
            return;
        }
        const Math::Point3 cursor = CursorPoint();
        Math::Point3 nearest;
        // The new point goes where the object is nearest to the cursor, not at the cursor itself.
        // If the distance query fails, the held point stays.
        if (MIN_point_object(&cursor, object, 1e-10, &nearest) == 0)
            TakePoint(pointOn(object, nearest, true));
        return;
    }
    case UIFW_GESTURE_SNAP_MOTION:
    case UIFW_GESTURE_SNAP_PICK: {
        INFER_PT_data_p_t snap = GIT_ask_snap_data(selection);
        Math::Point3 model;
        const bool snapped = snap && INFER_PT_ask_rectified_pos(snap, nullptr, &model);
        // Both fields are rewritten on motion as well as on a pick, and reset when nothing is
        // snapped, so no earlier inference lingers.
        m_inferType = snapped ? INFER_PT_ask_snap_type(snap) : INFER_PT_NONE;
        m_inferObject = snapped ? INFER_PT_ask_snap_object(snap, 0) : NULL_TAG;
        // Motion only refreshes the inference; creating points here would add one for each move.
        if (code == UIFW_GESTURE_SNAP_MOTION)
            return;
        // A pick without a snap still yields a point, at the cursor. Unlike the screen position
        // gesture, this path does not test m_mask.
        if (!snapped) {
            set_point(CursorPoint());
            // Snapping to an existing point reuses its tag. If the inferred object turns out not
            // to be a point, a new one is made below.
            TakePoint(m_point);
        } else if (m_inferType == INFER_PT_EXISTING_POINT && Geom::Find<Geom::Point>(m_inferObject)) {
            TakePoint(m_inferObject);
        } else {
            // Arc centres and intersections are made with the object as definition only; other
            // snap types place the point on the inferred curve or face.
            const bool onObject = m_inferType != INFER_PT_ARC_CENTER && m_inferType != INFER_PT_INTERSECTION;
            TakePoint(pointOn(m_inferObject, model, onObject));
        }
        return;
    }
    default:
        return;
    }
}

} // namespace Velt
