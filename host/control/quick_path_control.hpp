// Test control of what Quick Path reads of the host besides its builder: the machine code, the
// port type bits, points made on objects, and the errors reported to the user.
#pragma once

#include "base/Types.hpp"
#include "ui/ErrorReport.hpp"

#include <vector>

namespace hostsim {

class QuickPath {
public:
    // The code MACH_ask_local_machine answers (15 at the start of every session).
    void setLocalMachine(int code);
    void setPortType(tag_t port, int type);
    // A point standing where the object stands (a port, a control point), made on it.
    tag_t pointOn(tag_t object) const;
    // An error the next commit of a quick path builder adds to its list after its own (a null
    // object: the builder itself).
    void addCommitError(int code, tag_t object);
    // What TSERR_report_error showed, in order.
    const std::vector<Velt::host::ErrorReport>& errorReports() const;
};

// Back to the just-loaded state (part of Host::reset).
void ResetQuickPathFamilies();

} // namespace hostsim
