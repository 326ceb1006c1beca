// User attributes of objects (the integer attributes by title that "ZKObject" sets): copying them
// from one object to another, and taking them off.
#pragma once

#include "base/Types.hpp"

#include <map>
#include <string>

namespace Velt::Attr {
// Copies every user attribute of `from` onto `to`; an attribute `to` already has under the same
// title takes the copied value when replace is true and keeps its own otherwise. Answers 0, or
// Geom::BadObjectCode (nothing copied) when either tag names no object.
int CopyUserAttributes(tag_t from, tag_t to, bool replace);

// Takes every user attribute off the object. Answers 0, or Geom::BadObjectCode (nothing changed)
// for a tag that names no object.
int RemoveUserAttributes(tag_t object);

// The integer user attributes of an object, by title.
using UserAttributes = std::map<std::string, int>;
// What the object carries now, into attributes. Answers 0, or Geom::BadObjectCode (attributes
// left as they were) for a tag that names no object.
int AskUserAttributes(tag_t object, UserAttributes* attributes);
// The object carries exactly these from now on (a command putting back what it found). Answers 0,
// or Geom::BadObjectCode (nothing changed) for a tag that names no object.
int SetUserAttributes(tag_t object, const UserAttributes& attributes);
} // namespace Velt::Attr
