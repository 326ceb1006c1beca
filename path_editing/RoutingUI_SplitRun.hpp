// "Split Run": splits a routing run in two at a splitting object. The designer picks the run
// (through any routing object of it), then the object of that run at which it is split (a
// segment, a part, a stock, or a pair of control points), and names the new run; the name is
// proposed from the run's identifier followed by the customer default "RTE_SplitRunName". At
// apply the name must be free in the work part; the new run's attribute holder takes a copy of
// the run's user attributes, which the host's attribute dialog then offers, before the
// framework's apply commits the host's Routing::SplitRunBuilder. Started by the host with the
// preselected objects (a std::set<tag_t>, the caller's, emptied at init) as init data: the first
// one starts the builder.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_RouteObjectCollector.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/TreeControlBlock.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <set>

namespace Velt::Routing {
class SplitRunBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_SplitRun(A, V)                                                                       \
    A(ChildBlock<UICOMP_group>, m_group, Group, 0x80000000)                                                  \
    A(ChildBlock<UICOMP_selection>, m_runObject, RunObject, 0x80000001)                                      \
    A(ChildBlock<UICOMP_group>, m_selectionGroup, SelectionGroup, 0x80000002)                                \
    A(ChildBlock<RouteObjectCollector>, m_splitObject, SplitObject, 0x80000003)                              \
    A(ChildBlock<UICOMP_group>, m_runNameGroup, RunNameGroup, 0x80000004)                                    \
    A(ChildBlock<UICOMP_string>, m_runName, RunName, 0x80000005)                                             \
    A(ChildBlock<UICOMP_toggle>, m_nameToFrom, NameToFrom, 0x80000006)                                       \
    A(ChildBlock<UICOMP_group>, m_runAttrsGroup, RunAttrsGroup, 0x80000007)                                  \
    A(ChildBlock<UICOMP_tree_control>, m_attrsTree, AttrsTree, 0x80000008)                                   \
    A(ChildBlock<UICOMP_button>, m_resetButton, ResetButton, 0x80000009)                                     \
    A(ChildBlock<UICOMP_button>, m_clearButton, ClearButton, 0x8000000A)                                     \
    A(Opaque<std::set<tag_t>>, m_preselObjects, PreselObjects, 0x8000000B)

VOXA_CLASS_ID(SplitRun)
class SplitRun : public UICOMP {
    VOXA_UI_CLASS(SplitRun, UICOMP, "Velt::RoutingUI::SplitRun", 0x8000000C, KindUi, VOXA_ATTRIBUTES_SplitRun)
public:
    VOXA_THIS_CLASS_ID_MEMBER

    // The name proposed for the new run: the run's identifier (a run of 0, or one whose
    // identifier the host cannot tell, leaves the name as it is), then the customer default
    // "RTE_SplitRunName" when the site defines it.
    virtual void UpdatedSplitRunName(tag_t run, UString& name);

    Routing::SplitRunBuilder* GetSplitRunBuilder() const;
    // The run the builder's run object holds; null when none.
    tag_t CurrentRun() const;

    // Keeps the caller's set of preselected objects; init empties it.
    void SetInitializationData(void* data) override;
    void set_default_configuration() override;
    // The name proposed again from the builder's run.
    void set_data_from_customer_default() override;
    // A run pick replaced by its run (a new run empties the splitting objects and proposes the
    // name again); the splitting objects reduced to one object, or to the last two control points.
    OM::UpdateResult update() override;
    // A run, a splitting object and a name, and no control point alone or beside another object.
    bool okay() override;
    // Refuses (1, the user told) a name a run of the work part has. Otherwise the attribute holder
    // takes the run's user attributes in place of its own, the host's attribute dialog offers
    // them (its Cancel drops only its own edits, the split goes on), and the framework's apply
    // commits the builder. A copy the host refuses is told and refuses the apply.
    int on_apply() override;

private:
    // Raises "Create SplitRunBuilder failed" when the route manager makes no builder; the
    // preselection is emptied and its tag array freed either way.
    void implement_init(void* initObject);
    // Picks of the run block (an object of any run) and of the splitting-object block (an object
    // of the current run; a part by a port of it that is no from- or to-item of the run).
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);

    void TakeRunPick();
    void ReduceSplitObjects();
};

} // namespace Velt::RoutingUI
