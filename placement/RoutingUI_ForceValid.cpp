#include "RoutingUI_ForceValid.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/Machine.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "ui/UIFW.hpp"

#include <cctype>
#include <string>
#include <vector>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_ForceValid";
// The file the no-connection error names.
constexpr const char* kSourceFile = "RoutingUI_ForceValid.cpp";
// The lines the host's reports of a missing connection name for this dialog.
constexpr int kNoDataLine = 58;
constexpr int kNoConnectionAtStartLine = 104;
constexpr int kNoConnectionAtOkLine = 167;

constexpr const char* kTitle = "Force Valid";
constexpr const char* kNoDataText =
    "The Force Valid dialog requires the invalid Port Connection from the Proofmark node.";
constexpr const char* kNoConnectionFormat =
    "In %s: Port's Proofmark node does not have a valid Port Connection.";
constexpr const char* kBlankReason = "The reason cannot be blank.";
constexpr int kClose = 0;
constexpr int kRefused = -1;

bool IsBlank(const UString& text) {
    for (const char c : text.str())
        if (!std::isspace(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// The stored reason as the field shows it: one line per "\n"-ended piece.
std::vector<UString> SplitStoredReason(const UString& stored) {
    std::vector<UString> lines;
    const std::string& text = stored.str();
    std::size_t from = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', from)) {
        lines.emplace_back(text.substr(from, end - from));
        from = end + 1;
    }
    // A reason stored without a final newline keeps its last line.
    if (from < text.size())
        lines.emplace_back(text.substr(from));
    return lines;
}

// The field's lines as the reason is stored: every line followed by "\n", the last too.
UString JoinLinesEachEnded(const std::vector<UString>& lines) {
    UString joined;
    for (const UString& line : lines)
        joined += line + UString("\n");
    return joined;
}

} // namespace

void ForceValid::SetInitializationData(void* data) {
    if (!data && ERROR_ask_checking_level() > 0)
        ERROR_assertion_failed(kStem, kNoDataLine, "%s\n%s", "data != NULL", kNoDataText);
    SetPortConnection(static_cast<Routing::PortConnection*>(data));
}

void ForceValid::implement_init(void*) { create_tree(false); }

void ForceValid::set_default_configuration() {
    set_title(kTitle);
    m_forceValidGroup->AddMember(m_userNameLabel);
    m_forceValidGroup->AddMember(m_reason);
    UI::FW::SetStringProperty(m_forceValidGroup, "Title", "Validity Information");
    const char* signedIn = MACH_ask_username();
    SetUser(UString(signedIn));
    UI::FW::SetStringProperty(m_userNameLabel, "Title", (UString(nat110("User: ")) + GetUser()).utf8_str());
    UI::FW::SetStringProperty(m_reason, "Title", "Reason");
    m_reason->SetWordWrap(true);
    ask_ui_options()->SetHideApply(true);
}

void ForceValid::dialog_post_constructor() {
    UICOMP::dialog_post_constructor();
    m_reason->SetValue(std::vector<UString>{});
    if (!m_portConnection)
        ERROR_raise(kStem, kNoConnectionAtStartLine, ROUTE_ERR_GENERAL, kNoConnectionFormat, kSourceFile);
    const UString stored = m_portConnection->GetForcedValidReason();
    if (!stored.empty())
        m_reason->SetValue(SplitStoredReason(stored));
}

int ForceValid::on_okay() {
    // OK pressed from the field leaves lines the user is still typing: they are the reason.
    const std::vector<UString> lines = CommitTypedLines(m_reason);
    const UString joined = JoinLinesEachEnded(lines);
    if (lines.empty() || IsBlank(joined)) {
        UIFW_ask_uifw()->DisplayMessage(UString(nat110(kBlankReason)), true);
        return kRefused;
    }
    if (!m_portConnection)
        ERROR_raise(kStem, kNoConnectionAtOkLine, ROUTE_ERR_GENERAL, kNoConnectionFormat, kSourceFile);
    auto* connections = JAM::GetInterface<Routing::PortConnectionInterface>("Routing.PortConnection");
    // Nothing was recorded when the host refuses, by status or by raising: the user is told why
    // and can cancel or try again with what was typed.
    UString refusal;
    try {
        const int status = connections->ForceValid(m_portConnection->Tag(), joined.utf8_str());
        if (status == 0)
            return kClose;
        refusal = HostErrorText(status);
    } catch (const Error::Exception& failure) {
        refusal = UString(failure.Message());
    }
    UIFW_ask_uifw()->Error(refusal, true);
    return kRefused;
}

int ForceValid::ask_num_dialog_items() { return 1; }

void ForceValid::ask_dialog_items(UIFW_dialog_item_s* items) { FillDialogItems(items, {m_forceValidGroup}); }

} // namespace Velt::RoutingUI
