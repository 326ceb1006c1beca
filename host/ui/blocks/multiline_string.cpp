/*
 * Registers a block holding lines of text and hands those lines to C-style callers as an array of
 * separately allocated strings. The caller owns that array and returns it through
 * FreeUncommittedValue() with the same count.
 */
#include "base/ScriptedFailures.hpp"
#include "ui/blocks/BlocksState.hpp"
#include "ui/blocks/MultilineString.hpp"

namespace Velt::host {
namespace {
int multilineStringClassId = 0;
} // namespace
const OM::HostClassParts kUICOMP_multiline_stringParts =
    PlainBlockParts<UICOMP_multiline_string>(&multilineStringClassId);
const OM::HostClassRegistrar multilineStringRegistrar{
    {"Velt::UICOMP_multiline_string", "Velt::UICOMP_widget", &kUICOMP_multiline_stringParts},
};
} // namespace Velt::host

namespace Velt {

const char* UICOMP_multiline_string::ComponentTypeIdentifier() const { return "{UICOMP_multiline_string}"; }

// Returns 1 only for a null output pointer. The outputs are cleared first, so the early exits
// leave 0 and null. Text being typed wins over m_lines, even when it is empty.
int UICOMP_multiline_string::GetUncommittedValue(int* count, char*** lines) const {
    if (!count || !lines)
        return 1;
    *count = 0;
    *lines = nullptr;
    if (host::ScriptedEmpty("UICOMP_multiline_string::GetUncommittedValue"))
        return 0;
    const std::vector<UString>& shown = m_typing ? *m_typing : m_lines;
    if (shown.empty())
        return 0;
    *lines = static_cast<char**>(SM_alloc(shown.size() * sizeof(char*)));
    for (std::size_t i = 0; i < shown.size(); ++i)
        (*lines)[i] = SM_string_copy(shown[i].utf8_str());
    *count = static_cast<int>(shown.size());
    return 0;
}

void UICOMP_multiline_string::FreeUncommittedValue(int count, char** lines) const {
    host::ScriptedRaise("UICOMP_multiline_string::FreeUncommittedValue");
    if (!lines)
        return;
    // Two lines mean three allocations: both strings, then the array, which must go last because
    // it holds their pointers.
    for (int i = 0; i < count; ++i)
        SM_free(lines[i]);
    SM_free(lines);
}

} // namespace Velt
