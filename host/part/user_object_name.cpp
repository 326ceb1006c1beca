#include "base/Base.hpp"
#include "geom/Geometry.hpp"
#include "part/AssemblyState.hpp"
#include "part/UndoLog.hpp"
#include "part/UserObjectName.hpp"

namespace Velt::OM {

UString UserObjectName::Get(tag_t object) {
    const auto& names = host::assembly().userNames;
    auto found = names.find(object);
    return found == names.end() || !OM::ObjectOfTag(object) ? UString() : found->second;
}

void UserObjectName::Set(tag_t object, const UString& name) {
    if (!OM::ObjectOfTag(object))
        ERROR_raise("user_object_name", __LINE__, Geom::BadObjectCode, "Tag %u names no object", object);
    auto& names = host::assembly().userNames;
    host::RememberEntry(names, object);
    if (name.str().empty())
        names.erase(object);
    else
        names[object] = name;
}

} // namespace Velt::OM
