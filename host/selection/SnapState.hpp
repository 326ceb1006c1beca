// Internal state of snapping, shared with the test-control API. Not for library code.
#pragma once

#include "selection/Snap.hpp"

namespace Velt::host {

struct SnapState {
    bool gridSnap = false;
    double gridSpacing = 10.0;
    // The WCS: origin and orientation (rows: its axes in model coordinates).
    Math::Point3 wcsOrigin;
    Math::Matrix3 wcsOrientation;
};

SnapState& snap();

// The selection's cursor as UIPOS_in_view answers it in a view (the selection's own for the
// null tag), and in model coordinates as UIPOS_in_view and map505 together give it, for the
// host's own use: a failure scripted for the library's calls of them is not used up by the
// host's.
Math::Point3 CursorInView(const QVUI_selection_s* selection, tag_t view);
Math::Point3 CursorInModel(const QVUI_selection_s* selection);

} // namespace Velt::host
