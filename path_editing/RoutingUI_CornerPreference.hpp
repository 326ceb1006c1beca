// "Corner Preference": the default corner of new routing paths (no corner, a miter, or a bend by
// radius, by ratio to diameter or by a bend radius table) in one corner-type block, written into
// the routing path preferences ("Preferences.RoutingPath") at Apply. The dialog has no builder;
// its block makes its own corner-type builder, which goes when the dialog closes.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_CornerTypeUI.hpp"
#include "ui/blocks/ValueBlocks.hpp"

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_CornerPreference(A, V)                                                               \
    A(ChildBlock<UICOMP_group>, m_groupAttrib, GroupAttrib, 0x80000000)                                      \
    A(ChildBlock<CornerTypeUI>, m_routeAssignCornerCornerBlock, RouteAssignCornerCornerBlock, 0x80000001)

VOXA_CLASS_ID(CornerPreference)
class CornerPreference : public UICOMP {
    VOXA_UI_CLASS(CornerPreference, UICOMP, "Velt::RoutingUI::CornerPreference", 0x80000002, KindUi,
                  VOXA_ATTRIBUTES_CornerPreference)
public:
    VOXA_THIS_CLASS_ID_MEMBER

    // Title, the group of the block; S-Bend and S-Elbow hidden until the preference's view
    // shows them.
    void set_default_configuration() override;
    // The block shows the routing corner preference.
    void set_data_from_customer_default() override;
    // A new corner type or method loads the preferred radius or ratio into its field.
    OM::UpdateResult update() override;
    // Refused while a bend by bend radius table has no table chosen.
    bool okay() override;
    // Writes the block's corner into the routing path preferences: None, Miter, and Bend by
    // radius, ratio or table; the other corner types write nothing. A refused write is told with
    // the host's text for its status and answers that status, the preferences as far as written.
    int on_apply() override;
    // The one top-level item of the layout: the "Corner" group.
    int ask_num_dialog_items() override;
    void ask_dialog_items(UIFW_dialog_item_s* items) override;

private:
    void implement_init(void* initObject);
    // Logs the block's own builder, when it has one, for deletion and runs the host update.
    void implement_destroy();
    // The name of the table chosen on the block's builder, asked through the journalled interface
    // or its unjournalled instance; empty when none or without a builder.
    std::string ChosenTableName(bool journalled);
};

} // namespace Velt::RoutingUI
