// The measurement records of the host's measure dialogs and its dynamic measurement display: a
// value with its unit shown in the graphics window, which a command shows and refreshes from its
// record while it is up, and deletes.
#pragma once

#include "base/Types.hpp"

// The selection context of a measurement record.
struct GIT_context_s {
    bool initialized = false;
};

// A dynamic measurement display (the host's; known to commands by pointer only).
struct DLOG__dyn_gwif_data_s;
using DLOG__dyn_gwif_data_p_t = DLOG__dyn_gwif_data_s*;

// How many values a record's parameter block holds.
inline constexpr int DLOG__MEASUREMENT_VALUE_COUNT = 7;

// A measurement record. The caller makes and frees it and its parameter block (values, which it
// sets before initialising the record). The unit text holds at most 255 characters.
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
}
