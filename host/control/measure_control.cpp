/*
 * Every setter and getter here works on the one record that measurementDisplay() returns, so
 * separate Measures objects share the same values.
 */
#include "control/measure_control.hpp"

#include "ui/MeasurementDisplayState.hpp"

namespace hostsim {

using Velt::host::measurementDisplay;

void Measures::openWith(DLOG__measurement_value_t* storedValue, int typeFlag, int modeFlags) {
    measurementDisplay().storedValue = storedValue;
    measurementDisplay().typeFlag = typeFlag;
    measurementDisplay().modeFlags = modeFlags;
}

// Both values are written on each call, so confirmWithOk(false) also sets the OK sensitivity to
// true through its default argument.
void Measures::confirmWithOk(bool usesOk, bool okSensitive) {
    measurementDisplay().usesOk = usesOk;
    measurementDisplay().okSensitivity = okSensitive;
}

void Measures::setSaveSensitivity(bool sensitive) { measurementDisplay().saveSensitivity = sensitive; }
void Measures::setLineAvailable(bool available) { measurementDisplay().lineSensitivity = available; }
void Measures::setDrawingLayout(bool drawing) { measurementDisplay().drawingLayout = drawing; }
// The new list replaces the earlier one whole; an empty vector leaves no features.
void Measures::setFeatures(std::vector<tag_t> features) {
    measurementDisplay().features = std::move(features);
}
int Measures::hides() const { return measurementDisplay().hides; }
int Measures::graphicsClears() const { return measurementDisplay().graphicsClears; }

} // namespace hostsim
