// What a user does in the host's library dialogs that a command holds as blocks: the part
// library's browse view (a library row, a classified or generic member chosen, or the choice
// cleared) and the selection of an existing part (files chosen, or a component picked).
#pragma once

#include "control/hostsim.hpp"
#include "library/ReuseLibrary.hpp"
#include "library/SelectPart.hpp"
#include "nav/MemberView.hpp"

#include <string>
#include <vector>

namespace hostsim {

// The browse view held by a dialog (ScriptError for a block of another kind). The items it makes
// belong to the view's palette and go with it.
class BrowseView {
public:
    explicit BrowseView(const Dialog& block);
    Velt::ToolingUI::ReuseBrowseViewDialog& view() const { return *m_view; }
    // The part library's member item ("Velt::RoutingUI::ReuseMemberViewItem") of a library row
    // (null node, negative row: an item that shows none).
    Velt::ToolingUI::MemberViewItem* rowItem(Velt::Routing::ReuseNode* node, int row) const;
    // A generic member of that path identifier.
    Velt::ToolingUI::MemberViewItem* memberItem(const std::string& pathId) const;
    // A classification (its own path identifier) holding the member (may be null).
    Velt::ToolingUI::MemberViewClassificationItem*
    classificationItem(const std::string& pathId, Velt::ToolingUI::MemberViewItem* member) const;
    // The user chooses the item (null: clears the choice); reported to the view's owner. A user
    // acts only on a view that is shown and sensitive.
    void choose(Velt::OM::Object* item) const;

private:
    Velt::ToolingUI::ReuseBrowseViewDialog* m_view;
};

// The part selection held by a dialog (ScriptError for a block of another kind).
class PartSelection {
public:
    explicit PartSelection(const Dialog& block);
    Velt::GatewayUI::SelectPart& block() const { return *m_block; }
    // The user chooses the files from the list by name (none: takes the selection back); each
    // comes with its loaded part (the part whose file name it is), or the null tag when it is not
    // loaded. Reported to the owner. ScriptError for several files while the block selects one
    // part at a time.
    void chooseFiles(const std::vector<std::string>& fileNames) const;
    // The user picks the component (a part occurrence of the displayed assembly) in the graphics
    // window: it selects the component's part under its file name. ScriptError while the block
    // takes no component picks.
    void pickComponent(tag_t partOccurrence) const;

private:
    Velt::GatewayUI::SelectPart* m_block;
};

} // namespace hostsim
