#include "BuiltBundle.h"
#include "HostedEditor.h"
#include "PluginSession.h"
#include "Renderer.h"
#include "RunLoopUntil.h"
#include "ScopedEnvironment.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace
{
using kirne::host::PluginSession;

// The built VST3 and LV2 loaded through the framework's own hosting code, with
// a temporary HOME.
class RealHostingTest : public ::testing::TestWithParam<const char*>
{
protected:
    RealHostingTest() : bundle (kirne::test::builtBundle (format(), home.path())) {}

    static juce::String format() { return GetParam(); }

    std::unique_ptr<PluginSession> open (const juce::String& which)
    {
        juce::String error;
        auto session = PluginSession::open (which, bundle, error);
        EXPECT_NE (session, nullptr) << error;
        return session;
    }

    // Runs blocks and lets the message thread turn until the latency is as expected.
    static int latencyAfterRunning (juce::AudioProcessor& p, int expected)
    {
        kirne::test::runLoopUntil ([&p, expected] {
            kirne::host::settledLatency (p, 2, 512);
            return p.getLatencySamples() == expected;
        });
        return p.getLatencySamples();
    }

    static void runOneBlock (PluginSession& session)
    {
        session.settle();
        ASSERT_EQ (kirne::host::preparePlugin (session.processor(), 2, 48000.0, 512), "");
        kirne::host::settledLatency (session.processor(), 2, 512);
        session.processor().releaseResources();
        session.settle();
    }

    static juce::AudioBuffer<float> testSignal()
    {
        juce::AudioBuffer<float> buffer (2, 20000);
        juce::Random random (3);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, 0.1f * (random.nextFloat() - 0.5f) + 0.4f * std::sin (0.11f * (float) i));
        return buffer;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    kirne::test::TempHome home;
    juce::File bundle;
};

TEST_P (RealHostingTest, ShowsTheParametersInOrder)
{
    auto hosted = open (format());
    auto own = open ("inproc");
    ASSERT_TRUE (hosted && own);

    const auto& expected = own->processor().getParameters();
    const auto& actual = hosted->processor().getParameters();
    ASSERT_EQ (expected.size(), 35);

    if (format() == "vst3")
    {
        ASSERT_EQ (actual.size(), 35);
        for (int i = 0; i < actual.size(); ++i)
            EXPECT_EQ (actual[i]->getName (64), expected[i]->getName (64)) << i;
        return;
    }

    // JUCE's LV2 hosting sorts the parameters by URI and adds one for the plug-in's
    // enable port; the order is the one the bundle declares.
    EXPECT_EQ (actual.size(), 36);
    juce::StringArray declared;
    const auto ttl = bundle.getChildFile ("dsp.ttl").loadFileAsString();
    const auto writable = ttl.fromFirstOccurrenceOf ("patch:writable", false, false).upToFirstOccurrenceOf (";", false, false);
    for (const auto& token : juce::StringArray::fromTokens (writable, " ,\t\n", ""))
        if (token.startsWith ("plug:"))
            declared.add (token.substring (5));

    ASSERT_EQ (declared.size(), 35);
    for (int i = 0; i < 35; ++i)
    {
        const auto id = static_cast<juce::RangedAudioParameter*> (expected[i])->paramID;
        EXPECT_EQ (declared[i], id) << i;
        auto* p = dynamic_cast<juce::HostedAudioProcessorParameter*> (hosted->parameter (id));
        ASSERT_NE (p, nullptr) << id;
        EXPECT_TRUE (p->getParameterID().endsWith (":" + id)) << id;
        EXPECT_EQ (p->getName (64), expected[i]->getName (64));
    }
}

TEST_P (RealHostingTest, ReportsTheFftSizeOfTheQualityAsLatency)
{
    auto hosted = open (format());
    ASSERT_TRUE (hosted);
    auto& p = hosted->processor();
    ASSERT_EQ (kirne::host::preparePlugin (p, 2, 48000.0, 512), "");
    EXPECT_EQ (latencyAfterRunning (p, 2048), 2048);

    ASSERT_EQ (hosted->setParameter ("quality", "HIGH"), "");
    EXPECT_EQ (latencyAfterRunning (p, 4096), 4096);
    p.releaseResources();
}

TEST_P (RealHostingTest, RendersTheSameAudioAsTheProcessorInThisProcess)
{
    const auto input = testSignal();
    std::array<juce::AudioBuffer<float>, 2> outputs;
    const char* formats[] = { "inproc", GetParam() };

    for (int k = 0; k < 2; ++k)
    {
        auto session = open (formats[k]);
        ASSERT_TRUE (session);
        for (const auto& [id, value] : { std::pair { "depth", "0.9" }, { "sharpness", "0.7" }, { "mode", "HARD" } })
            ASSERT_EQ (session->setParameter (id, value), "");
        session->settle();
        ASSERT_EQ (kirne::host::preparePlugin (session->processor(), 2, 48000.0, 480), "");
        session->settle();
        kirne::host::renderPrepared (session->processor(), input, 480, outputs[(size_t) k]);
        session->processor().releaseResources();
    }

    ASSERT_EQ (outputs[1].getNumSamples(), input.getNumSamples());
    float difference = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < input.getNumSamples(); ++i)
            difference = std::max (difference, std::abs (outputs[0].getSample (ch, i) - outputs[1].getSample (ch, i)));
    EXPECT_LT (difference, 1e-6f);
    // The engines cut something, so the comparison is not of two copies of the input.
    EXPECT_GT (std::abs (outputs[0].getSample (0, 15000) - input.getSample (0, 15000)), 0.0f);
}

TEST_P (RealHostingTest, StateRoundTrips)
{
    const auto file = home.path().getChildFile ("state.plist");
    std::vector<float> saved;
    {
        auto hosted = open (format());
        ASSERT_TRUE (hosted);
        for (const auto& [id, value] : { std::pair { "depth", "0.77" }, { "low_protect", "120" }, { "b3_gain", "-6" },
                                         { "stereo", "M/S" } })
            ASSERT_EQ (hosted->setParameter (id, value), "");
        runOneBlock (*hosted); // an LV2 plug-in receives parameter changes while it runs
        ASSERT_EQ (hosted->saveState (file), "");
        for (auto* parameter : hosted->processor().getParameters())
            saved.push_back (parameter->getValue());
        EXPECT_NEAR (hosted->parameter ("depth")->getValue(), 0.77f, 1e-5f);
    }

    auto restored = open (format());
    ASSERT_TRUE (restored);
    ASSERT_EQ (restored->restoreState (file), "");
    runOneBlock (*restored);
    const auto& params = restored->processor().getParameters();
    ASSERT_EQ ((size_t) params.size(), saved.size());
    for (int i = 0; i < params.size(); ++i)
        EXPECT_NEAR (params[i]->getValue(), saved[(size_t) i], 1e-5f) << params[i]->getName (32);
    EXPECT_NEAR (restored->parameter ("depth")->getValue(), 0.77f, 1e-5f);
}

TEST_P (RealHostingTest, LoadsAFactoryPresetAsTheProcessorInThisProcessDoes)
{
    auto hosted = open (format());
    auto own = open ("inproc");
    ASSERT_TRUE (hosted && own);
    EXPECT_EQ (hosted->loadPreset ("BASS", "NO SUCH"), "unknown preset 'BASS/NO SUCH'");

    for (auto* session : { hosted.get(), own.get() })
    {
        ASSERT_EQ (session->loadPreset ("BASS", "BOX CUT"), "");
        runOneBlock (*session);
    }

    EXPECT_NE (own->parameter ("focus_low")->getValue(), own->parameter ("focus_low")->getDefaultValue());
    for (auto* p : own->processor().getParameters())
    {
        const auto id = static_cast<juce::RangedAudioParameter*> (p)->paramID;
        EXPECT_NEAR (hosted->parameter (id)->getValue(), p->getValue(), 1e-5f) << id;
    }
}

// Ten rounds of opening the plug-in's own editor in a window, its display on the
// OpenGL renderer it picks itself, resizing it and closing it as a host does. The
// VST3 wrapper applies the fixed ratio itself and the LV2 one goes through the
// editor's constrainer, so each may settle at its own size.
TEST_P (RealHostingTest, EditorOpensResizesAndClosesTenTimes)
{
    auto hosted = open (format());
    ASSERT_TRUE (hosted);
    auto& p = hosted->processor();
    for (int round = 0; round < 10; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        juce::DocumentWindow window ("KIRNE", juce::Colours::black, 0, true);
        window.setUsingNativeTitleBar (false);
        window.setContentNonOwned (editor.get(), true);
        window.setVisible (true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
        const int width = round % 2 == 0 ? 900 + 20 * round : 1280;
        editor->setSize (width, width * 560 / 1000 + 40);
        // JUCE's LV2 host keeps its own window at the size asked for and does not
        // pass it on to the plug-in's editor, which stays at its opening size.
        if (format() == "vst3")
        {
            const auto fits = [&editor] {
                return std::abs (editor->getWidth() * 560.0 / 1000.0 - editor->getHeight()) <= 2.0;
            };
            EXPECT_TRUE (kirne::test::runLoopUntil (fits)) << round << ": " << editor->getWidth() << " x "
                                                           << editor->getHeight();
        }
        else
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
        }
        EXPECT_TRUE (kirne::test::closeHostedEditor (std::move (editor))) << round;
    }
    runOneBlock (*hosted);

    // The editor's destructor ran inside the plug-in and remembered the last width.
    const auto stored = home.path().getChildFile (".config/Dravik/KIRNE/window.size").loadFileAsString().getIntValue();
    if (format() == "vst3")
    {
        EXPECT_GE (stored, 1200);
        EXPECT_LE (stored, 1280);
    }
    else
    {
        EXPECT_GE (stored, 750);
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, RealHostingTest, ::testing::Values ("vst3", "lv2"));

// The plug-in's window where the framework may not look HOME or the working
// folder up: it opens at the full editor's size, takes a new scale factor and
// closes. The host's own window here is bare, as its framework would read the
// same surroundings to draw a title. The LV2 UI is opened through its own
// descriptor in tests/lv2.
class UnsafeSurroundingsHosting : public RealHostingTest
{
};

TEST_P (UnsafeSurroundingsHosting, EditorOpensRescalesAndCloses)
{
    auto hosted = open (format());
    ASSERT_TRUE (hosted);
    auto& p = hosted->processor();
    const auto oddFolder = home.path().getFullPathName().toStdString() + "/" + std::string (8, '\x80');

    const struct
    {
        const char* what;
        std::optional<std::string> home;
        bool oddWorkingFolder;
    } cases[] {
        { "normal", std::nullopt, false },
        { "HOME not UTF-8", "/tmp/h" + std::string (11, '\x80'), false },
        { "working folder not UTF-8", std::nullopt, true },
    };
    juce::Rectangle<int> normalBounds;
    for (const auto& c : cases)
    {
        std::optional<kirne::test::ScopedVariable> variable;
        std::optional<kirne::test::ScopedWorkingFolder> folder;
        if (c.home.has_value())
            variable.emplace ("HOME", c.home);
        if (c.oddWorkingFolder)
            ASSERT_TRUE (folder.emplace (oddFolder).entered);

        std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr) << c.what;
        juce::Component window;
        window.addAndMakeVisible (*editor);
        window.setSize (editor->getWidth(), editor->getHeight());
        window.addToDesktop (0);
        window.setVisible (true);

        const auto opened = editor->getLocalBounds();
        if (normalBounds.isEmpty())
            normalBounds = opened;
        EXPECT_EQ (opened, normalBounds) << c.what;

        // A scale at which the window still fits the 1440 × 900 test display.
        editor->setScaleFactor (1.25f);
        const auto rescaled = [&editor, &opened] { return std::abs (editor->getWidth() - opened.getWidth() * 5 / 4) <= 2; };
        EXPECT_TRUE (kirne::test::runLoopUntil (rescaled)) << c.what << ": " << editor->getWidth();
        EXPECT_TRUE (kirne::test::closeHostedEditor (std::move (editor))) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, UnsafeSurroundingsHosting, ::testing::Values ("vst3"));
} // namespace
