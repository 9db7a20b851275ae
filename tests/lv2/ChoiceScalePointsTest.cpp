/*
 * Loads the built LV2 bundle in a small host and checks that its enumerated parameters offer the
 * right choices and that each choice takes effect. One table lists the expected ids, labels and
 * latencies. A first test compares its ids with those the bundle declares, and the parameterised
 * tests then run once for each row. They send a scale point's value, run audio blocks and read the
 * choice back from the saved state and, where listed, from the latency port.
 */
#include "Lv2Host.h"
#include "TempHome.h"
#include "UiBinary.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace
{
using kirne::test::Lv2Host;
using kirne::test::savedValue;

struct Choice
{
    std::string id;
    std::vector<std::string> labels;
    std::vector<int> latencies; // the latency each choice reports; empty where the latency does not follow it
};

// GoogleTest finds this through the argument's namespace and uses it to name a row in its
// messages.
void PrintTo (const Choice& choice, std::ostream* os) { *os << choice.id; }

const std::vector<Choice>& choiceParameters()
{
    static const std::vector<Choice> table = []
    {
        std::vector<Choice> rows {
            { "quality", { "LOW LAT", "NORMAL", "HIGH" }, { 1024, 2048, 4096 } },
            { "stereo", { "L/R", "LINK", "M/S" }, {} },
            { "mode", { "SOFT", "HARD" }, {} },
        };
        // Adds b1_type to b5_type, which share one set of labels.
        for (int band = 1; band <= 5; ++band)
            rows.push_back ({ "b" + std::to_string (band) + "_type", { "BELL", "LOW SHELF", "HIGH SHELF" }, {} });
        return rows;
    }();
    return table;
}

// A parameter's URI is the plug-in's followed by ":" and the parameter's id.
std::string idOf (const std::string& uri) { return uri.substr (uri.rfind (':') + 1); }

// The plug-in changes its latency on its own message thread; blocks run until the
// latency port shows the expected value or 20 seconds have passed.
int settledLatency (Lv2Host& host, int expected)
{
    // The new latency comes round through the plug-in's message thread, which a
    // loaded sanitizer run can hold up for seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (20);
    while (host.latency() != expected && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
        host.runBlocks (1);
    }
    // Returns the latency as it stands even after a timeout, so the caller's comparison reports
    // the value that was reached.
    return host.latency();
}

class Lv2Bundle : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ (host.loadError(), ""); }

    // Declared before the host, so the temporary home is in place before the bundle is loaded and
    // goes away after it.
    kirne::test::TempHome home;
    Lv2Host host { KIRNE_LV2_BUNDLE, KIRNE_LV2_URI };
};

TEST_F (Lv2Bundle, EveryChoiceParameterItDeclaresIsInTheTable)
{
    std::vector<std::string> declared, listed;
    // Toggles are enumerated by the host as well, but have no row in the table and are left out.
    for (const auto& parameter : host.enumeratedParameters())
        if (! parameter.toggled)
            declared.push_back (idOf (parameter.uri));
    for (const auto& choice : choiceParameters())
        listed.push_back (choice.id);
    // Sorted because the order of declaration does not matter; a missing, extra or repeated id
    // still makes the lists differ.
    std::sort (declared.begin(), declared.end());
    std::sort (listed.begin(), listed.end());
    EXPECT_EQ (declared, listed);
}

TEST_F (Lv2Bundle, NamesTheMakersSiteAndNoMailbox)
{
    EXPECT_EQ (host.makerHomepage(), KIRNE_MAKER_SITE);
    EXPECT_EQ (host.makerMailbox(), "");
}

class Lv2ChoiceTest : public Lv2Bundle, public ::testing::WithParamInterface<Choice>
{
protected:
    Lv2Host::Parameter declared()
    {
        for (auto& parameter : host.enumeratedParameters())
            if (idOf (parameter.uri) == GetParam().id)
                return parameter;
        // The empty parameter returned next has no points, so the callers stop at their size check
        // before they index any.
        ADD_FAILURE() << GetParam().id << " is not declared as an enumeration";
        return {};
    }
};

TEST_P (Lv2ChoiceTest, ScalePointsAreThePlainValuesOfTheChoices)
{
    const auto& labels = GetParam().labels;
    const auto parameter = declared();
    EXPECT_EQ (parameter.minimum, 0.0f);
    // Values count from 0, so three labels give a maximum of 2.
    EXPECT_EQ (parameter.maximum, (float) labels.size() - 1.0f);
    ASSERT_EQ (parameter.points.size(), labels.size());
    for (size_t i = 0; i < labels.size(); ++i)
    {
        EXPECT_EQ (parameter.points[i].label, labels[i]) << i;
        EXPECT_EQ (parameter.points[i].value, (float) i) << labels[i];
    }
}

TEST_P (Lv2ChoiceTest, EveryScalePointSelectsItsChoice)
{
    const auto& [id, labels, latencies] = GetParam();
    const auto parameter = declared();
    ASSERT_EQ (parameter.points.size(), labels.size());
    ASSERT_EQ (host.instantiate (48000.0), "");
    host.runBlocks (2);

    // Visited from the point after the default, so that every value sent changes the choice.
    const auto& points = parameter.points;
    const auto atDefault = std::find_if (points.begin(), points.end(),
                                         [&] (const auto& point) { return point.value == parameter.defaultValue; });
    const auto start = (size_t) std::max<std::ptrdiff_t> (0, atDefault - points.begin());

    for (size_t k = 1; k <= points.size(); ++k)
    {
        // Wraps round the end: with the default at index 1 of three points the order is 2, 0, 1,
        // and the default comes last.
        const auto& point = points[(start + k) % points.size()];
        const auto named = std::find (labels.begin(), labels.end(), point.label);
        ASSERT_NE (named, labels.end()) << point.label;
        // The expected index comes from the label's place in the table, not from the point's
        // value, so a label paired with the wrong value is caught.
        const auto choice = named - labels.begin();

        host.setParameter (parameter.uri, point.value);
        host.runBlocks (4);
        EXPECT_EQ (savedValue (host, id), (double) choice) << point.label << " sent as " << point.value;
        if (! latencies.empty())
        {
            EXPECT_EQ (settledLatency (host, latencies[(size_t) choice]), latencies[(size_t) choice])
                << point.label << " sent as " << point.value;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (AllChoices, Lv2ChoiceTest, ::testing::ValuesIn (choiceParameters()),
                          [] (const auto& row) { return row.param.id; });
} // namespace
