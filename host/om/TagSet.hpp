// A set of tags as a host object of its own: a command makes one for the objects it keeps track
// of (the ports a pick showed) and deletes it (OM_delete_object) when it is done with it.
#pragma once

#include "base/Types.hpp"
#include "om/OM.hpp"

#include <set>

namespace Velt::OM {

class Set : public TaggedObject {
public:
    // A new empty set with its tag; null when the host cannot make one.
    static Set* Create();
    void Insert(tag_t member) { m_members.insert(member); }
    bool Contains(tag_t member) const { return m_members.count(member) > 0; }
    const std::set<tag_t>& Members() const { return m_members; }

private:
    std::set<tag_t> m_members;
};

} // namespace Velt::OM
