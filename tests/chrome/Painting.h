/*
 * Helpers that paint into a transparent bitmap and measure the result. paintInto and drawInto
 * start from cleared pixels, which is what lets untouched read non-zero alpha as drawn.
 * largestDifference compares two such bitmaps.
 */
#pragma once

#include "Paint.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdlib>
#include <functional>
#include <limits>

namespace reso::chrome
{
// Paints the items from index from up to to; the defaults cover the whole face.
inline juce::Image paintInto (const Face& face, int width = 32, int height = 32,
                              std::size_t from = 0, std::size_t to = std::numeric_limits<std::size_t>::max())
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    paintFace (g, face, from, to);
    return image;
}

inline juce::Image drawInto (int width, int height, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    draw (g);
    return image;
}

// The largest difference of any channel of any pixel (alpha included).
inline int largestDifference (const juce::Image& a, const juce::Image& b)
{
    int largest = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y);
            const auto q = b.getPixelAt (x, y);

            // The 8-bit channels are promoted to int before subtracting, so a difference can be
            // negative and abs gives its size.
            for (const auto d : { p.getAlpha() - q.getAlpha(), p.getRed() - q.getRed(),
                                  p.getGreen() - q.getGreen(), p.getBlue() - q.getBlue() })
                largest = std::max (largest, std::abs (d));
        }

    return largest;
}

// Looks at alpha alone, so opaque black counts as drawn.
inline bool untouched (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;

    return true;
}
} // namespace reso::chrome
