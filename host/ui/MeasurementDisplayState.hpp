// Internal state of the dynamic measurement display, shared with the test-control API. Not for
// library code.
#pragma once

#include "ui/MeasurementDisplay.hpp"

#include <memory>
#include <string>
#include <vector>

struct DLOG__dyn_gwif_data_s {
    bool deleted = false;
};

namespace Velt::host {

// What a display showed at one DLOG__manage_dynamic_gwif.
struct MeasurementShown {
    int first = 0;
    int itemCount = 0;
    int measurementType = 0;
    double value = 0.0; // the record's last value
    std::string unit;
    friend bool operator==(const MeasurementShown&, const MeasurementShown&) = default;
};

struct MeasurementDisplayState {
    // Every display made, deleted ones included (so that a pointer kept to one stays readable).
    std::vector<std::unique_ptr<DLOG__dyn_gwif_data_s>> displays;
    DLOG__dyn_gwif_data_p_t current = nullptr;
    std::vector<MeasurementShown> shown;
};

MeasurementDisplayState& measurementDisplay();

} // namespace Velt::host
