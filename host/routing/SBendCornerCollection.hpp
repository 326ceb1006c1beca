// "Routing.SBendCornerCollection": the solution curves of S-bends between two control points.
// Commands reach it unjournalled (JAM::GetUnjournalledInterface), as the host's own solver.
#pragma once

#include "journal/JAM.hpp"

namespace Velt::Routing {

class SBendCornerCollection : public JAM::JournalledInterface {
public:
    SBendCornerCollection() : JAM::JournalledInterface("Routing.SBendCornerCollection") {}
    // A new curve of the part (a cubic spline) leaving pointA along directionA and reaching
    // pointB against directionB (each direction points from its control point's line into the
    // bend), shaped by the S-bend type (1 to 5) with the radius: answers 0 and the curve.
    // Answers ROUTE_ERR_NO_SBEND_SOLUTION (no curve; *curve null) for a type out of range, a
    // radius not above the length tolerance, a zero direction, points closer than the tolerance
    // or a pointB behind pointA along directionA, and for a type a test made fail
    // (hostsim::Corners::failSBendType); 1 for a null output.
    int CreateSBendCurve(tag_t part, const Math::Point3& pointA, const Math::Point3& pointB,
                         const Math::Vector3& directionA, const Math::Vector3& directionB, double radius,
                         int type, tag_t* curve);
};

} // namespace Velt::Routing
