// Component sets: a named-less group of components of a part, which the host's measure dialog
// makes of the components picked for one side of a measurement between sets.
#pragma once

#include "base/Types.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"

#include <vector>

namespace Velt::Assemblies {

class ComponentSet : public Geom::Entity {
public:
    ComponentSet(tag_t part, std::vector<tag_t> members)
        : Geom::Entity(part), m_members(std::move(members)) {}
    int EntityType() const override { return Velt::EntityType::ComponentSet; }
    const std::vector<tag_t>& Members() const { return m_members; }

private:
    std::vector<tag_t> m_members;
};

} // namespace Velt::Assemblies

extern "C" {
// A new component set of the part holding the count components (the caller's array); the host's
// own use.
tag_t CSET_create_component_set(tag_t part, int count, const tag_t* components);
// Deletes the component set; its components stay. Answers 0, or Geom::BadObjectCode for a tag of
// no component set.
int CSET_delete_component_set(tag_t set);
}
