/*
 * Writes doubles into expressions as formula text and reads them back, with 0.0 standing for an
 * evaluation that reports an error.
 */
#include "routing/BuilderExpressions.hpp"

#include "expr/Expression.hpp"

#include <cstdio>
#include <cstdlib>

namespace Velt::host {

std::string NumberText(double value) {
    char text[64];
    // 0.1 already reads back exactly at 15 digits; 17 are enough for any finite double.
    for (int digits = 15; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value)
            break;
    }
    return text;
}

double ExpressionValue(tag_t expression) {
    const Expr::Result result = Expr::ValueOf(expression);
    return result.error == 0 ? result.value : 0.0;
}

void SetExpressionValue(tag_t expression, double value) {
    if (auto* e = dynamic_cast<Expr::Expression*>(OM::ObjectOfTag(expression)))
        e->SetFormula(NumberText(value));
}

} // namespace Velt::host
