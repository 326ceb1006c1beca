// "Spline": how a healing path made as a spline is built: through points or poles, locked to
// the picked objects, tangent to the splines it meets. (The reduced library's block offers
// smart control points and interpart extracts instead of the lock and tangency.)
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "ui/blocks/ValueBlocks.hpp"

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_SplinePathSettings(A, V)                                                             \
    A(ChildBlock<UICOMP_enum>, m_createSplineByOption, CreateSplineByOption,                                 \
      VOXA_TAG(0x80000012, 0x80000010))                                                                      \
    VOXA_FULL_ONLY(A(ChildBlock<UICOMP_toggle>, m_lockToSelectedObject, LockToSelectedObject, 0x80000013)    \
                       A(ChildBlock<UICOMP_toggle>, m_createTangency, CreateTangency, 0x80000014))           \
    VOXA_REDUCED_ONLY(                                                                                       \
        A(ChildBlock<UICOMP_toggle>, m_createSmartControlPoints, CreateSmartControlPoints, 0x80000011)       \
            A(ChildBlock<UICOMP_toggle>, m_useInterpartExtracts, UseInterpartExtracts, 0x80000012))

VOXA_CLASS_ID(SplinePathSettings)
class SplinePathSettings : public UICOMP {
    VOXA_UI_CLASS(SplinePathSettings, UICOMP, "Velt::RoutingUI::SplinePathSettings",
                  VOXA_TAG(0x80000019, 0x80000017), KindUi, VOXA_ATTRIBUTES_SplinePathSettings)
public:
    // Options of m_createSplineByOption.
    enum SplineMethod { ByPoints = 0, ByPoles = 1 };

    // What the factory runs on a new block: init with no init object, then post_init.
    void InitCreate();
    void set_default_configuration() override;
    OM::UpdateResult update() override;

private:
    void implement_init(void* initObject);
};

struct SplinePathSettingsFactory {
    // A spline settings block with its choices built.
    static SplinePathSettings* Create();
};

} // namespace Velt::RoutingUI
