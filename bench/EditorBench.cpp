#include "DemoSignal.h"
#include "PluginProcessor.h"
#include "RureRuvodu.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

// One whole-editor repaint at the default 1000 × 560 into an image, as the
// software path paints it each frame. Must stay well inside a 60 Hz tick.
namespace
{
void useTemporaryHome()
{
    static const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                 .getChildFile ("kirne-bench-home-" + juce::Uuid().toString());
    home.createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
}

void EditorRepaint (benchmark::State& state)
{
    useTemporaryHome();
    juce::ScopedJuceInitialiser_GUI gui;
    auto processor = std::make_unique<reso::ViziVidudodiv>();
    processor->loadPreset (processor->presetBank.indexOf ("VOCALS", "SIBILANT SOFT"));
    {
        auto editor = std::make_unique<reso::RureRuvodu> (*processor);
        editor->setSize (1000, 560);
        editor->view->chooseRenderer (true);

        // About two seconds of the demo signal with the display ticking, so history and needles show.
        processor->setPlayConfigDetails (2, 2, 48000.0, 800);
        processor->prepareToPlay (48000.0, 800);
        auto demo = kirne::host::demoSignal (48000.0);
        juce::MidiBuffer midi;
        for (int start = 0; start + 800 <= 96000; start += 800)
        {
            juce::AudioBuffer<float> block (demo.getArrayOfWritePointers(), 2, start, 800);
            processor->processBlock (block, midi);
            editor->view->tick (1.0 / 60.0);
            editor->tickUi();
        }

        juce::Image image (juce::Image::ARGB, 1000, 560, true);
        for (auto _ : state)
        {
            juce::Graphics g (image);
            editor->paintEntireComponent (g, true);
            benchmark::DoNotOptimize (image.getPixelAt (5, 300));
        }
    }
}
} // namespace

BENCHMARK (EditorRepaint)->Unit (benchmark::kMillisecond);
