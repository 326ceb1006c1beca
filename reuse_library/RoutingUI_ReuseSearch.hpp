// "Routing Reuse Search": finds the parts of one part-library node by characteristic values. The
// tree lists every characteristic name of the node's data; the user picks a name, then picks or
// types a value, and each value becomes a criterion that narrows the result rows. Opened by
// "Search Children" of a navigator node (navigator mode: the results go to the navigator's member
// view) or by a drop of a library node without a row (drop mode: the results fill "Parts", and the
// part selected there is written into the drop's request). The criteria of the last use are
// remembered in the dialog memory. The dialog has no builder and changes no model data.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_Utilities.hpp"

#include "library/ReuseDragDrop.hpp"
#include "library/ReuseLibrary.hpp"
#include "ui/EasyTreeList.hpp"
#include "ui/blocks/ListBox.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/ToleranceBlocks.hpp"
#include "ui/blocks/TreeControlBlock.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <utility>
#include <vector>

namespace Velt::RoutingUI {

class ReuseNode;

// Search criteria: characteristic names with their values, in the order given.
using ReuseSearchCriteria = std::vector<std::pair<UString, Routing::RouteCharacteristicValue>>;

#define VOXA_ATTRIBUTES_ReuseSearch(A, V)                                                                    \
    A(ChildBlock<UICOMP_selection>, m_destinationObj, DestinationObj, 0x80000000)                            \
    A(ChildBlock<UICOMP_group>, m_searchGroup, SearchGroup, 0x80000001)                                      \
    A(ChildBlock<UICOMP_tree_control>, m_charxTree, CharxTree, 0x80000002)                                   \
    A(ChildBlock<UICOMP_label>, m_countLabel, CountLabel, 0x80000003)                                        \
    A(ChildBlock<UICOMP_string>, m_valueString, ValueString, 0x80000004)                                     \
    A(ChildBlock<UICOMP_button>, m_clearButton, ClearButton, 0x80000005)                                     \
    A(ChildBlock<UICOMP_group>, m_detailedGroup, DetailedGroup, 0x80000006)                                  \
    A(ChildBlock<UICOMP_list_box>, m_partsList, PartsList, 0x80000007)                                       \
    A(ChildBlock<UICOMP_list_box>, m_partCharx, PartCharx, 0x80000008)                                       \
    A(Opaque<Routing::ReuseDragDrop>, m_dragDrop, DragDrop, 0x80000009)                                      \
    A(Opaque<ReuseNode>, m_reuseNode, ReuseNode, 0x8000000A)                                                 \
    A(Opaque<Routing::ReuseSearchDatabase>, m_nodeSearchData, NodeSearchData, 0x8000000B)                    \
    A(Opaque<Routing::CharxMapList>, m_searchResults, SearchResults, 0x8000000C)                             \
    A(Opaque<ReuseSearchCriteria>, m_nodeSearchCriteria, SearchCriteria, 0x8000000D)                         \
    A(Opaque<ReuseSearchCriteria>, m_previousNodeSearchCriteria, PreviousSearchCriteria, 0x8000000E)         \
    A(Opaque<ROUTE_EASYTL_app>, m_treeApp, TreeApp, 0x8000000F)                                              \
    A(Integer, m_selectedNodeId, SelectedNodeId, 0x80000010)                                                 \
    A(Integer, m_maxNodeId, MaxNodeId, 0x80000011)

VOXA_CLASS_ID(ReuseSearch)
class ReuseSearch : public UICOMP {
    VOXA_UI_CLASS(ReuseSearch, UICOMP, "Velt::RoutingUI::ReuseSearch", 0x80000012, KindUi,
                  VOXA_ATTRIBUTES_ReuseSearch)
public:
    // The request (a Routing::ReuseDragDrop, the opener's): simple search for navigator mode.
    void SetInitializationData(void* data) override;
    void set_default_configuration() override;
    // The tree of the node's characteristic names; remembered, then destination criteria.
    void dialog_post_constructor() override;
    OM::UpdateResult update() override;
    // Navigator mode: when there are results; drop mode: when a part is selected in "Parts".
    bool okay() override;
    // Drop mode: the selected part's row becomes the request's part characteristics.
    int on_apply() override;
    int ask_num_dialog_items();
    void ask_dialog_items(UIFW_dialog_item_s* items);

    // The library node searched: the request's in drop mode, the navigator node's item's else.
    virtual const Routing::ReuseNode* GetRouteNode() const;
    // Runs the criteria: narrows the results (or searches the node when there are none), shows
    // the count and the parts, and filters the tree.
    virtual void PerformQuery();
    // Appends the criterion of the text as the characteristic type takes it (0 integer, 1 real,
    // else a string; textual: typed text, kept as text where it is no number); false, with a
    // message and nothing appended, for a picked value that is no number of a numeric type.
    virtual bool AddValueToSearchCriteria(ReuseSearchCriteria& criteria, const UString& name,
                                          const UString& text, int type, bool textual);
    virtual void HandleNewSearchElement(const UString& name, const UString& text, bool textual,
                                        bool fromMemory);
    virtual void ProcessDestination(tag_t object);
    virtual void LoadPreviousSearchData();
    virtual void UpdateTreeList(const UString& name, const UString& value);
    // The first node still in the tree whose name is the title by the synonym rules; 0 for none.
    virtual int FindNodeIDForTitle(const UString& title) const;
    virtual void ClearTreeList();
    virtual void ClearMemberView();
    virtual void FilterTree();
    virtual void RestoreTree();

private:
    void implement_init(void* initObject);
    void implement_destroy();
    void implement_ask_properties(UI::FW::PropertyList& properties);
    void implement_set_property(const UI::FW::Property& property);

    bool NavigatorMode() const;
    // The characteristic names in the search data's order (node n is names[n - 1]).
    std::vector<UString> Names() const;
    UString NameOfNode(int id) const;
    // The name a criterion found for the node by the title takes: the title as given, unless it
    // names the node's characteristic only by synonym, when the node's own name is searched.
    UString CriterionName(int id, const UString& title) const;
    // The result row a line of "Parts" shows: lines list only the rows with a part number, in
    // order; null for a line outside them.
    const Routing::CharxMap* RowOfPartsLine(int line) const;
    void ResetValueString();
    void SelectNode(int id);
    void ReselectNode();
    void OnNodeEvent(int id, int event);
    void ShowPartAttributes();
    static void OnCharxTreeNodeEvent(ROUTE_EASYTL_app* app, tag_t node, int event, void* dialog);
    static bool AllowValueColumnEdit(ROUTE_EASYTL_app* app, tag_t node, int column, void* dialog);
    static bool OnValueCellEdited(ROUTE_EASYTL_app* app, tag_t node, int column, char* text, void* dialog);
};

} // namespace Velt::RoutingUI
