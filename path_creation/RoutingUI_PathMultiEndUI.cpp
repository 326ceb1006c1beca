/*
 * Runs the end block of a healing path: it decides what may be picked, swaps picked components for
 * their ports, and keeps the Extension value, its handle and the toggles in step with the
 * selection. Control enters through update(), which handles Extension, selection and toggle events
 * in that order and then tells the parent. File-level statics carry the last extension and both
 * toggle states into the next block. With one end the extension rules are those of PathEndUI; the
 * port comparisons here start at two picked objects.
 */
#include "RoutingUI_PathMultiEndUI.hpp"

#include "RoutingUI_Utilities.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "routing/PathEndQueries.hpp"
#include "routing/Route.hpp"
#include "ui/RoutingHighlight.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace Velt::RoutingUI {

namespace {

// The Extension field's event that update() answers by reversing the extension; events 1 and 2 are
// treated as a typed value.
constexpr int kFlipEvent = 3;

// What the last end block showed and chose; the next end block opens with them.
double s_endExtension = 0.0;
// EnableSelection reads this static and not the toggle, so it has to be written before that call.
bool s_allowMultipleEnds = false;
bool s_overrideIndividualExtensions = false;

// A failed type query counts as "not a component", as does the null tag.
bool IsComponent(tag_t object) {
    int type = 0;
    return object != NULL_TAG && RM_ask_entity_type(object, &type) == 0 && type == EntityType::Component;
}

// The ports of a component, in the host's order.
std::vector<tag_t> PortsOf(tag_t component) {
    int count = 0;
    tag_t* ports = nullptr;
    // When the query fails the component simply counts as having no ports.
    if (ROUTE_ask_all_ports_of_comp_or_group(component, &count, &ports) != 0)
        return {};
    // The tags are copied before the host's array is freed, so callers own the result outright.
    std::vector<tag_t> out(ports, ports + count);
    SM_free(ports);
    return out;
}

} // namespace

// Both toggles are created first, because the lines below set the sensitivity of one and the
// block's filters ask the other. The selection's many and rectangle settings and the filter all
// follow the remembered toggle state, so they agree from the start.
void PathMultiEndUI::implement_init(void*) {
    SetAllowMultipleEnds(UICOMP_toggleFactory::Create("Allow Multiple Ends", s_allowMultipleEnds));
    SetOverrideIndividualExtensions(
        UICOMP_toggleFactory::Create("Override Individual Extensions", s_overrideIndividualExtensions));
    m_extension->set_value(s_endExtension, 0);
    VOXA_FULL_ONLY(m_minExtension->set_value(s_endExtension, 0);)
    m_selection->set_tooltip_string("Routing Segment, Port, Edge, or Component");
    m_selection->set_cue("Select end(s) of path");
    m_selection->set_many(s_allowMultipleEnds);
    m_selection->allow_rectangle_select(s_allowMultipleEnds);
    m_overrideIndividualExtension->set_sensitivity(s_allowMultipleEnds);
    SetExtensionReversed(false);
    EnableSelection(m_selection->ask_filter());
    set_title(VOXA_TAG("##50End", "End"));
    set_with_group(true);
}

void PathMultiEndUI::EnableSelection(SEL_filter_s* filter) {
    if (!s_allowMultipleEnds) {
        PathEndUI::EnableSelection(filter);
        return;
    }
    // The filter is reset before the two types are enabled, so that types enabled for a single end
    // do not stay pickable.
    DisableSelection(filter);
    const int types[] = {EntityType::Port, EntityType::Component};
    SEL_enable_rm_types(filter, 2, types);
}

#ifdef VOXA_REDUCED_BUILD
// The start block's filter asks AcceptsPick, which this block overrides.
void PathMultiEndUI::implement_filter(UIFW_git_client*, tag_t, bool*) {}

bool PathMultiEndUI::AcceptsPick(tag_t candidate) {
    // The toggle may not exist yet; the block then judges picks as a single end.
    if (m_allowMultipleEnds && m_allowMultipleEnds->ask_value()) {
        if (IsComponent(candidate))
            return true;
        if (ROUTE_is_port_stock_port(candidate))
            return false;
    }
    return PathEndUI::AcceptsPick(candidate);
}
#else
// Overrides the verdict handed in for two kinds of object only: a component is accepted even if it
// was refused before, a stock port is refused even if it was accepted. For other objects, and
// while a single end is allowed, the incoming verdict stands.
void PathMultiEndUI::implement_filter(UIFW_git_client*, tag_t candidate, bool* accept) {
    if (!accept || !m_allowMultipleEnds || !m_allowMultipleEnds->ask_value())
        return;
    if (IsComponent(candidate))
        *accept = true;
    else if (ROUTE_is_port_stock_port(candidate))
        *accept = false;
}
#endif

std::vector<tag_t> PathMultiEndUI::PickedPorts() {
    std::set<tag_t> ports;
    for (tag_t object : Picked()) {
        if (ROUTE_is_port(object))
            ports.insert(object);
    }
    return {ports.begin(), ports.end()};
}

// With several ends the first port, the one with the lowest tag, gives the reference length and
// the others are compared with it. Picks that are not ports play no part; if there are no ports at
// all, the reference is 0.
double PathMultiEndUI::ComputeDisplayedExtension() {
    const int count = NumberSelected();
    if (count == 0)
        return m_extension->ask_value();
    if (count == 1)
        return PathEndUI::ComputeDisplayedExtension();
    const std::vector<tag_t> ports = PickedPorts();
    const double reference = ports.empty() ? 0.0 : PortLength(ports.front());
    const double tolerance = ROUTE_ask_length_tolerance();
#ifdef VOXA_REDUCED_BUILD
    // A typed value larger than the ports' common length stays.
    const double typed = m_extension->ask_value();
    // Ports of 10 and 12 return the typed value unchanged. Two ports of 10 return 15 for a typed
    // 15, but 10 for a typed 4.
    for (tag_t port : ports) {
        if (std::fabs(PortLength(port) - reference) > tolerance)
            return typed;
    }
    return std::max(typed, reference);
#else
    // Ports of 10 and 12 give 0 and leave the field to the caller, which in update() writes the
    // result into it. Two ports of 10 write 10 here and return what the field then holds.
    for (tag_t port : ports) {
        if (std::fabs(PortLength(port) - reference) > tolerance)
            return 0.0;
    }
    m_extension->set_value(reference, 0);
    return m_extension->ask_value();
#endif
}

#ifndef VOXA_REDUCED_BUILD
void PathMultiEndUI::UpdateMinimumExtension() {
    const int count = NumberSelected();
    if (count == 1) {
        PathEndUI::UpdateMinimumExtension();
        return;
    }
    double shortest = 0.0;
    if (count > 1) {
        const std::vector<tag_t> ports = PickedPorts();
        const double tolerance = ROUTE_ask_length_tolerance();
        for (std::size_t i = 0; i < ports.size(); ++i) {
            const double length = PortLength(ports[i]);
            // The first port sets the start value; a later one replaces it only when shorter by
            // more than the tolerance. With a tolerance of 0.01, lengths 5, 4.995 and 3 keep 5 at
            // the second port and end at 3.
            if (i == 0 || length < shortest - tolerance)
                shortest = length;
        }
    }
    WriteMinimumExtension(shortest);
}
#endif

void PathMultiEndUI::UpdateExtensionHandle(int count, const tag_t* objects) {
    for (int i = 0; i < count; ++i) {
        if (IsInIndividuallyPositionedComponent(ROUTE_get_defining_object(objects[i]))) {
            WarnIndividuallyPositioned();
            break;
        }
    }
    if (count == 1) {
        m_extension->set_handle_visibility(true, true);
        MoveExtensionTo(objects[0]);
    } else {
        // This branch also covers an empty selection, where there is no object to place the handle
        // on.
        m_extension->set_handle_visibility(true, false);
    }
}

void PathMultiEndUI::DropPortsOf(tag_t component) {
    // Goes through the component's full port list, including the terminal, stock and undisplayable
    // ports that ExpandComponents leaves out.
    for (tag_t port : PortsOf(component)) {
        m_selection->remove(port);
        UI_ROUTE_unhighlight_tag(port);
    }
}

bool PathMultiEndUI::ExpandComponents() {
    bool expanded = false;
    // Picked() returns a copy, so removing and inserting objects in the selection does not disturb
    // this loop.
    for (tag_t object : Picked()) {
        if (!IsComponent(object))
            continue;
        expanded = true;
        m_selection->remove(object);
        UI_ROUTE_unhighlight_tag(object);
        for (tag_t port : PortsOf(object)) {
            // Terminal, stock and undisplayable ports cannot serve as ends. A component with four
            // ports, one terminal and one stock, is replaced by the other two if they are
            // displayable; one without usable ports just disappears from the selection.
            if (ROUTE_is_port_terminal(port) || ROUTE_is_port_stock_port(port) ||
                !ROUTE_is_port_displayable(port))
                continue;
            m_selection->insert(port);
            UI_ROUTE_highlight_tags(1, &port);
        }
    }
    VOXA_FULL_ONLY(if (expanded) SetExtensionSource(kFollowPort);)
    return expanded;
}

OM::UpdateResult PathMultiEndUI::update() {
    // The event handling sits in a lambda so that the early return after a deselection still
    // reaches the parent notification below.
    const OM::UpdateResult own = [&] {
        OM::UpdateResult result(0);
        if (const int event = ask_event(m_extension); event != 0) {
            if (event == kFlipEvent) {
                SetExtensionReversed(!GetExtensionReversed());
                VOXA_FULL_ONLY(SetExtensionSource(kFollowPort);)
            } else if (event == 1 || event == 2) {
                // Typing a value means it should hold for the ends, so the override toggle is
                // switched on and remembered along with it.
                m_overrideIndividualExtension->set_value(true);
                s_overrideIndividualExtensions = true;
                VOXA_FULL_ONLY(SetExtensionSource(kTyped);)
            }
            VOXA_FULL_ONLY(UpdateMinimumExtension();)
            m_extension->set_value(ComputeDisplayedExtension(), 0);
            // Stored after the displayed value is worked out, so the next block opens with what
            // the field shows and not with the raw input.
            s_endExtension = m_extension->ask_value();
            result = OM::UpdateResult(1);
        }
        if (ask_event(m_selection) != 0) {
            ReleaseExtensionFocus();
            tag_t last = NULL_TAG;
            int gesture = 0;
            m_selection->ask_last(&last, &gesture);
            const std::vector<tag_t> picked = Picked();
            m_extension->set_sensitivity(!picked.empty());
            if (gesture == UIFW_GESTURE_DESELECT || gesture == UIFW_GESTURE_DESELECT_SEVERAL) {
                // A single deselection reports its object through ask_last; for several, the list
                // is asked for separately.
                std::vector<tag_t> deselected{last};
                if (gesture == UIFW_GESTURE_DESELECT_SEVERAL)
                    m_selection->ask_last_selected(nullptr, &deselected);
                for (tag_t object : deselected) {
                    UI_ROUTE_unhighlight_tag(object);
                    if (IsComponent(object))
                        DropPortsOf(object);
                }
                UpdateExtensionHandle(static_cast<int>(picked.size()), picked.data());
                VOXA_FULL_ONLY(UpdateMinimumExtension();)
                return OM::UpdateResult(0);
            }
            const bool anyComponent = std::any_of(picked.begin(), picked.end(), IsComponent);
            if (anyComponent && ExpandComponents()) {
                // The selection is read again because the earlier list still names the components
                // that were just replaced.
                const std::vector<tag_t> now = Picked();
                UpdateExtensionHandle(static_cast<int>(now.size()), now.data());
            } else {
                UpdateExtensionHandle(static_cast<int>(picked.size()), picked.data());
            }
            VOXA_FULL_ONLY(UpdateMinimumExtension();)
            m_extension->set_value(ComputeDisplayedExtension(), 0);
            result = OM::UpdateResult(1);
        }
        if (ask_event(m_allowMultipleEnds) != 0) {
            const std::vector<tag_t> before = Picked();
            s_allowMultipleEnds = m_allowMultipleEnds->ask_value();
            // Several ends cannot stay once only one is allowed, and no one of them is preferred,
            // so all go; a single pick is kept.
            if (!s_allowMultipleEnds && before.size() > 1)
                m_selection->remove_all();
            EnableSelection(m_selection->ask_filter());
            m_selection->set_many(s_allowMultipleEnds);
            m_overrideIndividualExtension->set_sensitivity(s_allowMultipleEnds);
            UpdateExtensionHandle(static_cast<int>(before.size()), before.data());
            result = OM::UpdateResult(1);
        }
        if (ask_event(m_overrideIndividualExtension) != 0) {
            s_overrideIndividualExtensions = m_overrideIndividualExtension->ask_value();
            VOXA_FULL_ONLY(UpdateMinimumExtension();)
            m_extension->set_value(ComputeDisplayedExtension(), 0);
            result = OM::UpdateResult(1);
        }
        return result;
    }();
    // Heal Path previews again after every change of its ends and settings.
    if (ask_parent())
        changed(this, 2);
    return own;
}

void PathMultiEndUI::dialog_post_constructor() { VOXA_FULL_ONLY(ReleaseUnusedLinks();) }

#ifdef VOXA_REDUCED_BUILD
PathMultiEndUI* PathMultiEndUIFactory::Create() {
    return Glue::CreateWithFactory<PathMultiEndUI>(PathMultiEndUIClassId);
}
#endif

} // namespace Velt::RoutingUI
