// Specification launchers: the Specification and Specification Delete dialogs, and the specification of a run
// made current.
#include "RoutingUI_Utilities_SpecificationLaunchers.hpp"

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_Utilities.hpp"
#include "RoutingUI_Utilities_Internal.hpp"
#ifndef VOXA_REDUCED_BUILD
#include "RoutingUI_ReuseSpecificationRules.hpp"
#endif
#include "library/ReuseLibrary.hpp"
#include "prefs/LibraryAppView.hpp"
#include "routing/Route.hpp"
#include "selection/Selection.hpp"
#include "ui/GlobalDialog.hpp"
#include "ui/UIFW.hpp"

#include <memory>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kNoSpecification = "None";

int SetPreferenceSpecificationName(const char* name) {
    auto* preferences =
        JAM::GetInterface<Preferences::RoutingApplicationViewInterface>("Preferences.RoutingApplicationView");
    return preferences->SetSpecificationName(Preferences::RoutingApplicationView::Get(), name);
}

void ShowSpecificationError(const char* text, const char* detail = nullptr) {
    const char* lines[] = {nat110(text), detail};
    mtErrorDialog("Specification Error", lines, detail ? 2 : 1, true, nullptr);
}

bool IsNoSpecification(const UString& name) { return name.CompareNoCase(UString(kNoSpecification)) == 0; }

// Frees the edited specification and makes the saved specification current again: what the
// end of a Specification dialog, or a launch that did not start one, leaves behind.
void RestoreAfterSpecificationDialog() {
    delete specificationBeingEdited;
    specificationBeingEdited = nullptr;
    const UString saved = savedSpecificationName;
    savedSpecificationName = UString();
    if (IsNoSpecification(saved))
        return;
    if (SetPreferenceSpecificationName(saved.utf8_str()) != 0)
        ShowSpecificationError("The current specification could not be set back to:", saved.utf8_str());
}

} // namespace

namespace {

// Hands the dialog to the application's event loop. A launch the host refuses, by status or by
// an error, is undone as if the dialog had ended: the end function's clean-up runs, and a refusal
// by status is told to the user.
void EnterSpecificationGlobalDialog(int (*start)(), int (*end)(int), const char* refused) {
    int answer = 0;
    try {
        answer = QVUI_enter_global_da2(UI_APP_event_loop, start, nullptr, end);
    } catch (...) {
        end(0);
        throw;
    }
    if (answer != 0) {
        end(0);
        ShowSpecificationError(refused);
    }
}

} // namespace

void LaunchSpecificationDialog(Routing::Specification* specification) {
    if (!specification) {
        ERROR_lprintf("%s", "Cannot launch specification dialog without a valid specification.");
        return;
    }
    // The launcher owns the specification from here; a refused launch frees it at once.
    std::unique_ptr<Routing::Specification> owned(specification);
    // Without an application view there is no discipline either.
    const Routing::ApplicationView* view = CurrentAppView();
    if (!view || ROUTE_ask_app_view_discipline(view) < 0) {
        ShowSpecificationError("Cannot create a specification when discipline is set to \"None\".");
        return;
    }
    // A second launch would overwrite the specification the user had, and it would never
    // come back.
    if (specificationBeingEdited) {
        ShowSpecificationError("A specification dialog is already active.");
        return;
    }
    const UString current = Routing::ReuseLibraryDatabase::Get()->GetSpecificationName();
    if (!IsNoSpecification(current) && SetPreferenceSpecificationName("") != 0) {
        ShowSpecificationError(
            "The current specification could not be cleared for the specification dialog.");
        return;
    }
    savedSpecificationName = current;
    specificationBeingEdited = owned.release();
    EnterSpecificationGlobalDialog(CreateSpecificationCommand, EndSpecificationCommand,
                                   "The specification dialog could not be started.");
}

int CreateSpecificationCommand() {
    return UIFW_create_command("Velt::RoutingUI::Specification", nullptr, specificationBeingEdited);
}

int EndSpecificationCommand(int) {
    RestoreAfterSpecificationDialog();
    VOXA_FULL_ONLY(ReuseSpecificationRules::UpdateNavigator();)
    return 1;
}

void LaunchSpecificationDelete(const Routing::Specification& specification) {
    // The waiting dialog holds the module's copy; a second launch would hand it another
    // specification to delete.
    if (specificationDeleteLaunched) {
        ShowSpecificationError("A specification delete dialog is already active.");
        return;
    }
    specificationCopy = specification;
    specificationDeleteLaunched = true;
    EnterSpecificationGlobalDialog(CreateSpecificationDeleteCommand, EndSpecificationDeleteCommand,
                                   "The specification delete dialog could not be started.");
}

int CreateSpecificationDeleteCommand() {
    return UIFW_create_command("Velt::RoutingUI::SpecificationDelete", nullptr, &specificationCopy);
}

int EndSpecificationDeleteCommand(int) {
    specificationCopy = Routing::Specification();
    specificationDeleteLaunched = false;
    return 1;
}

void UseSpecificationOfOwningRun(tag_t object) {
    const tag_t run = ROUTE_run_return_owning_run(object);
    if (run != NULL_TAG)
        Routing::ReuseLibraryDatabase::Get()->UseSpecificationFromRun(run);
}

void UseSpecificationOfSelectedRun() {
    tag_t* tags = nullptr;
    const int count = SEL_PSCM_ask_tags_in_persistent_list(&tags);
    const std::unique_ptr<tag_t, HostFree> release(tags);
    std::vector<tag_t> items;
    for (int i = 0; i < count; ++i)
        items.push_back(tags[i]);
    const tag_t run = Routing::GetUniqueRunOfTheGivenItems(items);
    if (run != NULL_TAG)
        Routing::ReuseLibraryDatabase::Get()->UseSpecificationFromRun(run);
}

} // namespace Velt::RoutingUI
