/*
 * Keeps the integer user attributes of objects in one table of the geometry state, keyed by the
 * object's tag and then by title. Each function first lets a scripted status answer in its place,
 * then refuses a tag that names no object, and only then touches the table. An object without an
 * entry counts as having no attributes.
 */
#include "geom/Attributes.hpp"
#include "base/ScriptedFailures.hpp"
#include "geom/GeomState.hpp"

namespace Velt::Attr {

int CopyUserAttributes(tag_t from, tag_t to, bool replace) {
    if (auto s = host::ScriptedStatus("Attr::CopyUserAttributes"))
        return *s;
    if (!OM::ObjectOfTag(from) || !OM::ObjectOfTag(to))
        return Geom::BadObjectCode;
    auto& all = host::geom().userAttributes;
    auto source = all.find(from);
    // Nothing to copy leaves the target as it is, even with replace: titles only the target
    // carries are not removed.
    if (source == all.end() || from == to)
        return 0;
    // Copied by value because all[to] below may insert into the same table.
    const auto copied = source->second;
    auto& target = all[to];
    for (const auto& [title, value] : copied) {
        if (replace || !target.count(title))
            target[title] = value;
    }
    return 0;
}

int RemoveUserAttributes(tag_t object) {
    if (auto s = host::ScriptedStatus("Attr::RemoveUserAttributes"))
        return *s;
    if (!OM::ObjectOfTag(object))
        return Geom::BadObjectCode;
    host::geom().userAttributes.erase(object);
    return 0;
}

int AskUserAttributes(tag_t object, UserAttributes* attributes) {
    if (auto s = host::ScriptedStatus("Attr::AskUserAttributes"))
        return *s;
    if (!OM::ObjectOfTag(object))
        return Geom::BadObjectCode;
    const auto& all = host::geom().userAttributes;
    const auto found = all.find(object);
    *attributes = found == all.end() ? UserAttributes{} : found->second;
    return 0;
}

int SetUserAttributes(tag_t object, const UserAttributes& attributes) {
    if (auto s = host::ScriptedStatus("Attr::SetUserAttributes"))
        return *s;
    if (!OM::ObjectOfTag(object))
        return Geom::BadObjectCode;
    // An empty set drops the entry, the same state RemoveUserAttributes leaves.
    if (attributes.empty())
        host::geom().userAttributes.erase(object);
    else
        host::geom().userAttributes[object] = attributes;
    return 0;
}

} // namespace Velt::Attr
