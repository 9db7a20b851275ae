/*
 * Times drawing one fixed line of text and measuring its width. Both draw cases go through one
 * helper with the same image and text, so the gap between them is the cost of passing a run list.
 * The width case needs no image or graphics context.
 */
#include "Text.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace
{
using namespace reso::chrome;

// A 40-character line, as the display's readouts and the preset field draw it.
constexpr char line[] = "PRESET // DEEP VOCAL TAMER 12.5 dB A->B.";
// sizeof also counts the closing zero: 41 - 1 = 40.
static_assert (sizeof (line) - 1 == 40);

void drawLine (benchmark::State& state, const std::vector<Seg>* runs)
{
    juce::ScopedJuceInitialiser_GUI framework;
    const juce::String text (line);
    juce::Image image (juce::Image::ARGB, 600, 40, true);
    juce::Graphics g (image);

    // The image is not cleared between iterations, so each one draws over the last.
    for (auto _ : state)
        drawFigmaText (g, 10, 10, text, 12, 14, 'L', 0xEDE9E1, 1, runs, false);
}

void BM_DrawFigmaText (benchmark::State& state)
{
    drawLine (state, nullptr);
}

void BM_DrawFigmaTextOneRun (benchmark::State& state)
{
    const std::vector<Seg> runs { { 0, 6, 0xFFBE26 } };
    drawLine (state, &runs);
}

void BM_FigmaTextWidth (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI framework;
    const juce::String text (line);

    for (auto _ : state)
        benchmark::DoNotOptimize (figmaTextWidth (text, 12, 14));
}
} // namespace

BENCHMARK (BM_DrawFigmaText)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_DrawFigmaTextOneRun)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_FigmaTextWidth)->Unit (benchmark::kMicrosecond);
