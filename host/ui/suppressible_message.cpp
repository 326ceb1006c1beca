/*
 * Answers message boxes from the UI state instead of from a user. A message whose id is suppressed
 * gets its stored response at once; any other is recorded and takes the next queued response. The
 * list dialog has no answer and is only recorded.
 */
#include "base/HostState.hpp"
#include "base/ScriptedFailures.hpp"
#include "ui/SuppressibleMessage.hpp"
#include "ui/UIState.hpp"

#include <string>

using Velt::host::ui;

namespace {
int showSuppressible(const char* messageId, int messageType, const char* title, const char* text,
                     bool allowSuppress, int defaultResponse) {
    const std::string id = messageId ? messageId : "";
    auto& s = ui();
    // This comes before the recording, so a suppressed message leaves no entry and uses up no
    // queued response.
    if (auto suppressed = s.suppressedMessages.find(id); suppressed != s.suppressedMessages.end())
        return suppressed->second;
    Velt::host::Message message{"suppressible message", title ? title : "", text ? text : "",
                                Velt::host::Translated(text ? text : "")};
    message.code = messageType;
    message.flag = allowSuppress;
    // Recorded before the queue is looked at, so the message can still be found in the state after
    // the throw below.
    s.messages.push_back(message);
    s.suppressibleMessages.push_back({id, messageType, allowSuppress, defaultResponse});
    if (s.messageResponses.empty())
        throw Velt::host::ScriptError("unexpected suppressible message: " + id);
    // Responses are used in the order they were queued: with 2 and 1 waiting, the first message
    // shown gets 2 and the next gets 1. The default response is recorded but does not stand in for
    // an empty queue.
    const int response = s.messageResponses.front();
    s.messageResponses.pop_front();
    return response;
}
} // namespace

int UIFW_show_suppressible_message(const char* messageId, int messageType, const char* title,
                                   const char* text, bool allowSuppress, int defaultResponse) {
    Velt::host::ScriptedRaise("UIFW_show_suppressible_message");
    return showSuppressible(messageId, messageType, title, text, allowSuppress, defaultResponse);
}

int MT_user_controlled_message(const char* messageId, int boxType, const char* title, const char* text,
                               bool allowSuppress, int buttonSet) {
    Velt::host::ScriptedRaise("MT_user_controlled_message");
    return showSuppressible(messageId, boxType, title, text, allowSuppress, buttonSet);
}

void MT_message_list_dialog(const char* title, int boxType, const char* const* lines, int lineCount) {
    Velt::host::ScriptedRaise("MT_message_list_dialog");
    std::string all;
    // The newline goes in front of each line but the first, so the text has none at its end. A
    // null line counts as empty: "a", null and "b" become "a\n\nb".
    for (int i = 0; lines && i < lineCount; ++i)
        all += (i ? "\n" : "") + std::string(lines[i] ? lines[i] : "");
    Velt::host::Message message{"message list", title ? title : "", all, Velt::host::Translated(all.c_str())};
    message.code = boxType;
    ui().messages.push_back(message);
}
