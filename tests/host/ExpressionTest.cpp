// Expressions: what is valid evaluates and what does not evaluate is invalid, names resolve per
// part, evaluating changes nothing, and expression objects come through "ExpressionCollection".
#include "expr/Expression.hpp"
#include "control/hostsim.hpp"

#include <gtest/gtest.h>

#include <cstring>

using namespace Velt;

namespace {

// Feeds formula text to the EXP_ functions and to the expression collection, and compares their
// answers with expected values, status codes and host records. The tests share one starting point:
// a fresh host on which MAX_PATH_STOCK_DIA is 50 in part 7001. Validity and evaluation are asked
// separately for the same text, so the tests can hold one against the other. The later tests go on
// to expression objects, which are created in a part and then referred to by name from other
// formulas.
struct Expressions : ::testing::Test {
    hostsim::Host host;
    const tag_t part = 7001; // the part the names are defined in
    void SetUp() override { host.expressions().define("MAX_PATH_STOCK_DIA", 50.0, part); }
};

TEST_F(Expressions, ValidityAgreesWithEvaluation) {
    // The value counts only when the error is 0; the failing rows carry a 0 that is not compared.
    struct Case {
        const char* text;
        int error;
        double value;
    };
    // The rows pin down grouping and signs. Equal operators group from the left, so 8-2-1 is 5 and
    // not 7, and 16/4/2 is 2 and not 8. A minus may be repeated or follow an operator, as in --3
    // and 2*-3, while a leading plus is a syntax error. A divisor that only works out to zero, as
    // in 1/(2-2), fails like a literal zero, and 1e400 is well formed but too large for a double.
    const Case cases[] = {
        {"2", 0, 2},
        {"1.5e2", 0, 150},
        {".5", 0, 0.5},
        {"1+2*3", 0, 7},
        {"(1+2)*3", 0, 9},
        {"10/4", 0, 2.5},
        {"8-2-1", 0, 5},
        {"16/4/2", 0, 2},
        {"-3", 0, -3},
        {"--3", 0, 3},
        {"2*-3", 0, -6},
        {"-(2+3)*2", 0, -10},
        {" ( MAX_PATH_STOCK_DIA / 2.0 ) ", 0, 25},
        {"(MAX_PATH_STOCK_DIA/2.0)", 0, 25},
        {"MAX_PATH_STOCK_DIA*-1", 0, -50},
        {"1/0", Expr::DivisionByZeroCode, 0},
        {"1/(2-2)", Expr::DivisionByZeroCode, 0},
        {"0/0", Expr::DivisionByZeroCode, 0},
        {"max_path_stock_dia", Expr::UnknownNameCode, 0}, // names keep their case
        {"STOCK_DIA+1", Expr::UnknownNameCode, 0},
        {"1e400", Expr::NoFiniteValueCode, 0},
        {"", Expr::SyntaxErrorCode, 0},
        {"   ", Expr::SyntaxErrorCode, 0},
        {"1+", Expr::SyntaxErrorCode, 0},
        {"(1", Expr::SyntaxErrorCode, 0},
        {"1)", Expr::SyntaxErrorCode, 0},
        {"+1", Expr::SyntaxErrorCode, 0},
        {"2 3", Expr::SyntaxErrorCode, 0},
        {"1..2", Expr::SyntaxErrorCode, 0},
        {"1e", Expr::SyntaxErrorCode, 0},
        {"2^3", Expr::SyntaxErrorCode, 0},
        {"sqrt(4)", Expr::SyntaxErrorCode, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int code = 0;
        const bool valid = EXP_is_valid_syntax(part, c.text, &code);
        // No row evaluates to -999, so finding it again after a failure shows that the output was
        // not written.
        double value = -999;
        const int status = EXP_ask_value_of_exp_str(part, c.text, &value);
        EXPECT_EQ(status, c.error);
        EXPECT_EQ(valid, status == 0);
        if (valid) {
            EXPECT_DOUBLE_EQ(value, c.value);
        } else {
            // The validity check has to give the same reason as the evaluation, not merely refuse
            // the text as well.
            EXPECT_EQ(code, status);
            EXPECT_EQ(value, -999); // untouched
        }
    }
}

TEST_F(Expressions, EvaluatingChangesNothing) {
    // Counted after SetUp, so objects the host already holds do not disturb the comparison at the
    // end.
    const std::size_t objects = host.om().liveObjects();
    // Formulas worth 25 and 12 are mixed with failing text such as 1/0, because a failed
    // evaluation must leave no trace either.
    for (const char* text : {"(MAX_PATH_STOCK_DIA/2.0)", "1/0", "bad name", "3*4"}) {
        // The code output is optional; a caller that only wants yes or no passes null.
        EXP_is_valid_syntax(part, text, nullptr);
        double value = 0;
        EXP_ask_value_of_exp_str(part, text, &value);
    }
    EXPECT_EQ(host.om().liveObjects(), objects);
    EXPECT_TRUE(host.journal().calls().empty());
    EXPECT_TRUE(host.messages().all().empty());
}

TEST_F(Expressions, NamesResolveInTheirPart) {
    const tag_t other = 7002;
    double value = 0;
    EXPECT_EQ(EXP_ask_value_of_exp_str(other, "MAX_PATH_STOCK_DIA", &value), Expr::UnknownNameCode);
    host.expressions().define("MAX_PATH_STOCK_DIA", 8.0); // in every part
    ASSERT_EQ(EXP_ask_value_of_exp_str(other, "MAX_PATH_STOCK_DIA", &value), 0);
    EXPECT_DOUBLE_EQ(value, 8.0);
    ASSERT_EQ(EXP_ask_value_of_exp_str(part, "MAX_PATH_STOCK_DIA", &value), 0);
    EXPECT_DOUBLE_EQ(value, 50.0); // the part's own definition comes first
    // Removes the part's own 50 only. The definition made for every part stays and shows through
    // again, so the same text now gives 8.
    host.expressions().undefine("MAX_PATH_STOCK_DIA", part);
    ASSERT_EQ(EXP_ask_value_of_exp_str(part, "MAX_PATH_STOCK_DIA", &value), 0);
    EXPECT_DOUBLE_EQ(value, 8.0);

    // A name the host itself defines for a part.
    Expr::AddNameProvider([](tag_t inPart, const char* name, double* v) {
        // Returning false means the provider does not know the name, and the lookup in another
        // part still ends as an unknown name. Tying the answer to part 7003 keeps it away from the
        // parts used above.
        if (inPart != 7003 || std::strcmp(name, "PROVIDED_LENGTH") != 0)
            return false;
        *v = 12.5;
        return true;
    });
    // A provided value takes part in arithmetic like a defined one: 12.5 * 2 is 25.
    ASSERT_EQ(EXP_ask_value_of_exp_str(7003, "PROVIDED_LENGTH*2", &value), 0);
    EXPECT_DOUBLE_EQ(value, 25.0);
    EXPECT_EQ(EXP_ask_value_of_exp_str(other, "PROVIDED_LENGTH", &value), Expr::UnknownNameCode);
}

TEST_F(Expressions, ExpressionObjectsAreJournalledAndReferToEachOther) {
    auto* collection = JAM::GetInterface<JAM::ExpressionCollectionInterface>("ExpressionCollection");
    // The refused tag starts at 99 so that the null tag found later must have been written by the
    // failing call.
    tag_t first = NULL_TAG, second = NULL_TAG, refused = 99;
    ASSERT_EQ(collection->CreateExpression(part, "MAX_PATH_STOCK_DIA/5", &first), 0);
    // The first expression answers to the name p1 and is worth 50 / 5 = 10, which makes this one
    // 10.5.
    ASSERT_EQ(collection->CreateExpression(part, "p1+0.5", &second), 0);
    EXPECT_EQ(collection->CreateExpression(part, "p1/0", &refused), Expr::DivisionByZeroCode);
    EXPECT_EQ(refused, NULL_TAG);
    double value = 0;
    ASSERT_EQ(EXP_ask_value_of_exp(second, &value), 0);
    EXPECT_DOUBLE_EQ(value, 10.5);
    double unchanged = 3;
    EXPECT_EQ(EXP_ask_value_of_exp_str(7002, "p1", &unchanged), Expr::UnknownNameCode); // not in that part
    char* formula = nullptr;
    ASSERT_EQ(EXP_ask_formula(second, &formula), 0);
    EXPECT_STREQ(formula, "p1+0.5");
    // The formula text belongs to the caller. Without this release the count of outstanding memory
    // at the end of the test would not be zero.
    SM_free(formula);

    // A formula edited to refer back to its own user cannot be evaluated.
    dynamic_cast<Expr::Expression*>(TAG_ask_pointer_of_tag(first))->SetFormula("p2");
    // With p1 now reading p2 and p2 still reading p1+0.5, evaluation would run in a circle; it has
    // to stop with a code instead.
    EXPECT_EQ(EXP_ask_value_of_exp(second, &value), Expr::SelfReferenceCode);
    // Validity follows evaluation here too: the text p1 is well formed, yet it is invalid because
    // its value cannot be reached.
    EXPECT_FALSE(EXP_is_valid_syntax(part, "p1", nullptr));

    EXPECT_EQ(collection->DeleteExpression(7002, second), Expr::BadExpressionCode); // another part's
    ASSERT_EQ(collection->DeleteExpression(part, second), 0);
    EXPECT_EQ(TAG_ask_pointer_of_tag(second), nullptr);
    EXPECT_EQ(EXP_ask_value_of_exp(second, &value), Expr::BadExpressionCode);

    const auto calls = host.journal().calls("ExpressionCollection");
    // Three creations and two deletions, with the refused ones included. The SetFormula call went
    // straight to the object and adds no entry.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(std::get<std::string>(calls[0].args[1]), "MAX_PATH_STOCK_DIA/5");
    EXPECT_EQ(std::get<JAM::TagValue>(calls[0].results[0]).value, first);
    EXPECT_EQ(calls[2].status, Expr::DivisionByZeroCode);
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

TEST_F(Expressions, ErrorsAreShownWithTheHostsMessage) {
    EXP_display_error(Expr::DivisionByZeroCode);
    EXP_display_error(Expr::UnknownNameCode);
    // Each call shows one message, in the order of the calls; the code alone selects the text.
    ASSERT_EQ(host.messages().all().size(), 2u);
    EXPECT_EQ(host.messages().all()[0].kind, "error");
    EXPECT_EQ(host.messages().all()[0].title, "Expression");
    EXPECT_EQ(host.messages().shown(),
              (std::vector<std::string>{"Division by zero in expression.",
                                        "The expression refers to an unknown name."}));
}

TEST_F(Expressions, PlainNumbersAreRecognised) {
    struct Case {
        const char* text;
        bool number;
    };
    // This is narrower than validity: 1+2 evaluates but is no plain number. Blanks around the
    // number and a single minus are allowed. The forms 0x10 and inf, which the C library's strtod
    // would accept, must be refused.
    const Case cases[] = {{"3", true},    {"-3.25", true}, {" 1e-3 ", true}, {".5", true},   {"1.", true},
                          {"", false},    {"-", false},    {"1+2", false},   {"(1)", false}, {"1e", false},
                          {"abc", false}, {"--1", false},  {"0x10", false},  {"inf", false}};
    for (const Case& c : cases)
        EXPECT_EQ(EXP_is_a_number(c.text), c.number) << c.text;
}

} // namespace
