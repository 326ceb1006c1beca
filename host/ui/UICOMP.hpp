// The UI framework's base of every dialog and block, and its named properties.
#pragma once

#include "base/Base.hpp"
#include "base/Types.hpp"
#include "om/OM.hpp"

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Velt {
class JAX_BUILDER;
class UICOMP;
} // namespace Velt

// The framework's event codes: what a block reports with UICOMP::changed and a value set on a
// block (set_value(value, event)) reports to its owner.
namespace Velt::UIEvent {
inline constexpr int Quiet = 0;   // the value is set and nothing is reported
inline constexpr int Dragged = 1; // a value dragged with a handle
inline constexpr int Changed = 2; // a value typed or set, or a block changed
} // namespace Velt::UIEvent
class UIFW_git;
class UIFW_uifw;
class UIFW_double_observer;
class UIFW_dialog_layout;
class UIFW_state_mgr;

// The framework's options of a dialog (UICOMP::ask_ui_options): what it was started for and which
// of the framework's buttons it shows. One per dialog, ended with it.
class UIFW_options {
public:
    explicit UIFW_options(const Velt::UICOMP* dialog) : m_dialog(dialog) {}
    // Whether the framework started the dialog to edit an object (UIFW_edit_with_undo_command).
    bool IsEditMode() const;
    // A dialog that hides Apply offers OK and Cancel only: the user cannot press Apply.
    void SetHideApply(bool hide) { m_hideApply = hide; }
    bool GetHideApply() const { return m_hideApply; }
    // Whether the dialog may be docked in the host's resource bar (it may unless told otherwise).
    void SetDockPolicy(bool dockable) { m_dockable = dockable; }
    bool GetDockPolicy() const { return m_dockable; }
    // Whether the dialog may open another dialog from its OK (the framework then keeps it up
    // until that dialog ends); it may not unless told so.
    void SetLaunchDialogFromOkay(bool launch) { m_launchFromOkay = launch; }
    bool GetLaunchDialogFromOkay() const { return m_launchFromOkay; }

private:
    const Velt::UICOMP* m_dialog;
    bool m_hideApply = false;
    bool m_dockable = true;
    bool m_launchFromOkay = false;
};

// One item of a block's popup menu, as the block fills it in for the framework.
struct DYN_POP_item_s {
    int kind = 0;
    int flags = 0; // DYN_POP_UNAVAILABLE: shown but not selectable
    const char* label = nullptr;
    int valueKind = 0;
    int value = 0; // handed to the callback
    void (*callback)(int value, void* clientData) = nullptr;
    void* clientData = nullptr;
};
inline constexpr int DYN_POP_UNAVAILABLE = 4;
// Item kinds: an item the user can choose, and a separator line.
inline constexpr int DYN_POP_PUSH_ITEM = 1;
inline constexpr int DYN_POP_SEPARATOR = 3;

// The block that asks the framework whether a pick is acceptable.
using UIFW_git_client = Velt::UICOMP;

// One item of a dialog's layout: a block and the type of dialog component that shows it.
struct UIFW_dialog_item_s {
    int componentType = 0;
    Velt::UICOMP* component = nullptr;
};

// Why the framework notifies a dialog (on_panic).
struct UIFW_notification {
    int reason;
};

namespace Velt::UI::FW {

// The texts of a property of several strings (the host's property type 14).
using StringsValue = std::vector<UString>;
using PropertyValue = std::variant<bool, int, double, UString, StringsValue>;
struct Property {
    UString privateName;
    PropertyValue value;
    int classId = 0;   // the class that publishes the property; 0 for the block's own store
    unsigned mask = 0; // the host's flags of the property mask
};
using PropertyList = std::vector<Property>;

void SetStringProperty(UICOMP* block, const char* name, const UString& value);
void SetIntegerProperty(UICOMP* block, const char* name, int value);
void SetLogicalProperty(UICOMP* block, const char* name, bool value);
void SetDoubleProperty(UICOMP* block, const char* name, double value);
// False when the block has no property of that name and kind; out is then unchanged.
bool AskStringProperty(const UICOMP* block, const char* name, UString* out);
bool AskIntegerProperty(const UICOMP* block, const char* name, int* out);
bool AskLogicalProperty(const UICOMP* block, const char* name, bool* out);
bool AskDoubleProperty(const UICOMP* block, const char* name, double* out);

} // namespace Velt::UI::FW

namespace Velt {

// Framework step status answers.
inline constexpr int UIFW_STEP_STATUS_REQUIRED = 0;
inline constexpr int UIFW_STEP_STATUS_OPTIONAL = 1;
inline constexpr int UIFW_STEP_STATUS_SATISFIED = 2;

// One entry of a dialog's type choice: its text and icon.
struct UICOMP_type_s {
    const char* text = nullptr;
    const char* icon = nullptr;
};

// What the framework keeps for each owner of value observers (every block): whether the
// dialog moves the focus on to the next selection once one is made, and whether the owner's
// dialog holds the keyboard focus now.
class UIFW_observer_owner {
public:
    virtual ~UIFW_observer_owner() = default;
    void SetSelectionProgression(bool on) { m_selectionProgression = on; }
    bool GetSelectionProgression() const { return m_selectionProgression; }
    // False while the user works in another window (the graphics window, the prompt line).
    bool ask_focus() const;

private:
    bool m_selectionProgression = false;
};

class UICOMP : public OM::MethodicObject, public UIFW_observer_owner {
public:
    UICOMP(int, void*);
    ~UICOMP() override;

    // --- The framework's virtual interface ---------------------------------------------
    // Receives the command's init object (preselection, an edited object, a builder...).
    virtual void init(void* initObject);
    virtual void SetInitializationData(void* data);
    virtual void set_default_configuration();
    virtual void set_data_from_customer_default();
    virtual void dialog_post_constructor();
    // Completes a block made by a factory outside a dialog's tree, after its init: builds the
    // child blocks it has not built yet.
    virtual void post_init();
    // Decides whether a pick offered to requester may be accepted; clears *accept to refuse.
    virtual void filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    virtual void snap_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    virtual void focus(bool gained);
    virtual void focus_notify(OM::Object* object, bool gained);
    virtual void keyboard_focus_notify(OM::Object* object, bool gained);
    virtual void ask_properties(UI::FW::PropertyList& properties);
    virtual void set_property(const UI::FW::Property& property);
    // Called after an attribute of this block or a child changed; ask_event tells which.
    virtual OM::UpdateResult update();
    // Whether OK and Apply are allowed.
    virtual bool okay();
    // OK: by default the apply; 0 closes the dialog.
    virtual int on_okay();
    // Apply: by default commits the attached builder through "Builder" ("Commit failed").
    virtual int on_apply();
    virtual int on_cancel();
    // The framework's step status of a child block is the child's own (asked with no child); of the
    // block itself, or of none, optional.
    virtual int step_status(UICOMP* child);
    // Removes previews and highlights; by default cascades to the child blocks.
    virtual void cascade_destroy();
    // The framework is closing the dialog abnormally; notification may be null.
    virtual void on_panic(void* callbackData, const UIFW_notification* notification);
    // The dialog's keyboard accelerators: arrays from SM_alloc, strings from SM_string_copy,
    // freed by the framework. By default none.
    virtual void ask_accelerator(int* count, char*** names, int** types);
    virtual void on_accelerator(const char* name, int type);
    // Draws what the dialog would make, for the framework's preview. By default the framework
    // shows the bodies the two-argument form gives (none by default) in temporary display.
    virtual void preview_body();
    // The preview bodies: count and an SM_alloc array the framework frees (the bodies stay their
    // maker's); by default none.
    virtual void preview_body(int* count, tag_t** bodies);
    // The dialog's type choice: how many types it offers, and their texts and icons (types holds
    // ask_num_types entries). The framework calls type_changed when the user chooses another
    // type, and once with the type it starts with after dialog_post_constructor. None by default.
    virtual int ask_num_types();
    virtual void ask_types(UICOMP_type_s* types);
    virtual void type_changed(int type);
    // Around an undo the user makes while the dialog is up: before the model goes back, and after.
    // Nothing by default.
    virtual void on_undo_pre();
    virtual void on_undo();
    // How many graphics-window items the dialog keeps for the framework whatever it shows; none by
    // default.
    virtual int ask_num_static_gwif_items();
    // The dialog comes back after another command ran over it.
    virtual void reactivate();
    // Another command starts over the dialog; reactivate follows when it ends.
    virtual void deactivate();
    // The block's graphics interaction; null for a block that takes no graphics input.
    virtual UIFW_git* ask_git();
    // Offers values a user typed or dragged into a block whose observer this block owns;
    // false refuses them and the block keeps its value. By default every value is accepted.
    virtual bool value_changed(UIFW_double_observer* observer, const double* values, int count, int event);
    // The block's popup menu: how many items, and the items filled into the framework's array
    // (answers how many it filled). None by default.
    virtual int ask_num_popup_items();
    virtual int ask_popup_items(DYN_POP_item_s* items);
    // The framework's layout of the dialog or block: how many top-level items it hands over,
    // and those items filled into the framework's array (ask_num_dialog_items entries). None by
    // default.
    virtual int ask_num_dialog_items();
    virtual void ask_dialog_items(UIFW_dialog_item_s* items);
    // The block's name in the dialog's layout: by default its class name without namespaces.
    virtual const char* AskBlockName() const;
    // The block that takes the input focus when the framework gives it to this one; by default
    // this block.
    virtual UICOMP* ask_default_focus();
    // Whether the block may take the input focus; the framework refuses it to one that may not.
    virtual bool can_focus();

    // --- Framework services ------------------------------------------------------------
    void SetBuilder(JAX_BUILDER* builder);
    JAX_BUILDER* GetBuilder() const { return m_builder; }
    // Tells the framework whether the builder attached to this block goes with the block when
    // its dialog closes: true ends it even when it was made before the command started, false
    // leaves it to whoever made it. A block that never says has its builder ended when the
    // command made it.
    void set_delete_builder_on_destroy(bool deleteIt);
    // Builds the child blocks named by the class's child-block attributes; each child gets
    // this block's builder and runs its own init with it, then builds its own children.
    void create_tree(bool editing);
    UICOMP* ask_parent() const;
    // Reports that block changed with the event; the owner's update sees it through ask_event.
    void changed(UICOMP* block, int event);
    // The event a child (or this block itself) reported for the update running now; 0 none.
    int ask_event(const UICOMP* child) const;
    void* ask_init_object() const { return m_initObject; }
    // The UI framework object, through which a block moves the input focus.
    UIFW_uifw* ask_framework() const;
    void clear_init_object() { m_initObject = nullptr; }
    std::vector<UICOMP*> ask_children() const;
    // Whether create_tree built the tree to edit an existing object.
    bool ask_editing() const { return m_editing; }
    // Whether the framework is setting the dialog up again for its Reset button (its set-up runs
    // then as at the opening). The stand-in offers no Reset: always false.
    bool IsInReset() const { return false; }
    // The dialog's root block (this block when it has no owner).
    UICOMP* ask_dialog() const;
    // The preview block of this block's dialog (a UICOMP_preview), made on the first ask and
    // ended with the dialog. Its changes reach the dialog's update as the preview block's event.
    UICOMP* ask_preview_block();
    // Lays the dialog out again after blocks were shown, hidden or retitled.
    void refresh_dialog();
    // The layout of this block's dialog (ui/DialogLayout.hpp), made on the first ask and ended
    // with the dialog.
    UIFW_dialog_layout* ask_dialog_layout();
    // Forgets what the dialog memory keeps for this block's dialog class (its remembered
    // properties and choices): its next opening starts as a first one. This opening keeps what
    // it was given.
    void reset_memory_properties();
    // Redraws the dialog's preview: the framework asks its dialog's preview_body; the bodies it
    // hands over replace the dialog's earlier ones.
    void preview();
    // Takes the bodies the framework shows as the dialog's preview out of the display; the preview
    // bodies among them (geom/PreviewBody.hpp), which the framework took over, are deleted.
    void delete_preview();
    // The preview bodies (geom/PreviewBody.hpp) the dialog handed over and the framework holds now.
    const std::vector<tag_t>& ask_preview_bodies() const;
    // The options of this block's dialog (made on the first ask, ended with the dialog).
    UIFW_options* ask_ui_options() const;
    // The enumeration (a UICOMP_enum) that shows the dialog's type choice, made on the first ask
    // from ask_types and ended with the dialog; null for a dialog without types. Its value is the
    // builder's "type" (UI::FW::IBoundValues) when the dialog's builder holds one.
    UICOMP* ask_types_block();
    // The dialog's state manager (made on the first ask, ended with the dialog).
    UIFW_state_mgr* GetStateMgr();
    // The model object the block stands for (a point row: its point); null when none. The tag is
    // kept as given: an object deleted since no longer resolves.
    void set_framework_object(tag_t object) { m_frameworkObject = object; }
    tag_t ask_framework_object() const { return m_frameworkObject; }

    void set_title(const UString& title) { m_title = title; }
    const UString& ask_title() const { return m_title; }
    void set_label(const UString& label) { m_label = label; }
    const UString& ask_label() const { return m_label; }
    void set_cue(const UString& cue) { m_cue = cue; }
    const UString& ask_cue() const { return m_cue; }
    void set_tooltip(const UString& tip) { m_tooltip = tip; }
    const UString& ask_tooltip() const { return m_tooltip; }
    // Whether the dialog offers the framework's reset button (it does unless told otherwise).
    void set_reset_visibility(bool visible) { m_resetVisible = visible; }
    bool ask_reset_visibility() const { return m_resetVisible; }
    void set_sensitivity(bool sensitive) { m_sensitive = sensitive; }
    bool ask_sensitivity() const { return m_sensitive; }
    void set_visibility(bool visible) { m_visible = visible; }
    bool ask_visibility() const { return m_visible; }
    // Whether the component's handles show in the graphics window (its first and second handle).
    void set_handle_visibility(bool first, bool second) {
        m_handleVisible[0] = first;
        m_handleVisible[1] = second;
    }
    bool ask_handle_visibility(int which) const {
        return which == 0 || which == 1 ? m_handleVisible[which] : false;
    }
    void set_with_group(bool grouped) { m_withGroup = grouped; }
    void set_group_expanded_state(bool expanded) { m_groupExpanded = expanded; }
    bool ask_group_expanded_state() const { return m_groupExpanded; }
    bool ask_with_group() const { return m_withGroup; }
    // Whether the block's settings come back from the dialog memory of its earlier use.
    void set_properties_from_memory(bool on) { m_propertiesFromMemory = on; }
    bool ask_properties_from_memory() const { return m_propertiesFromMemory; }

private:
    friend struct UICOMPAccess;
    JAX_BUILDER* m_builder = nullptr;
    std::optional<bool> m_deleteBuilderOnDestroy;
    void* m_initObject = nullptr;
    bool m_editing = false;
    std::map<const UICOMP*, int> m_events;
    std::map<std::string, UI::FW::PropertyValue> m_properties;
    UString m_title, m_label, m_cue, m_tooltip;
    bool m_sensitive = true;
    bool m_resetVisible = true;
    bool m_visible = true;
    bool m_handleVisible[2] = {true, true};
    bool m_withGroup = false;
    bool m_groupExpanded = true;
    bool m_propertiesFromMemory = false;
    UICOMP* m_previewBlock = nullptr;
    std::vector<tag_t> m_previewBodies;
    UIFW_dialog_layout* m_layout = nullptr;
    UICOMP* m_typesBlock = nullptr;
    tag_t m_frameworkObject = NULL_TAG;
};

} // namespace Velt

// The states of a dialog's option blocks and what they rule: a key names states, each the
// option of an enumeration that puts the key in it; a rule ties a block to a state.
class UIFW_state_mgr {
public:
    struct State {
        std::string key;
        Velt::UICOMP* block = nullptr;
        int state = 0;
        Velt::UString option;
    };
    struct Rule {
        Velt::UICOMP* block = nullptr;
        int state = 0;
        int value = 0;
    };
    // While the block shows the option (by its text), the key is in the state.
    void AddState(const char* key, Velt::UICOMP* block, int state, const Velt::UString& option);
    // Value 1: the block is hidden while its state's key is in that state and shown while the
    // key is in another of its states; value 0 ties nothing. A rule for no known state is kept and
    // never applies.
    void AddRule(Velt::UICOMP* block, int state, int value);
    const std::vector<State>& States() const { return m_states; }
    const std::vector<Rule>& Rules() const { return m_rules; }
    // The enumeration block now shows the option: the rules of the keys it holds apply.
    void OptionChosen(const Velt::UICOMP* block, const Velt::UString& option);

private:
    std::vector<State> m_states;
    std::vector<Rule> m_rules;
};
