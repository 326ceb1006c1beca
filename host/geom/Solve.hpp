// The host's equation solver: a root of a function of one variable within an interval.
#pragma once

extern "C" {
// What SOLVE_function_root answers when the function does not change sign over the interval.
inline constexpr int SOLVE_NO_ROOT = 1;
using SOLVE_function_t = double (*)(double x, void* data);
// A root of f between low and high, found by bisection to within tolerance, into root. Answers 0;
// SOLVE_NO_ROOT (root unchanged) when f has the same sign at both ends, or when an end is not a
// number; an end where f is 0 is the root. A null function or output answers SOLVE_NO_ROOT too.
int SOLVE_function_root(SOLVE_function_t f, void* data, double low, double high, double tolerance,
                        double* root);
}
