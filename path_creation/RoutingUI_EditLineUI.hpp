// "Edit Line Segment": the user picks one straight routing segment and changes its length from
// either end, locks it, converts it into an eccentric branch segment or lets its active end leave
// the control point it shares. The line-segment builder does the edit and the framework's apply
// commits it; the dialog places the length dimension on the line, checks the typed length,
// forwards the events and shows the cues. In the reduced library the dialog edits the line's
// length itself (a temporary fix of one end, a length lock to the typed length, the host's update)
// and offers no reverse, eccentric or detach fields.
#pragma once

#include "RoutingUI_ClassGlue.hpp"

namespace Velt::Routing {
class EditLineSegmentBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_EditLineUI(A, V)                                                                     \
    VOXA_FULL_ONLY(A(ChildBlock<UICOMP_group>, m_group0, Group0, 0x80000000))                                \
    A(ChildBlock<UICOMP_selection>, m_lineSelection, LineSelection, VOXA_TAG(0x80000001, 0x80000000))        \
    A(ChildBlock<UICOMP_group>, m_lengthGroup, LengthGroup, VOXA_TAG(0x80000002, 0x80000001))                \
    A(ChildBlock<UICOMP_linear_dim>, m_length, Length, VOXA_TAG(0x80000003, 0x80000002))                     \
    VOXA_FULL_ONLY(A(ChildBlock<UICOMP_direction>, m_reverseDirection, ReverseDirection, 0x80000004))        \
    A(ChildBlock<UICOMP_toggle>, m_lockLength, LockLength, VOXA_TAG(0x80000005, 0x80000003))                 \
    VOXA_FULL_ONLY(                                                                                          \
        A(ChildBlock<UICOMP_button>, m_detachActivePointButton, DetachActivePointButton, 0x80000006))        \
    VOXA_FULL_ONLY(                                                                                          \
        A(ChildBlock<UICOMP_toggle>, m_convertEccentricSegment, ConvertEccentricSegment, 0x80000007))        \
    VOXA_REDUCED_ONLY(A(ModelTag, m_line, Line, 0x80000004))                                                 \
    VOXA_REDUCED_ONLY(A(Logical, m_flipped, Flipped, 0x80000005))

VOXA_CLASS_ID(EditLineUI)
class EditLineUI : public UICOMP {
    VOXA_UI_CLASS(EditLineUI, UICOMP, "Velt::RoutingUI::EditLineUI", VOXA_TAG(0x80000008, 0x80000006), KindUi,
                  VOXA_ATTRIBUTES_EditLineUI)
#ifdef VOXA_REDUCED_BUILD
    // The dialog edits the line itself: the length dimension stands at the line's fixed end (its
    // first end, its second once flipped) and points along the line towards the other end.
public:
    virtual Math::Point3 GetLineOrigin();
    // The line's direction, reversed when flipped; (1, 0, 0) without a line.
    virtual Math::Vector3 GetLineOrientation();
    // The distance between the line's ends; 0 without a line.
    virtual double GetLineLength();
    virtual bool IsLineLocked();

    void set_default_configuration() override;
    void set_data_from_customer_default() override;
    // A flip of the length dimension changes which end stays; a pick sets the line, a deselection
    // clears it.
    OM::UpdateResult update() override;
    // Refuses a length below twice the host's length tolerance ("The length must be greater
    // than 0.").
    bool value_changed(UIFW_double_observer* observer, const double* values, int count, int event) override;
    // Only a length above the host's length tolerance can be applied.
    bool okay() override;
    // Moves the line's free end to the typed length and locks or unlocks the length as the toggle
    // says. A refused step takes the whole edit back and is told: the model stays as it was.
    int on_apply() override;

private:
    void implement_init(void* initObject);
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    // The length dimension and the lock toggle show the line (insensitive without one).
    void ShowLine();
    // The edit of on_apply; the first refusal is the answer.
    int EditLength(double length, bool lock, tag_t* temporaryConstraint);
    // The remembered choice of the end that stays, for the next dialog.
    static inline bool s_flipped = false;
#else
public:
    // The attached line-segment builder; null before init attached one or for another builder.
    virtual Routing::EditLineSegmentBuilder* GetRoutingBuilder();
    // Places the length dimension and the reverse-direction arrow on the builder's line, makes the
    // length, reverse and lock fields sensitive only with a line, lets the dimension follow the
    // builder's length expression and lays the dialog out again. True when a line is selected.
    virtual bool RefreshLengthDimension();

    void set_default_configuration() override;
    void set_data_from_customer_default() override;
    void dialog_post_constructor() override;
    OM::UpdateResult update() override;
    // Refuses a length below twice the host's length tolerance ("The length must be greater
    // than 0."); the dimension keeps its value.
    bool value_changed(UIFW_double_observer* observer, const double* values, int count, int event) override;
    // Shows the solids in the preview for the commit, then the framework's apply commits.
    int on_apply() override;
    // The preview-solid switch is the host's, shared by every command: it goes back to what it
    // was before the dialog opened.
    int on_cancel() override;
    void reactivate() override;
    void deactivate() override;

private:
    void implement_init(void* initObject);
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    // Creates the length handle and places the reverse-direction arrow at the builder's active end
    // along its line; the length, reverse and lock fields are sensitive only with a line. True
    // when a line is selected.
    bool PlaceOnLine();
    // The preview-solid switch follows the preview block's "Preview" option.
    void FollowPreviewOption();

    // The preview-solid switch as it was before init changed it, once init has read it.
    bool m_previewSolidsBefore = false;
    bool m_previewSolidsTaken = false;
#endif
    // Sets the cue, also on the prompt line while the user works outside the dialog.
    void ShowCue(const char* cue);
};

} // namespace Velt::RoutingUI
