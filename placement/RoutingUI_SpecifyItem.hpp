// "Specify Item": the designer chooses one item for a routing command without placing it: a row
// of the part library below the caller's start node, a classified or generic library member, or
// an existing part file or component. While browsing, the dialog collects the chosen item's
// identifying characteristics and shows the item kind's optional and required characteristics in
// its "Attributes" block; at OK it hands both back in the caller's record. The specification
// that was current when the dialog opened is current again when it closes, whatever the outcome.
// The dialog drives no builder and offers no Apply.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_OptionalRequiredCharx.hpp"
#include "RoutingUI_Utilities.hpp"
#include "library/Characteristics.hpp"
#include "library/SelectPart.hpp"
#include "nav/MemberView.hpp"

namespace Velt::RoutingUI {

class ReuseMemberViewItem;

namespace Glue {
template <> struct FullNameOf<ToolingUI::ReuseBrowseViewDialog> {
    static constexpr const char* value = "Velt::ToolingUI::ReuseBrowseViewDialog";
};
template <> struct FullNameOf<GatewayUI::SelectPart> {
    static constexpr const char* value = "Velt::GatewayUI::SelectPart";
};
} // namespace Glue

#define VOXA_ATTRIBUTES_SpecifyItem(A, V)                                                                    \
    A(Opaque<SpecifyItemData>, m_specifyItemData, SpecifyItemData, 0x8000002A)                               \
    A(ChildBlock<ToolingUI::ReuseBrowseViewDialog>, m_browseView, BrowseView, 0x8000002B)                    \
    A(ChildBlock<GatewayUI::SelectPart>, m_fileSelect, FileSelect, 0x8000002C)                               \
    A(ChildBlock<OptionalRequiredCharx>, m_optReqCharx, OptReqCharx, 0x8000002D)                             \
    A(Opaque<Routing::CharxMap>, m_partCharx, PartCharx, 0x8000002E)                                         \
    A(Opaque<UString>, m_activeSpecification, ActiveSpecification, 0x8000002F)

VOXA_CLASS_ID(SpecifyItem)
class SpecifyItem : public UICOMP {
    VOXA_UI_CLASS(SpecifyItem, UICOMP, "Velt::RoutingUI::SpecifyItem", 0x80000034, KindUi,
                  VOXA_ATTRIBUTES_SpecifyItem)
public:
    // The start node name of the caller's record.
    virtual UString GetCustomRoot();
    // A library row chosen in the browse view: the part characteristics become the row's data
    // and its library part type; the "Attributes" block takes the row's values. An item that
    // shows no row changes nothing.
    virtual void HandleRouteNodeSelection(ReuseMemberViewItem* item);
    // A classified member chosen: the part characteristics become its decoded database part
    // name; a classification without a member, or a member whose name does not decode, changes
    // nothing.
    virtual void HandleClassificationSelection(ToolingUI::MemberViewClassificationItem* item);
    // A generic member chosen: its decoded database part name in managed data, else its path as
    // the part name. A member without a path, or one that does not decode, changes nothing.
    virtual void HandleGenericItemSelection(ToolingUI::MemberViewItem* item);

    // Title, cue, the "Attributes" block filled for the start node's item kind (a part's when
    // there is no start node, or the library holds none of that name), the part selection and
    // the browse view; OK and Cancel only.
    void set_default_configuration() override;
    // A change of the browse view or of the part selection records the new choice.
    OM::UpdateResult update() override;
    // Whether an item is chosen and no required text is empty.
    bool okay() override;
    // Inserts the part characteristics, then the optional and then the required attributes into
    // the caller's record; an entry the record holds under a name already stays.
    int on_apply() override;
    // The browse view, the part selection and the "Attributes" block.
    int ask_num_dialog_items();
    void ask_dialog_items(UIFW_dialog_item_s* items);

private:
    // Refuses to open without the caller's record (ROUTE_ERR_SPECIFY_ITEM_WITHOUT_DATA): a
    // dialog that could hand nothing back would drop the user's choice.
    void implement_init(void* initObject);
    void implement_destroy();
    void BrowseViewChanged();
    void PartSelectionChanged();
    // The part characteristics hold only the entry from now on.
    void ReplacePartCharx(const char* title, const UString& value);
    // The part characteristics hold only the database part name of the managed path, when it
    // decodes; else they stay as they are.
    void RecordDatabaseName(const UString& pathId);
};

} // namespace Velt::RoutingUI
