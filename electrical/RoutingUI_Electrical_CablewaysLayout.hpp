// "View Cableways Layout": places and orients the layout view of a cableway, the cross-section
// view in which the cables of one harness through a segment carrying a cable tray or a
// rectangular space reservation (and a cable device) are laid out. The designer picks one such
// segment; the dialog finds its layout view, or has the host create one, and shows the view's
// placement in a manipulator and a direction block. Moving the manipulator moves the view at
// once; reversing the direction turns the view's first axis round. OK hands the views back and
// has the segment's design rules checked; Cancel hands them back and undoes every change the
// dialog made (a view it created goes). The host's Routing::Electrical::CablewaysLayoutBuilder
// serves the block tree and the diagnostics panel and is never committed.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "ui/blocks/DirectionBlock.hpp"
#include "ui/blocks/ManipBlocks.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <vector>

namespace Velt::Routing::Electrical {
class CablewaysLayoutBuilder;
} // namespace Velt::Routing::Electrical

namespace Velt::RoutingUI::Electrical {

#define VOXA_ATTRIBUTES_CablewaysLayout(A, V)                                                                \
    A(ChildBlock<UICOMP_group>, m_bundleGroup, BundleGroup, 0x80000000)                                      \
    A(ChildBlock<UICOMP_selection>, m_objectCollector, ObjectCollector, 0x80000001)                          \
    A(ChildBlock<UICOMP_group>, m_orientationGroup, OrientationGroup, 0x80000002)                            \
    A(ChildBlock<UICOMP_manip>, m_orientation, Orientation, 0x80000003)                                      \
    A(ChildBlock<UICOMP_group>, m_directionGroup, DirectionGroup, 0x80000004)                                \
    A(ChildBlock<UICOMP_direction>, m_direction, Direction, 0x80000005)

VOXA_CLASS_ID(CablewaysLayout)
class CablewaysLayout : public UICOMP {
    VOXA_UI_CLASS(CablewaysLayout, UICOMP, "Velt::RoutingUI::Electrical::CablewaysLayout", 0x80000006, KindUi,
                  VOXA_ATTRIBUTES_CablewaysLayout)
public:
    VOXA_THIS_CLASS_ID_MEMBER

    // The attached builder; null when it is of another class.
    virtual Routing::Electrical::CablewaysLayoutBuilder* GetRoutingBuilder() const;

    // Follows the picked segment, the manipulator and the direction block. 0 when it stops on a
    // segment that several harnesses run through without a layout over it, or on an invalid
    // layout view (the direction block is then locked); otherwise 1.
    OM::UpdateResult update() override;
    // Releases the views the dialog took up and, with a segment picked, has its design rules
    // checked. Always 0; nothing is committed.
    int on_apply() override;
    // Releases the views the dialog took up and undoes what it changed. Always 1.
    int on_cancel() override;
    // Opens the diagnostics panel of the command and hands it the dialog's owner token.
    void dialog_post_constructor() override;
    void set_default_configuration() override;
    // The manipulator's snap modes and visible handles.
    void set_data_from_customer_default() override;

private:
    // "Create CablewaysLayoutBuilder failed" with the host's status on a refusal.
    void implement_init(void* initObject);
    // Of the segment pick only: a segment of the work part with a cable tray or rectangular
    // space reservation and a cable device over it is taken, anything else refused.
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);

    // The segment of the last pick; null before any.
    tag_t PickedSegment() const;
    // The view's placement in the manipulator (the view is taken up first). A refusal of either
    // is reported in the diagnostics panel; without the placement the manipulator keeps what it
    // showed.
    void TakeUpAndShow(tag_t view);
    // The view takes the orientation; a refusal is reported in the diagnostics panel.
    void Orient(tag_t view, const Math::Matrix3& matrix, const Math::Point3& origin);
    // An undo mark before the dialog's first change to the model, so that Cancel can take every
    // change back.
    void MarkBeforeChange();
    // Every take-up the dialog made is released, once each.
    void ReleaseTakenUp();

    std::vector<tag_t> m_takenUp;
    int m_undoMark = 0;
};

} // namespace Velt::RoutingUI::Electrical
