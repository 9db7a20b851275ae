#pragma once

#include "ResonanceTracker.h"
#include "UfukGeometry.h"

#include <array>
#include <vector>

namespace reso
{
class ViziVidudodiv;
}

namespace reso::ui
{
// Turns the processor's two display taps into the display's 351 columns of
// input level, output level and cut, once per display tick, on the message thread.
class UfukFeed
{
public:
    // How one column is read from the bins: interpolated between first and the
    // bin after it by frac when last is -1, else the extreme over first … last.
    struct Span
    {
        int first = 0;
        int last = -1;
        float frac = 0.0f;
    };

    explicit UfukFeed(ViziVidudodiv& processor);

    // Reads both taps; true when pre, post and cut were recomputed.
    bool update();
    void rebuildMap();

    ResonanceTracker tracker;
    ViziVidudodiv& processor;
    std::vector<float> spectrum0, gain0, spectrum1, gain1;
    std::array<double, ufuk::COLUMNS> pre {};
    std::array<double, ufuk::COLUMNS> post {};
    std::array<double, ufuk::COLUMNS> cut {};
    std::array<Span, ufuk::COLUMNS> map {};
    int bins = 0;
    float sampleRate = 0.0f;
    bool hasData = false;
};
} // namespace reso::ui
