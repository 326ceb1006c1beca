// The space-reservation builder: a stock that only reserves room along a path, laid along picked
// segments as a sized section or a library stock, or given to picked space-reservation stocks
// (editing them). Made by the route manager (CreateSpaceReservationBuilder) and committed through
// "Builder".
//
// The dialog's child blocks are built from it (UI::FW::ISubBuilders): "m_segmentCollector" from its
// segment collector, "m_stockSettings" from its path-stock builder (item kind space reservation).
#pragma once

#include "base/RoutingErrorCodes.hpp"
#include "base/Types.hpp"
#include "journal/Builder.hpp"
#include "library/Characteristics.hpp"
#include "routing/SegmentStockBuilder.hpp"

#include <vector>

namespace Velt::Routing {

class SpaceReservationBuilder : public SegmentStockBuilder {
public:
    // A builder of the part for the objects: segments to lay a reservation along and stocks to
    // edit; the stock builder starts from the first stock among them (or the stock its picked
    // segments carry).
    SpaceReservationBuilder(tag_t part, const std::vector<tag_t>& objects);
    const char* BuilderClassName() const override { return "SpaceReservationBuilder"; }

    RouteObjectCollectorBuilder* GetSegmentCollector() const { return Collector(); }
    // The stock the builder was made for, when its first object was one (kept as its tag), or null.
    tag_t GetEditedStock() const { return m_edited; }
    // The space-reservation stock among the picks (the first picked one), or null.
    virtual tag_t AskStock() const;
    // The picks hold no stock to edit: the stock builder works on the picked segments and no
    // longer on a selected stock.
    virtual void UseSelectedSegments();
    // Puts each picked stock's segments in its place (each segment once, in order).
    virtual void ExpandToSegments(std::vector<tag_t>& objects) const;
    // The characteristics of the section the reservation changes from (the picked stock's, else
    // the stock's on the first picked segment; empty when there is none) and to (the chosen stock).
    CharxMap GetFromCrossSection() const;
    CharxMap GetToCrossSection() const;
    // 0 when the reservation can be laid; Geom::BadObjectCode once a pick was deleted;
    // ROUTE_ERR_SPACE_RESERVATION_NOT_DEFINED with nothing picked, no stock chosen, or an
    // overstock or filler part chosen.
    int Validate() const override;

protected:
    // Every picked space-reservation stock gets the chosen stock along its segments (the old one
    // goes); the other picked segments get one new reservation. Fails, changing nothing, with
    // Validate's status or the stock's (ROUTE_ERR_NO_STOCK_PART_FILE).
    int DoCommit(tag_t* result) override;

private:
    tag_t m_edited = NULL_TAG;
};

} // namespace Velt::Routing
