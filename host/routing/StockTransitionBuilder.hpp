// The stock-transition builder: a transition stock laid along one continuous run of picked
// segments between two stocks, or an existing transition edited. Made by the route manager
// (CreateStockTransitionBuilder) and committed through "Builder".
//
// Its profiles are lists of temporary curves: the curves of the cross section of the stock at the
// run's start (and end) placed at that end of the run by the start (and end) transform, in the
// section's loop order. The journalled "Routing.StockTransitionBuilder" fills them, with the guide
// curves along the run; the builder's user deletes them when done (UPDATE_log_entity_to_delete)
// and empties the lists.
//
// The dialog's child blocks are built from it (UI::FW::ISubBuilders): "m_segmentCollector" from
// its segment collector, "m_stockSettings" from its path-stock builder, every other block from the
// builder itself. The origin-curve selections "m_startProfileOriginCurve" and
// "m_endProfileOriginCurve" bind to it (UI::FW::ISelectionBinding), the direction blocks to its
// values "startProfileOriginCurveDirection" and "endProfileOriginCurveDirection" (true: the
// profile runs against the loop's order; UI::FW::IBoundValues).
#pragma once

#include "base/RoutingErrorCodes.hpp"
#include "base/Types.hpp"
#include "journal/Builder.hpp"
#include "routing/SegmentStockBuilder.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/Widget.hpp"

#include <vector>

namespace Velt::Routing {

class StockTransitionBuilder : public SegmentStockBuilder,
                               public UI::FW::ISelectionBinding,
                               public UI::FW::IBoundValues {
public:
    // A builder of the part for the objects: one stock transition among them is edited (its
    // segments are picked, its profiles filled and its directions taken); otherwise the objects
    // are the picks.
    StockTransitionBuilder(tag_t part, const std::vector<tag_t>& objects);
    const char* BuilderClassName() const override { return "StockTransitionBuilder"; }

    // The transition being edited (kept as its tag once deleted), or null.
    tag_t GetEditedObject() const { return m_edited; }
    RouteObjectCollectorBuilder* GetSegmentCollector() const { return Collector(); }
    const std::vector<tag_t>& GetStartProfileCurves() const { return m_startCurves; }
    const std::vector<tag_t>& GetEndProfileCurves() const { return m_endCurves; }
    const std::vector<tag_t>& GetGuideCurves() const { return m_guideCurves; }
    tag_t GetStartXform() const { return m_startXform; }
    tag_t GetEndXform() const { return m_endXform; }
    void SetStartXform(tag_t xform) { m_startXform = xform; }
    void SetEndXform(tag_t xform) { m_endXform = xform; }
    // The lists' lengths: a shorter list keeps its first curves, a longer one ends in null tags.
    void SetNumStartCSCrvs(int count);
    void SetNumEndCSCrvs(int count);
    void SetNumGuideCrvs(int count);

    // 0 while a transition can be asked of it: something is picked, the picks (and the edited
    // transition) still exist and the chosen stock part, if any, is neither overstock nor filler.
    // ROUTE_ERR_STOCK_TRANSITION_NOT_DEFINED or Geom::BadObjectCode otherwise.
    int Validate() const override;
    // The preview of what a commit would lay: one transition body per segment of the run, in the
    // end stock's section; none (count 0, null) while the profiles or origin curves are missing.
    void Preview(int* count, tag_t** bodies) const;

    // Fills the profiles, guide curves and transforms from the run of the picked segments. The
    // temporary curves, transforms, run and end stocks of an earlier fill go first, whatever the
    // answer: 0, or ROUTE_ERR_STOCK_TRANSITION_NOT_DEFINED (all left empty) when the picks make no
    // single run or a section holds a curve that cannot be placed (only lines and arcs can).
    int FillProfileCurves();

    void BindSelection(UICOMP_selection* block) override;
    bool AskBoundValue(const char* name, UI::FW::PropertyValue* value) const override;
    bool SetBoundValue(const char* name, const UI::FW::PropertyValue& value) override;

protected:
    // Lays a new Routing::StockTransition along the run, or gives the edited one the origin curves
    // and directions now chosen. Fails, changing nothing, with
    // ROUTE_ERR_STOCK_TRANSITION_NOT_DEFINED when Validate fails, the profiles are empty or of
    // unequal length, or an origin curve is not chosen from its profile.
    int DoCommit(tag_t* result) override;

private:
    // The origin curve the selection bound under the name holds, when it is one of the curves.
    int OriginIndex(const char* selection, const std::vector<tag_t>& curves) const;

    tag_t m_edited = NULL_TAG;
    std::vector<tag_t> m_startCurves, m_endCurves, m_guideCurves;
    tag_t m_startXform = NULL_TAG, m_endXform = NULL_TAG;
    // The run the last fill read: its segments in path order and the stocks at its ends.
    std::vector<tag_t> m_run;
    tag_t m_startStock = NULL_TAG, m_endStock = NULL_TAG;
    tag_t m_startSelection = NULL_TAG, m_endSelection = NULL_TAG;
    bool m_startReversed = false, m_endReversed = false;
};

// "Routing.StockTransitionBuilder".
class StockTransitionBuilderInterface : public JAM::JournalledInterface {
public:
    StockTransitionBuilderInterface() : JAM::JournalledInterface("Routing.StockTransitionBuilder") {}
    // StockTransitionBuilder::FillProfileCurves; a null builder answers 1.
    int CreateProfileCurves(StockTransitionBuilder* builder);
};

} // namespace Velt::Routing
