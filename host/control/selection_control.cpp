/*
 * Lets a test act as the user in selections, links and working dialogs, and read what the host
 * recorded. Most methods read or write one field of a host state object. The larger piece is the
 * smart selector: once a handler and a selection are in place, play() takes the handler through a
 * whole pick and collects what it returns. Strings received from the handler are owned by the
 * caller and are freed here. Misuse of a script raises ScriptError, so it is not mistaken for a
 * result of the code under test.
 */
#include "control/hostsim.hpp"
#include "geom/Display.hpp"
#include "prefs/AppViewSettingsState.hpp"
#include "selection/LinkSelectionState.hpp"
#include "selection/SelectionState.hpp"

namespace hostsim {

using namespace Velt;

// --- Application view settings ---------------------------------------------------------------

void AppView::setHighlightStock(bool highlight) { host::appViewSettings().highlightStock = highlight; }
void AppView::setHighlightWirePath(bool highlight) { host::appViewSettings().highlightWirePath = highlight; }
void AppView::setConfirmBranchSelection(bool confirm) {
    host::appViewSettings().confirmBranchSelection = confirm;
}
void AppView::setBaseApplication(int application) { host::appViewSettings().baseApplication = application; }
// Replaces all three lists together; an empty argument clears its list.
void AppView::setTransformPathAttributes(const std::vector<std::string>& destination,
                                         const std::vector<std::string>& source,
                                         const std::vector<std::string>& omitted) {
    const auto names = [](const std::vector<std::string>& texts) {
        return std::vector<UString>(texts.begin(), texts.end());
    };
    auto& s = host::appViewSettings();
    s.transformPathDestination = names(destination);
    s.transformPathSource = names(source);
    s.transformPathOmitted = names(omitted);
}
bool AppView::highlightStock() const { return host::appViewSettings().highlightStock; }
bool AppView::highlightWirePath() const { return host::appViewSettings().highlightWirePath; }
const std::vector<std::pair<const char*, bool>>& AppView::highlightWrites() const {
    return host::appViewSettings().highlightWrites;
}

// --- Links -----------------------------------------------------------------------------------

UI::Comp::LinkSelectionManager* Links::global() const { return host::linkSelection().global.get(); }
// From here on global() answers null and add() throws.
void Links::removeGlobalManager() { host::linkSelection().global.reset(); }
UI::Comp::LinkSelectionManager* Links::of(UICOMP* block) const {
    return UI::Comp::GetLinkSelectionManager(block);
}

void Links::add(tag_t object, bool associative, bool referencedByFeature) {
    if (!global())
        throw ScriptError("no global link-selection manager");
    global()->AddLink({object, associative, referencedByFeature});
}

void Links::setAssociativeInterpart(bool associative) {
    host::linkSelection().associativeInterpart = associative;
}

// --- Selections and the smart selector --------------------------------------------------------

namespace {
// A null selection and one without an interaction fail alike, so callers can write through the
// reference without a test of their own.
QVUI_selection_s& interactionOf(SEL_selection_p_t selection) {
    QVUI_selection_s* interaction = selection ? host::Interaction(*selection) : nullptr;
    if (!interaction)
        throw ScriptError("the selection has no graphics interaction");
    return *interaction;
}

// Takes over a string allocated by the host: copies it, frees it and returns the copy. Null
// becomes an empty string, so the text passed in must not be used afterwards.
std::string taken(char* text) {
    std::string out = text ? text : "";
    SM_free(text);
    return out;
}
} // namespace

SEL_selection_p_t Selection::make() { return host::MakeFreeSelection(); }
SEL_selection_p_t Selection::of(UICOMP_selection* component) { return SEL_ask_selection_of(component); }
void Selection::setGesture(SEL_selection_p_t selection, int gesture) {
    interactionOf(selection).gesture = gesture;
}
void Selection::setCursor(SEL_selection_p_t selection, const Math::Point3& cursor) {
    interactionOf(selection).cursor = cursor;
}

void Selection::setLastGesture(SEL_selection_p_t selection, const std::vector<tag_t>& selected,
                               const std::vector<tag_t>& deselected) {
    // A selection with a component tag belongs to a component, and its last gesture is not
    // overwritten from here.
    if (!selection || selection->component != NULL_TAG)
        throw ScriptError("only a free selection's gesture is scripted; a component's is its own");
    selection->lastSelected = selected;
    selection->lastDeselected = deselected;
}

// A null selection gives an empty list, unlike the setters above, which throw.
std::vector<tag_t> Selection::listed(SEL_selection_p_t selection) const {
    return selection ? host::Listed(*selection) : std::vector<tag_t>{};
}

void Selection::setPersistent(const std::vector<tag_t>& tags) { host::selection().persistent = tags; }
const std::map<tag_t, unsigned short>& Selection::superHighlighted() const {
    return host::selection().superHighlights;
}
bool Selection::highlighted(tag_t object) const { return DSS_HILT_is_highlighted(object); }
const std::vector<tag_t>& Selection::processed() const { return host::selection().processed; }
int Selection::seriesBegun() const { return host::selection().seriesBegun; }
int Selection::seriesOpen() const { return host::selection().seriesDepth; }
CaeUI::ISmartSelectorHandler* Selection::smartSelectorHandler() const {
    return host::selection().smartSelector.handler;
}
SEL_selection_p_t Selection::smartSelectorSelection() const {
    return host::selection().smartSelector.selection;
}
int Selection::smartSelectorEnables() const { return host::selection().smartSelector.enables; }
int Selection::smartSelectorDisables() const { return host::selection().smartSelector.disables; }

// Runs one pick in a fixed order: labels, method, filtering of the candidates, changes to the
// list, cues and icons, then prehighlight and selection of the chosen one. The handler sees the
// script's gesture throughout, except while cues and icons are asked for. That gesture stays set
// on the interaction afterwards.
SmartPick Selection::play(const SmartPickScript& script) {
    CaeUI::ISmartSelectorHandler* handler = smartSelectorHandler();
    SEL_selection_p_t sel = smartSelectorSelection();
    if (!handler || !sel)
        throw ScriptError("the smart selector is off");
    SmartPick pick;
    // Starts as all nulls, so slots the handler leaves alone can still be passed on below.
    char* labels[CaeUI::SmartSelectorMaxLabels] = {};
    const int count = handler->QueryLabelStrings(labels);
    for (int i = 0; i < CaeUI::SmartSelectorMaxLabels; ++i) {
        // Only the first count labels are reported, but every slot is freed. With a count of 2,
        // slots 0 and 1 go into the result and the rest are just released.
        if (i < count)
            pick.labels.push_back(taken(labels[i]));
        else
            SM_free(labels[i]);
    }
    // A negative method means the script chooses none, and the handler keeps the one it has.
    if (script.method >= 0)
        handler->SetMethodAndSelectionFilter(script.method, sel, nullptr);

    // The reference stays in use to the end of the pick: the gesture written through it is what
    // the handler finds on the selection.
    QVUI_selection_s& interaction = interactionOf(sel);
    interaction.gesture = script.gesture;
    SEL_list_p_t candidates = SEL_initialize_selection_list();
    for (tag_t object : script.candidates) {
        SEL_selected_object_s record;
        SEL_initialize_selected_object_full(object, sel, &record);
        record.attribute = script.attribute;
        // The tests run in this order and stop at the first refusal: the selection's type filter,
        // the handler's general filter, then its application filter. The handler is therefore
        // never asked about an object of the wrong type.
        if (!SEL_test_type_full(SEL_ask_filter(sel), object) ||
            !handler->FilterSelection(nullptr, &record, sel) || !handler->FilterSelectionAppl(&record, sel))
            continue;
        pick.accepted.push_back(object);
        SEL_add_to_list_quietly(candidates, &record);
    }
    // The handler may add, drop or reorder records here, so pick.accepted holds what passed the
    // filters and pick.candidates what is finally offered. An empty list is not shown to the
    // handler.
    if (!candidates->records.empty())
        handler->ModifySelectionCandList(sel, nullptr, candidates, nullptr);
    pick.candidates = candidates->records;

    interaction.gesture = 13; // the candidate list shows
    for (SEL_selected_object_s& record : candidates->records) {
        char* cue = nullptr;
        char* icon = nullptr;
        bool flag = false;
        // A refusal adds an empty string, so cues and icons keep the same indexes as the
        // candidates.
        pick.cues.push_back(handler->GetSelectionCue(sel, &record, 1, &cue, &flag) ? taken(cue)
                                                                                   : taken(nullptr));
        pick.icons.push_back(handler->GetSelectionIcon(sel, &record, &icon, &flag) ? taken(icon)
                                                                                   : taken(nullptr));
    }
    // The script's gesture has to be back before the handler processes the choice.
    interaction.gesture = script.gesture;

    // A negative choice ends the pick after the list is shown; no prehighlight or selection takes
    // place, and the answer keeps its initial value.
    if (script.chosen >= 0) {
        // The index counts in the list as the handler left it, not in script.candidates: if five
        // objects are scripted and three remain, 0 to 2 are valid. The list is freed by hand
        // before the throw because nothing else would release it.
        if (static_cast<std::size_t>(script.chosen) >= candidates->records.size()) {
            SEL_free_list_quietly(candidates);
            throw ScriptError("the pick chose a candidate that is not offered");
        }
        // A copy, so whatever the handler writes into the chosen record does not reach the list.
        SEL_selected_object_s chosen = candidates->records[static_cast<std::size_t>(script.chosen)];
        handler->ProcessPrehighlight(sel, &chosen, true);
        // Has to be read between the two prehighlight calls, while the highlight is on; the second
        // call is the one that turns it off.
        pick.prehighlighted = superHighlighted();
        handler->ProcessPrehighlight(sel, &chosen, false);
        pick.answer = handler->ProcessSelection(sel, &chosen, nullptr);
    }
    SEL_free_list_quietly(candidates);
    return pick;
}

// --- Working dialogs ---------------------------------------------------------------------------

void WorkingDialogs::stopAtPoll(int n) {
    // Zero is accepted; only negative numbers are refused.
    if (n < 0)
        throw ScriptError("a poll number is not negative");
    host::workingDialogs().nextStopAtPoll = n;
}
const std::vector<host::WorkingDialogRecord>& WorkingDialogs::all() const {
    return host::workingDialogs().dialogs;
}
std::size_t WorkingDialogs::open() const {
    std::size_t n = 0;
    // Closed dialogs stay in the record, so the open ones are counted rather than taken from its
    // size.
    for (const auto& d : all())
        n += d.closed ? 0 : 1;
    return n;
}
int WorkingDialogs::badCloses() const { return host::workingDialogs().badCloses; }

// Each state is replaced as a whole by a newly made one. References obtained earlier from all(),
// processed() or highlightWrites() then show the fresh contents, so a test that needs the old
// values must copy them first.
void ResetSelectionFamilies() {
    host::workingDialogs() = host::WorkingDialogState{};
    host::appViewSettings() = host::AppViewSettingsState{};
    host::linkSelection() = host::LinkSelectionState{};
    host::selection() = host::SelectionState{};
}

} // namespace hostsim
