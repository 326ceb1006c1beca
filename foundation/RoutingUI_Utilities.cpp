// What the utilities' units share: the own part of a generated forwarder, the host's dialog of
// routing errors, and the module's launch state.
#include "RoutingUI_Utilities.hpp"

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_Utilities_Internal.hpp"
#include "prefs/LibraryAppView.hpp"
#include "ui/UIFW.hpp"

namespace Velt::RoutingUI {

namespace {
constexpr const char* kRoutingDialogError = "Routing Dialog Error";
} // namespace

#ifndef VOXA_REDUCED_BUILD
// The module's launch state. Built while the library loads, before any class registers, and
// destroyed at unload after every registration is withdrawn. The reduced library launches no
// specification dialog.
VOXA_MODULE_GLOBAL UString savedSpecificationName;
VOXA_MODULE_GLOBAL Routing::Specification specificationCopy;
Routing::Specification* specificationBeingEdited = nullptr;
bool specificationDeleteLaunched = false;
#endif

void ShowRoutingDialogError(const char* text) {
    const char* lines[] = {nat110(text)};
    mtErrorDialog(kRoutingDialogError, lines, 1, true, nullptr);
}

const Routing::ApplicationView* CurrentAppView() { return ROUTE_ask_current_app_view(); }

void EmptyMethodBody() {}

} // namespace Velt::RoutingUI
