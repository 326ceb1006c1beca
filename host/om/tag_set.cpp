#include "base/ScriptedFailures.hpp"
#include "om/OMState.hpp"
#include "om/TagSet.hpp"

#include <algorithm>

namespace Velt::OM {

namespace {
const HostClassRegistrar registrar{{Set::kFullName, "Velt::OM::TaggedObject", nullptr}};
} // namespace

Set* Set::Create() {
    host::ScriptedRaise("OM::Set::Create");
    auto* set = new Set();
    const tag_t tag = AdoptHostObject(set);
    ObjectAccess::Bind(set, FindClass(kFullName)->id, tag, true);
    return set;
}

bool Set::Add(tag_t member) {
    if (Contains(member))
        return false;
    m_members.push_back(member);
    return true;
}

bool Set::Contains(tag_t member) const {
    return std::find(m_members.begin(), m_members.end(), member) != m_members.end();
}

} // namespace Velt::OM
