// What a scripted user does to the blocks of a live dialog: the framework's side of typed values,
// choices, picks, snaps, drags, focus changes and popup menus.
#include "control/hostsim.hpp"

#include "geom/View.hpp"
#include "ui/Focus.hpp"
#include "ui/UIFW.hpp"
#include "ui/UIState.hpp"
#include "ui/blocks/BlocksState.hpp"
#include "ui/blocks/ColorPicker.hpp"
#include "ui/blocks/MultilineString.hpp"

#include <algorithm>
#include <cmath>

namespace hostsim {

using namespace Velt;
using host::BlockAccess;

namespace {

// The class name can be null, and a std::string must not be built from a null pointer, hence the
// fallback text.
std::string nameOf(const UICOMP& block) {
    const char* name = OM_ask_class_name(block.ClassId());
    return name ? name : "a block";
}

// Narrows a block to the type a gesture needs. A mismatch is a mistake in the script, so it throws
// a ScriptError that joins the block's name and the wanted kind, for example "... is not a
// toggle".
template <class T> T& as(UICOMP& block, const char* what) {
    auto* typed = dynamic_cast<T*>(&block);
    if (!typed)
        throw ScriptError(nameOf(block) + " is not " + what);
    return *typed;
}

// A user reaches only a block that is shown and sensitive, inside shown and sensitive owners.
void requireUsable(const UICOMP& block) {
    // The walk starts at the block itself and ends above the topmost owner. The error names the
    // block the script addressed, even when it is an owner that is hidden.
    for (const UICOMP* b = &block; b; b = b->ask_parent()) {
        if (!b->ask_visibility() || !b->ask_sensitivity())
            throw ScriptError(nameOf(block) + " is hidden or insensitive");
    }
}

// The last step of most value gestures here. They check the type and usability, write the value
// and then report, so whoever is notified finds the new value already in the block.
void report(UICOMP& block, int event) { host::NotifyChanged(block, event); }

// The block that takes graphics gestures: a smart point block passes them to its anchor.
UICOMP& graphicsTarget(UICOMP& block) {
    // A smart block without an anchor falls through and is returned itself.
    if (auto* smart = dynamic_cast<UICOMP_smartcs*>(&block); smart && smart->GetAnchor())
        return *smart->GetAnchor();
    return block;
}

UIFW_git& gitOf(UICOMP& block) {
    UIFW_git* git = block.ask_git();
    if (!git)
        throw ScriptError(nameOf(block) + " takes no graphics input");
    return *git;
}

// The record through which the block's gesture goes, which then names the block.
UIFW_git& deliverThrough(UIFW_git& git, UICOMP& block) {
    // The record and the block need not belong together: setDragState passes the record of the
    // graphics target but names the outer block as client.
    git.ask_selection()->client = &block;
    return git;
}

// The cursor over a model position, in the work view.
void placeCursor(UICOMP& block, int code, const Math::Point3& at, tag_t object) {
    // Fills in the gesture record but delivers nothing; dispatch does that afterwards. The model
    // point is converted to view coordinates and its depth dropped, so a view position of (3, 4,
    // 7) is recorded as (3, 4, 0).
    const tag_t view = Geom::WorkView();
    Math::Point3 cursor = Geom::ViewOf(view).ToView(at);
    cursor.z = 0.0;
    BlockAccess::SetGesture(deliverThrough(gitOf(block), block), code, cursor, view, object);
}

bool passesFilters(UICOMP& block, tag_t candidate) {
    // A dimension's filter is prepared first, because the type test below reads the filter held in
    // the block's selection record.
    if (auto* dimension = dynamic_cast<UICOMP_dim*>(&block))
        BlockAccess::PrepareFilter(*dimension);
    bool accept = true;
    if (auto* selection = dynamic_cast<UICOMP_selection*>(&block))
        accept = selection->accepts(candidate);
    else
        accept = SEL_test_type_full(&gitOf(block).ask_selection()->filter, candidate);
    // The block's own filter callback runs only for a candidate that passed the built-in test. It
    // gets the verdict by pointer, so it can still turn an acceptance into a refusal.
    if (accept)
        block.filter(&block, candidate, &accept);
    return accept;
}

bool passesSnapFilter(UICOMP& block, tag_t candidate) {
    // Starts as accepted, so a snap filter that writes no answer lets the candidate through.
    bool accept = true;
    block.snap_filter(&block, candidate, &accept);
    return accept;
}

// Hands the gesture to the block as its concrete type. Position and view are not passed on, so
// placeCursor must have filled the record first. A point block is given just the code, while the
// other kinds also get the object.
void dispatch(UICOMP& block, tag_t object, int code) {
    if (auto* point = dynamic_cast<UICOMP_point*>(&block))
        point->gesture(code);
    else if (auto* selection = dynamic_cast<UICOMP_selection*>(&block))
        selection->gesture(object, code);
    else if (auto* dimension = dynamic_cast<UICOMP_dim*>(&block))
        dimension->gesture(object, code);
    else if (auto* vector = dynamic_cast<UICOMP_vector*>(&block))
        vector->gesture(object, code);
    else
        throw ScriptError(nameOf(block) + " takes no gestures");
}

} // namespace

void Dialog::choose(int option, int event) const {
    auto& list = as<UICOMP_enum>(*m_component, "an enumeration");
    requireUsable(list);
    // Availability is checked before the value is set, so a refused option leaves the list
    // unchanged and reports nothing.
    if (!list.is_option_available(option))
        throw ScriptError("option " + std::to_string(option) + " of " + nameOf(list) + " is not available");
    list.set_value(option);
    report(list, event);
}

void Dialog::toggle(bool value, int event) const {
    auto& toggle = as<UICOMP_toggle>(*m_component, "a toggle");
    requireUsable(toggle);
    toggle.set_value(value);
    report(toggle, event);
}

void Dialog::chooseColor(int color, int event) const {
    auto& picker = as<Velt::UI::Comp::ColorPicker>(*m_component, "a colour block");
    requireUsable(picker);
    // set_value answers false for a colour it does not take, which is treated as an error in the
    // script.
    if (!picker.set_value(color))
        throw ScriptError("colour " + std::to_string(color) + " is not in the palette");
    report(picker, event);
}

// Types a number into a dimension, an integer block or a real block. False means the block refused
// the value, in which case no change is reported; a wrong kind of block throws instead.
bool Dialog::type(double value, int event) const {
    requireUsable(*m_component);
    if (auto* dimension = dynamic_cast<UICOMP_dim*>(m_component)) {
        if (!dimension->set_value(value, event))
            return false;
        // The change is reported on the dimension's inner value block, not on the dimension
        // itself.
        report(*dimension->ask_value_block(), event);
        return true;
    }
    if (auto* whole = dynamic_cast<UICOMP_integer*>(m_component)) {
        // A fraction such as 2.5 is a script error and throws, while a whole number outside the
        // block's range is an ordinary refusal and answers false. The order matters, since the
        // cast below would silently cut 2.5 to 2.
        if (value != std::floor(value))
            throw ScriptError(nameOf(*whole) + " takes whole numbers only");
        if (!whole->ask_in_range(static_cast<int>(value)))
            return false;
        whole->set_value(static_cast<int>(value));
        report(*whole, event);
        return true;
    }
    auto& field = as<UICOMP_double>(*m_component, "a real value or a dimension");
    if (!field.set_value(value, event))
        return false;
    report(field, event);
    return true;
}

void Dialog::typeText(const std::string& text, int event) const {
    auto& field = as<UICOMP_string>(*m_component, "a text block");
    requireUsable(field);
    if (!field.GetReadWrite())
        throw ScriptError(nameOf(field) + " takes no typed text");
    field.set_value(text);
    // Validation follows the new text and precedes the report, so the listener is told after the
    // text has been validated.
    BlockAccess::Validate(field);
    report(field, event);
}

void Dialog::typeLines(const std::vector<std::string>& lines, bool committed, int event) const {
    auto& field = as<UICOMP_multiline_string>(*m_component, "a multi-line text block");
    requireUsable(field);
    std::vector<UString> typed(lines.begin(), lines.end());
    // Lines still being typed go in through BlockAccess::Type and are not reported, so event has
    // no effect here. Committed lines are set as the value and reported.
    if (!committed) {
        BlockAccess::Type(field, std::move(typed));
        return;
    }
    field.SetValue(typed);
    report(field, event);
}

void Dialog::chooseText(const std::string& text, int event) const {
    auto& field = as<UICOMP_string>(*m_component, "a text block");
    requireUsable(field);
    const UICOMP_string_entries* entries = field.ask_entries();
    const auto& offered = entries->ask_entries();
    // The text must be offered by an enabled entry list. This check also guarantees that the
    // search below finds an entry.
    if (!entries->ask_enabled() ||
        std::none_of(offered.begin(), offered.end(), [&](const UString& e) { return e.str() == text; }))
        throw ScriptError(nameOf(field) + " does not offer " + text);
    field.set_value(text);
    // The index is that of the first match: with entries A, B, B, choosing B gives index 1. Text
    // and index are both set before the report so that they agree when the listener reads them.
    const auto chosen =
        std::find_if(offered.begin(), offered.end(), [&](const UString& e) { return e.str() == text; });
    field.set_entry_index(static_cast<int>(chosen - offered.begin()));
    report(field, event);
}

void Dialog::typePoint(const Math::Point3& position, int event) const {
    // For a smart point block the point is typed into its anchor, and the anchor is also the block
    // that gets reported.
    auto& point = as<UICOMP_point>(graphicsTarget(*m_component), "a point block");
    requireUsable(point);
    point.set_point(position);
    report(point, event);
}

void Dialog::typeVector(const Math::Point3& origin, const Math::Vector3& direction, int event) const {
    auto& vector = as<UICOMP_vector>(*m_component, "a vector block");
    requireUsable(vector);
    vector.set_vector(origin, direction);
    report(vector, event);
}

void Dialog::lock(bool locked) const {
    requireUsable(*m_component);
    bool lockable = false;
    // Refuses both when the property cannot be read and when it reads false. Locking sets a
    // property and sends no change report.
    if (!UI::FW::AskLogicalProperty(m_component, "UserLockable", &lockable) || !lockable)
        throw ScriptError(nameOf(*m_component) + " cannot be locked");
    UI::FW::SetLogicalProperty(m_component, "UserLocked", locked);
}

void Dialog::press() const {
    auto& button = as<UICOMP_button>(*m_component, "a button");
    requireUsable(button);
    BlockAccess::Press(button);
    // A button has no value to pass on, so the press is reported with the fixed event 2.
    report(button, 2);
}

void Dialog::flip(int event) const {
    if (auto* dimension = dynamic_cast<UICOMP_linear_dim*>(m_component)) {
        requireUsable(*dimension);
        if (!dimension->ask_allow_flip())
            throw ScriptError(nameOf(*dimension) + " cannot be flipped");
        // Flipping a linear dimension negates its orientation, so 1 becomes -1 and a second flip
        // restores it. The report goes to the value block with the fixed event 3; the event
        // argument counts only for a direction block.
        dimension->set_orientation(-dimension->ask_orientation());
        report(*dimension->ask_value_block(), 3);
        return;
    }
    auto& direction = as<UICOMP_direction>(*m_component, "a direction block");
    requireUsable(direction);
    direction.flip();
    report(direction, event);
}

void Dialog::moveCursor(const Math::Point3& at) const {
    UICOMP& block = graphicsTarget(*m_component);
    requireUsable(block);
    // Motion names no object, neither in the record nor in the dispatch.
    placeCursor(block, UIFW_GESTURE_MOTION, at, NULL_TAG);
    dispatch(block, NULL_TAG, UIFW_GESTURE_MOTION);
    // The rubber band is run after the block has handled the motion and from the same selection
    // record, so it reflects what the block just set up.
    host::RunRubberBand(gitOf(block).ask_selection());
}

bool Dialog::snapCursor(const Math::Point3& at, int snapType, tag_t object, tag_t second) const {
    UICOMP& block = graphicsTarget(*m_component);
    requireUsable(block);
    // Every filter judges the object as part of this gesture, so it sees its code.
    placeCursor(block, UIFW_GESTURE_SNAP_MOTION, at, NULL_TAG);
    // A refused snap is not lost: the cursor still moves to the same place as plain motion, which
    // also runs the rubber band. False tells the script that no snap took place.
    if (!passesSnapFilter(block, object)) {
        moveCursor(at);
        return false;
    }
    // The snap data goes into the record after the filter has agreed and before the dispatch,
    // since the block gets no more than the gesture code and object as arguments.
    BlockAccess::SetSnap(gitOf(block), snapType, object, second);
    dispatch(block, NULL_TAG, UIFW_GESTURE_SNAP_MOTION);
    return true;
}

void Dialog::pickScreen(const Math::Point3& at) const {
    UICOMP& block = graphicsTarget(*m_component);
    requireUsable(block);
    // A screen pick has no candidate object, so no filter is asked.
    placeCursor(block, UIFW_GESTURE_SCREEN_POSITION, at, NULL_TAG);
    dispatch(block, NULL_TAG, UIFW_GESTURE_SCREEN_POSITION);
}

bool Dialog::pick(tag_t object, const Math::Point3& at) const {
    UICOMP& block = graphicsTarget(*m_component);
    requireUsable(block);
    // The object is placed in the record before the filters run, so a filter that looks at the
    // gesture finds its candidate there. If it is refused, nothing is dispatched.
    placeCursor(block, UIFW_GESTURE_OBJECT, at, object);
    if (!passesFilters(block, object))
        return false;
    dispatch(block, object, UIFW_GESTURE_OBJECT);
    return true;
}

bool Dialog::pickFrom(tag_t object, const Math::Point3& at) const {
    // Addresses the dimension itself and ends in set_from instead of a gesture, yet the candidate
    // passes the same filters as in pick.
    auto& dimension = as<UICOMP_dim>(*m_component, "a dimension");
    requireUsable(dimension);
    placeCursor(dimension, UIFW_GESTURE_OBJECT, at, object);
    if (!passesFilters(dimension, object))
        return false;
    dimension.set_from(object);
    return true;
}

bool Dialog::pickSnapped(const Math::Point3& at, int snapType, tag_t object, tag_t second) const {
    UICOMP& block = graphicsTarget(*m_component);
    requireUsable(block);
    placeCursor(block, UIFW_GESTURE_SNAP_PICK, at, object);
    // When the snap filter refuses, the click still counts as a screen pick at the same position,
    // so the block may change even though the answer is false.
    if (!passesSnapFilter(block, object)) {
        pickScreen(at);
        return false;
    }
    BlockAccess::SetSnap(gitOf(block), snapType, object, second);
    dispatch(block, object, UIFW_GESTURE_SNAP_PICK);
    return true;
}

int Dialog::pickSeveral(const std::vector<tag_t>& objects) const {
    auto& selection = as<UICOMP_selection>(*m_component, "a selection block");
    requireUsable(selection);
    // Placed first without an object, so that the filters already see the gesture code for several
    // objects while they judge the candidates.
    placeCursor(selection, UIFW_GESTURE_SEVERAL, {}, NULL_TAG);
    std::vector<tag_t> accepted;
    for (tag_t object : objects) {
        if (passesFilters(selection, object))
            accepted.push_back(object);
    }
    // Nothing is delivered when every candidate was refused. This also keeps accepted.back() below
    // from being called on an empty vector.
    if (accepted.empty())
        return 0;
    BlockAccess::SetPending(selection, accepted, {});
    // Placed again, now naming the last accepted object. For objects 11, 12 and 13 with 12
    // refused, the pending list is 11 and 13, the gesture carries 13 and the answer is 2.
    placeCursor(selection, UIFW_GESTURE_SEVERAL, {}, accepted.back());
    selection.gesture(accepted.back(), UIFW_GESTURE_SEVERAL);
    return static_cast<int>(accepted.size());
}

// Clicks wherever the focus is. It answers null when no block has the focus or its graphics target
// has no graphics record; otherwise it returns the focused block, not the anchor that may have
// taken the pick. A hidden or insensitive target still throws in pickScreen.
UICOMP* Framework::clickGraphics(const Math::Point3& at) {
    UICOMP* focused = UIFW_ask_uifw()->ask_focus();
    if (!focused || !graphicsTarget(*focused).ask_git())
        return nullptr;
    Dialog(*focused).pickScreen(at);
    return focused;
}

void Dialog::deselect(tag_t object) const {
    UICOMP& block = graphicsTarget(*m_component);
    requireUsable(block);
    // A selection block also needs the removed object in its pending list; other blocks learn of
    // it from the record and the gesture alone.
    if (auto* selection = dynamic_cast<UICOMP_selection*>(&block))
        BlockAccess::SetPending(*selection, {}, {object});
    placeCursor(block, UIFW_GESTURE_DESELECT, {}, object);
    dispatch(block, object, UIFW_GESTURE_DESELECT);
}

void Dialog::deselectSeveral(const std::vector<tag_t>& objects) const {
    auto& selection = as<UICOMP_selection>(*m_component, "a selection block");
    requireUsable(selection);
    // An empty list ends here, as objects.back() below needs at least one element. The objects are
    // not filtered, unlike in pickSeveral.
    if (objects.empty())
        return;
    BlockAccess::SetPending(selection, {}, objects);
    placeCursor(selection, UIFW_GESTURE_DESELECT_SEVERAL, {}, objects.back());
    selection.gesture(objects.back(), UIFW_GESTURE_DESELECT_SEVERAL);
}

void Dialog::drag(int moveType, int handle, const Math::Point3& origin, int event) const {
    // Without a matrix given, the current one is passed on, so the drag changes the origin and
    // keeps the orientation.
    const Math::Matrix3 matrix = as<UICOMP_manip>(*m_component, "a manipulator").ask_matrix();
    drag(moveType, handle, origin, matrix, event);
}

void Dialog::drag(int moveType, int handle, const Math::Point3& origin, const Math::Matrix3& matrix,
                  int event) const {
    auto& manip = as<UICOMP_manip>(*m_component, "a manipulator");
    requireUsable(manip);
    // The move type, handle and dragging flag are set before the origin and matrix, so they are in
    // place by the time the change is reported. Dragging is true for the drag and snapped move
    // types and false for any other.
    BlockAccess::SetManipMove(manip, moveType, handle);
    BlockAccess::SetDragging(deliverThrough(gitOf(manip), manip),
                             moveType == UICOMP_MANIP_MOVE_DRAG || moveType == UICOMP_MANIP_MOVE_SNAPPED);
    manip.set_origin(origin);
    manip.set_matrix(matrix);
    report(manip, event);
}

bool Dialog::dragValue(double value) const {
    auto& dimension = as<UICOMP_dim>(*m_component, "a dimension");
    requireUsable(dimension);
    deliverThrough(gitOf(dimension), dimension);
    // A refused value ends the drag with false and no report. Both the setting and the report use
    // event 1, as in dragHandle.
    if (!dimension.set_value(value, 1))
        return false;
    report(*dimension.ask_value_block(), 1);
    return true;
}

namespace {
// The point handle a block made for itself (its owner), if it holds one.
UIFW_point_handle* ownPointHandle(const UICOMP& block) {
    // The link runs from handle to owner, so the handle is found by searching the live objects.
    // The first one owned by this block is taken.
    for (OM::Object* object : OM::LiveObjects())
        if (auto* handle = dynamic_cast<UIFW_point_handle*>(object); handle && handle->ask_owner() == &block)
            return handle;
    return nullptr;
}
} // namespace

bool Dialog::dragHandle(const Math::Point3& position) const {
    UICOMP& target = graphicsTarget(*m_component);
    if (!dynamic_cast<UICOMP_point*>(&target)) {
        // A block with a handle of its own: the handle's interpreter reads the drag into its
        // observer, the handle moves, and the block's owner judges the move.
        UIFW_point_handle* own = ownPointHandle(target);
        if (!own || !own->ask_visibility())
            throw ScriptError(nameOf(target) + " shows no point handle");
        requireUsable(target);
        // The graphics record is optional on this path, unlike in the point block path below,
        // where gitOf throws when there is none.
        if (UIFW_git* git = target.ask_git())
            deliverThrough(*git, target);
        if (const UIFW_free_interpreter* interpreter = own->ask_interpreter())
            interpreter->interpret(position);
        own->set_position(position);
        report(target, 1);
        return true;
    }
    auto& point = as<UICOMP_point>(target, "a point block");
    UIFW_point_handle* handle = point.ask_handle();
    if (!handle || !handle->ask_visibility())
        throw ScriptError(nameOf(point) + " shows no point handle");
    deliverThrough(gitOf(point), point);
    const double values[3] = {position.x, position.y, position.z};
    // The handle's observer is offered the three coordinates first. If it refuses, the handle
    // stays where it was and nothing is reported.
    if (!BlockAccess::ObserverOf(*handle)->offer(&point, values, 3, 1))
        return false;
    handle->set_position(position);
    report(point, 1);
    return true;
}

void Dialog::focus(bool gained) const {
    UIFW_uifw* framework = UIFW_ask_uifw();
    // Losing the focus clears it only when this block holds it, so focus that has since gone to
    // another block stays there. The notifications below are sent in either case.
    if (gained)
        host::MoveFocus(m_component);
    else if (framework->ask_focus() == m_component)
        host::MoveFocus(nullptr);
    // As the host's framework does when the user moves the focus, the block and then each of its
    // owners hear of it.
    for (UICOMP* notified = m_component; notified; notified = notified->ask_parent())
        notified->focus_notify(m_component, gained);
}

// Notifies this block alone; the framework's focus and the block's owners are not touched.
void Dialog::keyboardFocus(bool gained) const { m_component->keyboard_focus_notify(m_component, gained); }

void Dialog::setDialogFocus(bool held) const {
    auto& without = host::ui().dialogsWithoutFocus;
    const UICOMP* dialog = m_component->ask_dialog();
    // The dialog is removed before it may be added again, so repeated calls with held false leave
    // it in the list once.
    std::erase(without, dialog);
    if (!held)
        without.push_back(dialog);
}

void Dialog::setPreviewOption(int which, bool on) const {
    UICOMP* dialog = m_component->ask_dialog();
    auto& preview = as<UICOMP_preview>(*dialog->ask_preview_block(), "a preview block");
    requireUsable(preview);
    // Options are numbered from 1 to 3, so 0 is refused.
    if (which < 1 || which > 3)
        throw ScriptError("the preview block has no option " + std::to_string(which));
    preview.set_option(which, on);
    // Tells the dialog directly instead of going through report, after the option has been set.
    dialog->changed(&preview, 2);
}

void Dialog::chooseType(int type) const {
    UICOMP* dialog = m_component->ask_dialog();
    // The cast yields null both for a dialog without a types block and for one of another kind,
    // and both end in the same error.
    auto* types = dynamic_cast<UICOMP_enum*>(dialog->ask_types_block());
    if (!types)
        throw ScriptError("the dialog offers no type choice");
    // The type must be accepted before the dialog hears of it, so type_changed runs with the types
    // block already up to date.
    if (!types->set_value(type))
        throw ScriptError("the dialog has no type " + std::to_string(type));
    dialog->type_changed(type);
}

void Dialog::suspend() const { m_component->ask_dialog()->deactivate(); }

void Dialog::resume() const { m_component->ask_dialog()->reactivate(); }

std::vector<DYN_POP_item_s> Dialog::popupItems() const {
    // The block is asked for a count, then fills an array of that size and says how many entries
    // it wrote. A negative count is treated as 0.
    const int count = std::max(0, m_component->ask_num_popup_items());
    std::vector<DYN_POP_item_s> items(static_cast<std::size_t>(count));
    const int filled = m_component->ask_popup_items(items.data());
    // The number filled is held between 0 and count, so the result covers just the array: with a
    // count of 5, a reply of 3 gives three items and a reply of -1 gives none.
    items.resize(static_cast<std::size_t>(std::clamp(filled, 0, count)));
    return items;
}

void Dialog::popup(int index) const {
    // The menu is filled anew for this choice, so the index refers to the items as they are now,
    // not to an earlier popupItems result.
    const std::vector<DYN_POP_item_s> items = popupItems();
    if (index < 0 || static_cast<std::size_t>(index) >= items.size())
        throw ScriptError("the popup of " + nameOf(*m_component) + " has no item " + std::to_string(index));
    const DYN_POP_item_s& item = items[static_cast<std::size_t>(index)];
    if (item.flags & DYN_POP_UNAVAILABLE)
        throw ScriptError("popup item " + std::to_string(index) + " is unavailable");
    // An item without a callback can be chosen and does nothing.
    if (item.callback)
        item.callback(item.value, item.clientData);
}

std::vector<UIFW_dialog_item_s> Dialog::dialogItems() const {
    const int count = std::max(0, m_component->ask_num_dialog_items());
    std::vector<UIFW_dialog_item_s> items(static_cast<std::size_t>(count));
    // Unlike popupItems, this does not use a filled count: the result has as many entries as the
    // block announced, and those it leaves unwritten stay zeroed.
    m_component->ask_dialog_items(items.data());
    return items;
}

void Dialog::setDragState(bool dragging) const {
    // The handle dragged is the block's own; its gestures go through its target's record.
    BlockAccess::SetDragging(deliverThrough(gitOf(graphicsTarget(*m_component)), *m_component), dragging);
}

// Only writes the type into the target's record; no gesture is delivered.
void Dialog::setPickType(int type) const { gitOf(graphicsTarget(*m_component)).ask_selection()->type = type; }

void Dialog::dropExpressionObserver() const {
    BlockAccess::DropExpressionObserver(as<UICOMP_dim>(*m_component, "a dimension"));
}

// --- Lists ----------------------------------------------------------------------------

namespace {

UICOMP_list& usableList(UICOMP& block) {
    auto& list = as<UICOMP_list>(block, "a list");
    requireUsable(list);
    return list;
}

void requireRow(const UICOMP_list& list, int row) {
    // Rows count from 0, so a list of 3 rows accepts 0 to 2.
    if (row < 0 || row >= list.GetSize())
        throw ScriptError("the list " + nameOf(list) + " has no row " + std::to_string(row));
}

// The block of the row the popup is raised over.
UICOMP& popupTarget(UICOMP_list& list, int row, const std::string& part) {
    requireRow(list, row);
    UICOMP* item = list.GetItem(row);
    if (!item)
        throw ScriptError("row " + std::to_string(row) + " of the list is empty");
    // With no part named, the popup belongs to the row's first child, or to the row itself if it
    // has no children.
    if (part.empty()) {
        const std::vector<UICOMP*> children = item->ask_children();
        return children.empty() ? *item : *children.front();
    }
    Dialog at(*item);
    // Walks a dotted path one child at a time. For "a.b" the first pass takes "a" and moves from
    // to 2, the second finds no dot, takes "b" and moves from to 4, past the size of 3, which ends
    // the loop. The min turns "not found" into the end of the text.
    for (std::size_t from = 0; from <= part.size();) {
        const std::size_t dot = std::min(part.find('.', from), part.size());
        at = at.child(part.substr(from, dot - from).c_str());
        from = dot + 1;
    }
    return at.component();
}

// The framework names the item the popup is raised over while the menu is filled and chosen.
struct PopupOver {
    // The item stays named for as long as this object lives. Clearing it in the destructor also
    // covers a ScriptError thrown while the menu is used.
    explicit PopupOver(UICOMP& block) { host::ui().popupItem = UIFW_ask_uifw()->ask_item_id(&block); }
    ~PopupOver() { host::ui().popupItem = 0; }
};

} // namespace

void Dialog::selectRow(int row) const {
    auto& list = usableList(*m_component);
    requireRow(list, row);
    UICOMP* item = list.GetItem(row);
    // An empty row becomes current with a null item, and the focus then stays where it is.
    list.SetCurrentItem(item);
    if (item)
        UIFW_ask_uifw()->set_focus(item);
}

UICOMP* Dialog::addRow() const {
    auto& list = usableList(*m_component);
    if (!list.GetAddButtonVisible())
        throw ScriptError("the list " + nameOf(list) + " shows no Add button");
    // The list makes the row itself; no row at all is an error, since the script pressed a visible
    // Add button.
    UICOMP* item = list.InitiateCreation();
    if (!item)
        throw ScriptError("the list " + nameOf(list) + " made no row");
    // The position is read after the creation, so the report carries the place the list really
    // gave the new row.
    BlockAccess::ReportListChange(list, item, list.GetItemPosition(item), 2);
    return item;
}

bool Dialog::deleteRow(int row) const {
    auto& list = usableList(*m_component);
    requireRow(list, row);
    if (!list.DeleteItem(row))
        return false;
    // The item is gone by now, so the report carries null and the row number it used to have.
    BlockAccess::ReportListChange(list, nullptr, row, 2);
    return true;
}

std::vector<DYN_POP_item_s> Dialog::rowPopupItems(int row, const std::string& part) const {
    auto& list = usableList(*m_component);
    // Must be a named local: it has to outlive the popupItems call below, which asks the list for
    // the items while the row's block is named as the one under the popup.
    PopupOver over(popupTarget(list, row, part));
    return popupItems();
}

void Dialog::rowPopup(int row, int index, const std::string& part) const {
    auto& list = usableList(*m_component);
    // Stays alive through both the filling of the menu and the chosen callback, as popup does the
    // two in turn.
    PopupOver over(popupTarget(list, row, part));
    popup(index);
}

// --- List boxes -------------------------------------------------------------------------

void Dialog::selectLine(int line, bool selected, int event) const {
    auto& listBox = as<UICOMP_list_box>(*m_component, "a list box");
    requireUsable(listBox);
    // The range is checked against the current items, so an empty list box refuses any line.
    if (line < 0 || line >= static_cast<int>(listBox.GetListItems().size()))
        throw ScriptError("the list box " + nameOf(listBox) + " has no line " + std::to_string(line));
    BlockAccess::SelectLine(listBox, line, selected);
    report(listBox, event);
}

bool Dialog::deleteLines() const {
    auto& listBox = as<UICOMP_list_box>(*m_component, "a list box");
    requireUsable(listBox);
    // A missing button means the script asks for something a user could not do, so it throws. A
    // press that has no effect answers false without a report.
    if (!listBox.HasDeleteButton())
        throw ScriptError("the list box " + nameOf(listBox) + " has no delete button");
    if (!BlockAccess::PressListBoxDelete(listBox))
        return false;
    report(listBox, 2);
    return true;
}

bool Dialog::moveLines(bool up) const {
    auto& listBox = as<UICOMP_list_box>(*m_component, "a list box");
    requireUsable(listBox);
    if (!listBox.HasMoveUpDownButtons())
        throw ScriptError("the list box " + nameOf(listBox) + " has no move buttons");
    // The up flag gives the direction. When the press answers false, the listener is not told of a
    // change.
    if (!BlockAccess::PressListBoxMove(listBox, up))
        return false;
    report(listBox, 2);
    return true;
}

} // namespace hostsim
