// Expressions: texts such as "(MAX_PATH_STOCK_DIA/2.0)" evaluated in a part, and the expression
// objects made from them. A text is valid exactly when it evaluates; evaluating changes nothing.
//
// Grammar: numbers (digits with an optional fraction and exponent), names ([A-Za-z_][A-Za-z0-9_]*),
// + - * / with the usual precedence, parentheses and unary minus. A name is a value the host
// defines for the part (such as the routing application's MAX_PATH_STOCK_DIA) or the name of an
// expression object of the part.
#pragma once

#include "base/Base.hpp"
#include "base/Types.hpp"
#include "journal/JAM.hpp"
#include "om/OM.hpp"

#include <string>

namespace Velt::Expr {

inline constexpr int SyntaxErrorCode = 1050001;
inline constexpr int UnknownNameCode = 1050002;
inline constexpr int DivisionByZeroCode = 1050003;
inline constexpr int NoFiniteValueCode = 1050004;
inline constexpr int SelfReferenceCode = 1050005;
inline constexpr int BadExpressionCode = 1050006;

struct Result {
    int error = 0; // 0, or one of the codes above
    double value = 0.0;
};
Result Evaluate(tag_t part, const std::string& text);
// The value of an expression object, for the host's own use (a script meant for the library's
// EXP_ask_value_of_exp is not used up by it); BadExpressionCode for another tag.
Result ValueOf(tag_t expression);

// An expression object of a part: a name and a formula.
class Expression : public OM::TaggedObject {
public:
    Expression(tag_t part, std::string name, std::string formula)
        : m_part(part), m_name(std::move(name)), m_formula(std::move(formula)) {}
    tag_t Part() const { return m_part; }
    const std::string& Name() const { return m_name; }
    const std::string& Formula() const { return m_formula; }
    void SetFormula(std::string formula) { m_formula = std::move(formula); }

private:
    tag_t m_part;
    std::string m_name;
    std::string m_formula;
};

// Gives the expression object the text as its formula when the text evaluates in its part:
// 0, or the text's error code (BadExpressionCode for a tag of no expression), changing nothing.
int EditFormula(tag_t expression, const std::string& text);

// A source of the values of names the host defines, consulted after the names defined through
// the test-control API. Answers true and the value when it knows the name in that part.
using NameProvider = bool (*)(tag_t part, const char* name, double* value);
void AddNameProvider(NameProvider provider);

} // namespace Velt::Expr

namespace Velt::JAM {
// "ExpressionCollection": expression objects of a part.
class ExpressionCollectionInterface : public JournalledInterface {
public:
    ExpressionCollectionInterface() : JournalledInterface("ExpressionCollection") {}
    // A new expression object named p<n> with the text as its formula. Answers the text's error
    // code (nothing made, expression null) for a text that does not evaluate.
    int CreateExpression(tag_t part, const char* text, tag_t* expression);
    // Removes an expression object of the part; BadExpressionCode for another tag.
    int DeleteExpression(tag_t part, tag_t expression);
    // The expression's formula becomes the text, as Expr::EditFormula does.
    int EditExpression(tag_t expression, const char* text);
};
} // namespace Velt::JAM

extern "C" {
// Whether the text evaluates in the part; else the error code goes to errorCode.
bool EXP_is_valid_syntax(tag_t part, const char* text, int* errorCode);
// Shows the host's message for an expression error code in an error box titled "Expression".
void EXP_display_error(int errorCode);
// The value of a text in a part, or of an expression object; answers 0 or the error code
// (value unchanged).
int EXP_ask_value_of_exp_str(tag_t part, const char* text, double* value);
int EXP_ask_value_of_exp(tag_t expression, double* value);
// The value of a text in the part, asked on the way: a text that does not evaluate answers its
// error code (value unchanged) and raises nothing, shows nothing, makes nothing.
int EXP_ask_value_of_exp_str_safe(tag_t part, const char* text, double* value);
// The formula of an expression object, allocated with SM_alloc; the caller frees it.
int EXP_ask_formula(tag_t expression, char** formula);
// Gives an expression object a new formula; BadExpressionCode for another tag.
int EXP_set_formula(tag_t expression, const char* formula);
// An expression edit in the part: the expression object of the part takes the text as its formula
// when the text evaluates there. Answers 0, the text's error code, or
// Velt::Expr::BadExpressionCode for a tag of no expression of that part (nothing changed).
int EXP_edit_exp(tag_t part, tag_t expression, const char* text);
// The name by which a block can name an expression object (its temporary name), allocated with
// SM_alloc; the caller frees it. Null for anything but an expression object.
char* TemporaryNameString(tag_t expression);
// Whether the text is a plain number (an optional minus, digits, fraction, exponent).
bool EXP_is_a_number(const char* text);
// Whether the text is a plain whole number (blanks around, an optional minus, digits only).
bool EXP_is_an_integer(const char* text);
// Whether the expression object's formula is a constant (a plain number): 0, or
// BadExpressionCode for a tag of no expression (isConst unchanged).
int EXP_is_const_exp(tag_t expression, bool* isConst);
}

extern "C" {
// The value as the text of a formula that evaluates to it exactly; SM_alloc'ed, the caller frees it.
char* EXP_format_value(double value);
}
