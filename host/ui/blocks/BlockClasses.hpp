// The object-model parts of the host's UI block classes, which the object model registers with the
// host's own classes (host/om/om.cpp) and the block sources define.
#pragma once

#include "om/OM.hpp"

namespace Velt::host {
extern const OM::HostClassParts kUICOMP_widgetParts, kUICOMP_enumParts, kUICOMP_toggleParts,
    kUICOMP_doubleParts, kUICOMP_stringParts, kUICOMP_buttonParts, kUICOMP_groupParts, kUICOMP_pointParts,
    kUIFW_point_handleParts, kUICOMP_selectionParts, kUICOMP_vectorParts, kUICOMP_dimParts,
    kUICOMP_linear_dimParts, kUICOMP_two_sided_linearParts, kUICOMP_angular_dimParts, kUICOMP_manipParts,
    kUICOMP_smartcsParts;
} // namespace Velt::host
