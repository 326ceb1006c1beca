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

extern "C" {
// A new empty tag set (an OM::Set), deleted with OM_delete_object; null when the host cannot make
// one.
tag_t OM_create_tag_set(void);
// How many members the set has; 0 for a tag that is no set.
int OM_sizeof_set(tag_t set);
// The members in ascending order as an SM_alloc array the caller frees (null when none). Answers
// 0, or 1 for a null output or a tag that is no set (count 0, null).
int OM_flatten_tag_set(tag_t set, int* count, tag_t** members);
// Whether the tag is a member of the set; false for a tag that is no set.
bool OM_is_member_of_tag_set(tag_t set, tag_t member);
}
