// Whether parts are fully loaded, loading them, and the overrides a component carries in the
// assembly above it (a position given there in place of its own placement).
#pragma once

#include "base/Types.hpp"

// What loading parts came to: one entry per part asked for, each 0 (loaded) or the reason it
// could not be (Geom::BadObjectCode for a tag that is no part). The arrays are the host's
// (SM_alloc) until PART_free_load_status.
struct PART_load_status_s {
    int count = 0;
    tag_t* parts = nullptr;
    int* statuses = nullptr;
};

extern "C" {
// Whether the part is loaded whole (an unloaded part's objects are stubs, hostsim's model()
// setLoaded); false for a tag that is no part.
bool PART_is_part_fully_loaded(tag_t part);
// Loads the count parts fully and says so for each in status. Answers 0, or 1 (nothing loaded,
// status empty) for a null status or a null array with a non-zero count; a tag that is no part is
// reported in its entry and the others are loaded.
int PART_ensure_parts_fully_loaded(int count, const tag_t* parts, PART_load_status_s* status);
// Frees what the status holds and empties it; null does nothing.
void PART_free_load_status(PART_load_status_s* status);

// Override kinds of OCC_ask_override.
enum { OCC_OVERRIDE_POSITION = 1 };
// Whether the part occurrence carries an override of the kind (hostsim's transformPath()
// setOverride); false for a tag that is no part occurrence.
bool OCC_ask_override(tag_t partOccurrence, int kind);
}

namespace Velt::host {
// Gives the component an override of the kind, or takes it away.
void SetOverride(tag_t partOccurrence, int kind, bool has);
void ResetOverrides();
} // namespace Velt::host
