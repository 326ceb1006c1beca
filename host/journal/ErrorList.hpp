// A builder's error list: what a builder could not do, one entry per error, each with the host's
// error code and the object it concerns (the builder itself for an error of the whole build).
// The lists are read directly ("ErrorList", "ErrorInfo"), not through the journal.
#pragma once

#include "base/Types.hpp"

#include <vector>

namespace Velt {

class ErrorInfo {
public:
    ErrorInfo(int code, tag_t object) : m_code(code), m_object(object) {}
    int GetCode() const { return m_code; }
    tag_t GetObject() const { return m_object; }

private:
    int m_code;
    tag_t m_object;
};

class ErrorList {
public:
    int GetNumber() const { return static_cast<int>(m_entries.size()); }
    // Entry i, in the order the errors were met; null outside the list.
    const ErrorInfo* GetErrorInfo(int i) const {
        return i >= 0 && i < GetNumber() ? &m_entries[static_cast<std::size_t>(i)] : nullptr;
    }
    void Append(int code, tag_t object) { m_entries.emplace_back(code, object); }
    void Clear() { m_entries.clear(); }

private:
    std::vector<ErrorInfo> m_entries;
};

} // namespace Velt
