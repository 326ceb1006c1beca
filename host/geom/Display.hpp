// Temporary display (previews drawn over the model) and highlighting of objects.
#pragma once

#include "base/Types.hpp"

// The view a temporary text is drawn in, by the host's two codes.
struct DSS_TEMP_view_spec_s {
    int view;
    int mode;
    friend bool operator==(const DSS_TEMP_view_spec_s&, const DSS_TEMP_view_spec_s&) = default;
};

extern "C" {
// Previews drawn while a label is open belong to it and can be deleted together. Answers the new
// label (never 0); an open label is closed first.
int DSS_TEMP_new_label(void);
void DSS_TEMP_end_label(void);
void DSS_TEMP_delete_by_label(int label);
// Markers at points and a polyline through them, given in a geometry context.
void DSS_TEMP_display_markers(const Velt::Math::Point3* points, int count, int markerKind, int context);
void DSS_TEMP_display_polyline(const Velt::Math::Point3* points, int count, int context);
// Objects and curves drawn again in a colour (-1: their own).
void DSS_TEMP_display_objects(const tag_t* objects, int count, int colour);
void DSS_TEMP_display_curves(const tag_t* curves, int count, int colour);
// A text drawn at the position (given in the geometry context) in the view, its characters of the
// height; the last argument is the host's (callers pass 0). Recorded with all it was given.
void DSS_TEMP_display_text(const char* text, const Velt::Math::Point3* position, DSS_TEMP_view_spec_s view,
                           int context, double height, int mode);
// Erases every preview, under a label or not. The mode is the host's (every caller passes 0); the
// stand-in has one display and erases it whatever the mode.
void DSS_TEMP_erase_temp_display(int mode);

// Highlighting counts: an object highlighted twice stays highlighted until unhighlighted twice.
void DSS_HILT_highlight_object(tag_t object);
void DSS_HILT_unhighlight_object(tag_t object);
bool DSS_HILT_is_highlighted(tag_t object);

// Redraws a displayed object (a handle, by its display identifier) after its geometry moved;
// the two flags ask for the redraw now and of its dependants. Counted per identifier.
void DISP_OBJ_update_object_geometry(int displayId, int now, int dependants);
// Draws the graphics window again (the mode is the host's); counted.
void DSS_REGEN_regenerate_display(int mode);
// Makes the work view's display the one that display calls draw into; answers 0 (counted).
int DISP_OBJ_make_display_current(void);
// Brings the graphics window up to date with what was highlighted and drawn, without the
// temporary display (erased as DSS_TEMP_erase_temp_display does); counted.
void DSS_refresh_display(void);

// The objects highlighted now, in tag order, as an SM_alloc array the caller frees (null when
// none); non-zero for a null output.
int DISPLAY_ask_highlighted_objects(int* count, tag_t** objects);

// Blanking as the user does it (hide and show), as opposed to a command's own (Geom::SetBlanked,
// which these share): whether the object is blanked now; blanking or unblanking objects in the
// display; the blank status a body keeps in its part (what it shows when the part is opened);
// objects drawn again in every view (counted per object).
bool ES_is_blanked(tag_t object);
void DSS_ATTR_blank_objects(int count, const tag_t* objects);
void DSS_ATTR_unblank_objects(int count, const tag_t* objects);
void ES_write_body_blank_status(tag_t body, bool blanked);
void DSS_REGEN_regen_objs_in_views(int count, const tag_t* objects);
// The blank status (1 blanked, 0 shown) any object keeps in its part, as the body's above.
void ES_write_blank_status(tag_t object, int status);
// Draws one object again in every view (counted as DSS_REGEN_regen_objs_in_views counts).
void DSS_REGEN_regen_object(tag_t object);
}

namespace Velt::Geom {
// Blanking: an object taken out of the display (and out of every pick) while a command works on
// it, and shown again. Blanking a blanked object, or unblanking a shown one, changes nothing.
void SetBlanked(tag_t object, bool blanked);
bool IsBlanked(tag_t object);
// DSS_TEMP_display_text as the host's own drawing uses it: never scripted.
void DisplayText(const char* text, const Math::Point3* position, DSS_TEMP_view_spec_s view, int context,
                 double height, int mode);
} // namespace Velt::Geom
