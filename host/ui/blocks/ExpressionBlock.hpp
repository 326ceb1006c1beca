// The expression block: a real value the user types as an expression (a number of pieces, a
// percentage); it shows and keeps the value, bound to its builder's value like any value block.
#pragma once

#include "ui/blocks/ValueBlocks.hpp"

namespace Velt {

class UICOMP_expression : public UICOMP_double {
public:
    UICOMP_expression(int i, void* data) : UICOMP_double(i, data) {}
    // The greatest value the block takes; a dimension whose value block this is refuses a value
    // above it. None until set.
    void SetMaxLimit(double limit) {
        m_maxLimit = limit;
        m_hasMaxLimit = true;
    }
    bool ask_has_max_limit() const { return m_hasMaxLimit; }
    double ask_max_limit() const { return m_maxLimit; }

protected:
    const char* ComponentTypeIdentifier() const override;

private:
    double m_maxLimit = 0.0;
    bool m_hasMaxLimit = false;
};

} // namespace Velt
