/*
 * Creates stocks, fillers, space reservations and overstocks along segments from stock data, and
 * stores characteristics on stock data or other objects. The data comes either as a characteristic
 * list that must agree with exactly one stock data, or directly by tag. The stock, filler and
 * reservation calls end in LayFromData, which links the new stock to its data and applies
 * attributes, anchor and rotation, while ApplyOverstock makes its own link. Changes to the shared
 * stock tables are announced to the undo log before they are written. Finding no fitting data is
 * mostly a success with nothing laid, unlike bad segments, which are an error.
 */
#include "routing/StockCollections.hpp"

#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "library/CharacteristicListMap.hpp"
#include "part/AssemblyState.hpp"
#include "part/UndoLog.hpp"
#include "routing/FillerStockBuilder.hpp"
#include "routing/OverstockState.hpp"
#include "routing/RoutingState.hpp"
#include "routing/StockDisplay.hpp"
#include "routing/StockState.hpp"

#include <algorithm>
#include <cstdlib>

namespace Velt::Routing {

void StockData::SetCharacteristic(const UString& name, const RouteCharacteristicValue& value) {
    // The member has to be remembered before the write; afterwards the log would see the new value
    // as the old one.
    host::RememberMember(*this, m_charx);
    // A characteristic that already exists is overwritten.
    m_charx.insert_or_assign(name, value);
}

namespace {

using JAM::TagValue;

// A null pointer or a count below 1 becomes an empty list, so a bad range is not read.
// ApplyOverstock uses it for its stock tags as well.
std::vector<tag_t> SegmentList(int count, const tag_t* segments) {
    if (count <= 0 || !segments)
        return {};
    return {segments, segments + count};
}

// True if there is at least one tag and each is a known segment that does not ride. An empty list
// is refused on purpose, as all_of alone would accept it, and ApplyOverstock counts on a first
// element.
bool AllSegments(const std::vector<tag_t>& segments) {
    if (segments.empty())
        return false;
    return std::all_of(segments.begin(), segments.end(), [](tag_t segment) {
        auto found = host::routing().segments.find(segment);
        return found != host::routing().segments.end() && !found->second.Rides();
    });
}

// The one stock data that agree with the list; null when none or several do.
const StockData* AgreeingData(const CharacteristicList* list) {
    const CharxMap charx = ReadCharacteristicList(list);
    // An empty list names no part, so it ends here without being compared with the stock data.
    if (charx.empty())
        return nullptr;
    const std::vector<const StockData*> agreeing = host::AgreeingStockData(charx);
    return agreeing.size() == 1 ? agreeing.front() : nullptr;
}

// Lays the stock of the kind along the segments from the data and hands it out.
int LayFromData(tag_t part, const StockData& data, const ROUTE_cross_section& section, StockKind kind,
                const std::vector<tag_t>& segments, const CharacteristicList* attributes, tag_t anchor,
                const char* rotation, int* count, tag_t** stocks) {
    // The stock must be made first, because its tag is the key for the table entries that follow.
    const tag_t laid = host::CreateStock(part, segments, section, kind)->Tag();
    // The entry is remembered before it is written, so that undo can return to the state without
    // it. The same pairing is used for the characteristics below.
    host::RememberEntry(host::stock().stockDataOf, laid);
    host::stock().stockDataOf[laid] = data.Tag();
    const CharxMap own = ReadCharacteristicList(attributes);
    // An entry is made only for a stock that has attributes of its own, so the absence of one
    // means that none were given.
    if (!own.empty()) {
        host::RememberEntry(host::stock().objectCharacteristics, laid);
        host::stock().objectCharacteristics[laid] = own;
    }
    if (anchor != NULL_TAG)
        SetStockAnchor(laid, anchor);
    // The rotation arrives as text in degrees: "90" gives pi/2. Null or empty text leaves the
    // orientation untouched, while text that does not start with a number is read by atof as 0.
    if (rotation && *rotation)
        SetStockOrientation(laid, false, 0, std::atof(rotation) * 3.14159265358979323846 / 180.0);
    return host::answerArray({laid}, count, stocks);
}

int NothingLaid(int* count, tag_t** stocks) {
    *count = 0;
    *stocks = nullptr;
    // The 0 lets callers return this directly as a success with no stocks, or add an error code to
    // it.
    return 0;
}

// The section of the data's cross-section object, or the data's own when the object is none.
ROUTE_cross_section SectionOfCross(const StockData& data, tag_t crossSection) {
    (void)crossSection; // the stand-in draws every styled cross of the data from its one section
    return data.CrossSection();
}

// Shared by the plain and the filler call from stock data. A null output pointer returns 1, and
// unknown data or bad segments clear the outputs and return BadObjectCode. It passes no attributes
// and no rotation on to LayFromData.
int LayTemplateStock(tag_t part, tag_t stockData, tag_t anchor, tag_t crossSection, int segmentCount,
                     const tag_t* segments, int* count, tag_t** stocks, bool filler) {
    if (!count || !stocks)
        return 1;
    const std::vector<tag_t> onto = SegmentList(segmentCount, segments);
    const auto* data = dynamic_cast<const StockData*>(OM::ObjectOfTag(stockData));
    if (!data || !AllSegments(onto))
        return NothingLaid(count, stocks) + Geom::BadObjectCode;
    // A filler call with data that is not a filler part is answered with an empty result and
    // status 0, not with an error.
    if (filler && !IsFillerStockPart(data->Characteristics()))
        return NothingLaid(count, stocks);
    return LayFromData(part, *data, SectionOfCross(*data, crossSection),
                       filler ? StockKind::Filler : StockKind::Stock, onto, nullptr, anchor, nullptr, count,
                       stocks);
}

} // namespace

int StockCollectionInterface::CreateStock(tag_t part, CharacteristicList* charx,
                                          CharacteristicList* attributes, int segmentCount,
                                          const tag_t* segments, const char* rotation, int* count,
                                          tag_t** stocks) {
    return Invoke("CreateStock",
                  {TagValue{part}, TagValue{charx ? charx->Tag() : NULL_TAG},
                   TagValue{attributes ? attributes->Tag() : NULL_TAG}, SegmentList(segmentCount, segments),
                   std::string(rotation ? rotation : "")},
                  [&] {
                      // This test comes first because the later steps, including those that report
                      // nothing laid, write through both pointers.
                      if (!count || !stocks)
                          return 1;
                      // The caller's order and any repeats are kept here, unlike in
                      // CreateSpaceReservation.
                      const std::vector<tag_t> onto = SegmentList(segmentCount, segments);
                      if (!AllSegments(onto)) {
                          NothingLaid(count, stocks);
                          return Geom::BadObjectCode;
                      }
                      const StockData* data = AgreeingData(charx);
                      // With no data, or several that agree, the caller gets count 0, a null array
                      // and status 0, so it has to look at the count to know whether a stock was
                      // laid.
                      if (!data)
                          return NothingLaid(count, stocks);
                      // The kind follows from the stock data, so a filler part gives a filler
                      // without the caller asking for it.
                      const StockKind kind =
                          IsFillerStockPart(data->Characteristics()) ? StockKind::Filler : StockKind::Stock;
                      const int status = LayFromData(part, *data, data->CrossSection(), kind, onto,
                                                     attributes, NULL_TAG, rotation, count, stocks);
                      // The answer is copied from the output array into the call's result, so it
                      // has to come after LayFromData has filled count and stocks.
                      Result(std::vector<tag_t>(*stocks, *stocks + *count));
                      return status;
                  });
}

int StockCollectionInterface::CreateSpaceReservation(tag_t part, CharacteristicList* charx,
                                                     CharacteristicList* attributes, int segmentCount,
                                                     const tag_t* segments, const char* rotation, int flag,
                                                     int* count, tag_t** stocks) {
    return Invoke("CreateSpaceReservation",
                  {TagValue{part}, TagValue{charx ? charx->Tag() : NULL_TAG},
                   TagValue{attributes ? attributes->Tag() : NULL_TAG}, SegmentList(segmentCount, segments),
                   std::string(rotation ? rotation : ""), static_cast<long long>(flag)},
                  [&] {
                      if (!count || !stocks)
                          return 1;
                      std::vector<tag_t> onto = SegmentList(segmentCount, segments);
                      // Sorting brings equal tags together, which unique needs to drop repeats.
                      // {9, 4, 9} becomes {4, 9}, so the reservation gets its segments in tag
                      // order and not in the caller's order.
                      std::sort(onto.begin(), onto.end());
                      onto.erase(std::unique(onto.begin(), onto.end()), onto.end());
                      if (!AllSegments(onto)) {
                          NothingLaid(count, stocks);
                          return Geom::BadObjectCode;
                      }
                      const StockData* data = AgreeingData(charx);
                      if (!data)
                          return NothingLaid(count, stocks);
                      // The kind is fixed here, whatever sort of part the data describes.
                      const int status =
                          LayFromData(part, *data, data->CrossSection(), StockKind::SpaceReservation, onto,
                                      attributes, NULL_TAG, rotation, count, stocks);
                      Result(std::vector<tag_t>(*stocks, *stocks + *count));
                      return status;
                  });
}

int StockCollectionInterface::CreateStockFromStockData(tag_t part, tag_t stockData, tag_t anchor,
                                                       tag_t crossSection, int segmentCount,
                                                       const tag_t* segments, int* count, tag_t** stocks) {
    return Invoke("CreateStockFromStockData",
                  {TagValue{part}, TagValue{stockData}, TagValue{anchor}, TagValue{crossSection},
                   SegmentList(segmentCount, segments)},
                  [&] {
                      const int status = LayTemplateStock(part, stockData, anchor, crossSection, segmentCount,
                                                          segments, count, stocks, false);
                      // The status has to be tested first: on 1 an output pointer may be null and
                      // must not be read. A success with nothing laid gives an empty list.
                      if (status == 0)
                          Result(std::vector<tag_t>(*stocks, *stocks + *count));
                      return status;
                  });
}

int FillerCollectionInterface::CreateFillerStockFromStockData(tag_t part, tag_t stockData, tag_t anchor,
                                                              tag_t crossSection, int segmentCount,
                                                              const tag_t* segments, int* count,
                                                              tag_t** stocks) {
    return Invoke("CreateFillerStockFromStockData",
                  {TagValue{part}, TagValue{stockData}, TagValue{anchor}, TagValue{crossSection},
                   SegmentList(segmentCount, segments)},
                  [&] {
                      // The last argument asks for a filler, which adds the check that the stock
                      // data describes a filler part.
                      const int status = LayTemplateStock(part, stockData, anchor, crossSection, segmentCount,
                                                          segments, count, stocks, true);
                      if (status == 0)
                          Result(std::vector<tag_t>(*stocks, *stocks + *count));
                      return status;
                  });
}

// Lays an overstock that starts at one end of the first segment and covers the given stocks, then
// hands out its segment set. The start object decides from which end it runs, so it must be one of
// the two ends of that segment. If the characteristics do not lead to exactly one stock data, the
// call returns 0 and the segment set stays NULL_TAG.
int OverstockApplicationCollectionInterface::ApplyOverstock(tag_t part, tag_t startObject, int segmentCount,
                                                            const tag_t* segments, int stockCount,
                                                            const tag_t* stocks, CharacteristicList* charx,
                                                            int kind, int flag, tag_t* segmentSet) {
    return Invoke("ApplyOverstock",
                  {TagValue{part}, TagValue{startObject}, SegmentList(segmentCount, segments),
                   SegmentList(stockCount, stocks), TagValue{charx ? charx->Tag() : NULL_TAG},
                   static_cast<long long>(kind), static_cast<long long>(flag)},
                  [&] {
                      if (!segmentSet)
                          return 1;
                      *segmentSet = NULL_TAG;
                      const std::vector<tag_t> onto = SegmentList(segmentCount, segments);
                      // AllSegments must stand first: it refuses an empty list, and front() is
                      // evaluated only after it has passed.
                      if (!AllSegments(onto) || (startObject != host::SegmentEnd(onto.front(), 0) &&
                                                 startObject != host::SegmentEnd(onto.front(), 1)))
                          return Geom::BadObjectCode;
                      const StockData* data = AgreeingData(charx);
                      if (!data)
                          return 0;
                      host::OverstockValues values;
                      values.method = 0;
                      values.start = startObject;
                      values.applicationType = kind;
                      // Covered tags that no longer resolve are left out and do not make the call
                      // fail.
                      for (tag_t covered : SegmentList(stockCount, stocks))
                          if (OM::ObjectOfTag(covered))
                              values.covered.push_back(covered);
                      ROUTE_overstock* laid =
                          host::CreateOverstock(part, onto, data->CrossSection(), values, flag != 0);
                      // As in LayFromData, the link to the stock data is remembered before it is
                      // written. Later lookups of the overstock's data depend on this entry.
                      host::RememberEntry(host::stock().stockDataOf, laid->Tag());
                      host::stock().stockDataOf[laid->Tag()] = data->Tag();
                      *segmentSet = laid->SegmentSet();
                      Result(TagValue{*segmentSet});
                      return 0;
                  });
}

namespace {
// Three static objects register the interfaces when they are constructed, one name for each class.
JAM::InterfaceRegistration stockCollection("Routing.StockCollection",
                                           [] { return new StockCollectionInterface(); });
JAM::InterfaceRegistration fillerCollection("Routing.FillerCollection",
                                            [] { return new FillerCollectionInterface(); });
JAM::InterfaceRegistration overstockApplication("Routing.OverstockApplicationCollection",
                                                [] { return new OverstockApplicationCollectionInterface(); });
} // namespace

} // namespace Velt::Routing

using namespace Velt;

extern "C" {
int ROUTE_FindWTXStockData(tag_t part, int, tag_t* stockData) {
    if (auto s = host::ScriptedStatus("ROUTE_FindWTXStockData"))
        return *s;
    if (!stockData)
        return 1;
    *stockData = NULL_TAG;
    // An invalid part is an error, but a part without template data is not: that gives 0 with
    // stockData left at NULL_TAG.
    if (!Geom::Find<Assy::Part>(part))
        return Geom::BadObjectCode;
    auto found = host::stock().templateStockData.find(part);
    // The stored tag must still resolve, so an entry whose stock data was deleted counts as no
    // template.
    if (found != host::stock().templateStockData.end() && OM::ObjectOfTag(found->second))
        *stockData = found->second;
    return 0;
}

// Finds an anchor of the stock data by its user name. Status 0 does not mean that one was found:
// an empty name, data without anchors and an unknown name all return 0 with NULL_TAG, so callers
// must test the anchor.
int ROUTE_ask_stkdata_named_anchor(tag_t stockData, const char* name, tag_t* anchor) {
    if (auto s = host::ScriptedStatus("ROUTE_ask_stkdata_named_anchor"))
        return *s;
    if (!anchor)
        return 1;
    *anchor = NULL_TAG;
    if (!dynamic_cast<Routing::StockData*>(OM::ObjectOfTag(stockData)))
        return Geom::BadObjectCode;
    if (!name || !*name)
        return 0;
    auto found = host::stock().anchors.find(stockData);
    if (found == host::stock().anchors.end())
        return 0;
    // The first anchor with the name wins if several share it. There is no index to choose
    // another, as StockBuilder::FindAnchor has.
    for (tag_t candidate : found->second) {
        if (host::UserName(candidate) == name) {
            *anchor = candidate;
            break;
        }
    }
    return 0;
}

bool ROUTE_is_filler_stock_data(tag_t stockData) {
    if (host::ScriptedEmpty("ROUTE_is_filler_stock_data"))
        return false;
    const auto* data = dynamic_cast<Routing::StockData*>(OM::ObjectOfTag(stockData));
    // A tag that is not stock data gives false, the same answer as for data of another part type.
    return data && Routing::IsFillerStockPart(data->Characteristics());
}

// Stores a text characteristic in one of two places: in the stock data itself, or for other
// objects in the shared objectCharacteristics table. An empty value is accepted, but a null value
// or an empty name returns 1.
int ROUTE_set_charx_str_value(tag_t object, const char* name, const char* value) {
    if (auto s = host::ScriptedStatus("ROUTE_set_charx_str_value"))
        return *s;
    if (!name || !*name || !value)
        return 1;
    // Stock data is tested first because it would also pass the general object test below, and its
    // value would then land in the table instead of in its own characteristics.
    if (auto* data = dynamic_cast<Routing::StockData*>(OM::ObjectOfTag(object))) {
        data->SetCharacteristic(UString(name), Routing::RouteCharacteristicValue(UString(value)));
        return 0;
    }
    if (!OM::ObjectOfTag(object))
        return Geom::BadObjectCode;
    // This has to come before the next statement, since operator[] creates the entry if the object
    // has none yet, and undo could then not tell that it was missing.
    host::RememberEntry(host::stock().objectCharacteristics, object);
    host::stock().objectCharacteristics[object].insert_or_assign(
        UString(name), Routing::RouteCharacteristicValue(UString(value)));
    return 0;
}
}
