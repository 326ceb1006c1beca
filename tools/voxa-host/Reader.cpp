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

// Printed as it stands, ahead of the topics. The text begins right after the opening parenthesis,
// so the usage has no blank first line.
constexpr const char* kHead = R"(usage: voxa-host [--library PATH] SESSION
       voxa-host --help

Loads libvoxa (PATH, or the one built beside the shell) as the host would, calls its entry point
VOXA_init_module, initialises its navigators and event callbacks through the interface object it
answers, and runs the session.

A session is a text file of one instruction per line; blank lines and lines starting with '#'
are ignored. A command opens its dialog: the lines after it, up to "ok" or "cancel", are the
user's actions in that dialog, and may be indented. Blocks are named by their attribute path from
the dialog down (m_pointSelector.m_pointTool; a list's rows as LIST#N); "describe CLASS" prints
them with the actions each takes. Objects of the model are named as the model's path numbers
them: segment N and point N (its control points), from 0.

An example session:

  # a path of two segments, and a miter at its turn
  model path 0,0,0 100,0,0 100,50,0
  describe AssignCornerUI
  command AssignCornerUI
    choose m_routeAssignCornerCornerBlock.m_routeCornerTypeOptions 1
    pick m_routeAssignCornerRouteSelection.m_routingObjects point 1
  ok
  draw corner.svg
)";

// The line break that opens this text is the blank line between the last topic and the closing
// paragraphs.
constexpr const char* kTail = R"(
After each command the shell prints what the host received (the journal), what the user was
shown, and one line of what the command changed in the model ("model: made 2 segments, 3 control
points; deleted 1 segment"), then the corners and stock styles it set.

Errors in the session (an unknown instruction, a class that is not registered, an action on a
block the dialog does not have or that takes no such input, an OK the dialog does not allow, a
file that cannot be written) are reported with their line number, and the shell exits with 1.
What the command answers to an action it was given (a pick its filter refuses, a value it
corrects) is printed as its outcome, and the session goes on. A command line the shell cannot use
exits with 2.
)";

struct TopicTitle {
    Topic topic;
    const char* title;
};
// The order here is the order of the sections in the usage. An instruction whose topic is not in
// this table still runs, but PrintUsage never lists it.
constexpr TopicTitle kTopics[] = {{Topic::Model, "The model"},
                                  {Topic::Commands, "Commands and their actions"},
                                  {Topic::Navigators, "Navigators and palettes"},
                                  {Topic::Library, "The library and specifications"},
                                  {Topic::Events, "Events"},
                                  {Topic::Output, "Output"}};

// The families in the order the usage shows them.
std::vector<const std::vector<Instruction>*> Families() {
    // The order also decides lookups: FindInstruction takes the first match, so an entry in an
    // earlier family wins over a like one further on. Pointers are handed out so that the tables
    // themselves are not copied.
    return {&CommandInstructions(),   &ModelInstructions(),         &VariantInstructions(),
            &NavigatorInstructions(), &SpecificationInstructions(), &LibraryDropInstructions(),
            &OutputInstructions()};
}

// One entry of the usage: the synopsis, then its help wrapped beside it from column 32 (below
// it when the synopsis is too long).
void PrintEntry(std::ostream& out, int indent, const std::string& synopsis, const std::string& help) {
    constexpr std::size_t column = 32, width = 100;
    std::string line = std::string(static_cast<std::size_t>(indent), ' ') + synopsis;
    // At least two blanks must separate synopsis and help. With an indent of 2, a synopsis of 28
    // characters gives 30 + 2 = 32 and stays on the line; one of 29 gives 33 and gets a line of
    // its own.
    if (line.size() + 2 > column) {
        out << line << "\n";
        line.clear();
    }
    // Reading word by word drops the original spacing, so it makes no difference where the help
    // strings are broken in the source.
    std::istringstream words(help);
    for (std::string word; words >> word;) {
        // True just for the first word, when the line holds the synopsis or nothing. After that
        // the line is already past the column, and a word is either joined with a blank or moved
        // down.
        if (line.size() < column)
            line.resize(column, ' ');
        else if (line.size() + 1 + word.size() > width) {
            // The 1 is the blank before the word, so a line may fill exactly 100 characters. A
            // word too long for the 68 that remain beside the column is not split; it runs over
            // the width.
            out << line << "\n";
            line = std::string(column, ' ');
        } else
            line += ' ';
        line += word;
    }
    out << line << "\n";
}

// An entry without a second word accepts whatever follows the verb. Such an entry would therefore
// hide entries after it that share its verb and do name a word.
const Instruction* FindInstruction(const std::string& verb, const std::string& word) {
    for (const auto* family : Families())
        for (const Instruction& instruction : *family)
            if (verb == instruction.verb && (!instruction.word || word == instruction.word))
                return &instruction;
    return nullptr;
}

// Serves the error messages: it tells a wrong second word from a verb that does not exist at all.
bool KnownVerb(const std::string& verb) {
    for (const auto* family : Families())
        for (const Instruction& instruction : *family)
            if (verb == instruction.verb)
                return true;
    return false;
}

// The second words of the instructions of the verb: "path, extend, ...".
std::string WordsOf(const std::string& verb) {
    // Entries without a second word are passed over, and the words come out in the order of the
    // families.
    std::string out;
    for (const auto* family : Families())
        for (const Instruction& instruction : *family)
            if (verb == instruction.verb && instruction.word)
                out += (out.empty() ? "" : ", ") + std::string(instruction.word);
    return out;
}

const ActionKind* FindAction(const std::string& verb) {
    for (const ActionKind& kind : DialogActions())
        if (verb == kind.verb)
            return &kind;
    return nullptr;
}

// Runs the part of a session that raised what the stand-in raises as a fault of the line.
template <class F> void AtLine(int line, F&& run) {
    // The host and library exceptions know nothing of the session's lines, so the line number is
    // added here. An exception that matches neither handler goes on to the caller unchanged.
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
    for (const TopicTitle& topic : kTopics) {
        out << "\n" << topic.title << ":\n";
        // The families are gone through again for each topic, so one family may hold instructions
        // of several topics and still have each printed under its own title.
        for (const auto* family : Families()) {
            for (const Instruction& instruction : *family) {
                if (instruction.topic != topic.topic)
                    continue;
                PrintEntry(out, 2, instruction.synopsis, instruction.help);
                // The verb is made a std::string because comparing two C strings with != would
                // compare their addresses, not their text.
                if (std::string(instruction.verb) != "command")
                    continue;
                out << "  The actions inside a dialog (indented or not):\n";
                for (const ActionKind& kind : DialogActions())
                    PrintEntry(out, 4, kind.synopsis, kind.help);
                // RunSession recognises these two words itself instead of finding them through
                // FindAction, so their help is written out here.
                PrintEntry(out, 2, "ok | cancel",
                           "ends the command with that press (an OK the dialog does not allow is an error "
                           "that says why); prints what the host received (journal, messages, cue and status "
                           "lines, listing window), the segments of a linear path the command committed, the "
                           "runs it made, what the dynamic measurement display showed and what it changed in "
                           "the model");
            }
        }
    }
    out << kTail;
}

// The loop has two states, told apart by openClass. While it is empty a line is an instruction and
// runs at once; an instruction opens a dialog by leaving it set, and the lines that follow are
// then only collected until "ok" or "cancel" hands them to openRun together. Faults leave as
// exceptions, so 0 is returned only when the session was read to its end.
int RunSession(Session& s, std::istream& in) {
    std::string raw;
    std::vector<Action> actions;
    while (std::getline(in, raw)) {
        // Counted before blank lines and comments are skipped, so the numbers in messages agree
        // with those of the session file.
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
                // The callable and the actions are moved into locals and the dialog is marked
                // closed before anything runs. Clearing openClass after the run would wipe out a
                // dialog that the run itself had opened.
                const DialogRun run = std::move(s.openRun);
                const std::vector<Action> collected = std::move(actions);
                s.openClass.clear();
                // A vector that was moved from is valid but its content is unspecified; clearing
                // it makes sure the next dialog starts with no actions.
                actions.clear();
                s.closeLine = s.line;
                // A cancelled dialog gets its actions too; just the flag differs. What is raised
                // here is reported at the line of the "ok" or "cancel", while each action still
                // carries the line it was written on.
                AtLine(s.line, [&] { run(collected, verb == "ok"); });
                continue;
            }
            const ActionKind* kind = FindAction(verb);
            if (!kind)
                throw SessionError{s.line, "unknown action '" + verb + "' in a command"};
            // Such an action takes the rest of the line as one piece, blanks included, and has no
            // separate value.
            if (kind->whole) {
                actions.push_back({s.line, verb, rest, ""});
                continue;
            }
            // From "pick LIST.BLOCK point 1" the target is "LIST.BLOCK" and the value "point 1".
            const auto [target, value] = SplitWord(rest);
            // Only "set" is checked for both parts here; other actions are passed on even if their
            // target or value is empty.
            if (verb == "set" && (target.empty() || value.empty()))
                throw SessionError{s.line, "set needs an attribute and a value"};
            actions.push_back({s.line, verb, target, value});
            continue;
        }
        // The stream is kept after the second word is read, because the argument is later taken
        // from where it stopped.
        std::istringstream tail(rest);
        std::string word;
        tail >> word;
        const Instruction* instruction = FindInstruction(verb, word);
        // Tested before the other two errors, so that a dialog action outside a dialog gets the
        // hint about where it belongs and not a bare "unknown instruction".
        if (!instruction && (FindAction(verb) || verb == "ok" || verb == "cancel"))
            throw SessionError{s.line,
                               "'" + verb +
                                   "' is an action in a dialog: it goes between \"command CLASS\" "
                                   "(or another instruction that opens one) and \"ok\" or \"cancel\""};
        // Reached only when each entry of the verb demands a second word, since an entry without
        // one would have matched. The message can therefore list the words to choose from.
        if (!instruction && KnownVerb(verb))
            throw SessionError{s.line, "unknown instruction '" + verb + (word.empty() ? "" : " " + word) +
                                           "'; the " + verb + " instructions: " + WordsOf(verb)};
        if (!instruction)
            throw SessionError{s.line,
                               "unknown instruction '" + verb + (KnownVerb(verb) ? " " + word : "") + "'"};
        // For "segment 2" the entry has no second word and the argument is "2". For "model path
        // 0,0,0 100,0,0", matched by its word "path", the argument is what follows that word.
        std::string argument = rest;
        if (instruction->word) {
            argument.clear();
            std::getline(tail, argument);
            argument = Trim(argument);
        }
        AtLine(s.line, [&] { instruction->run(s, argument); });
    }
    // The file ended inside a dialog. The collected actions were never run, and the line named is
    // the one that opened it, since the last line would not help to find it.
    if (!s.openClass.empty())
        throw SessionError{s.openLine, "command " + s.openClass + " has no ok or cancel"};
    return 0;
}

} // namespace voxa_shell
