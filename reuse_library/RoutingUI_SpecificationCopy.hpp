// "Specification Copy": asks which parts of a specification its copy inherits, and writes the
// answer into its caller's record. It changes nothing else: the caller trims the copy.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "ui/blocks/Blocks.hpp"

namespace Velt::RoutingUI {

// What a copy of a specification inherits; all false until the dialog writes them.
struct SpecificationCopyOptions {
    bool inheritBranchTable = false;
    bool inheritRelationships = false;
    bool inheritConnectionTable = false;
    bool inheritGenericPostPlacement = false;
};

#define VOXA_ATTRIBUTES_SpecificationCopy(A, V)                                                              \
    A(Opaque<SpecificationCopyOptions>, m_options, Options, 0x80000019)                                      \
    A(ChildBlock<UICOMP_group>, m_group, Group, 0x8000001A)                                                  \
    A(ChildBlock<UICOMP_label>, m_label, Label, 0x8000001B)                                                  \
    A(ChildBlock<UICOMP_toggle>, m_inheritRelationships, InheritRelationships, 0x8000001C)                   \
    A(ChildBlock<UICOMP_toggle>, m_inheritBranchTable, InheritBranchTable, 0x8000001D)                       \
    A(ChildBlock<UICOMP_toggle>, m_inheritGenderTable, InheritGenderTable, 0x8000001E)                       \
    A(ChildBlock<UICOMP_toggle>, m_ingeritGenericPP, IngeritGenericPP, 0x8000001F)

VOXA_CLASS_ID(SpecificationCopy)
class SpecificationCopy : public UICOMP {
    VOXA_UI_CLASS(SpecificationCopy, UICOMP, "Velt::RoutingUI::SpecificationCopy", 0x80000024, KindUi,
                  VOXA_ATTRIBUTES_SpecificationCopy)
public:
    // The caller's record (a SpecificationCopyOptions); null is refused at init.
    void SetInitializationData(void* data) override;
    // The texts and the group; every toggle starts off; no Apply button.
    void set_default_configuration() override;
    OM::UpdateResult update() override;
    bool okay() override { return true; }
    // Writes the toggles into the record.
    int on_apply() override;
    int ask_num_dialog_items() { return 1; }
    void ask_dialog_items(UIFW_dialog_item_s* items);

private:
    void implement_init(void* initObject);
};

} // namespace Velt::RoutingUI
