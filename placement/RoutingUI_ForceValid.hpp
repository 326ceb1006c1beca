// "Force Valid": the designer declares an invalid port connection valid and says why. The host's
// model check opens it with the connection (a Routing::PortConnection) as initialisation data;
// the dialog shows who is signed in and any reason stored before, one field line per stored
// line, and OK writes the reason, every line followed by "\n", through "Routing.PortConnection".
// The host records the user beside the reason: the dialog shows the name and cannot give another.
// No builder, no Apply; Cancel leaves the connection as it was.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "routing/PortConnections.hpp"
#include "ui/blocks/MultilineString.hpp"
#include "ui/blocks/ValueBlocks.hpp"

namespace Velt::RoutingUI {

namespace Glue {
template <> struct FullNameOf<Routing::PortConnection> {
    static constexpr const char* value = "Velt::Routing::PortConnection";
};
} // namespace Glue

#define VOXA_ATTRIBUTES_ForceValid(A, V)                                                                     \
    A(ChildBlock<UICOMP_group>, m_forceValidGroup, ForceValidGroup, 0x80000000)                              \
    A(ChildBlock<UICOMP_label>, m_userNameLabel, UserNameLabel, 0x80000001)                                  \
    A(Text, m_user, User, 0x80000002)                                                                        \
    A(ChildBlock<UICOMP_multiline_string>, m_reason, Reason, 0x80000003)                                     \
    A(Reference<Routing::PortConnection>, m_portConnection, PortConnection, 0x80000004)

VOXA_CLASS_ID(ForceValid)
class ForceValid : public UICOMP {
    VOXA_UI_CLASS(ForceValid, UICOMP, "Velt::RoutingUI::ForceValid", 0x80000005, KindUi,
                  VOXA_ATTRIBUTES_ForceValid)
public:
    // The connection to force valid. A null one is reported through the host's assertion while
    // the checking level is 1 or more; OK and the start then raise that the node has no
    // connection.
    void SetInitializationData(void* data) override;
    // Title, the group of the user label and the reason field, the user signed in to the host
    // (none when the host cannot tell), no Apply.
    void set_default_configuration() override;
    // Shows the stored reason, one line per "\n"-ended piece and the text after the last "\n"
    // as the last line; raises ROUTE_ERR_GENERAL without a connection.
    void dialog_post_constructor() override;
    // Writes the reason the field shows, lines still being typed included; answers 0 to close.
    // A reason without lines, or of blank lines only, is refused with "The reason cannot be
    // blank."; a refusal of the host, returned or raised, is told with its text. Either answers -1: the
    // dialog stays up and the connection stays as it was. Raises ROUTE_ERR_GENERAL without a
    // connection.
    int on_okay() override;
    // The one top-level item of the layout: the "Validity Information" group.
    int ask_num_dialog_items();
    void ask_dialog_items(UIFW_dialog_item_s* items);

private:
    void implement_init(void* initObject);
};

} // namespace Velt::RoutingUI
