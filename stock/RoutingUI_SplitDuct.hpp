// "Split Duct": divides the cross-section of a duct into divisions that carry given shares of the
// flow, and divides divisions again. The list shows one row (a Divisions item) per split; the
// last row, "New Division", waits for the next split. The dialog drives a split-duct builder made
// by the route manager; every row drives its own divisions builder made by the split-duct
// builder. OK and Apply are the framework's commit of the split-duct builder.
//
// A duct split once is a tree of divisions. The first port picked loads the splits of its tree as
// rows and puts the dialog in edit mode; once a tree is worked on, only its ports can be picked.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_Divisions.hpp"
#include "ui/blocks/ListBlock.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <string>
#include <vector>

namespace Velt::Routing {
class Division;
class SplitDuctBuilder;
class SplitDuctBuilderInterface;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

// The attributes' numbers follow the schema, their order the data members.
#define VOXA_ATTRIBUTES_SplitDuct(A, V)                                                                      \
    A(ChildBlock<UICOMP_group>, m_divisionsGroup, DivisionsGroup, 0x80000000)                                \
    A(ChildBlock<UICOMP_list>, m_divisionsList, DivisionsList, 0x80000001)                                   \
    A(ChildBlock<UICOMP_group>, m_settingsGroup, SettingsGroup, 0x80000002)                                  \
    A(ChildBlock<UICOMP_enum>, m_flowType, FlowType, 0x80000003)                                             \
    A(Opaque<PortTagSet>, m_selectablePortsTagSet, SelectablePortsTagSetValue, 0x80000006)                   \
    A(Reference<Divisions>, m_lastCreated, LastCreated, 0x80000007)                                          \
    A(ModelTag, m_selectedPort, SelectedPort, 0x80000005)                                                    \
    A(Logical, m_editMode, IsEditMode, 0x80000004)

VOXA_CLASS_ID(SplitDuct)
class SplitDuct : public UICOMP {
    VOXA_UI_CLASS(SplitDuct, UICOMP, "Velt::RoutingUI::SplitDuct", 0x80000008, KindUi,
                  VOXA_ATTRIBUTES_SplitDuct)
public:
    VOXA_THIS_CLASS_ID_MEMBER

    static Routing::SplitDuctBuilderInterface* SplitDuctJournal();

    // The list's delete callback: answers 1 (the row stays) for the "New Division" row.
    virtual int DeleteListItem(UICOMP* row, int index);
    // A new "New Division" row appended to the list.
    virtual Divisions* AppendDefaultListEntry();
    // Loads the splits of the tree of the first port picked as rows, and puts the dialog in edit
    // mode (whether or not there was a split to load).
    virtual void AddDivisionsInfoInList(UICOMP* row);
    // Splits the "New Division" row's cross-section; the row split, or null when the host could not
    // split it or refused the flows the split gives (the user is told; nothing is left split).
    virtual Divisions* AddDivisions();
    virtual void UpdateListItemFlow(Divisions* row);
    virtual void UpdateChildrenListItemInfo(const std::vector<tag_t>& divisions, bool updateFlow,
                                            bool updateDirection);
    virtual void HandleFlowTypeChange();
    virtual void HandleDivisionsListChanges(Divisions* row);
    // Whether a port names a division still to split (false for none).
    virtual bool IsNewSplitToBeCreated(tag_t port);
    virtual void InsertInSelectablePortsSet(tag_t port);
    virtual void DeleteSelectablePortsSet();
    virtual void GiveFocusToItem(UICOMP* row);
    virtual void HideAllFlowHandles();
    virtual void SetListItemsFlowType();

    // The list's row callback as the host calls it: a row for a new split (init object null) or
    // for the divisions builder given. The texts (two, SM_alloc'ed, freed by the caller) are those
    // of the row: "New Division" and nothing for a new split or a builder whose division is not
    // split, else the names and flows of the two divisions.
    static UICOMP* CreateListitemStatic(void* dialog, OM::Object* initObject, int* textCount, char*** texts);
    static int DeleteListitemStatic(void* dialog, UICOMP* row, int index);

    bool IsEditMode() const { return m_editMode; }
    PortTagSet* GetSelectablePortsTagSet() const { return m_selectablePortsTagSet; }

    OM::UpdateResult update() override;
    // OK and Apply wait for a split, unless the dialog is in edit mode.
    bool okay() override;
    void set_default_configuration() override;
    void set_data_from_customer_default() override;
    // The top-level items of the layout: the divisions group and the settings group.
    int ask_num_dialog_items() override;
    void ask_dialog_items(UIFW_dialog_item_s* items) override;

private:
    Routing::SplitDuctBuilder* GetSplitDuctBuilder();
    void implement_init(void* initObject);
    void implement_focus_notify(OM::Object* object, bool gained);
    void implement_destroy();

    // The list's callbacks in the host's list form.
    static UICOMP* OnCreateRow(UICOMP_list* list, int* columnCount, char*** texts, void* clientData);
    static int OnDeleteRow(UICOMP_list* list, UICOMP* item, int row, void* clientData);
    // The rows of the list (empty entries left out), in order.
    std::vector<Divisions*> Rows() const;
    // The first row whose builder's division is the division; null when none.
    Divisions* RowOfDivision(tag_t division) const;
    // The "%s/%s" names and "%.2f/%.2f" flows of a split division's children, for the builder's
    // flow type.
    static void SplitTexts(Routing::DivisionsBuilder* builder, Routing::Division* division,
                           std::string* names, std::string* flows);
    // Makes the row the empty "New Division" row: no port in its builder or its selection, and
    // selected.
    void ClearNewDivisionRow(Divisions* row);
    // ClearNewDivisionRow, and tells the user why.
    void RefuseSplit(Divisions* row, const char* message);
    // Takes every row but the first out of the list, splitting nothing back, and makes the first
    // the empty "New Division" row again.
    void UnloadRows(Divisions* first);
    // Fills a "New Division" row from each split of the picked division's tree, appending the next
    // after each; the row of the picked division's split.
    void LoadSplits(const Routing::Division& picked, Divisions** pickedRow);

    // Set while UnloadRows takes the rows loaded out again: those go without unsplitting anything.
    bool m_unloading = false;
};

} // namespace Velt::RoutingUI
