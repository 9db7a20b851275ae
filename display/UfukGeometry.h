#pragma once

#include <array>

namespace reso::ufuk
{
// The display well's columns, history rows and needle slots.
constexpr int COLUMNS = 351;
constexpr int HISTORY_ROWS = 25;
constexpr int SLOTS = 8;

// Level at and below which a spectrum lies on the floor, y 452.
constexpr double FLOOR_DB = -84.0;

// Frequency in Hz to canvas x: 63 Hz at x 36, 16 kHz at x 688, logarithmic.
double xOfF(double hz);
// The exact inverse of xOfF.
double fOfX(double x);

// The frequencies of the 351 columns at x = 12 + 2i, computed once per process.
const std::array<double, COLUMNS>& colF();

// The column nearest to x (halves to even), limited to 0 … 350; NaN gives column 0.
int colOfX(double x);

// Level in dB to y: 0 dB at 284, 2 units per dB, the floor at 452.
inline double yOfLevel(double db) { return 452.0 - 2.0 * ((db > FLOOR_DB ? db : FLOOR_DB) - FLOOR_DB); }
// Sensitivity in dB to y: 0 dB at 106, 4 units per dB.
inline double yOfSens(double db) { return 106.0 - 4.0 * db; }
// Cut in dB to y in the delta look: 9 units per dB up from the floor.
inline double yOfCut(double db) { return 452.0 - 9.0 * db; }
} // namespace reso::ufuk
