// Internal state of the geometry family, shared with the test-control API. Not for library code.
#pragma once

#include "geom/Geometry.hpp"
#include "geom/View.hpp"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Velt::host {

// One preview in temporary display.
struct TempDisplay {
    int label = 0;    // 0 when drawn outside a label
    std::string kind; // "markers", "polyline", "objects", "curves", "text"
    std::vector<Math::Point3> points;
    std::vector<tag_t> objects;
    std::string text;
    int context = 0;
    int style = 0; // marker kind or colour
};

struct GeomState {
    std::vector<tag_t> activeViews; // the active view sequence
    tag_t workView = NULL_TAG;
    std::vector<TempDisplay> temp;
    int openLabel = 0;
    int nextLabel = 1;
    std::map<tag_t, int> highlights; // object -> times highlighted
    std::map<tag_t, std::map<std::string, int>> userAttributes;
    std::vector<int> dumbStates; // every RM_set_got_dumb_state, in order
    // Points made to be deleted by whoever made them unless the model comes to use them
    // (ES_create_point_in_part_condemn); the end check names those still alive and unused.
    std::set<tag_t> condemned;
};

GeomState& geom();

} // namespace Velt::host
