#pragma once

#include "Ufuk.h"

#include <array>
#include <cstdlib>

namespace kirne::test
{
// A deterministic display input: a flat floor below the display's range and a
// peak that moves two columns per step across a 96-step cycle, cut by up to
// 6 dB and followed by needle slot 0.
class DisplayScript
{
public:
    static constexpr int cycle = 96;

    static int peakColumn(int step) { return 80 + 2 * (step % cycle); }

    void at(int step)
    {
        const int c = peakColumn(step);
        for (int i = 0; i < reso::ufuk::COLUMNS; ++i)
        {
            const int dist = std::abs(i - c);
            const auto s = (size_t) i;
            pre[s] = dist <= 4 ? -20.0 - 3.0 * dist * dist : -90.0;
            cut[s] = dist <= 3 ? 6.0 - 1.5 * dist : 0.0;
            post[s] = pre[s] - cut[s];
        }
        res[0] = { reso::ufuk::colF()[(size_t) c], 6.0, pre[(size_t) c] };
    }

    // One model step as the display view takes it.
    void step(reso::ufuk::Ufuk& model, int stepIndex)
    {
        at(stepIndex);
        model.beginStep(1000.0 / 60.0);
        model.setResonances(res.data(), resCount, false);
        model.endStep({ pre.data(), post.data(), cut.data() });
    }

    std::array<double, reso::ufuk::COLUMNS> pre {};
    std::array<double, reso::ufuk::COLUMNS> post {};
    std::array<double, reso::ufuk::COLUMNS> cut {};
    std::array<reso::ufuk::ResIn, reso::ufuk::SLOTS> res {};
    int resCount = 1;
};
} // namespace kirne::test
