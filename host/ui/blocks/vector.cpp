/*
 * Holds a direction as an origin and a unit vector, taken from a pick or given to set_vector. The
 * direction object is made when ask_direction_tag first needs it; while it lives, ask_vector reads
 * from it and not from the stored pair. A new vector lets go of that object's tag, so the next ask
 * makes another.
 */
#include "geom/Geometry.hpp"
#include "geom/View.hpp"
#include "selection/SnapState.hpp"
#include "ui/blocks/BlocksState.hpp"

namespace Velt::host {
const OM::HostClassParts kUICOMP_vectorParts = PlainBlockParts<UICOMP_vector>(&UICOMP_vector::s_classId);
const OM::HostClassRegistrar registrar{
    {"Velt::UICOMP_vector", "Velt::UICOMP_widget", &kUICOMP_vectorParts},
};
} // namespace Velt::host

namespace Velt {

const char* UICOMP_vector::ComponentTypeIdentifier() const { return "{UICOMP_vector}"; }

int UICOMP_vector::ask_vector(Math::Vector3* vector, Math::Point3* origin) const {
    if (!m_has)
        return 0;
    // The block shows its direction object while there is one: a flip of it is what it shows.
    const Geom::Direction* shown =
        m_direction != NULL_TAG ? Geom::Find<Geom::Direction>(m_direction) : nullptr;
    if (vector)
        *vector = shown ? shown->Vector() : m_vector;
    if (origin)
        *origin = shown ? shown->Origin() : m_origin;
    return 1;
}

void UICOMP_vector::set_vector(const Math::Point3& origin, const Math::Vector3& direction) {
    // Scaled to length 1, so (0, 0, 5) is kept as (0, 0, 1). If no unit vector comes out, the zero
    // result leaves the block without a vector.
    const Math::Vector3 unit = Math::Unit(direction, Geom::DistanceTolerance);
    m_direction = NULL_TAG;
    m_object = NULL_TAG;
    m_has = unit != Math::Vector3{};
    m_origin = origin;
    m_vector = unit;
}

void UICOMP_vector::clear_vector() {
    m_has = false;
    m_direction = NULL_TAG;
    m_object = NULL_TAG;
}

tag_t UICOMP_vector::ask_direction_tag() {
    if (!m_has)
        return NULL_TAG;
    // The tag may outlive its object, for instance after a delete, so finding the object is tested
    // too; a new one is then made from the stored origin and vector.
    if (m_direction == NULL_TAG || !Geom::Find<Geom::Direction>(m_direction))
        m_direction = Geom::CreateDirection(Geom::CurrentPart(), m_origin, m_vector)->Tag();
    else
        ask_vector(&m_vector, &m_origin); // a later object is made from what the block shows
    return m_direction;
}

void UICOMP_vector::gesture(tag_t object, int code) {
    if (code == UIFW_GESTURE_DESELECT) {
        clear_vector();
        changed(this, UIEvent::Changed);
        return;
    }
    if (code != UIFW_GESTURE_OBJECT)
        return;
    Math::Point3 origin;
    Math::Vector3 direction;
    if (const auto* d = Geom::Find<Geom::Direction>(object)) {
        origin = d->Origin();
        direction = d->Vector();
    } else if (const auto* line = Geom::Find<Geom::Line>(object)) {
        origin = line->StartPoint();
        // Points from the line's start to its end: (1, 0, 0) to (4, 0, 0) gives (3, 0, 0), which
        // set_vector scales to (1, 0, 0).
        direction = line->EndPoint() - line->StartPoint();
    } else if (const auto* arc = Geom::Find<Geom::Arc>(object)) {
        origin = arc->Centre();
        direction = arc->Normal();
    } else if (const auto* face = Geom::Find<Geom::Face>(object)) {
        const QVUI_selection_s* selection = ask_git()->ask_selection();
        const Math::Point3 cursor = host::CursorInModel(selection);
        // The normal is taken at the point of the face nearest the cursor, since it can differ
        // across a curved face.
        origin = face->Nearest(cursor);
        direction = face->NormalAt(origin);
    } else {
        return; // nothing to take a direction from
    }
    set_vector(origin, direction);
    // Has to follow set_vector, which clears the picked object.
    m_object = object;
    changed(this, UIEvent::Changed);
}

} // namespace Velt
