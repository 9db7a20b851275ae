#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

namespace kirne::test
{
// A host's transport rolling: a stereo block at 48 kHz of noise and three tones
// (440 Hz, 2.5 kHz, 7 kHz) every 10 ms, handed to `process` on a thread of its
// own until this goes. `process` may change the block in place.
class HostedAudio
{
public:
    using Process = std::function<void (const juce::AudioBuffer<float>& signal, juce::MidiBuffer& midi)>;

    HostedAudio (int blockSize, Process processBlock)
        : block (blockSize), process (std::move (processBlock)), thread ([this] { play(); })
    {
    }

    ~HostedAudio()
    {
        playing = false;
        thread.join();
    }

private:
    void play()
    {
        juce::AudioBuffer<float> signal (2, block);
        juce::MidiBuffer midi;
        juce::Random random (1);
        double phase = 0.0;
        while (playing)
        {
            for (int i = 0; i < block; ++i)
            {
                const double t = (phase + i) / 48000.0;
                const auto v = (float) (0.05 * (random.nextFloat() - 0.5) + 0.2 * std::sin (2 * M_PI * 440 * t)
                                        + 0.1 * std::sin (2 * M_PI * 2500 * t) + 0.1 * std::sin (2 * M_PI * 7000 * t));
                signal.setSample (0, i, v);
                signal.setSample (1, i, v);
            }
            process (signal, midi);
            phase += block;
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
    }

    const int block;
    const Process process;
    std::atomic<bool> playing { true };
    std::thread thread;
};
} // namespace kirne::test
