/*
 * Takes pictures of the editor on the desktop after real audio has gone through the processor, so
 * the display has history to draw. Blocks of a demo signal alternate with short runs of the
 * message loop, because the view advances on timers. The test then moves from the default view to
 * the browser, name entry, slot B and the largest fitting size, checking a few colours on the way.
 */
#include "DemoSignal.h"
#include "EditorFixture.h"
#include "Screenshot.h"
#include "WindowSizing.h"

namespace
{
using EditorScreens = kirne::test::EditorFixture;

bool near (juce::Colour c, juce::uint32 rgb, int tolerance = 12)
{
    // The top byte makes the wanted colour opaque; only red, green and blue are compared.
    const juce::Colour want (0xFF000000 | rgb);
    return std::abs (c.getRed() - want.getRed()) <= tolerance && std::abs (c.getGreen() - want.getGreen()) <= tolerance
           && std::abs (c.getBlue() - want.getBlue()) <= tolerance;
}

// Whether a canvas point's neighbourhood holds the colour, in a picture of the whole editor.
bool anyNear (const juce::Image& image, float scale, int x, int y, juce::uint32 rgb)
{
    // Looks at the 3 by 3 pixels around the scaled point, so that rounding or a softened edge does
    // not miss a thin shape.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (near (image.getPixelAt (juce::roundToInt ((float) x * scale) + dx, juce::roundToInt ((float) y * scale) + dy), rgb))
                return true;
    return false;
}

juce::Image shoot (reso::RureRuvodu& e, const char* name)
{
    // The message loop has to run here, or the picture would show the state before the last
    // action.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300); // the editor's and the view's timers
    auto image = e.createComponentSnapshot (e.getLocalBounds(), false);
    kirne::test::saveScreenshot (image, "editor", name);
    return image;
}

TEST_F (EditorScreens, DefaultBrowserNamingSlotBAndLargest)
{
    proc->loadPreset (proc->presetBank.indexOf ("VOCALS", "SIBILANT SOFT"));
    auto& e = openEditor();
    e.setSize (1000, 560);
    e.addToDesktop (0); // the view ticks only while it shows
    e.setVisible (true);
    e.view->chooseRenderer (true); // a snapshot never holds the OpenGL picture

    // Two seconds of the demo signal, with the display ticking, so it has history to show.
    proc->setPlayConfigDetails (2, 2, 48000.0, 512);
    // Must come after the channel layout, rate and block size are set and before the first block.
    proc->prepareToPlay (48000.0, 512);
    auto demo = kirne::host::demoSignal (48000.0);
    juce::MidiBuffer midi;
    // Takes whole blocks only. For a signal of two seconds or more that is 187 blocks, or 95744
    // samples, as a 188th would pass 96000.
    for (int start = 0; start + 512 <= juce::jmin (demo.getNumSamples(), 96000); start += 512)
    {
        // The block points into the demo buffer and does not copy it, so the processed sound
        // overwrites the signal in place.
        juce::AudioBuffer<float> block (demo.getArrayOfWritePointers(), 2, start, 512);
        proc->processBlock (block, midi);
        // True for every eighth block (8 × 512 = 4096), which gives the timers a turn throughout
        // the run and not just at its end.
        if (start % 4096 == 0)
            pump (5);
    }
    pump (200);
    auto image = shoot (e, "editor-default.png");
    EXPECT_TRUE (near (image.getPixelAt (5, 300), 0x16171A, 2));
    EXPECT_TRUE (anyNear (image, 1.0f, 818, 20, 0xFFBE26)); // slot A is active

    e.strip->onHit (reso::ui::StripPanel::presetName);
    image = shoot (e, "editor-browser.png");
    EXPECT_TRUE (near (image.getPixelAt (745, 425), 0x1C1D21, 3));

    e.browser->startNameEntry();
    shoot (e, "editor-naming.png");
    // Ends the naming without saving, so the next pictures show no entry in progress.
    e.browser->endNameEntry (false);

    e.strip->onHit (reso::ui::StripPanel::presetName);
    e.strip->onHit (reso::ui::StripPanel::slotB);
    image = shoot (e, "editor-slot-b.png");
    EXPECT_TRUE (anyNear (image, 1.0f, 848, 20, 0xFFBE26));

    const int fit = e.fitMaxWidth();
    e.setSize (fit, reso::sizing::heightFor (fit));
    e.strip->onHit (reso::ui::StripPanel::presetName);
    image = shoot (e, "editor-largest.png");
    // The layout grows evenly with the width, so the points checked at 1000 px are found again by
    // multiplying them by this factor.
    const float scale = (float) fit / 1000.0f;
    EXPECT_TRUE (near (image.getPixelAt (5, juce::roundToInt (300 * scale)), 0x16171A, 2));
    EXPECT_TRUE (near (image.getPixelAt (juce::roundToInt (745 * scale), juce::roundToInt (425 * scale)), 0x1C1D21, 3));
}
} // namespace
