// How the routing builders keep their values in expression objects of their part. Not for library
// code.
#pragma once

#include "base/Types.hpp"

#include <string>

namespace Velt::host {

// The shortest text that reads back as the same number.
std::string NumberText(double value);
// The value of the expression object; 0 for another tag.
double ExpressionValue(tag_t expression);
// Makes the value the formula of the expression object; another tag is ignored.
void SetExpressionValue(tag_t expression, double value);

} // namespace Velt::host
