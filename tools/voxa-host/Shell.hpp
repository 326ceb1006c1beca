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
#include <set>
#include <string>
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
    void open(const std::string& className, DialogRun run) {
        openClass = className;
        openLine = line;
        openRun = std::move(run);
    }
};

// An instruction of a session: its first word (and the second, for the families that share one,
// such as "model path"), how it is written and what it does, as the usage text shows it.
struct Instruction {
    const char* verb;
    const char* word; // null: the verb alone names it
    const char* synopsis;
    const char* help;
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

// --- Reading and printing -----------------------------------------------------------------------

std::string Trim(const std::string& s);
std::string Render(const JAM::Value& v);
std::string Count(int n, const std::string& noun);
// A "/"-joined path split into its names.
std::vector<std::string> SplitPath(const std::string& path);
Math::Point3 ParsePoint(const std::string& text, int line);
// Segment or control point N of the model's path; SessionError for one it does not have.
tag_t PathObject(Session& session, const std::string& kind, std::size_t index);
void PrintCall(const JAM::Call& c);

// How much of what the user was shown had been shown at some moment.
struct Shown {
    std::size_t messages = 0;
    std::size_t cues = 0;
    std::size_t status = 0;
    std::size_t listing = 0;
};
Shown ShownNow(hostsim::Host& host);
// Everything the user was shown after `since`.
void PrintShown(hostsim::Host& host, const Shown& since);
// The journal calls from `callsBefore` on and what the user was shown after `shownBefore`.
void PrintSince(hostsim::Host& host, std::size_t callsBefore, const Shown& shownBefore);

// Runs the command of the class with the actions and prints what it did.
void RunCommand(Session& session, const std::string& className, const std::vector<Action>& actions, bool ok,
                int line, void* initObject = nullptr, void* initData = nullptr);
// The scripted user of the dialogs a library action opens: the first takes the actions, the
// ones after it OK.
void ScriptLibraryDialogs(Session& session, const std::vector<Action>& actions, bool ok);

constexpr const char* kPlacePart = "Velt::RoutingUI::PlacePart";
constexpr const char* kReuseSearch = "Velt::RoutingUI::ReuseSearch";

} // namespace voxa_shell
