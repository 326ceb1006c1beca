// Internal state of the UI framework, shared with the test-control API. Not for library code.
#pragma once

#include "ui/UIFW.hpp"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Velt::host {

struct Message {
    std::string kind; // "error", "warning", "information", "question", "block error",
                      // "block warning", "diagnostic", "display", "modal display"
    std::string title;
    std::string sent;              // as the library passed it
    std::string shown;             // as the user sees it (translated)
    int code = 0;                  // the host code a block error carries, if any
    const UICOMP* block = nullptr; // the block a coded block error is reported on
};

enum class Press { Ok, Cancel };

// A scripted user for a registered dialog: it acts on the live dialog, then presses OK or Cancel.
using DialogScript = std::function<Press(UICOMP& dialog)>;
// Stands in for a command by class name (built or not): receives the init object and data and
// answers what the command would answer.
using StandInScript = std::function<int(void* initObject, void* initData)>;

// A scripted user did something no user could do (pressed OK while it was not allowed, had no
// answer for a question); the test that caused it fails. It derives from neither std::exception
// nor the host's Error::Exception, so that no handler of host errors takes it for one, and it is
// recorded in UIState::scriptErrors when raised, so that a handler that swallows everything
// cannot hide it from the end check.
class ScriptError {
public:
    explicit ScriptError(std::string message);
    const char* what() const noexcept { return m_message.c_str(); }

private:
    std::string m_message;
};

struct CommandRecord {
    std::string className;
    std::string outcome; // "ok", "cancel", "error", "stand-in"
    int answer = 0;
};

struct UIState {
    std::map<std::string, DialogScript> dialogScripts;
    std::map<std::string, StandInScript> standIns;
    std::deque<int> questionAnswers;
    // Every ScriptError raised, in order, caught or not.
    std::vector<std::string> scriptErrors;
    std::vector<Message> messages;
    std::vector<std::string> cues;
    std::vector<std::string> status;
    std::vector<std::string> listing;
    bool listingOpen = false;
    std::vector<CommandRecord> commands;
    std::vector<UICOMP*> openDialogs;
    UICOMP* focused = nullptr; // the block holding the input focus
};

UIState& ui();
// Presses a key of the dialog: the framework reads (and frees) its accelerators, then hands
// the key to on_accelerator. Answers 1 when the dialog declared that accelerator.
int PressAccelerator(UICOMP& dialog, const char* name, int type);
// Presses Apply on a live dialog as the user would: refused with ScriptError unless okay().
int PressApply(UICOMP& dialog);
// Gives the block's owner (or the block itself, for a dialog) the change event and runs update.
OM::UpdateResult NotifyChanged(UICOMP& block, int event);

} // namespace Velt::host
