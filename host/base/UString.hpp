// The host's string type: UTF-8 text held by value.
#pragma once

#include <compare>
#include <string>
#include <string_view>

namespace Velt {

class UString {
public:
    UString() = default;
    UString(const char* text) : m_text(text ? text : "") {}
    UString(std::string text) : m_text(std::move(text)) {}
    UString(std::string_view text) : m_text(text) {}

    const char* utf8_str() const { return m_text.c_str(); }
    const char* c_str() const { return m_text.c_str(); }
    // The text in the host's locale encoding, as a host string (SM_alloc) the caller frees
    // with SM_free.
    char* to_locale() const;
    const std::string& str() const { return m_text; }
    // The text the format and its arguments make (printf's rules), whole whatever its length.
    static UString format(const char* format, ...) __attribute__((format(printf, 1, 2)));
    bool empty() const { return m_text.empty(); }
    std::size_t length() const { return m_text.size(); }

    // Compares case-insensitively for ASCII letters and bytewise otherwise.
    int CompareNoCase(const UString& other) const;

    // Takes the blanks, tabs and line breaks off both ends, in place.
    UString& trim();

    UString& operator+=(const UString& other) {
        m_text += other.m_text;
        return *this;
    }
    friend UString operator+(UString a, const UString& b) { return a += b; }
    friend bool operator==(const UString&, const UString&) = default;
    friend std::strong_ordering operator<=>(const UString&, const UString&) = default;

    // Ordering of map keys that treats "Size" and "SIZE" as the same key.
    struct BytewiseComparatorNoCase {
        bool operator()(const UString& a, const UString& b) const { return a.CompareNoCase(b) < 0; }
    };
    // The dictionary order a user reads lists in: letter case is ignored ("Size" and "SIZE" are
    // one key), and blanks and punctuation sort before digits, digits before letters ("_ID",
    // "10", "Angle", "size"), where the bytewise order puts "_" between capitals and small letters.
    struct CollatingComparatorNoCase {
        bool operator()(const UString& a, const UString& b) const;
    };

private:
    std::string m_text;
};

} // namespace Velt
