// The host's pattern matcher and upper-casing, as name filters use them.
#include "base/TextMatch.hpp"
#include "control/hostsim.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Rows run through l1021a with explicit lengths; its return value is only the status, and the
// match comes back through the last argument. A pattern must cover the text from end to end, so
// PIPE* misses "A PIPE_10", and ? stands for exactly one character, so P?PE misses PIPPE.
TEST(TextMatch, WildcardsMatchTheWholeText) {
    hostsim::Host host;
    struct Case {
        const char* pattern;
        const char* text;
        // Mode 1 gives * and ? their wildcard meaning; mode 0 compares them literally, so "P*"
        // matches only the text "P*".
        int mode;
        bool match;
    };
    const Case cases[] = {
        {"*", "", 1, true},
        {"*", "ANY NAME", 1, true},
        {"PIPE*", "PIPE_10", 1, true},
        {"PIPE*", "A PIPE_10", 1, false},
        {"*_10", "PIPE_10", 1, true},
        {"P?PE", "PIPE", 1, true},
        {"P?PE", "PIPPE", 1, false},
        {"*I*E*", "PIPE_10", 1, true},
        {"A*B*C", "AXXBYYBZZC", 1, true},
        {"A*B*C", "AXXBYYBZZ", 1, false},
        {"PIPE", "PIPE_10", 1, false},
        {"P*", "P*", 0, true},
        {"P*", "PIPE", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.text);
        int result = -1;
        ASSERT_EQ(l1021a(c.pattern, static_cast<int>(std::strlen(c.pattern)), c.text,
                         static_cast<int>(std::strlen(c.text)), c.mode, &result),
                  0);
        EXPECT_EQ(result != 0, c.match);
    }
    int result = 7;
    EXPECT_EQ(l1021a(nullptr, 0, "A", 1, 1, &result), 1);
    EXPECT_EQ(l1021a("A", -1, "A", 1, 1, &result), 1);
    EXPECT_EQ(l1021a("A", 1, "A", 1, 2, &result), 1);
    EXPECT_EQ(result, 7) << "a refused call leaves the result";
    // The lengths bound the texts: nothing past them is read.
    EXPECT_EQ(l1021a("AB", 1, "AC", 1, 1, &result), 0);
    // Both lengths are 1, so A is compared with A, and the differing B and C play no part.
    EXPECT_NE(result, 0);
}

TEST(TextMatch, UpperCasingTouchesAsciiLettersOnly) {
    hostsim::Host host;
    char text[] = "pipe_10 \xc3\xa4x";
    QV_STRING_upper_case(text);
    // The two bytes \xc3\xa4 are one non-ASCII UTF-8 letter and stay as they were, while the x
    // behind them is still raised.
    EXPECT_STREQ(text, "PIPE_10 \xc3\xa4X");
    QV_STRING_upper_case(nullptr);
}

} // namespace
