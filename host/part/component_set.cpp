/*
 * Creates component sets from a caller's tag array and deletes them again by tag.
 */
#include "base/ScriptedFailures.hpp"
#include "part/ComponentSet.hpp"

using Velt::Assemblies::ComponentSet;

extern "C" {

tag_t CSET_create_component_set(tag_t part, int count, const tag_t* components) {
    // The caller's array is copied. A null array or a count of zero or less makes an empty range,
    // so the set is still created, without members.
    std::vector<tag_t> members(components, components + (components && count > 0 ? count : 0));
    return Velt::Geom::Adopt(new ComponentSet(part, std::move(members)))->Tag();
}

int CSET_delete_component_set(tag_t set) {
    if (auto s = Velt::host::ScriptedStatus("CSET_delete_component_set"))
        return *s;
    auto* found = Velt::Geom::Find<ComponentSet>(set);
    if (!found)
        return Velt::Geom::BadObjectCode;
    Velt::OM::DeleteObject(found);
    return 0;
}
}
