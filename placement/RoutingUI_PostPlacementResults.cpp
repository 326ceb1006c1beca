/*
 * Lets the user pick one entry of a caller-owned list and cuts that list down to it.
 * SetInitializationData stores the pointer, dialog_post_constructor turns the entries into lines
 * in the same order, and update shows the details of the selected line. On OK, on_apply shrinks
 * the list in place, so the result travels back through the same pointer. Line index and list
 * position must stay equal, because SelectedCandidate goes from one to the other without a key.
 */
#include "RoutingUI_PostPlacementResults.hpp"
#include "RoutingUI_Utilities.hpp"

#include <utility>
#include <vector>

namespace Velt::RoutingUI {

namespace {

constexpr int kDialogItemCount = 1;
constexpr const char* kInfoText =
    "Post placement query returned multiple results. Please select desired part.";
// The characteristics a candidate is shown by, in the order they are looked for.
constexpr const char* kPartNumberTitles[] = {"PART_NUMBER", "DB_PART_NO"};

// The first title present wins, even if its value is empty. The position counts from 1, so a
// second candidate with neither title reads "Part 2".
UString CandidateLine(const Routing::CharxMap& candidate, int position) {
    for (const char* title : kPartNumberTitles) {
        if (auto found = candidate.find(UString(title)); found != candidate.end())
            return found->second.GetUStringValue();
    }
    return UString::format("Part %d", position);
}

} // namespace

void PostPlacementResults::implement_init(void*) {
    SetBuilder(nullptr);
    create_tree(false);
}

// The pointer is kept, not a copy, so the list must outlive the dialog's use of it. The data must
// really be a CharxMapList, since the cast checks nothing.
void PostPlacementResults::SetInitializationData(void* data) {
    SetNodeDatabase(static_cast<Routing::CharxMapList*>(data));
}

void PostPlacementResults::set_default_configuration() {
    set_title("Post Placement Results");
    UI::FW::SetStringProperty(m_infoLabel, "Title", kInfoText);
    m_resultsGroup->AddMember(m_infoLabel);
    m_resultsGroup->AddMember(m_partsList);
    m_resultsGroup->AddMember(m_partCharx);
    UI::FW::SetStringProperty(m_resultsGroup, "Title", "Part Selection");
    UI::FW::SetStringProperty(m_partsList, "Title", "Parts");
    UI::FW::SetStringProperty(m_partCharx, "Title", "Part Attributes");
    // One candidate is chosen, so one line at a time; the attribute lines follow the same rule.
    m_partsList->SetSelectionMode(UICOMP_LIST_BOX_SINGLE_SELECTION);
    m_partCharx->SetSelectionMode(UICOMP_LIST_BOX_SINGLE_SELECTION);
    ask_ui_options()->SetHideApply(true);
}

void PostPlacementResults::dialog_post_constructor() {
    UICOMP::dialog_post_constructor();
    if (!m_nodeDatabase || m_nodeDatabase->empty())
        return;
    std::vector<UString> lines;
    lines.reserve(m_nodeDatabase->size());
    int position = 0;
    for (const Routing::CharxMap& candidate : *m_nodeDatabase)
        lines.push_back(CandidateLine(candidate, ++position));
    m_partsList->SetListItems(lines);
}

// The result points into the caller's list and holds only until that list changes. A negative
// index becomes a huge unsigned value and so gives null too.
const Routing::CharxMap* PostPlacementResults::SelectedCandidate() const {
    const std::vector<int> selected = m_partsList->GetSelectedIndices();
    if (selected.empty() || !m_nodeDatabase)
        return nullptr;
    // The lines were made from the list; a list that has shrunk since has no candidate there.
    const auto position = static_cast<std::size_t>(selected.front());
    return position < m_nodeDatabase->size() ? &(*m_nodeDatabase)[position] : nullptr;
}

OM::UpdateResult PostPlacementResults::update() {
    if (ask_event(m_partsList) != 0) {
        // Starts empty, so a selection without a candidate clears the attribute lines instead of
        // leaving the previous ones.
        std::vector<UString> lines;
        if (const Routing::CharxMap* candidate = SelectedCandidate()) {
            for (const auto& [title, value] : *candidate)
                lines.push_back(title + UString(":   ") + value.GetUStringValue());
        }
        m_partCharx->SetListItems(lines);
    }
    return OM::UpdateResult(1);
}

bool PostPlacementResults::okay() { return m_partsList->GetNumberOfSelectedItems() > 0; }

int PostPlacementResults::on_apply() {
    // After three candidates are cut to one, the parts list still has three lines; a further call
    // with line index 2 finds no candidate, since 2 is not below 1, and changes nothing.
    const Routing::CharxMap* candidate = SelectedCandidate();
    if (!candidate)
        return 0;
    // Copied first: the candidate lives in the list that is emptied.
    Routing::CharxMap chosen = *candidate;
    m_nodeDatabase->clear();
    m_nodeDatabase->push_back(std::move(chosen));
    return 0;
}

int PostPlacementResults::ask_num_dialog_items() { return kDialogItemCount; }

void PostPlacementResults::ask_dialog_items(UIFW_dialog_item_s* items) {
    FillDialogItems(items, {m_resultsGroup});
}

} // namespace Velt::RoutingUI
