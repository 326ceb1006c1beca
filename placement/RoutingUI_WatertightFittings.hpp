// "Watertight Fittings": makes a new part that seals routing members where they pass through a
// structure. The designer collects the members, defines the flange by a section, an offset, a
// thickness and a direction, names the new part and fills in the watertight-fitting
// characteristics; OK or Apply commits the host's watertight-fittings builder, which the blocks
// edit directly. While the dialog is up the builder's preview of the flange is shown when the
// preview is switched on. Started by the host; an init object only marks the dialog as editing.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_OptionalRequiredCharx.hpp"
#include "RoutingUI_RouteObjectCollector.hpp"

namespace Velt::Routing {
class WatertightFittingsBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_WatertightFittings(A, V)                                                             \
    A(ChildBlock<UICOMP_group>, m_flangeGroup, FlangeGroup, 0x80000000)                                      \
    A(ChildBlock<UICOMP_super_section>, m_flangeSketch, FlangeSketch, 0x80000001)                            \
    A(ChildBlock<UICOMP_linear_dim>, m_flangeOffset, FlangeOffset, 0x80000002)                               \
    A(ChildBlock<UICOMP_linear_dim>, m_flangeThickness, FlangeThickness, 0x80000003)                         \
    A(ChildBlock<UICOMP_direction>, m_flangeDirection, FlangeDirection, 0x80000004)                          \
    A(ChildBlock<UICOMP_group>, m_membersGroup, MembersGroup, 0x80000005)                                    \
    A(ChildBlock<RouteObjectCollector>, m_fittingMembers, FittingMembers, 0x80000006)                        \
    A(ChildBlock<UICOMP_group>, m_partNameGroup, PartNameGroup, 0x80000007)                                  \
    A(ChildBlock<UICOMP_label>, m_fileNameLabel, FileNameLabel, 0x80000008)                                  \
    A(Text, m_filename, Filename, 0x80000009)                                                                \
    A(ChildBlock<UICOMP_button>, m_choosePartFileButton, ChoosePartFileButton, 0x8000000A)                   \
    A(ChildBlock<OptionalRequiredCharx>, m_optionalReqCharx, OptionalReqCharx, 0x8000000B)

VOXA_CLASS_ID(WatertightFittings)
class WatertightFittings : public UICOMP {
    VOXA_UI_CLASS(WatertightFittings, UICOMP, "Velt::RoutingUI::WatertightFittings", 0x8000000C, KindUi,
                  VOXA_ATTRIBUTES_WatertightFittings)
public:
    // The attached builder; null when it is of another class.
    virtual Routing::WatertightFittingsBuilder* GetWatertightFittingsBuilder();

    void set_default_configuration() override;
    // The site's selection-intent rule for curves ("Solids_ExtrudeCurveSIRule") becomes the
    // section's; a site that defines none (or no whole number) leaves the section's own rule.
    void set_data_from_customer_default() override;
    // "Specify Name" asks for the new part's name; every change redraws the preview (the old one
    // always goes; a new one only while the preview is switched on and the builder can draw it).
    OM::UpdateResult update() override;
    // Whether the builder is complete and no required text is empty.
    bool okay() override;
    // Hands the characteristics to the builder and commits it. A refused characteristic list or
    // write raises the host's error before anything is committed; the lists are released on every
    // way out.
    int on_apply() override;
    using UICOMP::preview_body;
    // The builder's preview bodies.
    void preview_body(int* count, tag_t** bodies) override;
    // The three groups and the "Attributes" block.
    int ask_num_dialog_items();
    void ask_dialog_items(UIFW_dialog_item_s* items);

private:
    void implement_init(void* initObject);
    // The verdict handed in is replaced: a pick of the members' collector that is an overstock, or
    // a body, face, edge or port of one, is refused; every other pick is accepted.
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);

    // Whether the user chose a name, which the dialog and the builder then hold.
    bool AskPartName();
    void RedrawPreview();
};

} // namespace Velt::RoutingUI
