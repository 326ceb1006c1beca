// Value blocks: enumeration, toggle, real value, text, button and group.
#pragma once

#include "ui/blocks/Widget.hpp"

#include <memory>
#include <vector>

namespace Velt {

// An option list. Each option can be hidden or made insensitive by itself; the user can choose
// only an option that is shown and sensitive.
class UICOMP_enum : public UICOMP_widget {
public:
    UICOMP_enum(int i, void* data) : UICOMP_widget(i, data) {}

    // Replaces the options; every option shown and sensitive. The value stays if it still names
    // an option, else becomes 0.
    void set_options(const std::vector<UString>& texts);
    void set_options(const char* const* texts, int count);
    int ask_num_options() const { return static_cast<int>(m_options.size()); }
    const std::vector<UString>& ask_options() const { return m_options; }
    // The option text at an index; empty outside the list.
    UString ask_option(int index) const;
    int ask_value() const { return m_value; }
    // Sets the value without reporting a change; false (nothing changes) outside the list. Before
    // the list has options any option number is kept, for set_options to check.
    bool set_value(int value);
    // Per-option sensitivity and visibility; indices outside the list are ignored (and answer false).
    void set_option_sensitivity(int index, bool sensitive);
    bool ask_option_sensitivity(int index) const;
    void set_option_visibility(int index, bool visible);
    bool ask_option_visibility(int index) const;
    // Whether a user could choose the option now.
    bool is_option_available(int index) const;
    // The icon shown with each option, in option order.
    void set_option_icons(const std::vector<UString>& icons) { m_icons = icons; }
    const std::vector<UString>& ask_option_icons() const { return m_icons; }
    // Host presentation settings. The style answers kUnsetPresentationStyle until a dialog sends
    // one: the host then presents the options its own way.
    static constexpr int kUnsetPresentationStyle = -1;
    void SetPresentationStyle(int style) { m_style = style; }
    int ask_presentation_style() const { return m_style; }
    void SetUpdateAlways(bool always) { m_updateAlways = always; }
    bool GetUpdateAlways() const { return m_updateAlways; }

    // After the widget's own init: the option the dialog memory holds for this block, if any.
    void init(void* initObject) override;

protected:
    const char* ComponentTypeIdentifier() const override;
    void LoadBoundValue(const UI::FW::PropertyValue& value) override;

private:
    std::vector<UString> m_options;
    std::vector<UString> m_icons;
    std::vector<bool> m_sensitive, m_visible;
    int m_value = 0;
    int m_style = kUnsetPresentationStyle;
    bool m_updateAlways = false;
};

class UICOMP_toggle : public UICOMP_widget {
public:
    UICOMP_toggle(int i, void* data) : UICOMP_widget(i, data) {}
    bool ask_value() const { return m_value; }
    void set_value(bool value);
    // Shown as its icon alone, a button pressed in and out, instead of a check box.
    void set_shown_as_icon(bool on) { m_shownAsIcon = on; }
    bool ask_shown_as_icon() const { return m_shownAsIcon; }

protected:
    const char* ComponentTypeIdentifier() const override;
    void LoadBoundValue(const UI::FW::PropertyValue& value) override;

private:
    bool m_value = false;
    bool m_shownAsIcon = false;
};

class UICOMP_double : public UICOMP_widget {
public:
    UICOMP_double(int i, void* data);
    ~UICOMP_double() override;
    double ask_value() const { return m_value; }
    // Offers the value to the observer's owner (with the event code) and takes it when accepted;
    // answers whether it was taken. No change is reported.
    bool set_value(double value, int event);
    UIFW_double_observer* ask_observer() const { return m_observer.get(); }
    // The unit object the value is given in; null when none was given.
    void set_unit(tag_t unit) { m_unit = unit; }
    tag_t ask_unit() const { return m_unit; }

protected:
    const char* ComponentTypeIdentifier() const override;
    void LoadBoundValue(const UI::FW::PropertyValue& value) override;
    bool Bindable() const override;

private:
    friend struct host::BlockAccess;
    double m_value = 0.0;
    tag_t m_unit = NULL_TAG;
    std::unique_ptr<UIFW_double_observer> m_observer;
};

// A whole-number field.
class UICOMP_integer : public UICOMP_widget {
public:
    UICOMP_integer(int i, void* data) : UICOMP_widget(i, data) {}
    int ask_value() const { return m_value; }
    // Takes the value (written through to a bound builder value); no change is reported.
    void set_value(int value);
    // A host setting of how the field offers its value (its spin style); kept as given.
    void SetSetting(int setting) { m_setting = setting; }
    int ask_setting() const { return m_setting; }
    // The numbers a user may type (both ends included); the framework refuses any other. The
    // owner's own set_value is not bound by it. Without a range every number may be typed.
    void set_range(int maximum, int minimum) {
        m_maximum = maximum;
        m_minimum = minimum;
        m_ranged = true;
    }
    bool ask_in_range(int value) const { return !m_ranged || (value >= m_minimum && value <= m_maximum); }

protected:
    const char* ComponentTypeIdentifier() const override;
    void LoadBoundValue(const UI::FW::PropertyValue& value) override;

private:
    int m_value = 0;
    int m_setting = -1;
    bool m_ranged = false;
    int m_maximum = 0, m_minimum = 0;
};

// What a text block hands out for the texts it offers again beside the field: whether it offers
// them, and which.
class UICOMP_string_entries {
public:
    void set_enabled(bool enabled) { m_enabled = enabled; }
    bool ask_enabled() const { return m_enabled; }
    void set_entries(const std::vector<UString>& entries) { m_entries = entries; }
    const std::vector<UString>& ask_entries() const { return m_entries; }
    // A host setting of the offered texts. It answers kUnsetSetting until a dialog sends one.
    static constexpr int kUnsetSetting = -1;
    void set_setting(int setting) { m_setting = setting; }
    int ask_setting() const { return m_setting; }

private:
    bool m_enabled = false;
    int m_setting = kUnsetSetting;
    std::vector<UString> m_entries;
};

// A text field with an optional validator, asked whenever the user enters a text. The text is
// kept whatever the validator answers; ask_valid tells what it answered last.
class UICOMP_string : public UICOMP_widget {
public:
    UICOMP_string(int i, void* data) : UICOMP_widget(i, data) {}
    // The texts the block offers again; it lives as long as the block.
    UICOMP_string_entries* ask_entries() { return &m_entries; }
    // The offered text the user chose last (its index among the entries), -1 when the value was
    // typed or set by the program.
    int ask_entry_index() const { return m_entryIndex; }
    void set_entry_index(int index) { m_entryIndex = index; }
    const UString& ask_value() const { return m_value; }
    void set_value(const UString& value);
    void SetValidator(UI::FW::IValidator* validator) { m_validator = validator; }
    UI::FW::IValidator* GetValidator() const { return m_validator; }
    bool ask_valid() const { return m_valid; }
    // Host settings of the field.
    void SetEntryStyle(int style) { m_entryStyle = style; }
    int ask_entry_style() const { return m_entryStyle; }
    void SetHistoryMode(int mode) { m_historyMode = mode; }
    int ask_history_mode() const { return m_historyMode; }
    // A host setting of the field's size. It answers kUnsetFieldSize until a dialog sends one:
    // the host then sizes the field its own way.
    static constexpr int kUnsetFieldSize = -1;
    void SetFieldSize(int size) { m_fieldSize = size; }
    int ask_field_size() const { return m_fieldSize; }

protected:
    const char* ComponentTypeIdentifier() const override;
    void LoadBoundValue(const UI::FW::PropertyValue& value) override;

private:
    friend struct host::BlockAccess;
    UString m_value;
    UI::FW::IValidator* m_validator = nullptr;
    bool m_valid = true;
    int m_entryStyle = 0;
    int m_historyMode = 0;
    int m_fieldSize = kUnsetFieldSize;
    int m_entryIndex = -1;
    UICOMP_string_entries m_entries;
};

// A push button: a press is reported to the owner.
class UICOMP_button;

// Run when the user presses the button, before its owner hears of the press.
using UICOMP_button_press_cb = void (*)(UICOMP_button* button, void* clientData);

class UICOMP_button : public UICOMP_widget {
public:
    UICOMP_button(int i, void* data) : UICOMP_widget(i, data) {}
    int ask_presses() const { return m_presses; }
    // The callback (null: none) and its client data.
    void SetPressCallback(UICOMP_button_press_cb callback, void* clientData) {
        m_pressCallback = callback;
        m_pressData = clientData;
    }
    UICOMP_button_press_cb GetPressCallback() const { return m_pressCallback; }
    // The button's second presentation setting: it shows its bitmap (its icon) alone, without
    // its title beside it. Off by default.
    void SetBitmapOnly(bool only) { m_bitmapOnly = only; }
    bool GetBitmapOnly() const { return m_bitmapOnly; }

protected:
    const char* ComponentTypeIdentifier() const override;

private:
    friend struct host::BlockAccess;
    int m_presses = 0;
    bool m_bitmapOnly = false;
    UICOMP_button_press_cb m_pressCallback = nullptr;
    void* m_pressData = nullptr;
};

// A frame around other blocks of the same dialog, expanded or collapsed.
class UICOMP_group : public UICOMP_widget {
public:
    UICOMP_group(int i, void* data) : UICOMP_widget(i, data) {}
    void AddMember(UICOMP* member);
    // Replaces the members with the count blocks of the array (the caller's; null entries are
    // left out, a block given twice is a member once); a count of 0 leaves the group empty.
    void SetMembers(int count, UICOMP* const* members);
    const std::vector<UICOMP*>& ask_members() const { return m_members; }
    void SetExpanded(bool expanded) { m_expanded = expanded; }
    bool ask_expanded() const { return m_expanded; }
    // A host setting of how the group lays out its members. It answers kUnsetLayoutStyle until a
    // dialog sends one: the host then lays them out its own way.
    static constexpr int kUnsetLayoutStyle = -1;
    void SetLayoutStyle(int style) { m_layoutStyle = style; }
    int ask_layout_style() const { return m_layoutStyle; }

protected:
    const char* ComponentTypeIdentifier() const override;

private:
    std::vector<UICOMP*> m_members;
    bool m_expanded = true;
    int m_layoutStyle = kUnsetLayoutStyle;
};

// The preview block every dialog can show: three options the user switches on and off (option 1
// is "Preview", whether the dialog shows its result as it goes).
class UICOMP_preview : public UICOMP_widget {
public:
    UICOMP_preview(int i, void* data) : UICOMP_widget(i, data) {}
    // Options 1 to 3; others are ignored (and answer false).
    void set_option(int which, bool on);
    bool ask_option(int which) const;

protected:
    const char* ComponentTypeIdentifier() const override;

private:
    bool m_options[3] = {true, false, false};
};

struct UICOMP_toggleFactory {
    static UICOMP_toggle* Create(const UString& label, bool value);
};
// A group titled so holding the count blocks of the array (as SetMembers takes them).
struct UICOMP_groupFactory {
    static UICOMP_group* Create(const UString& title, int count, UICOMP* const* members);
};
struct UICOMP_enumFactory {
    static UICOMP_enum* Create(const UString& label, const std::vector<UString>& options, int value);
};
// Fields made outside a dialog's tree, titled with a text in the host's locale encoding; the
// caller stores each in a child-block attribute, which owns it from then on. Each raises the
// host's error when the block cannot be made.
struct UICOMP_integerFactory {
    static UICOMP_integer* Create(const char* title, int value);
};
struct UICOMP_doubleFactory {
    // The unit object may be null (a value without unit).
    static UICOMP_double* Create(const char* title, double value, tag_t unit);
};
struct UICOMP_stringFactory {
    // A null text is the empty text.
    static UICOMP_string* Create(const char* title, const char* text);
};

} // namespace Velt
