/*
 * Lays space reservation stock along picked route segments and relays reservations that were
 * picked for change. The picks live in a collector, the chosen stock in separate path stock
 * settings, and both are read again at commit. Validate decides whether the two together give
 * something to lay; DoCommit calls it first and relies on what it proves. New stock is laid before
 * old stock is deleted, so the picked reservations are still there to supply their segments.
 */
#include "geom/Geometry.hpp"
#include "routing/FillerStockBuilder.hpp"
#include "routing/OverstockState.hpp"
#include "routing/RoutingState.hpp"
#include "routing/SpaceReservationBuilder.hpp"
#include "routing/StockData.hpp"

#include <algorithm>

namespace Velt::Routing {

namespace {

// Serves as test and access in one: a tag that is no stock, or a stock of another kind, gives
// null, so callers need no separate kind check.
const ROUTE_stock* Reservation(tag_t object) {
    const auto* stock = Geom::Find<ROUTE_stock>(object);
    return stock && stock->GetKind() == StockKind::SpaceReservation ? stock : nullptr;
}

bool IsSegment(tag_t object) { return host::routing().segments.count(object) != 0; }

void AddOnce(std::vector<tag_t>& list, tag_t tag) {
    if (std::find(list.begin(), list.end(), tag) == list.end())
        list.push_back(tag);
}

// The section of a laid stock as characteristics: its stock data's, else its own section's.
CharxMap CharacteristicsOfStock(tag_t stock) {
    const auto* laid = Geom::Find<ROUTE_stock>(stock);
    if (!laid)
        return {};
    if (const tag_t data = GetStockData(stock))
        return AskObjectCharacteristics(data);
    return CharacteristicsOfSection(laid->GetCrossSection());
}

} // namespace

SpaceReservationBuilder::SpaceReservationBuilder(tag_t part, const std::vector<tag_t>& objects)
    : SegmentStockBuilder(part, "m_segmentCollector") {
    OM::AdoptHostObject(this);
    // The first object alone decides what is edited, and a stock of any kind counts here. AskStock
    // is narrower: it looks through the whole collection, but for space reservations.
    if (!objects.empty() && Geom::Find<ROUTE_stock>(objects.front()))
        m_edited = objects.front();
    m_collector = OM::AdoptHostObject(new RouteObjectCollectorBuilder(objects));
    PathStockBuilder* stock = CreatePathStockBuilder(part);
    m_stockSettings = stock->Tag();
    stock->SelectObjects(objects);
    if (m_edited != NULL_TAG)
        stock->LoadStock(m_edited);
}

tag_t SpaceReservationBuilder::AskStock() const {
    const RouteObjectCollectorBuilder* collector = GetSegmentCollector();
    for (tag_t object : collector ? collector->GetObjects() : std::vector<tag_t>{})
        if (Reservation(object))
            return object;
    return NULL_TAG;
}

void SpaceReservationBuilder::UseSelectedSegments() {
    const RouteObjectCollectorBuilder* collector = GetSegmentCollector();
    std::vector<tag_t> segments;
    for (tag_t object : collector ? collector->GetObjects() : std::vector<tag_t>{})
        if (IsSegment(object))
            segments.push_back(object);
    if (PathStockBuilder* stock = GetStockSettings())
        stock->SelectObjects(segments);
}

// Replaces the list in place. Objects that are neither stock nor segment drop out, and duplicates
// keep their first position: a stock over s1 and s2, followed by s2 and s3, becomes s1, s2, s3.
void SpaceReservationBuilder::ExpandToSegments(std::vector<tag_t>& objects) const {
    std::vector<tag_t> segments;
    for (tag_t object : objects) {
        if (const auto* stock = Geom::Find<ROUTE_stock>(object)) {
            for (tag_t segment : stock->GetSegments())
                AddOnce(segments, segment);
        } else if (IsSegment(object)) {
            AddOnce(segments, object);
        }
    }
    objects = std::move(segments);
}

CharxMap SpaceReservationBuilder::GetFromCrossSection() const {
    // A picked reservation takes precedence; the stock on the selected segment is consulted when
    // no reservation was picked.
    if (const tag_t picked = AskStock())
        return CharacteristicsOfStock(picked);
    const PathStockBuilder* stock = GetStockSettings();
    return stock ? CharacteristicsOfStock(stock->GetStockOnSelectedSegment()) : CharxMap();
}

CharxMap SpaceReservationBuilder::GetToCrossSection() const {
    const PathStockBuilder* stock = GetStockSettings();
    return stock ? stock->GetChosenStockCharacteristics() : CharxMap();
}

int SpaceReservationBuilder::Validate() const {
    const RouteObjectCollectorBuilder* collector = GetSegmentCollector();
    const std::vector<tag_t> objects = collector ? collector->GetObjects() : std::vector<tag_t>{};
    // Dead tags are refused before the kinds are looked at, so a stale pick reports a bad object
    // rather than an undefined reservation.
    for (tag_t object : objects)
        if (!OM::ObjectOfTag(object))
            return Geom::BadObjectCode;
    // A commit must lay something: a picked reservation to change or a segment to reserve along.
    const bool layable = std::any_of(objects.begin(), objects.end(),
                                     [](tag_t object) { return Reservation(object) || IsSegment(object); });
    const CharxMap chosen = GetToCrossSection();
    if (!layable || chosen.empty() || host::IsOverstockPart(chosen) || IsFillerStockPart(chosen))
        return ROUTE_ERR_SPACE_RESERVATION_NOT_DEFINED;
    return 0;
}

int SpaceReservationBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    if (const int status = Validate())
        return status;
    // Neither pointer needs a null check from here on. Validate found a layable object, so there
    // is a collector, and a non-empty chosen section, so there are stock settings.
    PathStockBuilder* stock = GetStockSettings();
    std::vector<tag_t> edited, covered, segments;
    // Segments under a picked reservation are covered when it is relaid, so they must not get a
    // second one. With a reservation over s1 and s2 picked together with segments s2 and s3, one
    // stock is relaid over s1 and s2 and one new stock goes over s3.
    for (tag_t object : GetSegmentCollector()->GetObjects()) {
        if (const ROUTE_stock* reservation = Reservation(object)) {
            AddOnce(edited, object);
            for (tag_t segment : reservation->GetSegments())
                AddOnce(covered, segment);
        }
    }
    for (tag_t object : GetSegmentCollector()->GetObjects())
        if (IsSegment(object) && std::find(covered.begin(), covered.end(), object) == covered.end())
            AddOnce(segments, object);
    // Everything is laid before any old reservation goes, so that a failure part way takes back
    // what was laid and leaves the model as it was.
    std::vector<tag_t> laid;
    try {
        for (tag_t old : edited)
            if (const tag_t made = stock->LayStock(Geom::Find<ROUTE_stock>(old)->GetSegments()))
                laid.push_back(made);
        if (!segments.empty())
            if (const tag_t made = stock->LayStock(segments))
                laid.push_back(made);
    } catch (const Error::Exception& failure) {
        for (tag_t made : laid)
            host::DeleteModelObject(made);
        return failure.Code();
    }
    for (tag_t old : edited)
        host::DeleteModelObject(old);
    // Relaid reservations come first in the list, in pick order, so the stock over loose segments
    // is the result only if no relaid one was made.
    if (result)
        *result = laid.empty() ? NULL_TAG : laid.front();
    return 0;
}

} // namespace Velt::Routing
