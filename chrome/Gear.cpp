#include "Gear.h"

#include <cmath>

namespace reso::chrome
{
namespace
{
juce::Point<float> polar (double angle, double radius)
{
    return { static_cast<float> (8.0 + radius * std::cos (angle)), static_cast<float> (8.0 + radius * std::sin (angle)) };
}
} // namespace

juce::Path gearPath()
{
    constexpr double pi = 3.14159265358979323846;
    // Each tooth: two corners on the root circle, two on the tip circle.
    constexpr double root = 0.2937389131, tip = 0.1900663555;

    juce::Path p;
    p.setUsingNonZeroWinding (false);

    for (int i = 0; i < 8; ++i)
    {
        const double theta = i * 2.0 * pi / 8.0;
        const juce::Point<float> corners[] { polar (theta - root, 5.6), polar (theta - tip, 7.6),
                                             polar (theta + tip, 7.6), polar (theta + root, 5.6) };

        for (const auto& c : corners)
        {
            if (p.isEmpty())
                p.startNewSubPath (c);
            else
                p.lineTo (c);
        }
    }

    p.closeSubPath();
    p.startNewSubPath (polar (0.0, 2.4));

    for (int k = 1; k < 16; ++k)
        p.lineTo (polar (k * pi / 8.0, 2.4));

    p.closeSubPath();
    return p;
}
} // namespace reso::chrome
