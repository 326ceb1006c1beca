/*
 * Serves environment variables from an in-memory map instead of the process environment, and
 * expands references to them inside names. The runtime environment number lives in the shared base
 * state, where each setting is also recorded in order.
 */
#include "base/Env.hpp"
#include "base/EnvState.hpp"
#include "base/HostState.hpp"
#include "base/ScriptedFailures.hpp"

#include <cctype>
#include <cstring>

namespace Velt::host {
std::map<std::string, std::string>& environment() {
    static std::map<std::string, std::string> settings;
    return settings;
}
} // namespace Velt::host

using Velt::host::environment;

namespace {
bool nameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// An unset variable gives an empty text, so expansion drops the reference to it without failing.
std::string valueOf(const std::string& name) {
    auto found = environment().find(name);
    return found == environment().end() ? std::string() : found->second;
}
} // namespace

extern "C" {

// The pointer refers to the stored value and is good only until that setting is changed or
// removed. Null means unset, which differs from a variable set to an empty text.
const char* ENV_ask_variable(const char* name) {
    if (Velt::host::ScriptedEmpty("ENV_ask_variable"))
        return nullptr;
    if (!name)
        return nullptr;
    auto found = environment().find(name);
    return found == environment().end() ? nullptr : found->second.c_str();
}

// Expands $NAME and ${NAME} in place, in one pass: with A set to "x", "$A/b" becomes "x/b". A "$"
// inside a substituted value is not expanded again.
int ENV_expand_name(char* name, int size) {
    if (auto s = Velt::host::ScriptedStatus("ENV_expand_name"))
        return *s;
    if (!name || size <= 0)
        return 1;
    const std::string in(name);
    std::string out;
    for (std::size_t i = 0; i < in.size();) {
        if (in[i] != '$') {
            out += in[i++];
            continue;
        }
        std::size_t start = i + 1;
        std::size_t end = start;
        std::size_t next;
        if (start < in.size() && in[start] == '{') {
            end = in.find('}', start + 1);
            // Without a closing brace the rest of the name is copied as it stands, "${" included.
            if (end == std::string::npos) {
                out += in.substr(i);
                break;
            }
            out += valueOf(in.substr(start + 1, end - start - 1));
            next = end + 1;
        } else {
            while (end < in.size() && nameChar(in[end]))
                ++end;
            // A "$" with no name character after it is kept as an ordinary character.
            if (end == start) {
                out += in[i++];
                continue;
            }
            out += valueOf(in.substr(start, end - start));
            next = end;
        }
        i = next;
    }
    // The size includes the terminating zero, so a result of 7 characters needs 8. If it does not
    // fit, the caller's buffer is left unchanged.
    if (out.size() + 1 > static_cast<std::size_t>(size))
        return 1;
    std::memcpy(name, out.c_str(), out.size() + 1);
    return 0;
}

int RTENV_ask_env(void) {
    Velt::host::ScriptedRaise("RTENV_ask_env");
    return Velt::host::base().runtimeEnvironment;
}

void RTENV_set_env(int environment) {
    Velt::host::ScriptedRaise("RTENV_set_env");
    Velt::host::base().runtimeEnvironment = environment;
    Velt::host::base().environmentsSet.push_back(environment);
}
}
