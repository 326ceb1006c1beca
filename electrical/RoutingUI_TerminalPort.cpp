/*
 * Runs one row of a terminal list, which pairs a cut-back dimension and an extension dimension
 * with a terminal port and a modeled flag. A row gets its blocks either from InitCreate, without a
 * builder, or from the builder passed to implement_init. The setters write the row first and then
 * pass the value on to the builder, if there is one. Validation works on what the blocks show:
 * update checks the extension itself, while the cut back is checked only when a caller supplies
 * the explicit path.
 */
#include "RoutingUI_TerminalPort.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "routing/Route.hpp"
#include "routing/TerminalPortBuilder.hpp"
#include "routing/Terminals.hpp"
#include "ui/UIFW.hpp"

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_TerminalPort";
// A value written by the row itself, offered to the block as a correction.
constexpr int kWritten = 0;

Routing::TerminalPortBuilderInterface* TerminalPortJournal() {
    return JAM::GetInterface<Routing::TerminalPortBuilderInterface>("Routing.TerminalPortBuilder");
}

} // namespace

void TerminalPort::InitCreate() {
    SetIndividualExtenstion(UICOMP_linear_dimFactory::Create(UString(), 0.0, {}, {}));
    SetIndividualCutBack(UICOMP_on_path_dimFactory::Create(UString(), 0.0, {}));
    post_init();
}

void TerminalPort::implement_init(void* initObject) {
    // The static_cast is unchecked, so a non-null initObject must really point to an OM::Object;
    // the dynamic_cast then turns away null and other kinds of object, and no blocks are built
    // here.
    auto* builder = dynamic_cast<Routing::TerminalPortBuilder*>(static_cast<OM::Object*>(initObject));
    if (!builder)
        return;
    SetBuilder(builder);
    create_tree(true);
}

Routing::TerminalPortBuilder* TerminalPort::GetTPBuilder() {
    return dynamic_cast<Routing::TerminalPortBuilder*>(GetBuilder());
}

void TerminalPort::SetTerminalPort(tag_t port) {
    // Written before the builder is asked, so when SetPort is refused and raises, the row already
    // holds the new port.
    SetTerminalPortValue(port);
    if (Routing::TerminalPortBuilder* builder = GetTPBuilder())
        RaiseIfFailed(TerminalPortJournal()->SetPort(builder, port), kStem, __LINE__, "SetPort");
}

void TerminalPort::SetModeled(bool modeled) {
    SetModeledValue(modeled);
    if (Routing::TerminalPortBuilder* builder = GetTPBuilder())
        RaiseIfFailed(TerminalPortJournal()->SetModeled(builder, modeled), kStem, __LINE__, "SetModeled");
}

void TerminalPort::implement_focus_notify(OM::Object*, bool) {
    if (m_individualCutBack)
        m_individualCutBack->set_handle_visibility(true, true);
    if (m_individualExtenstion)
        m_individualExtenstion->set_handle_visibility(true, true);
}

OM::UpdateResult TerminalPort::update() {
    if (m_individualExtenstion &&
        (ask_event(m_individualExtenstion) != 0 || ask_event(m_individualExtenstion->ask_value_block()) != 0))
        ValidateExtension();
    return OM::UpdateResult{1};
}

void TerminalPort::ValidateExtension() {
    if (!m_individualExtenstion)
        return;
    // The tolerance absorbs rounding: were it 0.001, an extension of -0.0005 would pass silently
    // and -0.002 would be told.
    if (m_individualExtenstion->ask_value() < -ROUTE_ask_length_tolerance())
        MT_input_validation_message("Extension Length", "Enter a value greater than or equal to zero.");
}

int TerminalPort::ValidateCutbackLength(const Routing::PathDef& explicitPath) {
    if (!m_individualCutBack)
        return 1;
    if (explicitPath.Size() == 0) {
        m_individualCutBack->set_value(0.0, kWritten);
        return ROUTE_ERR_NO_EXPLICIT_PATH;
    }
    const double pathLength = explicitPath.Length();
    double cutBack = OnPathLength(*m_individualCutBack, m_individualCutBack->ask_value(), pathLength);
    tag_t segment = NULL_TAG;
    double parameter = 0.0;
    // cutBack goes in as a length and may come back changed: with a path of 200 and an entry of
    // 250 it returns as 200, which the exceeds branch writes to the block.
    const int status = ROUTE_validate_cut_back_length(&explicitPath, &cutBack, &segment, &parameter);
    if (status == ROUTE_ERR_CUT_BACK_NOT_POSITIVE) {
        MT_input_validation_message("Cut Back Length", "Cut back length must be greater than zero.");
    } else if (status == ROUTE_ERR_CUT_BACK_EXCEEDS_PATH) {
        // The check answers the largest cut back the path takes: the block shows it, so that the
        // message below is true.
        ShowOnPathLength(*m_individualCutBack, cutBack, pathLength, kWritten);
        const char* lines[] = {"Cut Back Length:", "The value entered exceeds the explicit path length.",
                               "The value has been set to the maximum."};
        mtErrorDialog("Input Validation", lines, 3, false, nullptr);
    }
    return status;
}

void TerminalPort::implement_destroy() {
    // The port is the row's to let go of as it ends: nothing to undo.
    m_terminalPort = NULL_TAG;
    if (m_individualCutBack) {
        // Detached before the block is destroyed, and only when the observer really holds an
        // expression.
        if (UIFW_dl_expression* expression = m_individualCutBack->ask_expression_observer();
            expression && expression->AskExpression() != NULL_TAG)
            expression->DetachExpression();
        m_individualCutBack->cascade_destroy();
        SetIndividualCutBack(nullptr);
    }
    if (m_individualExtenstion) {
        m_individualExtenstion->cascade_destroy();
        SetIndividualExtenstion(nullptr);
    }
}

} // namespace Velt::RoutingUI
