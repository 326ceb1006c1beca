// Scripted failures of host calls, shared by every family and the test-control API. Not for
// library code.
//
// A test scripts what the next (or every, or the nth) call of a host call answers instead of
// running: a status, a raised host error, or an empty answer. A call is named
// "Interface.Operation" for a journalled operation ("Builder.Commit") and by its own name for a
// host function ("QVUI_enter_global_da2"). A scriptable host function consults the registry
// in its first line with the helper that fits what it answers.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Velt::host {

// A scripted user or a scripted host answer did something no user or host could do (pressed
// OK while it was not allowed, had no answer for a question, scripted an answer the call
// cannot give); the test that caused it fails. It derives from neither std::exception nor the
// host's Error::Exception, so that no handler of host errors takes it for one, and it is
// recorded when raised (ScriptErrors), so that a handler that swallows everything cannot hide
// it from the end check.
class ScriptError {
public:
    explicit ScriptError(std::string message);
    const char* what() const noexcept { return m_message.c_str(); }

private:
    std::string m_message;
};

// Every ScriptError raised since the last reset, in order, caught or not.
std::vector<std::string>& ScriptErrors();

enum class ScriptedKind { Status, Raise, Empty };

struct ScriptedFailure {
    ScriptedFailure() = default;
    ScriptedFailure(std::string call_, ScriptedKind kind_, int value_ = 0, std::string message_ = {})
        : call(std::move(call_)), kind(kind_), value(value_), message(std::move(message_)) {}
    std::string call;
    ScriptedKind kind = ScriptedKind::Status;
    int value = 0;       // the status answered, or the code raised
    std::string message; // raised with the code
    bool always = false; // else it answers one call
    int nth = 1;         // the first call it answers, counted from when it was scripted
    int seen = 0;        // calls of that name since it was scripted
    int answered = 0;
};

// What a consulted call is to answer instead of running.
struct ScriptedAnswer {
    ScriptedKind kind;
    int status;
};

void AddScriptedFailure(ScriptedFailure failure);

// Counts the call against every entry of its name and hands back the first entry due, oldest
// first, raising the host error itself for a scripted raise (the stem is the call's name).
// nullopt: the call runs as usual.
std::optional<ScriptedAnswer> ConsultScript(const std::string& call);

// For a host call that answers a status: the status to answer instead of running. A scripted
// empty answer is a ScriptError: such a call has no empty answer.
std::optional<int> ScriptedStatus(const std::string& call);
// For a host query that answers an object, a value or a flag: whether to answer the null tag,
// null, false or nothing. A scripted status is a ScriptError.
bool ScriptedEmpty(const std::string& call);
// For a host call that answers neither a status nor something that can be empty: only a raise
// can be scripted; anything else is a ScriptError.
void ScriptedRaise(const std::string& call);

// Readable descriptions of what was scripted and not used: failures never answered (or not yet
// due), and whatever the registered families report (queued user scripts).
std::vector<std::string> UnusedScripts();
// A family's part of UnusedScripts; registered once, at load.
class UnusedScriptReporter {
public:
    explicit UnusedScriptReporter(std::function<std::vector<std::string>()> report);
};

// Forgets every scripted failure; the script errors raised stay for the end check.
void ResetScriptedFailures();
// Forgets the script errors raised (part of the host's reset, after the end check).
void ResetScriptErrors();

} // namespace Velt::host
