// "Overstock Faces": run in a routing part being qualified, the user picks the faces of the work
// part that may carry overstock; the overstock-faces builder records them when the framework
// applies. A part that already qualifies may be applied again without a pick.
#pragma once

#include "RoutingUI_ClassGlue.hpp"

namespace Velt::Routing {
class OverstockFacesBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_OverstockFaces(A, V)                                                                 \
    A(ChildBlock<UICOMP_group>, m_selectFaceGroup, SelectFaceGroup, 0x80000000)                              \
    A(ChildBlock<UICOMP_selection>, m_faces, Faces, 0x80000001)

VOXA_CLASS_ID(OverstockFaces)
class OverstockFaces : public UICOMP {
    VOXA_UI_CLASS(OverstockFaces, UICOMP, "Velt::RoutingUI::OverstockFaces", 0x80000002, KindUi,
                  VOXA_ATTRIBUTES_OverstockFaces)
public:
    void set_default_configuration() override;
    void set_data_from_customer_default() override {}
    // Optional while the work part already qualifies or a face is picked; required otherwise.
    int step_status(UICOMP* child) override;
    // The top-level items of the layout: the faces group.
    int ask_num_dialog_items() override;
    void ask_dialog_items(UIFW_dialog_item_s* items) override;

private:
    void implement_init(void* initObject);
    // The attached builder as an overstock-faces builder; null when it is of another type.
    Routing::OverstockFacesBuilder* GetRoutingBuilder();
};

} // namespace Velt::RoutingUI
