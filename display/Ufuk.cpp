/*
 * Advances the display model one step at a time: beginStep moves the clock, setResonances eases
 * the needles, endStep smooths the spectra and stores history. endStep reads the clock to decide
 * on a new history row, so beginStep has to come first. Incoming values are made finite before
 * they reach stored state, because the easing would carry a NaN forward for good.
 */
#include "Ufuk.h"

#include "SaneValues.h"

#include <algorithm>
#include <cmath>

namespace reso::ufuk
{
namespace
{
constexpr double stepMs = 1000.0 / 60.0;

// Time-constant easing on the fixed model step, whatever step beginStep was given.
void ease(double& x, double goal, double tMs)
{
    x += (goal - x) * (1.0 - std::exp(-stepMs / std::max(0.001, tMs)));
}

double column(const double* values, int i, double fallback, double nanValue)
{
    return values != nullptr ? saneDb(values[i], nanValue) : fallback;
}

ResIn sane(const ResIn& r)
{
    ResIn s;
    s.freqHz = std::isfinite(r.freqHz) ? r.freqHz : 0.0;
    s.depthDb = saneDb(r.depthDb, 0.0);
    s.levelDb = saneDb(r.levelDb, FLOOR_DB);
    return s;
}
} // namespace

// The looks start at their targets, so neither fades in at creation.
Ufuk::Ufuk(const Params& initial) : params(initial)
{
    curve.setExample();
    deltaLook = initial.delta ? 1.0 : 0.0;
    bypassLook = initial.bypass ? 1.0 : 0.0;
}

void Ufuk::beginStep(double ms)
{
    // A non-finite step would stop the history grid for good.
    if (std::isfinite(ms))
        clock += ms / 1000.0;
}

void Ufuk::setResonances(const ResIn* in, int count, bool smooth)
{
    const int n = in == nullptr ? 0 : std::clamp(count, 0, SLOTS);
    resCount = n;
    for (int i = 0; i < n; ++i)
    {
        const auto s = (size_t) i;
        res[s] = sane(in[i]);
        const double goal = res[s].depthDb;
        if (smooth)
            ease(depth[s], goal, goal > depth[s] ? params.attackMs : params.releaseMs);
        else
            depth[s] = goal;

        // Landing follows the eased depth, not the raw one, so with smoothing a needle waits until
        // that depth reaches 0.3.
        if (depth[s] >= 0.3)
            ease(land[s], 1.0, std::max(params.attackMs, LAND_MIN_MS));
        else
            ease(land[s], 0.0, std::max(params.releaseMs, LIFT_MIN_MS));
    }
    for (int i = n; i < SLOTS; ++i)
    {
        // An unreported slot loses its depth at once while its landing still fades.
        depth[(size_t) i] = 0.0;
        ease(land[(size_t) i], 0.0, std::max(params.releaseMs, LIFT_MIN_MS));
    }
}

void Ufuk::endStep(const SignalIn& signal)
{
    if (! primed)
    {
        for (int i = 0; i < COLUMNS; ++i)
        {
            post[(size_t) i] = column(signal.post, i, FLOOR_DB, FLOOR_DB);
            pre[(size_t) i] = column(signal.pre, i, FLOOR_DB, FLOOR_DB);
        }
        primed = true;
    }

    for (int i = 0; i < COLUMNS; ++i)
    {
        const auto s = (size_t) i;
        const double po = column(signal.post, i, FLOOR_DB, FLOOR_DB);
        const double pr = column(signal.pre, i, FLOOR_DB, FLOOR_DB);
        // Rises go 45 % of the way per step, falls 15 %: from -84 towards -64 the first step gives
        // -75.
        post[s] += (po - post[s]) * (post[s] < po ? 0.45 : 0.15);
        pre[s] += (pr - pre[s]) * (pre[s] < pr ? 0.45 : 0.15);
        cut[s] = column(signal.cut, i, 0.0, 0.0);
    }

    bool take = false;
    if (pushed)
    {
        // The slack absorbs rounding in the summed clock. Advancing lastPush by 0.32 instead of
        // setting it to clock keeps rows on the grid when a step lands late.
        if ((clock - lastPush) * 1000.0 >= 319.999999)
        {
            lastPush += 0.32;
            take = true;
        }
    }
    else
    {
        lastPush = clock;
        take = true;
        pushed = true;
    }

    if (take)
    {
        // head steps backwards, so row head is the newest and the following indices, modulo 25,
        // get older; from 0 it wraps to 24.
        head = (head + HISTORY_ROWS - 1) % HISTORY_ROWS;
        auto& row = rows[(size_t) head];
        row.post = post;
        row.cut = cut;
        rowCount = std::min(rowCount + 1, HISTORY_ROWS);
    }

    deltaLook += ((params.delta ? 1.0 : 0.0) - deltaLook) * 0.18;
    bypassLook += ((params.bypass ? 1.0 : 0.0) - bypassLook) * 0.18;
}

double Ufuk::deepestCut() const
{
    if (params.bypass)
        return 0.0;
    double deepest = 0.0;
    for (int i = 0; i < resCount; ++i)
    {
        const auto s = (size_t) i;
        if (depth[s] >= 0.3 && params.focusLowHz <= res[s].freqHz && res[s].freqHz <= params.focusHighHz)
            deepest = std::max(deepest, depth[s]);
    }
    return deepest;
}
} // namespace reso::ufuk
