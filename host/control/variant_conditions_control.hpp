// Test control of variant conditions: a target's condition built from a text, and a condition
// told as the same text, so that a test or a session states a condition in one line.
//
// The text is a sequence of elements joined by AND or OR, each a comparison "NAME OP VALUE" (OP
// one of = <> < > <= >=, or #N for the raw code N) or a bracketed sequence "( ... )"; every
// token stands between blanks: "a = 1 AND ( b = 2 OR c = 3 )".
#pragma once

#include "routing/VariantConditions.hpp"

#include <string>
#include <vector>

namespace hostsim {

// A new condition of the target holding the text's elements; raises ScriptError for a text that
// does not read as above.
Velt::Routing::Electrical::VariantCondition* MakeVariantCondition(tag_t target, const std::string& text);
// The group in the text's form; a first element whose connective is not 0 shows it ("OR a = 1"),
// a conditional that is neither a comparison nor a group shows as "?".
std::string DescribeConditionalGroup(const Velt::Routing::Electrical::VariantConditionalGroup& group);
// The target's conditions, each told as its group, in tag order.
std::vector<std::string> DescribeVariantConditions(tag_t target);

} // namespace hostsim
