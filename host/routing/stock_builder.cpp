/*
 * Lays a new stock along chosen segments, or edits one existing stock in place. The constructor
 * picks between the two modes and fills the segment collector and the stock settings; the
 * bound-value calls then change style, flip, rotation, anchor index and replacement flag. DoCommit
 * validates, lays or relays the stock, deletes the stocks it replaces, and finally applies style,
 * orientation and anchor. Rotation is held in degrees in the builder and in radians on the stock.
 */
#include "routing/StockBuilder.hpp"

#include "geom/Geometry.hpp"
#include "part/AssemblyState.hpp"
#include "routing/FillerStockBuilder.hpp"
#include "routing/OverstockState.hpp"
#include "routing/RoutingState.hpp"
#include "routing/StockDisplay.hpp"
#include "routing/StockState.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

namespace Velt::Routing {

namespace {

bool IsSegment(tag_t object) { return host::routing().segments.count(object) != 0; }

// A stock of the plain kind: what the builder lays, edits and (on request) replaces.
const ROUTE_stock* PlainStock(tag_t object) {
    // Overstocks, fillers or reservations whose kind is not Stock give null, so they are neither
    // edited nor replaced by this builder.
    const auto* stock = Geom::Find<ROUTE_stock>(object);
    return stock && stock->GetKind() == StockKind::Stock ? stock : nullptr;
}

// The one stock data that agrees with the characteristics, or null.
tag_t StockDataOf(const CharxMap& charx) {
    const std::vector<const StockData*> agreeing = host::AgreeingStockData(charx);
    // Several matches are treated like no match, because there would be no ground for choosing one
    // of them.
    return agreeing.size() == 1 ? agreeing.front()->Tag() : NULL_TAG;
}

JAM::Value BuilderValue(const StockBuilder* builder) {
    return JAM::TagValue{builder ? builder->Tag() : NULL_TAG};
}

} // namespace

// Edit mode needs exactly one object, and it must be a plain stock. In that case the collector
// starts with the stock's segments and the settings are loaded from it. Otherwise the objects
// themselves go to the collector and the settings, and m_edited is not set.
StockBuilder::StockBuilder(tag_t part, const std::vector<tag_t>& objects)
    : SegmentStockBuilder(part, "m_segmentCollector") {
    OM::AdoptHostObject(this);
    const ROUTE_stock* edited = objects.size() == 1 ? PlainStock(objects.front()) : nullptr;
    PathStockBuilder* stock = CreatePathStockBuilder(part);
    m_stockSettings = stock->Tag();
    if (edited) {
        m_edited = objects.front();
        m_collector = OM::AdoptHostObject(new RouteObjectCollectorBuilder(edited->GetSegments()));
        stock->LoadStock(m_edited);
        m_style = edited->GetStyle();
        m_flip = edited->GetFlip();
        m_swapProfile = edited->GetProfileFlag() != 0;
        // Radians become degrees here, and DoCommit turns them back. A stored pi/2 shows as 90.
        m_rotation = edited->GetRotation() * 180.0 / std::numbers::pi;
        // The anchor is kept by name, not by tag, because the user may pick another stock part
        // whose anchors are different objects. FindAnchor looks the name up again in the chosen
        // stock data.
        if (OM::ObjectOfTag(edited->GetAnchor()))
            m_anchorName = host::UserName(edited->GetAnchor());
    } else {
        m_collector = OM::AdoptHostObject(new RouteObjectCollectorBuilder(objects));
        stock->SelectObjects(objects);
    }
}

// The collector may hold objects that are not segments, and the same one twice. Both are dropped
// and the first-seen order is kept, so DoCommit can look each segment up in the routing state with
// at().
std::vector<tag_t> StockBuilder::GetSegments() const {
    std::vector<tag_t> segments;
    const RouteObjectCollectorBuilder* collector = GetSegmentCollector();
    for (tag_t object : collector ? collector->GetObjects() : std::vector<tag_t>{})
        if (IsSegment(object) && std::find(segments.begin(), segments.end(), object) == segments.end())
            segments.push_back(object);
    return segments;
}

void StockBuilder::SetAnchorIndex(int index) {
    // A negative index is ignored and the earlier one stays.
    if (index >= 0)
        m_anchorIndex = index;
}

// The edited stock and the collected objects are tested again because they may have been deleted
// since the builder was made. After that, the chosen part must have characteristics and be neither
// an overstock nor a filler, and at least one segment must be left.
int StockBuilder::Validate() const {
    if (m_edited != NULL_TAG && !PlainStock(m_edited))
        return Geom::BadObjectCode;
    const RouteObjectCollectorBuilder* collector = GetSegmentCollector();
    for (tag_t object : collector ? collector->GetObjects() : std::vector<tag_t>{})
        if (!OM::ObjectOfTag(object))
            return Geom::BadObjectCode;
    const PathStockBuilder* stock = GetStockSettings();
    const CharxMap chosen = stock ? stock->GetChosenStockCharacteristics() : CharxMap();
    if (chosen.empty() || host::IsOverstockPart(chosen) || IsFillerStockPart(chosen) || GetSegments().empty())
        return ROUTE_ERR_STOCK_NOT_DEFINED;
    return 0;
}

// Finds the anchor by name among those of the chosen stock data. The index helps when several
// anchors share a name, and it counts from 1: index 2 tries anchors[1]. Index 0, an index past the
// end or one whose anchor has another name falls back to the first match by name.
tag_t StockBuilder::FindAnchor(const CharxMap& charx) const {
    if (m_anchorName.empty())
        return NULL_TAG;
    auto found = host::stock().anchors.find(StockDataOf(charx));
    if (found == host::stock().anchors.end())
        return NULL_TAG;
    const std::vector<tag_t>& anchors = found->second;
    // The anchor the index names, when it has the name; else the first that has it.
    const auto at = static_cast<std::size_t>(m_anchorIndex);
    if (m_anchorIndex > 0 && at <= anchors.size() && host::UserName(anchors[at - 1]) == m_anchorName)
        return anchors[at - 1];
    for (tag_t anchor : anchors)
        if (host::UserName(anchor) == m_anchorName)
            return anchor;
    return NULL_TAG;
}

// Order matters here: validate, gather what is to go, lay the new stock, then delete. If laying
// fails, the function returns before the deletions, so the existing stocks stay.
int StockBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    if (const int status = Validate())
        return status;
    PathStockBuilder* stock = GetStockSettings();
    const CharxMap charx = stock->GetChosenStockCharacteristics();
    const std::vector<tag_t> segments = GetSegments();
    const tag_t data = StockDataOf(charx);
    // Null when a new stock is being laid. Validate has already refused an edited tag that no
    // longer names a plain stock.
    const ROUTE_stock* edited = PlainStock(m_edited);
    // An edited stock stays the stock it was, even when its part or segments change: a caller
    // that holds it by tag (a part-library drop deleting it on Cancel) finds what it handed in.
    const bool relaid =
        edited && (data == NULL_TAG || GetStockData(m_edited) != data || edited->GetSegments() != segments);

    // What goes is gathered before anything is laid, so that the new stock is never among them.
    std::set<tag_t> replaced;
    // A stock that runs along two of the segments is found twice, and the set keeps it from being
    // deleted twice. The edited stock is left out because it is the commit's own result.
    if (m_removeExisting)
        for (tag_t segment : segments)
            for (tag_t laid : host::routing().segments.at(segment).stocks)
                if (PlainStock(laid) && laid != m_edited)
                    replaced.insert(laid);

    tag_t target = m_edited;
    try {
        // An edit that changes neither data nor segments skips both branches and keeps its target,
        // so just the settings below are applied. The segment comparison includes order, so the
        // same segments in another order cause a relay.
        if (!edited)
            target = stock->LayStock(segments);
        else if (relaid && !stock->RelayStock(m_edited, segments))
            target = NULL_TAG;
    } catch (const Error::Exception& failure) {
        // Exceptions of this type end as a status code, with the result still NULL_TAG.
        return failure.Code();
    }
    if (target == NULL_TAG)
        return ROUTE_ERR_STOCK_NOT_DEFINED;
    for (tag_t old : replaced)
        host::DeleteModelObject(old);
    const double turn = 2 * std::numbers::pi;
    // fmod keeps the sign of the angle, so a negative rest is lifted by one turn into the range
    // from 0 to 2 pi. -90 degrees becomes 3 pi/2, and 450 becomes pi/2.
    double radians = std::fmod(m_rotation * std::numbers::pi / 180.0, turn);
    if (radians < 0)
        radians += turn;
    SetStockStyle(target, m_style);
    SetStockOrientation(target, m_flip, m_swapProfile ? 1 : 0, radians);
    // The anchor is set even when no name matches; NULL_TAG is passed then, so an edited stock
    // does not silently go on with the lookup of an earlier part.
    SetStockAnchor(target, FindAnchor(charx));
    if (result)
        *result = target;
    return 0;
}

bool StockBuilder::AskBoundValue(const char* name, UI::FW::PropertyValue* value) const {
    const std::string n = name ? name : "";
    UI::FW::PropertyValue v;
    if (n == "stockStyle")
        v = m_style;
    else if (n == "removeExistingStock")
        v = m_removeExisting;
    else if (n == "flipStock")
        v = m_flip;
    else if (n == "swapProfile")
        v = m_swapProfile;
    else if (n == "rotationValue")
        v = m_rotation;
    else if (n == "stockAnchorIndex")
        v = m_anchorIndex;
    else
        return false;
    // A null value pointer turns the call into a test of whether the name is known.
    if (value)
        *value = v;
    return true;
}

bool StockBuilder::SetBoundValue(const char* name, const UI::FW::PropertyValue& value) {
    const std::string n = name ? name : "";
    // Both are integers from 0 up, and style also has an upper limit of 2. A value of the wrong
    // type or out of range leaves the member unchanged.
    if (n == "stockStyle" || n == "stockAnchorIndex") {
        const int* k = std::get_if<int>(&value);
        if (!k || *k < 0 || (n == "stockStyle" && *k > 2))
            return false;
        (n == "stockStyle" ? m_style : m_anchorIndex) = *k;
        return true;
    }
    // Whole numbers are accepted too, so 90 works like 90.0. The value is in degrees and is not
    // brought into range until DoCommit.
    if (n == "rotationValue") {
        if (const double* d = std::get_if<double>(&value))
            m_rotation = *d;
        else if (const int* k = std::get_if<int>(&value))
            m_rotation = *k;
        else
            return false;
        return true;
    }
    // The two arrays are matched by position, so a new flag has to be added at the same place in
    // both.
    bool* flags[] = {&m_removeExisting, &m_flip, &m_swapProfile};
    const char* flagNames[] = {"removeExistingStock", "flipStock", "swapProfile"};
    for (std::size_t i = 0; i < std::size(flags); ++i) {
        if (n != flagNames[i])
            continue;
        const bool* b = std::get_if<bool>(&value);
        if (!b)
            return false;
        *flags[i] = *b;
        return true;
    }
    return false;
}

// --- "Routing.StockBuilder" -----------------------------------------------------------------

int StockBuilderInterface::SetAnchorName(StockBuilder* builder, const char* name) {
    return Invoke("SetAnchorName", {BuilderValue(builder), std::string(name ? name : "")}, [&] {
        if (!builder)
            return 1;
        // A null name becomes an empty one, and FindAnchor then gives no anchor.
        builder->m_anchorName = name ? name : "";
        return 0;
    });
}

namespace {
// The static object registers the interface when it is constructed, under the name that callers
// use to ask for it.
JAM::InterfaceRegistration stockBuilderInterface("Routing.StockBuilder",
                                                 [] { return new StockBuilderInterface(); });
} // namespace

} // namespace Velt::Routing
