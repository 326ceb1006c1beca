/*
 * Records what would be shown as lists, sets and counters in geom() instead of drawing it.
 * Temporary items pass through draw, which stamps them with the open label and appends them to one
 * list, from which they are later removed by label or all at once. Highlighting is counted per
 * object, while blanking is a plain yes or no kept by SetBlanked. Entry points with a scripted
 * failure ask for it first, before they touch the shared state.
 */
#include "geom/Display.hpp"
#include "base/ScriptedFailures.hpp"
#include "geom/GeomState.hpp"

#include <algorithm>

using Velt::host::geom;
using Velt::host::TempDisplay;

namespace {
// Replaces the 0 that callers put in the label field. An item drawn while no label is open keeps
// label 0.
void draw(TempDisplay item) {
    item.label = geom().openLabel;
    geom().temp.push_back(std::move(item));
}

// A null array or a count of zero or less gives an empty list, so the display call is still
// recorded, just without points.
std::vector<Velt::Math::Point3> pointsOf(const Velt::Math::Point3* points, int count) {
    return points && count > 0 ? std::vector<Velt::Math::Point3>(points, points + count)
                               : std::vector<Velt::Math::Point3>{};
}

std::vector<tag_t> tagsOf(const tag_t* tags, int count) {
    return tags && count > 0 ? std::vector<tag_t>(tags, tags + count) : std::vector<tag_t>{};
}
} // namespace

extern "C" {

// Labels do not nest. If 4 is open and this opens 5, one DSS_TEMP_end_label leaves 0 open, not 4.
int DSS_TEMP_new_label(void) {
    auto& s = geom();
    s.openLabel = s.nextLabel++;
    return s.openLabel;
}

void DSS_TEMP_end_label(void) { geom().openLabel = 0; }

void DSS_TEMP_delete_by_label(int label) {
    // Label 0 marks the unlabelled items, so deleting by 0 is ignored rather than removing them
    // together.
    if (label != 0)
        std::erase_if(geom().temp, [label](const TempDisplay& item) { return item.label == label; });
}

void DSS_TEMP_display_markers(const Velt::Math::Point3* points, int count, int markerKind, int context) {
    // The last field depends on the kind of item: the marker kind here, the colour for objects and
    // curves, the mode for text.
    draw({0, "markers", pointsOf(points, count), {}, "", context, markerKind});
}

void DSS_TEMP_display_polyline(const Velt::Math::Point3* points, int count, int context) {
    draw({0, "polyline", pointsOf(points, count), {}, "", context, 0});
}

void DSS_TEMP_display_objects(const tag_t* objects, int count, int colour) {
    draw({0, "objects", {}, tagsOf(objects, count), "", 0, colour});
}

void DSS_TEMP_display_curves(const tag_t* curves, int count, int colour) {
    draw({0, "curves", {}, tagsOf(curves, count), "", 0, colour});
}

void DSS_TEMP_display_text(const char* text, const Velt::Math::Point3* position, DSS_TEMP_view_spec_s view,
                           int context, double height, int mode) {
    Velt::host::ScriptedRaise("DSS_TEMP_display_text");
    // Recording is left to Geom::DisplayText, which host code can call directly without meeting a
    // failure scripted for this entry point.
    Velt::Geom::DisplayText(text, position, view, context, height, mode);
}

void DSS_TEMP_erase_temp_display(int) {
    Velt::host::ScriptedRaise("DSS_TEMP_erase_temp_display");
    // Removes labelled and unlabelled items alike. The open label stays open, so items drawn
    // afterwards still get it.
    geom().temp.clear();
}

// Highlights add up: an object highlighted twice stays highlighted until it has been unhighlighted
// twice.
void DSS_HILT_highlight_object(tag_t object) {
    if (object != NULL_TAG)
        ++geom().highlights[object];
}

void DSS_HILT_unhighlight_object(tag_t object) {
    auto& highlights = geom().highlights;
    auto found = highlights.find(object);
    // The entry goes when its count reaches zero, because DSS_HILT_is_highlighted and
    // DISPLAY_ask_highlighted_objects take presence in the map as the answer. Unhighlighting an
    // object that is not there does nothing.
    if (found != highlights.end() && --found->second <= 0)
        highlights.erase(found);
}

bool DSS_HILT_is_highlighted(tag_t object) { return geom().highlights.count(object) != 0; }

void DISP_OBJ_update_object_geometry(int displayId, int, int) {
    Velt::host::ScriptedRaise("DISP_OBJ_update_object_geometry");
    ++geom().geometryUpdates[displayId];
}
}

void DSS_REGEN_regenerate_display(int) {
    Velt::host::ScriptedRaise("DSS_REGEN_regenerate_display");
    ++Velt::host::geom().regenerations;
}

int DISP_OBJ_make_display_current(void) {
    if (auto s = Velt::host::ScriptedStatus("DISP_OBJ_make_display_current"))
        return *s;
    ++Velt::host::geom().displayCurrents;
    return 0;
}

void DSS_refresh_display(void) {
    Velt::host::ScriptedRaise("DSS_refresh_display");
    ++Velt::host::geom().displayRefreshes;
    // Drawn again from the model, the window keeps no temporary display.
    Velt::host::geom().temp.clear();
}

namespace Velt::Geom {
// Unlike highlights, blanking is not counted: one unblank undoes any number of blanks. Null tags
// are ignored, so lists that contain them can be passed on as they are.
void SetBlanked(tag_t object, bool blanked) {
    if (object == NULL_TAG)
        return;
    if (blanked)
        host::geom().blanked.insert(object);
    else
        host::geom().blanked.erase(object);
}
bool IsBlanked(tag_t object) { return host::geom().blanked.count(object) != 0; }

void DisplayText(const char* text, const Math::Point3* position, DSS_TEMP_view_spec_s view, int context,
                 double height, int mode) {
    TempDisplay item{
        0,   "text",           position ? std::vector<Math::Point3>{*position} : std::vector<Math::Point3>{},
        {},  text ? text : "", context,
        mode};
    item.view = view;
    item.height = height;
    draw(std::move(item));
}
} // namespace Velt::Geom

extern "C" {

// Lists an object once however often it was highlighted. The array comes from SM_alloc and passes
// to the caller; with nothing highlighted the call succeeds with a count of 0 and a null array.
int DISPLAY_ask_highlighted_objects(int* count, tag_t** objects) {
    if (auto s = Velt::host::ScriptedStatus("DISPLAY_ask_highlighted_objects"))
        return *s;
    if (!count || !objects)
        return 1;
    const auto& highlights = Velt::host::geom().highlights;
    *count = static_cast<int>(highlights.size());
    *objects = nullptr;
    if (highlights.empty())
        return 0;
    *objects = static_cast<tag_t*>(SM_alloc(sizeof(tag_t) * highlights.size()));
    int i = 0;
    for (const auto& [object, times] : highlights)
        (*objects)[i++] = object;
    return 0;
}

bool ES_is_blanked(tag_t object) {
    if (Velt::host::ScriptedEmpty("ES_is_blanked"))
        return false;
    return Velt::Geom::IsBlanked(object);
}

void DSS_ATTR_blank_objects(int count, const tag_t* objects) {
    Velt::host::ScriptedRaise("DSS_ATTR_blank_objects");
    // The null test sits in the loop condition, so a null array with a positive count does
    // nothing.
    for (int i = 0; objects && i < count; ++i)
        Velt::Geom::SetBlanked(objects[i], true);
}

void DSS_ATTR_unblank_objects(int count, const tag_t* objects) {
    Velt::host::ScriptedRaise("DSS_ATTR_unblank_objects");
    for (int i = 0; objects && i < count; ++i)
        Velt::Geom::SetBlanked(objects[i], false);
}

// The written status has its own map, shared with ES_write_blank_status. ES_is_blanked does not
// read it, so writing a status here does not blank the body.
void ES_write_body_blank_status(tag_t body, bool blanked) {
    Velt::host::ScriptedRaise("ES_write_body_blank_status");
    if (body != NULL_TAG)
        Velt::host::geom().writtenBlankStatus[body] = blanked;
}

void ES_write_blank_status(tag_t object, int status) {
    Velt::host::ScriptedRaise("ES_write_blank_status");
    if (object != NULL_TAG)
        Velt::host::geom().writtenBlankStatus[object] = status != 0;
}

void DSS_REGEN_regen_object(tag_t object) {
    Velt::host::ScriptedRaise("DSS_REGEN_regen_object");
    if (object != NULL_TAG)
        ++Velt::host::geom().objectRegenerations[object];
}

void DSS_REGEN_regen_objs_in_views(int count, const tag_t* objects) {
    Velt::host::ScriptedRaise("DSS_REGEN_regen_objs_in_views");
    // An object listed twice is counted twice.
    for (int i = 0; objects && i < count; ++i)
        ++Velt::host::geom().objectRegenerations[objects[i]];
}
}
