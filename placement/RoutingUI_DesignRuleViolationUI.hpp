// "Design Rule Violation": steps through the violations the routing rule check found (all of
// them, skipping the overridden ones, or the overridden ones only), shows each one's date,
// message and rule, highlights, centres and fits its objects and its locations, lists it, and
// overrides it: an accepted violation gets an override record of the host's current user, a
// reason of several lines and the time.
//
// The host opens it with a set of violation tags as initialisation data; the violations live in
// the dialog's Routing::DesignRuleViolationViewer. An edited override is written when the user
// applies it, moves to another violation (a move that would write an incomplete one is refused
// and the dialog stays; what a move wrote is applied work and stays after a later Cancel), or
// cancels and answers "&Yes" (incomplete input is told and the dialog stays up).
//
// Who overrides is not typed: the User field shows the override's recorded user, or the host's
// current user for a new one, and takes no typed text; whatever it shows, an override is written
// with the host's current user.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "ui/blocks/MultilineString.hpp"
#include "ui/blocks/ToleranceBlocks.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <optional>
#include <set>
#include <vector>

namespace Velt::Routing {
class DesignRuleViolation;
class DesignRuleViolationViewer;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_DesignRuleViolationUI(A, V)                                                          \
    A(ChildBlock<UICOMP_group>, m_groupViolation, GroupViolation, 0x80000000)                                \
    A(ChildBlock<UICOMP_integer>, m_dialogViolationId, DialogViolationId, 0x80000001)                        \
    A(ChildBlock<UICOMP_group>, m_groupVCR, GroupVCR, 0x80000002)                                            \
    A(ChildBlock<UICOMP_button>, m_last, Last, 0x80000003)                                                   \
    A(ChildBlock<UICOMP_button>, m_next, Next, 0x80000004)                                                   \
    A(ChildBlock<UICOMP_button>, m_previous, Previous, 0x80000005)                                           \
    A(ChildBlock<UICOMP_button>, m_start, Start, 0x80000006)                                                 \
    A(ChildBlock<UICOMP_toggle>, m_navigateViolationLocationOption, NavigateViolationLocationOption,         \
      0x80000007)                                                                                            \
    A(ChildBlock<UICOMP_enum>, m_filterOptionValue, FilterOptionValue, 0x80000008)                           \
    A(ChildBlock<UICOMP_label>, m_dateTimeLabel, DateTimeLabel, 0x80000009)                                  \
    A(ChildBlock<UICOMP_label>, m_messageLabel, MessageLabel, 0x8000000A)                                    \
    A(ChildBlock<UICOMP_label>, m_designRuleLabel, DesignRuleLabel, 0x8000000B)                              \
    A(ChildBlock<UICOMP_label>, m_overrideLabel, OverrideLabel, 0x8000000C)                                  \
    A(ChildBlock<UICOMP_button>, m_fullViolationText, FullViolationText, 0x8000000D)                         \
    A(ChildBlock<UICOMP_group>, m_groupDisplay, GroupDisplay, 0x8000000E)                                    \
    A(ChildBlock<UICOMP_button>, m_centerViolationObjects, CenterViolationObjects, 0x8000000F)               \
    A(ChildBlock<UICOMP_button>, m_fitViolationObjects, FitViolationObjects, 0x80000010)                     \
    A(ChildBlock<UICOMP_button>, m_centerViolationLocation, CenterViolationLocation, 0x80000011)             \
    A(ChildBlock<UICOMP_button>, m_fitViolationLocation, FitViolationLocation, 0x80000012)                   \
    A(ChildBlock<UICOMP_group>, m_groupOverride, GroupOverride, 0x80000013)                                  \
    A(ChildBlock<UICOMP_label>, m_overrideDateTimeLabel, OverrideDateTimeLabel, 0x80000014)                  \
    A(ChildBlock<UICOMP_enum>, m_overrideOptionValue, OverrideOptionValue, 0x80000015)                       \
    A(ChildBlock<UICOMP_string>, m_username, Username, 0x80000016)                                           \
    A(ChildBlock<UICOMP_multiline_string>, m_overrideText, OverrideText, 0x80000017)                         \
    A(ChildBlock<UICOMP_group>, m_groupInformation, GroupInformation, 0x80000018)                            \
    A(ChildBlock<UICOMP_button>, m_listAllViolations, ListAllViolations, 0x80000019)                         \
    A(ChildBlock<UICOMP_button>, m_designRuleDefinition, DesignRuleDefinition, 0x8000001A)                   \
    A(Opaque<std::set<tag_t>>, m_violations, Violations, 0x8000001B)

VOXA_CLASS_ID(DesignRuleViolationUI)
class DesignRuleViolationUI : public UICOMP {
    VOXA_UI_CLASS(DesignRuleViolationUI, UICOMP, "Velt::RoutingUI::DesignRuleViolationUI", 0x8000001C, KindUi,
                  VOXA_ATTRIBUTES_DesignRuleViolationUI)
public:
    // The filter's options.
    enum Filter { AllViolations = 0, SkipOverrides = 1, OverridesOnly = 2 };
    // The override choice's options.
    enum Choice { ChoiceYes = 0, ChoiceNo = 1 };

    // The attached builder; null when it is of another class.
    virtual Routing::DesignRuleViolationViewer* GetViolationViewer() const;
    // Shows the violation numbered number (1-based) of count: its date, message and rule, its
    // override, the view buttons that fit it, the status line.
    virtual void ShowViolation(tag_t violation, int count, int number);
    // Shows the violation's override (when overridden) or empties the override fields.
    virtual void ShowOverride(tag_t violation, bool overridden);
    // Writes the choice onto the violation: "No" removes its override, "Yes" creates it or
    // replaces its user and reason. Incomplete input ("Yes" without a user or a reason) writes
    // nothing and, unless quiet, is told; a refusal of the host is told with the host's error
    // and leaves the override as it was. Answers whether the override now stands as chosen.
    virtual bool ApplyOverride(tag_t violation, int choice, bool quiet);
    // Whether the input would make a complete override; the Reason field takes the lines the
    // user is typing.
    virtual bool IsOverrideInputComplete();

    // The set of violation tags (a std::set<tag_t>, null: none) the viewer is made from; the
    // caller's set is emptied when the viewer is made.
    void SetInitializationData(void* data) override;
    void set_default_configuration() override;
    // Shows the first violation (or the one the Violation ID names), highlighted.
    void dialog_post_constructor() override;
    OM::UpdateResult update() override;
    // While an edit of the override is pending.
    bool okay() override;
    // Writes the shown violation's override; answers 0 when it stands, -1 when not (the input
    // was incomplete or the host refused it: nothing is coloured, the edit stays pending).
    // Then "Yes" shows the violation's objects in their own colours, "No" in the violation
    // colour (not for a spline's bend radius, nor for a violation without a message).
    int on_apply() override;
    // With an edit pending, asks whether to apply it: "&Yes" writes it (an incomplete or refused
    // one is told and the dialog stays up: UIFW_CANCEL_REFUSED; no colours change), "&No" drops
    // it.
    int on_cancel() override;
    // The top-level items of the layout: the violation, display, override and information groups.
    int ask_num_dialog_items();
    void ask_dialog_items(UIFW_dialog_item_s* items);

private:
    void implement_init(void* initObject);
    // Removes the highlights and the prompt.
    void implement_destroy();

    // The builder's violations, as the update that runs now copied them.
    std::vector<tag_t> Violations() const;
    // The violation the Violation ID shows; null when none.
    tag_t ShownViolation(const std::vector<tag_t>& violations) const;
    void ShowViolationStatus(int number, int count);
    void HighlightViolation(tag_t violation, bool on);
    void StepLocation(tag_t violation, int direction);
    // The pending-edit rule: answers whether a move away from the violation shown may go on.
    bool StorePendingEdit(const std::vector<tag_t>& violations);
    // Moves to the violation at index (0-based), highlighted and shown.
    void MoveTo(const std::vector<tag_t>& violations, int from, int to);
    // The user an override is written with, and the reason the Reason field holds; none when it
    // holds no lines.
    UString OverrideUser() const;
    std::optional<UString> OverrideReason(const std::vector<UString>& lines) const;
    void SetOverrideInputSensitivity(bool sensitive);
    void ShowOverrideLabel(tag_t violation);
    void ListRuleDefinition(tag_t violation);
    void ColourAfterOverride(tag_t violation, int choice);
};

} // namespace Velt::RoutingUI
