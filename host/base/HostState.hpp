// Internal state of the base family, shared with the test-control API. Not for library code.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

// The run-time environment the host starts in: the interactive one.
inline constexpr int RTENV_INITIAL_ENVIRONMENT = 1;

namespace Velt::host {

// What nat110 answers, for the host's own use: a failure scripted for the library's call of it
// is not used up by the host's.
const char* Translated(const char* text);

enum class Allocator { SM, Cpp };

struct Block {
    Allocator allocator;
    std::size_t bytes;
    unsigned long long serial; // allocation order, so a test can count what it allocated itself
    bool persistent = false;   // from SM_alloc_persistent
};

struct Note {
    std::string stem;
    int line;
    std::string message;
};

struct BaseState {
    std::map<void*, Block> blocks;
    std::vector<void*> badFrees;
    std::vector<std::string> log;
    std::vector<Note> notes;
    std::vector<std::string> translated; // what the library passed through nat110, in order
    // The locale's own texts of translation keys ("##66Normal"); a key not listed shows the rest
    // of the key.
    std::map<std::string, std::string> catalogue;
    std::deque<std::string> persistent; // SM_sprintf_persistent's texts, kept until the reset
    int checkingLevel = 0;
    // The run-time environment (RTENV_ask_env) and every environment RTENV_set_env set, in order.
    int runtimeEnvironment = RTENV_INITIAL_ENVIRONMENT;
    std::vector<int> environmentsSet;
    unsigned long long nextSerial = 1;
};

BaseState& base();
std::string vformat(const char* format, va_list args);
void* accountedAllocate(Allocator which, std::size_t bytes, bool persistent = false);
void accountedFree(Allocator which, void* block);

} // namespace Velt::host
