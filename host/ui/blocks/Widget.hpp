// The common base of the host's UI component blocks, their graphics interaction, and the
// interfaces a block uses to check typed text and to show a builder's value.
//
// Blocks are object-model classes ("Velt::UICOMP_point" and the like) that a library class may
// name as its parent or hold as a child block; the framework creates them by name, calls their
// init with the owner's builder, and reports their changes to the owner (event 2 for a change
// the user made, unless the framework says otherwise).
#pragma once

#include "base/Base.hpp"
#include "base/Types.hpp"
#include "selection/Snap.hpp"
#include "ui/UICOMP.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

// Host gesture codes.
inline constexpr int UIFW_GESTURE_RESET = -1;
inline constexpr int UIFW_GESTURE_SCREEN_POSITION = 0; // a pick in empty space
inline constexpr int UIFW_GESTURE_OBJECT = 1;          // an object picked
inline constexpr int UIFW_GESTURE_DESELECT = 3;        // a picked object removed
inline constexpr int UIFW_GESTURE_SEVERAL = 5;         // several objects picked at once
inline constexpr int UIFW_GESTURE_DESELECT_SEVERAL = 6;
inline constexpr int UIFW_GESTURE_MOTION = 12;      // the cursor moved
inline constexpr int UIFW_GESTURE_SNAP_MOTION = 29; // the cursor moved onto a snap point
inline constexpr int UIFW_GESTURE_SNAP_PICK = 31;   // a pick on a snap point

namespace Velt::host {
struct BlockAccess;
}

// The graphics interaction of a block: the selection record the framework fills for each
// gesture, and the block's feedback in the graphics window.
class UIFW_git {
public:
    explicit UIFW_git(Velt::UICOMP* client) : m_client(client) {}
    UIFW_git(const UIFW_git&) = delete;
    UIFW_git& operator=(const UIFW_git&) = delete;

    Velt::UICOMP* ask_client() const { return m_client; }
    QVUI_selection_s* ask_selection() { return &m_selection; }
    const QVUI_selection_s* ask_selection() const { return &m_selection; }
    // Redraws the interaction's feedback (3: the dynamic feedback).
    void refresh(int mode) {
        ++m_refreshes;
        m_lastRefresh = mode;
    }
    int ask_refresh_count() const { return m_refreshes; }
    int ask_last_refresh_mode() const { return m_lastRefresh; }
    // Whether a drag of a handle of this interaction is under way.
    bool ask_drag_state() const { return m_dragging; }
    // Two host settings of how the interaction tracks the cursor and picks.
    void SetMotionMode(int mode) { m_motionMode = mode; }
    int ask_motion_mode() const { return m_motionMode; }
    void SetSelectionMode(int mode) { m_selectionMode = mode; }
    int ask_selection_mode() const { return m_selectionMode; }
    // The pick mask of the interaction (the host's bits).
    void set_mask(int mask) { m_mask = mask; }
    int ask_mask() const { return m_mask; }

private:
    friend struct Velt::host::BlockAccess;
    Velt::UICOMP* m_client;
    QVUI_selection_s m_selection;
    int m_refreshes = 0;
    int m_lastRefresh = 0;
    bool m_dragging = false;
    int m_motionMode = 0;
    int m_selectionMode = 0;
    int m_mask = 0;
};

extern "C" {
// The dialog component type registered under an identifier ("{5194F025-...}"); the same
// identifier always gives the same type, never 0.
int MT_ask_component_type(const char* identifier);
// Clears a dialog item before it is described: no component type, no component.
void MT_initialize_item(UIFW_dialog_item_s* item);
}

namespace Velt {
class UICOMP_widget;
} // namespace Velt

namespace Velt::UI::FW {

// Checks the text a user enters into a text block.
class IValidator {
public:
    virtual ~IValidator() = default;
    virtual bool Validate(UICOMP* component) = 0;
};

// A builder whose values the value blocks built from it show and change. A block is bound to the
// value named after its attribute in its owner, without the "m_" ("m_lockLength" shows
// "lockLength"); it reads the value when it is built and writes every change through, and it
// shows the builder's value again whenever the builder says its values changed on their own.
class IBoundValues {
public:
    // The blocks bound to the builder are let go: they write nowhere afterwards.
    virtual ~IBoundValues();
    // False when the builder has no value of that name.
    virtual bool AskBoundValue(const char* name, PropertyValue* value) const = 0;
    virtual bool SetBoundValue(const char* name, const PropertyValue& value) = 0;
    // The element a list bound to the value of that name shows in a row it makes (Add): the
    // list hands it to its creation callback as the row's init object. Null when the builder
    // makes no elements for that value (the callback then gets none).
    virtual OM::Object* MakeListElement(const char* name);
    // An element made for a row that no row took: its maker takes it back.
    virtual void ReleaseListElement(const char* name, OM::Object* element);

protected:
    // Every block bound to the builder shows its value as the builder now holds it, as after the
    // builder took another object to edit; nothing is written back.
    void ShowBoundValues() const;
    // The blocks bound to the builder's value of that name, in the order they were built: a
    // builder that reads what a block holds (the rows of a list) finds the block so.
    std::vector<UICOMP_widget*> BoundBlocks(const char* name) const;
};

} // namespace Velt::UI::FW

// Carries values a user types or drags into a block to the block that decides whether they are
// taken (its value_changed). Without an owner of its own it asks the owner of the block it
// serves.
class UIFW_double_observer {
public:
    explicit UIFW_double_observer(Velt::UICOMP* owner = nullptr, int count = 1)
        : m_owner(owner), m_count(count) {}
    Velt::UICOMP* ask_owner() const { return m_owner; }
    void set_owner(Velt::UICOMP* owner) { m_owner = owner; }
    int ask_count() const { return m_count; }
    // Answers what the deciding block answers; true when there is none.
    bool offer(Velt::UICOMP* served, const double* values, int count, int event);
    // A named observer holds the value it observes (a handle's coordinate).
    const std::string& ask_name() const { return m_name; }
    // The text the observer is known by (what its dimension measures).
    void set_name(const std::string& name) { m_name = name; }
    double ask_value() const { return m_value; }
    void set_value(double value) { m_value = value; }

private:
    friend struct UIFW_double_observerFactory;
    Velt::UICOMP* m_owner;
    int m_count;
    std::string m_name;
    double m_value = 0.0;
};

// Observers made for a library block; the caller deletes them.
struct UIFW_double_observerFactory {
    static UIFW_double_observer* Create(Velt::UICOMP* owner) { return new UIFW_double_observer(owner); }
    // An observer named name holding value, owned by no block.
    static UIFW_double_observer* Create(const char* name, double value);
};

namespace Velt {

class UICOMP_widget : public UICOMP {
public:
    UICOMP_widget(int i, void* data) : UICOMP(i, data) {}
    ~UICOMP_widget() override;
    // Binds the block to its builder's value (see UI::FW::IBoundValues).
    void init(void* initObject) override;

    void SetCanFocus(bool canFocus) { m_canFocus = canFocus; }
    // Whether the user may type into the block (a field offering choices may be read-only).
    void SetReadWrite(bool readWrite) { m_readWrite = readWrite; }
    bool GetReadWrite() const { return m_readWrite; }
    // Whether the user locked the block's value: its logical property "UserLocked" (false
    // without one). A user can lock only a block whose "UserLockable" property is true.
    bool IsUserLocked() const;
    bool GetCanFocus() const { return m_canFocus; }
    void set_icon(const UString& icon) { m_icon = icon; }
    const UString& ask_icon() const { return m_icon; }
    // Whether the host translates the texts the block shows (its options, its choices); it does
    // unless told otherwise.
    void SetTranslated(bool translated) { m_translated = translated; }
    bool GetTranslated() const { return m_translated; }
    // The framework's layout of the block: by default the block itself.
    int ask_num_dialog_items() override;
    void ask_dialog_items(UIFW_dialog_item_s* items) override;
    // The builder value the block is bound to; empty when none.
    const std::string& ask_bound_name() const { return m_boundName; }
    // Binds a block that no owner's attribute names (the framework's own blocks) to the
    // builder's value of that name, and shows it; nothing when the builder holds no such value.
    void BindTo(UI::FW::IBoundValues* builder, const char* name);
    // The block lets its builder value go: it shows what it holds and writes nowhere.
    void Unbind();
    // The builder the block is bound to; null when none.
    UI::FW::IBoundValues* ask_bound() const { return m_bound; }
    UIFW_git* ask_git() override { return m_git.get(); }

protected:
    // Gives the block a graphics interaction (a block that takes picks, snaps or drags).
    void EnableGraphics() { m_git = std::make_unique<UIFW_git>(this); }
    const UIFW_git* Graphics() const { return m_git.get(); }
    // Reports an event of one of the block's own parts as a change of the block itself.
    OM::UpdateResult ReportAsOwn(const UICOMP* part);
    // The identifier of the block's dialog component type.
    virtual const char* ComponentTypeIdentifier() const;
    // Takes the bound value when the block is built; the base ignores it.
    virtual void LoadBoundValue(const UI::FW::PropertyValue&) {}
    // Writes a value to the bound builder value, if the block is bound.
    void WriteBound(const UI::FW::PropertyValue& value);
    // A block that is part of another block (a dimension's value) is not bound itself.
    virtual bool Bindable() const { return true; }

private:
    friend struct host::BlockAccess;
    bool m_canFocus = true;
    bool m_readWrite = true;
    bool m_translated = true;
    UString m_icon;
    std::string m_boundName;
    UI::FW::IBoundValues* m_bound = nullptr;
    std::unique_ptr<UIFW_git> m_git;
};

} // namespace Velt
