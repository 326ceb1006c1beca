// The screen-pick block of formboard path modification: a point block that offers its selection
// record, on which its owner draws the rubber-band preview.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "selection/Snap.hpp"
#include "ui/blocks/PointBlock.hpp"

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_FormboardModifyPathPoint(A, V)

VOXA_CLASS_ID(FormboardModifyPathPoint)
class FormboardModifyPathPoint : public UICOMP_point {
    VOXA_UI_CLASS(FormboardModifyPathPoint, UICOMP_point, "Velt::RoutingUI::FormboardModifyPathPoint",
                  0x80000009, KindUi, VOXA_ATTRIBUTES_FormboardModifyPathPoint)
public:
    // The selection record of the block's graphics interaction.
    virtual QVUI_selection_s* GetSelectionRecord();

private:
    // Builds the (empty) child tree and takes scope 3.
    void implement_init(void* initObject);
};

} // namespace Velt::RoutingUI
