/*
 * Runs a dialog that walks through design rule violations one at a time, showing each one's texts,
 * highlighting its objects and letting the user create, edit or remove its override.
 * implement_init attaches a viewer builder, given or newly made, and the list is read back from
 * that builder at each event; the number in m_dialogViolationId, counted from 1, picks the
 * violation shown. update() answers the events: before a move it stores an override edit still
 * pending, then changes highlight and texts, and last records the number shown. Moving, Apply and
 * Cancel write overrides through the same ApplyOverride, while g_editFlag tells them whether
 * anything is pending.
 */
#include "RoutingUI_DesignRuleViolationUI.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/Clock.hpp"
#include "base/Machine.hpp"
#include "geom/Display.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "part/Assembly.hpp"
#include "part/Undo.hpp"
#include "prefs/ViolationColor.hpp"
#include "routing/DesignRules.hpp"
#include "routing/RouteManager.hpp"
#include "ui/DialogLayout.hpp"
#include "ui/RoutingHighlight.hpp"
#include "ui/UIFW.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_DesignRuleViolationUI";
// Handed to AttachCreatedBuilder with kStem as a fixed number, so moving code in this file does
// not change it as __LINE__ would.
constexpr int kCreateViewerLine = 171;

constexpr const char* kTitle = "Design Rule Violation";
constexpr const char* kDateTimePrefix = "Date and Time: ";
constexpr const char* kMessagePrefix = "Message: ";
constexpr const char* kDesignRulePrefix = "Design Rule: ";
constexpr const char* kOverrideYes = "Override: Yes";
constexpr const char* kOverrideNo = "Override: No";
constexpr const char* kInvalidUser = "Invalid User Data";
constexpr const char* kInvalidReason = "Invalid Reason Data";
// The first number is the violation's, the second the count; ShowViolationStatus passes them in
// that order.
constexpr const char* kStatusFormat = "Viewing violation %d of %d";
// A violation whose objects keep their own colour when its override goes.
constexpr const char* kSplineBendRadius = "Spline violates bend radius.";
constexpr const char* kInformationBitmap = "information_lc.bmp";

// The labels' texts and the status line fit the host's fields of these sizes.
constexpr std::size_t kLabelLength = 132;
constexpr std::size_t kStatusLength = 39;

// The host's highlight options of a violation's display objects.
constexpr int kHighlightOn = 0;
constexpr int kHighlightOff = 1;
// A location step names its current location by one of this many highlighted objects at most.
constexpr int kMostCurrentLocationObjects = 3;
// Centre and fit of a violation with locations highlight its display objects afresh first when
// none or this many objects are highlighted.
constexpr int kDisplayObjectCount = 3;

// Shared by every viewer while the library is loaded, reset when one starts: whether the
// override shown was edited, and the number of the violation the last update left shown.
int g_editFlag = 0;
// Counted from 1, with 0 for none. It is kept apart from the ID field because that field already
// holds the new number when its event arrives, while a pending edit belongs to the violation being
// left.
int g_previousNumber = 0;

// A label text of the prefix and the host's text in at most kLabelLength bytes: a text that does
// not fit is cut at a character boundary and ends in "..." (the listing shows it whole).
UString LabelText(const char* prefix, const UString& text) {
    // Prefix and text are measured together in bytes after the prefix is translated, so a longer
    // translation leaves less room for the host's text.
    std::string composed = std::string(nat110(prefix)) + text.str();
    if (composed.size() <= kLabelLength)
        return UString(composed);
    // Three bytes are kept for the dots, so the cut starts at 129. A byte of the form 10xxxxxx
    // continues a UTF-8 character, and the cut moves back to that character's first byte: a
    // character in bytes 128 to 130 moves it to 128 and is dropped whole, giving 131 bytes with
    // the dots.
    std::size_t cut = kLabelLength - 3;
    while (cut > 0 && (static_cast<unsigned char>(composed[cut]) & 0xC0) == 0x80)
        --cut;
    composed.resize(cut);
    return UString(composed + "...");
}

void SetTitle(UICOMP* block, const UString& title) { UI::FW::SetStringProperty(block, "Title", title); }

// A button of a group with its title and bitmap.
struct TitledButton {
    UICOMP_button* button;
    const char* title;
    const char* bitmap;
    void AddTo(UICOMP_group* group) const {
        group->AddMember(button);
        SetTitle(button, title);
        button->set_icon(bitmap);
    }
};

// Null when the tag leads to an object of another class, so a caller tests the result or relies on
// an earlier check that did.
Routing::DesignRuleViolation* ViolationOf(tag_t violation) {
    return dynamic_cast<Routing::DesignRuleViolation*>(TAG_ask_pointer_of_tag(violation));
}

// 0 stands both for a violation without locations and for a tag that is no violation; callers ask
// only whether it is above 0 to choose between location display and plain object display.
int LocationCount(tag_t violation) {
    const Routing::DesignRuleViolation* object = ViolationOf(violation);
    return object ? static_cast<int>(object->GetLocations().size()) : 0;
}

bool IsOverridden(tag_t violation) {
    const Routing::DesignRuleViolation* object = ViolationOf(violation);
    return object && object->IsOverridden();
}

// Entry i belongs to violations[i], so an index found in the flags can be used on the list
// directly. The flags are a snapshot and must be taken again after an override is written.
std::vector<bool> OverriddenFlags(const std::vector<tag_t>& violations) {
    std::vector<bool> flags;
    flags.reserve(violations.size());
    for (tag_t violation : violations)
        flags.push_back(IsOverridden(violation));
    return flags;
}

// A value other than the two named filters, AllViolations among them, lets everything pass.
bool PassesFilter(bool overridden, int filter) {
    if (filter == DesignRuleViolationUI::SkipOverrides)
        return !overridden;
    if (filter == DesignRuleViolationUI::OverridesOnly)
        return overridden;
    return true;
}

// The next index from index forward or backward, wrapping, that passes the filter; index itself
// when no other does (skipping overrides when all are overridden, showing only overrides when
// none is).
int StepViolation(const std::vector<bool>& overridden, int index, bool forward, int filter) {
    // Steps 1 to count - 1 try each other index once and never come back to the start. With
    // overrides {no, yes, no}, index 0, forward and SkipOverrides, candidate 1 is rejected and 2
    // returned. Adding count before the remainder keeps a backward step from going negative: from
    // 0 of 3 it gives (0 - 1 + 3) % 3 = 2.
    const int count = static_cast<int>(overridden.size());
    if (count < 1)
        return index;
    int candidate = index;
    for (int step = 1; step < count; ++step) {
        candidate = forward ? (candidate + 1) % count : (candidate - 1 + count) % count;
        if (PassesFilter(overridden[candidate], filter))
            return candidate;
    }
    return index;
}

// The first (or last) index that passes the filter; index itself when none does.
int FindEndViolation(const std::vector<bool>& overridden, int index, int filter, bool last) {
    // The search runs inward from the chosen end: with four violations and last set it tries 3, 2,
    // 1, 0. Unlike StepViolation it tries index as well, so the violation shown may itself be the
    // answer. An empty list skips the loop and returns index.
    const int count = static_cast<int>(overridden.size());
    for (int step = 0; step < count; ++step) {
        const int candidate = last ? count - 1 - step : step;
        if (PassesFilter(overridden[candidate], filter))
            return candidate;
    }
    return index;
}

// One fitting object is enough. Stock is accepted by its entity type even when
// RM_is_valid_displayable_entity declines it. The result decides whether the violation is
// highlighted and whether the centre and fit buttons appear.
bool HasDisplayableObjects(tag_t violation) {
    const Routing::DesignRuleViolation* object = ViolationOf(violation);
    if (!object)
        return false;
    for (tag_t item : object->GetObjects()) {
        if (!RM_is_object(item))
            continue;
        int type = 0;
        if (RM_is_valid_displayable_entity(item) ||
            (RM_ask_entity_type(item, &type) == 0 && type == EntityType::Stock))
            return true;
    }
    return false;
}

// StepLocation takes its current position from this highlight, as the dialog keeps no location
// index of its own; highlighting something else therefore changes where the next step starts.
std::vector<tag_t> HighlightedObjects() {
    HostTagArray highlighted;
    DISPLAY_ask_highlighted_objects(&highlighted.count, &highlighted.items);
    return highlighted.ToVector();
}

void ClearViolationDisplay() {
    UnhighlightAll();
    mtClearPromptArea();
}

// IsOverrideInputComplete and ApplyOverride both use this test, so an edit found complete is not
// turned down by a different rule when it is written. The reason's presence is tested before its
// text is read.
bool IsValidOverrideInput(const UString& user, const std::optional<UString>& reason) {
    return !user.empty() && reason && !reason->empty();
}

// Lines "a" and "b" become "a\nb", with no newline after the last one, which is the form
// SplitReasonLines takes apart again.
UString JoinReasonLines(const std::vector<UString>& lines) {
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            joined += '\n';
        joined += lines[i].str();
    }
    return UString(joined);
}

// An empty text gives no lines rather than one empty line. A trailing newline does give a last
// empty line: "a\n" becomes "a" and "", which JoinReasonLines turns back into the same text.
std::vector<UString> SplitReasonLines(const UString& reason) {
    std::vector<UString> lines;
    const std::string& text = reason.str();
    if (text.empty())
        return lines;
    std::size_t start = 0;
    for (;;) {
        // After a newline at the very end, start equals the text's length; find then reports npos
        // and substr yields an empty string instead of throwing, so the loop ends there.
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.emplace_back(text.substr(start));
            return lines;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// This interface looks up, creates and removes a violation's override; changing the user or reason
// of an existing one goes through OverrideJournal.
Routing::DesignRuleViolationInterface* ViolationJournal() {
    return JAM::GetInterface<Routing::DesignRuleViolationInterface>("Routing.DesignRuleViolation");
}
Routing::DesignRuleOverrideInterface* OverrideJournal() {
    return JAM::GetInterface<Routing::DesignRuleOverrideInterface>("Routing.DesignRuleOverride");
}

} // namespace

// Null when the builder is of another class; Violations() then answers an empty list and the
// dialog behaves as if there were no violations.
Routing::DesignRuleViolationViewer* DesignRuleViolationUI::GetViolationViewer() const {
    return dynamic_cast<Routing::DesignRuleViolationViewer*>(GetBuilder());
}

// The cast cannot check the type: the caller must pass a std::set<tag_t> or null.
void DesignRuleViolationUI::SetInitializationData(void* data) {
    SetViolations(static_cast<std::set<tag_t>*>(data));
}

void DesignRuleViolationUI::implement_init(void* initObject) {
    // A null object or one of another class gives null here and leads to the branch that creates a
    // viewer.
    auto* given = dynamic_cast<Routing::DesignRuleViolationViewer*>(static_cast<OM::Object*>(initObject));
    if (given) {
        // Started again on a viewer made before: the viewer stays its maker's.
        SetBuilder(given);
        set_delete_builder_on_destroy(false);
    } else {
        HostTagArray violations;
        if (m_violations) {
            // The tags must be in the array before the set is cleared, since the creation call
            // reads only the array.
            CopyTagSetToArray(*m_violations, &violations.count, &violations.items);
            m_violations->clear();
        }
        tag_t made = NULL_TAG;
        const int status = RouteManagerJournal()->CreateDesignRuleViolationViewer(
            CONTEXT_ask_work_part(), violations.count, violations.items, &made);
        // Done before AttachCreatedBuilder looks at the status, so the set is let go after a
        // failed creation as well.
        SetViolations(nullptr);
        AttachCreatedBuilder<Routing::DesignRuleViolationViewer>(
            this, status, made, "DesignRuleViolationViewer", kStem, kCreateViewerLine);
        // This viewer was made by the dialog and goes with it, unlike a given one.
        set_delete_builder_on_destroy(true);
    }
    // The cast result is passed rather than initObject, so an object of another class counts as a
    // new start.
    create_tree(given != nullptr);

    // A number already within 1 to count is kept, so the dialog can open on a violation other than
    // the first; any other value becomes 1.
    const int count = static_cast<int>(Violations().size());
    if (count > 0) {
        const int number = m_dialogViolationId->ask_value();
        if (number < 1 || number > count)
            m_dialogViolationId->set_value(1);
    } else {
        // 0 lies outside the list, so ShownViolation answers NULL_TAG for it. ShowOverride may be
        // given NULL_TAG here because its branch for no override does not look at the tag.
        m_dialogViolationId->set_value(0);
        m_dialogViolationId->set_sensitivity(false);
        m_fullViolationText->set_sensitivity(false);
        ShowOverride(NULL_TAG, false);
        SetOverrideInputSensitivity(false);
        for (UICOMP* group :
             {static_cast<UICOMP*>(m_groupVCR), static_cast<UICOMP*>(m_groupDisplay),
              static_cast<UICOMP*>(m_groupOverride), static_cast<UICOMP*>(m_groupInformation)})
            group->set_sensitivity(false);
    }
    // These values outlive a dialog, so an edit flag left by an earlier one would otherwise make
    // this one start with a pending edit.
    g_editFlag = 0;
    g_previousNumber = 0;
}

void DesignRuleViolationUI::set_default_configuration() {
    set_title(kTitle);

    SetTitle(m_groupViolation, "Violation");
    // The casts give the blocks, which have different types, one common type, which a braced list
    // in a range-for needs.
    for (UICOMP* member : {static_cast<UICOMP*>(m_dialogViolationId), static_cast<UICOMP*>(m_groupVCR),
                           static_cast<UICOMP*>(m_filterOptionValue), static_cast<UICOMP*>(m_dateTimeLabel),
                           static_cast<UICOMP*>(m_messageLabel), static_cast<UICOMP*>(m_designRuleLabel),
                           static_cast<UICOMP*>(m_overrideLabel), static_cast<UICOMP*>(m_fullViolationText)})
        m_groupViolation->AddMember(member);
    SetTitle(m_dialogViolationId, "Violation ID");

    SetTitle(m_groupVCR, "Navigate Violations");
    for (const TitledButton& vcr :
         {TitledButton{m_last, "Last", "vcr_goto_end"}, TitledButton{m_next, "##15Next", "vcr_next"},
          TitledButton{m_previous, "##11Previous", "vcr_previous"},
          TitledButton{m_start, "##06First", "vcr_goto_start"}}) {
        vcr.AddTo(m_groupVCR);
        vcr.button->SetBitmapOnly(true);
    }
    m_groupVCR->AddMember(m_navigateViolationLocationOption);
    // The row reads First, Previous, Next, Last from the left.
    UIFW_dialog_layout* layout = ask_dialog_layout();
    layout->attach(m_last, UIFW_dialog_layout::Right, nullptr);
    // Each button is attached to the one just placed on its right, so the chain has to be built
    // from Last back to First; inserting a button means relinking its left neighbour.
    layout->attach(m_next, UIFW_dialog_layout::Right, m_last);
    layout->attach(m_previous, UIFW_dialog_layout::Right, m_next);
    layout->attach(m_start, UIFW_dialog_layout::Right, m_previous);
    for (UICOMP* button : {static_cast<UICOMP*>(m_last), static_cast<UICOMP*>(m_next),
                           static_cast<UICOMP*>(m_previous), static_cast<UICOMP*>(m_start)})
        layout->attach(button, UIFW_dialog_layout::Top, nullptr);

    SetTitle(m_navigateViolationLocationOption, "Show Each Violation Location");
    // Off and hidden until ShowViolation meets a violation with locations. While off, the four
    // buttons move between violations.
    m_navigateViolationLocationOption->set_value(false);
    m_navigateViolationLocationOption->set_visibility(false);

    SetTitle(m_filterOptionValue, "Filter");
    // The texts stand in the order AllViolations, SkipOverrides, OverridesOnly and must keep
    // matching those values, which PassesFilter tests.
    m_filterOptionValue->set_options(std::vector<UString>{UString(nat110("All Violations")),
                                                          UString(nat110("Skip Overrides")),
                                                          UString(nat110("Overrides Only"))});
    m_filterOptionValue->set_value(AllViolations);

    SetTitle(m_dateTimeLabel, kDateTimePrefix);
    SetTitle(m_messageLabel, kMessagePrefix);
    SetTitle(m_designRuleLabel, kDesignRulePrefix);
    SetTitle(m_overrideLabel, "Override: ");
    SetTitle(m_fullViolationText, "Full Violation Text");
    m_fullViolationText->set_icon(kInformationBitmap);

    SetTitle(m_groupDisplay, "Display");
    for (const TitledButton& view :
         {TitledButton{m_centerViolationObjects, "Center Violation Objects", "pan"},
          TitledButton{m_fitViolationObjects, "Fit Violation Objects", "fit"},
          TitledButton{m_centerViolationLocation, "Center Violation Location", "centerline_comp_lc"},
          TitledButton{m_fitViolationLocation, "Fit Violation Location", "fit_selection_to_window_lc.bmp"}})
        view.AddTo(m_groupDisplay);
    // Hidden at first; ShowViolation reveals them for a violation that has both locations and
    // something to display.
    m_centerViolationLocation->set_visibility(false);
    m_fitViolationLocation->set_visibility(false);

    SetTitle(m_groupOverride, "Override");
    for (UICOMP* member :
         {static_cast<UICOMP*>(m_overrideDateTimeLabel), static_cast<UICOMP*>(m_overrideOptionValue),
          static_cast<UICOMP*>(m_username), static_cast<UICOMP*>(m_overrideText)})
        m_groupOverride->AddMember(member);
    SetTitle(m_overrideDateTimeLabel, kDateTimePrefix);
    SetTitle(m_overrideOptionValue, "Override");
    m_overrideOptionValue->set_options(std::vector<UString>{UString("Yes"), UString("##152No")});
    m_overrideOptionValue->set_value(ChoiceNo);
    SetTitle(m_username, "User");
    // Who overrides comes from the host, never from the keyboard.
    m_username->SetReadWrite(false);
    SetTitle(m_overrideText, "Reason");
    m_overrideText->SetWordWrap(true);

    SetTitle(m_groupInformation, "Information");
    for (const TitledButton& information :
         {TitledButton{m_listAllViolations, "List All Violations", kInformationBitmap},
          TitledButton{m_designRuleDefinition, "Design Rule Definition", kInformationBitmap}})
        information.AddTo(m_groupInformation);
}

// Shows and highlights the starting violation, which implement_init could only number. With an
// empty list nothing is filled in and the fields stay as implement_init left them.
void DesignRuleViolationUI::dialog_post_constructor() {
    UICOMP::dialog_post_constructor();
    const std::vector<tag_t> violations = Violations();
    const int count = static_cast<int>(violations.size());
    if (count < 1)
        return;
    m_dialogViolationId->set_range(count, 1);
    const int number = m_dialogViolationId->ask_value();
    if (number < 1 || number > count)
        return;
    // Recorded already here because update() restores this number when it refuses an entry:
    // without it, a refused first entry would set the field to 0.
    g_previousNumber = number;
    const tag_t violation = violations[number - 1];
    ShowViolation(violation, count, number);
    HighlightViolation(violation, true);
}

// The list is copied from the viewer at each call, so an index is good only for the list it was
// taken from; the methods below pass one list along for that reason.
std::vector<tag_t> DesignRuleViolationUI::Violations() const {
    const Routing::DesignRuleViolationViewer* viewer = GetViolationViewer();
    return viewer ? viewer->GetViolations() : std::vector<tag_t>{};
}

// Number 1 is violations[0]. A number outside the list, such as the 0 of an empty dialog, gives
// NULL_TAG.
tag_t DesignRuleViolationUI::ShownViolation(const std::vector<tag_t>& violations) const {
    const int number = m_dialogViolationId->ask_value();
    if (number < 1 || number > static_cast<int>(violations.size()))
        return NULL_TAG;
    return violations[number - 1];
}

// Fills texts, button visibility, override fields and status line, but leaves the highlight to the
// caller. A tag that is no violation changes nothing, so the previous texts stay.
void DesignRuleViolationUI::ShowViolation(tag_t violation, int count, int number) {
    const Routing::DesignRuleViolation* object = ViolationOf(violation);
    if (!object)
        return;
    {
        // The date text may be null, and the label is then the bare prefix.
        const HostText date(RULE_get_date_string(object->GetDate()));
        SetTitle(m_dateTimeLabel, LabelText(kDateTimePrefix, UString(date ? date.get() : "")));
    }
    SetTitle(m_messageLabel, LabelText(kMessagePrefix, object->GetShortDescription()));
    const Routing::DesignRule* rule = object->GetRule();
    SetTitle(m_designRuleLabel, LabelText(kDesignRulePrefix, rule ? rule->GetRuleName() : UString()));

    mtClearPromptArea();
    mtPromptArea(nat110(object->GetShortDescription().utf8_str()));

    // Stepping through locations needs only locations, while centring or fitting one also needs
    // something displayable. A violation with locations but no displayable object thus offers the
    // navigation option and none of the four view buttons.
    const bool displayable = HasDisplayableObjects(violation);
    const bool located = LocationCount(violation) > 0;
    m_centerViolationObjects->set_visibility(displayable);
    m_fitViolationObjects->set_visibility(displayable);
    m_centerViolationLocation->set_visibility(displayable && located);
    m_fitViolationLocation->set_visibility(displayable && located);
    m_navigateViolationLocationOption->set_visibility(located);
    refresh_dialog();

    ShowOverrideLabel(violation);
    ShowOverride(violation, object->IsOverridden());
    ShowViolationStatus(number, count);
}

// This reads the stored override, not the choice in the Override field, so the label keeps saying
// Yes while an unsaved No is pending.
void DesignRuleViolationUI::ShowOverrideLabel(tag_t violation) {
    SetTitle(m_overrideLabel, UString(nat110(IsOverridden(violation) ? kOverrideYes : kOverrideNo)));
}

// The flag says which state to show and may differ from the stored one: update() passes false when
// the user picks No, although the override still exists. With true but no override record on the
// violation, the fields are left untouched.
void DesignRuleViolationUI::ShowOverride(tag_t violation, bool overridden) {
    if (!overridden) {
        m_overrideDateTimeLabel->set_visibility(false);
        SetOverrideInputSensitivity(false);
        if (m_overrideOptionValue->ask_value() != ChoiceNo)
            m_overrideOptionValue->set_value(ChoiceNo);
        m_username->set_value(UString());
        m_overrideText->SetValue({});
        return;
    }
    const Routing::DesignRuleViolation* object = ViolationOf(violation);
    const Routing::DesignRuleOverride* record = object ? object->GetOverride() : nullptr;
    if (!record)
        return;
    const HostText date(RULE_get_date_string(record->GetDate()));
    SetTitle(m_overrideDateTimeLabel, LabelText(kDateTimePrefix, UString(date ? date.get() : "")));
    m_overrideDateTimeLabel->set_visibility(true);
    if (m_overrideOptionValue->ask_value() != ChoiceYes)
        m_overrideOptionValue->set_value(ChoiceYes);
    SetOverrideInputSensitivity(true);
    // The recorded user is shown, who may be someone else; an edit that is applied writes the
    // current user from OverrideUser instead.
    m_username->set_value(record->GetUser());
    m_overrideText->SetValue(SplitReasonLines(record->GetReason()));
}

// A sensitive User field still cannot be typed in, as set_default_configuration makes it
// read-only.
void DesignRuleViolationUI::SetOverrideInputSensitivity(bool sensitive) {
    m_username->set_sensitivity(sensitive);
    m_overrideText->set_sensitivity(sensitive);
}

void DesignRuleViolationUI::ShowViolationStatus(int number, int count) {
    char status[kStatusLength + 1] = "";
    // The size passed includes the terminating null, so at most 39 bytes are written and a longer
    // translation is cut. The English words take 22 of them, which leaves 17 for the digits of
    // both numbers.
    std::snprintf(status, sizeof status, nat110(kStatusFormat), number, count);
    mtStatusAreaImmediate(status);
}

// Switching on and off must reach the same objects, so both directions share one path and differ
// only in the final call. A violation with nothing to display is skipped both ways.
void DesignRuleViolationUI::HighlightViolation(tag_t violation, bool on) {
    if (!HasDisplayableObjects(violation))
        return;
    // With locations the host picks the display objects itself; the violation's own objects are
    // used only when it has none.
    if (LocationCount(violation) > 0) {
        ROUTE_highlight_violation_display_objects(violation, on ? kHighlightOn : kHighlightOff);
        return;
    }
    std::vector<tag_t> objects;
    // The pointer needs no test here: HasDisplayableObjects returned true, which it does only for
    // a violation.
    for (tag_t item : ViolationOf(violation)->GetObjects()) {
        int type = 0;
        // The type is meaningful only when the query answers 0, hence the order of the test. A
        // component is replaced by its occurrence for highlighting and unhighlighting alike, so
        // the tag switched off is the one that was switched on.
        const bool component = RM_ask_entity_type(item, &type) == 0 && type == EntityType::Component;
        objects.push_back(component ? ASSY_get_occ_in_work_occ(item) : item);
    }
    if (objects.empty())
        return;
    if (on)
        UI_ROUTE_highlight_tags(static_cast<int>(objects.size()), objects.data());
    else
        UI_ROUTE_unhighlight_tags(static_cast<int>(objects.size()), objects.data());
}

// Moves the highlight to another location of the same violation. The violation number and any
// pending override edit are left alone.
void DesignRuleViolationUI::StepLocation(tag_t violation, int direction) {
    DISP_OBJ_make_display_current();
    const Routing::DesignRuleViolation* object = ViolationOf(violation);
    if (object && LocationCount(violation) > 0) {
        const std::vector<tag_t> highlighted = HighlightedObjects();
        tag_t current = NULL_TAG;
        // Up to three highlighted objects are taken as the current location and the first one
        // names it; with four or more, or none, the step starts without a current location. A step
        // to the first location needs no current one.
        if (!highlighted.empty() && static_cast<int>(highlighted.size()) <= kMostCurrentLocationObjects &&
            direction != Routing::DRV_LOCATION_FIRST) {
            current = highlighted.front();
            // An occurrence is exchanged for its prototype before the step is asked for, so
            // AskLocationStep gets the prototype's tag.
            if (OCC_is_occurrence(current))
                current = OCC_ask_prototype_of_occ(current);
        }
        std::vector<tag_t> shown;
        // The old highlight goes only once a step was found. A failed step leaves it in place, and
        // with it the current position.
        if (object->AskLocationStep(current, direction, &shown)) {
            UnhighlightAll();
            if (!shown.empty())
                UI_ROUTE_highlight_tags(static_cast<int>(shown.size()), shown.data());
        }
    }
    DSS_refresh_display();
}

UString DesignRuleViolationUI::OverrideUser() const {
    // The host keeps the text; a host that cannot tell gives no user, which no override takes.
    const char* user = MACH_ask_username();
    return UString(user ? user : "");
}

// No lines at all give nullopt, while a single empty line gives an empty text.
// IsValidOverrideInput refuses both.
std::optional<UString> DesignRuleViolationUI::OverrideReason(const std::vector<UString>& lines) const {
    if (lines.empty())
        return std::nullopt;
    return JoinReasonLines(lines);
}

// Brings the stored override in line with the choice: removes it, creates it or edits it. False
// means nothing was stored and, except for bad input under quiet, the user was told; quiet does
// not silence host refusals. g_editFlag is left to the callers, which clear it only after true.
bool DesignRuleViolationUI::ApplyOverride(tag_t violation, int choice, bool quiet) {
    if (choice == ChoiceNo) {
        // Always journalled, also for a violation without an override (the host answers 0 and
        // changes nothing), so that a replayed journal matches what the user chose.
        if (const int status = ViolationJournal()->RemoveOverride(violation); status != 0) {
            TellIfRefused(this, status);
            return false;
        }
        return true;
    }
    // A choice that is neither Yes nor No writes nothing and counts as done.
    if (choice != ChoiceYes)
        return true;

    // The user is asked for again rather than read from the field, which may still show whoever
    // made the stored override.
    const UString user = OverrideUser();
    const std::optional<UString> reason = OverrideReason(m_overrideText->GetValue());
    if (!IsValidOverrideInput(user, reason)) {
        if (!quiet) {
            // A Reason field with no lines at all is told as an invalid reason too: a "Yes" without
            // a reason would otherwise fail with no word to the user.
            if (user.empty())
                UIFW::error(this, 0, UString(nat110(kInvalidUser)), true);
            if (!reason || reason->empty())
                UIFW::error(this, 0, UString(nat110(kInvalidReason)), true);
        }
        return false;
    }
    // NULL_TAG from this query means there is no override yet and selects creation; otherwise the
    // existing one is edited.
    tag_t existing = NULL_TAG;
    if (const int status = ViolationJournal()->AskOverride(violation, &existing); status != 0) {
        TellIfRefused(this, status);
        return false;
    }
    // The user goes to the host in the locale's encoding, the reason in UTF-8, both on creation
    // and on edit.
    const HostText localeUser(user.to_locale());
    if (existing == NULL_TAG) {
        // The current time is passed only on creation; the edit below sets user and reason and
        // gives no date.
        if (const int status = ViolationJournal()->CreateOverride(violation, localeUser.get(),
                                                                  reason->utf8_str(), CLOCK_gmt());
            status != 0) {
            TellIfRefused(this, status);
            return false;
        }
        return true;
    }
    // User and reason are written together or not at all: a refused reason takes the user back.
    const int mark = UNDO_set_mark(UNDO_invisible, kTitle);
    tag_t edited = NULL_TAG;
    // Each step runs only if the one before answered 0, so status keeps the first refusal and that
    // is the one reported.
    int status = ViolationJournal()->GetOverride(violation, &edited);
    if (status == 0)
        status = OverrideJournal()->SetUser(edited, localeUser.get());
    if (status == 0)
        status = OverrideJournal()->SetReason(edited, reason->utf8_str());
    if (status != 0) {
        UNDO_undo_to_mark(mark);
        TellIfRefused(this, status);
    }
    // Reached after success and after the undo alike, so the mark is removed on both paths; the
    // undo has to come first because it needs the mark.
    UNDO_delete_mark(mark);
    return status == 0;
}

bool DesignRuleViolationUI::IsOverrideInputComplete() {
    if (m_overrideOptionValue->ask_value() != ChoiceYes)
        return true;
    // What the user typed becomes the field's value, so that the write that follows takes it.
    const std::vector<UString> lines = CommitTypedLines(m_overrideText);
    return IsValidOverrideInput(OverrideUser(), OverrideReason(lines));
}

// True means the move may go on, either because nothing was pending or because the edit was
// written. The edit goes to the violation being left: with 3 shown and 5 typed into the ID field,
// it is written to violations[2], not violations[4].
bool DesignRuleViolationUI::StorePendingEdit(const std::vector<tag_t>& violations) {
    if (g_editFlag != 1)
        return true;
    if (!IsOverrideInputComplete())
        return false;
    // Without a valid previous number there is no violation to write to, and the move is not held
    // up for it.
    if (g_previousNumber < 1 || g_previousNumber > static_cast<int>(violations.size()))
        return true;
    // Written now, as applied work: a later Cancel keeps it (it only offers to write what is
    // still pending).
    if (!ApplyOverride(violations[g_previousNumber - 1], m_overrideOptionValue->ask_value(), false))
        return false;
    // The edit is stored: the next move has nothing pending.
    g_editFlag = 0;
    return true;
}

// from and to count from 0, the ID field from 1, so to = 3 shows number 4. The old highlight goes
// before the new one comes, so that an object in both violations stays highlighted. When no other
// violation passes the filter, from equals to and the same violation is simply shown again.
void DesignRuleViolationUI::MoveTo(const std::vector<tag_t>& violations, int from, int to) {
    const int count = static_cast<int>(violations.size());
    if (from >= 0 && from < count)
        HighlightViolation(violations[from], false);
    if (to < 0 || to >= count)
        return;
    HighlightViolation(violations[to], true);
    ShowViolation(violations[to], count, to + 1);
    if (m_dialogViolationId->ask_value() != to + 1)
        m_dialogViolationId->set_value(to + 1);
}

void DesignRuleViolationUI::ListRuleDefinition(tag_t violation) {
    const Routing::DesignRuleViolation* object = ViolationOf(violation);
    const Routing::DesignRule* rule = object ? object->GetRule() : nullptr;
    if (!rule)
        return;
    listUIprintf("%s: ", nat110("Rule Name"));
    // The rule's own text is passed as an argument and not as the format, so a percent sign in it
    // is printed as it stands.
    listUIprintf("%s\n", rule->GetRuleName().utf8_str());
    listUIprintf("%s\n", nat110("Description"));
    listUIprintf("%s\n", rule->GetDescription().utf8_str());
}

// The events are tested one after another, not as alternatives, and all work on the one list read
// here. Handlers that leave a violation store its pending edit first.
OM::UpdateResult DesignRuleViolationUI::update() {
    const std::vector<tag_t> violations = Violations();
    const int count = static_cast<int>(violations.size());

    if (ask_event(m_dialogViolationId) != 0) {
        const int number = m_dialogViolationId->ask_value();
        // The range is tested first, so an entry such as 9 of 5 is refused without writing the
        // pending edit. A valid number is still refused if that edit cannot be stored.
        if (number >= 1 && number <= count && StorePendingEdit(violations)) {
            UnhighlightAll();
            HighlightViolation(violations[number - 1], true);
            ShowViolation(violations[number - 1], count, number);
        } else {
            // The move is refused: the field shows the violation that stays.
            m_dialogViolationId->set_value(g_previousNumber);
        }
    }
    if (ask_event(m_fullViolationText) != 0) {
        if (const Routing::DesignRuleViolation* object = ViolationOf(ShownViolation(violations)))
            listUIprintf("%s\n", object->GetLongDescription().utf8_str());
    }

    // Pairs a button with its direction. The same constant serves both uses of the button,
    // stepping through locations and moving between violations.
    struct Step {
        UICOMP_button* button;
        int location;
    };
    for (const Step& step :
         {Step{m_next, Routing::DRV_LOCATION_NEXT}, Step{m_previous, Routing::DRV_LOCATION_PREVIOUS},
          Step{m_last, Routing::DRV_LOCATION_LAST}, Step{m_start, Routing::DRV_LOCATION_FIRST}}) {
        if (ask_event(step.button) == 0)
            continue;
        const tag_t shown = ShownViolation(violations);
        // Stepping through locations stays on the same violation, so a pending edit can wait and
        // is not stored here.
        if (m_navigateViolationLocationOption->ask_value() && LocationCount(shown) > 0) {
            StepLocation(shown, step.location);
            continue;
        }
        if (count < 1 || !StorePendingEdit(violations))
            continue;
        const int index = m_dialogViolationId->ask_value() - 1;
        // Read after StorePendingEdit, so an override written a moment ago already counts for the
        // filter.
        const std::vector<bool> overridden = OverriddenFlags(violations);
        const int filter = m_filterOptionValue->ask_value();
        int target = index;
        if (step.location == Routing::DRV_LOCATION_NEXT || step.location == Routing::DRV_LOCATION_PREVIOUS)
            target = StepViolation(overridden, index, step.location == Routing::DRV_LOCATION_NEXT, filter);
        else
            target = FindEndViolation(overridden, index, filter, step.location == Routing::DRV_LOCATION_LAST);
        MoveTo(violations, index, target);
    }

    for (UICOMP_button* button : {m_centerViolationObjects, m_fitViolationObjects}) {
        const tag_t shown = ShownViolation(violations);
        const Routing::DesignRuleViolation* object = ViolationOf(shown);
        if (ask_event(button) == 0 || !object)
            continue;
        if (LocationCount(shown) > 0) {
            const std::vector<tag_t> highlighted = HighlightedObjects();
            // Only a violation with locations gets this fresh highlight. With any other number of
            // objects highlighted the highlight stays as it is, and the view still goes to the
            // violation's own objects below.
            if (highlighted.empty() || static_cast<int>(highlighted.size()) == kDisplayObjectCount) {
                UnhighlightAll();
                ROUTE_highlight_violation_display_objects(shown, kHighlightOn);
            }
        }
        const std::vector<tag_t>& objects = object->GetObjects();
        if (button == m_centerViolationObjects)
            UI_ROUTE_center_routing_objects(static_cast<int>(objects.size()), objects.data());
        else
            UI_ROUTE_fit_routing_objects(static_cast<int>(objects.size()), objects.data());
    }
    for (UICOMP_button* button : {m_centerViolationLocation, m_fitViolationLocation}) {
        if (ask_event(button) == 0)
            continue;
        DISP_OBJ_make_display_current();
        if (LocationCount(ShownViolation(violations)) > 0) {
            // These two buttons work on whatever is highlighted now, such as the location reached
            // by StepLocation, while the two above use the violation's full object list.
            const std::vector<tag_t> highlighted = HighlightedObjects();
            if (button == m_centerViolationLocation)
                UI_ROUTE_center_routing_objects(static_cast<int>(highlighted.size()), highlighted.data());
            else
                UI_ROUTE_fit_routing_objects(static_cast<int>(highlighted.size()), highlighted.data());
        }
        DSS_refresh_display();
    }

    if (ask_event(m_overrideOptionValue) != 0) {
        // Either choice counts as an edit, even when switching back to the stored one, so Cancel
        // will ask about it.
        g_editFlag = 1;
        const tag_t shown = ShownViolation(violations);
        if (m_overrideOptionValue->ask_value() == ChoiceYes) {
            SetOverrideInputSensitivity(true);
            // Going back to Yes on a violation that is still overridden brings back the stored
            // user and reason. Without a stored override only the user is filled in, and the
            // reason has to be typed.
            if (IsOverridden(shown))
                ShowOverride(shown, true);
            else
                m_username->set_value(OverrideUser());
        } else {
            SetOverrideInputSensitivity(false);
            // Clears the fields only; the stored override is removed when the choice is applied or
            // stored by a move.
            ShowOverride(shown, false);
        }
    }
    if (ask_event(m_username) != 0 || ask_event(m_overrideText) != 0)
        g_editFlag = 1;

    if (ask_event(m_listAllViolations) != 0)
        UI_RULE_list_violation_summary(count, violations.data(), 0);
    if (ask_event(m_designRuleDefinition) != 0)
        ListRuleDefinition(ShownViolation(violations));

    // Must stay last: the handlers above still need the number from before this event to store an
    // edit and to undo a refused entry.
    g_previousNumber = m_dialogViolationId->ask_value();
    return OM::UpdateResult(1);
}

// There is something to confirm only while an edit is pending; browsing alone does not enable it.
bool DesignRuleViolationUI::okay() { return g_editFlag == 1; }

// An overridden violation loses its colouring; one whose override was removed gets the violation
// colour back, unless its description is empty or the spline message.
void DesignRuleViolationUI::ColourAfterOverride(tag_t violation, int choice) {
    if (choice == ChoiceYes) {
        Routing::UnColorViolatedObjects(violation);
        return;
    }
    const Routing::DesignRuleViolation* object = ViolationOf(violation);
    if (!object || object->GetShortDescription().empty() ||
        object->GetShortDescription().str() == kSplineBendRadius)
        return;
    const std::vector<tag_t>& objects = object->GetObjects();
    // The set drops duplicates, so an object listed twice in the violation is passed once.
    Routing::ColorRoutingObjects(std::set<tag_t>(objects.begin(), objects.end()),
                                 Routing::GetDRVColorFromCustomerDefaults());
}

// The write comes first, and colours, flag and fields follow only if it succeeded. A refusal
// returns -1 with g_editFlag untouched, so the edit remains pending.
int DesignRuleViolationUI::on_apply() {
    const std::vector<tag_t> violations = Violations();
    const tag_t shown = ShownViolation(violations);
    const int choice = m_overrideOptionValue->ask_value();
    if (!ApplyOverride(shown, choice, false))
        return -1;
    ColourAfterOverride(shown, choice);
    // What was edited is written: nothing is pending any more, and the override shows as stored.
    g_editFlag = 0;
    ShowOverrideLabel(shown);
    // The state is read again instead of being taken from the choice, so the fields show the date
    // and user as they were stored.
    ShowOverride(shown, IsOverridden(shown));
    return 0;
}

// Asks only when an edit is pending. Any answer but acceptance drops the edit and lets the cancel
// go on; an accepted edit that cannot be written refuses the cancel, so the input is not lost.
int DesignRuleViolationUI::on_cancel() {
    if (g_editFlag != 1)
        return 0;
    const char* lines[] = {"You have unapplied changes. ", "Do you want to apply them? ",
                           "(if you choose 'No', the unapplied changes will be lost.)"};
    // The null entry ends the list of buttons, which is passed without a count.
    const char* buttons[] = {"&Yes", "&No", nullptr};
    if (mtWarningDialog(kTitle, lines, 3, false, buttons) != UIFW_ACCEPTED)
        return 0;
    const std::vector<tag_t> violations = Violations();
    const tag_t shown = ShownViolation(violations);
    const int choice = m_overrideOptionValue->ask_value();
    // Only the override is written: the colours stay as they are, the dialog is going.
    if (!ApplyOverride(shown, choice, false))
        return UIFW_CANCEL_REFUSED;
    g_editFlag = 0;
    return 0;
}

// Removes all highlighting, including what location stepping left behind, and empties the prompt
// line.
void DesignRuleViolationUI::implement_destroy() { ClearViolationDisplay(); }

// Must equal the number of blocks passed in ask_dialog_items. m_groupVCR is not counted because it
// is a member of m_groupViolation.
int DesignRuleViolationUI::ask_num_dialog_items() { return 4; }

void DesignRuleViolationUI::ask_dialog_items(UIFW_dialog_item_s* items) {
    FillDialogItems(items, {m_groupViolation, m_groupDisplay, m_groupOverride, m_groupInformation});
}

} // namespace Velt::RoutingUI
