// Test control of the host's measure dialogs: what the host opens them with (the stored value,
// type flag and mode flags), its answers to their questions (OK and save sensitivity, the line
// option, a drawing layout, the part's measurement features), and what they did to the record's
// display.
#pragma once

#include "base/Types.hpp"
#include "ui/MeasurementDisplay.hpp"

#include <vector>

namespace hostsim {

class Measures {
public:
    // The stored value (kept by the caller while the dialog is up; null: none) and the flags.
    void openWith(DLOG__measurement_value_t* storedValue, int typeFlag, int modeFlags);
    // DLOG__measure_uses_ok, and the OK sensitivity it then answers.
    void confirmWithOk(bool usesOk, bool okSensitive = true);
    void setSaveSensitivity(bool sensitive);
    void setLineAvailable(bool available);
    void setDrawingLayout(bool drawing);
    // The part's measurement features, in order (DLOG_find_feature).
    void setFeatures(std::vector<tag_t> features);
    // How often a record's display was hidden, and its graphics cleared.
    int hides() const;
    int graphicsClears() const;
};

} // namespace hostsim
