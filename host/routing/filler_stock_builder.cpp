/*
 * Lays a filler stock over a set of route segments and can replace fillers already there. The
 * constructor turns the given objects into a segment collector and a stock sub-builder; DoCommit
 * reads both back, checks them, lays the new stock and only then deletes the old ones. The
 * characteristics test that decides what counts as filler stock is also offered as a C function.
 */
#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "routing/FillerStockBuilder.hpp"
#include "routing/OverstockState.hpp"
#include "routing/RoutingState.hpp"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

namespace Velt::Routing {

namespace {

// The lambda takes unsigned char because toupper is undefined for negative values, which a plain
// char may hold.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

bool IsSegment(tag_t object) { return host::routing().segments.count(object) != 0; }

} // namespace

// BUNDLE_FILLER decides whenever it is present; STOCK_TYPE counts only without it. An integer
// BUNDLE_FILLER of 0 thus gives false even if STOCK_TYPE says "Filler".
bool IsFillerStockPart(const CharxMap& charx) {
    if (charx.empty())
        return false;
    if (auto found = charx.find(UString("BUNDLE_FILLER")); found != charx.end()) {
        const RouteCharacteristicValue& v = found->second;
        if (v.GetType() == RouteCharacteristicValue::Integer)
            return v.GetIntValue() != 0;
        return Upper(host::CharxText(charx, "BUNDLE_FILLER").str()) == "TRUE";
    }
    return Upper(host::CharxText(charx, "STOCK_TYPE").str()) == "FILLER";
}

FillerStockBuilder::FillerStockBuilder(tag_t part, const std::vector<tag_t>& objects)
    : SegmentStockBuilder(part, "m_routeSelection") {
    OM::AdoptHostObject(this);
    std::vector<tag_t> segments;
    for (tag_t object : objects) {
        // Editing starts only when a filler is the sole object given; its own segments then become
        // the selection.
        if (const auto* filler = Geom::Find<ROUTE_filler>(object); filler && objects.size() == 1) {
            m_edited = object;
            segments = filler->GetSegments();
        } else if (IsSegment(object)) {
            segments.push_back(object);
        }
    }
    m_collector = OM::AdoptHostObject(new RouteObjectCollectorBuilder(segments));
    PathStockBuilder* stock = CreatePathStockBuilder(part);
    m_stockSettings = stock->Tag();
    if (m_edited != NULL_TAG)
        stock->LoadStock(m_edited);
}

int FillerStockBuilder::Validate() const {
    if (m_edited != NULL_TAG && !Geom::Find<ROUTE_filler>(m_edited))
        return Geom::BadObjectCode;
    const RouteObjectCollectorBuilder* selection = GetRouteSelection();
    for (tag_t object : selection ? selection->GetObjects() : std::vector<tag_t>{})
        if (!OM::ObjectOfTag(object))
            return Geom::BadObjectCode;
    return 0;
}

int FillerStockBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    PathStockBuilder* stock = GetStockSettings();
    const RouteObjectCollectorBuilder* selection = GetRouteSelection();
    std::vector<tag_t> segments;
    // Keeps segments only, each once, in the order picked.
    for (tag_t object : selection ? selection->GetObjects() : std::vector<tag_t>{})
        if (IsSegment(object) && std::find(segments.begin(), segments.end(), object) == segments.end())
            segments.push_back(object);
    // Tested before Validate, so an empty selection reports this code even when the edited filler
    // is gone.
    if (!stock || segments.empty() || !IsFillerStockPart(stock->GetChosenStockCharacteristics()))
        return ROUTE_ERR_FILLER_NOT_DEFINED;
    if (const int status = Validate())
        return status;
    // What goes is gathered before the new filler is laid, so that it is never among them.
    std::set<tag_t> replaced;
    // A set, because the edited filler can also be found among the stocks of its segments and must
    // be deleted just once.
    if (Geom::Find<ROUTE_filler>(m_edited))
        replaced.insert(m_edited);
    if (m_removeExisting)
        for (tag_t segment : segments)
            for (tag_t laid : host::routing().segments.at(segment).stocks)
                if (Geom::Find<ROUTE_filler>(laid))
                    replaced.insert(laid);
    tag_t laid = NULL_TAG;
    try {
        // If laying fails, the return comes before the deletions, so the old fillers stay.
        laid = stock->LayStock(segments);
    } catch (const Error::Exception& failure) {
        return failure.Code();
    }
    for (tag_t old : replaced)
        host::DeleteModelObject(old);
    if (result)
        *result = laid;
    return 0;
}

bool FillerStockBuilder::AskBoundValue(const char* name, UI::FW::PropertyValue* value) const {
    if (std::string(name ? name : "") != "removeExistingStock")
        return false;
    if (value)
        *value = m_removeExisting;
    return true;
}

bool FillerStockBuilder::SetBoundValue(const char* name, const UI::FW::PropertyValue& value) {
    if (std::string(name ? name : "") != "removeExistingStock")
        return false;
    // A value that is not a bool is refused and the choice stays as it was.
    const bool* on = std::get_if<bool>(&value);
    if (!on)
        return false;
    m_removeExisting = *on;
    return true;
}

} // namespace Velt::Routing

extern "C" bool ROUTE_IsStockPartFiller(const Velt::Routing::CharxMap* charx) {
    if (Velt::host::ScriptedEmpty("ROUTE_IsStockPartFiller"))
        return false;
    // A null map answers false, as an empty one does.
    return charx && Velt::Routing::IsFillerStockPart(*charx);
}
