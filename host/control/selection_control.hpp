// Test control of selection services: the link-selection managers and the interpart setting.
#pragma once

#include "selection/LinkSelection.hpp"
#include "selection/SmartSelector.hpp"
#include "ui/WorkingDialogState.hpp"
#include "ui/blocks/SelectionBlock.hpp"

#include <map>
#include <string>
#include <vector>

namespace hostsim {

class Links {
public:
    // The session's global manager; null after removeGlobalManager.
    Velt::UI::Comp::LinkSelectionManager* global() const;
    void removeGlobalManager();
    // The manager of the dialog a block belongs to (made on first use).
    Velt::UI::Comp::LinkSelectionManager* of(Velt::UICOMP* block) const;
    // Adds a link to the global manager (ScriptError when it was removed).
    void add(tag_t object, bool associative, bool referencedByFeature = false);
    void setAssociativeInterpart(bool associative);
};

// One pick as the host's smart selector plays it on a handler.
struct SmartPickScript {
    // The method list position the user chooses first; negative: none is chosen.
    int method = -1;
    // The objects under the cursor, in the order the host finds them.
    std::vector<tag_t> candidates;
    // Which of the (possibly replaced) candidates the user takes; negative: none.
    int chosen = 0;
    // The gesture of the pick (1 select, 3 deselect).
    int gesture = 1;
    // The 16-bit selection attribute the host gives each candidate record.
    unsigned short attribute = 0;
};

// What the pick showed and what the handler answered.
struct SmartPick {
    std::vector<std::string> labels;
    // The candidates the selection's filter and the handler's filters let through.
    std::vector<tag_t> accepted;
    // The candidate list the handler left after ModifySelectionCandList.
    std::vector<SEL_selected_object_s> candidates;
    // Each candidate's cue and icon ("" when the handler gave none).
    std::vector<std::string> cues;
    std::vector<std::string> icons;
    // Super-highlighted while the chosen candidate was prehighlighted.
    std::map<tag_t, unsigned short> prehighlighted;
    // ProcessSelection's answer; 0 when nothing was chosen.
    int answer = 0;
};

class Selection {
public:
    // A selection of no component, with its own graphics-interaction record.
    SEL_selection_p_t make();
    SEL_selection_p_t of(Velt::UICOMP_selection* component);
    // The gesture code and cursor (view coordinates) of the selection's interaction.
    void setGesture(SEL_selection_p_t selection, int gesture);
    void setCursor(SEL_selection_p_t selection, const Velt::Math::Point3& cursor);
    // What a free selection's last gesture selected and deselected.
    void setLastGesture(SEL_selection_p_t selection, const std::vector<tag_t>& selected,
                        const std::vector<tag_t>& deselected = {});
    std::vector<tag_t> listed(SEL_selection_p_t selection) const;
    void setPersistent(const std::vector<tag_t>& tags);
    const std::map<tag_t, unsigned short>& superHighlighted() const;
    bool highlighted(tag_t object) const;
    // Every object GIT_process_selected_object was given.
    const std::vector<tag_t>& processed() const;
    // Series of display changes begun, and still open.
    int seriesBegun() const;
    int seriesOpen() const;
    // The smart selector: its handler and selection while on, and how often it was switched.
    Velt::CaeUI::ISmartSelectorHandler* smartSelectorHandler() const;
    SEL_selection_p_t smartSelectorSelection() const;
    int smartSelectorEnables() const;
    int smartSelectorDisables() const;
    // Plays a pick on the enabled handler (ScriptError when the smart selector is off, or when
    // the chosen index names no candidate): QueryLabelStrings; SetMethodAndSelectionFilter when a
    // method is chosen; per candidate the selection's filter, FilterSelection and
    // FilterSelectionAppl; ModifySelectionCandList; each candidate's cue (kind 1) and icon while
    // the candidate list shows (gesture 13); ProcessPrehighlight on and off for the chosen one;
    // ProcessSelection with the pick's gesture. The host frees the labels, cues, icons and the
    // candidate list it made; what a handler attached to records stays the handler's.
    SmartPick play(const SmartPickScript& script);
};

class WorkingDialogs {
public:
    // The user presses the next working dialog's button before its nth poll answers (n >= 1:
    // the nth and later polls answer 1); 0 never.
    void stopAtPoll(int n);
    const std::vector<Velt::host::WorkingDialogRecord>& all() const;
    // Dialogs opened and not closed.
    std::size_t open() const;
    int badCloses() const;
};

// Back to the just-loaded state (part of Host::reset).
void ResetSelectionFamilies();

} // namespace hostsim
