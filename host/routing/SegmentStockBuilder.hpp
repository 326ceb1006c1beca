// What the builders that lay a chosen stock part along picked objects share (stock, space
// reservation, filler stock, stock transition, overstock): their part, the routing-object
// collector of the picks and the path-stock builder the stock part is chosen in. Both are the
// builder's own: the dialog's blocks of their attributes are built from them (UI::FW::ISubBuilders)
// and they end with the builder.
#pragma once

#include "base/Types.hpp"
#include "journal/Builder.hpp"
#include "routing/PathStockBuilder.hpp"
#include "routing/RouteObjectCollectorBuilder.hpp"
#include "ui/SubBuilders.hpp"

namespace Velt::Routing {

class SegmentStockBuilder : public JAX_BUILDER, public UI::FW::ISubBuilders {
public:
    ~SegmentStockBuilder() override;

    PathStockBuilder* GetStockSettings() const;

    // The collector for its block's attribute and the path-stock builder for "m_stockSettings"
    // (null once deleted); the builder itself for every other block.
    JAX_BUILDER* AskSubBuilder(const char* attribute) override;

protected:
    // The derived builder makes the collector and the path-stock builder itself (m_collector,
    // m_stockSettings), in the order its host objects are made. collectorAttribute names the
    // collector's block.
    SegmentStockBuilder(tag_t part, const char* collectorAttribute)
        : m_part(part), m_collectorAttribute(collectorAttribute) {}

    RouteObjectCollectorBuilder* Collector() const;

    tag_t m_part;
    tag_t m_collector = NULL_TAG;
    tag_t m_stockSettings = NULL_TAG;

private:
    const char* m_collectorAttribute;
};

} // namespace Velt::Routing
