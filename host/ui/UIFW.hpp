// Commands by class name and the ways the framework tells the user something.
#pragma once

#include "base/Base.hpp"
#include "base/Types.hpp"
#include "ui/Diagnostic.hpp"
#include "ui/UICOMP.hpp"

#include <string>

extern "C" {
// Runs a command by registered class name: size and create callbacks, init with the init
// object, SetInitializationData, set_default_configuration and dialog_post_constructor over
// the tree, then the user's presses. Answers the OK's result, -3 when the user cancelled.
// Errors raised on the way reach the caller after the dialog is destroyed.
int UIFW_create_command(const char* className, void* initObject, void* initData);
// The same inside an undo mark of the command's name, with the UI option edit mode on
// (UICOMP::ask_ui_options).
int UIFW_edit_with_undo_command(const char* className, void* initObject, void* initData);

// Modal message boxes: a title and lines; buttons may be null.
void mtErrorDialog(const char* title, const char* const* lines, int lineCount, bool flag,
                   const char* const* buttons);
// A warning; with buttons (their texts up to a null entry) it asks, and answers -2 when the user
// pressed the first button, -3 for another. Without buttons it answers 0.
int mtWarningDialog(const char* title, const char* const* lines, int lineCount, bool flag,
                    const char* const* buttons);
void mtInformationDialog(const char* title, const char* const* lines, int lineCount, bool flag,
                         const char* const* buttons);
// The framework's note that a value typed into a block is not taken as it stands: a title and
// one line of text, shown as a message box of the kind "input validation".
void MT_input_validation_message(const char* title, const char* text);
// A question with buttons; answers the index of the button the user pressed.
int mtQuestionDialog(const char* title, const char* const* lines, int lineCount, const char* const* buttons,
                     int buttonCount);

// Cue and status lines.
void mtPromptArea(const char* text);
void mtClearPromptArea(void);
void mtStatusArea(const char* text);
void mtStatusAreaImmediate(const char* text);
// Shows the text in an area of the host window's message line (1: the message area); null shows
// nothing there.
void qvUIupdateMessage(int area, const char* text);

// Brings the dialog's shown values up to date with its blocks (counted per dialog).
void MT_update_dialog_data(Velt::UICOMP* dialog);
// The width the dialog (of the block) is shown with, in the host's units, from its next update;
// nothing for null.
void mtSetDialogWidth(Velt::UICOMP* dialog, int width);
// The size of the dialog as it is shown, in pixels: as the user last resized it, else as laid out
// (a width set with mtSetDialogWidth, else 423 by 264). 0 for null.
int MT_ask_dialog_width(Velt::UICOMP* dialog);
int MT_ask_dialog_height(Velt::UICOMP* dialog);
// The listing window.
void LW_open(void);
void LW_write_line(const char* text);
// Writes the formatted text to the listing window (opening it): each "\n" ends a line, and text
// after the last one stays open for the next text to continue. Raise can be scripted.
void listUIprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Opens the listing window scrolled to its end, where the next lines appear (counted).
void LISTUI_scroll_up(void);
// Writes the text to the listing window as whole lines: each "\n" ends one, and the text after
// the last one is a line too. Nothing for null.
void listUIaddLine(const char* text);
// Whether a listing framework manages the listing window (then it is open already).
bool LISTUI_is_managed(void);
// The plain way to open the listing window: made ready, opened (the three arguments are the
// framework's and may be null), its text cleaned.
void listUIinit(void);
void listUIopen(void* owner, void* title, void* options);
void listUIcleanText(void);
// The routing information header for a listing titled by the text, as a host string the caller
// frees: a rule, the title and a rule, each a line. Answers 0; 1 (nothing made) for a null title
// or output.
int ROUTE_add_info_header(const char* title, char** header);
}

namespace Velt::UI {
// What listUIprintf writes with its text made, for the host's own listings: a failure scripted
// for the library's call is not used up by the host's.
void ListingWrite(const std::string& text);
} // namespace Velt::UI

// What a command started by class name answers: -2 when the user ended it with OK (its apply
// succeeded), -3 when the user cancelled; an OK whose apply failed answers that apply's status.
inline constexpr int UIFW_ACCEPTED = -2;
inline constexpr int UIFW_CANCELLED = -3;
// What a dialog's on_cancel answers to stay up: the user goes on with the dialog as it is. In
// the stand-in the script queued next for the class (host.user().next) acts on the same dialog
// and the command records "cancel refused"; with no script queued the command ends as the user
// left it: on_cancel is not asked again, the command records "cancel" and answers
// UIFW_CANCELLED.
inline constexpr int UIFW_CANCEL_REFUSED = -1;

// Messages tied to a block of a dialog.
namespace UIFW {
void error(Velt::UICOMP* block, const Velt::UString& text);
// An error with the host's code on a block; the text may be empty (the code alone is reported).
void error(Velt::UICOMP* block, int code, const Velt::UString& text, bool flag);
void warning(Velt::UICOMP* block, const Velt::UString& text);
void diagnostic(Velt::UICOMP* block, const Velt::UString& text);
// Applies the dialog (of the block) as the Apply button does: when its okay allows, its on_apply
// runs and its answer comes back; 1, with nothing run, when okay refuses or for null.
int PerformApply(Velt::UICOMP* dialog);
// Completes the command of the dialog (of the block) as OK does, once the user's current action
// is over: okay is asked, then on_okay runs, and the command ends with its answer whatever the
// user would have pressed next. Nothing for null.
void finish(Velt::UICOMP* dialog);
} // namespace UIFW

// The UI framework object.
class UIFW_uifw {
public:
    // A message that does not stop the dialog; modal asks the user to acknowledge it.
    void DisplayMessage(const Velt::UString& text, bool modal = false);
    // The framework's warning and error of the running dialog: a text and the host's flag.
    void Warning(const Velt::UString& text, bool flag);
    void Error(const Velt::UString& text, bool flag);
    // Whether the framework keeps the body (and its faces and edges) out of every pick now,
    // such as the body a dialog is itself making.
    bool ask_body_excluded(tag_t body) const;
    // Gives the block the input focus: the block that had it loses it first (its focus with
    // false), then block gains it (focus with true). Null only takes the focus away; the block
    // that already has the focus is left alone. A block that hands the focus on to one of its own
    // blocks while it gains it keeps it for them, and loses it (its focus with false, after the
    // block that had the focus) only when the focus moves outside it and its blocks. Once the
    // block's focus has run, and before this returns, each owner of the block from its parent up
    // to the dialog hears that it gained the focus (focus_notify with the block and true); the
    // block itself and the block that lost the focus are not told. A request that moves nothing
    // tells no one.
    void set_focus(Velt::UICOMP* block);
    Velt::UICOMP* ask_focus() const;
    // The dialog of the command running now (the innermost open one), null when none is.
    Velt::UICOMP* ask_current_dialog() const;
    // Whether the input focus is in the block or one of its blocks.
    bool FindInFocus(const Velt::UICOMP* block) const;
    // Makes the block the one of its dialog whose handles the graphics window works on now.
    void activate(Velt::UICOMP* block);
    // The framework's identifier of a block as an item of its dialog: given on first ask, never
    // 0 and never given to another block; 0 for null.
    int ask_item_id(const Velt::UICOMP* block);
    // The live block of an item identifier; null for any other identifier.
    Velt::UICOMP* ask_item(int id) const;
    // The item the popup menu being filled now was raised on; 0 when none is.
    int ask_popup_item() const;
    // Runs a registered dialog class by name as a command inside the running one, as
    // UIFW_create_command does; handed an init object, the dialog is started to edit it
    // (UIFW_options::IsEditMode). Answers UIFW_ACCEPTED when the user ended it with OK and its
    // OK answered 0, UIFW_CANCELLED when they cancelled it, else the command's answer.
    int LaunchDialog(const char* className, void* initObject, void* initData);
};

// The command a dialog runs in, as the framework keeps it: whether it counts as having changed
// something (the framework then asks before it throws the dialog's work away).
class UIFW_command {
public:
    // The command's state as the framework runs it: 1 while it runs another command over the
    // dialog that keeps the dialog's work (a transient command); 0 otherwise.
    int AskState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    void SetModify(bool modified) { m_modified = modified; }
    bool GetModify() const { return m_modified; }
    // The command's diagnostics service; it lives as long as the command.
    Velt::DiagnosticUI::UIFWDiagnosticService* GetDiagnosticService();

private:
    bool m_modified = false;
    int m_state = 0;
    Velt::DiagnosticUI::UIFWDiagnosticService m_diagnostics;
};
// The command of a dialog (of the block's dialog), made on the first ask and ended with it.
UIFW_command* UIFW_ask_command(Velt::UICOMP* dialog);
UIFW_uifw* UIFW_ask_uifw();
