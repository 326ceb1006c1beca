// "Integrate Runs": makes two runs one. The designer picks a routing object of each run (or the
// run itself); the dialog lists the from-items and to-items of both runs in a tree, under the
// rows "Run1_From", "Run1_To", "Run2_From" and "Run2_To", each with its status (From, To or
// Member of the integrated run), which the buttons beside the tree change for the selected rows.
// The designer names the integrated run (one of the two runs' identifiers or a new one), chooses
// the run whose attributes it takes, and can open Heal Path to join runs that do not touch.
//
// The dialog drives the host's Routing::IntegrateRunsBuilder: the run picks, the name and the
// attribute choice are the builder's; every rebuild of the tree and every change of a status
// hands the builder the three item sets. The framework's own apply commits the builder once the
// dialog has made sure that no third run of the work part has the name. Started by the host with
// the preselected objects (a std::set<tag_t>, the caller's) as init data: the first two, in tag
// order, are the two runs' picks.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "ui/EasyTreeList.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/TreeControlBlock.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <set>

namespace Velt::Routing {
class IntegrateRunsBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_IntegrateRuns(A, V)                                                                  \
    A(ChildBlock<UICOMP_group>, m_selectRuns, SelectRuns, 0x80000000)                                        \
    A(ChildBlock<UICOMP_selection>, m_firstRun, FirstRun, 0x80000001)                                        \
    A(ChildBlock<UICOMP_selection>, m_secondRun, SecondRun, 0x80000002)                                      \
    A(ChildBlock<UICOMP_group>, m_runItemsGroup, RunItemsGroup, 0x80000003)                                  \
    A(ChildBlock<UICOMP_tree_control>, m_fromItemsTreecontrol, FromItemsTreecontrol, 0x80000004)             \
    A(Opaque<ROUTE_EASYTL_app>, m_treeApp, TreeAppAttribute, 0x80000005)                                     \
    A(ChildBlock<UICOMP_button>, m_toItemsButton, ToItemsButton, 0x80000006)                                 \
    A(ChildBlock<UICOMP_button>, m_fromItemsButton, FromItemsButton, 0x80000007)                             \
    A(ChildBlock<UICOMP_button>, m_memberItemsButton, MemberItemsButton, 0x80000008)                         \
    A(ChildBlock<UICOMP_group>, m_pathGroup, PathGroup, 0x80000009)                                          \
    A(ChildBlock<UICOMP_button>, m_createPathButton, CreatePathButton, 0x8000000A)                           \
    A(ChildBlock<UICOMP_group>, m_runNameGroup, RunNameGroup, 0x8000000B)                                    \
    A(ChildBlock<UICOMP_string>, m_runName, RunName, 0x8000000C)                                             \
    A(ChildBlock<UICOMP_group>, m_runAttributesGroup, RunAttributesGroup, 0x8000000D)                        \
    A(ChildBlock<UICOMP_enum>, m_runAttributes, RunAttributes, 0x8000000E)                                   \
    A(Opaque<std::set<tag_t>>, m_preselObjects, PreselObjects, 0x8000000F)

VOXA_CLASS_ID(IntegrateRuns)
class IntegrateRuns : public UICOMP {
    VOXA_UI_CLASS(IntegrateRuns, UICOMP, "Velt::RoutingUI::IntegrateRuns", 0x80000010, KindUi,
                  VOXA_ATTRIBUTES_IntegrateRuns)
public:
    VOXA_THIS_CLASS_ID_MEMBER

    // The tree kinds of UpdateTreeItem.
    static constexpr int FromKind = 1;
    static constexpr int ToKind = 2;
    static constexpr int MemberKind = 3;
    // The root rows of the tree.
    static constexpr tag_t Run1FromRow = 100;
    static constexpr tag_t Run1ToRow = 101;
    static constexpr tag_t Run2FromRow = 102;
    static constexpr tag_t Run2ToRow = 103;

    // Empties the tree, adds the four root rows and lists the items of both runs again under them,
    // then hands the builder the item sets. An item's status is "Member" when it lies in its own
    // run, else "From" or "To" by its list. An item in two lists (the component joining the runs:
    // a to-item of Run 1 and a from-item of Run 2) has one row, under the first of the root rows
    // Run1_From, Run1_To, Run2_From, Run2_To that lists it, with the status given there. A row the
    // tree refuses is raised. A REFERENCE_ID that does not fit the dialog's text is not shown,
    // and the user is told.
    virtual void UpdateTreeListNodesForSelectionChange();
    // Hands the builder the From, To and Member sets of the tree's rows, each in ascending tag order.
    virtual void UpdateSelectionToBuilder();
    virtual void SetTreeApp(ROUTE_EASYTL_app* app);
    // The two runs' identifiers (empty for a run not picked) as the choices of the run name and of
    // the run whose attributes the integrated run takes.
    virtual void UpdateComboBox();
    // The status of every selected item row becomes "From" (FromKind), "To" (ToKind) or "Member"
    // (MemberKind); the root rows and other kinds are left alone.
    virtual void UpdateTreeItem(int kind);
    // Opens Heal Path, which works on the model by itself.
    virtual void LaunchHealPath();

    ROUTE_EASYTL_app* GetTreeApp() const { return GetTreeAppAttribute(); }
    Routing::IntegrateRunsBuilder* GetRunsBuilder() const;
    // The run a selection stands for: a run picked, or the run of the routing object picked (a
    // component: of the first of its port occurrences that has one); null when none.
    tag_t FirstRun() const;
    tag_t SecondRun() const;

    // Keeps the caller's set of preselected objects (read at init only, never changed or freed).
    void SetInitializationData(void* data) override;
    void set_default_configuration() override;
    void set_data_from_customer_default() override;
    void dialog_post_constructor() override;
    // A run pick replaced by its run (a pick of the other selection's run, or of nothing's, is
    // let go), the tree buttons, Heal Path; then, while both runs are picked and do not touch,
    // the user is told so (on every update).
    OM::UpdateResult update() override;
    // Both runs picked and a name given.
    bool okay() override;
    // Refuses (1) an empty name, and a name that a third run of the work part has (the user is
    // told); otherwise the framework's apply commits the builder.
    int on_apply() override;

private:
    // Raises "Create IntegrateRunsBuilder failed" when the route manager makes no builder.
    void implement_init(void* initObject);
    // Picks of the two run selections: a run, or a routing object whose run is not the one the
    // other selection holds. A port stands for the run that owns it, a stock or a stock body for
    // the run of the stock the host gives for it (none: refused).
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);

    // A selection changed: its pick replaced by the pick's run.
    void TakeRunPick(UICOMP_selection* changed, tag_t otherRun);
};

} // namespace Velt::RoutingUI
