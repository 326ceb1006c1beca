// The stock builder: stock (a library cross-section part swept along routing segments) laid on
// picked segments, or one existing stock edited: its stock part, display style, flip, profile at
// the path end, rotation about the path and the anchor its cross section is placed by. Made by
// the route manager (CreateStockBuilder) and committed through "Builder"; its journalled
// interface is "Routing.StockBuilder".
//
// The dialog's child blocks are built from it (UI::FW::ISubBuilders): "m_segmentCollector" from
// its segment collector, "m_stockSettings" from its path-stock builder, every other block from the
// builder itself, which shows them (UI::FW::IBoundValues) "stockStyle" (0 centerline, 1 simple
// solid, 2 detailed solid), "removeExistingStock", "flipStock", "swapProfile", "rotationValue"
// (degrees) and "stockAnchorIndex".
#pragma once

#include "base/RoutingErrorCodes.hpp"
#include "base/Types.hpp"
#include "journal/Builder.hpp"
#include "journal/JAM.hpp"
#include "library/Characteristics.hpp"
#include "routing/SegmentStockBuilder.hpp"
#include "ui/blocks/Widget.hpp"

#include <string>
#include <vector>

namespace Velt::Routing {

class StockBuilderInterface;

class StockBuilder : public SegmentStockBuilder, public UI::FW::IBoundValues {
public:
    // A builder of the part for the objects: a single stock (of the plain kind) is edited, and its
    // segments, part, style, orientation and anchor are loaded; otherwise the objects are the
    // picks a new stock is laid on.
    StockBuilder(tag_t part, const std::vector<tag_t>& objects);
    const char* BuilderClassName() const override { return "StockBuilder"; }

    RouteObjectCollectorBuilder* GetSegmentCollector() const { return Collector(); }
    // The stock being edited (kept as its tag once deleted); null when the builder lays new stock.
    tag_t GetEditedStock() const { return m_edited; }
    // The routing segments among the collector's objects, in order, each once.
    std::vector<tag_t> GetSegments() const;
    int GetStockStyle() const { return m_style; }
    bool GetFlipStock() const { return m_flip; }
    bool GetSwapProfile() const { return m_swapProfile; }
    // Degrees.
    double GetRotation() const { return m_rotation; }
    bool GetRemoveExistingStock() const { return m_removeExisting; }
    int GetAnchorIndex() const { return m_anchorIndex; }
    // The index among "<None>" and the chosen part's anchors; 0 none. A negative index is refused.
    void SetAnchorIndex(int index);
    // The name of the anchor the stock is placed by; empty for none.
    const std::string& GetStockAnchor() const { return m_anchorName; }

    // 0 when a commit can lay or change stock; Geom::BadObjectCode once a pick or the edited stock
    // was deleted; ROUTE_ERR_STOCK_NOT_DEFINED with no stock part chosen, an overstock or filler
    // part chosen, or no segment to lay it on.
    int Validate() const override;

    bool AskBoundValue(const char* name, UI::FW::PropertyValue* value) const override;
    bool SetBoundValue(const char* name, const UI::FW::PropertyValue& value) override;

protected:
    // New stock: with "removeExistingStock" the plain stock already on the picked segments goes,
    // then the chosen part is laid along them. Editing: the edited stock keeps its tag while its
    // part and segments stay, else it is replaced by the chosen part laid along the picked
    // segments, which the builder edits from then on. Either way the stock gets the builder's style, flip,
    // profile flag, rotation (radians) and the anchor of the chosen part's stock data that has the anchor
    // name (none when no anchor has it). Fails, changing nothing, with Validate's status or the stock's
    // (ROUTE_ERR_NO_STOCK_PART_FILE).
    int DoCommit(tag_t* result) override;

private:
    friend class StockBuilderInterface;
    // The anchor of the stock data of the characteristics named m_anchorName, or null.
    tag_t FindAnchor(const CharxMap& charx) const;

    tag_t m_edited = NULL_TAG;
    int m_style = 1;
    bool m_removeExisting = false;
    bool m_flip = false;
    bool m_swapProfile = false;
    double m_rotation = 0.0;
    int m_anchorIndex = 0;
    std::string m_anchorName;
};

class StockBuilderInterface : public JAM::JournalledInterface {
public:
    StockBuilderInterface() : JAM::JournalledInterface("Routing.StockBuilder") {}
    // The anchor the stock is placed by, by its name among the chosen part's anchors ("" or null:
    // none); a null builder answers 1.
    int SetAnchorName(StockBuilder* builder, const char* name);
};

} // namespace Velt::Routing
