// User attributes of objects as a whole: what one object carries, copied onto another or put back
// as it was. Single attributes are set through "ZKObject" (geom/Construction.hpp).
#pragma once

#include "base/Types.hpp"

#include <map>
#include <string>

namespace Velt::Attr {

// The integer user attributes of an object, by title.
using UserAttributes = std::map<std::string, int>;

// Copies every user attribute of from onto to; with replace an attribute to already carries under
// the same title takes from's value, without it to keeps its own. Answers 0, or
// Geom::BadObjectCode (nothing copied) for a tag that names no object.
int CopyUserAttributes(tag_t from, tag_t to, bool replace);
// What the object carries now; empty for a tag that names no object.
UserAttributes AskUserAttributes(tag_t object);
// The object carries exactly these from now on. Answers 0, or Geom::BadObjectCode (nothing
// changed) for a tag that names no object.
int SetUserAttributes(tag_t object, const UserAttributes& attributes);

} // namespace Velt::Attr
