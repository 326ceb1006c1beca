// The measurement records of the host's measure dialogs and its dynamic measurement display: a
// value with its unit shown in the graphics window, which a command shows and refreshes from its
// record while it is up, and deletes.
#pragma once

#include "base/Types.hpp"

#include <cstdint>

// The selection context of a measurement record.
struct GIT_context_s {
    bool initialized = false;
};

// A dynamic measurement display (the host's; known to commands by pointer only).
struct DLOG__dyn_gwif_data_s;
using DLOG__dyn_gwif_data_p_t = DLOG__dyn_gwif_data_s*;

// How many values a record's parameter block holds.
inline constexpr int DLOG__MEASUREMENT_VALUE_COUNT = 7;

// A stored measurement value (a measurement feature kept in the part): the feature and its
// expression; both null when the record holds none.
struct DLOG__measurement_value_t {
    tag_t feature;
    tag_t expression;
};

// A measurement record. The caller makes and frees it and its parameter block (values, which it
// sets before initialising the record). The unit text holds at most 255 characters.
//
// The measure-distance dialog's part follows: what the user picked for the measure type, the
// measured objects (an SM_alloc array the record's maker frees), where the annotation is anchored
// and the record's flags.
struct DLOG__measurement_data_t {
    int measureType;
    int measureSubtype;
    GIT_context_s selectionContext;
    DLOG__dyn_gwif_data_p_t dynamicDisplay;
    int first;
    int itemCount;
    int measurementType;
    double* values;
    char unitText[256];

    tag_t firstObject;
    tag_t secondObject;
    int firstCount;
    int secondCount;
    int lengthCount;
    tag_t* lengthObjects; // the length selection's curves (SM_alloc, the record's maker frees)
    Velt::Math::Vector3 projection;
    bool projectionDefined;
    int measuredCount;
    tag_t* measured;
    // Where the display places the result's annotation while anchored is set.
    Velt::Math::Point3 anchor;
    int anchored;
    int firstSelectionKind;
    int secondSelectionKind;
    // A stored value is being edited: the dialog was opened on a measurement feature.
    bool editingStoredValue;
    DLOG__measurement_value_t storedValue;
    // The two edit flags, and the flags the dialog's layout sets.
    bool editFlags[2];
    bool lineFlag;
    bool pathFlag;
};

extern "C" {
// Sets the record up for a measurement of the type and subtype: no display, no items, an empty
// unit text; the parameter block is left as the caller gave it.
void DLOG__initialize_measurement_data(DLOG__measurement_data_t* record, int type, int subtype);
void GIT_init_context(GIT_context_s* context);
// The dynamic display the host shows now; null when none is.
DLOG__dyn_gwif_data_p_t DLOG__get_dyn_gwif_data(void);
// Makes a dynamic display for the record: it becomes the record's and the one the host shows now.
void DLOG__create_dyn_gwif(DLOG__measurement_data_t* record);
// Shows (or refreshes) the record's display with the record's values: its item count,
// measurement type, last value and unit text. Raises for a record without a display, or whose
// display was deleted.
void DLOG__manage_dynamic_gwif(DLOG__measurement_data_t* record);
// Deletes a display (null: nothing); the host still answers it as the one shown now until
// DLOG__clear_dyn_gwif_data.
void MT_gwif_delete(DLOG__dyn_gwif_data_p_t display);
// The host shows no dynamic display from now on.
void DLOG__clear_dyn_gwif_data(void);

// --- The measure dialogs' measurement functions ---------------------------------------------
// The parameters the host opens a measure dialog with: the stored value it edits (null: none),
// the type flag (1: only a length is measured) and the mode flags (1: a drawing, 2: a stored
// value may be edited).
void DLOG__measure_ask_parameters(DLOG__measurement_value_t** storedValue, int* typeFlag, int* modeFlags);
// Whether the measurement the record holds is confirmed with OK (the host decides its
// sensitivity), and that sensitivity; whether it may be saved as a feature.
bool DLOG__measure_uses_ok(const DLOG__measurement_data_t* record);
bool DLOG__get_dist_ok_sensitivity(const DLOG__measurement_data_t* record);
bool DLOG__get_dist_save_sensitivity(const DLOG__measurement_data_t* record);
// Whether the host offers the line option of a distance (the measurement drawn as a line).
bool DLOG__get_line_sensitivity(void);
// Whether the record holds both picked objects of a distance.
bool DLOG__measure_data_is_available(const DLOG__measurement_data_t* record);
// The index of the measurement feature among the part's features; -1 when it is none.
int DLOG_find_feature(tag_t feature);
// Takes the record's display out of the graphics window (it is shown again by the next
// DLOG__manage_dynamic_gwif); a record without a display: nothing.
void DLOG__hide_dynamic_gwif(DLOG__measurement_data_t* record);
// Removes the rulers and lines drawn for the record.
void DLOG__clear_graphics_objects(DLOG__measurement_data_t* record);
// The length of the record's length objects (curves; other objects count 0) into the record's
// last value, their count as its item count.
void DLOG__compute_arc_length(DLOG__measurement_data_t* record);
// The length along the curves from the first picked object to the second (points on curves,
// or the curves themselves from their nearer ends) into the record's last value. Answers false,
// the value 0, when no chain of curves joined end to end leads from one to the other.
bool DLOG__compute_arc_length_between_points(DLOG__measurement_data_t* record);
// Whether a drawing layout is active (the work part shown as a drawing).
bool DSS_LYT_is_drawing(void);
}
