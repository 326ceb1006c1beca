// "Instance Name Lookup": places a library part by its instance name. The library's lookup node
// "INSTANCE_NAME_LOOKUP" maps a ship identifier and an instance name to one further
// characteristic (the part-member criterion, such as a part number); the designer picks one of
// the instance names defined for the site's ship ("RTE_ShipIdentifier" of the customer
// defaults), and OK places the first library member that carries the row's criterion, as a drop
// from the part library would, naming every placed occurrence's "INSTANCE_NAME" after the choice.
//
// The chosen name lives in the dialog's Routing::InstanceNameLookupBuilder. A lookup that fails
// at OK tells the user why and leaves the dialog up, so that another name can be chosen; once the
// lookup found the member, OK ends the dialog whatever the placement did.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <vector>

namespace Velt::Routing {
class InstanceNameLookupBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_InstanceNameLookup(A, V)                                                             \
    A(ChildBlock<UICOMP_group>, m_instanceNameGroup, InstanceNameGroup, 0x80000000)                          \
    A(ChildBlock<UICOMP_string>, m_instanceNameCombo, InstanceNameCombo, 0x80000001)                         \
    A(Opaque<std::vector<UString>>, m_allInstanceNames, AllInstanceNames, 0x80000002)

VOXA_CLASS_ID(InstanceNameLookup)
class InstanceNameLookup : public UICOMP {
    VOXA_UI_CLASS(InstanceNameLookup, UICOMP, "Velt::RoutingUI::InstanceNameLookup", 0x80000003, KindUi,
                  VOXA_ATTRIBUTES_InstanceNameLookup)
public:
    // The title, the instance-name field offering every instance name of the ship (a row
    // without one offers none; a name defined twice is offered twice), no Apply.
    void set_default_configuration() override;
    // Text typed into the field narrows its choices to the names that match it as a wildcard
    // pattern (one empty choice when none does); an empty text offers every name again.
    OM::UpdateResult update() override;
    // Whether an instance name is chosen.
    bool okay() override;
    // Finds the part of the chosen instance name, places it through Place Part under that name
    // and names every placed occurrence's "INSTANCE_NAME" after it; answers 0 then, also when
    // the placement placed nothing (the user cancelled it). A name the host refuses to write is
    // told with the host's error for its status; the placement stands. A lookup that finds
    // nothing to place is told in an information dialog and answers 1: the dialog stays up.
    int on_apply() override;
    // The one top-level item of the layout: the instance-name group.
    int ask_num_dialog_items();
    void ask_dialog_items(UIFW_dialog_item_s* items);

    Routing::InstanceNameLookupBuilder* GetLookupBuilder() const;

private:
    // Raises ROUTE_ERR_INSTANCE_NAME_LOOKUP, after telling the user, when the ship identifier,
    // the lookup node or any row for the ship is missing; raises "Create
    // InstanceNameLookupBuilder failed" when the route manager makes no builder.
    void implement_init(void* initObject);
    void implement_destroy();
};

} // namespace Velt::RoutingUI
