// The routing measure-distance builder: the builder of the host's measure-distance dialog when the
// routing application extends it with the routing path length. It takes over the dialog's own
// measure builder (which goes with it) and holds the collector builder whose objects the routing
// path length measures. Made through the journalled interface "MeasureManager", not the route
// manager.
#pragma once

#include "journal/Builder.hpp"
#include "journal/JAM.hpp"
#include "ui/MeasurementDisplay.hpp"

namespace Velt::Routing {

class RouteObjectCollectorBuilder;

class RoutingMeasureDistanceBuilder : public JAX_BUILDER {
public:
    // A builder of the part for the measurement feature edited (null: a new measurement) that
    // takes over the dialog's measure builder (null: none).
    RoutingMeasureDistanceBuilder(tag_t part, tag_t edited, tag_t measureBuilder);
    ~RoutingMeasureDistanceBuilder() override;
    const char* BuilderClassName() const override { return "RoutingMeasureDistanceBuilder"; }
    tag_t GetPart() const { return m_part; }
    tag_t GetEditedFeature() const { return m_edited; }
    tag_t GetMeasureBuilder() const { return m_measureBuilder; }

    // The collector builder of the routing selection (null: none); the builder does not own it.
    void SetRoutingSelectionBuilder(RouteObjectCollectorBuilder* selection);
    RouteObjectCollectorBuilder* GetRoutingSelectionBuilder() const;

private:
    tag_t m_part;
    tag_t m_edited;
    tag_t m_measureBuilder;
    tag_t m_selection = NULL_TAG;
};

// "MeasureManager": the measure builders of the routing application.
class MeasureManager : public JAM::JournalledInterface {
public:
    MeasureManager() : JAM::JournalledInterface("MeasureManager") {}
    // A RoutingMeasureDistanceBuilder (see above) into *builder; a null output answers 1, a
    // measure builder tag that names no builder Geom::BadObjectCode (nothing made).
    int CreateRoutingMeasureDistanceBuilder(tag_t part, tag_t edited, tag_t measureBuilder, tag_t* builder);
};

} // namespace Velt::Routing

extern "C" {
// The routing path length of the record's measured objects: the sum of the lengths of the
// routing segments among them into the record's last value, their number as its item count
// (components and other objects count nothing).
void DLOG__compute_routing_path_length(DLOG__measurement_data_t* record);
}
