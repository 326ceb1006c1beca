// "Lock Part": locks or unlocks the engagement and the rotation of a component port against the
// port it is connected to. The designer picks a component, whose lockable ports show, and one of
// its ports (or starts the command on a port); the port and its partner are highlighted and the
// two toggles show the locks as they stand. OK or Apply writes what the toggles say and updates
// the model. The dialog drives no builder: every change goes through its LockPartHost.
//
// Only a port that passes every check is connected, and a connection the dialog made lasts only
// while its port is the one taken: it is disconnected when the pick is removed or another port is
// taken, and at the close of a dialog that applied no lock for it. Apply is taken back
// under an undo mark of its own when any of its host calls fails, the user being told the host's
// error: the model is left as it was, and the dialog stays up.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_LockPartHost.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <memory>
#include <vector>

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_LockPartUI(A, V)                                                                     \
    A(ChildBlock<UICOMP_selection>, m_selectionTool, Selection, 0x80000000)                                  \
    A(ChildBlock<UICOMP_toggle>, m_lockEngagement, LockEngage, 0x80000001)                                   \
    A(ChildBlock<UICOMP_toggle>, m_lockRotation, LockRotation, 0x80000002)                                   \
    A(ChildBlock<UICOMP_group>, m_lockGroup, LockGroup, 0x80000003)                                          \
    A(Reference<OM::Set>, m_currentPortSet, CurrentPortSet, 0x80000004)                                      \
    A(Reference<OM::Set>, m_lastPortSet, LastPortSet, 0x80000005)                                            \
    A(Tag, m_currentComponent, CurrentComponent, 0x80000006)                                                 \
    A(Tag, m_lastComponent, LastComponent, 0x80000007)                                                       \
    A(Tag, m_selectedPort, SelectedPort, 0x80000008)                                                         \
    A(Tag, m_connectedPort, ConnectedPort, 0x80000009)                                                       \
    A(Logical, m_disallowSelection, DisallowSelection, 0x8000000A)

VOXA_CLASS_ID(LockPartUI)
class LockPartUI : public UICOMP {
    VOXA_UI_CLASS(LockPartUI, UICOMP, "Velt::RoutingUI::LockPartUI", 0x8000000B, KindUi,
                  VOXA_ATTRIBUTES_LockPartUI)
public:
    // Both the port to lock and the port it is connected to are known.
    virtual bool IsEngageValid();
    // The solver holds the two engaged.
    virtual bool IsEngageLocked();
    // Rotation can be locked: Lock Engagement is on and both ports have a rotate vector.
    virtual bool IsRotationValid();
    // An angle constraint holds the two.
    virtual bool IsRotationLocked();
    // Takes the port (and its partner) when it is a valid mating port that the routing pick
    // filter accepts and that is connected, or can be: only such a port is connected, through the
    // host. Any other port is refused with the warning "The selected port is not valid for
    // locking!", leaving the selection and toggles as they were.
    virtual void SelectThePort(tag_t port);
    // The highlighted ports are taken off and cleared, the port sets deleted.
    virtual void CleanUp();

    OM::UpdateResult update() override;
    bool okay() override { return IsEngageValid(); }
    // Writes the locks (rotation first) and updates the model. 0 when done; 1 when a host call
    // failed: the model is as it was before, the user was told, and the dialog stays up.
    int on_apply() override;
    void on_panic(void* callbackData, const UIFW_notification* notification) override;
    // The top-level items of the layout: the port selection, when the dialog has one, and the
    // "Locking" group.
    int ask_num_dialog_items();
    void ask_dialog_items(UIFW_dialog_item_s* items);

private:
    void implement_init(void* initObject);
    void implement_filter(UIFW_git_client* client, tag_t candidate, bool* accept);
    void implement_destroy();

    LockPartHost& Host();
    void CreatePortSelection();
    // The component's lockable ports become the current set; the sets shift by one.
    void ShowComponentPorts(UIFW_git_client* client, tag_t component);
    void UpdateSensitivity();
    // Disconnects the ports this dialog connected, except keep's; one the host refuses to
    // disconnect is told and tried again later (at the latest when the dialog closes).
    void LetGo(tag_t keep);
    // Tells the user the host's text for the status.
    void TellHostError(int status);
    // The changes of on_apply; the first failed status.
    int WriteLocks();

    std::unique_ptr<LockPartHost> m_host;
    // Ports this dialog connected that no successful Apply has kept yet: the one taken, and any
    // the host refused to disconnect.
    std::vector<tag_t> m_connectedHere;
};

} // namespace Velt::RoutingUI
