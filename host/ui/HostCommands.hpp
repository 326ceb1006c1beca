// Commands the host itself offers by name (its own dialogs, not classes of a plug-in):
// UIFW_create_command runs them like a registered command, after any stand-in a test gave for
// the name. A family above the framework registers its own while the host loads.
#pragma once

#include <string>

namespace Velt::host {

using HostCommand = int (*)(void* initObject, void* initData);
// Registers (or replaces) the host command of the name.
void RegisterHostCommand(const std::string& name, HostCommand run);
// The host command of the name, or null.
HostCommand FindHostCommand(const std::string& name);

} // namespace Velt::host
