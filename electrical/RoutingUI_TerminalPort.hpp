// One row of Create Terminals' terminal-port list: a terminal port of the picked connector's
// multiport, whether it is to be modeled, its cut back along the multiport's explicit path (an
// on-path dimension) and its extension at the port (a linear dimension). The row drives the host's
// Routing::TerminalPortBuilder given as its init object; a row made by the factory (the list's
// template) or given anything else has none.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "ui/blocks/DimensionBlocks.hpp"
#include "ui/blocks/OnPathDimension.hpp"

namespace Velt::Routing {
class PathDef;
class TerminalPortBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_TerminalPort(A, V)                                                                   \
    A(ChildBlock<UICOMP_on_path_dim>, m_individualCutBack, IndividualCutBack, 0x80000001)                    \
    A(ChildBlock<UICOMP_linear_dim>, m_individualExtenstion, IndividualExtenstion, 0x80000002)               \
    A(Tag, m_terminalPort, TerminalPortValue, 0x80000000)                                                    \
    A(Logical, m_modeled, ModeledValue, 0x80000003)

VOXA_CLASS_ID(TerminalPort)
class TerminalPort : public UICOMP {
    VOXA_UI_CLASS(TerminalPort, UICOMP, "Velt::RoutingUI::TerminalPort", 0x80000004, KindUi,
                  VOXA_ATTRIBUTES_TerminalPort)
public:
    VOXA_THIS_CLASS_ID_MEMBER

    // Writes the port (logged for undo) and hands it to the row's builder; a refusal of the
    // builder is raised with its status. Without a builder only the row keeps it.
    virtual void SetTerminalPort(tag_t port);
    // Writes the flag (logged for undo) and hands it to the row's builder, as SetTerminalPort.
    virtual void SetModeled(bool modeled);
    // The row's builder as a terminal-port builder; null without one or with another kind.
    virtual Routing::TerminalPortBuilder* GetTPBuilder();

    tag_t GetTerminalPort() const { return m_terminalPort; }
    bool GetModeled() const { return m_modeled; }

    // Gives the row its two dimension blocks (nothing named, 0, at the origin) and runs the
    // framework's post_init.
    void InitCreate();
    // An extension below minus the length tolerance is told ("Extension Length"); it stays.
    void ValidateExtension();
    // Checks the cut back along the explicit path. An empty path resets it to 0 and answers
    // its status without a message; a cut back not above zero, or beyond the path (then set to
    // the path's length, as the message says), is told. Answers the host check's status. A row
    // without a cut-back block answers 1 and checks nothing.
    int ValidateCutbackLength(const Routing::PathDef& explicitPath);

    // A change of the extension block is checked (ValidateExtension); always 1.
    OM::UpdateResult update() override;

private:
    // A terminal-port builder given becomes the row's builder and its blocks are built from it;
    // any other init object leaves the row without a builder.
    void implement_init(void* initObject);
    // Both dimensions show their handles.
    void implement_focus_notify(OM::Object* object, bool gained);
    // The port is let go (not logged), the cut back's expression detached, both blocks deleted.
    void implement_destroy();
};

} // namespace Velt::RoutingUI
