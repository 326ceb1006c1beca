// The preview-solid manager: whether the routing objects a command edits show their solids (stock
// bodies) in the preview while the command runs.
#pragma once

#include "base/Types.hpp"

namespace Velt::Routing {

class PreviewSolidManagerModuleRoot {
public:
    void SetPreviewFlag(bool on);
    bool GetPreviewFlag() const;
};

// The module's one manager; null when the routing application has none.
PreviewSolidManagerModuleRoot* GetPreviewSolidManagerModuleRoot();

} // namespace Velt::Routing
