#include "base/Base.hpp"
#include "base/ScriptedFailures.hpp"
#include "ui/MeasurementDisplayState.hpp"

#include <cstring>

namespace Velt::host {
MeasurementDisplayState& measurementDisplay() {
    static MeasurementDisplayState state;
    return state;
}
} // namespace Velt::host

using Velt::host::measurementDisplay;

extern "C" {

void DLOG__initialize_measurement_data(DLOG__measurement_data_t* record, int type, int subtype) {
    Velt::host::ScriptedRaise("DLOG__initialize_measurement_data");
    if (!record)
        return;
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
    if (!record)
        return;
    auto& state = measurementDisplay();
    state.displays.push_back(std::make_unique<DLOG__dyn_gwif_data_s>());
    record->dynamicDisplay = state.displays.back().get();
    state.current = record->dynamicDisplay;
}

void DLOG__manage_dynamic_gwif(DLOG__measurement_data_t* record) {
    Velt::host::ScriptedRaise("DLOG__manage_dynamic_gwif");
    if (!record || !record->dynamicDisplay)
        ERROR_raise("dlog", __LINE__, 1, "DLOG__manage_dynamic_gwif: a record without a display");
    if (record->dynamicDisplay->deleted)
        ERROR_raise("dlog", __LINE__, 1, "DLOG__manage_dynamic_gwif: the record's display was deleted");
    Velt::host::MeasurementShown shown;
    shown.first = record->first;
    shown.itemCount = record->itemCount;
    shown.measurementType = record->measurementType;
    shown.value = record->values ? record->values[DLOG__MEASUREMENT_VALUE_COUNT - 1] : 0.0;
    shown.unit.assign(record->unitText, strnlen(record->unitText, sizeof record->unitText));
    measurementDisplay().shown.push_back(shown);
}

void MT_gwif_delete(DLOG__dyn_gwif_data_p_t display) {
    Velt::host::ScriptedRaise("MT_gwif_delete");
    if (display)
        display->deleted = true;
}

void DLOG__clear_dyn_gwif_data(void) {
    Velt::host::ScriptedRaise("DLOG__clear_dyn_gwif_data");
    measurementDisplay().current = nullptr;
}
}
