// A builder made of sub-builders: the framework builds each child block of a dialog from the
// sub-builder the dialog's builder names for the child's attribute.
#pragma once

namespace Velt {
class JAX_BUILDER;
}

namespace Velt::UI::FW {

class ISubBuilders {
public:
    virtual ~ISubBuilders() = default;
    // The sub-builder of the child block held in the attribute; null builds it without one.
    virtual JAX_BUILDER* AskSubBuilder(const char* attribute) = 0;
};

} // namespace Velt::UI::FW
