// Internal state of the part family, shared with the test-control API. Not for library code.
#pragma once

#include <string>
#include <vector>

namespace Velt::host {

struct UndoMark {
    int id;
    int visibility;
    std::string name;
    bool undone = false;
    bool deleted = false;
};

struct PartState {
    std::vector<UndoMark> marks;
    int updates = 0;
    int nextMark = 1;
};

PartState& part();

} // namespace Velt::host
