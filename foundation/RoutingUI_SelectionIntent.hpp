// The selection component of the routing-object collector: a host selection block that carries
// the smart-selection handler, switches the host's smart selector on while it has focus, keeps
// the chosen method while it has none, and answers what is selected.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_RouteSSHandler.hpp"

#include "selection/Selection.hpp"
#include "ui/blocks/SelectionBlock.hpp"

namespace Velt::RoutingUI {

// m_method holds a method flag (see RouteSelectionMethod), like every reader and writer of it.
#define VOXA_ATTRIBUTES_SelectionIntent(A, V)                                                                \
    A(Opaque<RouteSSHandler>, m_pHandler, HandlerPointer, 0x80000000)                                        \
    A(Integer, m_method, Method, 0x80000001)                                                                 \
    A(Logical, m_highlightStock, HighlightStock, 0x80000002)                                                 \
    A(Logical, m_highlightWirePath, HighlightWirePath, 0x80000003)

VOXA_CLASS_ID(SelectionIntent)
class SelectionIntent : public UICOMP_selection {
    VOXA_UI_CLASS(SelectionIntent, UICOMP_selection, "Velt::RoutingUI::SelectionIntent", 0x80000004, KindUi,
                  VOXA_ATTRIBUTES_SelectionIntent)
public:
    // Takes ownership of the handler (null allowed) and deletes the one held before. The new
    // handler starts with the component's method and knows the component.
    virtual void SetHandler(RouteSSHandler* handler);
    virtual RouteSSHandler* GetHandler() const { return m_pHandler; }
    // The objects the last gesture selected and deselected, each pair as an SM_alloc array the
    // caller frees (null when empty). A pair whose pointers are null is skipped.
    virtual void AskLastGestureEids(int* selectedCount, tag_t** selected, int* deselectedCount,
                                    tag_t** deselected);
    // True when there is no host selection or it lists nothing.
    virtual bool AskIsEmpty();
    // Every listed object in list order; the array (SM_alloc, the caller's) is written only
    // when the count is above 0.
    virtual void AskAllSelectedEids(int* count, tag_t** objects);
    virtual void ClearSelection();
    virtual void SetRectangularSelection(bool rectangular);
    virtual void DisableStockAndWirePathHighlighting();
    virtual void ResetStockAndWirePathHighlighting();

    void set_default_configuration() override;
    void deactivate() override;
    void reactivate() override;
    void gesture(tag_t object, int code) override;
    void set_mask(int mask) override;

    // The host selection of this component and its own list.
    SEL_selection_p_t Selection() { return SEL_ask_selection_of(this); }
    SEL_list_p_t SelectionList() { return SEL_ask_selection_list(Selection()); }
    // Whether the user gave this component the input focus.
    bool HasFocus() const;

private:
    void implement_init(void* initObject);
    void implement_focus(bool gained);
    void implement_ask_properties(UI::FW::PropertyList& properties);
    void implement_set_property(const UI::FW::Property& property);
    void implement_destroy();
};

} // namespace Velt::RoutingUI
