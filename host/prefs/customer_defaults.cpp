#include "base/Base.hpp"
#include "base/ScriptedFailures.hpp"
#include "prefs/CustomerDefaults.hpp"
#include "prefs/CustomerDefaultsState.hpp"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

namespace Velt::host {

CustomerDefaultsState& customerDefaults() {
    static CustomerDefaultsState state;
    return state;
}

namespace {
// The text of the default the site defines under the name; null for none.
const std::string* DefinedText(const char* name) {
    if (!name)
        return nullptr;
    const auto& values = customerDefaults().values;
    const auto found = values.find(name);
    return found == values.end() ? nullptr : &found->second;
}
} // namespace

} // namespace Velt::host

namespace {
// The customer default of the name read as a number by parse (strtol or strtod as the caller
// wraps it, false for a number out of range) into *value, after the call's script: a text that
// holds more than the number and blanks around it is refused (1, *value as it was set).
template <class T, class Parse> int askNumber(const char* call, const char* name, T* value, Parse parse) {
    if (value)
        *value = T{};
    if (auto s = Velt::host::ScriptedStatus(call))
        return *s;
    const std::string* defined = Velt::host::DefinedText(name);
    if (!defined || !value)
        return 1;
    const char* text = defined->c_str();
    char* end = nullptr;
    errno = 0;
    T number{};
    if (!parse(text, &end, &number) || end == text || errno == ERANGE)
        return 1;
    while (std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    if (*end != '\0')
        return 1;
    *value = number;
    return 0;
}
} // namespace

extern "C" {

bool PMAN_is_known_default(const char* name) {
    if (Velt::host::ScriptedEmpty("PMAN_is_known_default"))
        return false;
    return name && Velt::host::customerDefaults().values.count(name) > 0;
}

int PMAN_ask_string(const char* name, char** value) {
    if (value)
        *value = nullptr;
    if (auto s = Velt::host::ScriptedStatus("PMAN_ask_string"))
        return *s;
    const std::string* defined = Velt::host::DefinedText(name);
    if (!defined || !value)
        return 1;
    *value = SM_string_copy(defined->c_str());
    return 0;
}

int PMAN_ask_int(const char* name, int* value) {
    return askNumber("PMAN_ask_int", name, value, [](const char* text, char** end, int* number) {
        const long read = std::strtol(text, end, 10);
        *number = static_cast<int>(read);
        return read >= INT_MIN && read <= INT_MAX;
    });
}

int PMAN_ask_real(const char* name, double* value) {
    return askNumber("PMAN_ask_real", name, value, [](const char* text, char** end, double* number) {
        *number = std::strtod(text, end);
        return std::isfinite(*number);
    });
}

int PMAN_ask_logical(const char* name, bool* value) {
    if (value)
        *value = false;
    if (auto s = Velt::host::ScriptedStatus("PMAN_ask_logical"))
        return *s;
    const std::string* defined = Velt::host::DefinedText(name);
    if (!defined || !value)
        return 1;
    std::string text;
    for (char c : *defined)
        if (!std::isspace(static_cast<unsigned char>(c)))
            text += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (text == "true" || text == "1" || text == "yes") {
        *value = true;
        return 0;
    }
    return text == "false" || text == "0" || text == "no" ? 0 : 1;
}
}
