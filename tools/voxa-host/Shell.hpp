// The host shell's shared parts: a session's state, its instructions and dialog actions, and the
// printing every instruction family uses. Each family unit holds a table of its instructions; the
// reader dispatches through those tables and the usage text is printed from them.
#pragma once

#include "control/hostsim.hpp"
#include "control/terminals_control.hpp"
#include "journal/JAM.hpp"
#include "library/ReuseLibrary.hpp"

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace voxa_shell {

using namespace Velt;

// A fault of the session, reported with its line; the shell exits with 1.
struct SessionError {
    int line;
    std::string message;
};

// One of the user's actions in a dialog: the verb, the block it names and what it does there.
struct Action {
    int line;
    std::string verb;
    std::string target;
    std::string value;
};

// How much of what the user was shown had been shown at some moment.
struct Shown {
    std::size_t messages = 0;
    std::size_t cues = 0;
    std::size_t status = 0;
    std::size_t listing = 0;
};

// What runs when the actions of an open dialog end with "ok" (true) or "cancel".
using DialogRun = std::function<void(const std::vector<Action>& actions, bool ok)>;

// What a session has made that later lines name by index, and the dialog its lines are inside.
struct Session {
    explicit Session(hostsim::Host& h) : host(h) {}
    hostsim::Host& host;
    void* library = nullptr; // the loaded library's handle
    int line = 0;            // the line being run

    hostsim::Path path; // the model's path, which picks name by index
    std::vector<tag_t> reducers;
    hostsim::Connector connector;
    tag_t device = NULL_TAG;     // the last connector device made
    tag_t devicePart = NULL_TAG; // the part its occurrence shows
    Routing::ReuseNode* partRoot = nullptr;
    Routing::ReuseNode* stockRoot = nullptr;
    bool libraryNavigatorOpen = false;

    // The dialog the lines up to "ok" or "cancel" are the user's actions in.
    std::string openClass;
    int openLine = 0;
    DialogRun openRun;
    int closeLine = 0; // the line of the "ok" or "cancel" that closes it

    // The first action of a dialog that could not be carried out (or its refused OK): the dialog
    // is cancelled at it and the session ends with it once the command is over.
    std::optional<SessionError> failure;
    Shown commandShown; // what the user had been shown when the command started

    void open(const std::string& className, DialogRun run) {
        openClass = className;
        openLine = line;
        openRun = std::move(run);
    }
};

// An instruction of a session: its first word (and the second, for the families that share one,
// such as "model path"), how it is written and what it does, as the usage text shows it.
// The topics the usage groups the instructions by, in its order.
enum class Topic { Model, Commands, Navigators, Library, Events, Output };

struct Instruction {
    Topic topic;
    const char* verb;
    const char* word; // null: the verb alone names it
    const char* synopsis;
    const char* help;
    // A host error or script error it lets through is the session's fault at its line.
    void (*run)(Session& session, const std::string& rest);
};

// A user's action inside a dialog. `whole` takes the rest of the line as its target; otherwise
// the first word is the block and the rest the value.
struct ActionKind {
    const char* verb;
    const char* synopsis;
    const char* help;
    bool whole;
    void (*perform)(Session& session, hostsim::Dialog& dialog, const Action& action);
};

// The instruction families, each defined in its own unit.
const std::vector<Instruction>& ModelInstructions();
const std::vector<Instruction>& CommandInstructions();
const std::vector<Instruction>& VariantInstructions();
const std::vector<Instruction>& NavigatorInstructions();
const std::vector<Instruction>& SpecificationInstructions();
const std::vector<Instruction>& LibraryDropInstructions();
const std::vector<Instruction>& OutputInstructions();
const std::vector<ActionKind>& DialogActions();

// The usage text: the command line, then every instruction and action from the tables.
void PrintUsage(std::ostream& out);
// Runs the session's lines; SessionError at the first line that cannot be run.
int RunSession(Session& session, std::istream& in);
// Carries out the user's action in the dialog.
void Perform(Session& session, hostsim::Dialog& dialog, const Action& action);

// The user's actions of a dialog, then its OK (true) or Cancel: an action that cannot be carried
// out, or an OK the dialog does not allow, is kept as the session's failure at its line and the
// dialog is cancelled there.
hostsim::Press Act(Session& session, hostsim::Dialog& dialog, const std::vector<Action>& actions, bool ok,
                   int closeLine);
// Raises the failure an earlier dialog kept, if any.
void RaiseFailure(Session& session);
// Why the dialog does not allow OK or Apply now, as far as the framework knows: the blocks it
// waits for, its cue and status lines, and what it showed the user since the command started.
std::string WhyRefused(Session& session, UICOMP& dialog, const std::string& press);

// --- The blocks of a dialog ----------------------------------------------------------------------

struct NamedBlock {
    std::string name; // its attribute (or "#N", a list's row), or its path from the dialog
    UICOMP* block;
};
// The blocks a block holds: those its child-block attributes name, then a list's rows.
std::vector<NamedBlock> ChildBlocks(UICOMP& block);
// Every block below the block, depth first, each by its path from there (after the prefix).
std::vector<NamedBlock> BlockTree(UICOMP& root, const std::string& prefix);
// The actions a user can take on the block ("pick", "value", "choose", ...).
std::vector<std::string> ActionsTaken(UICOMP& block);
// The options of an enumeration a user could choose now, by number: 0 "None", 1 "Miter".
std::string OptionsOf(UICOMP& block);
// The paths of the blocks under the block (named by the prefix) that take the action.
std::string BlocksTaking(UICOMP& under, const std::string& prefix, const std::string& verb);
// The block tree of the dialog: each block's path, class, whether it is shown and sensitive,
// and the actions it takes (an enumeration's options with their numbers).
void Describe(UICOMP& dialog);
// Why the block at the path took no such action, and which blocks under it would.
std::string DescribeRefusal(UICOMP& block, const std::string& path, const std::string& verb);
// Why a user could not take the action on the block now (it takes no such input, or it is hidden
// or insensitive); empty when one could.
std::string CannotTake(UICOMP& block, const std::string& path, const std::string& verb);
// The blocks whose step status the dialog reports as still required.
std::string StepStatusOf(UICOMP& dialog);

// --- Reading and printing -----------------------------------------------------------------------

std::string Trim(const std::string& s);
// The first word of the text, and what follows it trimmed.
std::pair<std::string, std::string> SplitWord(const std::string& text);
// The text in lower case.
std::string Lower(std::string text);
std::string Render(const JAM::Value& v);
std::string Count(int n, const std::string& noun);
// A "/"-joined path split into its names.
std::vector<std::string> SplitPath(const std::string& path);
Math::Point3 ParsePoint(const std::string& text, int line);
// Segment or control point N of the model's path; SessionError for one it does not have.
tag_t PathObject(Session& session, const std::string& kind, std::size_t index);
void PrintCall(const JAM::Call& c);
// The tags as a list is printed: each as " #T".
template <class Tags> std::string TagList(const Tags& tags) {
    std::string list;
    for (tag_t t : tags)
        list += " #" + std::to_string(t);
    return list;
}
// The kind of corner a corner code names ("miter").
std::string CornerKind(int code);

Shown ShownNow(hostsim::Host& host);
// Everything the user was shown after `since`.
void PrintShown(hostsim::Host& host, const Shown& since);
// The journal calls from `callsBefore` on and what the user was shown after `shownBefore`.
void PrintSince(hostsim::Host& host, std::size_t callsBefore, const Shown& shownBefore);

// The registered class a session names: its full name, or its last part when that is unique.
// SessionError for another, naming the near misses.
std::string ResolveClass(const std::string& name, int line);
// The menu (its entries as "ID label") has the command; else SessionError listing those it has.
void RequireMenuCommand(const std::vector<std::string>& menu, int command, int line);
// Runs the command of the class with the actions and prints what it did.
void RunCommand(Session& session, const std::string& className, const std::vector<Action>& actions, bool ok,
                int line, void* initObject = nullptr, void* initData = nullptr);
// The scripted user of the dialogs a library action opens: the first takes the actions, the
// ones after it OK.
void ScriptLibraryDialogs(Session& session, const std::vector<Action>& actions, bool ok);

constexpr const char* kPlacePart = "Velt::RoutingUI::PlacePart";
constexpr const char* kReuseSearch = "Velt::RoutingUI::ReuseSearch";

} // namespace voxa_shell
