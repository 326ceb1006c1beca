// The selection block: a list of picked objects.
#pragma once

#include "selection/Selection.hpp"
#include "ui/blocks/Widget.hpp"

#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace Velt {

// Decides whether a candidate of that entity type may be picked.
using UICOMP_selection_filter_cb = bool (*)(tag_t candidate, int entityType);

// A list of picked objects. The framework offers a pick to the block only after the block's
// filter (its selection filter, its filter callback and the owner's filter chain) accepted it.
// The block's own gesture handling (UICOMP_selection::gesture) takes the pick into the list (a
// single-object block replaces what it held), records it as the last pick and reports the
// change to the owner (event 2). Listed objects are highlighted until they leave the list or the
// block is destroyed (cascade_destroy).
class UICOMP_selection : public UICOMP_widget, public host::SelectionComponent {
public:
    UICOMP_selection(int i, void* data) : UICOMP_widget(i, data) { EnableGraphics(); }
    // Binds the block to its builder when the builder takes selection blocks (UI::FW::ISelectionBinding).
    void init(void* initObject) override;

    // Codes 1 (object picked), 3 (object removed), 5 (several picked), 6 (several removed);
    // for 5 and 6 the objects are those of ask_last_selected. While point snapping is allowed,
    // a pick on a snap point (31) is taken as a pick of the point snapped to.
    virtual void gesture(tag_t object, int code);
    void cascade_destroy() override;
    // Satisfied while the block holds a selection; otherwise the framework's.
    int step_status(UICOMP* child) override;
    // A deleted object leaves the list, as the framework drops it from every block listing it.
    void on_object_deleted(tag_t deleted) override { remove(deleted); }
    bool hears_every_deletion() const override { return true; }
    void focus(bool gained) override;
    void reactivate() override {
        UICOMP_widget::reactivate();
        m_active = true;
    }
    virtual void deactivate() { m_active = false; }
    bool ask_active() const { return m_active; }

    // Whether a pick is allowed by the block's own filters (not the owner's).
    bool accepts(tag_t candidate) const;
    SEL_filter_s* ask_filter() { return &ask_git()->ask_selection()->filter; }
    void set_filter_callback(UICOMP_selection_filter_cb callback) { m_callback = callback; }
    UICOMP_selection_filter_cb ask_filter_callback() const { return m_callback; }

    void set_many(bool many) { m_many = many; }
    // Stored like any property; "Many" (integer or logical) also sets whether the block holds
    // several objects, as set_many does.
    void set_property(const UI::FW::Property& property) override;
    bool ask_many() const { return m_many; }
    void SetShowCount(bool show) { m_showCount = show; }
    bool GetShowCount() const { return m_showCount; }
    void set_scope(int scope) {
        m_scope = scope;
        m_settingsMade.push_back("scope");
    }
    int ask_scope() const { return m_scope; }
    // The icon, as any widget's, noted among the settings made.
    void set_icon(const UString& icon) {
        UICOMP_widget::set_icon(icon);
        m_settingsMade.push_back("icon");
    }
    // The scope, icon, tooltip and properties (by name) set on the block, in the order they were
    // set, as the host's configuration record of the block keeps them.
    const std::vector<std::string>& ask_settings_made() const { return m_settingsMade; }
    void AllowClassSelection(bool allow) { m_classSelection = allow; }
    bool ask_class_selection() const { return m_classSelection; }
    // The step status the block reports for its selection options: while it holds nothing, its
    // step_status answers that one (0: none given).
    void SetSelectionOptionsStepStatus(int status) { m_optionsStepStatus = status; }
    int ask_selection_options_step_status() const { return m_optionsStepStatus; }

    // Whether a rectangle drawn in the graphics window picks what it encloses; how objects of
    // other parts are taken (an interpart mode of the host, and whether links made stay
    // associative); a named selection option shown on the dialog or not.
    void allow_rectangle_select(bool allow) { m_rectangle = allow; }
    bool ask_rectangle_select() const { return m_rectangle; }
    void SetInterpartSelection(int mode) { m_interpartMode = mode; }
    // The same setting made quietly, while the block is being set up: no change is reported to
    // the owner; `redisplay` asks the block's shown selection options to be redrawn at once.
    void SetInterpartSelectionQuietly(int mode, bool redisplay) {
        m_interpartMode = mode;
        m_interpartRedisplayed = redisplay;
    }
    int GetInterpartSelection() const { return m_interpartMode; }
    // Whether the last quiet setting asked for the options to be redrawn.
    bool GetInterpartSelectionRedisplayed() const { return m_interpartRedisplayed; }
    void SetAssociativeInterpartSelection(bool on) { m_associativeInterpart = on; }
    bool GetAssociativeInterpartSelection() const { return m_associativeInterpart; }
    // Whether the object lies in another part than the work part (an object of a component the
    // user does not work in, or of the assembly while a component is the work part); false for
    // the null tag.
    bool IsInterpartTag(tag_t object) const;
    // A copy of the object in the work part, linked to it (associative: it follows the object),
    // and the link made for the block's dialog (UI::Comp::LinkSelectionManager); null, with
    // nothing made, for an object the host cannot copy (one that stands at no single position),
    // an object of the work part or the null tag.
    tag_t DoInterPartCopy(tag_t object, bool associative);
    // How a pick in empty space is taken: whether a point there is made for it (a dumb snap
    // point), whether the point the cursor stands on is shown, whether the cursor snaps onto
    // points (with the host's snap method), and the snap and toggle masks of its interaction.
    void SetCreateDumbSnapPoints(bool create) { m_dumbSnapPoints = create; }
    bool GetCreateDumbSnapPoints() const { return m_dumbSnapPoints; }
    void SetDisplayTemporaryPoint(bool display) { m_temporaryPoint = display; }
    bool GetDisplayTemporaryPoint() const { return m_temporaryPoint; }
    void allow_point_snaping(bool allow, int method) {
        m_pointSnapping = allow;
        m_pointSnapMethod = method;
    }
    bool ask_point_snaping() const { return m_pointSnapping; }
    int ask_point_snap_method() const { return m_pointSnapMethod; }
    void set_snap_mask(unsigned mask) { m_snapMask = mask; }
    unsigned ask_snap_mask() const { return m_snapMask; }
    // The snap toggles of the block's selection.
    void set_toggle_mask(unsigned mask);
    unsigned ask_toggle_mask() const;
    void set_option_visibility(const char* option, bool visible) { m_optionVisibility[option] = visible; }
    // False for an option never set.
    bool ask_option_visibility(const char* option) const {
        auto found = m_optionVisibility.find(option);
        return found != m_optionVisibility.end() && found->second;
    }

    // The list; editing it reports nothing.
    void insert(tag_t object);
    void insert_full_data(tag_t object, const Math::Point3* point);
    void remove(tag_t object);
    void remove_all();
    const std::vector<tag_t>& ask_selected() const { return m_selected; }
    int ask_count() const { return static_cast<int>(m_selected.size()); }
    // Whether the list holds the object (without walking it).
    bool ask_is_listed(tag_t object) const { return m_listed.count(object) != 0; }
    // The point given with insert_full_data or the pick, if any.
    bool ask_pick_point(tag_t object, Math::Point3* point) const;
    // The list as a host array (null when empty); the caller frees it with SM_free.
    int flatten(tag_t** objects) const;
    // The last pick and its gesture code; -1 and null before any and after clear_last.
    void ask_last(tag_t* object, int* gesture) const;
    // The objects the last gesture added and removed.
    void ask_last_selected(std::vector<tag_t>* selected, std::vector<tag_t>* deselected) const;
    void clear_last();

    // The label shown with the count of listed objects, the tooltip, the secondary colour of
    // the listed objects, and the label's redefinition after a gesture (code 1 or 3).
    void set_label_string(const UString& label) { m_labelString = label; }
    const UString& ask_label_string() const { return m_labelString; }
    void set_tooltip_string(const UString& tooltip) {
        m_tooltipString = tooltip;
        m_settingsMade.push_back("tooltip");
    }
    const UString& ask_tooltip_string() const { return m_tooltipString; }
    void secondary_color(bool on) { m_secondaryColor = on; }
    bool ask_secondary_color() const { return m_secondaryColor; }
    // Whether the block's secondary selection (the objects a pick brings along) is shown.
    void set_secondary_visibility(bool visible) { m_secondaryVisible = visible; }
    bool ask_secondary_visibility() const { return m_secondaryVisible; }
    void redefine_label_string(int gesture) { m_labelRedefinitions.push_back(gesture); }
    const std::vector<int>& ask_label_redefinitions() const { return m_labelRedefinitions; }
    // The pick mask goes to the block's graphics interaction.
    virtual void set_mask(int mask);

    static inline int s_classId = 0;

protected:
    const char* ComponentTypeIdentifier() const override;

private:
    friend struct host::BlockAccess;
    // The selection family sees the block's list as its selection's list.
    const std::vector<tag_t>& SelectionListed() const override { return m_selected; }
    void SelectionList(tag_t object) override { insert(object); }
    void SelectionUnlist(tag_t object) override { remove(object); }
    void SelectionLastChange(std::vector<tag_t>* selected, std::vector<tag_t>* deselected) const override {
        ask_last_selected(selected, deselected);
    }
    QVUI_selection_s* SelectionInteraction() override { return ask_git()->ask_selection(); }
    tag_t SelectionComponentTag() const override { return Tag(); }

    std::vector<tag_t> m_selected;
    std::unordered_set<tag_t> m_listed; // m_selected's objects
    std::vector<std::string> m_settingsMade;
    std::vector<std::pair<tag_t, Math::Point3>> m_points;
    tag_t m_lastObject = NULL_TAG;
    int m_lastGesture = UIFW_GESTURE_RESET;
    std::vector<tag_t> m_lastSelected, m_lastDeselected;
    UICOMP_selection_filter_cb m_callback = nullptr;
    bool m_many = false;
    bool m_showCount = true;
    int m_scope = 0;
    bool m_classSelection = true;
    bool m_active = true;
    int m_optionsStepStatus = 0;
    UString m_labelString, m_tooltipString;
    bool m_secondaryColor = true;
    bool m_secondaryVisible = false;
    std::vector<int> m_labelRedefinitions;
    bool m_rectangle = true;
    int m_interpartMode = 0;
    bool m_interpartRedisplayed = false;
    bool m_associativeInterpart = false;
    bool m_dumbSnapPoints = true;
    bool m_temporaryPoint = true;
    bool m_pointSnapping = false;
    int m_pointSnapMethod = 0;
    unsigned m_snapMask = 0;
    std::map<std::string, bool> m_optionVisibility;
};

struct UICOMP_selectionFactory {
    static UICOMP_selection* Create(bool many, const char* icon, const char* label);
};

namespace UI::FW {
// A builder that a selection block built from it binds to when the block initialises.
class ISelectionBinding {
public:
    virtual ~ISelectionBinding() = default;
    virtual void BindSelection(UICOMP_selection* block) = 0;
};
} // namespace UI::FW

} // namespace Velt

// The selection of a selection block (made on first use, for as long as the block lives).
SEL_selection_p_t SEL_ask_selection_of(Velt::UICOMP_selection* component);
