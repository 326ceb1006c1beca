// Tags that the host resolves with an error once their objects are deleted: TAG_ask_pointer_of_tag
// raises its deleted-tag error for them, where for the tags of other deleted objects it answers
// null.
#pragma once

#include "base/Types.hpp"

namespace Velt::OM {

inline constexpr int DeletedTagCode = 580011;

// The object of the tag (one the host handed out) is resolved with the deleted-tag error once it
// is deleted.
void RaiseOnceDeleted(tag_t tag);

} // namespace Velt::OM
