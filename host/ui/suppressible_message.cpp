#include "base/HostState.hpp"
#include "base/ScriptedFailures.hpp"
#include "ui/SuppressibleMessage.hpp"
#include "ui/UIState.hpp"

#include <string>

using Velt::host::ui;

int UIFW_show_suppressible_message(const char* messageId, int messageType, const char* title,
                                   const char* text, bool allowSuppress, int defaultResponse) {
    Velt::host::ScriptedRaise("UIFW_show_suppressible_message");
    const std::string id = messageId ? messageId : "";
    auto& s = ui();
    if (auto suppressed = s.suppressedMessages.find(id); suppressed != s.suppressedMessages.end())
        return suppressed->second;
    Velt::host::Message message{"suppressible message", title ? title : "", text ? text : "",
                                Velt::host::Translated(text ? text : "")};
    message.code = messageType;
    message.flag = allowSuppress;
    s.messages.push_back(message);
    s.suppressibleMessages.push_back({id, messageType, allowSuppress, defaultResponse});
    if (s.messageResponses.empty())
        throw Velt::host::ScriptError("unexpected suppressible message: " + id);
    const int response = s.messageResponses.front();
    s.messageResponses.pop_front();
    return response;
}
