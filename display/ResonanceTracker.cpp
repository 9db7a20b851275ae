/*
 * Finds local peaks in the cut columns and ties them to long-lived tracks, matching by distance in
 * log frequency. A call picks the deepest peaks, lets active tracks claim theirs in slot order,
 * hands leftover peaks to idle slots, then writes one output per slot. Tracks persist between
 * calls, so results depend on the sequence of updates.
 */
#include "ResonanceTracker.h"

#include <algorithm>
#include <cmath>

namespace reso::ui
{
namespace
{
constexpr int MAX_CANDIDATES = 32;
constexpr int PEAK_RADIUS = 4;
constexpr double MIN_CUT_DB = 0.5;
constexpr double MATCH_LN_F = 0.04;
constexpr double FOLLOW = 0.3;
constexpr int MAX_MISSES = 100;

struct Cand
{
    int col = 0;
    double depthDb = 0.0;
};

bool isPeak(const double* cut, int m)
{
    // The strict rise on the left picks the first column of a plateau, and the negated comparisons
    // also reject NaN. Reading m - 1 requires m >= 1.
    if (! (cut[m] >= MIN_CUT_DB) || ! (cut[m] > cut[m - 1]))
        return false;
    const int lo = std::max(m - PEAK_RADIUS, 0);
    const int hi = std::min(m + PEAK_RADIUS, ufuk::COLUMNS - 1);
    for (int k = lo; k <= hi; ++k)
        if (k != m && ! (cut[m] >= cut[k]))
            return false;
    return true;
}
} // namespace

int ResonanceTracker::update(const double* cut, const double* level, ufuk::ResIn* out)
{
    const auto& colF = ufuk::colF();

    std::array<Cand, MAX_CANDIDATES> cands {};
    int count = 0;
    for (int m = 1; m < ufuk::COLUMNS - 1 && count < MAX_CANDIDATES; ++m)
        if (isPeak(cut, m))
            cands[(size_t) count++] = { m, cut[m] };

    std::sort(cands.begin(), cands.begin() + count,
              [](const Cand& a, const Cand& b) { return a.depthDb > b.depthDb; });
    count = std::min(count, ufuk::SLOTS);

    std::array<bool, ufuk::SLOTS> used {};
    for (auto& t : tracks)
    {
        if (! t.active)
            continue;

        int best = -1;
        // 0.04 in ln f is about 4 %: a track at 1000 Hz takes peaks below roughly 1041 Hz.
        double bestDist = MATCH_LN_F;
        for (int c = 0; c < count; ++c)
        {
            const double dist = std::abs(std::log(colF[(size_t) cands[(size_t) c].col]) - t.lnF);
            if (! used[(size_t) c] && dist < bestDist)
            {
                best = c;
                bestDist = dist;
            }
        }

        if (best >= 0)
        {
            const auto& c = cands[(size_t) best];
            used[(size_t) best] = true;
            t.lnF += FOLLOW * (std::log(colF[(size_t) c.col]) - t.lnF);
            t.depthDb = c.depthDb;
            t.levelDb = level[c.col];
            t.misses = 0;
        }
        else
        {
            t.depthDb = 0.0;
            // The post-increment lets 100 misses in a row pass; the 101st frees the slot. Until
            // then it reports its old frequency with zero depth.
            if (t.misses++ >= MAX_MISSES)
                t.active = false;
        }
    }

    for (int c = 0; c < count; ++c)
    {
        if (used[(size_t) c])
            continue;
        // Candidates are sorted, so when slots run short the deepest new peaks get them.
        auto free = std::find_if(tracks.begin(), tracks.end(), [](const Track& t) { return ! t.active; });
        if (free == tracks.end())
            break;
        const auto& cand = cands[(size_t) c];
        *free = { true, std::log(colF[(size_t) cand.col]), cand.depthDb, level[cand.col], 0 };
    }

    for (size_t i = 0; i < tracks.size(); ++i)
    {
        const auto& t = tracks[i];
        out[i] = t.active ? ufuk::ResIn { std::exp(t.lnF), t.depthDb, t.levelDb } : ufuk::ResIn {};
    }
    return ufuk::SLOTS;
}
} // namespace reso::ui
