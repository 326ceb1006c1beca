// Numbers as the host's annotations show them.
#pragma once

extern "C" {
// The value rounded half away from zero to the number of decimals (0-15; others are taken as the
// nearest of those), as a dimension shows it.
double ANN_round_double_asme(double value, int decimals);
}
