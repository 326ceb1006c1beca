// A tag set: an object of its own (class "Velt::OM::Set") holding a set of tags, which a command
// makes, fills and deletes itself (OM_delete_object). The tags are kept in the order they were
// first added; a tag added twice is held once. A set left alive at a test's end is a finding.
#pragma once

#include "base/Types.hpp"
#include "om/OM.hpp"

#include <vector>

namespace Velt::OM {

class Set : public TaggedObject {
public:
    static constexpr const char* kFullName = "Velt::OM::Set";
    // A new empty set, tagged and of class "Velt::OM::Set".
    static Set* Create();
    // Adds the tag (the null tag too) unless the set holds it; answers whether it was added.
    bool Add(tag_t member);
    bool Contains(tag_t member) const;
    const std::vector<tag_t>& Members() const { return m_members; }

private:
    Set() = default;
    std::vector<tag_t> m_members;
};

} // namespace Velt::OM
