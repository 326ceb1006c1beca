/*
 * Keeps the answers a script has prepared for host calls and hands them out when those calls ask.
 * ConsultScript counts the call and picks the entry that is due; ScriptedStatus, ScriptedEmpty and
 * ScriptedRaise wrap it and refuse an answer of a kind their caller cannot give. UnusedScripts
 * lists the entries that have not answered, along with what the registered reporters add. The
 * lists live in function-local statics shared by the whole process.
 */
#include "base/Base.hpp"
#include "base/ScriptedFailures.hpp"

#include <set>

namespace Velt::host {

namespace {

std::vector<ScriptedFailure>& entries() {
    static std::vector<ScriptedFailure> scripted;
    return scripted;
}

// Names some host call has consulted since load, so that a scripted name no host function
// knows is told apart from one that merely was not called.
std::set<std::string, std::less<>>& consulted() {
    static std::set<std::string, std::less<>> names;
    return names;
}

// Built on first use, so a reporter constructed during another file's static initialisation still
// finds the list ready.
std::vector<std::function<std::vector<std::string>()>>& reporters() {
    static std::vector<std::function<std::vector<std::string>()>> all;
    return all;
}

std::string describe(const ScriptedFailure& f) {
    std::string text = f.call + ": ";
    switch (f.kind) {
    case ScriptedKind::Status:
        text += "status " + std::to_string(f.value);
        break;
    case ScriptedKind::Raise:
        text += "raise " + std::to_string(f.value) + " \"" + f.message + "\"";
        break;
    case ScriptedKind::Empty:
        text += "empty answer";
        break;
    }
    if (f.always)
        text += f.nth > 1 ? " always from call " + std::to_string(f.nth) : " always";
    else
        text += f.nth > 1 ? " on call " + std::to_string(f.nth) : " once";
    // seen counts calls since the entry was added, whereas consulted() covers the whole run; a
    // name missing from both may be misspelt.
    if (f.seen == 0 && !consulted().count(f.call))
        return text + ": no host call of that name has been made since the host loaded";
    return text + ": called " + std::to_string(f.seen) + (f.seen == 1 ? " time" : " times") + " since";
}

const char* kindName(ScriptedKind kind) {
    switch (kind) {
    case ScriptedKind::Status:
        return "a status";
    case ScriptedKind::Raise:
        return "a raise";
    case ScriptedKind::Empty:
        break;
    }
    return "an empty answer";
}

[[noreturn]] void refuse(const std::string& call, ScriptedKind kind) {
    throw ScriptError(call + " cannot answer " + kindName(kind) + "; script another answer");
}

} // namespace

void AddScriptedFailure(ScriptedFailure failure) {
    if (failure.call.empty())
        throw ScriptError("a scripted failure needs the name of a host call");
    if (failure.nth < 1)
        throw ScriptError(failure.call + ": a scripted failure answers from call 1 on");
    // Counting starts when the entry is added, so nth = 1 means the next call, whatever counts the
    // caller filled in.
    failure.seen = 0;
    failure.answered = 0;
    entries().push_back(std::move(failure));
}

std::optional<ScriptedAnswer> ConsultScript(const std::string& call) {
    if (!consulted().count(call))
        consulted().insert(call);
    auto& scripted = entries();
    auto due = scripted.end();
    for (auto it = scripted.begin(); it != scripted.end(); ++it) {
        if (it->call != call)
            continue;
        // Each entry for this call counts it, even when an earlier entry answers. With one-time
        // entries of nth 1 and 2, call 1 uses the first and leaves the second at seen 1; call 2
        // raises that to 2 and uses it.
        ++it->seen;
        if (due == scripted.end() && it->seen >= it->nth)
            due = it;
    }
    if (due == scripted.end())
        return std::nullopt;
    // Copied because the erase below destroys the entry due refers to.
    const ScriptedFailure answer = *due;
    if (answer.always)
        ++due->answered;
    else
        scripted.erase(due);
    // Comes after the entry is updated or erased, so an exception leaving here cannot make a
    // one-time entry answer again.
    if (answer.kind == ScriptedKind::Raise)
        ERROR_raise(call.c_str(), __LINE__, answer.value, "%s", answer.message.c_str());
    return ScriptedAnswer{answer.kind, answer.kind == ScriptedKind::Status ? answer.value : 0};
}

std::optional<int> ScriptedStatus(const std::string& call) {
    const auto answer = ConsultScript(call);
    if (!answer)
        return std::nullopt;
    if (answer->kind != ScriptedKind::Status)
        refuse(call, answer->kind);
    return answer->status;
}

bool ScriptedEmpty(const std::string& call) {
    const auto answer = ConsultScript(call);
    if (answer && answer->kind != ScriptedKind::Empty)
        refuse(call, answer->kind);
    return answer.has_value();
}

// For calls with no status or empty answer to give: a raise goes out through ERROR_raise inside
// ConsultScript, and an answer that comes back is refused.
void ScriptedRaise(const std::string& call) {
    if (const auto answer = ConsultScript(call))
        refuse(call, answer->kind);
}

std::vector<std::string> UnusedScripts() {
    std::vector<std::string> unused;
    for (const ScriptedFailure& f : entries()) {
        // An entry that answers always is used once it has answered; one that answers once is
        // gone once used.
        if (f.answered == 0)
            unused.push_back(describe(f));
    }
    for (const auto& report : reporters()) {
        for (std::string& line : report())
            unused.push_back(std::move(line));
    }
    return unused;
}

UnusedScriptReporter::UnusedScriptReporter(std::function<std::vector<std::string>()> report) {
    reporters().push_back(std::move(report));
}

// Recorded at construction, so the message stays in ScriptErrors even if the exception is caught
// and dropped.
ScriptError::ScriptError(std::string message) : m_message(std::move(message)) {
    ScriptErrors().push_back(m_message);
}

std::vector<std::string>& ScriptErrors() {
    static std::vector<std::string> raised;
    return raised;
}

// Leaves the consulted names, reporters and recorded errors in place.
void ResetScriptedFailures() { entries().clear(); }

void ResetScriptErrors() { ScriptErrors().clear(); }

} // namespace Velt::host
