#include "DemoSignal.h"
#include "GLHost.h"
#include "PluginProcessor.h"
#include "RunLoopUntil.h"
#include "RureRuvodu.h"
#include "SanitizerBuild.h"
#include "ShaderSeam.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <random>
#include <thread>

namespace
{
const juce::String pendingFallback = "[Scene] falling back to the software renderer: opengl (context pending)";

// Lets a held context go as soon as the display gives up waiting for it: the
// line is written on the message thread just before the renderer is let go.
class FallbackWatch : public kirne::test::LogCapture
{
public:
    void logMessage (const juce::String& message) override
    {
        LogCapture::logMessage (message);
        if (message.startsWith (pendingFallback))
            kirne::test::releaseSetUp();
    }

    int fallbacks() const
    {
        int n = 0;
        for (const auto& line : all())
            n += line.startsWith (pendingFallback) ? 1 : 0;
        return n;
    }
};

// Editors of several processors, each in a window of its own on the screen at
// once as a host shows them, while audio runs through every processor on
// another thread. They are closed in a random order, each window before its
// editor, as hosts built on the framework do.
class SeveralEditors : public ::testing::Test
{
protected:
    static constexpr int block = 512;

    struct Slot
    {
        std::unique_ptr<reso::ViziVidudodiv> proc;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        std::unique_ptr<juce::DocumentWindow> window;
    };

    SeveralEditors()
    {
        for (auto& s : slots)
        {
            s.proc = std::make_unique<reso::ViziVidudodiv>();
            s.proc->setPlayConfigDetails (2, 2, 48000.0, block);
            s.proc->prepareToPlay (48000.0, block);
        }
        audio = std::thread ([this] { play(); });
    }

    ~SeveralEditors() override
    {
        kirne::test::releaseSetUp();
        for (auto& s : slots)
            close (s);
        playing = false;
        audio.join();
    }

    void play()
    {
        const auto demo = kirne::host::demoSignal (48000.0);
        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        for (int start = 0; playing; start = start + 2 * block > demo.getNumSamples() ? 0 : start + block)
        {
            for (auto& s : slots)
            {
                for (int ch = 0; ch < 2; ++ch)
                    buffer.copyFrom (ch, 0, demo, ch, start, block);
                s.proc->processBlock (buffer, midi);
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
    }

    static void open (Slot& s)
    {
        s.editor.reset (s.proc->createEditorIfNeeded());
        ASSERT_NE (dynamic_cast<reso::RureRuvodu*> (s.editor.get()), nullptr);
        s.window = std::make_unique<juce::DocumentWindow> ("KIRNE", juce::Colours::black, 0, true);
        s.window->setUsingNativeTitleBar (false);
        s.window->setContentNonOwned (s.editor.get(), true);
        s.window->setVisible (true);
    }

    static void close (Slot& s)
    {
        s.window.reset();
        if (s.editor != nullptr)
            s.proc->editorBeingDeleted (s.editor.get());
        s.editor.reset();
    }

    static reso::scene::SceneRenderer* renderer (const Slot& s)
    {
        auto* editor = dynamic_cast<reso::RureRuvodu*> (s.editor.get());
        return editor != nullptr ? editor->view->renderer.get() : nullptr;
    }

    // Every display drawing: OpenGL ready, or the software renderer after a fall-back.
    bool allSettled() const
    {
        for (const auto& s : slots)
        {
            if (s.editor == nullptr)
                continue;
            const auto* r = renderer (s);
            if (r == nullptr || ! (r->ready() || std::strcmp (r->name(), "software") == 0))
                return false;
        }
        return true;
    }

    void openAll()
    {
        for (auto& s : slots)
            open (s);
        for (auto& s : slots)
            ASSERT_TRUE (kirne::test::runLoopUntil ([&s] { return s.editor->isShowing(); }));
    }

    // Through the scales a host offers, each one waited for on every editor.
    // Under AddressSanitizer on a busy machine the displays fall back to
    // software, which paints a rescaled editor for minutes, so not there.
    void rescaleAll()
    {
        if (kirne::test::sanitizerBuild)
            return;
        for (const float scale : { 1.5f, 2.0f, 1.0f })
        {
            for (auto& s : slots)
                s.editor->setScaleFactor (scale);
            for (auto& s : slots)
                EXPECT_TRUE (kirne::test::runLoopUntil (
                    [&s, scale] { return s.editor->getTransform().mat00 == scale; }))
                    << scale;
        }
    }

    void closeAllInRandomOrder (std::mt19937& random)
    {
        std::array<size_t, std::tuple_size_v<decltype (slots)>> order {};
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::shuffle (order.begin(), order.end(), random);
        for (const auto i : order)
        {
            close (slots[i]);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }
    }

    kirne::test::TempHome home;
    // Fewer under AddressSanitizer, where every display that falls back paints slowly.
    std::array<Slot, kirne::test::sanitizerBuild ? 2 : 4> slots;
    std::atomic<bool> playing { true };
    std::thread audio;
};

TEST_F (SeveralEditors, OpenRescaleAndCloseInAnyOrderWhileAudioRuns)
{
    std::mt19937 random (11);
    for (int round = 0; round < (kirne::test::sanitizerBuild ? 1 : 4); ++round)
    {
        openAll();
        ASSERT_TRUE (kirne::test::runLoopUntil ([this] { return allSettled(); }, 60000)) << round;
        rescaleAll();
        closeAllInRandomOrder (random);
    }
}

// One editor's context held on the render thread until its display falls back
// to the software renderer, while the other editors draw on that thread with
// OpenGL and then close. The framework can end that frame with the held
// context still current on its thread; the display then lets go of it while
// the same thread goes on to draw the other editors.
TEST_F (SeveralEditors, AContextPendingPastTheDeadlineIsLeftSafelyWhileOthersOpenAndClose)
{
    const FallbackWatch log;
    std::mt19937 random (5);
    // Under AddressSanitizer on a busy machine the other displays fall back to
    // software as well and paint too slowly for the held one's deadline to come
    // round, so there the held editor opens and closes alone.
    const size_t others = kirne::test::sanitizerBuild ? 1 : slots.size();
    for (int round = 0; round < (kirne::test::sanitizerBuild ? 1 : 3); ++round)
    {
        for (size_t i = 1; i < others; ++i)
            open (slots[i]);
        for (size_t i = 1; i < others; ++i)
            ASSERT_TRUE (kirne::test::runLoopUntil ([this, i] { return renderer (slots[i])->ready(); }, 60000))
                << round << ": " << renderer (slots[i])->describe();

        const int before = log.fallbacks();
        kirne::test::holdNextSetUp();
        open (slots[0]);
        ASSERT_TRUE (kirne::test::runLoopUntil ([&log, before] { return log.fallbacks() > before; }, 60000)) << round;
        ASSERT_TRUE (kirne::test::runLoopUntil ([this] { return allSettled(); }, 60000)) << round;
        EXPECT_STREQ (renderer (slots[0])->name(), "software") << round;
        rescaleAll();
        closeAllInRandomOrder (random);
    }
}
} // namespace
