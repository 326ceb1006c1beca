// "Clock Part": turns (clocks) a placed component about one of its ports, in the angular steps the
// port allows, and sets the engagement and rotation locks of that port's connection. Every change
// of the angle turns the component at once through the host's clock-part builder; OK or Apply
// writes the two locks and commits the builder, Cancel leaves the component where it stood. The
// host starts it by class name with the preselection as init object: a clockable port of a
// component occurrence starts the dialog on that port with further picks refused.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "om/TagSet.hpp"
#include "ui/blocks/DimensionBlocks.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/ToleranceBlocks.hpp"

#include <map>
#include <set>
#include <string>

namespace Velt::Routing {
class ClockPartBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_ClockPart(A, V)                                                                      \
    A(ChildBlock<UICOMP_group>, m_portGroup, PortGroup, 0x80000000)                                          \
    A(ChildBlock<UICOMP_group>, m_lockGroup, LockGroup, 0x80000001)                                          \
    A(ChildBlock<UICOMP_toggle>, m_lockEngagement, LockEngagement, 0x80000002)                               \
    A(ChildBlock<UICOMP_toggle>, m_lockRotation, LockRotation, 0x80000003)                                   \
    A(ChildBlock<UICOMP_selection>, m_portSelection, PortSelection, 0x80000004)                              \
    A(ChildBlock<UICOMP_group>, m_rotationGroup, RotationGroup, 0x80000005)                                  \
    A(ChildBlock<UICOMP_label>, m_incrAngle, IncrAngle, 0x80000006)                                          \
    A(ChildBlock<UICOMP_label>, m_angleValue, AngleValue, 0x80000007)                                        \
    A(ChildBlock<UICOMP_angular_dim>, m_rotationAngle, RotationAngle, 0x80000008)                            \
    A(Reference<OM::Set>, m_currentPortSet, CurrentPortSet, 0x80000009)                                      \
    A(Reference<OM::Set>, m_lastPortSet, LastPortSet, 0x8000000A)                                            \
    A(Tag, m_currentComponent, CurrentComponent, 0x8000000B)                                                 \
    A(Tag, m_lastComponent, LastComponent, 0x8000000C)                                                       \
    A(Tag, m_selectedPort, SelectedPort, 0x8000000D)                                                         \
    A(Tag, m_connectedPort, ConnectedPort, 0x8000000E)                                                       \
    A(Logical, m_disallowSelection, DisallowSelection, 0x8000000F)

VOXA_CLASS_ID(ClockPart)
class ClockPart : public UICOMP {
    VOXA_UI_CLASS(ClockPart, UICOMP, "Velt::RoutingUI::ClockPart", 0x80000010, KindUi,
                  VOXA_ATTRIBUTES_ClockPart)
public:
    // The attached builder; null when it is of another class.
    virtual Routing::ClockPartBuilder* GetClockPartBuilder();
    // Shows the selected port's clocking increment ("%.2f") with its caption when it lies in
    // (0, 360], hides both otherwise; the angle is editable, with its handle placed, unless the
    // port has a single position (360).
    virtual void UpdateIncrementAngle();
    // Places the angle's handle at the connected port, about the selected port's axis, measured
    // from the connected port's rotate vector, sized to one unit of the work view.
    virtual void PlaceAngleHandle();
    // Takes the port when it is a valid port for clocking (a connected port of a component in the
    // work part whose mate is a valid mating port): it and its mate are highlighted and the lock
    // toggles show the builder's locks. A port that passes every other check but is not connected
    // yet is connected first; when the connection does not make it clockable (its mate does not
    // mate, or either has no rotate vector) it is disconnected at once. A connection the dialog
    // made stays only for the port taken: it goes when another port is taken, and when the dialog
    // ends without a successful Apply. Any other port is refused with a warning, nothing
    // changing. True when the port was taken.
    virtual bool SelectThePort(tag_t port);

    void set_default_configuration() override;
    // Follows the port pick, the angle and the two lock toggles.
    OM::UpdateResult update() override;
    // The builder's port is valid.
    bool okay() override;
    // Writes both locks and commits the builder; a refused commit raises "Commit failed".
    int on_apply() override;
    // The framework's destroy of a dialog is its cascade_destroy; there is no other.
    int ask_num_dialog_items();
    void ask_dialog_items(UIFW_dialog_item_s* items);

private:
    void implement_init(void* initObject);
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    // CleanUp: releases the last clocked port, takes off the highlights and deletes both port
    // sets; a dialog ending without a successful Apply disconnects the ports it connected and
    // puts back the angle expressions it edited.
    void implement_destroy();

    bool IsOccurrenceInWork(tag_t object) const;
    double AskConnectedPortsAngle(tag_t port) const;
    bool ConfirmMoveFixedComponent(tag_t port) const;
    // The expression of the angle constraint between the port and its mate; null when none.
    tag_t AngleExpressionOf(tag_t port) const;
    void BindAngleToExpression(tag_t expression);
    // The angle field shows the port's angle: bound to its constraint's expression when there is
    // one, else the angle between it and its mate.
    void ShowAngleOf(tag_t port);
    void ReleaseLastClockedPort();
    // The port taken for clocking once the user agrees to move its component (a fixed one is
    // asked about): its increment and angle shown and the port activated, unless it has a single
    // position; the port is set on the builder either way. Only a port activated becomes the last
    // clocked port: the one taken before is released whatever the answer.
    void TakePort(tag_t port);
    // The increment labels hidden and the angle cleared, as in a dialog without a port.
    void ShowNoPort();
    // Disconnects what the dialog connected for ports other than the one given.
    void DropConnectionsMadeExceptFor(tag_t port);
    bool IsClockablePort(tag_t port) const;
    // The selected and connected ports regenerated and unhighlighted; they stay set.
    void UnhighlightPorts();
    void RestoreUncommitted();

    // What the dialog changed outside its builder since the last successful Apply: the
    // connections it made (undone by deleting them) and the formulas the angle expressions had.
    std::map<tag_t, tag_t> m_madeConnections; // connection -> the port connected
    std::map<tag_t, std::string> m_editedExpressions;
    // The user would not move the fixed component of the port taken last.
    bool m_moveDeclined = false;
};

} // namespace Velt::RoutingUI
