/*
 * Builds the mark once as a path of four closed polygons and scales it to the rectangle asked for
 * when painting.
 */
#include "Mark.h"

#include <initializer_list>

namespace dravik::ui
{
namespace
{
void addPolygon (juce::Path& path, std::initializer_list<juce::Point<float>> points)
{
    // At least one point is required, as the first is read without a check.
    auto it = points.begin();
    path.startNewSubPath (*it);

    for (++it; it != points.end(); ++it)
        path.lineTo (*it);

    path.closeSubPath();
}

juce::Path buildMark()
{
    juce::Path p;
    // Three slanted bars stepping down the left side.
    addPolygon (p, { { 14, 10 }, { 44, 10 }, { 38, 28 }, { 8, 28 } });
    addPolygon (p, { { 14, 41 }, { 44, 41 }, { 38, 59 }, { 8, 59 } });
    addPolygon (p, { { 14, 72 }, { 44, 72 }, { 38, 90 }, { 8, 90 } });
    // A bevelled bracket closing them on the right.
    addPolygon (p, { { 52, 10 }, { 72, 10 }, { 92, 30 }, { 92, 70 }, { 72, 90 }, { 52, 90 },
                     { 56, 72 }, { 66, 72 }, { 74, 64 }, { 74, 36 }, { 60, 28 } });
    return p;
}
} // namespace

const juce::Path& dravikMarkPath()
{
    static const juce::Path mark = buildMark();
    return mark;
}

void paintMark (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour)
{
    const auto& mark = dravikMarkPath();
    g.setColour (colour);
    // The fit uses the path's own bounds, 84 by 80, not the design box: a 42 by 42 target scales
    // it by 0.5 and leaves 1 px above and below.
    g.fillPath (mark, juce::RectanglePlacement (juce::RectanglePlacement::centred).getTransformToFit (mark.getBounds(), r));
}
} // namespace dravik::ui
