// The diagnostics panel of the dialogs.
#pragma once

#include "base/Types.hpp"
#include "base/UString.hpp"

#include <vector>

namespace Velt::Diagnostic {

// An object the panel highlights with a diagnostic.
struct DisplayData {
    tag_t object = NULL_TAG;
};

// Adds a diagnostic of the type (1 error, 2 warning) to the panel of the owner token's
// dialogs. Answers 0.
int LogDiagnostic(int context, const UString& message, const std::vector<DisplayData>& displayData,
                  int ownerToken, int type);

} // namespace Velt::Diagnostic
