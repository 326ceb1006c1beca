// The diagnostics panel of the dialogs.
#pragma once

#include "base/Types.hpp"
#include "base/UString.hpp"

#include <vector>

namespace Velt {
class JAX_BUILDER;
}

namespace Velt::Diagnostic {

// An object the panel highlights with a diagnostic.
struct DisplayData {
    tag_t object = NULL_TAG;
};

// Adds a diagnostic of the type (1 error, 2 warning) to the panel of the owner token's
// dialogs. Answers 0.
int LogDiagnostic(int context, const UString& message, const std::vector<DisplayData>& displayData,
                  int ownerToken, int type);

// Registers a builder with the diagnostics framework of the owner token's dialogs, so that the
// panel shows what the builder reports. Answers 0; 1 for a null builder (nothing registered).
int PopulateDiagnosticFramework(JAX_BUILDER* builder, int ownerToken);

} // namespace Velt::Diagnostic

namespace Velt::DiagnosticUI {

// The diagnostics service of a command (UIFW_command::GetDiagnosticService): whether the command's
// dialog shows the diagnostics panel, and the owner token whose diagnostics it shows.
class UIFWDiagnosticService {
public:
    void SetDiagnosticsDeployed(bool deployed);
    bool GetDiagnosticsDeployed() const { return m_deployed; }
    void SetOwnerToken(int ownerToken);
    int GetOwnerToken() const { return m_ownerToken; }

private:
    bool m_deployed = false;
    int m_ownerToken = 0;
};

} // namespace Velt::DiagnosticUI
