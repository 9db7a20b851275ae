/*
 * Pins down the parameter layout that hosts and saved sessions rely on: order, IDs, names, version
 * hints, ranges, defaults, curves and texts. The layout tests each build a LayoutHolder, so the
 * parameters are seen as a host sees them, without any audio processing. The text functions are
 * checked twice, through the parameters and by direct calls from tables of cases. Nothing is
 * shared between tests, so a deliberate change to a parameter means changing the tables here.
 */
#include "LayoutHolder.h"
#include "ParameterTexts.h"
#include "Parameters.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using kirne::test::LayoutHolder;

// min, max and def are in plain units, not normalised. The two texts are bare pointers, so the
// strings behind them must outlive the table.
struct Expected
{
    const char* id;
    const char* name;
    int version;
    float min, max, def;
};

juce::RangedAudioParameter* ranged (juce::AudioProcessorParameter* p)
{
    return dynamic_cast<juce::RangedAudioParameter*> (p);
}
} // namespace

TEST (ParameterLayout, OrderIdentifiersNamesRangesDefaultsAndVersions)
{
    LayoutHolder holder;
    const auto& params = holder.getParameters();
    // Fatal on a mismatch, as the loop below indexes all 35: 14 listed singly, 5 bands of 4, and
    // low_protect.
    ASSERT_EQ (params.size(), 35);

    std::vector<Expected> expected {
        { "depth", "Depth", 1, 0, 1, 0.31f },
        { "sharpness", "Sharpness", 1, 0, 1, 0.5f },
        { "selectivity", "Selectivity", 1, 0, 1, 0.5f },
        { "focus_low", "Focus Low", 1, 20, 20000, 20 },
        { "focus_high", "Focus High", 1, 20, 20000, 20000 },
        { "mix", "Mix", 1, 0, 1, 1 },
        { "delta", "Delta", 1, 0, 1, 0 },
        { "bypass", "Bypass", 1, 0, 1, 0 },
        { "attack", "Attack", 2, 5, 200, 40 },
        { "release", "Release", 2, 40, 1000, 220 },
        { "mode", "Mode", 2, 0, 1, 0 },
        { "stereo", "Stereo", 2, 0, 2, 0 },
        { "quality", "Quality", 2, 0, 2, 1 },
        { "trim", "Trim", 2, -12, 12, 0 },
    };
    // Indices into the type choices: a low shelf, three bells and a high shelf.
    const int types[] = { 1, 0, 0, 0, 2 };
    const float freqs[] = { 63, 250, 1000, 4000, 11000 };
    const float qs[] = { 0.71f, 1, 1, 1, 0.71f };
    // Both lists are filled completely before c_str is taken from them. Growing a vector moves its
    // strings, and a pointer into a short string would then dangle.
    std::vector<std::string> ids, names;
    for (int b = 0; b < 5; ++b)
    {
        const auto n = std::to_string (b + 1);
        for (auto* s : { "type", "freq", "gain", "q" })
            ids.push_back ("b" + n + "_" + s);
        for (auto* s : { "Type", "Freq", "Gain", "Q" })
            names.push_back ("Band " + n + " " + s);
    }
    for (int b = 0; b < 5; ++b)
    {
        // Item k of band b sits at b * 4 + k, so the frequency of the third band is at 2 * 4 + 1 =
        // 9.
        expected.push_back ({ ids[(size_t) b * 4].c_str(), names[(size_t) b * 4].c_str(), 2, 0, 2, (float) types[b] });
        expected.push_back ({ ids[(size_t) b * 4 + 1].c_str(), names[(size_t) b * 4 + 1].c_str(), 2, 20, 20000, freqs[b] });
        expected.push_back ({ ids[(size_t) b * 4 + 2].c_str(), names[(size_t) b * 4 + 2].c_str(), 2, -12, 12, 0 });
        expected.push_back ({ ids[(size_t) b * 4 + 3].c_str(), names[(size_t) b * 4 + 3].c_str(), 2, 0.3f, 8, qs[b] });
    }
    // The list runs by version hint, 1 then 2 then 3, so parameters with a higher hint follow the
    // older ones.
    expected.push_back ({ "low_protect", "Low Protect", 3, 40, 250, 250 });
    ASSERT_EQ (expected.size(), 35u);

    for (int i = 0; i < 35; ++i)
    {
        const auto& e = expected[(size_t) i];
        SCOPED_TRACE (e.id);
        auto* p = ranged (params[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), e.id);
        EXPECT_EQ (p->getName (100), e.name);
        EXPECT_EQ (p->getVersionHint(), e.version);
        const auto& range = p->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, e.min);
        EXPECT_FLOAT_EQ (range.end, e.max);
        // Float parameters are continuous; switches and choices move in steps of 1.
        EXPECT_EQ (range.interval, dynamic_cast<juce::AudioParameterFloat*> (p) != nullptr ? 0.0f : 1.0f);
        EXPECT_FALSE (range.symmetricSkew);
        // Part relative, part fixed: a default of 20000 may be off by about 0.02, a default of 0
        // by 0.0001.
        EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), e.def, std::abs (e.def) * 1e-6f + 1e-4f);
        EXPECT_TRUE (p->isAutomatable());
        // The unit is already part of the value text, as in "40 ms", so a label could make a host
        // show it twice.
        EXPECT_TRUE (p->getLabel().isEmpty());
    }
}

TEST (ParameterLayout, ChoicesUseTheirNames)
{
    LayoutHolder holder;
    auto choices = [&] (const char* id) {
        // Needs the ID of a choice parameter, because the result of the cast is used at once.
        return dynamic_cast<juce::AudioParameterChoice*> (holder.tree.getParameter (id))->choices;
    };
    EXPECT_EQ (choices ("mode"), juce::StringArray ({ "SOFT", "HARD" }));
    EXPECT_EQ (choices ("stereo"), juce::StringArray ({ "L/R", "LINK", "M/S" }));
    EXPECT_EQ (choices ("quality"), juce::StringArray ({ "LOW LAT", "NORMAL", "HIGH" }));
    EXPECT_EQ (choices ("b3_type"), juce::StringArray ({ "BELL", "LOW SHELF", "HIGH SHELF" }));
}

TEST (ParameterLayout, NormalisedHalfGivesTheCentreValues)
{
    LayoutHolder holder;
    // The middle of the control is not the middle of the range. Attack gives 31.6, the square root
    // of 5 * 200, and release 200, that of 40 * 1000; the focus limits are set to 1000, where the
    // root would be 632.
    const std::pair<const char*, float> centres[] = {
        { "focus_low", 1000 }, { "focus_high", 1000 }, { "attack", 31.6f }, { "release", 200 },
        { "low_protect", 100 }, { "depth", 0.5f },     { "trim", 0 },       { "b2_gain", 0 },
    };
    for (const auto& [id, centre] : centres)
        EXPECT_NEAR (holder.tree.getParameter (id)->convertFrom0to1 (0.5f), centre, centre * 1e-3f + 1e-4f) << id;
    for (int b = 0; b < 5; ++b)
    {
        EXPECT_NEAR (holder.tree.getParameter (reso::bandId (b, "freq"))->convertFrom0to1 (0.5f), 1000, 1);
        EXPECT_NEAR (holder.tree.getParameter (reso::bandId (b, "q"))->convertFrom0to1 (0.5f), 1.5f, 1e-3f);
    }
}

TEST (ParameterLayout, HostTextsGoThroughTheTextFunctions)
{
    LayoutHolder holder;
    auto text = [&] (const char* id, float plain) {
        // getText takes a normalised value, so the plain one is converted first.
        auto* p = holder.tree.getParameter (id);
        return p->getText (p->convertTo0to1 (plain), 100);
    };
    EXPECT_EQ (text ("depth", 0.31f), "31 %");
    EXPECT_EQ (text ("focus_high", 11000), "11.0 kHz");
    EXPECT_EQ (text ("attack", 40), "40 ms");
    EXPECT_EQ (text ("trim", 3), "+3.0 dB");
    EXPECT_EQ (text ("b1_q", 0.71f), "0.71");
    // The bottom of the range, 40, stands for off.
    EXPECT_EQ (text ("low_protect", 40), "Off");
    EXPECT_EQ (text ("mode", 1), "HARD");

    auto* lowProtect = holder.tree.getParameter ("low_protect");
    EXPECT_NEAR (lowProtect->convertFrom0to1 (lowProtect->getValueForText ("120 Hz")), 120, 1e-3f);
    auto* focus = holder.tree.getParameter ("focus_low");
    EXPECT_NEAR (focus->convertFrom0to1 (focus->getValueForText ("1.5 kHz")), 1500, 0.1f);
}

TEST (ParameterIds, BandIdsAndSoundParameters)
{
    EXPECT_EQ (reso::bandId (0, "type"), "b1_type");
    EXPECT_EQ (reso::bandId (4, "q"), "b5_q");

    const auto& ids = reso::soundParamIds();
    // The 35 parameters less the five ruled out below.
    ASSERT_EQ (ids.size(), 30u);
    const char* head[] = { "depth", "sharpness", "selectivity", "attack", "release", "mode", "mix", "focus_low", "focus_high", "b1_type" };
    for (size_t i = 0; i < std::size (head); ++i)
        EXPECT_EQ (ids[i], head[i]);
    EXPECT_EQ (ids[28], "b5_q");
    EXPECT_EQ (ids[29], "low_protect");
    for (auto* never : { "delta", "bypass", "stereo", "quality", "trim" })
        EXPECT_EQ (std::find (ids.begin(), ids.end(), never), ids.end()) << never;
    // The same vector is returned each time, so iterators from two calls may be compared, as in
    // the find above.
    EXPECT_EQ (&ids, &reso::soundParamIds());
}

TEST (ParameterTexts, ValueToText)
{
    using Fn = juce::String (*) (float, int);
    // The unit and decimals are chosen before rounding: 999.6 stays in Hz as "1000 Hz", and 9999
    // keeps two decimals as "10.00 kHz" while 10000 has one. 12.5 percent rounds to the even 12. A
    // gain that rounds to zero, such as 0.04, gets no plus sign.
    const std::tuple<Fn, float, const char*> cases[] = {
        { reso::percentText, 0.31f, "31 %" },    { reso::percentText, 0.0f, "0 %" },
        { reso::percentText, 0.125f, "12 %" },   { reso::hzText, 250, "250 Hz" },
        { reso::hzText, 1000, "1.00 kHz" },      { reso::hzText, 4000, "4.00 kHz" },
        { reso::hzText, 11000, "11.0 kHz" },     { reso::hzText, 999.6f, "1000 Hz" },
        { reso::hzText, 9999, "10.00 kHz" },     { reso::hzText, 10000, "10.0 kHz" },
        { reso::msText, 5, "5.0 ms" },           { reso::msText, 40, "40 ms" },
        { reso::msText, 220, "220 ms" },         { reso::msText, 31.6f, "31.6 ms" },
        { reso::dbText, 3, "+3.0 dB" },          { reso::dbText, 0.04f, "0.0 dB" },
        { reso::dbText, 0.05f, "+0.1 dB" },      { reso::dbText, -6, "-6.0 dB" },
        { reso::qText, 0.71f, "0.71" },          { reso::qText, 8, "8.00" },
        { reso::lowProtectText, 40, "Off" },     { reso::lowProtectText, 40.5f, "Off" },
        { reso::lowProtectText, 41, "41 Hz" },   { reso::lowProtectText, 250, "250 Hz" },
    };
    // The second argument is the length limit of JUCE's text callbacks; these functions give the
    // whole text even for 0.
    for (const auto& [fn, value, text] : cases)
        EXPECT_EQ (fn (value, 0), text) << value;
}

TEST (ParameterTexts, TextToValue)
{
    using Fn = float (*) (const juce::String&);
    // Percent text is divided by 100 and capped at 1, and a minus sign is ignored: "-20" gives
    // 0.2. A k in either case multiplies by 1000. For low protect, text that starts with "off"
    // after any spaces means 40, and numbers are held to 40 to 250.
    const std::tuple<Fn, const char*, float> cases[] = {
        { reso::percentValue, "31 %", 0.31f },     { reso::percentValue, "250", 1 },
        { reso::percentValue, "-20", 0.2f },       { reso::percentValue, "abc", 0 },
        { reso::hzValue, "1.5 kHz", 1500 },        { reso::hzValue, "2k", 2000 },
        { reso::hzValue, "250 Hz", 250 },          { reso::hzValue, "3 KHZ", 3000 },
        { reso::plainValue, "+3.0 dB", 3 },        { reso::plainValue, "-6 dB", -6 },
        { reso::plainValue, "220 ms", 220 },       { reso::lowProtectValue, "OFF", 40 },
        { reso::lowProtectValue, "  offset", 40 }, { reso::lowProtectValue, "120 Hz", 120 },
        { reso::lowProtectValue, "20", 40 },       { reso::lowProtectValue, "", 40 },
        { reso::lowProtectValue, "900", 250 },
    };
    for (const auto& [fn, text, value] : cases)
        EXPECT_NEAR (fn (text), value, 1e-4f) << text;
}
