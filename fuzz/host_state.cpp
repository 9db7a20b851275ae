#include "Harness.h"

#include "PluginProcessor.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace
{
// One processor for the whole run, in a HOME of its own so no real preset is read.
struct Session
{
    Session()
    {
        home.createDirectory();
        ::setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
        processor = std::make_unique<reso::ViziVidudodiv>();
        processor->setPlayConfigDetails(2, 2, 48000.0, blockSize);
        processor->prepareToPlay(48000.0, blockSize);
    }

    ~Session()
    {
        processor.reset();
        home.deleteRecursively();
    }

    static constexpr int blockSize = 512;
    juce::ScopedJuceInitialiser_GUI juce;
    juce::File home = juce::File::getSpecialLocation(juce::File::tempDirectory)
                          .getChildFile("kirne-fuzz-" + juce::String(juce::Time::currentTimeMillis()));
    std::unique_ptr<reso::ViziVidudodiv> processor;
    juce::AudioBuffer<float> buffer { 2, blockSize };
    juce::MidiBuffer midi;
};
} // namespace

// A host state block: restored, saved again and played for a block. Every
// parameter stays finite and in range, and so does the output.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Session session;
    auto& processor = *session.processor;

    processor.setStateInformation(data, (int) std::min<std::size_t>(size, 1 << 24));
    juce::MemoryBlock saved;
    processor.getStateInformation(saved);

    for (auto* parameter : processor.getParameters())
    {
        const float value = parameter->getValue();
        KIRNE_FUZZ_CHECK(std::isfinite(value) && value >= 0.0f && value <= 1.0f);
    }

    auto& buffer = session.buffer;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < Session::blockSize; ++i)
            buffer.setSample(ch, i, 0.3f * std::sin(0.05f * (float) (i + 7 * ch)));
    processor.processBlock(buffer, session.midi);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < Session::blockSize; ++i)
            KIRNE_FUZZ_CHECK(std::isfinite(buffer.getSample(ch, i)));
    return 0;
}
