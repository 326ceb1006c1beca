// Specification launchers: the Specification and Specification Delete dialogs, and the specification of a run
// made current.
#pragma once

#include "base/Types.hpp"
#include "library/Specification.hpp"

namespace Velt::RoutingUI {

// Runs the Specification dialog on the specification, which the launcher owns from the call
// on (it was made with new): freed when the dialog ends or the launch is refused. The current
// specification is set aside while the dialog runs and made current again afterwards. Refused,
// with a message and nothing changed, without an application view or a discipline, while
// another Specification dialog is launched, and when the host does not take the current
// specification's clearing or the global dialog.
void LaunchSpecificationDialog(Routing::Specification* specification);
int CreateSpecificationCommand();
int EndSpecificationCommand(int answer);

// Runs the Specification Delete dialog on a copy of the specification. Refused with a message
// while another Specification Delete dialog is launched and when the host does not take the
// global dialog.
void LaunchSpecificationDelete(const Routing::Specification& specification);
int CreateSpecificationDeleteCommand();
int EndSpecificationDeleteCommand(int answer);

// Makes current the specification of the run that owns the object.
void UseSpecificationOfOwningRun(tag_t object);
// Makes current the specification of the one run that owns every object of the persistent selection.
void UseSpecificationOfSelectedRun();

} // namespace Velt::RoutingUI
