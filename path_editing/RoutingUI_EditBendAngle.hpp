// "Edit Bend Angle": changes the angle of a bend the constraint solver holds. The designer picks
// the route control point of the corner; an angular dimension with a drag handle is shown at the
// corner, and every angle typed or dragged goes to the host's Routing::EditBendAngleBuilder,
// which turns the free side. The designer can swap which of the two segments stays anchored and
// choose whether geometry attached to the moving side follows. The dialog commits its builder
// itself at OK or Apply.
//
// Started by the host by class name, with the corner's control point (or an occurrence of one) as
// init object or none: a control point with a bend corner is preselected.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "ui/blocks/DimensionBlocks.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/ValueBlocks.hpp"

namespace Velt::Routing {
class EditBendAngleBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_EditBendAngle(A, V)                                                                  \
    A(ChildBlock<UICOMP_selection>, m_cornerSelector, CornerSelector, 0x80000000)                            \
    A(ChildBlock<UICOMP_group>, m_optionsGroup, OptionsGroup, 0x80000001)                                    \
    A(ChildBlock<UICOMP_angular_dim>, m_bendAngle, BendAngle, 0x80000002)                                    \
    A(ChildBlock<UICOMP_button>, m_swapButton, SwapButton, 0x80000003)                                       \
    A(ChildBlock<UICOMP_toggle>, m_moveOption, MoveOption, 0x80000004)

VOXA_CLASS_ID(EditBendAngle)
class EditBendAngle : public UICOMP {
    VOXA_UI_CLASS(EditBendAngle, UICOMP, "Velt::RoutingUI::EditBendAngle", 0x80000005, KindUi,
                  VOXA_ATTRIBUTES_EditBendAngle)
public:
    // The attached builder; null when it is of another class.
    virtual Routing::EditBendAngleBuilder* GetEditBendAngleBuilder();
    // Places the angle dimension's handle at the corner, one third of the free segment long, or
    // moves the one placed before, and shows the builder's angle. Without a free segment the
    // angle is shown and the handle hidden; when the builder refuses the angle geometry (which is
    // told) the handle is hidden.
    virtual void UpdateAngleHandle();
    // Hands the picked control point to the builder: its corner is cleared, then set to the one
    // pick. A refused clear is told; a refused set is told and the pick let go. The options are
    // sensitive while the builder holds the corner.
    virtual void ProcessCornerSelection();

    void set_default_configuration() override;
    // Each of the corner pick, the angle, the swap button and the move toggle reported (the
    // framework may report several in one update), in that order; answers 1.
    OM::UpdateResult update() override;
    // A corner is picked.
    bool okay() override;
    // Commits the builder; a refused commit raises "Commit failed".
    int on_apply() override;
    int ask_num_dialog_items() override;
    void ask_dialog_items(UIFW_dialog_item_s* items) override;

private:
    // Raises "Create EditBendAngleBuilder failed" when the route manager makes no builder.
    void implement_init(void* initObject);
    // Only lowers the flag: refuses a candidate (an occurrence: its prototype) that is not a
    // control point, and one that no constrained bend corner refers to.
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);

    void HideHandle();
    void RefreshAngle();
};

} // namespace Velt::RoutingUI
