// Arrays and diagnostics: tags handed back in host arrays, and the routing dialogs' diagnostics panel.
#include "RoutingUI_Utilities_ArraysAndDiagnostics.hpp"

#include "RoutingUI_Utilities.hpp"
#include "ui/UIFW.hpp"

namespace Velt::RoutingUI {

void TakeOpeningObjects(const OM::Object* edited, void* preselected, int* count, tag_t** array) {
    if (edited) {
        CopyTagSetToArray(std::set<tag_t>{edited->Tag()}, count, array);
    } else if (auto* tags = static_cast<std::set<tag_t>*>(preselected)) {
        CopyTagSetToArray(*tags, count, array);
        tags->clear();
    }
}

void DeployRouteDiagnostics(UICOMP* dialog) {
    UIFW_command* command = UIFW_ask_command(dialog);
    DiagnosticUI::UIFWDiagnosticService* service = command ? command->GetDiagnosticService() : nullptr;
    if (!service)
        return;
    service->SetDiagnosticsDeployed(true);
    // 18: the routing dialogs' owner token.
    service->SetOwnerToken(18);
}

} // namespace Velt::RoutingUI
