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
    bool anchored = false; // the annotation placed at anchor
    Velt::Math::Point3 anchor;
    friend bool operator==(const MeasurementShown&, const MeasurementShown&) = default;
};

struct MeasurementDisplayState {
    // Every display made, deleted ones included (so that a pointer kept to one stays readable).
    std::vector<std::unique_ptr<DLOG__dyn_gwif_data_s>> displays;
    DLOG__dyn_gwif_data_p_t current = nullptr;
    std::vector<MeasurementShown> shown;

    // What the host opens a measure dialog with, and answers its questions with.
    DLOG__measurement_value_t* storedValue = nullptr;
    int typeFlag = 0;
    int modeFlags = 0;
    bool usesOk = false;
    bool okSensitivity = true;
    bool saveSensitivity = true;
    bool lineSensitivity = true;
    bool drawingLayout = false;
    std::vector<tag_t> features; // the part's measurement features, in order
    // How often a record's display was hidden and its graphics cleared.
    int hides = 0;
    int graphicsClears = 0;
};

MeasurementDisplayState& measurementDisplay();

// The twins of DLOG__manage_dynamic_gwif, DLOG__compute_arc_length and
// DLOG__compute_arc_length_between_points for the host's own use.
void ShowMeasurement(DLOG__measurement_data_t* record);
void ComputeArcLength(DLOG__measurement_data_t* record);
bool ComputeArcLengthBetweenPoints(DLOG__measurement_data_t* record);
// A new display for the record, made the one shown now (DLOG__create_dyn_gwif's twin).
void CreateMeasurementDisplay(DLOG__measurement_data_t* record);

} // namespace Velt::host
