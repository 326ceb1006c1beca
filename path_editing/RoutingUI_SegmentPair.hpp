// One row of Assign Discontinuity's segment-pair list: a pair of segments meeting at a complex
// discontinuity, carrying the host's builder of that pair (Routing::SegmentPairBuilder). Its one
// block, the selection "m_pairSegment", holds the pair's two segments; the list owns the row,
// labels it and shows it. Rows are made by the factory (SegmentPairFactory, a row with a
// selection and no builder yet) or by class identifier and then initialised with a pair builder.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "ui/blocks/SelectionBlock.hpp"

namespace Velt::Routing {
class SegmentPairBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_SegmentPair(A, V)                                                                    \
    A(ChildBlock<UICOMP_selection>, m_pairSegment, PairSegment, 0x80000000)

VOXA_CLASS_ID(SegmentPair)
class SegmentPair : public UICOMP {
    VOXA_UI_CLASS(SegmentPair, UICOMP, "Velt::RoutingUI::SegmentPair", 0x80000001, KindUi,
                  VOXA_ATTRIBUTES_SegmentPair)
public:
    VOXA_THIS_CLASS_ID_MEMBER

    // Gives the row a new selection block and runs the framework's post_init.
    void InitCreate();
    // The row's builder as a segment-pair builder; null without one or with another kind.
    virtual Routing::SegmentPairBuilder* GetSPBuilder();

private:
    // A segment-pair builder given becomes the row's builder and its blocks are built from it;
    // any other init object leaves the row without a builder.
    void implement_init(void* initObject);
    // The pair selection goes: ended first, so that the segments it lists are no longer
    // highlighted, then deleted.
    void implement_destroy();
};

} // namespace Velt::RoutingUI
