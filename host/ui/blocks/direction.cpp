/*
 * Registers a direction block that keeps an origin, a direction and a flipped state. Flipping
 * reverses the direction and writes the new state to the bound value.
 */
#include "geom/Geometry.hpp"
#include "ui/blocks/BlocksState.hpp"
#include "ui/blocks/DirectionBlock.hpp"

namespace Velt::host {
const OM::HostClassParts kUICOMP_directionParts =
    PlainBlockParts<UICOMP_direction>(&UICOMP_direction::s_classId);
const OM::HostClassRegistrar registrar{
    {"Velt::UICOMP_direction", "Velt::UICOMP_widget", &kUICOMP_directionParts},
};
} // namespace Velt::host

namespace Velt {

void UICOMP_direction::set_origin_and_direction(const Math::Point3& origin, const Math::Vector3& direction) {
    m_origin = origin;
    const Math::Vector3 unit = Math::Unit(direction, Geom::DistanceTolerance);
    // When Unit yields the zero vector, the previous direction stays, although the origin has
    // already moved.
    if (unit != Math::Vector3{})
        m_direction = unit;
}

void UICOMP_direction::flip() {
    m_flipped = !m_flipped;
    m_direction = -m_direction;
    WriteBound(m_flipped);
}

const char* UICOMP_direction::ComponentTypeIdentifier() const { return "{UICOMP_direction}"; }

void UICOMP_direction::LoadBoundValue(const UI::FW::PropertyValue& value) {
    if (const bool* v = std::get_if<bool>(&value))
        m_flipped = *v;
}

} // namespace Velt
