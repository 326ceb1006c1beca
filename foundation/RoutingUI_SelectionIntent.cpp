/*
 * Joins a host selection block to a smart-selection handler that the block owns. Focus drives the
 * pair: gaining it hands m_method to the handler, enables the collectors and turns the application
 * view's stock and wire path highlighting off, while losing it reads the method back, disables the
 * collectors and restores the remembered highlighting. deactivate and reactivate make the same
 * switch when the block is suspended and resumed. The handler therefore decides the method while
 * the collectors run on it, and m_method carries it across the gaps.
 */
#include "RoutingUI_SelectionIntent.hpp"

#include "prefs/AppViewSettings.hpp"
#include "ui/UIFW.hpp"

#include <cstring>

namespace Velt::RoutingUI {

namespace {

// The tags of a list made by the host, which the list's walk releases afterwards.
int TakeTags(SEL_list_p_t list, tag_t** array) {
    *array = nullptr;
    const int count = SEL_ask_list_count(list);
    if (count > 0) {
        *array = static_cast<tag_t*>(SM_alloc(sizeof(tag_t) * static_cast<std::size_t>(count)));
        // The array was sized from the count taken before the walk, so the walk ends at whichever
        // runs out first, the list or the array, and cannot write past the end.
        int position = 0, i = 0;
        for (const SEL_selected_object_s* r = SEL_find_next_in_list(list, &position); r && i < count;
             r = SEL_find_next_in_list(list, &position))
            (*array)[i++] = r->object;
    }
    // Runs for an empty list as well, since the list is released here whatever its count.
    SEL_free_list_quietly(list);
    return count;
}

} // namespace

void SelectionIntent::implement_init(void*) {
    set_many(true);
    // The block starts without a handler; the focus and activation methods test for null and leave
    // the collectors alone until SetHandler supplies one.
    SetHandlerPointer(nullptr);
    create_tree(false);
    // The view's settings are remembered here because DisableStockAndWirePathHighlighting
    // overwrites them in the view itself; ResetStockAndWirePathHighlighting later writes these
    // copies back.
    if (const Routing::ApplicationView* view = ROUTE_ask_current_app_view()) {
        SetHighlightStock(ROUTE_ask_app_view_highlight_stock(view));
        SetHighlightWirePath(ROUTE_ask_app_view_highlight_wire_path(view));
    }
}

void SelectionIntent::set_default_configuration() {
    UICOMP_selection::set_default_configuration();
    set_icon("rt_select_path");
    set_title("Select Routing Objects");
}

void SelectionIntent::SetHandler(RouteSSHandler* handler) {
    // Passing the handler already held must return here, since the delete below would otherwise
    // destroy the very object about to be stored.
    if (m_pHandler == handler)
        return;
    delete m_pHandler;
    SetHandlerPointer(handler);
    if (handler) {
        handler->SetCurrentMethodIndex(m_method);
        handler->SetSelectionComp(this);
    }
}

bool SelectionIntent::HasFocus() const { return UIFW_ask_uifw()->ask_focus() == this; }

void SelectionIntent::implement_focus(bool gained) {
    if (!m_pHandler)
        return;
    if (gained) {
        // The kept method goes in before the collectors are enabled, so the handler already has it
        // when the selector starts to use it.
        m_pHandler->SetCurrentMethodIndex(m_method);
        UI_SS_enable_collectors(Selection(), m_pHandler);
        DisableStockAndWirePathHighlighting();
    } else {
        // The handler's method may have changed while it was active; keeping it lets the next gain
        // of focus, or a replacement handler, start from the same one.
        SetMethod(m_pHandler->GetCurrentMethodIndex());
        m_pHandler->SetRemoveIncompleteSelections(false);
        UI_SS_disable_collectors();
        ResetStockAndWirePathHighlighting();
    }
}

void SelectionIntent::deactivate() {
    // The method is read back only while the selector is on. Otherwise m_method is the kept value,
    // possibly set by implement_set_property since, and must not be overwritten.
    if (m_pHandler && UI_SS_is_enabled()) {
        SetMethod(m_pHandler->GetCurrentMethodIndex());
        UI_SS_disable_collectors();
    }
    ResetStockAndWirePathHighlighting();
    UICOMP_selection::deactivate();
}

void SelectionIntent::reactivate() {
    // Only the block with the focus switches the selector back on; one without it waits for
    // implement_focus.
    if (m_pHandler && HasFocus()) {
        m_pHandler->SetCurrentMethodIndex(m_method);
        m_pHandler->SetRemoveIncompleteSelections(false);
        UI_SS_enable_collectors(Selection(), m_pHandler);
        DisableStockAndWirePathHighlighting();
    }
    UICOMP_selection::reactivate();
}

void SelectionIntent::gesture(tag_t object, int code) {
    // When several objects arrive in one gesture, each is put to the handler's filter here, and
    // the refused ones are taken out of the selection before the base class handles the gesture.
    if (code == UIFW_GESTURE_SEVERAL && m_pHandler) {
        int count = 0;
        tag_t* selected = nullptr;
        AskLastGestureEids(&count, &selected, nullptr, nullptr);
        for (int i = 0; i < count; ++i) {
            SEL_selected_object_s record;
            // The filter works on a selection record rather than a tag, so a temporary record is
            // built for each object.
            SEL_initialize_selected_object_full(selected[i], Selection(), &record);
            if (!m_pHandler->FilterSelectionAppl(&record, Selection()))
                remove(selected[i]);
        }
        SM_free(selected);
    }
    UICOMP_selection::gesture(object, code);
}

void SelectionIntent::set_mask(int mask) {
    if (UIFW_git* git = ask_git())
        git->set_mask(mask);
}

void SelectionIntent::AskLastGestureEids(int* selectedCount, tag_t** selected, int* deselectedCount,
                                         tag_t** deselected) {
    if (selectedCount && selected)
        *selectedCount = TakeTags(SEL_ask_selected_objects(Selection()), selected);
    if (deselectedCount && deselected)
        *deselectedCount = TakeTags(SEL_ask_deselected_objects(Selection()), deselected);
}

bool SelectionIntent::AskIsEmpty() {
    SEL_selection_p_t selection = Selection();
    return !selection || SEL_ask_list_count(SEL_ask_selection_list(selection)) == 0;
}

void SelectionIntent::AskAllSelectedEids(int* count, tag_t** objects) {
    // This is the component's live list, not one made for the caller as in TakeTags, so it is
    // walked but not freed.
    SEL_list_p_t list = SelectionList();
    *count = SEL_ask_list_count(list);
    if (*count <= 0)
        return;
    *objects = static_cast<tag_t*>(SM_alloc(sizeof(tag_t) * static_cast<std::size_t>(*count)));
    int position = 0, i = 0;
    for (const SEL_selected_object_s* r = SEL_find_next_in_list(list, &position); r && i < *count;
         r = SEL_find_next_in_list(list, &position))
        (*objects)[i++] = r->object;
}

void SelectionIntent::ClearSelection() {
    secondary_color(false);
    SEL_free_list(SelectionList(), 1);
}

void SelectionIntent::SetRectangularSelection(bool rectangular) { set_many(rectangular); }

// Changes the view's settings but not m_highlightStock or m_highlightWirePath, so calling it twice
// loses nothing and ResetStockAndWirePathHighlighting can still undo it.
void SelectionIntent::DisableStockAndWirePathHighlighting() {
    if (const Routing::ApplicationView* view = ROUTE_ask_current_app_view()) {
        ROUTE_set_app_view_highlight_stock(view, false);
        ROUTE_set_app_view_highlight_wire_path(view, false);
    }
}

void SelectionIntent::ResetStockAndWirePathHighlighting() {
    if (const Routing::ApplicationView* view = ROUTE_ask_current_app_view()) {
        ROUTE_set_app_view_highlight_stock(view, m_highlightStock);
        ROUTE_set_app_view_highlight_wire_path(view, m_highlightWirePath);
    }
}

void SelectionIntent::implement_ask_properties(UI::FW::PropertyList& properties) {
    int method = 0;
    if (m_pHandler) {
        // Read through the handler while it is authoritative; the kept value is void then.
        m_method = 0;
        method = m_pHandler->GetCurrentMethodIndex();
    }
    // An entry of the same name is dropped first, so the list ends up with exactly one SSMethod.
    std::erase_if(properties, [](const UI::FW::Property& p) { return p.privateName == UString("SSMethod"); });
    properties.push_back({UString("SSMethod"), UI::FW::PropertyValue(method)});
}

// The value goes to m_method alone, not to a handler already running; the handler gets it at the
// next gain of focus or reactivation. Other names and value types are ignored.
void SelectionIntent::implement_set_property(const UI::FW::Property& property) {
    if (property.privateName == UString("SSMethod") && std::holds_alternative<int>(property.value))
        m_method = std::get<int>(property.value);
}

void SelectionIntent::implement_destroy() {
    // The collectors were enabled with this handler's pointer, so they must be switched off before
    // the handler is deleted.
    UI_SS_disable_collectors();
    delete m_pHandler;
    // The handler is gone: nothing may reach it through this component any more.
    m_pHandler = nullptr;
    ResetStockAndWirePathHighlighting();
}

} // namespace Velt::RoutingUI
