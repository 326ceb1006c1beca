// "Overstock on Fittings": in an assembly, the user picks routing parts (fittings) or faces of
// them, chooses the overstock in the stock block (overstock mode), optionally trims overstock on
// partial faces by one plane or between two, and the fitting-overstock builder lays the overstock
// bodies when the framework applies. Opened in the framework's edit mode with a fitting overstock
// as init object, it edits that overstock, which stays blanked while the dialog is up.
//
// The dialog's type choice is how the overstock is applied: to entire parts, entire faces or
// partial faces.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_PathStockPreference.hpp"

namespace Velt::Routing {
class FittingOverstockBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_FittingOverstock(A, V)                                                               \
    A(ChildBlock<UICOMP_group>, m_selectPartGroup, SelectPartGroup, 0x80000000)                              \
    A(ChildBlock<UICOMP_selection>, m_routingParts, RoutingParts, 0x80000001)                                \
    A(ChildBlock<UICOMP_group>, m_selectFacesGroup, SelectFacesGroup, 0x80000002)                            \
    A(ChildBlock<UICOMP_selection>, m_faces, Faces, 0x80000003)                                              \
    A(ChildBlock<PathStockPreference>, m_overstockSettings, OverstockSettings, 0x80000004)                   \
    A(ChildBlock<UICOMP_group>, m_trimOptionsGroup, TrimOptionsGroup, 0x80000005)                            \
    A(ChildBlock<UICOMP_enum>, m_faceTrimMethod, FaceTrimMethod, 0x80000006)                                 \
    A(ChildBlock<UICOMP_plane>, m_firstPlane, FirstPlane, 0x80000007)                                        \
    A(ChildBlock<UICOMP_plane>, m_secondPlane, SecondPlane, 0x80000008)                                      \
    A(Opaque<>, m_preselObjects, PreselObjects, 0x80000009)

VOXA_CLASS_ID(FittingOverstock)
class FittingOverstock : public UICOMP {
    VOXA_UI_CLASS(FittingOverstock, UICOMP, "Velt::RoutingUI::FittingOverstock", 0x8000000A, KindUi,
                  VOXA_ATTRIBUTES_FittingOverstock)
public:
    // The application types: the dialog's type choice and the builder's type.
    enum Type { EntirePart = 0, EntireFace = 1, PartialFace = 2 };
    // "Method" of the trim options.
    enum TrimMethod { TrimPlane = 0, BetweenPlanes = 1 };
    // The state manager's states of "faceTrimOption".
    static constexpr int kTrimPlaneState = 500;
    static constexpr int kBetweenPlanesState = 501;

    // The attached builder as a fitting-overstock builder; null when it is of another type.
    virtual Routing::FittingOverstockBuilder* GetRoutingBuilder();
    // Preselected qualified components become the routing parts (an unqualified one is reported
    // with 1525277); the first object's type chooses "Entire Part" (a component) or "Entire Face".
    // Nothing for a count below 1.
    virtual void SetPreselectedParts(int count, const tag_t* tags);
    // Editing: the edited overstock is blanked while the dialog is up; on partial faces the
    // builder takes the trim planes it kept.
    virtual void PrepareEdit();

    void SetInitializationData(void* data) override;
    void set_default_configuration() override;
    void set_data_from_customer_default() override {}
    void dialog_post_constructor() override;
    OM::UpdateResult update() override;
    bool okay() override;
    // 1 (refused, the dialog stays) when the host refused the apply or the overstock would
    // intersect itself (then with an error box titled "Overstock on Fittings"); 0 when applied.
    int on_apply() override;
    int ask_num_types() override { return 3; }
    void ask_types(UICOMP_type_s* types) override;
    void type_changed(int type) override;
    using UICOMP::preview_body;
    void preview_body(int* count, tag_t** bodies) override;
    // The top-level items of the layout: the routing parts group, the faces group, the overstock settings
    // and the trim options group.
    int ask_num_dialog_items() override;
    void ask_dialog_items(UIFW_dialog_item_s* items) override;

private:
    void implement_init(void* initObject);
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    // However the dialog ends (Cancel, an error), the edited overstock is shown again.
    void implement_destroy();
    bool IsEditMode();
    // The preselected set (m_preselObjects), emptied, through SetPreselectedParts.
    void TakePreselection();
    // The builder's part list handed to the stock block.
    void PassPartsToOverstockSettings();
    // The trim planes that are complete for the builder's type and trim method; null otherwise.
    void AskTrimPlanes(tag_t* first, tag_t* second);
};

} // namespace Velt::RoutingUI
