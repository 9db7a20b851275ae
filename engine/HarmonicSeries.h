#pragma once

#include <algorithm>
#include <cmath>

namespace vesk
{
// Matches candidates (freqHz, promDb) to the partial ranks 1 … maxPartials of
// f0 within freq * tolRel + tolHz. slots[k] takes the index of the most
// prominent candidate of rank k, -1 when none. Returns the distinct ranks matched.
template <typename Cand>
int matchSeriesRanks(const Cand* cands, int count, float f0, int maxPartials, float tolRel, float tolHz, int* slots,
                     int& lowest, int& highest)
{
    for (int k = 0; k <= maxPartials; ++k)
        slots[k] = -1;
    lowest = 1 << 20;
    highest = 0;
    int matched = 0;
    for (int i = 0; i < count; ++i)
    {
        const float f = cands[i].freqHz;
        const long k = std::lroundf(f / f0);
        if (k < 1 || k > maxPartials || std::fabs(f - (float) k * f0) > f * tolRel + tolHz)
            continue;
        int& slot = slots[k];
        if (slot < 0)
        {
            ++matched;
            lowest = std::min(lowest, (int) k);
            highest = std::max(highest, (int) k);
            slot = i;
        }
        else if (cands[i].promDb > cands[slot].promDb)
        {
            slot = i;
        }
    }
    return matched;
}

// Matched partials cover at least the share `density` of their rank span.
inline bool denseEnough(int matched, int lowest, int highest, float density)
{
    return (float) (highest - lowest + 1) * density <= (float) matched;
}
} // namespace vesk
