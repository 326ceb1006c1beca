// "Duct Size Calculator": works out a consistent set of flow and duct parameters for picked duct
// segments (or space reservations): volume flow rate and velocity, and the width, height, aspect
// ratio, diameter, equivalent diameter and area of a rectangular, circular or flat-oval duct, with
// the friction loss and velocity head as results. The user locks the values that must stay; each
// change of an input hands the fields to the host's duct-size builder, whose calculation plug-in
// completes the others. Two output options create stock on the segments and show the flow
// parameters on them, each through a further plug-in behind the same builder. OK and Apply leave
// the commit to the framework.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_RouteObjectCollector.hpp"
#include "RoutingUI_Utilities.hpp"

#include <vector>

namespace Velt::Routing {
class DuctSizeCalculatorBuilder;
struct DuctSizeRecord;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_DuctSizeCalculator(A, V)                                                             \
    A(ChildBlock<UICOMP_group>, m_segmentSelectionGroup, SegmentSelectionGroup, 0x80000000)                  \
    A(ChildBlock<RouteObjectCollector>, m_routeObjectCollector, RouteObjectCollector, 0x80000001)            \
    A(ChildBlock<UICOMP_group>, m_flowAttributesGroup, FlowAttributesGroup, 0x80000002)                      \
    A(ChildBlock<UICOMP_expression>, m_volumeFlowRateExp, VolumeFlowRateExp, 0x80000003)                     \
    A(ChildBlock<UICOMP_expression>, m_velocityExp, VelocityExp, 0x80000004)                                 \
    A(ChildBlock<UICOMP_label>, m_frictionLoss, FrictionLoss, 0x80000005)                                    \
    A(ChildBlock<UICOMP_label>, m_velocityHead, VelocityHead, 0x80000006)                                    \
    A(ChildBlock<UICOMP_group>, m_ductParametersGroup, DuctParametersGroup, 0x80000007)                      \
    A(ChildBlock<UICOMP_enum>, m_ductShape, DuctShape, 0x80000008)                                           \
    A(ChildBlock<UICOMP_linear_dim>, m_ductWidthExp, DuctWidthExp, 0x80000009)                               \
    A(ChildBlock<UICOMP_linear_dim>, m_ductHeightExp, DuctHeightExp, 0x8000000A)                             \
    A(ChildBlock<UICOMP_expression>, m_ductAspectRatioExp, DuctAspectRatioExp, 0x8000000B)                   \
    A(ChildBlock<UICOMP_linear_dim>, m_ductDiameterExp, DuctDiameterExp, 0x8000000C)                         \
    A(ChildBlock<UICOMP_linear_dim>, m_ductEqvalentDiameterExp, DuctEqvalentDiameterExp, 0x8000000D)         \
    A(ChildBlock<UICOMP_expression>, m_ductAreaExp, DuctAreaExp, 0x8000000E)                                 \
    A(ChildBlock<UICOMP_group>, m_outputGroup, OutputGroup, 0x8000000F)                                      \
    A(ChildBlock<UICOMP_toggle>, m_isCreateSpaceReservationEnabled, IsCreateSpaceReservationEnabled,         \
      0x80000010)                                                                                            \
    A(ChildBlock<UICOMP_toggle>, m_isDisplayFlowParamsEnabled, IsDisplayFlowParamsEnabled, 0x80000011)       \
    A(Opaque<>, m_preselObjects, PreselObjects, 0x80000012)

VOXA_CLASS_ID(DuctSizeCalculator)
class DuctSizeCalculator : public UICOMP {
    VOXA_UI_CLASS(DuctSizeCalculator, UICOMP, "Velt::RoutingUI::DuctSizeCalculator", 0x80000013, KindUi,
                  VOXA_ATTRIBUTES_DuctSizeCalculator)
public:
    // "Shape": the option index is the builder's shape.
    enum Shape { Rectangular = 0, Circular = 1, FlatOval = 2 };

    // The attached builder as a duct-size builder; null when it is of another type.
    virtual Routing::DuctSizeCalculatorBuilder* GetRoutingBuilder();
    // Shows the record's values in the unlocked fields of the builder's shape (flow rate and
    // velocity for every shape) and its results in the two labels.
    virtual void ShowDuctValues(const Routing::DuctSizeRecord& record);
    // Refuses an over-constrained set of locks with an error on the dialog; otherwise reads the
    // fields (unless the index is "none"), has the builder calculate and shows what it returned.
    virtual void CalculateDuctSize(int changedInput, Routing::DuctSizeRecord& record);
    // Whether the locks fix more values than the builder's shape lets be independent.
    virtual bool IsOverConstrained();
    // Shows the fields of the builder's shape; another shape changes nothing.
    virtual void UpdateShapeFields();
    // Every field's value and lock into the record; the results stay.
    virtual void ReadDuctValues(Routing::DuctSizeRecord& record);

    // Takes the preselected set, which init hands to the builder's creation and empties.
    void SetInitializationData(void* data) override;
    void set_default_configuration() override;
    void set_data_from_customer_default() override;
    void dialog_post_constructor() override;
    OM::UpdateResult update() override;
    // Erases the temporary display (the flow parameters shown on the segments) first.
    int on_apply() override;
    // The top-level items of the layout: the segments, flow parameters, duct parameters and output groups.
    int ask_num_dialog_items() override;
    void ask_dialog_items(UIFW_dialog_item_s* items) override;

private:
    void implement_init(void* initObject);
    // Refuses what is neither a segment nor a space reservation, and fold segments.
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    // The translated message on the framework object.
    void Tell(const char* text);
    ChildrenInHand m_childrenInHand;
};

} // namespace Velt::RoutingUI
