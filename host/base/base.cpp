/*
 * Implements the string type's comparisons and trimming, and the host's memory, text and error
 * calls, on top of one shared state object. Allocations pass through a pair of accounting
 * functions that record each live block with its allocator, so a free can be checked before it
 * reaches the C runtime. The error calls format their text first, append it to the shared log and
 * only then throw or return. Many of the C entry points consult the failure script before doing
 * anything else, so a scripted answer leaves no other trace in this state.
 */
#include "base/Base.hpp"
#include "base/HostState.hpp"
#include "base/ScriptedFailures.hpp"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace Velt {

namespace {
// The collating class of a byte: blanks and punctuation, digits, letters, then the rest.
int collatingClass(unsigned char c) {
    // Digits and letters are tested first, so the last line only has to part the remaining ASCII
    // bytes (0) from the bytes of 0x80 and above (3).
    if (std::isdigit(c))
        return 1;
    if (std::isalpha(c))
        return 2;
    return c < 0x80 ? 0 : 3;
}
} // namespace

// The first byte that differs after lower-casing decides, by class and then by value: "_ID" comes
// before "10" because class 0 is below class 1. If one text is the start of the other, the shorter
// comes first. Texts differing only in case are equivalent, so a map keeps one entry for both.
bool UString::CollatingComparatorNoCase::operator()(const UString& a, const UString& b) const {
    const std::string& x = a.str();
    const std::string& y = b.str();
    const std::size_t n = x.size() < y.size() ? x.size() : y.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto cx = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(x[i])));
        const auto cy = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(y[i])));
        if (cx == cy)
            continue;
        const int kx = collatingClass(cx);
        const int ky = collatingClass(cy);
        return kx != ky ? kx < ky : cx < cy;
    }
    return x.size() < y.size();
}

// Both sides are folded to lower case, which places "_" (95) before the letters: "a_" against "AB"
// compares 95 with 98 and gives -1. When the common part is equal, the shorter text is the
// smaller.
int UString::CompareNoCase(const UString& other) const {
    const std::string& a = m_text;
    const std::string& b = other.m_text;
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

UString& UString::trim() {
    constexpr const char* kBlanks = " \t\r\n";
    const std::size_t first = m_text.find_first_not_of(kBlanks);
    // A text of blanks alone is handled here, because substr would throw for a start of npos.
    // Otherwise " ab\t" has its first kept byte at 1 and its last at 2, so two bytes remain.
    if (first == std::string::npos) {
        m_text.clear();
        return *this;
    }
    m_text = m_text.substr(first, m_text.find_last_not_of(kBlanks) - first + 1);
    return *this;
}

namespace host {

std::string vformat(const char* format, va_list args) {
    va_list copy;
    // Formatting consumes an argument list, so the measuring pass runs on a copy and leaves args
    // for the writing pass.
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A formatting error (negative) and an empty result both give an empty string.
    if (needed <= 0)
        return {};
    std::string out(static_cast<std::size_t>(needed), '\0');
    // The size passed counts the terminating zero, which lands on the string's own terminator: for
    // "42" the string holds 2 bytes and 3 are offered.
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    return out;
}

// Built on the first call, so code that runs during static initialisation can already use it.
BaseState& base() {
    static BaseState state;
    return state;
}

void* accountedAllocate(Allocator which, std::size_t bytes, bool persistent) {
    // A request for no bytes still gets a real block with its own address, which the records need
    // as a key; the size recorded stays 0.
    void* block = std::malloc(bytes == 0 ? 1 : bytes);
    if (!block)
        throw std::bad_alloc();
    base().blocks[block] = {which, bytes, base().nextSerial++, persistent};
    return block;
}

void accountedFree(Allocator which, void* block) {
    if (!block)
        return;
    auto& blocks = base().blocks;
    auto found = blocks.find(block);
    // A block freed through the wrong allocator keeps its record and its memory, so it still
    // counts as live.
    if (found == blocks.end() || found->second.allocator != which) {
        base().badFrees.push_back(block);
        return; // a foreign or doubled free is recorded, never passed to free()
    }
    blocks.erase(found);
    std::free(block);
}

} // namespace host

namespace Error::Severe {
Exception Convert(const std::exception& failure) {
    if (auto* hostError = dynamic_cast<const Exception*>(&failure))
        return *hostError;
    return Exception("", 0, StandardExceptionCode, failure.what());
}
} // namespace Error::Severe

void* Memory::CppMemory::allocate(std::size_t bytes) {
    return host::accountedAllocate(host::Allocator::Cpp, bytes);
}

void Memory::CppMemory::deallocate(void* block) noexcept { host::accountedFree(host::Allocator::Cpp, block); }

} // namespace Velt

using Velt::host::base;
using Velt::host::vformat;

// The result points into the catalogue or into the text passed in, so it lasts no longer than they
// do. The catalogue is asked with the whole text first, prefix included.
const char* Velt::host::Translated(const char* text) {
    if (!text)
        return "";
    if (auto own = base().catalogue.find(text); own != base().catalogue.end())
        return own->second.c_str();
    // Skips a "##" and the whole run of digits after it: "##12Size" shows "Size". Without a digit
    // after the "##" the text is shown unchanged.
    if (text[0] == '#' && text[1] == '#' && std::isdigit(static_cast<unsigned char>(text[2]))) {
        const char* shown = text + 2;
        while (std::isdigit(static_cast<unsigned char>(*shown)))
            ++shown;
        return shown;
    }
    return text;
}

extern "C" {

const char* nat110(const char* text) {
    Velt::host::ScriptedRaise("nat110");
    Velt::host::base().translated.emplace_back(text ? text : "");
    return Velt::host::Translated(text);
}

int STR_snprintf(char* buffer, int size, const char* format, ...) {
    Velt::host::ScriptedRaise("STR_snprintf");
    va_list args;
    va_start(args, format);
    // Returns the full length even when the text is cut: "hello" with size 4 stores "hel" and
    // returns 5. A size of zero or less writes nothing.
    const int written = std::vsnprintf(buffer, size > 0 ? static_cast<std::size_t>(size) : 0, format, args);
    va_end(args);
    return written;
}

int STR_compare_i(const char* a, const char* b) {
    Velt::host::ScriptedRaise("STR_compare_i");
    // Null sorts before any text, the empty one included, and two nulls are equal.
    if (!a || !b)
        return (a ? 1 : 0) - (b ? 1 : 0);
    return Velt::UString(a).CompareNoCase(Velt::UString(b));
}

void* SM_alloc(std::size_t bytes) {
    if (Velt::host::ScriptedEmpty("SM_alloc"))
        return nullptr;
    return Velt::host::accountedAllocate(Velt::host::Allocator::SM, bytes);
}

void* SM_alloc_persistent(std::size_t bytes) {
    if (Velt::host::ScriptedEmpty("SM_alloc_persistent"))
        return nullptr;
    return Velt::host::accountedAllocate(Velt::host::Allocator::SM, bytes, true);
}

void SM_free(void* block) {
    Velt::host::ScriptedRaise("SM_free");
    Velt::host::accountedFree(Velt::host::Allocator::SM, block);
}

char* SM_string_copy_persistent(const char* text) {
    // The script is consulted before the null test, so a call with null still counts as a call.
    if (Velt::host::ScriptedEmpty("SM_string_copy_persistent") || !text)
        return nullptr;
    const std::size_t n = std::strlen(text);
    char* copy = static_cast<char*>(Velt::host::accountedAllocate(Velt::host::Allocator::SM, n + 1, true));
    std::memcpy(copy, text, n + 1);
    return copy;
}

char* SM_string_copy(const char* text) {
    if (Velt::host::ScriptedEmpty("SM_string_copy"))
        return nullptr;
    if (!text)
        return nullptr;
    const std::size_t n = std::strlen(text);
    char* copy = static_cast<char*>(SM_alloc(n + 1));
    std::memcpy(copy, text, n + 1);
    return copy;
}

void ERROR_raise(const char* stem, int line, int code, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string message = vformat(format, args);
    va_end(args);
    // Logged before the throw, so the raise stays on record even if a caller swallows the
    // exception.
    base().log.push_back("raise " + std::string(stem) + ":" + std::to_string(line) + " (" +
                         std::to_string(code) + ") " + message);
    throw Velt::Error::Exception(stem, line, code, std::move(message));
}

void ERROR_assertion_failed(const char* stem, int line, const char* format, ...) {
    Velt::host::ScriptedRaise("ERROR_assertion_failed");
    // With checking off, a failed assertion returns to its caller without logging, and the code
    // after it runs on.
    if (base().checkingLevel <= 0)
        return;
    va_list args;
    va_start(args, format);
    std::string message = vformat(format, args);
    va_end(args);
    base().log.push_back("assertion " + std::string(stem) + ":" + std::to_string(line) + " " + message);
    throw Velt::Error::Exception(stem, line, ERROR_ASSERTION_CODE, std::move(message));
}

void ERROR_note(const char* stem, int line, const char* format, ...) {
    Velt::host::ScriptedRaise("ERROR_note");
    va_list args;
    va_start(args, format);
    std::string message = vformat(format, args);
    va_end(args);
    // The log line must be built first, since the next statement moves the message away.
    base().log.push_back("note " + std::string(stem) + ":" + std::to_string(line) + " " + message);
    base().notes.push_back({stem, line, std::move(message)});
}

void ERROR_lprintf(const char* format, ...) {
    Velt::host::ScriptedRaise("ERROR_lprintf");
    va_list args;
    va_start(args, format);
    base().log.push_back(vformat(format, args));
    va_end(args);
}

int ERROR_ask_checking_level(void) { return base().checkingLevel; }
}
