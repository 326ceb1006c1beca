// Internal state of the specifications file and of the database's specification list, shared
// with the test-control API. Not for library code.
#pragma once

#include "library/Specification.hpp"

#include <map>
#include <string>
#include <vector>

namespace Velt::host {

struct SpecificationsFileState {
    enum class Access { Writable, WriteProtected, Missing };
    Access access = Access::Writable;
    // Names the application view file defines, in its order.
    std::vector<std::string> legacyNames;
    // Whether the application view offers "None" as a specification.
    bool listsNone = false;
    // Each save of the file: "add <name>" or "remove <name>".
    std::vector<std::string> saves;
    int applicationChangedNotes = 0;
    // Each SetCurrentSpecification, the name it was asked for.
    std::vector<std::string> currentRequests;

    // The file's specifications in file order.
    const std::vector<Routing::Specification>& Specifications() const { return m_specifications; }
    // The stored specification of the name (without regard to case); null when none is.
    const Routing::Specification* Find(const UString& name) const {
        auto found = m_index.find(name);
        return found == m_index.end() ? nullptr : &m_specifications[found->second];
    }
    // Replaces the specification of its name, in its place, or appends it.
    void Store(const Routing::Specification& specification) {
        auto found = m_index.find(specification.GetName());
        if (found != m_index.end()) {
            m_specifications[found->second] = specification;
            return;
        }
        m_index.emplace(specification.GetName(), m_specifications.size());
        m_specifications.push_back(specification);
    }
    // Removes the specification of the name; false when there is none.
    bool Remove(const UString& name) {
        auto found = m_index.find(name);
        if (found == m_index.end())
            return false;
        m_specifications.erase(m_specifications.begin() + static_cast<std::ptrdiff_t>(found->second));
        m_index.clear();
        for (std::size_t i = 0; i < m_specifications.size(); ++i)
            m_index.emplace(m_specifications[i].GetName(), i);
        return true;
    }

private:
    std::vector<Routing::Specification> m_specifications;
    std::map<UString, std::size_t, UString::BytewiseComparatorNoCase> m_index;
};

} // namespace Velt::host
