// Internal state of the part family, shared with the test-control API. Not for library code.
#pragma once

#include "part/UndoLog.hpp"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace Velt::host {

struct UndoMark {
    int id;
    int visibility;
    std::string name;
    // Undone to at least once; the mark stays live.
    bool undone = false;
    // Deleted, or dropped by an undo to an earlier mark.
    bool deleted = false;
    // The records after the mark start here in the log.
    std::size_t logPosition = 0;
};

struct PartState {
    // Every mark set since the reset, live or not, in the order set.
    std::vector<UndoMark> marks;
    // Records of the model edits since the earliest live mark, oldest first.
    std::vector<UndoRecord> log;
    bool replaying = false;
    int updates = 0;
    int nextMark = 1;
    // (measure, unit code) -> the unit object that stands for it, made on first ask.
    std::map<std::pair<int, int>, tag_t> units;
};

PartState& part();

} // namespace Velt::host
