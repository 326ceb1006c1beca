// Test control of scripted host failures: what a host call answers instead of running.
#pragma once

#include "base/ScriptedFailures.hpp"

#include <string>

namespace hostsim {

// A call is named "Interface.Operation" for a journalled operation ("Builder.Commit",
// "Routing.RouteManager.CreateLinearPathBuilder") and by its own name for a host function
// ("QVUI_enter_global_da2", "ROUTE_FindStockData"). Several scripts of one call answer in the
// order they were made. A host function that cannot give the scripted kind of answer (an
// empty answer from one that answers a status) stops the test with a ScriptError when called.
class Failures {
public:
    // A script names the call, the answer and its value, then optionally always and nth:
    // {"Builder.Commit", Answer::Status, 7}.
    using Answer = Velt::host::ScriptedKind;
    using Script = Velt::host::ScriptedFailure;
    void script(const Script& script);

    // The next call answers the status without running.
    void failNext(const std::string& call, int status);
    // Every call from now on answers the status.
    void failAlways(const std::string& call, int status);
    // The next call raises the host error.
    void raiseNext(const std::string& call, int code, const std::string& message);
    void raiseAlways(const std::string& call, int code, const std::string& message);
    // The next call answers empty: the null tag, null, false or an empty list; a journalled
    // operation answers 0 without running.
    void emptyNext(const std::string& call);
    void emptyAlways(const std::string& call);

    // Forgets every scripted failure; the script errors raised so far stay for the
    // end check (only the Host's reset forgets them).
    void clear();
};

} // namespace hostsim
