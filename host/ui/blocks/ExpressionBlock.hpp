// The expression block: a real value the user types as an expression (a number of pieces, a
// percentage); it shows and keeps the value, bound to its builder's value like any value block.
#pragma once

#include "ui/blocks/ValueBlocks.hpp"

namespace Velt {

class UICOMP_expression : public UICOMP_double {
public:
    UICOMP_expression(int i, void* data) : UICOMP_double(i, data) {}

protected:
    const char* ComponentTypeIdentifier() const override;
};

} // namespace Velt
