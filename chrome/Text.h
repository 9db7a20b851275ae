#pragma once

#include "Face.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

namespace reso::chrome
{
// One line in the chrome's mono face: `size` in canvas units, `tracking` in
// percent of it, `y` the top of the text, `x` its left edge, centre or right
// edge by `align` ('L', 'C', 'R'). The trailing letter spacing does not count
// towards the alignment. `runs` may be null.
void drawFigmaText (juce::Graphics& g, float x, float y, const juce::String& text, float size, float tracking,
                    char align, std::uint32_t colour, float alpha, const std::vector<Seg>* runs, bool bold);

// The width of the laid-out line, trailing letter spacing included.
float figmaTextWidth (const juce::String& text, float size, float tracking);
} // namespace reso::chrome
