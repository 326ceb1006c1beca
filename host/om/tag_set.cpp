/*
 * Creates tag sets and answers their size, members and membership by tag. Each query lets a
 * scripted result take over first, then looks the tag up and casts it, so a tag of another kind
 * counts as an empty set, except when flattening, which answers 1.
 */
#include "om/TagSet.hpp"

#include "base/Base.hpp"
#include "base/ScriptedFailures.hpp"

#include <algorithm>

namespace Velt::OM {

Set* Set::Create() {
    if (host::ScriptedEmpty("Velt::OM::Set::Create"))
        return nullptr;
    auto* made = new Set();
    AdoptHostObject(made);
    return made;
}

} // namespace Velt::OM

using namespace Velt;

extern "C" {
tag_t OM_create_tag_set(void) {
    if (host::ScriptedEmpty("OM_create_tag_set"))
        return NULL_TAG;
    OM::Set* made = OM::Set::Create();
    return made ? made->Tag() : NULL_TAG;
}

int OM_sizeof_set(tag_t set) {
    if (host::ScriptedEmpty("OM_sizeof_set"))
        return 0;
    const auto* s = dynamic_cast<const OM::Set*>(OM::ObjectOfTag(set));
    return s ? static_cast<int>(s->Members().size()) : 0;
}

int OM_flatten_tag_set(tag_t set, int* count, tag_t** members) {
    // A scripted status returns before the outputs are touched, so they keep the caller's values.
    if (auto s = host::ScriptedStatus("OM_flatten_tag_set"))
        return *s;
    // Cleared before the set is checked, so answer 1 leaves zero or null in whichever output was
    // given.
    if (count)
        *count = 0;
    if (members)
        *members = nullptr;
    const auto* s = dynamic_cast<const OM::Set*>(OM::ObjectOfTag(set));
    if (!s || !count || !members)
        return 1;
    *count = static_cast<int>(s->Members().size());
    // An empty set still answers 0, with a null array and nothing allocated.
    if (*count > 0) {
        *members = static_cast<tag_t*>(SM_alloc(sizeof(tag_t) * s->Members().size()));
        std::copy(s->Members().begin(), s->Members().end(), *members);
    }
    return 0;
}

bool OM_is_member_of_tag_set(tag_t set, tag_t member) {
    if (host::ScriptedEmpty("OM_is_member_of_tag_set"))
        return false;
    const auto* s = dynamic_cast<const OM::Set*>(OM::ObjectOfTag(set));
    return s && s->Contains(member);
}
}
