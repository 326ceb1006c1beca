/*
 * Gives tests direct control of the simulated host's overstock: it builds stock data, lays
 * overstocks on segments, sets cover flags and piggy-back links, and lists what is alive. The
 * methods keep no data of their own; they read and write the shared host states for stock, routing
 * and overstocks, keyed by tag. A usual path runs from a part description through data, whose tag
 * then goes to lay. Methods that need a particular object look it up first and throw ScriptError
 * before changing anything if it is missing or of another type.
 */
#include "control/overstock_control.hpp"
#include "control/stock_browser_control.hpp"

#include "base/Base.hpp"
#include "base/ScriptedFailures.hpp"
#include "control/stock.hpp"
#include "geom/Geometry.hpp"
#include "om/OMState.hpp"
#include "part/AssemblyState.hpp"
#include "routing/OverstockState.hpp"
#include "routing/RoutingState.hpp"
#include "routing/StockState.hpp"
#include "ui/blocks/TreeControlBlock.hpp"

#include <algorithm>
#include <cstdio>

namespace hostsim {

using namespace Velt;
using host::ScriptError;

namespace {

// The assembly's work part wins; the display part stands in only while no work part is set.
tag_t workPart() {
    return host::assembly().workPart != NULL_TAG ? host::assembly().workPart : host::DisplayPart();
}

// %g drops trailing zeros, so 4.0 becomes "4" and 2.5 stays "2.5". It keeps six significant
// digits, which always fit the 32-character buffer.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace

// WIDTH is stored as text, while MIN_WIDTH and THICKNESS stay numbers and OVERSTOCK_TYPE an
// integer. Code that reads the map must ask for the matching kind of value.
Routing::CharxMap Overstock::characteristics(const OverstockPart& part) const {
    using Value = Routing::RouteCharacteristicValue;
    Routing::CharxMap charx;
    charx[UString("STOCK_TYPE")] = Value(UString("OVERSTOCK"));
    charx[UString("PART_NAME")] = Value(UString(part.partName));
    charx[UString("OVERSTOCK_TYPE")] = Value(part.type);
    charx[UString("WIDTH")] = Value(UString(number(part.width)));
    charx[UString("MIN_WIDTH")] = Value(part.minWidth);
    charx[UString("THICKNESS")] = Value(part.thickness);
    return charx;
}

tag_t Overstock::data(const OverstockPart& part) {
    const tag_t made = Stock().data(
        characteristics(part), ROUTE_cross_section::Rectangle(part.width, part.thickness), part.partName);
    // The entry is created even for a part without anchors. Tags are appended in the order of
    // part.anchors, so position i here belongs to name i there.
    auto& anchors = host::stock().anchors[made];
    for (const std::string& name : part.anchors) {
        const tag_t anchor = OM::AdoptHostObject(new Routing::StockAnchor(made));
        // An empty name still makes an anchor and keeps its position; it only goes without a user
        // name.
        if (!name.empty())
            host::SetUserName(anchor, UString(name));
        anchors.push_back(anchor);
    }
    return made;
}

std::vector<tag_t> Overstock::anchors(tag_t stockData) const {
    auto found = host::stock().anchors.find(stockData);
    return found == host::stock().anchors.end() ? std::vector<tag_t>{} : found->second;
}

void Overstock::setPreferredAnchor(const std::string& name) { host::stock().preferredAnchor = name; }

// The stock data and every segment are checked before anything is created, so a refused call
// leaves no half-made overstock behind.
tag_t Overstock::lay(const std::vector<tag_t>& segments, tag_t stockData, const OverstockLay& lay) {
    const auto* data = dynamic_cast<const Routing::StockData*>(OM::ObjectOfTag(stockData));
    if (!data)
        throw ScriptError("lay needs the stock data of an overstock part");
    for (tag_t segment : segments)
        if (!host::routing().segments.count(segment))
            throw ScriptError("lay needs segments, #" + std::to_string(segment) + " is none");
    // The values are copied field by field, so a field added to OverstockLay has no effect until
    // it is copied here as well.
    host::OverstockValues v;
    v.method = lay.method;
    v.start = lay.start;
    v.startOffset = lay.startOffset;
    v.endOffset = lay.endOffset;
    v.offsetsArePercent = lay.offsetsArePercent;
    v.pieceLength = lay.pieceLength;
    v.gap = lay.gap;
    v.numberOfPieces = lay.numberOfPieces;
    v.definingDirection = lay.definingDirection;
    v.definingPoints[0] = lay.definingPoints[0];
    v.definingPoints[1] = lay.definingPoints[1];
    v.applicationType = lay.applicationType;
    v.numberOfWraps = lay.numberOfWraps;
    v.overlap = lay.overlap;
    v.gapDistance = lay.gapDistance;
    v.flip = lay.flip;
    v.profileFlag = lay.profileFlag;
    v.rotation = lay.rotation;
    v.anchor = lay.anchor;
    v.covered = lay.covered;
    v.noCoverFlag = lay.noCoverFlag;
    // The cross section comes from the stock data, not from the lay values, so width and thickness
    // are those given to data.
    ROUTE_overstock* made = host::CreateOverstock(workPart(), segments, data->CrossSection(), v, false);
    // Recorded as the builder's commit records it, so that undo takes the overstock back whole.
    host::RememberEntry(host::stock().stockDataOf, made->Tag());
    host::stock().stockDataOf[made->Tag()] = stockData;
    return made->Tag();
}

tag_t Overstock::segmentSet(tag_t overstock) const {
    const auto* o = Geom::Find<ROUTE_overstock>(overstock);
    if (!o)
        throw ScriptError("#" + std::to_string(overstock) + " is no overstock");
    return o->SegmentSet();
}

// Replaces the stock's own section object instead of changing its flag: the shape is taken from
// the stock again and the tag returned is that of a new object. Tags from earlier calls should not
// be kept.
tag_t Overstock::setSectionCoverFlag(tag_t stock, bool cover) {
    const auto* laid = Geom::Find<ROUTE_stock>(stock);
    if (!laid)
        throw ScriptError("#" + std::to_string(stock) + " is no stock");
    auto& sections = host::stock().stockSection;
    // A recorded tag may no longer resolve to an object, in which case there is nothing to delete
    // and the entry is simply overwritten below.
    if (auto found = sections.find(stock); found != sections.end())
        if (OM::Object* old = OM::ObjectOfTag(found->second))
            OM::DeleteObject(old);
    const tag_t section =
        OM::AdoptHostObject(new Routing::CrossSectionObject(laid->GetCrossSection(), cover));
    sections[stock] = section;
    return section;
}

// Makes one section per flag, all with the stock data's cross section. Flags {true, false} give
// two sections that differ only in cover, and an empty list removes the earlier ones and leaves
// none.
std::vector<tag_t> Overstock::setStockDataSections(tag_t stockData, const std::vector<bool>& coverFlags) {
    const auto* data = dynamic_cast<const Routing::StockData*>(OM::ObjectOfTag(stockData));
    if (!data)
        throw ScriptError("#" + std::to_string(stockData) + " is no stock data");
    std::vector<tag_t>& sections = host::stock().dataSections[stockData];
    for (tag_t old : sections)
        if (OM::Object* object = OM::ObjectOfTag(old))
            OM::DeleteObject(object);
    // The old tags must go before the new ones are added, or the list would still name the deleted
    // sections.
    sections.clear();
    for (bool cover : coverFlags)
        sections.push_back(OM::AdoptHostObject(new Routing::CrossSectionObject(data->CrossSection(), cover)));
    return sections;
}

// Only segment has to be a known segment; followed is not looked up there because it may be a
// curve.
void Overstock::setPiggyBack(tag_t segment, tag_t followed) {
    auto& segments = host::routing().segments;
    auto found = segments.find(segment);
    if (found == segments.end())
        throw ScriptError("#" + std::to_string(segment) + " is no segment");
    if (found->second.Rides())
        throw ScriptError("#" + std::to_string(segment) + " rides on the segment the host laid it on");
    // The entry is remembered before the write, while it still holds the old value.
    host::RememberEntry(segments, segment);
    found->second.follows = followed;
}

std::vector<tag_t> Overstock::piggyBackSegments() const {
    std::vector<tag_t> out;
    for (const auto& [segment, data] : host::routing().segments)
        if (data.Rides())
            out.push_back(segment);
    // Sorting makes the result independent of the order in which the segment container is walked.
    std::sort(out.begin(), out.end());
    return out;
}

void Overstock::pick(Routing::OverstockBuilder* builder, const std::vector<tag_t>& segments) const {
    Routing::RouteObjectCollectorBuilder* collector = builder ? builder->GetSegmentCollector() : nullptr;
    if (!collector)
        throw ScriptError("pick needs a live overstock builder");
    collector->SetInitialObjects(segments);
}

// A deleted builder leaves a null in its place, so index i remains the builder made i-th. Callers
// must check for null.
std::vector<Routing::OverstockBuilder*> Overstock::builders() const {
    std::vector<Routing::OverstockBuilder*> out;
    for (tag_t tag : host::overstocks().builders)
        out.push_back(dynamic_cast<Routing::OverstockBuilder*>(OM::ObjectOfTag(tag)));
    return out;
}

// Null means either that no builder was made or that the newest one is gone; it does not fall back
// to an older live one.
Routing::OverstockBuilder* Overstock::lastBuilder() const {
    const auto& made = host::overstocks().builders;
    return made.empty() ? nullptr : dynamic_cast<Routing::OverstockBuilder*>(OM::ObjectOfTag(made.back()));
}

// The result follows the order of the live objects and is not sorted, unlike that of overstocks.
std::vector<tag_t> Overstock::temporaryOverstocks() const {
    std::vector<tag_t> out;
    for (OM::Object* object : OM::LiveObjects())
        if (const auto* o = dynamic_cast<const ROUTE_overstock*>(object); o && o->IsTemporary())
            out.push_back(o->Tag());
    return out;
}

int Overstock::temporaryOverstocksMade() const { return host::overstocks().temporariesMade; }

std::vector<tag_t> Overstock::overstocks() const {
    std::vector<tag_t> out;
    for (OM::Object* object : OM::LiveObjects())
        if (const auto* o = dynamic_cast<const ROUTE_overstock*>(object); o && !o->IsTemporary())
            out.push_back(o->Tag());
    std::sort(out.begin(), out.end());
    return out;
}

// Reachability is checked before the row is looked up, so a hidden or insensitive control is
// reported ahead of a missing row. A null list skips that check and ends in the error below.
void Overstock::tick(ROUTE_EASYTL_app* list, tag_t object) const {
    if (list)
        CheckTreeListReachable(list);
    if (!list || !list->FindNode(object) || !list->Toggle(object))
        throw ScriptError("the tree list has no check box for #" + std::to_string(object));
}

// Clears the list of builders and the count of temporaries. The stock and routing states that
// other methods here write are not touched.
void ResetOverstockFamilies() { host::overstocks() = host::OverstockState{}; }

} // namespace hostsim

namespace hostsim {

// Adds to the faces already recorded for the part; a later call does not replace an earlier one.
void Overstock::qualifyFaces(tag_t part, const std::vector<tag_t>& faces) {
    auto& qualified = Velt::host::routing().overstockFaces[part];
    qualified.insert(faces.begin(), faces.end());
}

// Uses find so that asking about an unknown part gives an empty list without creating an entry for
// it.
std::vector<tag_t> Overstock::qualifiedFaces(tag_t part) const {
    auto found = Velt::host::routing().overstockFaces.find(part);
    return found == Velt::host::routing().overstockFaces.end()
               ? std::vector<tag_t>{}
               : std::vector<tag_t>(found->second.begin(), found->second.end());
}

std::vector<tag_t> Overstock::fittingOverstocks() const {
    std::vector<tag_t> made;
    for (Velt::OM::Object* object : Velt::OM::LiveObjects())
        if (dynamic_cast<Velt::Routing::FittingOverstock*>(object))
            made.push_back(object->Tag());
    std::sort(made.begin(), made.end());
    return made;
}

} // namespace hostsim
