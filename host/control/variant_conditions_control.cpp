/*
 * Translates between a one-line text and a tree of variant conditionals, in both directions.
 * Reading splits the text at blanks and descends recursively: Sequence handles a run of joined
 * elements, and Element handles one comparison or calls Sequence again for a bracket. Telling
 * walks the tree the same way, with Describe and DescribeConditionalGroup calling each other. Both
 * directions share one comparison table, so its order must suit them both.
 */
#include "control/variant_conditions_control.hpp"
#include "base/Base.hpp"
#include "base/ScriptedFailures.hpp"
#include "routing/RoutingState.hpp"

#include <array>
#include <sstream>

using namespace Velt::Routing::Electrical;

namespace hostsim {

namespace {

// The position is the comparison code, so "<>" is 1 and ">=" is 5; reordering the table would
// change what a text means.
constexpr std::array<const char*, 6> kComparisons = {"=", "<>", "<", ">", "<=", ">="};

// A cursor over the tokens: at moves forward only, through Next, and the whole text is kept for
// the error messages.
struct Reader {
    std::vector<std::string> tokens;
    std::size_t at = 0;
    std::string text;

    [[noreturn]] void Fail(const std::string& why) const {
        throw Velt::host::ScriptError("condition '" + text + "': " + why);
    }
    bool AtEnd() const { return at == tokens.size(); }
    const std::string& Next() {
        if (AtEnd())
            Fail("ends too early");
        return tokens[at++];
    }
    // Gives the table position for a known sign and the number after '#' for a raw code, so "<="
    // gives 4 and "#9" gives 9; a token of neither form gives -1.
    static int Comparison(const std::string& token) {
        for (std::size_t code = 0; code < kComparisons.size(); ++code)
            if (token == kComparisons[code])
                return static_cast<int>(code);
        if (token.size() > 1 && token[0] == '#')
            return std::stoi(token.substr(1));
        return -1;
    }
    VariantConditional* Element() {
        const std::string first = Next();
        if (first == "(") {
            VariantConditionalGroup* group = VariantConditionalGroupFactory::Create();
            // Sequence stops in front of the closing bracket without taking it, so the bracket is
            // consumed and checked here.
            Sequence(*group);
            if (Next() != ")")
                Fail("a bracket is not closed");
            return group;
        }
        const std::string op = Next();
        const int comparison = Comparison(op);
        // A raw code may itself be negative, as in "#-3", so a negative result is refused only
        // when the token does not begin with '#'.
        if (comparison < 0 && op.rfind('#', 0) != 0)
            Fail("no comparison " + op);
        // Name and sign were taken in statements of their own, since the order in which arguments
        // are evaluated is not fixed; only the value is taken within the call.
        return VariantOptionConditionalFactory::Create(Velt::UString(first), comparison,
                                                       Velt::UString(Next()));
    }
    // Adds elements up to the end or an unopened ")". For "a = 1 OR b = 2" it adds a with
    // connective 0 and b with 1. A connective may also precede the first element, and an empty
    // sequence adds nothing.
    void Sequence(VariantConditionalGroup& group) {
        int connective = 0;
        for (bool first = true; !AtEnd() && tokens[at] != ")"; first = false) {
            if (tokens[at] == "AND" || tokens[at] == "OR")
                connective = Next() == "OR" ? 1 : 0;
            else if (!first)
                Fail("no connective before " + tokens[at]);
            group.AddConditional(Element(), connective);
            connective = 0;
        }
    }
};

std::string Describe(const VariantConditional* conditional) {
    if (const auto* group = dynamic_cast<const VariantConditionalGroup*>(conditional))
        return "( " + DescribeConditionalGroup(*group) + " )";
    const auto* option = dynamic_cast<const VariantOptionConditional*>(conditional);
    if (!option)
        return "?";
    const int code = option->GetLogicalComparison();
    // A code outside the table is written as "#9", the form Comparison reads back.
    const std::string op = code >= 0 && code < static_cast<int>(kComparisons.size())
                               ? kComparisons[static_cast<std::size_t>(code)]
                               : "#" + std::to_string(code);
    return option->GetLhs().str() + " " + op + " " + option->GetRhs().str();
}

} // namespace

VariantCondition* MakeVariantCondition(tag_t target, const std::string& text) {
    Reader reader;
    reader.text = text;
    std::istringstream words(text);
    for (std::string token; words >> token;)
        reader.tokens.push_back(token);
    VariantCondition* condition = VariantConditionFactory::Create(target);
    if (!condition)
        reader.Fail("the target is no object");
    reader.Sequence(*condition->GetConditional());
    // Sequence returns early only at a ")", so tokens left over mean a bracket that was never
    // opened, as in "a = 1 ) b = 2".
    if (!reader.AtEnd())
        reader.Fail("a closing bracket has no opening one");
    return condition;
}

std::string DescribeConditionalGroup(const VariantConditionalGroup& group) {
    std::string text;
    const std::vector<VariantConditional*> conditionals = group.GetConditionals();
    const std::vector<int> connectives = group.GetConnectives();
    for (std::size_t i = 0; i < conditionals.size(); ++i) {
        const int connective = connectives[i];
        // The first element's connective shows only when it is not 0, so a plain "a = 1" gets no
        // leading AND while "OR a = 1" keeps its OR.
        if (i > 0 || connective != 0)
            text +=
                std::string(i > 0 ? " " : "") + (connective == 1   ? "OR "
                                                 : connective == 0 ? "AND "
                                                                   : "#" + std::to_string(connective) + " ");
        text += Describe(conditionals[i]);
    }
    return text;
}

std::vector<std::string> DescribeVariantConditions(tag_t target) {
    std::vector<std::string> conditions;
    // The cast passes over referencing objects that are not variant conditions.
    for (tag_t tag : Velt::host::ReferencingTopObjects(target, VariantCondition::ClassId()))
        if (const auto* condition = dynamic_cast<const VariantCondition*>(Velt::OM::ObjectOfTag(tag)))
            conditions.push_back(
                condition->GetConditional() ? DescribeConditionalGroup(*condition->GetConditional()) : "?");
    return conditions;
}

} // namespace hostsim
