/*
 * Holds the picks of a selection block and turns gestures into changes to them. m_selected keeps
 * pick order, m_listed tells whether an object is in it, and m_points holds the model point an
 * object was picked at; insert, remove and remove_all keep these in step with the highlighting.
 * gesture works through them, then records what it did in the m_last fields and reports the
 * change, so a handler can ask what was just picked or dropped.
 */
#include "base/ScriptedFailures.hpp"
#include "geom/Display.hpp"
#include "geom/Geometry.hpp"
#include "geom/View.hpp"
#include "part/AssemblyState.hpp"
#include "selection/LinkSelection.hpp"
#include "selection/SelectionState.hpp"
#include "selection/SnapState.hpp"
#include "ui/blocks/BlocksState.hpp"

#include <algorithm>
#include <cstring>

namespace Velt::host {
const OM::HostClassParts kUICOMP_selectionParts =
    PlainBlockParts<UICOMP_selection>(&UICOMP_selection::s_classId);
const OM::HostClassRegistrar registrar{
    {"Velt::UICOMP_selection", "Velt::UICOMP_widget", &kUICOMP_selectionParts},
};
} // namespace Velt::host

namespace Velt {

const char* UICOMP_selection::ComponentTypeIdentifier() const { return "{UICOMP_selection}"; }

// The filter has the first word: a candidate it refuses never reaches the callback. Without a
// callback the filter alone decides.
bool UICOMP_selection::accepts(tag_t candidate) const {
    if (!SEL_test_type_full(&Graphics()->ask_selection()->filter, candidate))
        return false;
    if (!m_callback)
        return true;
    int type = 0;
    Velt::Geom::AskEntityType(candidate, &type, nullptr);
    return m_callback(candidate, type);
}

void UICOMP_selection::insert(tag_t object) {
    // The index keeps a long list's inserts and look-ups from walking it.
    if (object == NULL_TAG || !m_listed.insert(object).second)
        return;
    m_selected.push_back(object);
    DSS_HILT_highlight_object(object);
}

void UICOMP_selection::insert_full_data(tag_t object, const Math::Point3* point) {
    insert(object);
    if (point && object != NULL_TAG) {
        // An object keeps one point at most, the latest. This runs for an object already listed
        // too, so picking it again moves its point.
        std::erase_if(m_points, [object](const auto& p) { return p.first == object; });
        m_points.push_back({object, *point});
    }
}

void UICOMP_selection::remove(tag_t object) {
    if (m_listed.erase(object) == 0)
        return;
    // The index and the list hold the same tags, so once the index had the object, find cannot
    // come back with end(), which erase must not be given.
    m_selected.erase(std::find(m_selected.begin(), m_selected.end(), object));
    host::ForgetRecord(Tag(), object);
    std::erase_if(m_points, [object](const auto& p) { return p.first == object; });
    DSS_HILT_unhighlight_object(object);
}

void UICOMP_selection::remove_all() {
    // As remove does for each, in list order, without walking the list for each.
    const std::vector<tag_t> listed = std::move(m_selected);
    // A moved-from vector is valid but its content is unspecified; clear makes it surely empty.
    m_selected.clear();
    m_listed.clear();
    m_points.clear();
    for (tag_t object : listed) {
        host::ForgetRecord(Tag(), object);
        DSS_HILT_unhighlight_object(object);
    }
}

// On false the caller's point is left as it was: the object has no recorded point, as when it came
// in through plain insert.
bool UICOMP_selection::ask_pick_point(tag_t object, Math::Point3* point) const {
    for (const auto& [o, p] : m_points) {
        if (o == object) {
            *point = p;
            return true;
        }
    }
    return false;
}

// The caller gets an array of its own from SM_alloc, in pick order; an empty list gives a null
// pointer and 0, with nothing allocated.
int UICOMP_selection::flatten(tag_t** objects) const {
    *objects = nullptr;
    if (m_selected.empty())
        return 0;
    *objects = static_cast<tag_t*>(SM_alloc(m_selected.size() * sizeof(tag_t)));
    std::memcpy(*objects, m_selected.data(), m_selected.size() * sizeof(tag_t));
    return static_cast<int>(m_selected.size());
}

bool UICOMP_selection::IsInterpartTag(tag_t object) const {
    if (host::ScriptedEmpty("UICOMP_selection::IsInterpartTag") || object == NULL_TAG)
        return false;
    const tag_t owner = host::OwningPart(object);
    return owner != NULL_TAG && owner != host::WorkPart();
}

tag_t UICOMP_selection::DoInterPartCopy(tag_t object, bool associative) {
    if (host::ScriptedEmpty("UICOMP_selection::DoInterPartCopy") || object == NULL_TAG)
        return NULL_TAG;
    // An object of the work part needs no copy, and one with no owning part cannot be linked; both
    // give NULL_TAG.
    if (const tag_t owner = host::OwningPart(object); owner == NULL_TAG || owner == host::WorkPart())
        return NULL_TAG;
    const tag_t copy = host::CreateLinkedCopy(object, associative);
    if (copy == NULL_TAG)
        return NULL_TAG;
    // The link is noted only once the copy exists, and the copy is returned even if the block has
    // no link manager.
    if (UI::Comp::LinkSelectionManager* links = UI::Comp::GetLinkSelectionManager(this))
        links->AddLink({object, associative, false});
    return copy;
}

void UICOMP_selection::set_toggle_mask(unsigned mask) {
    GIT_set_snap_toggles_mask(ask_git()->ask_selection(), mask);
}

unsigned UICOMP_selection::ask_toggle_mask() const {
    return GIT_ask_snap_toggles_mask(Graphics()->ask_selection());
}

void UICOMP_selection::ask_last(tag_t* object, int* gesture) const {
    if (object)
        *object = m_lastObject;
    if (gesture)
        *gesture = m_lastGesture;
}

void UICOMP_selection::ask_last_selected(std::vector<tag_t>* selected, std::vector<tag_t>* deselected) const {
    if (selected)
        *selected = m_lastSelected;
    if (deselected)
        *deselected = m_lastDeselected;
}

void UICOMP_selection::clear_last() {
    m_lastObject = NULL_TAG;
    m_lastGesture = UIFW_GESTURE_RESET;
    m_lastSelected.clear();
    m_lastDeselected.clear();
}

// The two "several" codes take their tags from m_lastSelected and m_lastDeselected, so these must
// hold the batch before the call; object then serves only as the last object.
void UICOMP_selection::gesture(tag_t object, int code) {
    const QVUI_selection_s* selection = Graphics()->ask_selection();
    std::vector<tag_t> added, removed;
    // A block that snaps onto points takes the point snapped to as its pick.
    if (code == UIFW_GESTURE_SNAP_PICK && m_pointSnapping)
        code = UIFW_GESTURE_OBJECT;
    switch (code) {
    case UIFW_GESTURE_OBJECT:
        // insert never replaces, so a block for one object is emptied first. With many off,
        // picking 8 after 7 leaves just 8.
        if (!m_many)
            remove_all();
        insert(object);
        added = {object};
        break;
    case UIFW_GESTURE_DESELECT:
        remove(object);
        removed = {object};
        break;
    case UIFW_GESTURE_SEVERAL:
        added = m_lastSelected;
        for (tag_t o : added)
            insert(o);
        break;
    case UIFW_GESTURE_DESELECT_SEVERAL:
        removed = m_lastDeselected;
        for (tag_t o : removed)
            remove(o);
        break;
    // Other codes, a snap pick without point snapping among them, change nothing and send no
    // event.
    default:
        return;
    }
    if (code == UIFW_GESTURE_OBJECT) {
        const Math::Point3 model = host::CursorInModel(selection);
        // The object is already listed here, so this adds only its point. A snap pick turned into
        // an object pick above gets one as well.
        insert_full_data(object, &model);
    }
    m_lastObject = object;
    m_lastGesture = code;
    m_lastSelected = added;
    m_lastDeselected = removed;
    // Sent last, so that a handler calling ask_last or ask_last_selected sees this gesture and not
    // the one before.
    changed(this, UIEvent::Changed);
}

void UICOMP_selection::focus(bool gained) { UICOMP_widget::focus(gained); }

void UICOMP_selection::set_property(const UI::FW::Property& property) {
    UICOMP_widget::set_property(property);
    // Each property set is noted by name, in order and with repeats, whether or not the block acts
    // on it below.
    m_settingsMade.push_back(property.privateName.str());
    if (property.privateName != UString("Many"))
        return;
    // "Many" may arrive as a number or a flag: 0 and false mean one object, other numbers mean
    // several. A value of another type leaves the setting alone.
    if (const int* many = std::get_if<int>(&property.value))
        set_many(*many != 0);
    else if (const bool* flag = std::get_if<bool>(&property.value))
        set_many(*flag);
}

int UICOMP_selection::step_status(UICOMP* child) {
    if (!child || child == this) {
        if (!m_selected.empty())
            return UIFW_STEP_STATUS_SATISFIED;
        // Empty, the block stands at the step status its owner gave its selection options.
        if (m_optionsStepStatus != 0)
            return m_optionsStepStatus;
    }
    return UICOMP_widget::step_status(child);
}

void UICOMP_selection::cascade_destroy() {
    // Done before the base class tears the block down, since the records are dropped under this
    // block's tag.
    remove_all();
    UICOMP_widget::cascade_destroy();
}

UICOMP_selection* UICOMP_selectionFactory::Create(bool many, const char* icon, const char* label) {
    auto* selection = host::MakeBlock<UICOMP_selection>("Velt::UICOMP_selection");
    selection->set_many(many);
    if (icon)
        selection->set_icon(icon);
    if (label)
        selection->set_label(label);
    return selection;
}

} // namespace Velt
