#pragma once

#include <juce_graphics/juce_graphics.h>

#include <utility>

namespace dravik::ui::drawing
{
// The box whose 1 px outline falls exactly on the area's edge pixels.
inline juce::Rectangle<float> insetBox (juce::Rectangle<int> area)
{
    return { (float) area.getX() + 0.5f, (float) area.getY() + 0.5f,
             (float) juce::jmax (area.getWidth() - 1, 0), (float) juce::jmax (area.getHeight() - 1, 0) };
}

// The colour with its red, green and blue turned over; alpha kept.
inline juce::Colour inverse (juce::Colour c)
{
    return juce::Colour ((juce::uint8) (255 - c.getRed()), (juce::uint8) (255 - c.getGreen()),
                         (juce::uint8) (255 - c.getBlue()), c.getAlpha());
}

// The lighter and the darker of two tones by unlinearised luma; a tie keeps the order given.
inline std::pair<juce::Colour, juce::Colour> lighterThenDarker (juce::Colour a, juce::Colour b)
{
    const auto luma = [] (juce::Colour c)
    { return 0.2126f * (float) c.getRed() + 0.7152f * (float) c.getGreen() + 0.0722f * (float) c.getBlue(); };

    return luma (a) >= luma (b) ? std::pair { a, b } : std::pair { b, a };
}

inline void strokeRounded (juce::Graphics& g, const juce::Path& path, float thickness)
{
    g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

inline void strokeBox (juce::Graphics& g, juce::Rectangle<float> box, float thickness)
{
    juce::Path outline;
    outline.addRectangle (box);
    g.strokePath (outline, juce::PathStrokeType (thickness));
}
} // namespace dravik::ui::drawing
