#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "geom/InterpolatingSpline.hpp"
#include "routing/OverstockBuilder.hpp"
#include "routing/RoutingState.hpp"

#include <algorithm>
#include <cmath>

using namespace Velt;

namespace {

enum { StartOffset, EndOffset, Distance, Gap, PieceLength, Pieces };

const Geom::Curve* segmentCurve(tag_t segment) {
    return host::routing().segments.count(segment) ? Geom::Find<Geom::Curve>(segment) : nullptr;
}

// The interval relation on working copies: every value at least its limit, the distance what the
// offsets leave of the total, and the pieces within the distance. Unlocked values are changed in
// a fixed order of preference: the offsets give way to a locked distance, then the number of
// pieces, the gap and the piece length give way to the distance, and last the offsets give way
// to pieces that still do not fit.
bool solve(double total, double v[6], const double lo[6], const bool locked[6], double tol) {
    for (int i = 0; i < 6; ++i) {
        if (v[i] < lo[i] - tol) {
            if (locked[i])
                return false;
            v[i] = lo[i];
        }
    }
    if (!locked[Pieces])
        v[Pieces] = std::max(lo[Pieces], std::floor(v[Pieces] + 1e-9));
    // Offsets and distance.
    if (locked[Distance]) {
        const double rest = total - v[Distance];
        if (locked[StartOffset] && locked[EndOffset]) {
            if (std::fabs(v[StartOffset] + v[EndOffset] - rest) > tol)
                return false;
        } else if (locked[StartOffset]) {
            v[EndOffset] = rest - v[StartOffset];
        } else if (locked[EndOffset]) {
            v[StartOffset] = rest - v[EndOffset];
        } else {
            v[StartOffset] = std::clamp(v[StartOffset], lo[StartOffset], std::max(lo[StartOffset], rest));
            v[EndOffset] = rest - v[StartOffset];
        }
        if (v[StartOffset] < lo[StartOffset] - tol || v[EndOffset] < lo[EndOffset] - tol)
            return false;
    } else {
        v[Distance] = total - v[StartOffset] - v[EndOffset];
    }
    if (v[Distance] < lo[Distance] - tol)
        return false;
    const auto used = [&] { return v[Pieces] * v[PieceLength] + (v[Pieces] - 1) * v[Gap]; };
    if (used() <= v[Distance] + tol)
        return true;
    if (!locked[Pieces] && v[PieceLength] + v[Gap] > 0) {
        const double fit = std::floor((v[Distance] + v[Gap] + tol) / (v[PieceLength] + v[Gap]));
        v[Pieces] = std::max(lo[Pieces], fit);
        if (used() <= v[Distance] + tol)
            return true;
    }
    if (!locked[Gap] && v[Pieces] > 1) {
        v[Gap] = std::max(lo[Gap], (v[Distance] - v[Pieces] * v[PieceLength]) / (v[Pieces] - 1));
        if (used() <= v[Distance] + tol)
            return true;
    }
    if (!locked[PieceLength]) {
        const double p = (v[Distance] - (v[Pieces] - 1) * v[Gap]) / v[Pieces];
        if (p >= lo[PieceLength] - tol) {
            v[PieceLength] = p;
            return true;
        }
    }
    // Widen the distance at the cost of the offsets, while it is not held.
    if (!locked[Distance]) {
        double missing = used() - v[Distance];
        for (int i : {EndOffset, StartOffset}) {
            if (locked[i] || missing <= tol)
                continue;
            const double give = std::min(missing, v[i] - lo[i]);
            v[i] -= give;
            v[Distance] += give;
            missing -= give;
        }
        return missing <= tol;
    }
    return false;
}

} // namespace

extern "C" {

bool RSS_solve_interval_values(double total, double values[6], const double limits[6], const bool locks[6]) {
    if (host::ScriptedEmpty("RSS_solve_interval_values"))
        return false;
    if (!values || !limits || !locks)
        return false;
    double working[6];
    std::copy(values, values + 6, working);
    if (!solve(total, working, limits, locks, host::routing().lengthTolerance))
        return false;
    std::copy(working, working + 6, values);
    return true;
}

double RSS_find_distance_from_begin(const Routing::PathDef* path, tag_t segment, double parameter) {
    host::ScriptedRaise("RSS_find_distance_from_begin");
    if (!path)
        return -1.0;
    double before = 0;
    for (int i = 0; i < path->Size(); ++i) {
        const Geom::Curve* curve = segmentCurve(path->GetSegment(i));
        if (!curve)
            continue;
        const double length = Geom::CurveLength(*curve);
        if (path->GetSegment(i) == segment) {
            // Beyond the curve's ends the distance goes on along its tangent there.
            double along = parameter * length;
            if (parameter > 1)
                along = length + (parameter - 1) * length;
            else if (parameter >= 0)
                along = Geom::CurveLength(*curve, curve->Start(),
                                          curve->Start() + parameter * (curve->End() - curve->Start()));
            return before + (path->IsSegmentReversed(i) ? length - along : along);
        }
        before += length;
    }
    return -1.0;
}

int ROUTE_compute_path_pos_by_parm_p(const Routing::PathDef* path, double parameter, Math::Point3* position) {
    if (auto s = host::ScriptedStatus("ROUTE_compute_path_pos_by_parm_p"))
        return *s;
    if (!path || !position)
        return 1;
    path->PointAt(std::clamp(parameter, 0.0, 1.0) * path->Length(), position);
    return 0;
}
}
