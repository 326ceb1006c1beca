// The post-placement results: the user chooses one of the candidate parts a query returned.
#include "RoutingUI_Utilities_PostPlacementResults.hpp"

#include "RoutingUI_Utilities.hpp"
#include "RoutingUI_Utilities_Internal.hpp"
#include "ui/GlobalDialog.hpp"
#include "ui/UIFW.hpp"

namespace Velt::RoutingUI {

namespace {
constexpr const char* kPostPlacementResults = "Velt::RoutingUI::PostPlacementResults";
constexpr const char* kUnableToLaunchResults = "Unable to launch Post Placement Results dialog.";
} // namespace

void LaunchPostPlacementResults(Routing::CharxMapList* candidates) {
    if (!qvUIifSpecial()) {
        qvUIbeginSpecial();
        try {
            // The dialog leaves the chosen candidate in the list; its answer tells nothing more.
            UIFW_create_command(kPostPlacementResults, nullptr, candidates);
        } catch (...) {
            // The special state must not outlive the dialog, whatever ended it.
            qvUIendSpecial();
            throw;
        }
        qvUIendSpecial();
        return;
    }
    ShowRoutingDialogError(kUnableToLaunchResults);
    if (candidates)
        candidates->clear();
}

} // namespace Velt::RoutingUI
