// Internal state of the expression family, shared with the test-control API. Not for library code.
#pragma once

#include "expr/Expression.hpp"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Velt::host {

struct ExprState {
    // (part, name) -> value; the null part defines the name in every part.
    std::map<std::pair<tag_t, std::string>, double> names;
    std::vector<tag_t> expressions; // expression objects, in creation order
    int nextNumber = 1;
    // System expression -> the unit object its value is given in.
    std::map<tag_t, tag_t> units;
};

ExprState& expr();

// How EXP_display_error shows its message box, installed by the UI family when the host loads.
using ExprErrorBox = void (*)(const char* title, const char* const* lines, int lineCount);
void SetExprErrorBox(ExprErrorBox box);

} // namespace Velt::host
