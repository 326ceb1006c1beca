/*
 * Evaluates arithmetic formulas over numbers and names, and keeps the expression objects that
 * store them. Text is parsed and computed in one pass, with no tree; a name may lead to another
 * expression, whose formula a nested parser then works out. No value is cached, so asking for one
 * evaluates the formula again with the names as they stand. The journalled interface and the C
 * functions share this evaluator and the host's expression state.
 */
#include "base/ScriptedFailures.hpp"
#include "expr/ExprState.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace Velt::host {
ExprState& expr() {
    static ExprState state;
    return state;
}

namespace {
ExprErrorBox g_errorBox = nullptr;
} // namespace

void SetExprErrorBox(ExprErrorBox box) { g_errorBox = box; }
} // namespace Velt::host

namespace Velt::Expr {

namespace {

// A function-local static, so a provider can be added from another file's static initialiser
// before the globals here are set up.
std::vector<NameProvider>& providers() {
    static std::vector<NameProvider> list;
    return list;
}

// Expression objects refer to each other by name; a chain deeper than this is a cycle.
constexpr int kMaxDepth = 64;

// Recursive descent that computes while it reads: Sum calls Product, then Unary, then Primary,
// which gives 2+3*4 = 14. One object serves one Run, since position and error are not reset.
class Parser {
public:
    Parser(tag_t part, const std::string& text, int depth) : m_part(part), m_text(text), m_depth(depth) {}

    Result Run() {
        const double value = Sum();
        Skip();
        // Text left unread is a syntax error: "2 3" yields 2 and stops before the 3.
        if (!m_error && m_at != m_text.size())
            m_error = SyntaxErrorCode;
        // Catches overflow, such as 1e999, which strtod turns into infinity.
        if (!m_error && !std::isfinite(value))
            m_error = NoFiniteValueCode;
        return m_error ? Result{m_error, 0.0} : Result{0, value};
    }

private:
    void Skip() {
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
    }
    bool Accept(char c) {
        Skip();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    // Keeps the first error, so the cause survives: in "(foo+1)" with foo unknown, the bracket not
    // found afterwards does not replace UnknownNameCode. The 0.0 is only a filler.
    double Fail(int code) {
        if (!m_error)
            m_error = code;
        return 0.0;
    }

    // Folds from the left, so 8-3-2 is 3. A character it does not know, such as a closing bracket,
    // is left for the caller.
    double Sum() {
        double value = Product();
        while (!m_error) {
            if (Accept('+'))
                value += Product();
            else if (Accept('-'))
                value -= Product();
            else
                break;
        }
        return value;
    }

    double Product() {
        double value = Unary();
        while (!m_error) {
            if (Accept('*')) {
                value *= Unary();
            } else if (Accept('/')) {
                const double divisor = Unary();
                // Needed besides the finite check in Run: 1/(1/0) would otherwise become
                // 1/infinity and pass as 0.
                if (!m_error && divisor == 0.0)
                    return Fail(DivisionByZeroCode);
                value /= divisor;
            } else {
                break;
            }
        }
        return value;
    }

    // Recursion lets signs repeat and follow an operator: --3 is 3 and 2*-3 is -6. There is no
    // unary plus, so +3 is a syntax error.
    double Unary() {
        if (Accept('-'))
            return -Unary();
        return Primary();
    }

    double Primary() {
        Skip();
        if (m_at >= m_text.size())
            return Fail(SyntaxErrorCode);
        const char c = m_text[m_at];
        if (Accept('(')) {
            const double value = Sum();
            if (!Accept(')'))
                return Fail(SyntaxErrorCode);
            return value;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.')
            return Number();
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_')
            return Name();
        return Fail(SyntaxErrorCode);
    }

    // Scans first and hands strtod only the accepted slice, which keeps out its other forms such
    // as hexadecimal: 0x10 reads as 0 and the x10 left over ends as a syntax error.
    double Number() {
        const std::size_t start = m_at;
        auto digits = [&] {
            std::size_t n = 0;
            while (m_at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_at]))) {
                ++m_at;
                ++n;
            }
            return n;
        };
        std::size_t mantissa = digits();
        if (m_at < m_text.size() && m_text[m_at] == '.') {
            ++m_at;
            mantissa += digits();
        }
        // Digits on both sides of the point count together, so "5." and ".5" pass and a lone "."
        // does not.
        if (mantissa == 0)
            return Fail(SyntaxErrorCode);
        if (m_at < m_text.size() && (m_text[m_at] == 'e' || m_text[m_at] == 'E')) {
            ++m_at;
            if (m_at < m_text.size() && (m_text[m_at] == '+' || m_text[m_at] == '-'))
                ++m_at;
            if (digits() == 0)
                return Fail(SyntaxErrorCode);
        }
        return std::strtod(m_text.substr(start, m_at - start).c_str(), nullptr);
    }

    double Name() {
        const std::size_t start = m_at;
        while (m_at < m_text.size() &&
               (std::isalnum(static_cast<unsigned char>(m_text[m_at])) || m_text[m_at] == '_'))
            ++m_at;
        const std::string name = m_text.substr(start, m_at - start);
        Skip();
        if (m_at < m_text.size() && m_text[m_at] == '(')
            return Fail(SyntaxErrorCode); // there are no functions
        double value = 0.0;
        const int error = Lookup(name, &value);
        return error ? Fail(error) : value;
    }

    // Searches in order of precedence: the part's own names, names under NULL_TAG, providers in
    // the order added, then the part's expressions. The first hit wins, so a host name p1 hides an
    // expression p1. The value counts only when 0 is returned.
    int Lookup(const std::string& name, double* value) const {
        const auto& names = host::expr().names;
        for (tag_t scope : {m_part, NULL_TAG}) {
            auto found = names.find({scope, name});
            if (found != names.end()) {
                *value = found->second;
                return 0;
            }
        }
        for (NameProvider provider : providers()) {
            if (provider(m_part, name.c_str(), value))
                return 0;
        }
        for (tag_t tag : host::expr().expressions) {
            const auto* e = dynamic_cast<const Expression*>(Velt::OM::ObjectOfTag(tag));
            if (!e || e->Part() != m_part || e->Name() != name)
                continue;
            // The text first evaluated has depth 0 and each expression entered adds one. With p1 =
            // p1+1 the parsers nest to depth 64, where the next expression name fails; an acyclic
            // chain that long fails too.
            if (m_depth >= kMaxDepth)
                return SelfReferenceCode;
            const Result inner = Parser(m_part, e->Formula(), m_depth + 1).Run();
            *value = inner.value;
            return inner.error;
        }
        return UnknownNameCode;
    }

    tag_t m_part;
    // A reference, so the text must outlive Run; both callers finish Run within the full
    // expression that creates the parser.
    const std::string& m_text;
    int m_depth;
    std::size_t m_at = 0;
    int m_error = 0;
};

const char* messageFor(int code) {
    switch (code) {
    case SyntaxErrorCode:
        return "Syntax error in expression.";
    case UnknownNameCode:
        return "The expression refers to an unknown name.";
    case DivisionByZeroCode:
        return "Division by zero in expression.";
    case NoFiniteValueCode:
        return "The expression has no finite value.";
    case SelfReferenceCode:
        return "The expression refers to itself.";
    default:
        return "Invalid expression.";
    }
}

} // namespace

Result Evaluate(tag_t part, const std::string& text) { return Parser(part, text, 0).Run(); }

// Null is dropped here because Lookup calls each entry without testing it.
void AddNameProvider(NameProvider provider) {
    if (provider)
        providers().push_back(provider);
}

} // namespace Velt::Expr

namespace Velt::JAM {

int ExpressionCollectionInterface::CreateExpression(tag_t part, const char* text, tag_t* expression) {
    const std::string formula = text ? text : "";
    return Invoke("CreateExpression", {TagValue{part}, formula}, [&] {
        if (expression)
            *expression = NULL_TAG;
        // Evaluated before anything is made, so a refused formula leaves no object and uses up no
        // number. The new expression is not listed yet, so its formula cannot reach it.
        const Expr::Result result = Expr::Evaluate(part, formula);
        if (result.error)
            return result.error;
        const std::string name = "p" + std::to_string(host::expr().nextNumber++);
        auto* made = new Expr::Expression(part, name, formula);
        const tag_t tag = OM::AdoptHostObject(made);
        // Lookup finds expressions only through this list, so an object left out could not be
        // named in a formula.
        host::expr().expressions.push_back(tag);
        Result(TagValue{tag});
        if (expression)
            *expression = tag;
        return 0;
    });
}

int ExpressionCollectionInterface::DeleteExpression(tag_t part, tag_t expression) {
    return Invoke("DeleteExpression", {TagValue{part}, TagValue{expression}}, [&] {
        auto* e = dynamic_cast<Expr::Expression*>(Velt::OM::ObjectOfTag(expression));
        if (!e || e->Part() != part)
            return Expr::BadExpressionCode;
        // Unlisted before the object goes, so the list keeps no tag of a deleted expression.
        std::erase(host::expr().expressions, expression);
        OM::DeleteObject(e);
        return 0;
    });
}

int ExpressionCollectionInterface::EditExpression(tag_t expression, const char* text) {
    const std::string formula = text ? text : "";
    return Invoke("EditExpression", {TagValue{expression}, formula},
                  [&] { return Expr::EditFormula(expression, formula); });
}

namespace {
InterfaceRegistration expressionCollection("ExpressionCollection",
                                           [] { return new ExpressionCollectionInterface(); });
}

} // namespace Velt::JAM

using namespace Velt;

namespace Velt::Expr {
Result ValueOf(tag_t expression) {
    const auto* e = dynamic_cast<const Expression*>(OM::ObjectOfTag(expression));
    if (!e)
        return {BadExpressionCode, 0.0};
    return Evaluate(e->Part(), e->Formula());
}

int EditFormula(tag_t expression, const std::string& text) {
    auto* e = dynamic_cast<Expression*>(OM::ObjectOfTag(expression));
    if (!e)
        return BadExpressionCode;
    // Lets a refused edit be undone. With p1 = p2 and p2 = 3, changing p2 to p1+1 ends in
    // SelfReferenceCode and p2 is 3 again. Only this expression is checked; others that use it may
    // fail when next evaluated.
    const std::string before = e->Formula();
    e->SetFormula(text);
    // Evaluated as it would stand, so that a formula naming its own expression is caught.
    if (const Result result = ValueOf(expression); result.error) {
        e->SetFormula(before);
        return result.error;
    }
    return 0;
}
} // namespace Velt::Expr

extern "C" {

// Tests more than syntax: the text is fully evaluated, so 1/0 or an unknown name is invalid too.
// errorCode is written only when the evaluation fails.
bool EXP_is_valid_syntax(tag_t part, const char* text, int* errorCode) {
    if (Velt::host::ScriptedEmpty("EXP_is_valid_syntax"))
        return false;
    const Expr::Result result = Expr::Evaluate(part, text ? text : "");
    if (result.error && errorCode)
        *errorCode = result.error;
    return result.error == 0;
}

void EXP_display_error(int errorCode) {
    Velt::host::ScriptedRaise("EXP_display_error");
    const char* lines[] = {Expr::messageFor(errorCode)};
    if (!host::g_errorBox)
        ERROR_raise("expr", __LINE__, errorCode, "%s", lines[0]); // no box to show it in: raise it
    host::g_errorBox("Expression", lines, 1);
}

int EXP_ask_value_of_exp_str(tag_t part, const char* text, double* value) {
    const Expr::Result result = Expr::Evaluate(part, text ? text : "");
    if (result.error == 0 && value)
        *value = result.value;
    return result.error;
}

int EXP_ask_value_of_exp_str_safe(tag_t part, const char* text, double* value) {
    if (auto s = Velt::host::ScriptedStatus("EXP_ask_value_of_exp_str_safe"))
        return *s;
    const Expr::Result result = Expr::Evaluate(part, text ? text : "");
    if (result.error == 0 && value)
        *value = result.value;
    return result.error;
}

int EXP_ask_value_of_exp(tag_t expression, double* value) {
    if (auto s = Velt::host::ScriptedStatus("EXP_ask_value_of_exp"))
        return *s;
    const Expr::Result result = Expr::ValueOf(expression);
    if (result.error == 0 && value)
        *value = result.value;
    return result.error;
}

int EXP_ask_formula(tag_t expression, char** formula) {
    if (auto s = Velt::host::ScriptedStatus("EXP_ask_formula"))
        return *s;
    const auto* e = dynamic_cast<const Expr::Expression*>(Velt::OM::ObjectOfTag(expression));
    if (!e)
        return Expr::BadExpressionCode;
    *formula = SM_string_copy(e->Formula().c_str());
    return 0;
}

int EXP_set_formula(tag_t expression, const char* formula) {
    if (auto s = Velt::host::ScriptedStatus("EXP_set_formula"))
        return *s;
    auto* e = dynamic_cast<Expr::Expression*>(Velt::OM::ObjectOfTag(expression));
    if (!e || !formula)
        return Expr::BadExpressionCode;
    // Stored without evaluation, unlike EXP_edit_exp, so the error of a bad formula appears only
    // when its value is asked for.
    e->SetFormula(formula);
    return 0;
}

int EXP_edit_exp(tag_t part, tag_t expression, const char* text) {
    if (auto s = Velt::host::ScriptedStatus("EXP_edit_exp"))
        return *s;
    auto* e = dynamic_cast<Expr::Expression*>(Velt::OM::ObjectOfTag(expression));
    // Null text gets BadExpressionCode here, whereas EditExpression takes it as an empty formula,
    // which is a syntax error.
    if (!e || e->Part() != part || !text)
        return Expr::BadExpressionCode;
    return Expr::EditFormula(expression, text);
}

char* TemporaryNameString(tag_t expression) {
    if (Velt::host::ScriptedEmpty("TemporaryNameString"))
        return nullptr;
    const auto* e = dynamic_cast<const Expr::Expression*>(Velt::OM::ObjectOfTag(expression));
    return e ? SM_string_copy(e->Name().c_str()) : nullptr;
}

// Judges spelling, not size: " -12 " passes, "+5", "- 5" and "2.0" do not, and digits too many for
// an int still pass.
bool EXP_is_an_integer(const char* text) {
    if (Velt::host::ScriptedEmpty("EXP_is_an_integer"))
        return false;
    if (!text)
        return false;
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    if (*text == '-')
        ++text;
    const char* digits = text;
    while (std::isdigit(static_cast<unsigned char>(*text)))
        ++text;
    if (text == digits)
        return false;
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    return *text == '\0';
}

// Takes the spelling Parser::Number reads, with an optional minus directly before it and blanks
// around, so a change to one concerns the other. -2.5e3 passes; 1e fails, and so does --1, though
// Evaluate computes that.
bool EXP_is_a_number(const char* text) {
    if (!text)
        return false;
    auto digits = [&text] {
        const char* from = text;
        while (std::isdigit(static_cast<unsigned char>(*text)))
            ++text;
        return text - from;
    };
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    if (*text == '-')
        ++text;
    auto mantissa = digits();
    if (*text == '.') {
        ++text;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (*text == 'e' || *text == 'E') {
        ++text;
        if (*text == '+' || *text == '-')
            ++text;
        if (digits() == 0)
            return false;
    }
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    return *text == '\0';
}

int EXP_is_const_exp(tag_t expression, bool* isConst) {
    if (auto s = Velt::host::ScriptedStatus("EXP_is_const_exp"))
        return *s;
    const auto* e = dynamic_cast<const Expr::Expression*>(Velt::OM::ObjectOfTag(expression));
    if (!e)
        return Expr::BadExpressionCode;
    // Constant means the formula is a bare number: 2+3 is reported as not constant although it
    // uses no name.
    if (isConst)
        *isConst = EXP_is_a_number(e->Formula().c_str());
    return 0;
}
}
