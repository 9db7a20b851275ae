#pragma once

#include "UfukFrame.h"
#include "UfukTypes.h"

#include <array>

namespace reso::ufuk
{
// Shortest landing and lifting time constants of a needle, in ms.
constexpr double LAND_MIN_MS = 25.0;
constexpr double LIFT_MIN_MS = 60.0;

// The display model: smoothed spectra, a ring of past spectra on a 320 ms grid,
// eight needles that land and lift, and the eased delta and bypass looks. It is
// advanced in fixed steps and allocates nothing after construction. The view
// writes params and curve; the rest is the model's own state, open for reading.
class Ufuk
{
public:
    struct HistoryRow
    {
        std::array<double, COLUMNS> post {};
        std::array<double, COLUMNS> cut {};
    };

    explicit Ufuk(const Params& initial);

    void beginStep(double ms);
    void setResonances(const ResIn* in, int count, bool smooth);
    void endStep(const SignalIn& signal);

    // The deepest landed cut inside the focus range; 0 while bypassed.
    double deepestCut() const;

    // Rebuilds layers 0 and 3 always, and layer n for each bit n of layerBits
    // (n = 1, 2, 4, 5); the other layers keep their items.
    void frame(Frame& out, unsigned layerBits, double tolerance) const;

    Params params;
    SensCurve curve;
    double clock = 0.0;
    bool primed = false;
    std::array<double, COLUMNS> post {};
    std::array<double, COLUMNS> pre {};
    std::array<double, COLUMNS> cut {};
    std::array<HistoryRow, HISTORY_ROWS> rows {};
    int rowCount = 0;
    int head = 0;
    bool pushed = false;
    double lastPush = 0.0;
    int resCount = 0;
    std::array<ResIn, SLOTS> res {};
    std::array<double, SLOTS> depth {};
    std::array<double, SLOTS> land {};
    double deltaLook = 0.0;
    double bypassLook = 0.0;
};
} // namespace reso::ufuk
