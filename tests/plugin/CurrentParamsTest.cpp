/*
 * Sets plain parameter values and checks the engine parameters the processor derives from them. A
 * table of edge values sends one parameter at a time through currentParams, and each row names the
 * result field to read. The rule tests cover what a single row cannot show: two parameters that
 * limit each other, switches, and a quality value held in two places. The quality tests change
 * their values before prepare, because the engine choice and the latency are checked as its
 * results.
 */
#include "ProcessorFixture.h"

namespace
{
using kirne::test::ProcessorFixture;

struct MappingCase
{
    const char* id;
    float plain;
    float (*field) (const vesk::StereoParams&);
    float expected;
};

float focusLow (const vesk::StereoParams& p) { return p.focusLowHz; }
float focusHigh (const vesk::StereoParams& p) { return p.focusHighHz; }
float attackScale (const vesk::StereoParams& p) { return p.attackScale; }
float releaseScale (const vesk::StereoParams& p) { return p.releaseScale; }
float lowProtect (const vesk::StereoParams& p) { return p.lowProtectHz; }
float band3Gain (const vesk::StereoParams& p) { return p.bands[2].gainDb; }
float trim (const vesk::StereoParams& p) { return p.trimDb; }

class CurrentParamsTest : public ProcessorFixture, public ::testing::WithParamInterface<MappingCase>
{
};

TEST_P (CurrentParamsTest, MapsOneParameter)
{
    const auto& c = GetParam();
    setPlain (c.id, c.plain);
    // The tolerance is absolute up to 1 and relative above it: 8000 Hz may be off by 0.8, a scale
    // near 1 by only 0.0001. That is tight enough to notice if 40.005 / 40 = 1.000125 came through
    // instead of 1.
    EXPECT_NEAR (c.field (proc->currentParams (false)), c.expected, 1e-4f * std::max (1.0f, std::abs (c.expected))) << c.id << " = " << c.plain;
}

// Rows sit on both sides of a snapping point. An attack of 40.005 still gives exactly 1, while
// 40.02 / 40 gives 1.0005; a release of 440 / 220 gives 2. At the ends of the focus range and at
// the lowest low_protect the result is 0 rather than the frequency.
INSTANTIATE_TEST_SUITE_P (
    Edges, CurrentParamsTest,
    ::testing::Values (MappingCase { "focus_low", 20.0f, focusLow, 0.0f },
                       MappingCase { "focus_low", 20.015f, focusLow, 0.0f },
                       MappingCase { "focus_low", 150.0f, focusLow, 150.0f },
                       MappingCase { "focus_high", 20000.0f, focusHigh, 0.0f },
                       MappingCase { "focus_high", 19990.0f, focusHigh, 0.0f },
                       MappingCase { "focus_high", 8000.0f, focusHigh, 8000.0f },
                       MappingCase { "attack", 40.005f, attackScale, 1.0f },
                       MappingCase { "attack", 40.02f, attackScale, 1.0005f },
                       MappingCase { "attack", 200.0f, attackScale, 5.0f },
                       MappingCase { "release", 220.04f, releaseScale, 1.0f },
                       MappingCase { "release", 440.0f, releaseScale, 2.0f },
                       MappingCase { "low_protect", 40.0f, lowProtect, 0.0f },
                       MappingCase { "low_protect", 41.0f, lowProtect, 41.0f },
                       MappingCase { "b3_gain", 0.004f, band3Gain, 0.0f },
                       MappingCase { "b3_gain", -3.0f, band3Gain, -3.0f },
                       MappingCase { "trim", -0.004f, trim, 0.0f },
                       MappingCase { "trim", 6.0f, trim, 6.0f }));

using CurrentParamsRulesTest = ProcessorFixture;

TEST_F (CurrentParamsRulesTest, FocusHighIsRaisedToJustAboveFocusLow)
{
    setPlain ("focus_low", 1000.0f);
    setPlain ("focus_high", 500.0f);
    const auto p = proc->currentParams (false);
    EXPECT_NEAR (p.focusLowHz, 1000.0f, 0.01f);
    // The requested 500 Hz lies below the low edge, so the high edge moves up to 1100 Hz and the
    // low edge keeps its 1000 Hz.
    EXPECT_NEAR (p.focusHighHz, 1100.0f, 0.05f);
}

TEST_F (CurrentParamsRulesTest, ChoicesAndSwitchesComeThrough)
{
    setPlain ("mode", 1.0f);
    setPlain ("stereo", 2.0f);
    setPlain ("delta", 1.0f);
    setPlain ("b5_type", 0.0f);
    auto p = proc->currentParams (false);
    EXPECT_TRUE (p.hardMode);
    EXPECT_EQ (p.stereoMode, 2);
    EXPECT_TRUE (p.delta);
    EXPECT_EQ (p.bands[4].type, 0);
    EXPECT_EQ (p.bands[0].type, 1);
    EXPECT_FALSE (p.bypass);
    // The argument alone is enough to bypass, with the parameter still off; below, the parameter
    // alone is enough too.
    EXPECT_TRUE (proc->currentParams (true).bypass);

    setPlain ("bypass", 1.0f);
    EXPECT_TRUE (proc->currentParams (false).bypass);
}

TEST_F (CurrentParamsRulesTest, QualityRawValueIsRoundedAndClamped)
{
    struct Case
    {
        float raw;
        int engine;
    };
    // Raw values a host could leave between the choices.
    for (const auto& c : { Case { 1.49f, 1 }, Case { 1.5f, 2 }, Case { 0.49f, 0 }, Case { 7.0f, 2 }, Case { -3.0f, 0 } })
    {
        // Writing the raw value directly leaves the parameter object at its default, so the engine
        // and the latency can be told apart: 1.5 rounds up to engine 2, and 7 is clamped to 2.
        proc->rawParams[reso::param::quality]->store (c.raw);
        prepare();
        EXPECT_EQ (proc->activeEngine, c.engine) << c.raw;
        // The reported latency is the parameter's own value, which is still NORMAL.
        EXPECT_EQ (proc->getLatencySamples(), reso::qualityFft[1]) << c.raw;
    }
}

TEST_F (CurrentParamsRulesTest, PreparedLatencyIsTheQualityParameterValueAsInTheLatencyUpdate)
{
    struct Case
    {
        int parameter;
        float raw;
    };
    // The parameter state copies a change into the raw value only after this
    // processor heard of it: a prepare in between sees them disagree.
    for (const auto& c : { Case { 2, 1.0f }, Case { 0, 1.0f }, Case { 1, 2.0f } })
    {
        auto& quality = param ("quality");
        quality.setValue (quality.convertTo0to1 ((float) c.parameter)); // tells no listener
        proc->rawParams[reso::param::quality]->store (c.raw);
        prepare();
        EXPECT_EQ (proc->getLatencySamples(), reso::qualityFft[c.parameter]) << c.parameter;
        EXPECT_EQ (proc->reportedLatency.load(), reso::qualityFft[c.parameter]) << c.parameter;
    }
}
} // namespace
