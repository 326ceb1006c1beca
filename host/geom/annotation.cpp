#include "geom/Annotation.hpp"
#include "base/ScriptedFailures.hpp"

#include <algorithm>
#include <cmath>

extern "C" {
double ANN_round_double_asme(double value, int decimals) {
    Velt::host::ScriptedRaise("ANN_round_double_asme");
    const double scale = std::pow(10.0, std::clamp(decimals, 0, 15));
    const double rounded = std::round(value * scale) / scale;
    // A value too large to scale keeps every digit it has.
    return std::isfinite(rounded) ? rounded : value;
}
}
