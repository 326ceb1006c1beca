/*
 * Gives access to a builder's two sub-builders, the collector and the stock settings, which it
 * holds as tags and deletes with itself. Each use looks the tag up again, so a sub-builder that is
 * already gone yields null or is skipped.
 */
#include "routing/SegmentStockBuilder.hpp"

#include "om/OM.hpp"

#include <string>

namespace Velt::Routing {

namespace {
template <class T> T* Live(tag_t tag) { return dynamic_cast<T*>(OM::ObjectOfTag(tag)); }
} // namespace

SegmentStockBuilder::~SegmentStockBuilder() {
    for (tag_t tag : {m_collector, m_stockSettings})
        if (OM::Object* object = OM::ObjectOfTag(tag))
            OM::DeleteObject(object);
}

RouteObjectCollectorBuilder* SegmentStockBuilder::Collector() const {
    return Live<RouteObjectCollectorBuilder>(m_collector);
}

PathStockBuilder* SegmentStockBuilder::GetStockSettings() const {
    return Live<PathStockBuilder>(m_stockSettings);
}

JAX_BUILDER* SegmentStockBuilder::AskSubBuilder(const char* attribute) {
    const std::string name = attribute ? attribute : "";
    if (name == m_collectorAttribute)
        return Collector();
    if (name == "m_stockSettings")
        return GetStockSettings();
    // An unknown attribute name answers this builder, not null.
    return this;
}

} // namespace Velt::Routing
