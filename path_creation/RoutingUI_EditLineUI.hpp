// "Edit Line Segment": the user picks one straight routing segment and changes its length from
// either end, locks it, converts it into an eccentric branch segment or lets its active end leave
// the control point it shares. The line-segment builder does the edit and the framework's apply
// commits it; the dialog places the length dimension on the line, checks the typed length,
// forwards the events and shows the cues.
#pragma once

#include "RoutingUI_ClassGlue.hpp"

namespace Velt::Routing {
class EditLineSegmentBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_EditLineUI(A, V)                                                                     \
    A(ChildBlock<UICOMP_group>, m_group0, Group0, 0x80000000)                                                \
    A(ChildBlock<UICOMP_selection>, m_lineSelection, LineSelection, 0x80000001)                              \
    A(ChildBlock<UICOMP_group>, m_lengthGroup, LengthGroup, 0x80000002)                                      \
    A(ChildBlock<UICOMP_linear_dim>, m_length, Length, 0x80000003)                                           \
    A(ChildBlock<UICOMP_direction>, m_reverseDirection, ReverseDirection, 0x80000004)                        \
    A(ChildBlock<UICOMP_toggle>, m_lockLength, LockLength, 0x80000005)                                       \
    A(ChildBlock<UICOMP_button>, m_detachActivePointButton, DetachActivePointButton, 0x80000006)             \
    A(ChildBlock<UICOMP_toggle>, m_convertEccentricSegment, ConvertEccentricSegment, 0x80000007)

VOXA_CLASS_ID(EditLineUI)
class EditLineUI : public UICOMP {
    VOXA_UI_CLASS(EditLineUI, UICOMP, "Velt::RoutingUI::EditLineUI", 0x80000008, KindUi,
                  VOXA_ATTRIBUTES_EditLineUI)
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
    // Sets the cue, also on the prompt line while the user works outside the dialog.
    void ShowCue(const char* cue);

    // The preview-solid switch as it was before init changed it, once init has read it.
    bool m_previewSolidsBefore = false;
    bool m_previewSolidsTaken = false;
};

} // namespace Velt::RoutingUI
