// Small dialogs that hold the path-creation blocks as child blocks, as Create Linear Path does,
// and hand their point tools' changes back as the point selector does.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_RoutingSimplePointToolComp.hpp"
#include "RoutingUI_RoutingXandYPointToolComp.hpp"
#include "RoutingUI_RoutingXorYPointToolComp.hpp"

#include <vector>

namespace Velt::RoutingUI::Testing {

#define VOXA_ATTRIBUTES_PointToolDialog(A, V)                                                                \
    A(ChildBlock<RoutingSimplePointToolComp>, m_simple, Simple, 0x80000000)                                  \
    A(ChildBlock<RoutingXorYPointToolComp>, m_xOrY, XorY, 0x80000001)                                        \
    A(ChildBlock<RoutingXandYPointToolComp>, m_xAndY, XandY, 0x80000002)

// Its init object is the linear path builder, which it attaches and hands to its tools.
VOXA_CLASS_ID(PointToolDialog)
class PointToolDialog : public UICOMP {
    VOXA_UI_CLASS(PointToolDialog, UICOMP, "Velt::RoutingUI::Testing::PointToolDialog", 0x80000003, KindUi,
                  VOXA_ATTRIBUTES_PointToolDialog)
public:
    OM::UpdateResult update() override;
    // The events the dialog's update saw, per update: (child attribute, event).
    std::vector<std::pair<std::string, int>> seen;

private:
    void implement_init(void* initObject);
};

} // namespace Velt::RoutingUI::Testing
