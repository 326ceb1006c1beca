// A text field of several lines, as a description is typed.
#pragma once

#include "ui/blocks/Widget.hpp"

#include <optional>
#include <vector>

namespace Velt {

class UICOMP_multiline_string : public UICOMP_widget {
public:
    UICOMP_multiline_string(int i, void* data) : UICOMP_widget(i, data) {}
    // The lines of the field's value, first to last; none before any were set. Lines the user
    // is still typing (the field not yet left) are not among them.
    const std::vector<UString>& GetValue() const { return m_lines; }
    // The value; what the user was typing is replaced by it.
    void SetValue(const std::vector<UString>& lines) {
        m_lines = lines;
        m_typing.reset();
    }
    // The same from count texts (UTF-8; a null text is an empty line), as GetUncommittedValue
    // gives them.
    void SetValue(int count, const char* const* lines) {
        std::vector<UString> taken;
        for (int i = 0; lines && i < count; ++i)
            taken.emplace_back(lines[i]);
        SetValue(taken);
    }
    // The lines the field shows now, the value or what the user is typing over it, as count
    // host texts in a host array (SM_alloc), both released with FreeUncommittedValue. Answers 0;
    // 1 for a null output (nothing given). Empty can be scripted: no lines, null array.
    int GetUncommittedValue(int* count, char*** lines) const;
    // Releases what GetUncommittedValue gave (null is ignored). Raise can be scripted.
    void FreeUncommittedValue(int count, char** lines) const;
    // The field's second presentation setting: long lines wrap at the field's width instead of
    // scrolling it sideways. Off by default.
    void SetWordWrap(bool wrap) { m_wordWrap = wrap; }
    bool GetWordWrap() const { return m_wordWrap; }

protected:
    const char* ComponentTypeIdentifier() const override;

private:
    friend struct host::BlockAccess;
    std::vector<UString> m_lines;
    std::optional<std::vector<UString>> m_typing; // shown over the value until committed
    bool m_wordWrap = false;
};

} // namespace Velt
