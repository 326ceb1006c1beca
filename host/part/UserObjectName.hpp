// The names users give model objects (an anchor's name, a component's name), kept by the part
// family so that undo takes a rename back.
#pragma once

#include "base/Types.hpp"
#include "base/UString.hpp"

namespace Velt::OM {

class UserObjectName {
public:
    // The object's name, empty when it has none (or for a tag of no object).
    static UString Get(tag_t object);
    // Names the object (an empty name takes its name away); recorded for undo while a mark is
    // live. Raises Geom::BadObjectCode for a tag of no object.
    static void Set(tag_t object, const UString& name);
};

} // namespace Velt::OM
