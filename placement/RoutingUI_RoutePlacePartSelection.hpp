// Place Part's placement-location selection: a selection block that can also be handed an
// object, which it takes into its list, first linking it into the work part when it lies in
// another part.
#pragma once

#include "RoutingUI_ClassGlue.hpp"

namespace Velt::RoutingUI {

VOXA_CLASS_ID(RoutePlacePartSelection)
class RoutePlacePartSelection : public UICOMP_selection {
    VOXA_UI_CLASS(RoutePlacePartSelection, UICOMP_selection, "Velt::RoutingUI::RoutePlacePartSelection",
                  0x80000035, KindUi, VOXA_NO_ATTRIBUTES)
public:
    // Lists the object with the point and answers what was listed: the null tag for the null tag
    // (nothing listed); an object of the work part as it is; for an object of another part its
    // linked copy in the work part, associative in interpart mode 3, and in mode 2 when the block
    // takes links associatively, otherwise not; when no copy can be made, the object itself.
    virtual tag_t AddAndWaveLink(tag_t object, const Math::Point3& point);
};

} // namespace Velt::RoutingUI
