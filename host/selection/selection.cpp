/*
 * Implements selections, their record lists and their highlights over one shared SelectionState. A
 * selection either belongs to a component, which then holds the listed objects, or is free and
 * holds them in ownListed; Listed, list and unlist hide the difference from the SEL_ functions.
 * The records of a selection's own list only mirror that listing, so sync has to run before they
 * are relied on. Lists without an owner are separate snapshots or working lists, released with
 * SEL_free_list_quietly.
 */
#include "base/ScriptedFailures.hpp"
#include "geom/Display.hpp"
#include "geom/Geometry.hpp"
#include "geom/View.hpp"
#include "selection/SelectionState.hpp"
#include "selection/SnapState.hpp"

#include <algorithm>
#include <cstring>
#include <new>

namespace Velt::host {

SelectionState& selection() {
    static SelectionState state;
    return state;
}

namespace {

// Null has two causes: the selection is free, or its tag does not lead to a SelectionComponent.
// Interaction and Listed look at the tag first to tell them apart.
SelectionComponent* componentOf(const SEL_selection_s& s) {
    return s.component == NULL_TAG ? nullptr
                                   : dynamic_cast<SelectionComponent*>(Velt::OM::ObjectOfTag(s.component));
}

SEL_selected_object_s recordOf(tag_t object) {
    SEL_selected_object_s record;
    InitializeRecord(object, &record);
    return record;
}

// Brings the records of a selection's own list in step with what it lists.
void sync(SEL_selection_s& s) {
    // The listing decides order and membership; the old records only supply details such as the
    // pick point. With 5 and 7 listed and records for 7 and 9, the result is a fresh record for 5,
    // the old one for 7, and none for 9.
    const std::vector<tag_t> listed = Listed(s);
    std::map<tag_t, SEL_selected_object_s> known;
    for (const auto& r : s.list.records)
        known.emplace(r.object, r);
    std::vector<SEL_selected_object_s> records;
    records.reserve(listed.size());
    for (tag_t object : listed) {
        auto found = known.find(object);
        records.push_back(found != known.end() ? found->second : recordOf(object));
    }
    // This replaces the storage, so record pointers got earlier from SEL_find_in_list or
    // SEL_find_next_in_list must not be used after a sync.
    s.list.records = std::move(records);
}

void list(SEL_selection_s& s, const SEL_selected_object_s& record) {
    const tag_t object = record.object;
    if (object == NULL_TAG)
        return;
    const std::vector<tag_t> listed = Listed(s);
    // An object is listed once. Listing it again keeps the record it already has, pick point
    // included.
    if (std::find(listed.begin(), listed.end(), object) != listed.end())
        return;
    if (SelectionComponent* component = componentOf(s)) {
        component->SelectionList(object);
    } else {
        s.ownListed.push_back(object);
        DSS_HILT_highlight_object(object);
    }
    // The listing now holds the highlight that SEL_highlight_single gave the record.
    if (s.pendingHighlights.erase(object))
        DSS_HILT_unhighlight_object(object);
    // The caller's record is stored whole. Were it left to the next sync, a fresh record without
    // the pick point would take its place.
    s.list.records.push_back(record);
}

// Removes the object from the listing and its record from the mirror, so the two stay in step
// without another sync. False means that it was not listed and nothing changed.
bool unlist(SEL_selection_s& s, tag_t object) {
    const std::vector<tag_t> listed = Listed(s);
    if (std::find(listed.begin(), listed.end(), object) == listed.end())
        return false;
    if (SelectionComponent* component = componentOf(s)) {
        component->SelectionUnlist(object);
    } else {
        std::erase(s.ownListed, object);
        DSS_HILT_unhighlight_object(object);
    }
    std::erase_if(s.list.records, [object](const SEL_selected_object_s& r) { return r.object == object; });
    return true;
}

SEL_list_p_t newList() {
    // Storage and construction are separate steps here, so release must mirror them: destructor
    // first, then CppMemory::deallocate, as SEL_free_list_quietly does. A plain delete would not
    // match.
    void* storage = Memory::CppMemory::allocate(sizeof(SEL_list_s));
    return new (storage) SEL_list_s();
}

// The records are built anew, so they carry type and subtype but no pick point. The list has no
// owner, and editing it leaves the selection alone.
SEL_list_p_t listOf(const std::vector<tag_t>& objects) {
    SEL_list_p_t out = newList();
    for (tag_t object : objects)
        out->records.push_back(recordOf(object));
    return out;
}

// Syncs a list that has an owner and hands back the same pointer, null included, so that callers
// can test and use it in one expression.
SEL_list_s* ownList(SEL_list_p_t list) {
    if (list && list->owner)
        sync(*list->owner);
    return list;
}

} // namespace

// The shared state owns the selection. It is held by pointer, so its address, and the owner link
// set here, stay valid when the container of free selections grows.
SEL_selection_p_t MakeFreeSelection() {
    auto made = std::make_unique<SEL_selection_s>();
    made->list.owner = made.get();
    selection().free.push_back(std::move(made));
    return selection().free.back().get();
}

// Null when the selection names a component that cannot be reached; it does not fall back to
// ownInteraction, which belongs to free selections.
QVUI_selection_s* Interaction(SEL_selection_s& s) {
    if (s.component == NULL_TAG)
        return &s.ownInteraction;
    SelectionComponent* component = componentOf(s);
    return component ? component->SelectionInteraction() : nullptr;
}

void InitializeRecord(tag_t object, SEL_selected_object_s* record) {
    if (!record)
        return;
    *record = SEL_selected_object_s{};
    // The record was reset just before, so a reused one loses its old pick point here.
    record->object = object;
    Geom::AskEntityType(object, &record->type, &record->subtype);
}

// Returns a copy, which lets callers list or unlist objects while they walk the result.
std::vector<tag_t> Listed(SEL_selection_s& s) {
    if (s.component != NULL_TAG) {
        SelectionComponent* component = componentOf(s);
        return component ? component->SelectionListed() : std::vector<tag_t>{};
    }
    return s.ownListed;
}

// Drops the record but not the listing. If the object is still listed or is listed again, sync
// builds a fresh record instead of reviving the old pick point.
void ForgetRecord(tag_t component, tag_t object) {
    auto& of = selection().ofComponent;
    // Uses find, not the index operator, so that asking about a component without a selection does
    // not create an empty slot.
    auto found = of.find(component);
    if (found == of.end() || !found->second)
        return;
    std::erase_if(found->second->list.records,
                  [object](const SEL_selected_object_s& r) { return r.object == object; });
}

} // namespace Velt::host

using namespace Velt;
using host::selection;

SEL_selection_s* host::SelectionOfComponent(SelectionComponent* component) {
    if (!component)
        return nullptr;
    // One selection per component tag, made on first request. Later calls with the same tag get
    // the same pointer.
    auto& slot = selection().ofComponent[component->SelectionComponentTag()];
    if (!slot) {
        slot = std::make_unique<SEL_selection_s>();
        slot->component = component->SelectionComponentTag();
        slot->list.owner = slot.get();
    }
    return slot.get();
}

extern "C" {

void SEL_initialize_selected_object(tag_t object, SEL_selected_object_s* record) {
    Velt::host::ScriptedRaise("SEL_initialize_selected_object");
    host::InitializeRecord(object, record);
}

void SEL_initialize_selected_object_full(tag_t object, SEL_selection_p_t selection,
                                         SEL_selected_object_s* record) {
    Velt::host::ScriptedRaise("SEL_initialize_selected_object_full");
    host::InitializeRecord(object, record);
    const QVUI_selection_s* interaction = selection ? host::Interaction(*selection) : nullptr;
    // Without an interaction the record still has its type and subtype; only the pick point stays
    // as the reset left it.
    if (!record || !interaction)
        return;
    record->pickPoint = host::CursorInModel(interaction);
    record->hasPickPoint = true;
}

SEL_list_p_t SEL_initialize_selection_list(void) {
    if (Velt::host::ScriptedEmpty("SEL_initialize_selection_list"))
        return nullptr;
    return host::newList();
}

// Empties a list but does not release its storage, so the pointer stays usable. A list with an
// owner also has its objects unlisted and unhighlighted in the selection. The flag is only
// recorded, with the owner if there is one, else in the shared state.
void SEL_free_list(SEL_list_p_t list, int flag) {
    Velt::host::ScriptedRaise("SEL_free_list");
    if (!list)
        return;
    if (SEL_selection_s* owner = list->owner) {
        owner->freeFlags.push_back(flag);
        // The loop runs over a copy of the listing, since unlist changes the original at each
        // step.
        for (tag_t object : host::Listed(*owner))
            host::unlist(*owner, object);
        list->records.clear();
        return;
    }
    selection().listFreeFlags.push_back(flag);
    list->records.clear();
}

void SEL_free_list_quietly(SEL_list_p_t list) {
    Velt::host::ScriptedRaise("SEL_free_list_quietly");
    if (!list)
        return;
    // An owned list is a member of its selection and must not be deallocated on its own, so it is
    // only emptied. A list without an owner is destroyed, and its pointer is dead afterwards.
    if (list->owner) {
        SEL_free_list(list, 0);
        return;
    }
    list->~SEL_list_s();
    Memory::CppMemory::deallocate(list);
}

void SEL_move_selection_list(SEL_list_p_t from, SEL_list_p_t to) {
    Velt::host::ScriptedRaise("SEL_move_selection_list");
    if (!from || !to || from == to)
        return;
    // The order matters: sync first, so that objects listed since the last call come along; then
    // take the records, because SEL_free_list clears them; only then add them to the target.
    host::ownList(from);
    std::vector<SEL_selected_object_s> moving = std::move(from->records);
    SEL_free_list(from, 0);
    // A target with an owner skips what it already lists: moving 7 and 9 into a selection that
    // lists 7 adds only 9. A target without an owner takes both.
    for (const auto& record : moving)
        SEL_add_to_list_quietly(to, &record);
}

// Steps through a list, with the caller's position as the only state of the walk. It must start at
// 0: with two records the calls leave it at 1, then 2, and the third returns null and leaves it at
// 2.
SEL_selected_object_s* SEL_find_next_in_list(SEL_list_p_t list, int* position) {
    if (Velt::host::ScriptedEmpty("SEL_find_next_in_list"))
        return nullptr;
    if (!list || !position || *position < 0)
        return nullptr;
    // A walk is brought in step with the listing when it starts: the records it then steps
    // through change only by the list's own edits, so a walk of n records costs n, not n times n.
    if (*position == 0)
        host::ownList(list);
    if (static_cast<std::size_t>(*position) >= list->records.size())
        return nullptr;
    return &list->records[static_cast<std::size_t>((*position)++)];
}

int SEL_ask_list_count(SEL_list_p_t list) {
    if (Velt::host::ScriptedEmpty("SEL_ask_list_count"))
        return 0;
    return host::ownList(list) ? static_cast<int>(list->records.size()) : 0;
}

// The pointer leads into the list's own storage, so it holds only until the next edit or sync.
SEL_selected_object_s* SEL_find_in_list(SEL_list_p_t list, tag_t object) {
    if (Velt::host::ScriptedEmpty("SEL_find_in_list"))
        return nullptr;
    if (!host::ownList(list))
        return nullptr;
    auto found = std::find_if(list->records.begin(), list->records.end(),
                              [object](const SEL_selected_object_s& r) { return r.object == object; });
    return found == list->records.end() ? nullptr : &*found;
}

void SEL_add_to_list_quietly(SEL_list_p_t list, const SEL_selected_object_s* record) {
    Velt::host::ScriptedRaise("SEL_add_to_list_quietly");
    if (!list || !record)
        return;
    // A list with an owner goes through the selection, which highlights the object and ignores
    // null tags and duplicates. Without an owner the record is appended as it is, repeats
    // included.
    if (list->owner) {
        host::sync(*list->owner);
        host::list(*list->owner, *record);
        return;
    }
    list->records.push_back(*record);
}

bool SEL_find_and_remove_from_list(SEL_list_p_t list, tag_t object) {
    if (Velt::host::ScriptedEmpty("SEL_find_and_remove_from_list"))
        return false;
    if (!list)
        return false;
    if (list->owner) {
        host::sync(*list->owner);
        return host::unlist(*list->owner, object);
    }
    // A list without an owner may hold an object several times; all of its records go, and the
    // change in size tells whether there were any.
    const auto before = list->records.size();
    std::erase_if(list->records, [object](const SEL_selected_object_s& r) { return r.object == object; });
    return list->records.size() != before;
}

void SEL_remove_object_from_list(SEL_list_p_t list, tag_t object) {
    Velt::host::ScriptedRaise("SEL_remove_object_from_list");
    SEL_find_and_remove_from_list(list, object);
}

// Returns the selection's own list, not a copy: adding to it or removing from it changes the
// selection and its highlights.
SEL_list_p_t SEL_ask_selection_list(SEL_selection_p_t selection) {
    if (Velt::host::ScriptedEmpty("SEL_ask_selection_list"))
        return nullptr;
    if (!selection)
        return nullptr;
    host::sync(*selection);
    return &selection->list;
}

// Builds a new list on each call, which the caller has to release. It shows the last change, not
// the whole selection.
SEL_list_p_t SEL_ask_selected_objects(SEL_selection_p_t selection) {
    if (Velt::host::ScriptedEmpty("SEL_ask_selected_objects"))
        return nullptr;
    if (!selection)
        return nullptr;
    if (host::SelectionComponent* component = host::componentOf(*selection)) {
        std::vector<tag_t> selected;
        component->SelectionLastChange(&selected, nullptr);
        return host::listOf(selected);
    }
    return host::listOf(selection->lastSelected);
}

SEL_list_p_t SEL_ask_deselected_objects(SEL_selection_p_t selection) {
    if (Velt::host::ScriptedEmpty("SEL_ask_deselected_objects"))
        return nullptr;
    if (!selection)
        return nullptr;
    std::vector<tag_t> deselected;
    if (host::SelectionComponent* component = host::componentOf(*selection))
        component->SelectionLastChange(nullptr, &deselected);
    // Adds what SEL_add_to_deselected noted, without repeats: 4 and 6 from the component and 6 and
    // 9 noted give 4, 6, 9.
    for (tag_t object : selection->lastDeselected) {
        if (std::find(deselected.begin(), deselected.end(), object) == deselected.end())
            deselected.push_back(object);
    }
    return host::listOf(deselected);
}

void SEL_add_to_deselected(SEL_selection_p_t selection, tag_t object) {
    Velt::host::ScriptedRaise("SEL_add_to_deselected");
    if (selection && object != NULL_TAG)
        selection->lastDeselected.push_back(object);
}

int SEL_ask_gesture(SEL_selection_p_t selection) {
    Velt::host::ScriptedRaise("SEL_ask_gesture");
    const QVUI_selection_s* interaction = SEL_ask_interaction(selection);
    // -1 stands for no interaction, which covers a null selection and an unreachable component.
    return interaction ? interaction->gesture : -1;
}

const QVUI_selection_s* SEL_ask_interaction(SEL_selection_p_t selection) {
    if (Velt::host::ScriptedEmpty("SEL_ask_interaction"))
        return nullptr;
    return selection ? host::Interaction(*selection) : nullptr;
}

// The pointer leads into the live interaction, so changes to the filter take effect on the
// selection at once.
SEL_filter_s* SEL_ask_filter(SEL_selection_p_t selection) {
    if (Velt::host::ScriptedEmpty("SEL_ask_filter"))
        return nullptr;
    QVUI_selection_s* interaction = selection ? host::Interaction(*selection) : nullptr;
    return interaction ? &interaction->filter : nullptr;
}

void SEL_set_style(SEL_selection_p_t selection, int style) {
    Velt::host::ScriptedRaise("SEL_set_style");
    if (selection)
        selection->style = style;
}
int SEL_ask_style(SEL_selection_p_t selection) { return selection ? selection->style : 0; }

void SEL_enable_route_flags(SEL_selection_p_t selection, unsigned flags) {
    Velt::host::ScriptedRaise("SEL_enable_route_flags");
    // The flags are kept twice, here and in the filter, and only added to: 1 and then 4 gives 5.
    // SEL_disable_all_types resets the filter's copy, while SEL_ask_route_flags reads the
    // selection's.
    if (selection)
        selection->routeFlags |= flags;
    if (SEL_filter_s* filter = SEL_ask_filter(selection))
        filter->routeFlags |= flags;
}
unsigned SEL_ask_route_flags(SEL_selection_p_t selection) {
    if (Velt::host::ScriptedEmpty("SEL_ask_route_flags"))
        return 0;
    return selection ? selection->routeFlags : 0;
}

void SEL_set_handler_driven(SEL_selection_p_t selection, bool driven) {
    Velt::host::ScriptedRaise("SEL_set_handler_driven");
    if (selection)
        selection->handlerDriven = driven;
}
bool SEL_is_handler_driven(SEL_selection_p_t selection) { return selection && selection->handlerDriven; }

void SEL_load_maxFilter(SEL_selection_p_t selection) {
    Velt::host::ScriptedRaise("SEL_load_maxFilter");
    if (selection)
        selection->maxFilterLoaded = true;
}

bool SEL_test_type_and_subtype(SEL_selection_p_t selection, int type, int subtype) {
    const SEL_filter_s* filter = SEL_ask_filter(selection);
    // No detail is known here, so 0 is passed; a triple that asks for a particular detail does not
    // match.
    return filter && SEL_test_type(filter, type, subtype, 0);
}

void SEL_highlight_single(SEL_selection_p_t selection, const SEL_selected_object_s* record) {
    Velt::host::ScriptedRaise("SEL_highlight_single");
    if (!selection || !record || record->object == NULL_TAG)
        return;
    // A listed object already has its highlight from the listing, so a pending one is not added on
    // top.
    const std::vector<tag_t> listed = host::Listed(*selection);
    if (std::find(listed.begin(), listed.end(), record->object) != listed.end())
        return;
    // The set admits an object once, so repeated calls highlight it once and a single
    // SEL_unhighlight_single takes that back.
    if (selection->pendingHighlights.insert(record->object).second)
        DSS_HILT_highlight_object(record->object);
}

void SEL_unhighlight_single(SEL_selection_p_t selection, tag_t object) {
    Velt::host::ScriptedRaise("SEL_unhighlight_single");
    // Takes back only a highlight that SEL_highlight_single gave; the highlight of a listed object
    // stays.
    if (selection && selection->pendingHighlights.erase(object))
        DSS_HILT_unhighlight_object(object);
}

void SEL_set_superhilite(tag_t object, bool on, unsigned short attribute) {
    Velt::host::ScriptedRaise("SEL_set_superhilite");
    if (object == NULL_TAG)
        return;
    // A later attribute replaces the earlier one. SEL_is_superhilited asks only whether there is
    // an entry, so attribute 0 counts as well.
    if (on)
        selection().superHighlights[object] = attribute;
    else
        selection().superHighlights.erase(object);
}

void SEL_clear_superhilite(void) {
    Velt::host::ScriptedRaise("SEL_clear_superhilite");
    selection().superHighlights.clear();
}

bool SEL_is_superhilited(tag_t object) { return selection().superHighlights.count(object) != 0; }

int SEL_PSCM_ask_tags_in_persistent_list(tag_t** tags) {
    if (Velt::host::ScriptedEmpty("SEL_PSCM_ask_tags_in_persistent_list")) {
        if (tags)
            *tags = nullptr;
        return 0;
    }
    const std::vector<tag_t>& persistent = selection().persistent;
    // The caller gets its own copy of the array, or null when the list is empty. Passing null for
    // tags asks for the count alone.
    if (tags) {
        *tags = nullptr;
        if (!persistent.empty()) {
            *tags = static_cast<tag_t*>(SM_alloc(persistent.size() * sizeof(tag_t)));
            std::memcpy(*tags, persistent.data(), persistent.size() * sizeof(tag_t));
        }
    }
    return static_cast<int>(persistent.size());
}

void GIT_process_selected_object(SEL_selection_p_t, const SEL_selected_object_s* record) {
    Velt::host::ScriptedRaise("GIT_process_selected_object");
    if (record)
        selection().processed.push_back(record->object);
}

void DSS_ATTR_begin_series_of_changes(void) {
    Velt::host::ScriptedRaise("DSS_ATTR_begin_series_of_changes");
    // Series can nest. The depth falls again with each end, while seriesBegun only counts up: two
    // begins and one end leave depth 1 and count 2.
    ++selection().seriesDepth;
    ++selection().seriesBegun;
}

void DSS_ATTR_end_series_of_changes(void) {
    Velt::host::ScriptedRaise("DSS_ATTR_end_series_of_changes");
    if (selection().seriesDepth <= 0)
        ERROR_raise("dss", __LINE__, 1, "DSS_ATTR_end_series_of_changes without a series begun");
    --selection().seriesDepth;
}
}
