/*
 * Plays the user's part in two library dialogs. Each class checks once, at construction, that the
 * dialog's block is of the kind it drives and keeps a plain pointer to it, so the block must
 * outlive the object. An action first checks that the block is usable, then writes the choice into
 * it through an access class, and last notifies the owner, who therefore sees the new state.
 */
#include "control/browse_control.hpp"

#include "geom/Geometry.hpp"
#include "library/LibraryState.hpp"
#include "part/Assembly.hpp"
#include "ui/UIState.hpp"

namespace hostsim {

using namespace Velt;

namespace {

template <class T> T* blockAs(const Dialog& block, const char* what) {
    auto* typed = dynamic_cast<T*>(&block.component());
    if (!typed)
        throw ScriptError(std::string("the block is not ") + what);
    return typed;
}

// Walks from the block up through its parents, so a hidden or insensitive container also makes the
// block unusable.
void requireUsable(const UICOMP& block, const char* what) {
    for (const UICOMP* b = &block; b; b = b->ask_parent()) {
        if (!b->ask_visibility() || !b->ask_sensitivity())
            throw ScriptError(std::string("the ") + what + " is hidden or insensitive");
    }
}

// The cast is unchecked: className must name a class that is T or derives from it.
template <class T> T* makeItem(ToolingUI::ReuseBrowseViewDialog& view, const char* className) {
    return static_cast<T*>(host::MemberViewAccess::MakeItem(view, className));
}

} // namespace

BrowseView::BrowseView(const Dialog& block)
    : m_view(blockAs<ToolingUI::ReuseBrowseViewDialog>(block, "a browse view")) {}

// The node and row are stored as given, so a null node or negative row passes through. The
// attribute names and value types must match those the item class declares.
ToolingUI::MemberViewItem* BrowseView::rowItem(Routing::ReuseNode* node, int row) const {
    // The part library's own member item, filled in as its navigator fills a row item in.
    auto* item = makeItem<ToolingUI::MemberViewItem>(*m_view, "Velt::RoutingUI::ReuseMemberViewItem");
    OM::SetAttribute(item, "m_routeDBNode", static_cast<void*>(node));
    OM::SetAttribute(item, "m_ptbRowIndex", row);
    OM::SetAttribute(item, "m_fileSelectNode", false);
    return item;
}

ToolingUI::MemberViewItem* BrowseView::memberItem(const std::string& pathId) const {
    auto* item = makeItem<ToolingUI::MemberViewItem>(*m_view, "Velt::ToolingUI::MemberViewItem");
    host::MemberViewAccess::SetPathId(*item, UString(pathId));
    return item;
}

ToolingUI::MemberViewClassificationItem*
BrowseView::classificationItem(const std::string& pathId, ToolingUI::MemberViewItem* member) const {
    auto* item = makeItem<ToolingUI::MemberViewClassificationItem>(
        *m_view, "Velt::ToolingUI::MemberViewClassificationItem");
    host::MemberViewAccess::SetPathId(*item, UString(pathId));
    host::MemberViewAccess::SetMember(*item, member);
    return item;
}

// Setting the current item before notifying lets the owner's handler read the new choice; a null
// item takes the same path.
void BrowseView::choose(OM::Object* item) const {
    requireUsable(*m_view, "browse view");
    host::MemberViewAccess::SetCurrent(*m_view, item);
    host::NotifyChanged(*m_view, 2);
}

PartSelection::PartSelection(const Dialog& block)
    : m_block(blockAs<GatewayUI::SelectPart>(block, "a part selection")) {}

// An empty list also goes through, replacing the selection with none and still notifying. Several
// names need multi-selection to be enabled.
void PartSelection::chooseFiles(const std::vector<std::string>& fileNames) const {
    requireUsable(*m_block, "part selection");
    if (fileNames.size() > 1 && !m_block->GetMultiSelectEnabled())
        throw ScriptError("the part selection takes one part at a time");
    // Kept parallel to fileNames: parts[i] belongs to fileNames[i], so a file that is not loaded
    // must still take its place.
    std::vector<tag_t> parts;
    for (const std::string& fileName : fileNames)
        parts.push_back(host::LoadedPartOfFile(fileName));
    host::SelectPartAccess::Select(*m_block, std::move(parts), fileNames, NULL_TAG);
    host::NotifyChanged(*m_block, 2);
}

void PartSelection::pickComponent(tag_t partOccurrence) const {
    requireUsable(*m_block, "part selection");
    if (!m_block->GetComponentPickEnabled())
        throw ScriptError("the part selection takes no component picks");
    // A component is its own part occurrence. An occurrence of something inside a component yields
    // a different tag and is turned away.
    if (!OCC_is_occurrence(partOccurrence) || OCC_ask_part_occurrence(partOccurrence) != partOccurrence)
        throw ScriptError("only a component can be picked for the part selection");
    const tag_t part = OCC_ask_prototype_of_occ(partOccurrence);
    // Unlike a choice by file name, this also passes the picked occurrence, which chooseFiles
    // leaves as NULL_TAG.
    host::SelectPartAccess::Select(*m_block, {part}, {host::PartFileName(part)}, partOccurrence);
    host::NotifyChanged(*m_block, 2);
}

} // namespace hostsim
