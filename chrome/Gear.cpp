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
    // Each tooth: a corner on the root circle, two on the tip circle, one on the root circle.
    constexpr double offsets[] { -0.2937389131, -0.1900663555, 0.1900663555, 0.2937389131 };
    constexpr double radii[] { 5.6, 7.6, 7.6, 5.6 };

    const auto rim = [&] (int n) { return polar (n / 4 * 2.0 * pi / 8.0 + offsets[n % 4], radii[n % 4]); };

    juce::Path p;
    p.setUsingNonZeroWinding (false);

    p.startNewSubPath (rim (0));
    for (int n = 1; n < 32; ++n)
        p.lineTo (rim (n));
    p.closeSubPath();

    p.startNewSubPath (polar (0.0, 2.4));
    for (int k = 1; k < 16; ++k)
        p.lineTo (polar (k * pi / 8.0, 2.4));
    p.closeSubPath();

    return p;
}
} // namespace reso::chrome
