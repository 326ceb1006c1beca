// "Placement Solutions": the block of Place Part that steps through the ways the host offers to
// place the loaded part at its location (which port meets it, in which orientation), turns the
// port, tells the dialog which locks the placement allows and whether the part is grounded, and
// applies the chosen locks at the end. It drives its own builder, Routing::PlacementSolutionsBuilder;
// a plain click in the graphics window while the block has the focus steps to the next solution.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_ClickNotifier.hpp"

namespace Velt::Routing {
class PlacementSolutionsBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_PlacementSolutions(A, V)                                                             \
    A(ChildBlock<UICOMP_group>, m_mainGroup, MainGroup, 0x80000021)                                          \
    A(ChildBlock<UICOMP_button>, m_nextSolution, NextSolution, 0x80000022)                                   \
    A(ChildBlock<UICOMP_button>, m_prevSolution, PrevSolution, 0x80000023)                                   \
    A(ChildBlock<UICOMP_button>, m_firstSolution, FirstSolution, 0x80000024)                                 \
    A(ChildBlock<UICOMP_selection_label>, m_solNumber, SolNumber, 0x80000025)                                \
    A(ChildBlock<ClickNotifier>, m_hiddenSelection, HiddenSelection, 0x80000026)                             \
    A(ChildBlock<UICOMP_group>, m_rotGroup, RotGroup, 0x80000027)                                            \
    A(ChildBlock<UICOMP_angular_dim>, m_portRotation, PortRotation, 0x80000028)                              \
    A(ParentComponentTag, m_parentComponentTag, ParentComponentTag, 0x80000029)

VOXA_CLASS_ID(PlacementSolutions)
class PlacementSolutions : public UICOMP {
    VOXA_UI_CLASS(PlacementSolutions, UICOMP, "Velt::RoutingUI::PlacementSolutions", 0x80000032, KindUi,
                  VOXA_ATTRIBUTES_PlacementSolutions)
public:
    // --- Own operations, in slot order ---------------------------------------------------
    // The builder computes the solutions of the instance's part at the object and point and
    // places the part by the current one; the block shows itself, "Solution <i> of <n>" and a
    // port rotation of 0.
    virtual void LoadPlacementSolutions(const tag_t& object, const Math::Point3& point,
                                        const tag_t& instance);
    // Whether the current solution lets the engagement and the rotation of the placed part be
    // locked (the builder's answer).
    virtual void CanLockEngageRotation(bool* engagementLockable, bool* rotationLockable) const;
    // The builder applies the locks and the fix; the block reads "No Solutions" and hides itself
    // until solutions are loaded again.
    virtual void ApplyConstraintsAndClear(bool lockEngagement, bool lockRotation, bool fixPart);
    // The port of the part the current solution uses; null when none.
    virtual tag_t GetUsedPort();
    virtual void IsPlacedObjectGrounded(bool* grounded) const;
    // The component made the work part while a solution step runs (null: the work part stays).
    virtual void SetParentComponent(tag_t component);

    // --- Framework operations ------------------------------------------------------------
    // Always true: the block takes the focus and hands it to its click selection.
    bool can_focus() override;
    // Steps, turns or only relabels by the child that raised the event (previous, next, a click,
    // first, the rotation field), within the parent component as work part when one is set; the
    // work part is back as it was on every way out, a raised error included. Always 1.
    OM::UpdateResult update() override;
    void set_default_configuration() override;
    // One item: the main group.
    void ask_dialog_items(UIFW_dialog_item_s* items);
    int ask_num_dialog_items();

    // The attached builder; null before init.
    Routing::PlacementSolutionsBuilder* GetSolutionsBuilder() const;

private:
    // The route manager makes the block's own builder for the work part ("Create
    // PlacementSolutionsBuilder failed" with the status when it refuses); the child blocks are
    // built from it.
    void implement_init(void* initObject);
    // Gaining the focus: the label takes the look of a selection step (2002) and the click
    // selection takes the focus; losing it: the plain look. The click selection hears of both.
    void implement_focus(bool gained);

    void ShowSolutionNumber();

    // While the block hands the focus to its click selection.
    bool m_handingFocus = false;
};

} // namespace Velt::RoutingUI
