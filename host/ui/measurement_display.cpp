/*
 * Keeps measurement displays and computes the lengths they show. A record is first initialized,
 * then given a display, then filled with values, and finally shown, which appends a snapshot to
 * the shared state. That state owns the displays; records and the current pointer only borrow
 * them. The last slot of a record's values carries the result, written by the arc length functions
 * and read when the measurement is shown.
 */
#include "base/Base.hpp"
#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "geom/InterpolatingSpline.hpp"
#include "ui/MeasurementDisplayState.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace Velt::host {
MeasurementDisplayState& measurementDisplay() {
    static MeasurementDisplayState state;
    return state;
}
} // namespace Velt::host

using Velt::host::measurementDisplay;

namespace {

const Velt::Geom::Curve* CurveOf(tag_t object) { return Velt::Geom::Find<Velt::Geom::Curve>(object); }

// The two parameters may come in either order: from 5 to 2 is measured as 2 to 5, so walking a
// curve backwards gives the same length.
double LengthOf(const Velt::Geom::Curve& curve, double from, double to) {
    return Velt::Geom::CurveLength(curve, std::min(from, to), std::max(from, to));
}

// The curve a picked object lies on and its parameter there: a curve from its start, a point on
// a curve at its place on it.
bool PlaceOnCurve(tag_t object, const Velt::Geom::Curve** curve, double* t) {
    if (const Velt::Geom::Curve* own = CurveOf(object)) {
        *curve = own;
        *t = own->Start();
        return true;
    }
    // For a point, the curve is its defining object. If that is no curve, the answer is false and
    // both outputs stay untouched.
    const auto* point = Velt::Geom::Find<Velt::Geom::Point>(object);
    const Velt::Geom::Curve* on = point ? CurveOf(point->DefiningObject()) : nullptr;
    if (!on)
        return false;
    *curve = on;
    *t = on->ClosestParameter(point->Position());
    return true;
}

// The tolerance is absolute and strict: points exactly 1e-6 apart do not meet.
bool Meet(const Velt::Math::Point3& a, const Velt::Math::Point3& b) {
    return Velt::Math::Distance(a, b) < 1e-6;
}

} // namespace

extern "C" {

void DLOG__initialize_measurement_data(DLOG__measurement_data_t* record, int type, int subtype) {
    Velt::host::ScriptedRaise("DLOG__initialize_measurement_data");
    if (!record)
        return;
    // The fields set here are the ones that start afresh. The values pointer, the picked objects,
    // the length objects and the anchor are left as they are and remain the caller's to set.
    record->measureType = type;
    record->measureSubtype = subtype;
    record->selectionContext = GIT_context_s{};
    record->dynamicDisplay = nullptr;
    record->first = 0;
    record->itemCount = 0;
    record->measurementType = 0;
    record->unitText[0] = '\0';
}

void GIT_init_context(GIT_context_s* context) {
    Velt::host::ScriptedRaise("GIT_init_context");
    if (context)
        context->initialized = true;
}

DLOG__dyn_gwif_data_p_t DLOG__get_dyn_gwif_data(void) {
    if (Velt::host::ScriptedEmpty("DLOG__get_dyn_gwif_data"))
        return nullptr;
    return measurementDisplay().current;
}

void DLOG__create_dyn_gwif(DLOG__measurement_data_t* record) {
    Velt::host::ScriptedRaise("DLOG__create_dyn_gwif");
    Velt::host::CreateMeasurementDisplay(record);
}

} // extern "C"

void Velt::host::CreateMeasurementDisplay(DLOG__measurement_data_t* record) {
    if (!record)
        return;
    // Each call makes a new display, even for a record that already has one; the earlier one stays
    // in the list, but the record and the current pointer move on to the new one.
    auto& state = measurementDisplay();
    state.displays.push_back(std::make_unique<DLOG__dyn_gwif_data_s>());
    record->dynamicDisplay = state.displays.back().get();
    state.current = record->dynamicDisplay;
}

extern "C" {

void DLOG__manage_dynamic_gwif(DLOG__measurement_data_t* record) {
    Velt::host::ScriptedRaise("DLOG__manage_dynamic_gwif");
    Velt::host::ShowMeasurement(record);
}

} // extern "C"

void Velt::host::ShowMeasurement(DLOG__measurement_data_t* record) {
    // A display must have been created for the record before it can be shown, and after a deletion
    // a new one has to be created first.
    if (!record || !record->dynamicDisplay)
        ERROR_raise("dlog", __LINE__, 1, "DLOG__manage_dynamic_gwif: a record without a display");
    if (record->dynamicDisplay->deleted)
        ERROR_raise("dlog", __LINE__, 1, "DLOG__manage_dynamic_gwif: the record's display was deleted");
    Velt::host::MeasurementShown shown;
    shown.first = record->first;
    shown.itemCount = record->itemCount;
    shown.measurementType = record->measurementType;
    // A record without a values array is shown with 0.
    shown.value = record->values ? record->values[DLOG__MEASUREMENT_VALUE_COUNT - 1] : 0.0;
    // The length is bounded by the buffer, so a unit text that fills it with no terminator is not
    // read past its end.
    shown.unit.assign(record->unitText, strnlen(record->unitText, sizeof record->unitText));
    shown.anchored = record->anchored != 0;
    shown.anchor = record->anchor;
    measurementDisplay().shown.push_back(shown);
}

extern "C" {

void MT_gwif_delete(DLOG__dyn_gwif_data_p_t display) {
    Velt::host::ScriptedRaise("MT_gwif_delete");
    // The display is just marked and not destroyed, so records that still point to it stay
    // readable and ShowMeasurement can detect the deletion.
    if (display)
        display->deleted = true;
}

void DLOG__clear_dyn_gwif_data(void) {
    Velt::host::ScriptedRaise("DLOG__clear_dyn_gwif_data");
    // Only the current pointer is dropped; the display stays in the list, and a record that has it
    // can still be shown.
    measurementDisplay().current = nullptr;
}

void DLOG__measure_ask_parameters(DLOG__measurement_value_t** storedValue, int* typeFlag, int* modeFlags) {
    Velt::host::ScriptedRaise("DLOG__measure_ask_parameters");
    const auto& state = measurementDisplay();
    // Each output is optional, so a caller can ask for one value and pass null for the others.
    if (storedValue)
        *storedValue = state.storedValue;
    if (typeFlag)
        *typeFlag = state.typeFlag;
    if (modeFlags)
        *modeFlags = state.modeFlags;
}

bool DLOG__measure_uses_ok(const DLOG__measurement_data_t* record) {
    if (Velt::host::ScriptedEmpty("DLOG__measure_uses_ok"))
        return false;
    // Without a record the answer is false, whatever the state says; the two sensitivity queries
    // below keep the same rule.
    return record && measurementDisplay().usesOk;
}

bool DLOG__get_dist_ok_sensitivity(const DLOG__measurement_data_t* record) {
    if (Velt::host::ScriptedEmpty("DLOG__get_dist_ok_sensitivity"))
        return false;
    return record && measurementDisplay().okSensitivity;
}

bool DLOG__get_dist_save_sensitivity(const DLOG__measurement_data_t* record) {
    if (Velt::host::ScriptedEmpty("DLOG__get_dist_save_sensitivity"))
        return false;
    return record && measurementDisplay().saveSensitivity;
}

bool DLOG__get_line_sensitivity(void) {
    if (Velt::host::ScriptedEmpty("DLOG__get_line_sensitivity"))
        return false;
    return measurementDisplay().lineSensitivity;
}

bool DLOG__measure_data_is_available(const DLOG__measurement_data_t* record) {
    if (Velt::host::ScriptedEmpty("DLOG__measure_data_is_available"))
        return false;
    // One picked object is not enough: both have to be set.
    return record && record->firstObject != NULL_TAG && record->secondObject != NULL_TAG;
}

int DLOG_find_feature(tag_t feature) {
    if (Velt::host::ScriptedEmpty("DLOG_find_feature"))
        return -1;
    const auto& features = measurementDisplay().features;
    const auto found = std::find(features.begin(), features.end(), feature);
    // Gives the position counted from 0, or -1 when there is none: with the features 7 and 9,
    // asking for 9 gives 1. A null tag gives -1 even if the list should contain one.
    return feature == NULL_TAG || found == features.end() ? -1 : static_cast<int>(found - features.begin());
}

void DLOG__hide_dynamic_gwif(DLOG__measurement_data_t* record) {
    Velt::host::ScriptedRaise("DLOG__hide_dynamic_gwif");
    // Hiding counts only for a record that has a display; clearing graphics below needs just the
    // record.
    if (record && record->dynamicDisplay)
        ++measurementDisplay().hides;
}

void DLOG__clear_graphics_objects(DLOG__measurement_data_t* record) {
    Velt::host::ScriptedRaise("DLOG__clear_graphics_objects");
    if (record)
        ++measurementDisplay().graphicsClears;
}

void DLOG__compute_arc_length(DLOG__measurement_data_t* record) {
    Velt::host::ScriptedRaise("DLOG__compute_arc_length");
    Velt::host::ComputeArcLength(record);
}

} // extern "C"

void Velt::host::ComputeArcLength(DLOG__measurement_data_t* record) {
    if (!record || !record->values)
        return;
    double length = 0.0;
    // Objects that are not curves add nothing to the sum but still count as items: curves of
    // length 3 and 4 with a point between them give 7 and an item count of 3.
    for (int i = 0; i < record->lengthCount && record->lengthObjects; ++i)
        if (const Velt::Geom::Curve* curve = CurveOf(record->lengthObjects[i]))
            length += LengthOf(*curve, curve->Start(), curve->End());
    record->values[DLOG__MEASUREMENT_VALUE_COUNT - 1] = length;
    record->itemCount = record->lengthCount;
}

extern "C" {

bool DLOG__compute_arc_length_between_points(DLOG__measurement_data_t* record) {
    Velt::host::ScriptedRaise("DLOG__compute_arc_length_between_points");
    return Velt::host::ComputeArcLengthBetweenPoints(record);
}

} // extern "C"

bool Velt::host::ComputeArcLengthBetweenPoints(DLOG__measurement_data_t* record) {
    if (!record || !record->values)
        return false;
    double& value = record->values[DLOG__MEASUREMENT_VALUE_COUNT - 1];
    // Reset before the places are looked up, so a false answer leaves 0 here and not the result of
    // an earlier measurement.
    value = 0.0;
    const Velt::Geom::Curve *from = nullptr, *to = nullptr;
    double s = 0.0, t = 0.0;
    if (!PlaceOnCurve(record->firstObject, &from, &s) || !PlaceOnCurve(record->secondObject, &to, &t))
        return false;
    // Both places lie on the same curve object, so the length is that of the stretch between the
    // two parameters. On a closed curve this does not go round past the start.
    if (from == to) {
        value = LengthOf(*from, s, t);
        return true;
    }
    // Two curves joined end to end: from the first place to the shared end, then on to the second.
    for (const double fromEnd : {from->Start(), from->End()})
        for (const double toEnd : {to->Start(), to->End()})
            if (Meet(from->PointAt(fromEnd), to->PointAt(toEnd))) {
                // The ends are tried start first on both curves, and the first pair that meets
                // decides. Take lines whose parameter is their length: a place at 4 on one running
                // from 0 to 10, whose end meets the start of the other, and a place at 2 there,
                // give 6 + 2 = 8.
                value = LengthOf(*from, s, fromEnd) + LengthOf(*to, toEnd, t);
                return true;
            }
    // The curves share no end, and the value stays 0.
    return false;
}

extern "C" {

bool DSS_LYT_is_drawing(void) {
    if (Velt::host::ScriptedEmpty("DSS_LYT_is_drawing"))
        return false;
    return measurementDisplay().drawingLayout;
}
}
