/*
 * Paints a progress button in two layers, then repeats the caption in a dark colour over the
 * filled part. Bar and dark caption share one clip rectangle, so the colour change in the text
 * falls exactly on the edge of the bar.
 */
#include "CtaProgress.h"

#include "Fonts.h"
#include "Ids.h"

namespace dravik::ui
{
void paintCtaProgress (juce::Graphics& g, juce::Rectangle<float> r, double progress, const juce::String& caption,
                       juce::Colour accent, float radius)
{
    // A NaN progress counts as none.
    const auto p = progress > 0.0 ? (float) juce::jmin (progress, 1.0) : 0.0f;
    // Half the height is the largest radius used, which gives a pill shape.
    const auto corner = juce::jmin (radius, r.getHeight() / 2.0f);

    g.setColour (juce::Colour (0xFF26282Eu).interpolatedWith (accent, 0.3f));
    g.fillRoundedRectangle (r, corner);

    // Rounded outwards to whole pixels: half of a 101-wide button at x = 0 reaches 50.5 and clips
    // at 51.
    const auto reached = r.withWidth (juce::jmax (0.0f, r.getWidth() * p)).getSmallestIntegerContainer();

    if (p > 0.0f)
    {
        // The full shape is filled under a clip, so the left corners keep their curve even at
        // small progress.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (reached);
        g.setColour (accent);
        g.fillRoundedRectangle (r, corner);
    }

    g.setColour (accent.darker (0.25f));
    g.drawRoundedRectangle (r, corner, 1.0f);

    if (caption.isEmpty())
        return;

    const auto box = r.getSmallestIntegerContainer();
    g.setFont (font::make (0, 1, 11.0f, 0.06f));
    g.setColour (accent);
    g.drawFittedText (caption, box, juce::Justification::centred, 1);

    if (p > 0.0f)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (reached);
        g.setColour (juce::Colour (0xFF17181Bu));
        g.drawFittedText (caption, box, juce::Justification::centred, 1);
    }
}

juce::String buttonProgressText (const juce::Button& button)
{
    return button.getProperties()[ids::progressText()].toString();
}
} // namespace dravik::ui
