// The session reader: one instruction a line, the lines inside a dialog collected as the user's
// actions up to "ok" or "cancel", each dispatched through the instruction families' tables, from
// which the usage text is printed too.
#include "Shell.hpp"

#include "base/Base.hpp"
#include "base/ScriptedFailures.hpp"

#include <iostream>
#include <sstream>

namespace voxa_shell {

namespace {

constexpr const char* kHead = R"(usage: voxa-host [--library PATH] SESSION
       voxa-host --help

Loads libvoxa (PATH, or the one built beside the shell) as the host would, calls its entry point
VOXA_init_module, initialises its navigators and event callbacks through the interface object it
answers, and runs the session.

A session is a text file of one instruction per line; blank lines and lines starting with '#'
are ignored.

)";

constexpr const char* kTail = R"(
Errors in the session (an unknown instruction, a class that is not registered, a file that
cannot be written) are reported with their line number, and the shell exits with 1. A command
line it cannot use exits with 2.
)";

// The families in the order the usage shows them.
std::vector<const std::vector<Instruction>*> Families() {
    return {&CommandInstructions(),       &ModelInstructions(),     &VariantInstructions(),
            &SpecificationInstructions(), &NavigatorInstructions(), &LibraryDropInstructions(),
            &OutputInstructions()};
}

// One entry of the usage: the synopsis, then its help wrapped beside it from column 32 (below
// it when the synopsis is too long).
void PrintEntry(std::ostream& out, int indent, const std::string& synopsis, const std::string& help) {
    constexpr std::size_t column = 32, width = 100;
    std::string line = std::string(static_cast<std::size_t>(indent), ' ') + synopsis;
    if (line.size() + 2 > column) {
        out << line << "\n";
        line.clear();
    }
    std::istringstream words(help);
    for (std::string word; words >> word;) {
        if (line.size() < column)
            line.resize(column, ' ');
        else if (line.size() + 1 + word.size() > width) {
            out << line << "\n";
            line = std::string(column, ' ');
        } else
            line += ' ';
        line += word;
    }
    out << line << "\n";
}

const Instruction* FindInstruction(const std::string& verb, const std::string& word) {
    for (const auto* family : Families())
        for (const Instruction& instruction : *family)
            if (verb == instruction.verb && (!instruction.word || word == instruction.word))
                return &instruction;
    return nullptr;
}

bool KnownVerb(const std::string& verb) {
    for (const auto* family : Families())
        for (const Instruction& instruction : *family)
            if (verb == instruction.verb)
                return true;
    return false;
}

const ActionKind* FindAction(const std::string& verb) {
    for (const ActionKind& kind : DialogActions())
        if (verb == kind.verb)
            return &kind;
    return nullptr;
}

// Runs the part of a session that raised what the stand-in raises as a fault of the line.
template <class F> void AtLine(int line, F&& run) {
    try {
        run();
    } catch (const host::ScriptError& e) {
        throw SessionError{line, e.what()};
    } catch (const Error::Exception& e) {
        throw SessionError{line, e.what()};
    }
}

} // namespace

void PrintUsage(std::ostream& out) {
    out << kHead;
    for (const auto* family : Families()) {
        for (const Instruction& instruction : *family) {
            PrintEntry(out, 2, instruction.synopsis, instruction.help);
            if (std::string(instruction.verb) == "command") {
                for (const ActionKind& kind : DialogActions())
                    PrintEntry(out, 4, kind.synopsis, kind.help);
                PrintEntry(out, 2, "ok | cancel",
                           "ends the command with that press; prints what the host received (journal, "
                           "messages, cue and status lines, listing window), the segments of a linear path "
                           "the command committed, the runs it made and what the dynamic measurement display "
                           "showed");
            }
        }
    }
    out << kTail;
}

int RunSession(Session& s, std::istream& in) {
    std::string raw;
    std::vector<Action> actions;
    while (std::getline(in, raw)) {
        ++s.line;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        std::string rest;
        std::getline(words, rest);
        rest = Trim(rest);
        if (!s.openClass.empty()) {
            if (verb == "ok" || verb == "cancel") {
                const DialogRun run = std::move(s.openRun);
                const std::vector<Action> collected = std::move(actions);
                s.openClass.clear();
                actions.clear();
                run(collected, verb == "ok");
                continue;
            }
            const ActionKind* kind = FindAction(verb);
            if (!kind)
                throw SessionError{s.line, "unknown action '" + verb + "' in a command"};
            if (kind->whole) {
                actions.push_back({s.line, verb, rest, ""});
                continue;
            }
            std::istringstream parts(rest);
            std::string target, value;
            parts >> target;
            std::getline(parts, value);
            value = Trim(value);
            if (verb == "set" && (target.empty() || value.empty()))
                throw SessionError{s.line, "set needs an attribute and a value"};
            actions.push_back({s.line, verb, target, value});
            continue;
        }
        std::istringstream tail(rest);
        std::string word;
        tail >> word;
        const Instruction* instruction = FindInstruction(verb, word);
        if (!instruction)
            throw SessionError{s.line,
                               "unknown instruction '" + verb + (KnownVerb(verb) ? " " + word : "") + "'"};
        std::string argument = rest;
        if (instruction->word) {
            argument.clear();
            std::getline(tail, argument);
            argument = Trim(argument);
        }
        AtLine(s.line, [&] { instruction->run(s, argument); });
    }
    if (!s.openClass.empty())
        throw SessionError{s.openLine, "command " + s.openClass + " has no ok or cancel"};
    return 0;
}

} // namespace voxa_shell
