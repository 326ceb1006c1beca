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
    enum class Answer { Status, Raise, Empty };
    struct Script {
        Script(std::string call_, Answer answer_, int value_ = 0, std::string message_ = {})
            : call(std::move(call_)), answer(answer_), value(value_), message(std::move(message_)) {}
        std::string call;
        Answer answer;
        int value;           // the status answered, or the code raised
        std::string message; // raised with the code
        bool always = false; // else it answers one call
        int nth = 1;         // the first call it answers, counted from now
    };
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

    // Forgets every scripted failure.
    void clear();
};

} // namespace hostsim
