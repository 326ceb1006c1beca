// Small dialogs that hold the path-creation blocks as child blocks, as Create Linear Path does,
// and hand their point tools' changes back as the point selector does.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_ElbowSnapPreference.hpp"
#include "RoutingUI_LinearPathSettings.hpp"
#include "RoutingUI_PathPointSelector.hpp"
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
    VOXA_UI_CLASS(PointToolDialog, UICOMP, "Velt::RoutingUI::Testing::PointToolDialog", 0x80000006, KindUi,
                  VOXA_ATTRIBUTES_PointToolDialog)
public:
    OM::UpdateResult update() override;
    // The events the dialog's update saw, per update: (child attribute, event).
    std::vector<std::pair<std::string, int>> seen;

private:
    void implement_init(void* initObject);
};

#define VOXA_ATTRIBUTES_SelectorDialog(A, V)                                                                 \
    A(ChildBlock<PathPointSelector>, m_pointSelector, PointSelector, 0x80000003)                             \
    A(ChildBlock<ElbowSnapPreference>, m_snapPreference, SnapPreference, 0x80000004)                         \
    A(ChildBlock<LinearPathSettings>, m_pathPreference, PathPreference, 0x80000005)

// Holds the point selector and the settings blocks as Create Linear Path does; its init object
// is the linear path builder.
VOXA_CLASS_ID(SelectorDialog)
class SelectorDialog : public UICOMP {
    VOXA_UI_CLASS(SelectorDialog, UICOMP, "Velt::RoutingUI::Testing::SelectorDialog", 0x80000007, KindUi,
                  VOXA_ATTRIBUTES_SelectorDialog)
public:
    OM::UpdateResult update() override;
    // How often the selector reported an event.
    int selectorEvents = 0;

private:
    void implement_init(void* initObject);
};

} // namespace Velt::RoutingUI::Testing
