/*
 * Turns short requests such as failNext or raiseAlways into Script records and passes them through
 * script to the host's shared store of scripted failures, which clear resets. The Always forms
 * build the same record as the Next forms, with the always flag set.
 */
#include "control/failures.hpp"

namespace hostsim {

using namespace Velt;

void Failures::script(const Script& s) { host::AddScriptedFailure(s); }

namespace {
// Takes the script by value, so the flag goes on a copy that is then handed back to be stored.
Failures::Script always(Failures::Script script) {
    script.always = true;
    return script;
}
} // namespace

void Failures::failNext(const std::string& call, int status) { script({call, Answer::Status, status}); }
void Failures::failAlways(const std::string& call, int status) {
    script(always({call, Answer::Status, status}));
}
void Failures::raiseNext(const std::string& call, int code, const std::string& message) {
    script({call, Answer::Raise, code, message});
}
void Failures::raiseAlways(const std::string& call, int code, const std::string& message) {
    script(always({call, Answer::Raise, code, message}));
}
void Failures::emptyNext(const std::string& call) { script({call, Answer::Empty}); }
void Failures::emptyAlways(const std::string& call) { script(always({call, Answer::Empty})); }

void Failures::clear() { host::ResetScriptedFailures(); }

} // namespace hostsim
