#pragma once

#include <cstdint>

namespace vesk
{
// One band of the five-band sensitivity curve; gain 0 switches it off.
struct SensBand
{
    int type = 0; // 0 bell, 1 low shelf, 2 high shelf; anything else is a bell
    float freqHz = 1000.0f;
    float gainDb = 0.0f;
    float q = 1.0f;
};

constexpr int sensBandCount = 5;

// The control values of one channel.
struct Params
{
    float depth = 0.6f;
    float sharpness = 0.5f;
    bool bypass = false;
    bool delta = false;
    float selectivity = 0.5f;
    float mix = 1.0f;
    float focusLowHz = 0.0f;  // 0 = open
    float focusHighHz = 0.0f; // 0 = open
    bool hardMode = false;
    float attackScale = 1.0f;
    float releaseScale = 1.0f;
    float lowProtectHz = 250.0f; // 0 = off
    SensBand bands[sensBandCount] = { { 1, 63.0f, 0.0f, 0.71f },
                                      { 0, 250.0f, 0.0f, 1.0f },
                                      { 0, 1000.0f, 0.0f, 1.0f },
                                      { 0, 4000.0f, 0.0f, 1.0f },
                                      { 2, 11000.0f, 0.0f, 0.71f } };
};

struct StereoParams : Params
{
    int stereoMode = 0; // 0 left/right, 1 linked, 2 mid/side
    float trimDb = 0.0f;
};

// One resonance chosen for cutting.
struct Peak
{
    int bin = 0;
    float fracBin = 0.0f;
    float freqHz = 0.0f;
    float depthDb = 0.0f;
    float widthBins = 1.0f;
    float q = 0.0f;
    bool isProtected = false;
};

struct BassPeak
{
    float freqHz = 0.0f;
    float depthDb = 0.0f;
    float widthHz = 0.0f;
    bool harmonicProtected = false;
};

// What a channel engine publishes after every frame. The pointers lead into the
// engine's own buffers and stay valid until its next frame.
struct FrameReport
{
    std::int64_t frameIndex = 0;
    double sampleRate = 0.0;
    int bins = 0;
    const float* spectrumDb = nullptr;
    const float* prominenceDb = nullptr;
    const float* slewedDepthDb = nullptr;
    const float* depthDb = nullptr;
    const float* targetGainDb = nullptr;
    const float* appliedGainDb = nullptr;
    const Peak* peaks = nullptr;
    int peakCount = 0;
    const float* harmonicLikelihood = nullptr;
    int seriesCandidates = 0;
    int seriesFound = 0;
    int maxSeriesMembers = 0;
    float harmonicShare = 0.0f;
    float softLimitBlend = 0.0f;
    float envelopeGate = 1.0f;
    const float* envelopeExcessDb = nullptr;
    const float* envelopeGainDb = nullptr;
};

using FrameHook = void (*)(const FrameReport&, void*);
} // namespace vesk
