// Internal state of the UI framework, shared with the test-control API. Not for library code.
#pragma once

#include "base/ScriptedFailures.hpp"
#include "ui/GraphicsNote.hpp"
#include "ui/TreeList.hpp"
#include "ui/UIFW.hpp"

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Velt::host {

struct Message {
    std::string kind; // "error", "warning", "information", "question", "block error",
                      // "block warning", "diagnostic", "display", "modal display",
                      // "framework warning", "framework error", "input validation"
    std::string title;
    std::string sent;                      // as the library passed it
    std::string shown;                     // as the user sees it (translated)
    int code = 0;                          // the host code a block error carries, if any
    const UICOMP* block = nullptr;         // the block a coded block error is reported on
    bool flag = false;                     // the flag a framework warning or error, a coded block error or an
                                           // error box (mtErrorDialog) was given
    std::vector<std::string> buttons = {}; // the buttons of a warning that asks, as sent
};

enum class Press { Ok, Cancel };

// A scripted user for a registered dialog: it acts on the live dialog, then presses OK or Cancel.
using DialogScript = std::function<Press(UICOMP& dialog)>;
// Stands in for a command by class name (built or not): receives the init object and data and
// answers what the command would answer.
using StandInScript = std::function<int(void* initObject, void* initData)>;

struct CommandRecord {
    std::string className;
    std::string outcome; // "ok", "cancel", "error", "stand-in", "host" (a host command)
    int answer = 0;
};

// A call of the routing application's highlighting: UI_ROUTE_highlight_tags (on) or
// UI_ROUTE_unhighlight_tag, one object each.
struct RoutingHighlightCall {
    bool on = false;
    tag_t object = NULL_TAG;
    friend bool operator==(const RoutingHighlightCall&, const RoutingHighlightCall&) = default;
};

struct UIState {
    // Dialogs whose command UIFW::finish completes when the user's current action is over.
    std::set<const UICOMP*> finishing;
    // Every opening of the class runs its script, unless a queued script serves that opening:
    // queued scripts serve successive openings in order, nested ones included.
    std::map<std::string, DialogScript> dialogScripts;
    std::map<std::string, std::deque<DialogScript>> queuedDialogScripts;
    std::map<std::string, StandInScript> standIns;
    std::map<std::string, std::deque<StandInScript>> queuedStandIns;
    std::deque<int> questionAnswers;
    // The responses to user-suppressible messages, in order (UIFW_ACCEPTED for Yes), and the
    // messages the user suppressed, by identifier, with the response each then answers.
    std::deque<int> messageResponses;
    std::map<std::string, int> suppressedMessages;
    // Each user-suppressible message shown, in order, beside its entry in messages.
    struct SuppressibleMessage {
        std::string id;
        int type = 0;
        bool allowSuppress = false;
        int defaultResponse = 0;
    };
    std::vector<SuppressibleMessage> suppressibleMessages;
    std::vector<Message> messages;
    std::vector<std::string> cues;
    std::vector<std::string> status;
    // What the message line of the host window showed (qvUIupdateMessage): area and text, in order.
    std::vector<std::pair<int, std::string>> messageLine;
    std::vector<std::string> listing;
    bool listingOpen = false;
    int listingScrolls = 0;      // LISTUI_scroll_up
    bool listingManaged = false; // a listing framework manages the window (LISTUI_is_managed)
    int listingInits = 0;        // listUIinit
    int listingCleans = 0;       // listUIcleanText
    std::vector<CommandRecord> commands;
    std::vector<UICOMP*> openDialogs;
    UICOMP* focused = nullptr; // the block holding the input focus
    // Blocks whose focus handler is running now, innermost last, and the blocks that handed the
    // focus down to one of their own blocks from there: they keep it until it leaves them.
    std::vector<UICOMP*> gainingFocus;
    std::vector<UICOMP*> focusHolders;
    // What each block was told through focus_notify (object, gained), in order.
    std::map<const UICOMP*, std::vector<std::pair<const OM::Object*, bool>>> focusNotes;
    // The framework's item identifiers of blocks (UIFW_uifw::ask_item_id), and the item the
    // popup menu being filled was raised on.
    std::map<int, UICOMP*> items;
    std::map<const UICOMP*, int> itemIds;
    int nextItemId = 1;
    int popupItem = 0;
    // Dialogs that do not hold the keyboard focus now (by default every dialog holds it).
    std::vector<const UICOMP*> dialogsWithoutFocus;
    // How often each dialog was laid out again (refresh_dialog).
    std::map<const UICOMP*, int> refreshes;
    // The events each block reported about itself (UICOMP::changed naming the block), in order.
    std::map<const UICOMP*, std::vector<int>> selfReports;
    // What each block's update answered the framework, in order, while it was up.
    std::map<const UICOMP*, std::vector<int>> updateResults;
    // Blocks whose update answering 1 makes the framework report them as changed (event 2) to
    // their owner (the motion block, whose motion changed).
    std::set<const UICOMP*> answerForwarders;
    // The blocks the framework was asked to activate (UIFW_uifw::activate), by tag, in order.
    std::vector<tag_t> activations;
    // The dialog memory: by dialog class and block path ("m_pointSelector.m_modeOption"), the
    // option an enumeration shows again when its dialog's tree makes it.
    std::map<std::string, std::map<std::string, int>> rememberedChoices;
    // The dialog memory of properties: by dialog class, what the dialog's ask_properties gave
    // when a use of it ended with OK or Apply; handed to its set_property when it opens again.
    std::map<std::string, UI::FW::PropertyList> rememberedProperties;
    // The routing highlight calls in the order made; a selection block's own highlighting is not
    // among them.
    std::vector<RoutingHighlightCall> routingHighlights;
    std::set<tag_t> chosenHighlights; // objects UI_ROUTE_selobj_hilite_tag highlighted, until taken off
    // While above 0 the framework gathers the changes of one refresh: each owner's update runs
    // once when the gathering ends, seeing every change of its blocks together.
    int gathering = 0;
    std::vector<UICOMP*> gatheredOwners;
    // While the gathered updates run, the owners whose update is still to come: a change a block
    // reports to one of them (a dimension passing on its value's change) joins the changes that
    // update sees, rather than running an update of its own before it.
    std::vector<UICOMP*> waitingOwners;
    // The graphics-window notes of the open dialogs (UIFW_gwif_dialogFactory), in the order made,
    // and each PN_refresh_for_objects call's objects.
    std::vector<std::unique_ptr<UIFW_gwif_dialog>> graphicsNotes;
    std::vector<std::vector<tag_t>> objectRefreshes;
    // Dialogs the framework started to edit an object (UIFW_edit_with_undo_command).
    std::set<const UICOMP*> editingDialogs;
    // The temporary-display label of each dialog's preview bodies (UICOMP::preview_body).
    std::map<const UICOMP*, int> previewLabels;
    // Each dialog's state manager.
    std::map<const UICOMP*, std::unique_ptr<UIFW_state_mgr>> stateManagers;
    std::map<const UICOMP*, std::unique_ptr<UIFW_options>> dialogOptions;
    // Each dialog's command, and how often its shown values were brought up to date.
    std::map<const UICOMP*, std::unique_ptr<UIFW_command>> commandsOfDialogs;
    std::map<const UICOMP*, int> dialogDataUpdates;
    std::map<const UICOMP*, int> dialogWidths;                // mtSetDialogWidth
    std::map<const UICOMP*, std::pair<int, int>> dialogSizes; // as the user resized it

    // The objects of each UI_ROUTE_fit_routing_objects call, in order.
    std::vector<std::vector<tag_t>> viewFits;
    // The objects of each UI_ROUTE_center_routing_objects call, in order.
    std::vector<std::vector<tag_t>> viewCentres;
    // Whether the listing window's last line is still open: listUIprintf text without a final
    // newline, which the next text continues.
    bool listingLineOpen = false;
    // How the preview blocks made from now on start (shown, then options 1 to 3) when a test
    // chose it; else as the blocks family makes them.
    std::optional<std::array<bool, 4>> previewBlockStart;
};

UIState& ui();
// The menus loaded from arrays of entries (TL_menu_load) are forgotten at the host's reset.
void ForgetLoadedMenus();
// After a block's update: an answer forwarder (UIState::answerForwarders) that answered 1 is
// reported as changed to its owner.
void ForwardAnswer(UICOMP* block, OM::UpdateResult result);
// Whether the array was loaded (and not freed since) and the entry it was loaded to go on at.
bool MenuIsLoaded(const TL_menu_entry_s* menu, const TL_menu_entry_s** next = nullptr);
// Frees a loaded menu of the host's area with every submenu hung on it (each once), as the list
// that took it over does when it closes; null is ignored.
void FreeLoadedMenu(TL_menu_entry_s* menu);
// Makes a dialog's preview block; the blocks family installs it when the host loads.
using PreviewBlockMaker = UICOMP* (*)();
void SetPreviewBlockMaker(PreviewBlockMaker make);
// Makes a dialog's type-choice block from its ask_types, and reads the type it shows; the blocks
// family installs them.
struct TypeChoiceHooks {
    UICOMP* (*make)(UICOMP& dialog) = nullptr;
    int (*value)(const UICOMP& typesBlock) = nullptr;
};
void SetTypeChoiceHooks(const TypeChoiceHooks& hooks);
// The interaction of an open dialog (what its UICOMP::ask_git answers), null for a block that is
// no open dialog; the blocks family installs it.
using DialogInteraction = UIFW_git* (*)(const UICOMP& dialog);
void SetDialogInteraction(DialogInteraction interaction);
// After the dialog's set-up: a dialog with types hears type_changed with the type it starts with.
void StartTypeChoice(UICOMP& dialog);
// An enumeration now shows the option: its dialog's state manager applies its rules.
void StateOptionChosen(const UICOMP& block, const UString& option);
// The block's child-block attributes from its dialog down, joined by "." ("m_pointSelector.
// m_modeOption"), and the dialog's class name; empty for a block that is its own dialog.
std::string BlockPath(const UICOMP& block, std::string* dialogClass);
// Presses a key of the dialog: the framework reads (and frees) its accelerators, then hands
// the key to on_accelerator. Answers 1 when the dialog declared that accelerator.
int PressAccelerator(UICOMP& dialog, const char* name, int type);
// Presses Apply on a live dialog as the user would: refused with ScriptError unless okay().
int PressApply(UICOMP& dialog);
// Gives the block's owner (or the block itself, for a dialog) the change event and runs update.
OM::UpdateResult NotifyChanged(UICOMP& block, int event);
// Runs the changes as one refresh of the framework: the changes the actions report reach each
// owner's update once, together, after the last of them.
void NotifyChangedTogether(const std::function<void()>& actions);
// A block passes on to its owner the changes of blocks inside it (report tells the owner of the
// reporter's own change): while the owner's update runs for it, its ask_event of each of those
// blocks answers that block's event, as the framework knows which block raised the change.
void ReportRaisedBy(UICOMP& owner, const UICOMP& reporter, const std::map<const UICOMP*, int>& raised,
                    const std::function<void()>& report);
// Ends a dialog or a block on its own as the framework does when a command closes: its
// cascade_destroy runs, it is deleted, then so are the builders attached to it or its blocks
// that the framework ends with it (a block that told set_delete_builder_on_destroy decides for
// its builder; otherwise those made from firstTag on: the command's own, as no block destroys
// the builder it works on; one it was given stays its giver's), and the condemned points
// nothing stands on.
void EndComponent(UICOMP& component, tag_t firstTag);
// What the block told the framework through set_delete_builder_on_destroy; empty when nothing.
std::optional<bool> DeletesBuilderOnDestroy(const UICOMP& block);
// The dialog memory of properties (see UIState::rememberedProperties): the opening dialog gets
// those of its class; a use that ends with OK or Apply leaves its own.
void RestoreProperties(UICOMP& dialog);
// Lays a block's tree out as the framework does for a dialog that opens: children first, each
// block's set_default_configuration, then its set_data_from_customer_default.
void ConfigureTree(UICOMP& block);
void RememberProperties(UICOMP& dialog);
// A warning the host shows of its own (unscripted twin of mtWarningDialog without buttons).
void ShowWarning(const char* title, const char* const* lines, int count);

} // namespace Velt::host
