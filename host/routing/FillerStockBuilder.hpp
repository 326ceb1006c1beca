// The filler-stock builder: filler stock (the stock that fills the room between the stocks of a
// bundle) laid along picked segments, or an existing filler stock edited. Made by the route
// manager (CreateFillerStockBuilder) and committed through "Builder".
//
// The dialog's child blocks are built from it (UI::FW::ISubBuilders): "m_routeSelection" from its
// route selection, "m_stockSettings" from its path-stock builder, every other block from the
// builder itself, which shows them "removeExistingStock" (UI::FW::IBoundValues).
#pragma once

#include "base/RoutingErrorCodes.hpp"
#include "base/Types.hpp"
#include "journal/Builder.hpp"
#include "library/Characteristics.hpp"
#include "routing/SegmentStockBuilder.hpp"
#include "ui/blocks/Widget.hpp"

#include <vector>

namespace Velt::Routing {

class FillerStockBuilder : public SegmentStockBuilder, public UI::FW::IBoundValues {
public:
    // A builder of the part for the objects: one filler stock among them is edited (its segments
    // are picked and its stock chosen); otherwise the segments among them are picked.
    FillerStockBuilder(tag_t part, const std::vector<tag_t>& objects);
    const char* BuilderClassName() const override { return "FillerStockBuilder"; }

    RouteObjectCollectorBuilder* GetRouteSelection() const { return Collector(); }
    // The filler stock being edited (kept as its tag once deleted), or null.
    tag_t GetEditedFiller() const { return m_edited; }
    // What the dialog highlights while it is up: the edited filler stock, or null.
    tag_t GetHighlightObject() const { return m_edited; }
    bool GetRemoveExistingStock() const { return m_removeExisting; }
    // 0 while the objects it holds (the picks, the edited filler) exist; Geom::BadObjectCode once
    // one was deleted.
    int Validate() const override;

    bool AskBoundValue(const char* name, UI::FW::PropertyValue* value) const override;
    bool SetBoundValue(const char* name, const UI::FW::PropertyValue& value) override;

protected:
    // Lays the chosen filler stock along the picked segments as one filler stock; first, with
    // "removeExistingStock", the filler stock already on them goes, and an edit replaces the
    // edited filler. Fails, changing nothing, with ROUTE_ERR_FILLER_NOT_DEFINED (no filler part
    // chosen, no segment picked) or the stock's failure (ROUTE_ERR_NO_STOCK_PART_FILE).
    int DoCommit(tag_t* result) override;

private:
    tag_t m_edited = NULL_TAG;
    bool m_removeExisting = false;
};

// ROUTE_IsStockPartFiller without its script, for the host's own use.
bool IsFillerStockPart(const CharxMap& charx);

} // namespace Velt::Routing

extern "C" {
// Whether the characteristics describe a filler stock part: its "BUNDLE_FILLER" is "TRUE" (any
// case) or non-zero, or its "STOCK_TYPE" is "FILLER"; false for an empty map.
bool ROUTE_IsStockPartFiller(const Velt::Routing::CharxMap* charx);
}
