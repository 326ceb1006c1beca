/*
 * Prepares stock data, cross sections, anchors, preferences and builder settings for tests by
 * writing to one shared stock state. New objects are adopted by the host and known afterwards by
 * their tags, which the state's maps and lists tie together. Stock data comes first, because
 * laying, styled sections and anchors check for it. Other setters store the tag they are given
 * without looking it up.
 */
#include "control/stock.hpp"

#include "control/hostsim.hpp"
#include "part/UserObjectName.hpp"
#include "routing/Overstock.hpp"
#include "routing/StockDisplay.hpp"
#include "routing/StockState.hpp"

namespace hostsim {

using namespace Velt;
using host::stock;

tag_t Stock::data(const Routing::CharxMap& charx, const ROUTE_cross_section& section,
                  const std::string& partName) {
    const tag_t tag = OM::AdoptHostObject(new Routing::StockData(charx, section, partName));
    stock().stockData.push_back(tag);
    return tag;
}

void Stock::setTemplateStockData(tag_t part, tag_t data) { stock().templateStockData[part] = data; }

void Stock::layFrom(tag_t laid, tag_t data) {
    // Both tags are checked before the write, so a failed call leaves an earlier link unchanged.
    if (!dynamic_cast<ROUTE_stock*>(OM::ObjectOfTag(laid)) ||
        !dynamic_cast<Routing::StockData*>(OM::ObjectOfTag(data)))
        throw ScriptError("layFrom needs a stock and stock data");
    stock().stockDataOf[laid] = data;
}

tag_t Stock::styledCross(tag_t data, int style, const std::vector<tag_t>& curves) {
    const auto* defined = dynamic_cast<Routing::StockData*>(OM::ObjectOfTag(data));
    if (!defined)
        throw ScriptError("styledCross needs stock data");
    // The section comes from the stock data itself; the caller supplies only the style and the
    // outline curves.
    const tag_t drawn =
        OM::AdoptHostObject(new Routing::CrossSectionObject(defined->CrossSection(), true, style, curves));
    stock().dataSections[data].push_back(drawn);
    return drawn;
}

tag_t Stock::setOwnCross(tag_t laid, int style, const std::vector<tag_t>& curves) {
    const auto* onPath = Geom::Find<ROUTE_stock>(laid);
    if (!onPath)
        throw ScriptError("setOwnCross needs a stock");
    // A stock has one own section, so the old object is deleted before its tag is overwritten and
    // lost. For a stock without an entry, the lookup adds one with a zero tag, and the delete runs
    // only if an object is found.
    if (OM::Object* old = OM::ObjectOfTag(stock().stockSection[laid]))
        OM::DeleteObject(old);
    const tag_t drawn =
        OM::AdoptHostObject(new Routing::CrossSectionObject(onPath->GetCrossSection(), true, style, curves));
    stock().stockSection[laid] = drawn;
    return drawn;
}

tag_t Stock::anchor(tag_t data, const std::string& name) {
    if (!dynamic_cast<Routing::StockData*>(OM::ObjectOfTag(data)))
        throw ScriptError("anchor needs stock data");
    const tag_t made = OM::AdoptHostObject(new Routing::StockAnchor(data));
    stock().anchors[data].push_back(made);
    if (!name.empty())
        OM::UserObjectName::Set(made, UString(name));
    return made;
}

void Stock::setStyle(tag_t laid, int style) {
    // Any nonzero answer of the routing call is raised as a ScriptError, as in the two setters
    // that follow.
    if (Routing::SetStockStyle(laid, style) != 0)
        throw ScriptError("setStyle needs a stock");
}

void Stock::setOrientation(tag_t laid, bool flip, int profileFlag, double rotation) {
    if (Routing::SetStockOrientation(laid, flip, profileFlag, rotation) != 0)
        throw ScriptError("setOrientation needs a stock");
}

void Stock::setAnchor(tag_t laid, tag_t anchor) {
    if (Routing::SetStockAnchor(laid, anchor) != 0)
        throw ScriptError("setAnchor needs a stock");
}

void Stock::setCharacteristics(tag_t object, const Routing::CharxMap& charx) {
    // Replaces the whole set; characteristics from an earlier call are not merged in.
    stock().objectCharacteristics[object] = charx;
}

void Stock::setRoutingLevel(tag_t object, const std::string& level) {
    // An empty level removes the entry instead of storing an empty text, so the map holds only
    // objects that carry a level.
    if (level.empty())
        stock().routingLevels.erase(object);
    else
        stock().routingLevels[object] = Velt::UString(level);
}

void Stock::setComponentStock(tag_t component, tag_t laid) { stock().componentStock[component] = laid; }

void Stock::setComponentMode(tag_t part, bool on) {
    if (on)
        stock().componentModeParts.insert(part);
    else
        stock().componentModeParts.erase(part);
}

void Stock::setPreferred(int itemKind, const Routing::CharxMap& charx) {
    // The kind's record is made on first use. Writing the preferred stock leaves the kind's
    // defaults alone, and setDefaults likewise leaves the preferred stock.
    stock().preferences[itemKind].preferred = charx;
}

void Stock::setDefaults(int itemKind, const std::vector<Routing::CharxMap>& stocks) {
    stock().preferences[itemKind].defaults = stocks;
}

void Stock::setPartDefault(tag_t part, int itemKind, const Routing::CharxMap& charx) {
    stock().partDefaults[part][itemKind] = charx;
}

void Stock::setInitialMethod(int method) { stock().initialMethod = method; }

void Stock::setInitialSizes(double diameter, const std::string& rectangularWidth,
                            const std::string& rectangularHeight, const std::string& flatOvalWidth,
                            const std::string& flatOvalHeight) {
    auto& s = stock();
    s.circularDiameter = diameter;
    s.rectangularWidth = rectangularWidth;
    s.rectangularHeight = rectangularHeight;
    s.flatOvalWidth = flatOvalWidth;
    s.flatOvalHeight = flatOvalHeight;
}

void Stock::setInitialRotations(double rectangular, double flatOval) {
    stock().rectangularRotation = rectangular;
    stock().flatOvalRotation = flatOval;
}

std::vector<Routing::PathStockBuilder*> Stock::builders() const {
    std::vector<Routing::PathStockBuilder*> out;
    // A deleted builder leaves a null in its place, so positions keep the order of making: with
    // three made and the second deleted, the result is first, null, third. Callers must test each
    // pointer.
    for (tag_t tag : stock().builders)
        out.push_back(dynamic_cast<Routing::PathStockBuilder*>(OM::ObjectOfTag(tag)));
    return out;
}

// The empty test is needed because back() on an empty vector is undefined.
tag_t Stock::lastBuilderTag() const { return stock().builders.empty() ? NULL_TAG : stock().builders.back(); }

const std::vector<std::pair<tag_t, bool>>& Stock::mergeSettings() const { return stock().mergeSettings; }

Routing::PathStockBuilder* Stock::lastBuilder() const {
    const auto all = builders();
    // Null means either that none was made or that the last one is gone; there is no fallback to
    // an older builder that still lives.
    return all.empty() ? nullptr : all.back();
}

} // namespace hostsim
