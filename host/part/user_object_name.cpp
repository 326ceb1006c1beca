/*
 * Stores user-given object names in the assembly state, with host functions underneath and the
 * UserObjectName class on top. An empty name and no name are the same thing throughout.
 */
#include "base/Base.hpp"
#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "part/AssemblyState.hpp"
#include "part/UndoLog.hpp"
#include "part/UserObjectName.hpp"

namespace Velt::host {

std::string UserName(tag_t object) {
    const auto& names = assembly().userNames;
    auto found = names.find(object);
    // A name can remain after its object is deleted, so the tag must still resolve for it to
    // count.
    return found == names.end() || !OM::ObjectOfTag(object) ? std::string() : found->second.str();
}

void SetUserName(tag_t object, const UString& name) {
    if (!OM::ObjectOfTag(object))
        ERROR_raise("user_object_name", __LINE__, Geom::BadObjectCode, "Tag %u names no object", object);
    auto& names = assembly().userNames;
    // Remembered before either branch, since both erasing and overwriting lose the old name.
    RememberEntry(names, object);
    if (name.str().empty())
        names.erase(object);
    else
        names[object] = name;
}

} // namespace Velt::host

namespace Velt::OM {

UString UserObjectName::Get(tag_t object) {
    if (host::ScriptedEmpty("OM::UserObjectName::Get"))
        return {};
    return UString(host::UserName(object));
}

void UserObjectName::Set(tag_t object, const UString& name) {
    host::ScriptedRaise("OM::UserObjectName::Set");
    host::SetUserName(object, name);
}

} // namespace Velt::OM
