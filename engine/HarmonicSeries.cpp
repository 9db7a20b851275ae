/*
 * Both detectors take the same path: markHarmonics ages the hold counters in harmonicMarks, then
 * findSeries collects local maxima of prominence, tries fractions of their frequencies as
 * fundamentals and marks the bins around the partials of accepted series. matchRanks leaves its
 * result in rankSlots, which is valid until the next call overwrites it. With lowProtectOff and a
 * low series limit above 0, a first pass over low fundamentals fills lowFlags, and the main pass
 * skips series made up of flagged candidates alone. The main detector can also route matches
 * through membership and likelihood before they reach harmonicMarks.
 */
#include "HarmonicSeries.h"
#include "BassDetector.h"
#include "Detector.h"
#include "PeakPicking.h"

#include <algorithm>
#include <cmath>

// The harmonic series search of both detectors: the main detector's version with
// likelihood, share and stretched partials, and the bass detector's plainer one.
namespace vesk
{
namespace
{
constexpr int maxSeriesCandidates = 48;
// A candidate may be the first, second or third partial: one at 300 Hz proposes fundamentals of
// 300, 150 and 100 Hz.
constexpr int triedRanks = 3;

bool allLowFlagged(const int* slots, int maxPartials, const std::uint8_t* lowFlags)
{
    for (int k = 1; k <= maxPartials; ++k)
        if (slots[k] >= 0 && lowFlags[slots[k]] == 0)
            return false;
    return true;
}

// Low pass of the series search: flags every candidate of a dense series whose
// fundamental lies in [minF0, maxF0), so that the main pass can leave it uncut.
template <typename Owner, typename Cand>
void flagLowSeries(Owner& owner, const Cand* cands, int count, float minF0, float maxF0, int minMembers, float density,
                   int* slots, int maxPartials, std::uint8_t* lowFlags)
{
    std::fill(lowFlags, lowFlags + count, 0);
    for (int i = 0; i < count; ++i)
        for (int j = 1; j <= triedRanks; ++j)
        {
            const float f0 = cands[i].freqHz / (float) j;
            if (!(minF0 <= f0 && f0 < maxF0))
                continue;
            int lowest = 0, highest = 0;
            const int m = owner.matchRanks(f0, lowest, highest);
            if (m < minMembers || !denseEnough(m, lowest, highest, density))
                continue;
            for (int k = 1; k <= maxPartials; ++k)
                if (slots[k] >= 0)
                    lowFlags[slots[k]] = 1;
        }
}
} // namespace

int Detector::matchRanks(float f0, int& lowest, int& highest)
{
    return matchSeriesRanks(candidates.data(), candidateCount, f0, tuning.maxPartials, tuning.partialTolRel,
                            tuning.partialTolBins * binHz, rankSlots.data(), lowest, highest);
}

void Detector::markHarmonics()
{
    seriesCandidates = 0;
    seriesFound = 0;
    maxSeriesMembers = 0;
    harmonicShare = 0.0f;
    // Ageing comes before the switch and the search: marks run out even with the search off, and a
    // bin marked in this call ends it with the full hold. A hold of 3 reaches 0 in the third call
    // without a new mark.
    for (int& m : harmonicMarks)
        if (m > 0)
            --m;
    if (!tuning.harmonicsOn)
        return;
    if (harmonicMarkingOn)
        std::fill(membership.begin(), membership.end(), 0);

    findSeries();

    if (!harmonicMarkingOn)
        return;
    // Selects rather than branches: whether a bin is a candidate changes from bin to bin.
    const float* const prom = prominence.data();
    const std::uint8_t* const member = membership.data();
    float* const like = likelihood.data();
    int* const marks = harmonicMarks.data();
    const float candidateMin = tuning.candidateMinDb;
    const float mark = tuning.likelihoodMark;
    const float rise = riseCoef;
    const float fall = fallCoef;
    const int hold = harmonicHold;
    for (int k = 1; k <= bins - 2; ++k)
    {
        const bool candidate = prom[k] >= candidateMin;
        // findSeries already spreads membership one bin to each side, so candidates up to two bins
        // from a partial's bin count as near.
        const bool near = (member[k - 1] | member[k] | member[k + 1]) != 0;
        const float target = candidate && !near ? 0.0f : 1.0f;
        // The coefficient depends on whether the bin is a candidate, not on the direction of
        // movement: riseCoef also drives the drop towards 0 at a candidate outside a series. From
        // 1, a coefficient of 0.25 gives 0.75.
        const float coef = candidate ? rise : fall;
        const float l = like[k] + (target - like[k]) * coef;
        like[k] = l;
        // A match alone does not mark the bin; while l is below the threshold the aged counter
        // stands.
        marks[k] = member[k] != 0 && l >= mark ? hold : marks[k];
    }
}

void Detector::findSeries()
{
    const float* p = prominence.data();
    candidateCount = 0;
    for (int j = lowBin + 1; j <= highBin - 1; ++j)
    {
        // Strict on the left and not on the right, so a plateau yields at most one candidate, its
        // first bin.
        if (!(p[j] >= tuning.candidateMinDb && p[j] > p[j - 1] && p[j] >= p[j + 1]))
            continue;
        const float offset = parabolaOffset(smoothed[(size_t) j - 1], smoothed[(size_t) j], smoothed[(size_t) j + 1]);
        keepLargest(candidates.data(), candidateCount, maxSeriesCandidates, Cand { j, ((float) j + offset) * binHz, p[j], 0.0f },
                    [](const Cand& c) { return c.promDb; });
    }
    seriesCandidates = candidateCount;
    if (candidateCount < tuning.seriesMinMembers)
        return;

    double total = 0.0;
    for (int i = 0; i < candidateCount; ++i)
    {
        Cand& c = candidates[(size_t) i];
        c.power = std::exp(c.promDb * 0.23025851f);
        total += c.power;
    }

    const int maxPartials = tuning.maxPartials;
    const float tolHz = tuning.partialTolBins * binHz;
    int* slots = rankSlots.data();
    const bool lowPass = lowProtectOff && tuning.lowSeriesMaxF0Hz > 0.0f;
    if (lowPass)
        flagLowSeries(*this, candidates.data(), candidateCount, tuning.detectLowHz, tuning.lowSeriesMaxF0Hz,
                      tuning.seriesMinMembers, tuning.seriesMinDensity, slots, maxPartials, lowFlags.data());

    total = std::max(total, 1e-30);
    for (int i = 0; i < candidateCount; ++i)
        for (int j = 1; j <= triedRanks; ++j)
        {
            const float f0 = candidates[(size_t) i].freqHz / (float) j;
            // With the low pass on, fundamentals below its limit are left to the flags and mark
            // nothing themselves.
            if (f0 < tuning.seriesMinF0Hz || (lowPass && f0 < tuning.lowSeriesMaxF0Hz))
                continue;
            int lowest = 0, highest = 0;
            const int m = matchRanks(f0, lowest, highest);
            // Density is waived from seriesDenseMembers members on. Below that, with a density of
            // 0.75, ranks 1, 2, 3, 5 pass (3.75 <= 4) and 1, 2, 3, 6 fail (4.5 > 4).
            if (m < tuning.seriesMinMembers
                || (m < tuning.seriesDenseMembers && !denseEnough(m, lowest, highest, tuning.seriesMinDensity)))
                continue;
            if (lowPass && allLowFlagged(slots, maxPartials, lowFlags.data()))
                continue;

            // Counts accepted trials, not distinct series: partials at 100, 200 and 300 Hz can
            // each propose 100 Hz and count three times.
            ++seriesFound;
            maxSeriesMembers = std::max(maxSeriesMembers, m);
            double power = 0.0;
            for (int k = 1; k <= maxPartials; ++k)
                if (slots[k] >= 0)
                    power += candidates[(size_t) slots[k]].power;
            // The largest share held by one series, taken before stretched partials are added, so
            // these do not raise it.
            harmonicShare = std::max(harmonicShare, (float) (power / total));

            // Stiff strings stretch their upper partials sharp of the exact multiples.
            if (m > 3 && tuning.inharmonicity > 0.0f)
                for (int c = 0; c < candidateCount; ++c)
                {
                    const float f = candidates[(size_t) c].freqHz;
                    const long g = std::lroundf(f / f0);
                    if (g < 2 || g > maxPartials || slots[g] >= 0)
                        continue;
                    const float d = f - (float) g * f0;
                    // The reach grows with the cube of the rank: rank 10 of 100 Hz at an
                    // inharmonicity of 0.0001 gets 10 Hz beyond the usual tolerance. Ranks already
                    // matched keep their candidate.
                    const float reach = (float) (g * g * g) * tuning.inharmonicity * f0 + f * tuning.partialTolRel + tolHz;
                    if (d > 0.0f && d <= reach)
                        slots[g] = c;
                }

            for (int k = 1; k <= maxPartials; ++k)
            {
                if (slots[k] < 0)
                    continue;
                const size_t bin = (size_t) candidates[(size_t) slots[k]].bin;
                // Candidates lie strictly between lowBin and highBin, so bin - 1 and bin + 1 stay
                // inside that range.
                for (size_t b = bin - 1; b <= bin + 1; ++b)
                {
                    if (harmonicMarkingOn)
                        membership[b] = 1;
                    else
                        harmonicMarks[b] = harmonicHold;
                }
            }
        }
}

int BassDetector::matchRanks(float f0, int& lowest, int& highest)
{
    if (!active)
    {
        // The same values an empty match gives; rankSlots keeps its old content, so the count must
        // be checked first.
        lowest = 1 << 20;
        highest = 0;
        return 0;
    }
    return matchSeriesRanks(seriesCands.data(), seriesCandCount, f0, tuning.maxPartials, tuning.bassPartialTolRel,
                            tuning.bassPartialTolBins * binHz, rankSlots.data(), lowest, highest);
}

void BassDetector::markHarmonics()
{
    seriesCount = 0;
    for (int& m : harmonicMarks)
        if (m > 0)
            --m;
    if (!active || !tuning.bassHarmonicsOn)
        return;
    findSeries();
}

void BassDetector::findSeries()
{
    const float* p = prominence.data();
    seriesCandCount = 0;
    for (int j = lowBin + 1; j <= highBin - 1; ++j)
        if (p[j] >= tuning.bassCandidateMinDb && p[j] > p[j - 1] && p[j] >= p[j + 1])
            keepLargest(seriesCands.data(), seriesCandCount, maxSeriesCandidates,
                        HCand { j, ((float) j + parabolaOnSlow(j)) * binHz, p[j] }, [](const HCand& c) { return c.promDb; });
    if (seriesCandCount < tuning.bassSeriesMinMembers)
        return;

    const int maxPartials = tuning.maxPartials;
    int* slots = rankSlots.data();
    const bool lowPass = lowProtectOff && tuning.lowSeriesMaxF0Hz > 0.0f;
    if (lowPass)
        flagLowSeries(*this, seriesCands.data(), seriesCandCount, tuning.bassSeriesMinF0Hz, tuning.lowSeriesMaxF0Hz,
                      tuning.bassSeriesMinMembers, tuning.seriesMinDensity, slots, maxPartials, lowFlags.data());

    for (int i = 0; i < seriesCandCount; ++i)
        for (int j = 1; j <= triedRanks; ++j)
        {
            const float f0 = seriesCands[(size_t) i].freqHz / (float) j;
            if (f0 < tuning.bassSeriesMinF0Hz || (lowPass && f0 < tuning.lowSeriesMaxF0Hz))
                continue;
            int lowest = 0, highest = 0;
            const int m = matchRanks(f0, lowest, highest);
            if (m < tuning.bassSeriesMinMembers
                || (m < tuning.seriesDenseMembers && !denseEnough(m, lowest, highest, tuning.seriesMinDensity)))
                continue;
            if (lowPass && allLowFlagged(slots, maxPartials, lowFlags.data()))
                continue;

            ++seriesCount;
            for (int k = 1; k <= maxPartials; ++k)
            {
                if (slots[k] < 0)
                    continue;
                const int bin = seriesCands[(size_t) slots[k]].bin;
                // Reaches two bins to each side, so the ends are clipped to the array; a mark set
                // here takes effect at once, without a likelihood stage.
                for (int b = std::max(bin - 2, 1); b <= std::min(bin + 2, bins - 1); ++b)
                    harmonicMarks[(size_t) b] = harmonicHold;
            }
        }
}
} // namespace vesk
