// One row of the Split Duct dialog: one split of a duct's cross-section. The user picks the port
// that names the stock (or the earlier division) to split, sets how the flow divides between the
// first and the second division, and chooses the split direction. The row drives its own
// divisions builder, which the Split Duct dialog makes (or is given) and hands to the row's
// factory, and edits the host's divisions through "Routing.DivisionsBuilder" and "Routing.Division".
//
// In relative flow the two values are percentages of the divided flow that add up to 100; in
// absolute flow they are percentages of the whole duct, and a change of one changes the other by
// the opposite amount, so that their sum stays the flow being divided.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "ui/blocks/DimensionBlocks.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <set>

namespace Velt::Routing {
class DivisionsBuilder;
class DivisionsBuilderInterface;
class DivisionInterface;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

// The Split Duct dialog's set of the ports that may be picked, shared with every row.
using PortTagSet = std::set<tag_t>;

#define VOXA_ATTRIBUTES_Divisions(A, V)                                                                      \
    A(ChildBlock<UICOMP_selection>, m_selectedPort, SelectedPort, 0x80000000)                                \
    A(ChildBlock<UICOMP_group>, m_flowGroup, FlowGroup, 0x80000001)                                          \
    A(ChildBlock<UICOMP_linear_dim>, m_leftChildFlow, LeftChildFlow, 0x80000002)                             \
    A(ChildBlock<UICOMP_linear_dim>, m_rightChildFlow, RightChildFlow, 0x80000003)                           \
    A(ChildBlock<UICOMP_enum>, m_splitDirection, SplitDirection, 0x80000004)                                 \
    A(Opaque<PortTagSet>, m_selectablePortsTagSet, SelectablePortsTagSet, 0x80000005)                        \
    A(Logical, m_hasFlowChanged, HasFlowChanged, 0x80000006)                                                 \
    A(Logical, m_hasSplitDirectionChanged, HasSplitDirectionChanged, 0x80000007)

VOXA_CLASS_ID(Divisions)
class Divisions : public UICOMP {
    VOXA_UI_CLASS(Divisions, UICOMP, "Velt::RoutingUI::Divisions", 0x80000008, KindUi,
                  VOXA_ATTRIBUTES_Divisions)
public:
    VOXA_THIS_CLASS_ID_MEMBER

    static Routing::DivisionsBuilderInterface* DivisionsJournal();
    static Routing::DivisionInterface* DivisionJournal();

    // The row's builder; null for a row made without one.
    virtual Routing::DivisionsBuilder* GetDivisionsBuilder();
    // "% Absolute Flow" or "% Relative Flow", as the builder's flow type is.
    virtual void SetFlowGroupTitle();
    // The flows and the split direction can be changed exactly while the builder holds a port.
    virtual void SetDivisionsInputSensitivity();
    virtual tag_t GetCurrentSelectedPort();
    // Puts the two flow handles across the division's cross-section, with the flows as values.
    virtual void CreateFlowHandles();
    // Hides the handles of both flow fields.
    void HideFlowHandles();

    // The factory's completion: init with the builder, the framework's post_init, then the
    // dialog's ports set (held, not copied: ports added to it later are seen by every row).
    void InitCreate(Routing::DivisionsBuilder* builder, PortTagSet* ports);

    void set_default_configuration() override;
    void set_data_from_customer_default() override;
    // A flow typed or dragged: refused (the builder's message shown) when the builder refuses
    // it, or, in absolute flow, the other flow it would make.
    bool value_changed(UIFW_double_observer* observer, const double* values, int count, int event) override;
    // 0 when a typed flow is refused; the row's change then goes no further.
    OM::UpdateResult update() override;
    // The top-level items of the layout: the port selection, the flow group and the split direction.
    int ask_num_dialog_items() override;
    void ask_dialog_items(UIFW_dialog_item_s* items) override;

private:
    void implement_init(void* initObject);
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    void implement_focus_notify(OM::Object* object, bool gained);
    // Whether the builder takes the flow; the framework shows its message when it does not.
    bool AcceptFlow(Routing::DivisionsBuilder* builder, double value);
    // The port of the segment nearest to the cursor of the pick; null when the segment has none.
    tag_t NearestPortOfSegment(tag_t segment);
};

} // namespace Velt::RoutingUI
