/*
 * Appends a coded block error to the UI's message list, its text both as sent and as translated.
 */
#include "base/HostState.hpp"
#include "ui/UIState.hpp"

namespace UIFW {

void error(Velt::UICOMP* block, int code, const Velt::UString& text, bool flag) {
    Velt::host::Message message{"block error", "", text.str(), Velt::host::Translated(text.c_str())};
    message.code = code;
    message.flag = flag;
    // The record keeps a bare pointer, which does not keep the block alive.
    message.block = block;
    Velt::host::ui().messages.push_back(std::move(message));
}

} // namespace UIFW
