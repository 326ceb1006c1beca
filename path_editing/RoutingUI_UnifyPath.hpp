// "Unify Path": makes collected routing objects (stock and parts along paths) agree in their
// characteristic values. The union of the collected objects' characteristics is listed in two
// columns (name, value); a value is typed into a row, chosen from those already found on the
// selected objects, in the work part or in the part library, or copied from a picked reference
// object's descriptor characteristics. Each value goes at once to the host's
// Routing::UnifyPathBuilder, which changes the objects when the dialog is applied.
//
// With reducers among the collected objects the selection can be walked path by path: the
// members are cut into paths at the reducers, and each path is shown, valued and committed after
// a Yes/No confirmation. When the host offers the plug-in "UNIFY_PATH" the list is never shown:
// apply hands the collected objects to the plug-in.
//
// Started by the host with the user's preselected objects (a std::set<tag_t>, emptied here) as
// init object, or with none.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_RouteObjectCollector.hpp"

#include "library/Characteristics.hpp"
#include "routing/UnifyPathBuilder.hpp"
#include "ui/EasyTreeList.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/TreeControlBlock.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Velt::RoutingUI {

namespace UnifyPathData {
// The reference object's descriptor characteristics as the host hands them: a count and a legacy
// array (SM_alloc), released with ROUTE_free_charx_array and SM_free.
struct ReferenceCharx {
    int count = 0;
    PLIB_charx_s* charx = nullptr;
};
// Characteristic name (compared byte by byte, letter case counting) to its value type.
using NameToTypeMap = std::map<std::string, int>;
using ValueSet = Routing::CharxValueSet;
// A path: the objects (stock and part occurrences) loaded into the collector as one unit.
using Path = std::vector<tag_t>;
using PathList = std::vector<Path>;
} // namespace UnifyPathData

#define VOXA_ATTRIBUTES_UnifyPath(A, V)                                                                      \
    A(ChildBlock<UICOMP_group>, m_selectionGroup, SelectionGroup, 0x80000000)                                \
    A(ChildBlock<RouteObjectCollector>, m_routeObjectCollector, RouteObjectCollectorBlock, 0x80000001)       \
    A(ChildBlock<UICOMP_group>, m_charxGroup, CharxGroup, 0x80000002)                                        \
    A(ChildBlock<UICOMP_tree_control>, m_charxList, CharxList, 0x80000003)                                   \
    A(Opaque<ROUTE_EASYTL_app>, m_treeApp, TreeAppAttribute, 0x80000004)                                     \
    A(ChildBlock<UICOMP_selection>, m_referenceObject, ReferenceObject, 0x80000005)                          \
    A(ChildBlock<UICOMP_group>, m_processGroup, ProcessGroup, 0x80000006)                                    \
    A(ChildBlock<UICOMP_button>, m_processButton, ProcessButton, 0x80000007)                                 \
    A(Opaque<UnifyPathData::ReferenceCharx>, m_referenceObjectCharx, ReferenceObjectCharx, 0x80000008)       \
    A(Opaque<UnifyPathData::NameToTypeMap>, m_charxNameToTypeMap, CharxNameToTypeMap, 0x80000009)            \
    A(Opaque<UnifyPathData::ValueSet>, m_selObjValues, SelObjValues, 0x8000000a)                             \
    A(Opaque<UnifyPathData::ValueSet>, m_workPartValues, WorkPartValues, 0x8000000b)                         \
    A(Opaque<UnifyPathData::ValueSet>, m_partTableValues, PartTableValues, 0x8000000c)                       \
    A(Opaque<UnifyPathData::PathList>, m_processedPaths, ProcessedPaths, 0x80000010)                         \
    A(Opaque<std::set<tag_t>>, m_memberObjects, MemberObjects, 0x80000011)                                   \
    A(Opaque<std::vector<tag_t>>, m_reducerVector, ReducerVector, 0x80000012)                                \
    A(Integer, m_numPaths, NumPaths, 0x8000000e)                                                             \
    A(Integer, m_processingIndex, ProcessingIndex, 0x8000000f)                                               \
    A(Logical, m_isPathProcessed, IsPathProcessed, 0x8000000d)

VOXA_CLASS_ID(UnifyPath)
class UnifyPath : public UICOMP {
    VOXA_UI_CLASS(UnifyPath, UICOMP, "Velt::RoutingUI::UnifyPath", 0x80000013, KindUi,
                  VOXA_ATTRIBUTES_UnifyPath)
public:
    // The plug-in the host may offer in place of the list.
    static constexpr const char* kPluginName = "UNIFY_PATH";
    // The source stem the host's errors and notes name, the title of the dialog and its boxes,
    // and the scope the reference pick and its object are seen in (the host's, as it stands).
    static constexpr const char* kStem = "RoutingUI_UnifyPath";
    static constexpr const char* kTitle = "Unify Path";
    static constexpr int kReferenceScope = 4;

    // --- Own operations ----------------------------------------------------------------
    // The attached builder as the unify-path builder; null when it is of another class.
    virtual Routing::UnifyPathBuilder* GetRoutingBuilder();
    // The attached unify-path builder, and its collector's builder: a builder of another class,
    // or a collector the builder does not answer, raises the host's bad-object error from the
    // caller's line instead of going on with nothing.
    Routing::UnifyPathBuilder* RoutingBuilder(int line);
    Routing::RouteObjectCollectorBuilder* CollectorBuilder(int line);
    // With exactly one row selected, the three value sets are emptied and filled by the builder
    // for that row's name; otherwise they keep what they held.
    virtual void LoadCharxValueSets();
    virtual int GetSelectedRowCount();
    // The value type of a name of the map (a name it lacks: no value, 7).
    virtual int GetCharxType(const UString& name);
    // Stores the descriptor characteristics of the object (of its stock data for a stock); the
    // null tag leaves the stored ones as they are.
    virtual void SetReferenceObject(tag_t object);
    // Each selected row the reference object's characteristics name takes their value; with none
    // named the user is told and the rows stay as they are.
    virtual void ApplyReferenceValues();
    virtual void ClearSelectedValues();
    virtual void ClearAllValues();
    // Gives one value to the builder. A value it refuses is told (the error box, and the message
    // line for a value it could not evaluate); the row keeps the text.
    virtual void SetCharxValue(const UString& name, const UString& value);
    // Creates the owned containers (empty) and starts the node counter again.
    virtual void InitializeWorkData();
    // Brings the rows in line with the name-to-type map, keeping the values of rows that stay.
    virtual void RefreshCharxList();
    virtual void SetTreeApp(ROUTE_EASYTL_app* app);
    // Cuts the member objects into paths at the reducers (largest "NPS" first) and appends them.
    virtual void BuildPathList();
    // The first row of the name shows the value, which goes to the builder; no such row: nothing.
    virtual void SetRowValue(const UString& name, const UString& value);
    // Starts (the path list's paths counted) or ends (the path list emptied) a processing run.
    virtual void SetPathProcessing(bool on);
    // Proposes the "NPS" of the path on screen.
    virtual void SetNpsFromReducer();
    // Shows the next path of the run in the collector.
    virtual void ProcessNextPath();
    // Judges the builder's counts of the last change: 0 when the apply may go on (the commit made
    // or the user's Yes), non-zero when the user said No or the commit was refused.
    virtual int ConfirmPathChanges();

    ROUTE_EASYTL_app* GetTreeApp() const { return m_treeApp; }

    // --- Framework operations ------------------------------------------------------------
    void set_default_configuration() override;
    void set_data_from_customer_default() override {}
    void dialog_post_constructor() override;
    // 1 for a change of the reference object, the collector or the process button; else 0.
    OM::UpdateResult update() override;
    int on_apply() override;
    // Back to idle (the path list emptied); the dialog closes.
    int on_cancel() override;

    // --- Partitioning, also for the benchmark ------------------------------------------------
    // Sorts the collected objects into reducers and members (segments of the stock they carry).
    void ClassifyCollectedObjects();
    const UnifyPathData::PathList& Paths() const { return *m_processedPaths; }

    // The list's callbacks (user data: the dialog).
    static TL_menu_entry_s* BuildMenu(ROUTE_EASYTL_app* app, tag_t node, void* dialog);
    static void MenuChosen(ROUTE_EASYTL_app* app, int action, tag_t node, const char* text, void* dialog);
    static void RowEvent(ROUTE_EASYTL_app* app, tag_t node, int event, void* dialog);
    static bool MayEditCell(ROUTE_EASYTL_app* app, tag_t node, int column, void* dialog);
    static bool CellEdited(ROUTE_EASYTL_app* app, tag_t node, int column, char* text, void* dialog);

private:
    void implement_init(void* initObject);
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    void implement_destroy();

    bool InPluginMode();
    void OnProcessButton();
    // Segments of the collector replaced by what carries their stock.
    void ReplaceSegmentsByStockCarriers();
    void OnCollectorChanged();
    // The names of the builder's map and the rows, after the collected objects changed.
    void RefreshFromBuilder();
    int ApplyThroughPlugin();
    int AskYesNo(const char* first, const char* second);

    // The list over m_charxList, with its callbacks and its value column.
    ROUTE_EASYTL_app* CreateCharxList();
    static void ResetNodeCounter();

    // List rows.
    UString RowName(tag_t node);
    UString RowValue(tag_t node);
    void SetRowText(tag_t node, const UString& value);
    std::vector<tag_t> Rows();
    std::vector<tag_t> SelectedRows();
    bool OnCellEdited(tag_t node, char* text);
    TL_menu_entry_s* MakeMenu();
    void OnMenuChosen(int action, tag_t node, const char* text);
    void TakeReferenceObject();
    void ReleaseReferenceCharx();
};

} // namespace Velt::RoutingUI
