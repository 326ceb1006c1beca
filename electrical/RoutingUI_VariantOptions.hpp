// "Variant Options": the variant options of one object of the harness model (the init object,
// its target), one row each in a tree of names and value lists. Rows are added, inserted,
// renamed, given values and deleted in the tree; OK and Apply write them back as the target's
// options, create those the dialog made and delete those whose rows went.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_Utilities.hpp"
#include "routing/Variants.hpp"
#include "ui/blocks/Blocks.hpp"

namespace Velt::RoutingUI {

class VariantOptionNode;

#define VOXA_ATTRIBUTES_VariantOptions(A, V)                                                                 \
    A(ChildBlock<UICOMP_group>, m_group0, Group0, 0x80000000)                                                \
    A(ChildBlock<UICOMP_tree_control>, m_variantOptionsTreeControl, VariantOptionsTreeControl, 0x80000001)   \
    A(ChildBlock<UICOMP_button>, m_button0, Button0, 0x80000002)                                             \
    A(Reference<OM::VersionedObject>, m_target, Target, 0x80000003)                                          \
    A(Opaque<VariantObjectSet>, m_deletedOptionsSet, DeletedOptionsSet, 0x80000004)

VOXA_CLASS_ID(VariantOptions)
class VariantOptions : public UICOMP {
    VOXA_UI_CLASS(VariantOptions, UICOMP, "Velt::RoutingUI::VariantOptions", 0x80000007, KindUi,
                  VOXA_ATTRIBUTES_VariantOptions)
public:
    int on_apply() override;
    void dialog_post_constructor() override;
    bool okay() override { return true; }
    void set_default_configuration() override;
    void set_data_from_customer_default() override {}

    // A row of the tree for the host option, in sorted place.
    virtual VariantOptionNode* CreateOptionNode(Routing::Electrical::VariantOption* option);
    // Records the host option of a row the user deleted (a row without one records nothing).
    virtual void AddDeletedOption(VariantOptionNode* node);

private:
    void implement_init(void* initObject);
    void implement_destroy();
};

} // namespace Velt::RoutingUI
