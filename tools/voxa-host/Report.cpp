// Reading a session's words and printing what the host received and the user was shown.
#include "Shell.hpp"

#include "control/hostsim.hpp"
#include "routing/Route.hpp"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <sstream>

namespace voxa_shell {

// The carriage return is among the trimmed characters, so a session file with Windows line ends
// reads the same. Text of nothing but blanks returns early, because substr would throw on a start
// of npos.
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Text of a single word gives an empty second part, and blank text gives two empty ones. Blanks
// inside the second part are kept.
std::pair<std::string, std::string> SplitWord(const std::string& text) {
    std::istringstream parts(text);
    std::string word, rest;
    parts >> word;
    std::getline(parts, rest);
    return {word, Trim(rest)};
}

// The parameter is an unsigned char because tolower is undefined for negative values, which a
// plain char can hold for characters beyond ASCII.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// std::visit needs a call that fits each type the value can hold, so a new type in JAM::Value
// needs an overload here too.
std::string Render(const JAM::Value& v) {
    std::ostringstream out;
    struct Visitor {
        std::ostringstream& out;
        void operator()(std::monostate) const { out << "-"; }
        void operator()(bool b) const { out << (b ? "true" : "false"); }
        void operator()(long long i) const { out << i; }
        // Uses the stream's default of six significant digits, so 1234.5678 prints as 1234.57. The
        // coordinates of points and vectors are shortened the same way.
        void operator()(double d) const { out << d; }
        void operator()(const std::string& s) const { out << '"' << s << '"'; }
        void operator()(JAM::TagValue t) const { out << '#' << t.value; }
        void operator()(const Math::Point3& p) const { out << '(' << p.x << ',' << p.y << ',' << p.z << ')'; }
        void operator()(const Math::Vector3& p) const {
            out << '<' << p.x << ',' << p.y << ',' << p.z << '>';
        }
        // Two tags 4 and 7 print as [#4 #7], and an empty list as [].
        void operator()(const std::vector<tag_t>& tags) const {
            out << '[';
            for (std::size_t i = 0; i < tags.size(); ++i)
                out << (i ? " #" : "#") << tags[i];
            out << ']';
        }
    };
    std::visit(Visitor{out}, v);
    return out.str();
}

// The arguments stand in parentheses with commas between them; after the arrow come the status and
// then the results, separated by blanks.
void PrintCall(const JAM::Call& c) {
    std::cout << "  journal " << c.interfaceName << "." << c.operation << "(";
    for (std::size_t i = 0; i < c.args.size(); ++i)
        std::cout << (i ? ", " : "") << Render(c.args[i]);
    std::cout << ") -> " << c.status;
    for (const auto& r : c.results)
        std::cout << " " << Render(r);
    std::cout << "\n";
}

// Taken before a command runs, these counts later serve PrintShown as the indexes of the first new
// entries. The values are positional and must keep the order of Shown's members.
Shown ShownNow(hostsim::Host& host) {
    auto& m = host.messages();
    return {m.all().size(), m.cues().size(), m.status().size(), m.listing().size()};
}

// Everything the user was shown after `since`: message boxes, cue and status lines (an empty
// one is the line cleared) and the lines written to the listing window (an empty one printed as
// "listing:" alone).
void PrintShown(hostsim::Host& host, const Shown& since) {
    // The output is grouped by kind, not by the time the user saw it: message boxes, then cues,
    // status lines and the listing. Each loop starts at an earlier count, which holds as long as
    // the lists only grow in between.
    auto& m = host.messages();
    for (std::size_t i = since.messages; i < m.all().size(); ++i) {
        const host::Message& message = m.all()[i];
        std::cout << "  message " << message.kind;
        if (!message.title.empty())
            std::cout << " [" << message.title << "]";
        std::cout << ": " << message.shown << "\n";
    }
    const auto lines = [](const char* what, const std::vector<std::string>& all, std::size_t from) {
        for (std::size_t i = from; i < all.size(); ++i) {
            if (all[i].empty())
                std::cout << "  " << what << " cleared\n";
            else
                std::cout << "  " << what << ": " << all[i] << "\n";
        }
    };
    lines("cue", m.cues(), since.cues);
    lines("status", m.status(), since.status);
    // Not printed through the helper above, because an empty entry here is a blank line that was
    // written, not a line that was cleared.
    for (std::size_t i = since.listing; i < m.listing().size(); ++i)
        std::cout << "  listing:" << (m.listing()[i].empty() ? "" : " " + m.listing()[i]) << "\n";
}

// "100,50,0" gives x 100, y 50 and z 0. Blanks around the commas are skipped by the stream, while
// "100,50" fails because there is no second comma to read.
Math::Point3 ParsePoint(const std::string& text, int line) {
    Math::Point3 p;
    char c1 = 0, c2 = 0;
    std::istringstream in(text);
    if (!(in >> p.x >> c1 >> p.y >> c2 >> p.z) || c1 != ',' || c2 != ',')
        throw SessionError{line, "a point is written x,y,z"};
    return p;
}

// Only 1 takes the singular: 0 gives "0 segments". The plural is always made with an "s", so the
// noun must be one that forms it that way.
std::string Count(int n, const std::string& noun) {
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// A "/"-joined path split into its names.
std::vector<std::string> SplitPath(const std::string& path) {
    // The result has at least one name: an empty path gives a single empty one. Empty parts are
    // kept, so "a//b" gives "a", "" and "b", and a closing slash adds an empty name at the end.
    std::vector<std::string> names;
    std::string::size_type from = 0;
    for (;;) {
        const auto slash = path.find('/', from);
        names.push_back(
            Trim(path.substr(from, slash == std::string::npos ? std::string::npos : slash - from)));
        if (slash == std::string::npos)
            return names;
        from = slash + 1;
    }
}

// Any kind other than "segment" is taken as a control point, so the caller has to check the word
// first. An index the path refuses becomes an error of the session's current line.
tag_t PathObject(Session& session, const std::string& kind, std::size_t index) {
    try {
        return kind == "segment" ? session.path.segment(index) : session.path.controlPoint(index);
    } catch (const hostsim::ScriptError& e) {
        throw SessionError{session.line, e.what()};
    }
}

// Both starting points must be noted before the command runs. The journal calls come first and
// what the user was shown after them, whatever order they happened in.
void PrintSince(hostsim::Host& host, std::size_t callsBefore, const Shown& shownBefore) {
    const auto& calls = host.journal().calls();
    for (std::size_t i = callsBefore; i < calls.size(); ++i)
        PrintCall(calls[i]);
    PrintShown(host, shownBefore);
}

// The kind of corner a corner code names.
std::string CornerKind(int code) {
    // A code outside this list is printed with its number instead of failing, so a drawing that
    // notes such a corner can still be made.
    switch (code) {
    case Routing::BendCornerCode:
        return "bend";
    case Routing::MiterCornerCode:
        return "miter";
    case Routing::CopeCornerCode:
        return "cope";
    case Routing::MiteredBendCornerCode:
        return "mitered bend";
    case Routing::SBendCornerCode:
        return "S-bend";
    case Routing::UBendCornerCode:
        return "U-bend";
    case Routing::DiscontinuityCornerCode:
        return "discontinuity";
    default:
        return "corner of code " + std::to_string(code);
    }
}

} // namespace voxa_shell
