// What a part holds beyond its geometry: its reference sets (named subsets of its objects a
// component shows), the preview of a component's layer, and flexible parts, whose components
// can be deformed in the assembly they are placed in.
#pragma once

#include "base/Types.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"

#include <string>

namespace Velt::Assy {

class ReferenceSet : public Geom::Entity {
public:
    ReferenceSet(tag_t part, std::string name) : Geom::Entity(part), m_name(std::move(name)) {}
    int EntityType() const override { return Velt::EntityType::ReferenceSet; }
    const std::string& Name() const { return m_name; }

private:
    std::string m_name;
};

} // namespace Velt::Assy

extern "C" {
// The reference set of the part with that name (letter case counts); null for none, a null
// name or a tag that is no part.
tag_t ASSY_find_ref_from_name(tag_t part, const char* name);
// Shows how the instance's component would look on the layer with the reference set (null: the
// whole part): layer 0 the work layer, -1 the part's original layers, 1 to 256 that layer. The
// preview is recorded. Answers 0; Geom::BadObjectCode for a part or instance of another kind
// (or an instance of another part), a reference set of another part; ROUTE_ERR_BAD_LAYER for
// another layer.
int ASSY_preview_check_layer(tag_t part, tag_t instance, tag_t referenceSet, int layer);

// Whether the part occurrence shows a flexible part; false for another tag.
bool FLEX_is_part_occ_flexible(tag_t partOccurrence);
// Whether the part occurrence was deformed (has its flexes); false for another tag.
bool FLEX_ask_part_occ_has_flexes(tag_t partOccurrence);
// Deforms a flexible component in the work part (the flag is the host's): afterwards it has
// its flexes, recorded for undo. Answers 0; raises ROUTE_ERR_NOT_FLEXIBLE for a tag that is no
// flexible part occurrence or one outside the work part, changing nothing.
int UI_FLEX_deform_part_occ_in_work_part(tag_t partOccurrence, bool flag);
}
