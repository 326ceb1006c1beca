// User attributes of objects (the integer attributes by title that "ZKObject" sets): copying them
// from one object to another.
#pragma once

#include "base/Types.hpp"

namespace Velt::Attr {
// Copies every user attribute of `from` onto `to`; an attribute `to` already has under the same
// title takes the copied value when replace is true and keeps its own otherwise. Answers 0, or
// Geom::BadObjectCode (nothing copied) when either tag names no object.
int CopyUserAttributes(tag_t from, tag_t to, bool replace);
} // namespace Velt::Attr
