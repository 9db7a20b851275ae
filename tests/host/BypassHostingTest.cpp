#include "BuiltBundle.h"
#include "PluginSession.h"
#include "Renderer.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using kirne::host::PluginSession;

constexpr int block = 512;
constexpr int blocks = 100;

// Noise over a ringing tone, which the engines lower when nothing bypasses them.
juce::AudioBuffer<float> testSignal()
{
    juce::AudioBuffer<float> buffer (2, block * blocks);
    juce::Random random (5);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, 0.1f * (random.nextFloat() - 0.5f) + 0.4f * std::sin (0.11f * (float) i));
    return buffer;
}

float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float largest = 0.0f;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            largest = std::max (largest, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
    return largest;
}

enum class Bypass
{
    none,
    parameter, // the plug-in's own "bypass", as its editor, automation or a state sets it
    host,      // the host's bypass: the parameter the plug-in hands it, or an LV2 host's enabled port
};

struct Row
{
    const char* what;
    Bypass bypass;
};

void PrintTo (const Row& row, std::ostream* os) { *os << row.what; }

// The plug-in in this process and the built VST3 and LV2 through the framework's
// hosting, each rendering a hundred blocks with one kind of bypass on. A bypassed
// plug-in gives the input back delayed by its latency, and the plug-in's own
// switch stays where the user put it, whatever the host's port says.
class BypassHosting : public ::testing::TestWithParam<std::tuple<const char*, Row>>
{
protected:
    static juce::String format() { return std::get<0> (GetParam()); }
    static Row row() { return std::get<1> (GetParam()); }

    kirne::test::TempHome home;
    juce::ScopedJuceInitialiser_GUI juce;
};

TEST_P (BypassHosting, RendersTheInputUntouchedExactlyWhileBypassed)
{
    juce::String error;
    auto session = PluginSession::open (format(), kirne::test::builtBundle (format(), home.path()), error);
    ASSERT_NE (session, nullptr) << error;
    auto& p = session->processor();
    ASSERT_EQ (session->setParameter ("depth", "0.9"), "");
    session->settle();
    ASSERT_EQ (kirne::host::preparePlugin (p, 2, 48000.0, block), "");

    // Switched while the plug-in plays, as a user or the host does.
    if (row().bypass == Bypass::parameter)
    {
        ASSERT_EQ (session->setParameter ("bypass", "1"), "");
    }
    if (row().bypass == Bypass::host)
    {
        // JUCE's LV2 hosting gives the plug-in's enabled port as the bypass.
        auto* hostBypass = p.getBypassParameter();
        ASSERT_NE (hostBypass, nullptr);
        hostBypass->setValueNotifyingHost (1.0f);
    }
    session->settle();
    // The first block carries the changes to a hosted plug-in and its latency
    // back; the engines then glide into or out of bypass over about a quarter of a second.
    for (int i = 0; i < 40; ++i)
        kirne::host::settledLatency (p, 2, block);

    const auto input = testSignal();
    juce::AudioBuffer<float> output;
    kirne::host::renderPrepared (p, input, block, output);
    p.releaseResources();
    session->settle();

    ASSERT_EQ (output.getNumSamples(), input.getNumSamples());
    const float difference = largestDifference (input, output);
    if (row().bypass == Bypass::none)
    {
        EXPECT_GT (difference, 0.01f) << "nothing was lowered";
    }
    else
    {
        EXPECT_LT (difference, 1e-5f) << "the bypassed plug-in changed its input";
    }

    if (row().bypass == Bypass::parameter)
    {
        EXPECT_EQ (session->parameter ("bypass")->getValue(), 1.0f) << "the plug-in's bypass was turned off";
    }
}

const Row rows[] {
    { "nothing", Bypass::none },
    { "parameter", Bypass::parameter },
    { "host", Bypass::host },
};

INSTANTIATE_TEST_SUITE_P (Formats, BypassHosting,
                          ::testing::Combine (::testing::Values ("inproc", "vst3", "lv2"), ::testing::ValuesIn (rows)),
                          [] (const auto& row) {
                              return std::string (std::get<0> (row.param)) + "_" + std::get<1> (row.param).what;
                          });
} // namespace
