// "Eccentric Branch Point": the branch leaves a straight parent segment off its centre line. The
// new point lies on an axis through the last placed point at the "Eccentric Offset" distance, or
// where the branch's stock ends flush with the parent's ("Match Eccentric Stock End").
#pragma once

#include "RoutingUI_AxisParallel.hpp"

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_EccentricBranchPoint(A, V)                                                           \
    A(Real, m_branchSegmentStockDiameter, BranchSegmentStockDiameter, 0x80000022)                            \
    A(Real, m_parentSegmentStockDiameter, ParentSegmentStockDiameter, 0x80000023)                            \
    A(Vector, m_defaultOrientation, DefaultOrientation, 0x80000024)                                          \
    A(Point, m_defaultPosition, DefaultPosition, 0x80000025)                                                 \
    A(ChildBlock<UICOMP_toggle>, m_isMatchEccentricStockEnd, MatchEccentricStockEnd, 0x80000026)             \
    A(Integer, m_defaultMethod, DefaultMethod, 0x80000027)                                                   \
    A(Integer, m_countForInferredVector, CountForInferredVector, 0x80000028)

VOXA_CLASS_ID(EccentricBranchPoint)
class EccentricBranchPoint : public AxisParallel {
    VOXA_UI_CLASS(EccentricBranchPoint, AxisParallel, "Velt::RoutingUI::EccentricBranchPoint", 0x80000034,
                  KindUi, VOXA_ATTRIBUTES_EccentricBranchPoint)
public:
    // Diameters of the branch's and the parent's circular stock (-1.0: none). "Match Eccentric
    // Stock End" is available only for a branch narrower than its parent, and off otherwise.
    virtual void SetStockDiameters(double branch, double parent);
    // Takes back the last placed point (once) and adds the eccentric point in its place.
    virtual void PlaceEccentricPreviewPoint(const Math::Point3* position);
    void UpdatePositionAndOrientation() override;

    void set_default_configuration() override;
    OM::UpdateResult update() override;

private:
    void implement_init(void* initObject);
    // A branch narrower than its parent: only then can the branch's stock end flush with it.
    bool StockEndsCanMatch() const;
};

} // namespace Velt::RoutingUI
