#include "BuiltBundle.h"
#include "HostedAudio.h"
#include "HostedEditor.h"
#include "PluginSession.h"
#include "Renderer.h"
#include "SanitizerBuild.h"
#include "RunLoopUntil.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <random>

namespace
{
using kirne::host::PluginSession;

// Several instances of the built VST3 and LV2 in one process, as a host runs
// them: audio through all of them on a thread of its own, their editors open
// at once in windows on the screen, rescaled by the host, and closed in a
// random order, each window deleted before its editor, as hosts built on the
// framework do. One instance is deleted and loaded again while the others'
// editors stay open.
class ManyHostedEditors : public ::testing::Test
{
protected:
    static constexpr int block = 512;

    struct Slot
    {
        juce::String format;
        std::mutex lock; // the audio thread's hold on the instance
        std::unique_ptr<PluginSession> session;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        std::unique_ptr<juce::DocumentWindow> window;
        juce::Rectangle<int> opened;
    };

    ManyHostedEditors()
    {
        for (size_t i = 0; i < slots.size(); ++i)
        {
            slots[i].format = i % 2 == 0 ? "vst3" : "lv2";
            load (slots[i]);
        }
        audio = std::make_unique<kirne::test::HostedAudio> (block, [this] (const auto& signal, auto& midi) { play (signal, midi); });
    }

    ~ManyHostedEditors() override
    {
        for (auto& s : slots)
            close (s);
        audio.reset();
        for (auto& s : slots)
            unload (s);
    }

    void load (Slot& s)
    {
        juce::String error;
        auto session = PluginSession::open (s.format, kirne::test::builtBundle (s.format, home.path()), error);
        ASSERT_NE (session, nullptr) << error;
        ASSERT_EQ (kirne::host::preparePlugin (session->processor(), 2, 48000.0, block), "");
        const std::lock_guard<std::mutex> guard (s.lock);
        s.session = std::move (session);
    }

    static void unload (Slot& s)
    {
        std::unique_ptr<PluginSession> gone;
        {
            const std::lock_guard<std::mutex> guard (s.lock);
            gone = std::move (s.session);
        }
        if (gone != nullptr)
            gone->processor().releaseResources();
    }

    // The same block through every instance.
    void play (const juce::AudioBuffer<float>& signal, juce::MidiBuffer& midi)
    {
        for (auto& s : slots)
        {
            scratch.makeCopyOf (signal, true);
            const std::lock_guard<std::mutex> guard (s.lock);
            if (s.session != nullptr)
                s.session->processor().processBlock (scratch, midi);
        }
    }

    static void open (Slot& s)
    {
        s.editor.reset (s.session->processor().createEditorIfNeeded());
        ASSERT_NE (s.editor, nullptr) << s.format;
        s.window = std::make_unique<juce::DocumentWindow> ("KIRNE", juce::Colours::black, 0, true);
        s.window->setUsingNativeTitleBar (false);
        s.window->setContentNonOwned (s.editor.get(), true);
        s.window->setVisible (true);
        s.opened = s.editor->getLocalBounds();
    }

    static void close (Slot& s)
    {
        s.window.reset();
        if (s.editor != nullptr)
            s.editor->getAudioProcessor()->editorBeingDeleted (s.editor.get());
        s.editor.reset();
    }

    void openAll()
    {
        for (auto& s : slots)
            open (s);
        for (auto& s : slots)
            ASSERT_TRUE (kirne::test::runLoopUntil ([&s] { return s.editor != nullptr && s.editor->isShowing(); }))
                << s.format;
    }

    // The VST3 view takes the host's scale and sizes the editor by it; JUCE's LV2
    // hosting keeps its window as it is, so only the call is made there. Under
    // AddressSanitizer on a busy machine the displays fall back to software,
    // which paints a rescaled editor for minutes, so not there.
    void rescaleAll()
    {
        if (kirne::test::sanitizerBuild)
            return;
        for (const float scale : { 1.5f, 2.0f, 1.0f })
        {
            for (auto& s : slots)
                s.editor->setScaleFactor (scale);
            for (auto& s : slots)
                if (s.format == "vst3")
                {
                    const int wanted = juce::roundToInt (s.opened.getWidth() * scale);
                    EXPECT_TRUE (kirne::test::runLoopUntil (
                        [&s, wanted] { return std::abs (s.editor->getWidth() - wanted) <= 2; }))
                        << scale << ": " << s.editor->getWidth() << " for " << wanted;
                }
        }
    }

    kirne::test::TempHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    // Fewer under AddressSanitizer, where every display that falls back paints slowly.
    std::array<Slot, kirne::test::sanitizerBuild ? 2 : 6> slots;
    juce::AudioBuffer<float> scratch { 2, block }; // the audio thread's
    std::unique_ptr<kirne::test::HostedAudio> audio;
};

TEST_F (ManyHostedEditors, OpenRescaleAndCloseInAnyOrderWhileAudioRuns)
{
    std::mt19937 random (3);
    std::array<size_t, std::tuple_size_v<decltype (slots)>> order {};
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;

    for (int round = 0; round < (kirne::test::sanitizerBuild ? 1 : 8); ++round)
    {
        openAll();
        rescaleAll();
        // As a host's windows have settled by the time a person closes one. The
        // framework's embedding answers each resize of the plug-in's window with a
        // call that holds a pointer to itself, and one still queued when the window
        // is deleted runs on freed memory, for any plug-in.
        ASSERT_TRUE (kirne::test::settleHostedWindows());
        std::shuffle (order.begin(), order.end(), random);
        for (size_t k = 0; k < order.size(); ++k)
        {
            auto& s = slots[order[k]];
            close (s);
            // Halfway through, one instance goes and comes back while other editors are open.
            if (k == order.size() / 2)
            {
                unload (s);
                load (s);
            }
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }
    }
}
} // namespace
