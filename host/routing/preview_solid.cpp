#include "routing/PreviewSolid.hpp"

#include "base/ScriptedFailures.hpp"
#include "routing/PathCreationState.hpp"

namespace Velt::Routing {

void PreviewSolidManagerModuleRoot::SetPreviewFlag(bool on) {
    host::ScriptedRaise("Routing::PreviewSolidManagerModuleRoot::SetPreviewFlag");
    host::pathCreation().previewSolids = on;
}

bool PreviewSolidManagerModuleRoot::GetPreviewFlag() const { return host::pathCreation().previewSolids; }

PreviewSolidManagerModuleRoot* GetPreviewSolidManagerModuleRoot() {
    if (host::ScriptedEmpty("Routing::GetPreviewSolidManagerModuleRoot"))
        return nullptr;
    static PreviewSolidManagerModuleRoot root;
    return &root;
}

} // namespace Velt::Routing
