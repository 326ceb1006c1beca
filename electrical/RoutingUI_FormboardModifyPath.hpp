// "Modify Path": reshapes one branch segment of a harness laid out on a formboard. The designer
// chooses the kind of new geometry (a line, an arc, a spline, a radial bend, or the removal of a
// radial bend), picks the segment (or, for the radial kinds, a line or bend arc of a segment's
// radial geometry), and moves the cursor: a live preview keeps the picked geometry's length from
// its anchored end, the end nearer the pick. A screen pick hands the preview to the host's
// Routing::FormboardModifyPathBuilder, which makes the change; a spline takes a screen pick per
// defining point until its points reach the length. While a radial kind is chosen, the radial
// geometry of the work part's segments shows in place of the segments.
//
// Started by the host by class name; nothing else opens it.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_FormboardModifyPathPoint.hpp"
#include "RoutingUI_FormboardModifyPathPreview.hpp"
#include "RoutingUI_IPathCreationFilter.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <vector>

namespace Velt::Routing {
class FormboardModifyPathBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_FormboardModifyPath(A, V)                                                            \
    A(ChildBlock<UICOMP_group>, m_typeGroup, TypeGroup, 0x80000000)                                          \
    A(ChildBlock<UICOMP_enum>, m_modificationTypes, ModificationTypes, 0x80000001)                           \
    A(ChildBlock<UICOMP_selection>, m_selection, Selection, 0x80000002)                                      \
    A(ChildBlock<UICOMP_button>, m_flipAnchorButton, FlipAnchorButton, 0x80000003)                           \
    A(ChildBlock<FormboardModifyPathPoint>, m_hiddenPoint, HiddenPoint, 0x80000004)                          \
    A(Opaque<FormboardModifyPathPreview>, m_pathPreview, PathPreview, 0x80000005)                            \
    A(Opaque<Math::Point3>, m_selectionPoint, SelectionPoint, 0x80000006)                                    \
    A(Opaque<std::vector<Math::Point3>>, m_splineDefiningPoints, SplineDefiningPoints, 0x80000007)           \
    A(Integer, m_anchorEnd, AnchorEnd, 0x80000008)

// The kinds of new geometry, as the dialog's option list orders them.
enum class FormboardModification { Line = 0, Arc, Spline, RadialBend, RemoveRadialBend };

// The branch-segment filter for a kind of new geometry (the dialog's selection filter uses the
// module-wide current kind, -1 until a dialog has run): an occurrence is judged by its prototype;
// "Remove Radial Bend" takes radial bend arcs, "Radial Bend" model lines, every other kind
// segments that are no radial splines.
bool AcceptsBranchSegment(int kind, tag_t candidate);

VOXA_CLASS_ID(FormboardModifyPath)
class FormboardModifyPath : public UICOMP, public IPathCreationFilter {
    VOXA_UI_CLASS(FormboardModifyPath, UICOMP, "Velt::RoutingUI::FormboardModifyPath", 0x8000000a, KindUi,
                  VOXA_ATTRIBUTES_FormboardModifyPath)
public:
    // The kind the module's filter reads now.
    static int CurrentKind();

    // Each block that reported a change, in the order of the attributes above less the group
    // (the kind, the selection, the screen pick, the anchor button); answers 1.
    OM::UpdateResult update() override;
    bool okay() override { return true; }
    // With "Remove Radial Bend" and a picked arc, the removal is made as by a screen pick.
    int on_apply() override;
    int on_cancel() override { return 1; }
    void set_default_configuration() override;
    void dialog_post_constructor() override;
    void ask_accelerator(int* count, char*** names, int** types) override;
    void on_accelerator(const char* name, int type) override;
    int ask_num_dialog_items() override { return 1; }
    void ask_dialog_items(UIFW_dialog_item_s* items) override;
    void reactivate() override { UICOMP::reactivate(); }

    // The one picked object (an occurrence: its prototype); the null tag unless exactly one is
    // picked.
    virtual tag_t GetSelectedSegment();
    virtual Routing::FormboardModifyPathBuilder* GetModifyPathBuilder();

    // The rubber band of the screen-pick block: the preview of the current kind at the cursor.
    static void RubberBand(const QVUI_selection_s* cursor, void* dialog);

private:
    // Raises "Create FormboardModifyPathBuilder failed" when the factory makes no builder.
    void implement_init(void* initObject);
    void implement_focus_notify(OM::Object* object, bool gained);
    // Frees the owned values and the preview, and shows the segments in place of their radial
    // geometry again.
    void implement_destroy();

    void PreviewAt(const QVUI_selection_s* cursor);
    void OnKindChanged();
    void OnSegmentPicked();
    void OnScreenPick();
    // A preview for the selected geometry and the anchor end (replacing one of other geometry);
    // the preview object when there is a selected segment, else none (and the old one deleted).
    FormboardModifyPathPreview* PreviewForSelection();
    void ReplacePreview(FormboardModifyPathPreview* preview);
    void ReplaceDefiningPoints(std::vector<Math::Point3>* points);
    void ReplaceSelectionPoint(Math::Point3* point);
    void FocusSelection();
};

} // namespace Velt::RoutingUI
