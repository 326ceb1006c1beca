// Internal state of the geometry family, shared with the test-control API. Not for library code.
#pragma once

#include "geom/Display.hpp"
#include "geom/Geometry.hpp"
#include "geom/TemporaryCurves.hpp"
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
    int style = 0; // marker kind or colour; a text's last argument
    // A text's view and character height.
    DSS_TEMP_view_spec_s view{0, 0};
    double height = 0.0;
};

struct GeomState {
    std::vector<tag_t> activeViews; // the active view sequence
    tag_t workView = NULL_TAG;
    std::vector<TempDisplay> temp;
    int openLabel = 0;
    int nextLabel = 1;
    std::map<tag_t, int> highlights;    // object -> times highlighted
    std::map<int, int> geometryUpdates; // display identifier -> redraws asked for
    int regenerations = 0;              // DSS_REGEN_regenerate_display calls
    int displayCurrents = 0;            // DISP_OBJ_make_display_current calls
    int displayRefreshes = 0;           // DSS_refresh_display calls
    std::map<tag_t, std::map<std::string, int>> userAttributes;
    std::vector<int> dumbStates; // every RM_set_got_dumb_state, in order
    // Condemned points (ES_create_point_in_part_condemn): the host deletes each when the command
    // that made it ends, unless the model has come to stand on it by then.
    std::set<tag_t> condemned;
    // Objects kept out of the display while a command works on them (Geom::SetBlanked).
    std::set<tag_t> blanked;
    // The blank status each body keeps in its part (ES_write_body_blank_status).
    std::map<tag_t, bool> writtenBlankStatus;
    // How often each object was drawn again in the views (DSS_REGEN_regen_objs_in_views).
    std::map<tag_t, int> objectRegenerations;
    // What the rubber band shows now (geom/TemporaryCurves.hpp), erased before each rubber-band
    // callback.
    std::vector<TemporaryCurve> rubberBand;
    // Model entities condemned (RM_condemn_entity): kept out of the model's displays and picks
    // until uncondemned.
    std::set<tag_t> condemnedEntities;
};

GeomState& geom();

// Whether the model stands on a condemned point (a control point defined by it, a point made on
// it); answered by the family that knows those objects, which installs it at load. Without
// one, nothing stands on it.
bool CondemnedPointInUse(tag_t point);
void SetCondemnedUseTest(bool (*inUse)(tag_t point));
// Deletes the condemned points from tag `first` on (those of the command that is ending; an outer
// command's stay condemned) that nothing stands on; a point in use stays, no longer condemned.
void SweepCondemned(tag_t first);

} // namespace Velt::host
