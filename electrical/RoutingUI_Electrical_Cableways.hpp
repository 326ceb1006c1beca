// "Cableways Properties": for the harness segments the designer picks, whether new cables may
// still be routed through them and the greatest fill percentage they may reach. It shows, for the
// segment processed last, the fill percentage it specifies and the one it has now, starts the
// maximum from the stock characteristic "FILL_PERCENTAGE" (else the specified one), and at OK or
// Apply commits the host's Routing::Electrical::CablewaysBuilder and has the design-rule manager
// check every picked segment that carries a cable tray or a rectangular space reservation.
// Messages go to the dialog's diagnostics panel.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_RouteObjectCollector.hpp"
#include "ui/blocks/ExpressionBlock.hpp"
#include "ui/blocks/ToleranceBlocks.hpp"
#include "ui/blocks/ValueBlocks.hpp"

namespace Velt::Routing::Electrical {
class CablewaysBuilder;
} // namespace Velt::Routing::Electrical

namespace Velt::RoutingUI::Electrical {

#define VOXA_ATTRIBUTES_Cableways(A, V)                                                                      \
    A(ChildBlock<UICOMP_group>, m_routeObjectCollectorGroup, RouteObjectCollectorGroup, 0x80000000)          \
    A(ChildBlock<RouteObjectCollector>, m_routeObjectCollector, RouteObjectCollector, 0x80000001)            \
    A(ChildBlock<UICOMP_group>, m_allowNewCablesGroup, AllowNewCablesGroup, 0x80000002)                      \
    A(ChildBlock<UICOMP_toggle>, m_allowNewCables, AllowNewCables, 0x80000003)                               \
    A(ChildBlock<UICOMP_group>, m_fillPercentageGroup, FillPercentageGroup, 0x80000004)                      \
    A(ChildBlock<UICOMP_expression>, m_fillPercentage, FillPercentage, 0x80000005)                           \
    A(ChildBlock<UICOMP_label>, m_specifiedFillPercentageLabel, SpecifiedFillPercentageLabel, 0x80000006)    \
    A(ChildBlock<UICOMP_label>, m_currentFillPercentageLabel, CurrentFillPercentageLabel, 0x80000007)

VOXA_CLASS_ID(Cableways)
class Cableways : public UICOMP {
    VOXA_UI_CLASS(Cableways, UICOMP, "Velt::RoutingUI::Electrical::Cableways", 0x80000008, KindUi,
                  VOXA_ATTRIBUTES_Cableways)
public:
    VOXA_THIS_CLASS_ID_MEMBER

    // The attached builder; null when it is of another class.
    Routing::Electrical::CablewaysBuilder* GetCablewaysBuilder() const;

    // A new pick reads each picked segment in turn; a typed maximum below minus the length
    // tolerance is reported (and kept as typed); the toggle greys the maximum out. Always 1.
    OM::UpdateResult update() override;
    // Refuses (1, nothing committed) a maximum below minus the length tolerance; otherwise commits
    // the builder ("Commit failed" on a refusal) and has the design rules of the picked segments
    // with a cable tray or rectangular space reservation over them checked. 0 on success.
    int on_apply() override;
    // Opens the diagnostics panel of the command and hands it the dialog's owner token.
    void dialog_post_constructor() override;
    void set_default_configuration() override;
    // The maximum from the customer default "RTE_ElectricalFillPercentage"; a site that does not
    // define it as a number leaves the builder's value.
    void set_data_from_customer_default() override;

private:
    // Creates the builder for the work part (no objects: the dialog always starts empty);
    // "Create CablewaysBuilder failed" with the host's status on a refusal.
    void implement_init(void* initObject);
    // Of the collector's picks: an object that maps to a work-part object is taken exactly when it
    // is a segment; a pick that maps to nothing keeps the answer it had.
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);

    // Reads the picked segments in selection order; stops (false) at a segment that more than one
    // harness runs through, which then leaves the collector.
    bool SegmentsPicked();
    // Whether the maximum is below minus the length tolerance, the host's message then logged.
    bool ReportsNegativeMaximum();
    void ShowSensitivity();
};

} // namespace Velt::RoutingUI::Electrical
