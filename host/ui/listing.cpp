/*
 * Gathers listing output as separate lines in the UI state. Formatted text and added lines both go
 * through ListingWrite, which splits at newlines and remembers in listingLineOpen whether the next
 * piece continues the last line.
 */
#include "base/ScriptedFailures.hpp"
#include "ui/UIFW.hpp"
#include "ui/UIState.hpp"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace Velt::UI {
void ListingWrite(const std::string& text) {
    auto& state = host::ui();
    state.listingOpen = true;
    std::size_t from = 0;
    // Writing "ab\ncd" adds the line "ab" and leaves "cd" open; a following "e\n" turns that into
    // "cde" and closes it. An empty text adds no line.
    while (from < text.size()) {
        const std::size_t newline = text.find('\n', from);
        const std::size_t end = newline == std::string::npos ? text.size() : newline;
        if (state.listingLineOpen)
            state.listing.back() += text.substr(from, end - from);
        else
            state.listing.push_back(text.substr(from, end - from));
        state.listingLineOpen = newline == std::string::npos;
        from = newline == std::string::npos ? text.size() : newline + 1;
    }
}
} // namespace Velt::UI

extern "C" {
void listUIprintf(const char* format, ...) {
    Velt::host::ScriptedRaise("listUIprintf");
    if (!format)
        return;
    va_list args;
    va_start(args, format);
    // The measuring pass uses up the first argument list, so the printing pass needs its own copy,
    // taken beforehand.
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    // One more than the measured length, for the terminator. A failed or empty format leaves a
    // single zero character, which is written as empty text.
    std::vector<char> text(length > 0 ? static_cast<std::size_t>(length) + 1 : 1, '\0');
    if (length > 0)
        std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    Velt::UI::ListingWrite(text.data());
}

bool LISTUI_is_managed(void) {
    if (Velt::host::ScriptedEmpty("LISTUI_is_managed"))
        return false;
    return Velt::host::ui().listingManaged;
}

void listUIinit(void) {
    Velt::host::ScriptedRaise("listUIinit");
    ++Velt::host::ui().listingInits;
}

void listUIopen(void*, void*, void*) {
    Velt::host::ScriptedRaise("listUIopen");
    Velt::host::ui().listingOpen = true;
}

void listUIcleanText(void) {
    Velt::host::ScriptedRaise("listUIcleanText");
    auto& state = Velt::host::ui();
    state.listing.clear();
    // Has to go with the clear: with the flag still set, the next write would append to the last
    // line of an empty list.
    state.listingLineOpen = false;
    ++state.listingCleans;
}

void LISTUI_scroll_up(void) {
    Velt::host::ScriptedRaise("LISTUI_scroll_up");
    Velt::host::ui().listingOpen = true;
    ++Velt::host::ui().listingScrolls;
}

void listUIaddLine(const char* text) {
    Velt::host::ScriptedRaise("listUIaddLine");
    if (!text)
        return;
    std::string line(text);
    // The newline closes the line, so an empty text gives a blank line, unless an open line is
    // there to be finished first.
    if (line.empty() || line.back() != '\n')
        line += '\n';
    Velt::UI::ListingWrite(line);
}

int ROUTE_add_info_header(const char* title, char** header) {
    if (auto s = Velt::host::ScriptedStatus("ROUTE_add_info_header"))
        return *s;
    if (!title || !header)
        return 1;
    // The title stands between two rules of 60 signs, and the caller gets a copy because the text
    // built here ends with the statement.
    const std::string rule(60, '=');
    *header = SM_string_copy((rule + "\n" + title + "\n" + rule + "\n").c_str());
    return 0;
}
}
