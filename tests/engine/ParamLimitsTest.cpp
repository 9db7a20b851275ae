/*
 * Corrupts one input at a time and checks that the damage stays contained, first in limitedParams
 * alone and then in a running StereoEngine. A table of accessors lets the same loops visit the
 * float fields of StereoParams. The engine tests process audio in place: one slips a bad parameter
 * into a single block between good ones, the other prepares the engine with a sample rate it
 * cannot use. Both then carry on with good values, so that state left over from the bad ones would
 * show in the later output.
 */
#include "EngineSignals.h"
#include "ParamLimits.h"
#include "StereoEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace engine_signals;

namespace
{
constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
// NaN fails ordered comparisons, so a plain range clamp can let it through, while the infinities
// and ±1e30 test the two ends of a range.
const float hostileValues[] = { notANumber, inf, -inf, 1.0e30f, -1.0e30f };

struct Field
{
    const char* name;
    std::function<float&(vesk::StereoParams&)> at;
};

std::vector<Field> floatFields()
{
    std::vector<Field> fields {
        { "depth", [](vesk::StereoParams& p) -> float& { return p.depth; } },
        { "sharpness", [](vesk::StereoParams& p) -> float& { return p.sharpness; } },
        { "selectivity", [](vesk::StereoParams& p) -> float& { return p.selectivity; } },
        { "mix", [](vesk::StereoParams& p) -> float& { return p.mix; } },
        { "focusLowHz", [](vesk::StereoParams& p) -> float& { return p.focusLowHz; } },
        { "focusHighHz", [](vesk::StereoParams& p) -> float& { return p.focusHighHz; } },
        { "attackScale", [](vesk::StereoParams& p) -> float& { return p.attackScale; } },
        { "releaseScale", [](vesk::StereoParams& p) -> float& { return p.releaseScale; } },
        { "lowProtectHz", [](vesk::StereoParams& p) -> float& { return p.lowProtectHz; } },
        { "trimDb", [](vesk::StereoParams& p) -> float& { return p.trimDb; } },
    };
    // b is captured by value because the accessors run after this loop has ended.
    for (int b = 0; b < vesk::sensBandCount; ++b)
    {
        fields.push_back({ "band freqHz", [b](vesk::StereoParams& p) -> float& { return p.bands[b].freqHz; } });
        fields.push_back({ "band gainDb", [b](vesk::StereoParams& p) -> float& { return p.bands[b].gainDb; } });
        fields.push_back({ "band q", [b](vesk::StereoParams& p) -> float& { return p.bands[b].q; } });
    }
    return fields;
}

// Every band in use, so the sensitivity curve is computed from every band field.
vesk::StereoParams normalParams()
{
    vesk::StereoParams p;
    for (auto& band : p.bands)
        band.gainDb = 4.0f;
    return p;
}

bool allFinite(const std::vector<float>& x)
{
    return std::all_of(x.begin(), x.end(), [](float v) { return std::isfinite(v); });
}
} // namespace

TEST(ParamLimits, NonFiniteFieldsTakeTheirDefaultAndHugeOnesTheirLimit)
{
    for (const auto& field : floatFields())
    {
        vesk::StereoParams bad;
        // Read before the field is overwritten; a fresh struct per round keeps the other fields at
        // their defaults.
        const float def = field.at(bad);
        field.at(bad) = notANumber;
        auto out = vesk::limitedParams(bad);
        EXPECT_EQ(field.at(out), def) << field.name;

        field.at(bad) = 1.0e30f;
        out = vesk::limitedParams(bad);
        const float hi = field.at(out);
        field.at(bad) = -1.0e30f;
        out = vesk::limitedParams(bad);
        const float lo = field.at(out);
        // The limits are not spelled out here: lo and hi are whatever the huge values were cut to,
        // and the default has to lie between them.
        EXPECT_TRUE(std::isfinite(hi) && std::isfinite(lo) && lo < hi && lo <= def && def <= hi) << field.name;
    }

    // Mode and band type are whole-number choices and go to the nearest end: 7 becomes 2 and -3
    // becomes 0.
    vesk::StereoParams choices;
    choices.stereoMode = 7;
    choices.bands[0].type = -3;
    const auto limited = vesk::limitedParams(choices);
    EXPECT_EQ(limited.stereoMode, 2);
    EXPECT_EQ(limited.bands[0].type, 0);
}

TEST(ParamLimits, OneBlockOfAHostileValueNeverReachesTheOutput)
{
    const auto fields = floatFields();
    auto left = pinkNoise(16384, 3, 0.1f), right = pinkNoise(16384, 4, 0.1f);
    addSine(left, 3000.0, 0.3, rate);
    addSine(right, 700.0, 0.3, rate);

    for (int mode : { 0, 2 })
        for (const auto& field : fields)
            for (float value : hostileValues)
            {
                vesk::StereoEngine engine;
                auto p = normalParams();
                p.stereoMode = mode;
                engine.prepare(rate, tuningFor(1024), 2);
                engine.setParams(p);
                auto l = left, r = right;
                engine.process(l.data(), r.data(), 4096);

                auto bad = p;
                field.at(bad) = value;
                engine.setParams(bad);
                // Samples 4096 to 4607 run with the bad value; the 23 good blocks after them
                // reveal anything non-finite that stayed in the engine's state.
                engine.process(l.data() + 4096, r.data() + 4096, 512);

                engine.setParams(p);
                for (int i = 4608; i < 16384; i += 512)
                    engine.process(l.data() + i, r.data() + i, 512);

                ASSERT_TRUE(allFinite(l) && allFinite(r)) << field.name << " = " << value << " in mode " << mode;
            }
}

TEST(ParamLimits, AnUnusableSampleRateLeavesTheEngineInactive)
{
    // The last two are finite and positive, so a check for sign and finiteness alone would let
    // them pass.
    const double rates[] = { 0.0, -1.0, std::nan(""), HUGE_VAL, -HUGE_VAL, 1.0e-300, 1.0e300 };
    const auto input = pinkNoise(8192, 5, 0.2f);
    for (double bad : rates)
        for (bool preparedBefore : { false, true })
        {
            vesk::StereoEngine engine;
            // With an earlier good prepare, the bad one has to switch off an engine that was
            // already set up.
            if (preparedBefore)
                engine.prepare(rate, tuningFor(1024), 2);
            engine.setParams(normalParams());
            engine.prepare(bad, tuningFor(1024), 2);
            EXPECT_EQ(engine.engines[0].fftSize, 0) << bad;

            // Processing is in place, so an inactive engine shows as buffers that still hold the
            // input.
            auto l = input, r = input, mono = input;
            engine.process(l.data(), r.data(), (int) l.size());
            engine.process(mono.data(), nullptr, (int) mono.size());
            EXPECT_EQ(l, input) << bad;
            EXPECT_EQ(r, input) << bad;
            EXPECT_EQ(mono, input) << bad;

            // A usable rate afterwards brings it back.
            engine.prepare(rate, tuningFor(1024), 2);
            engine.process(l.data(), r.data(), (int) l.size());
            EXPECT_NE(l, input) << bad;
            EXPECT_TRUE(allFinite(l)) << bad;
        }
}
