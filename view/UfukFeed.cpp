/*
 * Reduces the spectrum and gain bins of two taps to one input level, one cut and one output level
 * per display column. update reads both taps, rebuilds the column map when the bin count or rate
 * has changed, then fills pre, cut and post through that map. Both taps share the one map, whose
 * bin width comes from the first readable tap. When update returns false, the columns keep their
 * previous values.
 */
#include "UfukFeed.h"

#include "DisplayTap.h"
#include "PluginProcessor.h"

#include <algorithm>
#include <cmath>

namespace reso::ui
{
namespace
{
constexpr float UNCOVERED_DB = -200.0f;
constexpr float LEVEL_LIMIT_DB = 200.0f;
constexpr double FLOOR_DB = -120.0;

// One tap as update read it; a tap that is not readable has no bins.
struct TapView
{
    float* spectrum = nullptr;
    float* gain = nullptr;
    int bins = 0;
    float windowGainDb = 0.0f;
};

float limitF(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

// The louder level and the deeper gain of one bin over the taps that cover it;
// a non-finite value leaves the bin uncovered for its tap.
struct Bin
{
    float level = UNCOVERED_DB;
    float gain = 0.0f;
};

Bin readBin(const std::array<TapView, 2>& taps, int k)
{
    Bin b;
    for (const auto& t : taps)
    {
        // An unreadable tap has 0 bins, so it drops out here; a bin that no tap covers stays at
        // -200 dB with no cut.
        if (k >= t.bins)
            continue;
        // With a window gain of -6 dB, a raw -46 dB reads as -40 dB.
        const float level = t.spectrum[k] - t.windowGainDb;
        if (! std::isnan(level))
            b.level = std::max(b.level, level);
        const float gain = t.gain[k];
        if (! std::isnan(gain))
            b.gain = std::min(b.gain, std::min(gain, 0.0f));
    }
    // Infinities pass the NaN tests and are held here: a level of +inf becomes 200 dB, a gain of
    // -inf becomes -200 dB.
    b.level = limitF(b.level, UNCOVERED_DB, LEVEL_LIMIT_DB);
    b.gain = limitF(b.gain, -LEVEL_LIMIT_DB, 0.0f);
    return b;
}

bool goodRate(float rate) { return std::isfinite(rate) && rate > 0.0f; }
} // namespace

UfukFeed::UfukFeed(ViziVidudodiv& p)
    : processor(p),
      spectrum0((size_t) DisplayTap::maxBins),
      gain0((size_t) DisplayTap::maxBins),
      spectrum1((size_t) DisplayTap::maxBins),
      gain1((size_t) DisplayTap::maxBins)
{
    pre.fill(FLOOR_DB);
    post.fill(FLOOR_DB);
}

bool UfukFeed::update()
{
    std::array<TapView, 2> taps { TapView { spectrum0.data(), gain0.data() },
                                  TapView { spectrum1.data(), gain1.data() } };
    std::array<float, 2> rates {};
    std::array<bool, 2> readable {};
    for (int t = 0; t < 2; ++t)
    {
        auto& tap = taps[(size_t) t];
        int n = 0;
        float rate = 0.0f, windowGain = 0.0f;
        // A tap with a rate or window gain that cannot be used would only put
        // infinities and NaN into the columns: it counts as unreadable.
        readable[(size_t) t] = processor.readTap(t, tap.spectrum, tap.gain, n, rate, windowGain) && goodRate(rate)
                               && std::isfinite(windowGain) && n > 0;
        if (readable[(size_t) t])
        {
            tap.bins = std::min(n, DisplayTap::maxBins);
            tap.windowGainDb = windowGain;
            rates[(size_t) t] = rate;
        }
    }

    if (! readable[0] && ! readable[1])
        return false;

    const size_t chosen = readable[0] ? 0 : 1;
    const int n = taps[chosen].bins;
    const float rate = rates[chosen];
    // Eight bins or more keep the bin width's divisor, 2n - 2, above zero and leave a neighbouring
    // pair to interpolate between.
    if (n < 8)
        return false;

    if (n != bins || ! (rate == sampleRate))
    {
        bins = n;
        sampleRate = rate;
        rebuildMap();
    }
    hasData = true;

    for (size_t i = 0; i < map.size(); ++i)
    {
        const auto& span = map[i];
        float level = UNCOVERED_DB;
        float gain = 0.0f;
        if (span.last < 0)
        {
            const Bin a = readBin(taps, span.first);
            const Bin b = readBin(taps, span.first + 1);
            level = a.level + (b.level - a.level) * span.frac;
            gain = a.gain + (b.gain - a.gain) * span.frac;
        }
        else if (span.first > span.last)
        {
            // The column starts past the last bin, as it can above half the sample rate, so the
            // last bin stands in for it.
            const Bin a = readBin(taps, std::min(span.first, bins - 1));
            level = a.level;
            gain = a.gain;
        }
        else
        {
            for (int k = span.first; k <= span.last; ++k)
            {
                const Bin a = readBin(taps, k);
                level = std::max(level, a.level);
                gain = std::min(gain, a.gain);
            }
        }

        // Only pre is held at the floor. A level of -118 dB with a gain of -6 dB gives a cut of 6
        // and a post of -124.
        pre[i] = std::max((double) level, FLOOR_DB);
        cut[i] = std::max(-(double) gain, 0.0);
        post[i] = pre[i] - cut[i];
    }
    return true;
}

void UfukFeed::rebuildMap()
{
    const auto& c = ufuk::colF();
    const int last = ufuk::COLUMNS - 1;
    // The bins run from 0 Hz to half the rate inclusive: 4097 bins at 48000 Hz are 48000 / 8192,
    // about 5.86 Hz apart.
    const float w = sampleRate / (float) (2 * bins - 2);
    // Quotients are limited before they become floats and ints, so that a tiny
    // bin width cannot turn into infinity or overflow a conversion.
    const double limit = 2.0 * bins;
    const auto inBins = [&](double hz) { return (float) std::min(std::max(hz / (double) w, -1.0), limit); };

    for (int i = 0; i <= last; ++i)
    {
        const double ci = c[(size_t) i];
        // Neighbouring columns meet at the geometric mean of their centres: 100 and 104 Hz meet at
        // about 102 Hz. The first and last columns lack a neighbour on one side and mirror the
        // half step from the other.
        const double loEdge = i == 0 ? c[0] / std::sqrt(c[1] / c[0]) : std::sqrt(ci * c[(size_t) i - 1]);
        const double hiEdge = i == last ? ci * std::sqrt(ci / c[(size_t) last - 1]) : std::sqrt(ci * c[(size_t) i + 1]);
        const float lo = inBins(loEdge);
        const float hi = inBins(hiEdge);
        auto& span = map[(size_t) i];

        // A column narrower than one bin might contain none, so it is interpolated at its centre:
        // position 10.3 gives bin 10 and frac 0.3. Past the end, k stops at bins - 2 and frac at
        // 1, which reads the last bin.
        if (hi - lo < 1.0f)
        {
            const float b = inBins(ci);
            const int k = std::min(std::max((int) b, 0), bins - 2);
            span = { k, -1, limitF(b - (float) k, 0.0f, 1.0f) };
        }
        else
        {
            // Only bins inside the edges count: 20.4 to 23.7 takes bins 21 to 23.
            span = { std::max((int) std::ceil(lo), 0), std::min((int) std::floor(hi), bins - 1), 0.0f };
        }
    }
}
} // namespace reso::ui
