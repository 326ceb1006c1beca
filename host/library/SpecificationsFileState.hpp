// Internal state of the specifications file and of the database's specification list, shared
// with the test-control API. Not for library code.
#pragma once

#include "library/Specification.hpp"

#include <string>
#include <vector>

namespace Velt::host {

struct SpecificationsFileState {
    enum class Access { Writable, WriteProtected, Missing };
    Access access = Access::Writable;
    // The file's specifications in file order.
    std::vector<Routing::Specification> specifications;
    // Names the application view file defines, in its order.
    std::vector<std::string> legacyNames;
    // Whether the application view offers "None" as a specification.
    bool listsNone = false;
    // Each save of the file: "add <name>" or "remove <name>".
    std::vector<std::string> saves;
    int applicationChangedNotes = 0;
    // Each SetCurrentSpecification, the name it was asked for.
    std::vector<std::string> currentRequests;
};

} // namespace Velt::host
