/*
 * Holds the inputs of a routing distance measurement and adds up the lengths of measured route
 * segments. MeasureManager creates the builder, which then owns the measure builder handed to it,
 * while the C function works straight on a measurement record.
 */
#include "routing/RoutingMeasureDistanceBuilder.hpp"

#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "routing/Route.hpp"
#include "routing/RouteObjectCollectorBuilder.hpp"
#include "routing/RoutingState.hpp"

namespace Velt::Routing {

RoutingMeasureDistanceBuilder::RoutingMeasureDistanceBuilder(tag_t part, tag_t edited, tag_t measureBuilder)
    : m_part(part), m_edited(edited), m_measureBuilder(measureBuilder) {
    OM::AdoptHostObject(this);
}

// Deletes the measure builder it was given, so whoever passed it in must not delete it again
// through a kept pointer. The selection builder is left alone.
RoutingMeasureDistanceBuilder::~RoutingMeasureDistanceBuilder() {
    if (OM::Object* taken = OM::ObjectOfTag(m_measureBuilder))
        OM::DeleteObject(taken);
}

void RoutingMeasureDistanceBuilder::SetRoutingSelectionBuilder(RouteObjectCollectorBuilder* selection) {
    host::ScriptedRaise("Routing::RoutingMeasureDistanceBuilder::SetRoutingSelectionBuilder");
    m_selection = selection ? selection->Tag() : NULL_TAG;
}

RouteObjectCollectorBuilder* RoutingMeasureDistanceBuilder::GetRoutingSelectionBuilder() const {
    // Kept as a tag and looked up on each call, so a selection builder deleted meanwhile comes
    // back as null instead of a dangling pointer.
    return dynamic_cast<RouteObjectCollectorBuilder*>(OM::ObjectOfTag(m_selection));
}

int MeasureManager::CreateRoutingMeasureDistanceBuilder(tag_t part, tag_t edited, tag_t measureBuilder,
                                                        tag_t* builder) {
    return Invoke("CreateRoutingMeasureDistanceBuilder",
                  {JAM::TagValue{part}, JAM::TagValue{edited}, JAM::TagValue{measureBuilder}}, [&] {
                      if (!builder)
                          return 1;
                      // Checked before construction, because the new object would take ownership
                      // of the tag. A null tag is accepted.
                      if (measureBuilder != NULL_TAG &&
                          !dynamic_cast<JAX_BUILDER*>(OM::ObjectOfTag(measureBuilder)))
                          return Geom::BadObjectCode;
                      *builder = (new RoutingMeasureDistanceBuilder(part, edited, measureBuilder))->Tag();
                      Result(JAM::TagValue{*builder});
                      return 0;
                  });
}

namespace {
JAM::InterfaceRegistration measureManagerInterface("MeasureManager", [] { return new MeasureManager(); });
} // namespace

} // namespace Velt::Routing

namespace {
bool IsRoutingSegment(tag_t object) {
    const tag_t prototype = Velt::Geom::PrototypeOf(object);
    // Segments are recorded under their prototype; an object without one is looked up by its own
    // tag.
    return Velt::host::routing().segments.count(prototype != NULL_TAG ? prototype : object) != 0;
}
} // namespace

extern "C" {

void DLOG__compute_routing_path_length(DLOG__measurement_data_t* record) {
    Velt::host::ScriptedRaise("DLOG__compute_routing_path_length");
    if (!record || !record->values)
        return;
    double length = 0.0;
    int segments = 0;
    // A null measured array skips the loop, so the record still receives a length of 0 and a count
    // of 0.
    for (int i = 0; record->measured && i < record->measuredCount; ++i) {
        if (!IsRoutingSegment(record->measured[i]))
            continue;
        length += Velt::host::SegmentLength(record->measured[i]);
        ++segments;
    }
    // The total goes into the last value slot, so values must have room for
    // DLOG__MEASUREMENT_VALUE_COUNT entries. Segments of 10 and 25 beside a non-segment give 35
    // with an item count of 2.
    record->values[DLOG__MEASUREMENT_VALUE_COUNT - 1] = length;
    record->itemCount = segments;
    record->measurementType = 6;
}
}
