/*
 * Finds a root of a caller's function between two bounds by halving the interval, which needs a
 * change of sign between the ends.
 */
#include "geom/Solve.hpp"
#include "base/ScriptedFailures.hpp"

#include <cmath>

int SOLVE_function_root(SOLVE_function_t f, void* data, double low, double high, double tolerance,
                        double* root) {
    if (auto s = Velt::host::ScriptedStatus("SOLVE_function_root"))
        return *s;
    if (!f || !root)
        return SOLVE_NO_ROOT;
    double fLow = f(low, data);
    const double fHigh = f(high, data);
    if (std::isnan(fLow) || std::isnan(fHigh))
        return SOLVE_NO_ROOT;
    // An exact zero at an end is answered at once. The sign test further down counts zero as not
    // negative, so it could otherwise reject such an interval.
    if (fLow == 0.0) {
        *root = low;
        return 0;
    }
    if (fHigh == 0.0) {
        *root = high;
        return 0;
    }
    if ((fLow < 0.0) == (fHigh < 0.0))
        return SOLVE_NO_ROOT;
    // The cap of 200 rounds ends the search when the tolerance is finer than neighbouring doubles
    // can get, where the interval stops shrinking.
    const double step = tolerance > 0.0 ? tolerance : 1e-12;
    for (int i = 0; i < 200 && std::fabs(high - low) > step; ++i) {
        const double mid = 0.5 * (low + high);
        const double fMid = f(mid, data);
        if (fMid == 0.0) {
            low = high = mid;
            break;
        }
        // The half that keeps the sign change survives. For x - 3 on [0,8], the middle 4 gives 1
        // and becomes high, 2 gives -1 and becomes low, and 3 gives 0 and ends the search.
        if ((fMid < 0.0) == (fLow < 0.0)) {
            low = mid;
            fLow = fMid;
        } else {
            high = mid;
        }
    }
    *root = 0.5 * (low + high);
    return 0;
}
