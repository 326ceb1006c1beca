/*
 * Finds the point that an offset point was made from, answering false for a tag that is not a
 * point of the offset kind.
 */
#include "base/ScriptedFailures.hpp"
#include "geom/PointOffset.hpp"

#include "geom/Geometry.hpp"

bool POINT_ask_offset_base(tag_t point, tag_t* base) {
    if (Velt::host::ScriptedEmpty("POINT_ask_offset_base"))
        return false;
    const auto* found = Velt::Geom::Find<Velt::Geom::Point>(point);
    if (!found || found->GetKind() != Velt::Geom::Point::Kind::Offset)
        return false;
    // The base may be null when the caller only wants to know the kind; on false it is left
    // unwritten.
    if (base)
        *base = found->OffsetBase();
    return true;
}
