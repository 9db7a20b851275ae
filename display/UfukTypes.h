#pragma once

#include "UfukGeometry.h"

#include <array>

namespace reso::ufuk
{
// The model's control values; the display view rewrites them every tick.
struct Params
{
    double depthDb = 6.0;
    double attackMs = 5.0;
    double releaseMs = 120.0;
    double focusLowHz = 100.0;
    double focusHighHz = 13000.0;
    bool delta = false;
    bool bypass = false;
};

// The sensitivity curve as the display shows it.
struct SensCurve
{
    std::array<double, COLUMNS> db {};
    std::array<double, 5> handleDb {};
    std::array<double, 5> handleHz {};
    std::array<int, 5> handleBand {};
    int activeBand = 4;

    // A fixed example shape, shown until the view has the real bands.
    void setExample();
};

// One followed resonance; a frequency of 0 or less marks an empty slot.
struct ResIn
{
    double freqHz = 0.0;
    double depthDb = 0.0;
    double levelDb = 0.0;
};

// One step's spectra, 351 column values each, read during endStep only.
struct SignalIn
{
    const double* pre = nullptr;
    const double* post = nullptr;
    const double* cut = nullptr;
};
} // namespace reso::ufuk
