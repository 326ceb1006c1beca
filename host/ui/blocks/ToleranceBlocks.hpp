// A tolerance field and a label: the blocks with which a dialog asks for a modelling tolerance
// and shows a text it composed.
#pragma once

#include "ui/blocks/ValueBlocks.hpp"

namespace Velt {

// A length the user types ("Title" is its caption). Typed values are offered to the owner first,
// as for any real value, and a bound builder value follows every taken one.
class UICOMP_modl_tolerance : public UICOMP_double {
public:
    UICOMP_modl_tolerance(int i, void* data) : UICOMP_double(i, data) {}

protected:
    const char* ComponentTypeIdentifier() const override;
};

// Static text: the "Title" string property is what the dialog shows.
class UICOMP_label : public UICOMP_widget {
public:
    UICOMP_label(int i, void* data) : UICOMP_widget(i, data) {}
    // The text shown now; empty before any was set.
    UString ask_text() const;

protected:
    const char* ComponentTypeIdentifier() const override;
};

} // namespace Velt
