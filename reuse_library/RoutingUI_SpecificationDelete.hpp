// "Specification Delete": asks for confirmation, then removes the specification from the
// specifications file and refreshes the specifications palette.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "ui/blocks/Blocks.hpp"

namespace Velt::Routing {
class Specification;
}

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_SpecificationDelete(A, V)                                                            \
    A(Opaque<Routing::Specification>, m_specification, Specification, 0x80000020)                            \
    A(ChildBlock<UICOMP_group>, m_group, Group, 0x80000021)                                                  \
    A(ChildBlock<UICOMP_label>, m_label, Label, 0x80000022)

VOXA_CLASS_ID(SpecificationDelete)
class SpecificationDelete : public UICOMP {
    VOXA_UI_CLASS(SpecificationDelete, UICOMP, "Velt::RoutingUI::SpecificationDelete", 0x80000025, KindUi,
                  VOXA_ATTRIBUTES_SpecificationDelete)
public:
    // The specification to delete (a Routing::Specification, the launcher's); null is refused at
    // init.
    void SetInitializationData(void* data) override;
    void set_default_configuration() override;
    bool okay() override { return true; }
    // Removes the specification and refreshes the palette; a removal the host refuses is told on
    // the dialog, which stays open (non-zero).
    int on_apply() override;
    int ask_num_dialog_items() { return 1; }
    void ask_dialog_items(UIFW_dialog_item_s* items);

private:
    void implement_init(void* initObject);
};

} // namespace Velt::RoutingUI
