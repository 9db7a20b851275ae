#include "DemoSignal.h"
#include "EditorFixture.h"

#include <atomic>
#include <cstring>
#include <thread>

namespace
{
// The editor on the desktop, closed while the OpenGL renderer draws the display
// and the demo signal runs through the processor on an audio thread, as a host
// closes a plug-in window during playback.
class LiveOpenGLClose : public kirne::test::EditorFixture
{
protected:
    LiveOpenGLClose()
    {
        proc->setPlayConfigDetails (2, 2, 48000.0, block);
        proc->prepareToPlay (48000.0, block);
        audio = std::thread ([this] { play(); });
    }

    ~LiveOpenGLClose() override
    {
        closeEditor();
        playing = false;
        audio.join();
    }

    // The demo signal in blocks at about its own pace, round and round.
    void play()
    {
        auto demo = kirne::host::demoSignal (48000.0);
        juce::MidiBuffer midi;
        for (int start = 0; playing; start = start + 2 * block > demo.getNumSamples() ? 0 : start + block)
        {
            juce::AudioBuffer<float> slice (demo.getArrayOfWritePointers(), 2, start, block);
            proc->processBlock (slice, midi);
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
    }

    static constexpr int block = 480;
    std::atomic<bool> playing { true };
    std::thread audio;
};

TEST_F (LiveOpenGLClose, ClosesWhileTheDisplayDrawsTheSignal)
{
    for (int round = 0; round < 5; ++round)
    {
        auto& e = openEditor();
        e.setSize (1000, 560);
        e.addToDesktop (0);
        e.setVisible (true);
        auto& view = *e.view;
        ASSERT_NE (view.renderer, nullptr);
        ASSERT_STREQ (view.renderer->name(), "opengl") << round;

        ASSERT_TRUE (kirne::test::runLoopUntil ([&view] { return view.renderer->ready() || view.renderer->failed(); }))
            << round << ": " << view.renderer->describe();
        ASSERT_TRUE (view.renderer->ready()) << round << ": " << view.renderer->describe();
        const auto ticks = view.tickCount;
        ASSERT_TRUE (kirne::test::runLoopUntil (
            [&view, ticks] { return view.feed.hasData && view.tickCount >= ticks + 10; }))
            << round << ": " << view.tickCount - ticks << " frames";
        // Still the OpenGL renderer, with frames on their way to it.
        ASSERT_STREQ (view.renderer->name(), "opengl") << round;
        EXPECT_TRUE (std::strncmp (view.renderer->describe().toRawUTF8(), "opengl ", 7) == 0);

        closeEditor();
        pump (20);
    }
}
} // namespace
