// Test-control API of the stand-in host: reset it, script the user and the host's answers, and
// read what the host received. Tests, benchmarks and the host shell use it; library code never.
#pragma once

#include "base/HostState.hpp"
#include "control/GeometryControl.hpp"
#include "control/PathPreferencesControl.hpp"
#include "control/collector_control.hpp"
#include "control/corners_control.hpp"
#include "control/customer_defaults_control.hpp"
#include "control/design_rules_control.hpp"
#include "control/duct_size_control.hpp"
#include "control/end_check.hpp"
#include "control/fabrication_control.hpp"
#include "control/failures.hpp"
#include "control/heal_path_control.hpp"
#include "control/library.hpp"
#include "control/measure_control.hpp"
#include "control/model.hpp"
#include "control/overstock_control.hpp"
#include "control/path_creation_control.hpp"
#include "control/place_part_control.hpp"
#include "control/plugins_control.hpp"
#include "control/port_connections_control.hpp"
#include "control/quick_path_control.hpp"
#include "control/selection_control.hpp"
#include "control/split_duct_control.hpp"
#include "control/stock.hpp"
#include "control/stock_browser_control.hpp"
#include "control/stock_transition_control.hpp"
#include "control/swept_twist_control.hpp"
#include "control/transform_path_control.hpp"
#include "control/watertight_control.hpp"
#include "events/EventState.hpp"
#include "journal/JAM.hpp"
#include "om/OMState.hpp"
#include "part/PartState.hpp"
#include "ui/UIState.hpp"
#include "ui/blocks/Widget.hpp"

#include <functional>
#include <string>
#include <vector>

namespace hostsim {

using Velt::host::Press;
using Velt::host::ScriptError;

class Journal {
public:
    const std::vector<Velt::JAM::Call>& calls() const;
    // Calls of one interface, optionally of one operation.
    std::vector<Velt::JAM::Call> calls(const std::string& interfaceName,
                                       const std::string& operation = "") const;
    std::size_t count(const std::string& interfaceName, const std::string& operation) const;
    void clear();
    // Calls the library made through unjournalled interfaces (the journal does not hold them).
    std::vector<Velt::JAM::Call> unjournalledCalls(const std::string& interfaceName,
                                                   const std::string& operation = "") const;
};

// A live dialog or block as the scripted user sees it.
class Dialog {
public:
    explicit Dialog(Velt::UICOMP& component) : m_component(&component) {}
    Velt::UICOMP& component() const { return *m_component; }
    // The child block held in the named child-block attribute; raises ScriptError if none.
    Dialog child(const char* attribute) const;
    // Types a value into an attribute as the user would: written through the object model,
    // then reported to the owner, whose update runs.
    void set(const char* attribute, const Velt::OM::AttributeValue& value) const;
    Velt::OM::AttributeValue get(const char* attribute) const;
    // Offers a pick to the block; answers whether the dialog's filters accepted it.
    bool offer(tag_t candidate) const;
    // Presses Apply (the dialog stays up); ScriptError when Apply is not allowed.
    int apply() const;
    bool okay() const { return m_component->okay(); }
    // Presses an accelerator key; answers 1 when the dialog declared it.
    int accelerator(const char* name, int type) const;

    // --- What a user does to a block (see host/control/gestures.cpp) -------------------
    // Each change is reported to the block's owner with the event (2 unless given). A user can
    // act only on a block that is shown and sensitive; anything else is a ScriptError.
    // An option of an enumeration that is shown and sensitive.
    void choose(int option, int event = 2) const;
    void toggle(bool value, int event = 2) const;
    // A colour of the palette chosen in a colour block; ScriptError for a number outside it.
    void chooseColor(int color, int event = 2) const;
    // A value typed into a real value, a whole-number field or a dimension: offered to its
    // observer first (a whole number outside the field's range is refused); answers whether it
    // was taken (a refused value reports nothing).
    bool type(double value, int event = 2) const;
    // A text typed into a text block; its validator is asked, the text is kept either way.
    void typeText(const std::string& text, int event = 2) const;
    // Lines typed into a multi-line field. Committed (the user leaves the field), they become its
    // value and the change is reported; else they are only shown, as the user is still typing
    // (UICOMP_multiline_string::GetUncommittedValue gives them), and nothing is reported.
    void typeLines(const std::vector<std::string>& lines, bool committed = true, int event = 2) const;
    // One of the texts a text block offers, chosen (a read-only field takes no typed text).
    void chooseText(const std::string& text, int event = 2) const;
    // Coordinates typed into a point block: a new point there becomes its point.
    void typePoint(const Velt::Math::Point3& position, int event = 2) const;
    // A direction typed into a vector block.
    void typeVector(const Velt::Math::Point3& origin, const Velt::Math::Vector3& direction,
                    int event = 2) const;
    void press() const;
    // The lock beside a value the user may lock ("UserLockable"): the block's "UserLocked"
    // changes; nothing is reported to its owner. ScriptError for a block that has no lock.
    void lock(bool locked) const;
    // The arrow of a direction block flipped. On a linear dimension, its reverse-direction arrow:
    // the framework turns its orientation round and reports event 3 (ScriptError for a
    // dimension that cannot be flipped).
    void flip(int event = 2) const;
    // Graphics gestures with the cursor over a model position (seen in the work view): the
    // block's gesture runs with the code. A pick must pass the block's filters (its selection
    // filter and callback, then its owner's filter chain); a snap must pass snap_filter. Each
    // answers whether the gesture reached the block.
    void moveCursor(const Velt::Math::Point3& at) const; // 12
    bool snapCursor(const Velt::Math::Point3& at, int snapType, tag_t object,
                    tag_t second = NULL_TAG) const;                   // 29
    void pickScreen(const Velt::Math::Point3& at) const;              // 0
    bool pick(tag_t object, const Velt::Math::Point3& at = {}) const; // 1
    // The object a dimension measures from, picked: it must pass the block's filters, then the
    // framework hands it to the dimension's set_from; nothing is reported to the owner.
    bool pickFrom(tag_t object, const Velt::Math::Point3& at = {}) const;
    bool pickSnapped(const Velt::Math::Point3& at, int snapType, tag_t object,
                     tag_t second = NULL_TAG) const; // 31
    // Several objects at once (5): those the filters refuse are left out.
    int pickSeveral(const std::vector<tag_t>& objects) const;
    void deselect(tag_t object) const; // 3
    // Several listed objects taken out at once (6).
    void deselectSeveral(const std::vector<tag_t>& objects) const;
    // A manipulator moved: move type, handle dragged and the new origin.
    void drag(int moveType, int handle, const Velt::Math::Point3& origin, int event = 2) const;
    // A manipulator moved and turned: its origin and orientation both change.
    void drag(int moveType, int handle, const Velt::Math::Point3& origin, const Velt::Math::Matrix3& matrix,
              int event = 2) const;
    // A dimension's handle dragged to a value (offered with event 1), or a point handle of the
    // block (a point block's, or one a block made for itself) dragged to a position; answers
    // whether it was taken.
    bool dragValue(double value) const;
    bool dragHandle(const Velt::Math::Point3& position) const;
    // The framework gives the block the input focus (or takes it away) and notifies it.
    void focus(bool gained) const;
    void keyboardFocus(bool gained) const;
    // The block's popup menu, and a choice from it; an unavailable item is a ScriptError.
    std::vector<DYN_POP_item_s> popupItems() const;
    void popup(int index) const;
    // The top-level items the dialog or block hands the framework's layout.
    std::vector<UIFW_dialog_item_s> dialogItems() const;
    // The block's graphics interaction (a smart point block's anchor's) reports a drag of the
    // block's handle under way, or no longer; and the type code of its current pick record.
    // Which block the record then names: a cursor gesture (moving, snapping, picking,
    // deselecting), drag and dragValue name the block they go to (a smart point block's anchor);
    // a typed point or vector (typePoint, typeVector) names none and leaves the record as it was.
    // On a smart point block setDragState names that block itself, while dragHandle on it names
    // its anchor. On an open dialog it sets the dialog's own interaction (its ask_git), apart
    // from its blocks'.
    void setDragState(bool dragging) const;
    void setPickType(int type) const;
    // The dimension loses its expression observer (as a dimension the framework did not make).
    void dropExpressionObserver() const;

    // --- What a user does to a list (see host/control/gestures.cpp) -----------------------
    // Each asks a list that is shown and sensitive; a row outside the list is a ScriptError.
    // Selects a row: it becomes the current item and its block takes the input focus.
    void selectRow(int row) const;
    // Presses Add: the list makes a row through its creation callback and reports the change
    // naming it; answers it. ScriptError when the Add button is hidden or the list makes none.
    Velt::UICOMP* addRow() const;
    // Presses Delete on a row: the delete callback decides; a row that went is reported as the
    // list's change (naming no block). Answers whether it went.
    bool deleteRow(int row) const;
    // The popup menu raised over a row's block, at the block the child-block attributes name
    // from the row's block down ("m_a.m_b"; by default its first child block), and a choice
    // from it (an unavailable item is a ScriptError).
    std::vector<DYN_POP_item_s> rowPopupItems(int row, const std::string& part = "") const;
    void rowPopup(int row, int index, const std::string& part = "") const;

    // --- What a user does to a list box -------------------------------------------------
    // Clicks a line of a list box that is shown and sensitive: it is selected (in a list box
    // of one line at a time, alone) or, with selected false, taken out of the selection; the
    // change is reported to the owner with the event. A line outside the lines is a ScriptError.
    void selectLine(int line, bool selected = true, int event = 2) const;
    // Presses the delete button of a list box that is shown and sensitive: its delete callback
    // decides; lines that went are reported to the owner as the list box's change. Answers
    // whether lines went; ScriptError for a list box without the button.
    bool deleteLines() const;
    // Presses move up (or down) on a list box that is shown and sensitive: the selected lines
    // move one place and the move is reported as the list box's change. Answers whether a line
    // moved; ScriptError for a list box without the buttons.
    bool moveLines(bool up) const;

    // --- The dialog as a whole (any block of it names it) -----------------------------
    // The user works in another window (false) or comes back to the dialog (true).
    void setDialogFocus(bool held) const;
    // The user switches an option (1 to 3) of the dialog's preview block; the dialog's update
    // sees an event of the preview block.
    void setPreviewOption(int which, bool on) const;
    // The user chooses a type of the dialog's type choice: its types block shows it and the
    // dialog's type_changed hears it. ScriptError for a dialog without types or another index.
    void chooseType(int type) const;
    // Another command runs over the dialog (deactivate) and ends (reactivate).
    void suspend() const;
    void resume() const;

private:
    Velt::UICOMP* m_component;
};

class User {
public:
    // The scripted user of a registered dialog.
    void on(const std::string& className, std::function<Press(Dialog&)> script);
    // Queues the scripted user of one opening of the dialog: queued scripts serve successive
    // openings in order (a nested opening takes the next one), before the script of on().
    // A dialog whose OK is refused (answers non-zero) stays up and takes the next one queued.
    void next(const std::string& className, std::function<Press(Dialog&)> script);
    // Stands in for a command by class name: receives init object and data, answers the command's answer.
    void standIn(const std::string& className, std::function<int(void* initObject, void* initData)> script);
    // Stands in for the next opening only, as next does for a dialog.
    void standInNext(const std::string& className,
                     std::function<int(void* initObject, void* initData)> script);
    // Queues the answer (button index) to the next question.
    void answer(int button);
    std::size_t pendingAnswers() const;
    // Queues the response (UIFW_ACCEPTED for Yes) to the next user-suppressible message shown.
    void respond(int response);
    // The user suppressed the message of that identifier earlier: it is no longer shown and
    // answers the response.
    void suppressMessage(const std::string& messageId, int response);
};

class Messages {
public:
    const std::vector<Velt::host::Message>& all() const;
    // The user-suppressible messages shown (each also among all()), in order.
    const std::vector<Velt::host::UIState::SuppressibleMessage>& suppressible() const;
    // What the user saw of each message, in order.
    std::vector<std::string> shown() const;
    const std::vector<std::string>& cues() const;
    const std::vector<std::string>& status() const;
    // What the host window's message line showed (qvUIupdateMessage): the area and the text.
    const std::vector<std::pair<int, std::string>>& messageLine() const;
    const std::vector<std::string>& listing() const;
    const std::vector<Velt::host::Note>& notes() const;
    const std::vector<std::string>& log() const;
    // The texts the library passed through nat110, as it sent them.
    const std::vector<std::string>& translated() const;
    // The locale shows its own text for the translation key (until the host is reset).
    void setTranslation(const std::string& key, const std::string& shown);
};

class Framework {
public:
    int createCommand(const std::string& className, void* initObject = nullptr, void* initData = nullptr);
    int editWithUndoCommand(const std::string& className, void* initObject = nullptr,
                            void* initData = nullptr);
    const std::vector<Velt::host::CommandRecord>& commands() const;
    std::size_t openDialogs() const;
    // Ends a block a test made on its own (outside a command) as the framework ends a command's
    // dialog: cascade_destroy, deletion, and the builders the block made and attached go too.
    void end(Velt::UICOMP* block);
    // What the block told the framework of its builder (UICOMP::set_delete_builder_on_destroy):
    // true, false, or empty when it never said.
    std::optional<bool> deletesBuilderOnDestroy(const Velt::UICOMP& block) const;
    // The dialog memory: the option an enumeration of the dialog shows again when the dialog
    // opens, as the framework restores it from an earlier use. The block is named by the
    // child-block attributes from the dialog down ("m_pointSelector.m_modeOption").
    void rememberChoice(const std::string& dialogClass, const std::string& blockPath, int option);
    // The dialog memory of properties: what the framework hands the dialog's set_property when
    // it opens, as an earlier use ended with OK or Apply leaves it.
    void rememberProperty(const std::string& dialogClass, const Velt::UI::FW::Property& property);
    const Velt::UI::FW::PropertyList& rememberedProperties(const std::string& dialogClass) const;
    // How often the dialog was laid out again (refresh_dialog) while it was up.
    int refreshes(const Velt::UICOMP* dialog) const;
    // The events a block reported about itself through changed, in order, while it was up.
    std::vector<int> selfReports(const Velt::UICOMP* block) const;
    // What the block's update answered each time the framework ran it, in order, while it was up.
    std::vector<int> updateResults(const Velt::UICOMP* block) const;
    // What the block was told of focus changes through focus_notify (object, gained), in order,
    // while it was up.
    std::vector<std::pair<const Velt::OM::Object*, bool>> focusNotes(const Velt::UICOMP* block) const;
    // The blocks activated through the framework (UIFW_uifw::activate), by tag, in order.
    const std::vector<tag_t>& activations() const;
    // What the user does in the actions reaches the dialog as one refresh: each block's owner
    // sees the changes of all its blocks together in one update, after the last action (a change
    // an owner's update passes on to an owner whose update is still to come joins that update).
    // The owners above them wait too, and the updates run the deepest owner first: what an
    // update passes on reaches the owner above in its one update, with its own blocks' changes
    // (rows changed together reach their list's owner as one change of the list,
    // UICOMP_list::AskChangedItems naming them all).
    void together(const std::function<void()>& actions);
    // The user clicks in empty space of the graphics window at a model position (seen in the work
    // view): the block holding the input focus takes the plain click (gesture 0), as the host
    // hands graphics input only to it. Answers that block; null, with nothing done, when no block
    // holding the focus takes graphics input.
    Velt::UICOMP* clickGraphics(const Velt::Math::Point3& at);
    // The graphics-window notes of the dialog (of every dialog for null), in the order made.
    std::vector<const UIFW_gwif_dialog*> graphicsNotes(const Velt::UICOMP* dialog = nullptr) const;
    // The objects of each PN_refresh_for_objects call, in order.
    const std::vector<std::vector<tag_t>>& objectRefreshes() const;
    // An undo the user makes while the dialog is up: its on_undo_pre, the undo to the mark, its
    // on_undo. Answers the undo's answer.
    int undo(Velt::UICOMP& dialog, int mark);
    // The objects of each UI_ROUTE_fit_routing_objects call, in order.
    const std::vector<std::vector<tag_t>>& viewFits() const;
    // The objects of each UI_ROUTE_center_routing_objects call, in order.
    const std::vector<std::vector<tag_t>>& viewCentres() const;
    // How often the dialog's shown values were brought up to date (MT_update_dialog_data).
    int dialogDataUpdates(const Velt::UICOMP* dialog) const;
    // The width set for the dialog (mtSetDialogWidth); 0 when none was.
    int dialogWidth(const Velt::UICOMP* dialog) const;
    // The user resizes the dialog (MT_ask_dialog_width and MT_ask_dialog_height answer it).
    void resizeDialog(const Velt::UICOMP* dialog, int width, int height);
    // The preview blocks made from now on (until the host is reset) start shown or hidden with
    // these options 1 to 3, so that a test sees what a dialog's set-up changes of them.
    void previewBlocksStartAs(bool shown, bool option1, bool option2, bool option3);
};

class Memory {
public:
    // Blocks of the host allocators allocated since this host started and not yet freed.
    std::size_t outstanding() const;
    std::size_t outstandingBytes() const;
    // Frees of blocks the allocator did not hand out (or handed out by the other allocator).
    std::size_t badFrees() const;
};

class ObjectModel {
public:
    const std::vector<Velt::OM::UndoEntry>& undoLog() const;
    // Undoes the object model's attribute writes logged from that entry of the undo log on,
    // newest first: an object reference gets back the object it held before (null when that
    // object went since); the other writes are not taken back. The entries go from the log.
    void undoWritesSince(std::size_t entry);
    std::size_t liveObjects() const;
    // What each call of OM_delete_object on the tag answered, in order, since the host started:
    // {0} for an object released exactly once.
    std::vector<int> deleteAnswers(tag_t object) const;
    void setFlags(Velt::OM::Object* object, unsigned flags);
    // The memory type the object was created in through the object factory; -1 for one made otherwise.
    int memoryType(tag_t object) const;
};

class Host {
public:
    // A fresh stand-in: everything but the classes registered at load is reset.
    Host();
    // Checks what the test left (see end_check.hpp), reports it, and resets.
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    Journal& journal() { return m_journal; }
    Failures& failures() { return m_failures; }
    User& user() { return m_user; }
    Messages& messages() { return m_messages; }
    Framework& framework() { return m_framework; }
    Memory& memory() { return m_memory; }
    ObjectModel& om() { return m_om; }
    Geometry& geometry() { return m_geometry; }
    Views& views() { return m_views; }
    Display& display() { return m_display; }
    Expressions& expressions() { return m_expressions; }
    Model& model() { return m_model; }
    Stock& stock() { return m_stock; }
    Links& links() { return m_links; }
    Selection& selection() { return m_selection; }
    PathCreation& pathCreation() { return m_pathCreation; }
    WorkingDialogs& workingDialogs() { return m_workingDialogs; }
    Library& library() { return m_library; }
    PartFiles& partFiles() { return m_partFiles; }
    Navigator& navigator() { return m_navigator; }
    GlobalUi& globalUi() { return m_globalUi; }
    AppView& appView() { return m_appView; }
    PathPreferences& pathPreferences() { return m_pathPreferences; }
    Collectors& collectors() { return m_collectors; }
    HealPath& healPath() { return m_healPath; }
    Overstock& overstock() { return m_overstock; }
    QuickPath& quickPath() { return m_quickPath; }
    SplitDuct& splitDuct() { return m_splitDuct; }
    DuctSize& ductSize() { return m_ductSize; }
    TreeLists& treeLists() { return m_treeLists; }
    StockBrowserServices& stockBrowser() { return m_stockBrowser; }
    StockTransitions& stockTransitions() { return m_stockTransitions; }
    SweptTwists& sweptTwists() { return m_sweptTwists; }
    PlaceParts& placeParts() { return m_placeParts; }
    CustomerDefaults& customerDefaults() { return m_customerDefaults; }
    Fabrications& fabrications() { return m_fabrications; }
    Ports& ports() { return m_ports; }
    DesignRules& designRules() { return m_designRules; }
    WatertightFittings& watertightFittings() { return m_watertightFittings; }
    Corners& corners() { return m_corners; }
    Plugins& plugins() { return m_plugins; }
    TransformPath& transformPath() { return m_transformPath; }
    Measures& measures() { return m_measures; }

    void setCheckingLevel(int level);
    // Fires a host event with the call data; answers how many subscribers ran.
    int fireEvent(int reason, const void* callData);
    // The functions subscribed to host events (CALLBACK_add_function), in subscription order.
    const std::vector<Velt::host::Subscription>& subscriptions() const;
    // Runs the event callbacks queued so far (EVT_add_event_cb), as the host does once the event
    // it handles has ended; answers how many ran.
    int runQueuedCallbacks();
    const std::vector<Velt::host::UndoMark>& undoMarks() const;
    // Records of model edits the live marks can take back (none while no mark is live).
    std::size_t undoRecords() const;
    int updates() const;

    // What was scripted and never used: failures not answered, queued user scripts not run.
    static std::vector<std::string> unusedScripts();
    // Declares that the test means to leave the object (and what it owns) alive at its end: the
    // end check does not report it. Keep it for what a test builds on purpose, never a leak.
    static void leaves(tag_t object);
    // The script errors raised since the last reset, cleared: a test that provokes one on purpose
    // takes it, so that the end check does not report it.
    static std::vector<std::string> takeScriptErrors();

    // Checks and reports what the session left, then restores the just-loaded state.
    static void reset();

private:
    static void resetState();
    static void startSession();

    Journal m_journal;
    Failures m_failures;
    User m_user;
    Messages m_messages;
    Framework m_framework;
    Memory m_memory;
    ObjectModel m_om;
    Geometry m_geometry;
    Views m_views;
    Display m_display;
    Expressions m_expressions;
    Model m_model;
    Stock m_stock;
    Links m_links;
    Selection m_selection;
    PathCreation m_pathCreation;
    WorkingDialogs m_workingDialogs;
    Library m_library;
    PartFiles m_partFiles;
    Navigator m_navigator;
    GlobalUi m_globalUi;
    AppView m_appView;
    PathPreferences m_pathPreferences;
    Collectors m_collectors;
    HealPath m_healPath;
    Overstock m_overstock;
    QuickPath m_quickPath;
    SplitDuct m_splitDuct;
    DuctSize m_ductSize;
    TreeLists m_treeLists;
    StockBrowserServices m_stockBrowser;
    StockTransitions m_stockTransitions;
    SweptTwists m_sweptTwists;
    PlaceParts m_placeParts;
    CustomerDefaults m_customerDefaults;
    Fabrications m_fabrications;
    Ports m_ports;
    DesignRules m_designRules;
    WatertightFittings m_watertightFittings;
    Corners m_corners;
    Plugins m_plugins;
    TransformPath m_transformPath;
    Measures m_measures;
};

// The serial from which Memory counts; set when a Host starts.
unsigned long long memoryBaseline();

} // namespace hostsim
