// The cope-corner builder: copes the stocks meeting at a control point against each other, in an
// order. Made by the route manager (CreateCopeCornerBuilder) for a control point or none, driven
// through "Routing.CopeCornerBuilder" and committed through "Builder".
//
// Its two selections are the selection blocks built from it (UI::FW::ISelectionBinding): the
// control point ("m_selectControlPoint", holding the control point it was made with when that is
// one) and the stock picks ("m_selectCopeStock"). The stocks at the control point, their labels
// and the label map are those of CopeStocks (routing/CopeStocks.hpp) for the control point the
// selection holds now. The dialog writes the cope's order into the stock list
// (SetStockTagListLength, SetStockTagList) and records it through the journalled operation.
//
// The commit makes the cope of the listed stocks at the control point, or gives the cope there the
// listed stocks in their new order; with fewer than two stocks listed it deletes the cope there
// (nothing else when there is none).
#pragma once

#include "base/RoutingErrorCodes.hpp"
#include "journal/Builder.hpp"
#include "journal/JAM.hpp"
#include "routing/CopeStocks.hpp"
#include "ui/blocks/SelectionBlock.hpp"

#include <set>
#include <vector>

namespace Velt::Routing {

class CopeCornerBuilder : public JAX_BUILDER, public UI::FW::ISelectionBinding {
public:
    // The control-point selection: its value is the control point it holds, null when none.
    class ControlPointSelection {
    public:
        tag_t GetValue() const;

    private:
        friend class CopeCornerBuilder;
        explicit ControlPointSelection(const CopeCornerBuilder& builder) : m_builder(&builder) {}
        const CopeCornerBuilder* m_builder;
    };
    // The stock picks: the objects the bound block holds, in selection order.
    class CopeStockSelection {
    public:
        std::vector<tag_t> GetObjects() const;
        // The same as an SM_alloc array the caller frees (null when none).
        void GetObjects(int* count, tag_t** objects) const;

    private:
        friend class CopeCornerBuilder;
        explicit CopeStockSelection(const CopeCornerBuilder& builder) : m_builder(&builder) {}
        const CopeCornerBuilder* m_builder;
    };

    // A builder of the part for the control point (null, or another object: none).
    CopeCornerBuilder(tag_t part, tag_t controlPoint);
    const char* BuilderClassName() const override { return "CopeCornerBuilder"; }

    // Never null but when scripted empty.
    ControlPointSelection* GetSelectControlPoint();
    CopeStockSelection* GetSelectCopeStock();
    void BindSelection(UICOMP_selection* block) override;

    // The stock list of the cope; an index outside it is refused (1, nothing written).
    int SetStockTagListLength(int length);
    int SetStockTagList(int index, tag_t stock);
    const CopeStockList& StockList() const { return m_list; }

    // --- Queries (unjournalled) about the control point the selection holds --------------------
    // The stocks at the control point (ascending by tag), none for a null one.
    void AskStocksAtControlPoint(tag_t controlPoint, std::set<tag_t>& stocks) const;
    // The stocks in the stock list.
    void AskChosenStocks(std::set<tag_t>& stocks) const;
    // Label text -> stock of the stocks at the selected control point.
    void AskLabelMap(CopeLabelMap& map) const;
    // The label of a stock at the selected control point; empty for another.
    UString AskStockLabel(tag_t stock) const;
    // What the journalled operation recorded last.
    const std::vector<tag_t>& RecordedStocks() const { return m_recorded; }

    // --- Operation of "Routing.CopeCornerBuilder" ---------------------------------------------
    // Records the stocks of the cope in order; a null array with a non-zero count answers 1.
    int SetCopeStocks(int count, const tag_t* stocks);

protected:
    // ROUTE_ERR_COPE_NO_CONTROL_POINT without a control point; with two stocks or more listed,
    // ROUTE_ERR_COPE_STOCK_NOT_AT_POINT for a stock that does not meet there and
    // ROUTE_ERR_COPE_ON_OTHER_CORNER where another kind of corner stands, changing nothing.
    // Answers the cope made or changed (null when one was deleted or none was there).
    int DoCommit(tag_t* result) override;

private:
    const UICOMP_selection* Bound(tag_t block) const;
    // What the control-point selection holds, for the builder's own use (never scripted).
    tag_t ControlPoint() const;

    tag_t m_part;
    tag_t m_initial;
    tag_t m_pointBlock = NULL_TAG;
    tag_t m_stockBlock = NULL_TAG;
    ControlPointSelection m_pointSelection{*this};
    CopeStockSelection m_stockSelection{*this};
    CopeStockList m_list;
    std::vector<tag_t> m_recorded;
};

// "Routing.CopeCornerBuilder"; a null builder answers 1.
class CopeCornerBuilderInterface : public JAM::JournalledInterface {
public:
    CopeCornerBuilderInterface() : JAM::JournalledInterface("Routing.CopeCornerBuilder") {}
    int SetCopeStocks(CopeCornerBuilder* builder, int count, const tag_t* stocks);
};

} // namespace Velt::Routing
