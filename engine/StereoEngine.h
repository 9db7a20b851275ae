#pragma once

#include "Engine.h"
#include "Records.h"
#include "Tuning.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vesk
{
// The engine's entry point: a mono or stereo block processed in place, as two
// independent channels, as a linked pair cut alike, or on a mid/side pair. A
// change to or from mid/side rotates the pair gradually and undoes the rotation at
// the output with the angle of one FFT size earlier, so the switch does not click.
class StereoEngine
{
public:
    static constexpr int blockSize = 512;

    void prepare(double sampleRate, const Tuning& tuning, int channels);
    void reset();
    // right may be null (mono).
    void process(float* left, float* right, int n);
    void frameLinked();
    void setParams(const StereoParams& newParams);

    std::array<Engine, 2> engines;
    StereoParams params;
    int channelCount = 2;

    float trimCurrent = 1.0f;
    float trimCoef = 1.0f;
    bool trimSnap = true;

    float angle = 0.0f;
    float angleStep = 0.00019174760f;
    std::vector<float> cosHistory, sinHistory;
    std::int64_t historyPos = 0;
    int historyMask = 0;

    int shareCountdown = 0;

private:
    using Block = std::array<float, blockSize>;

    float startAngle() const;
    void runFrame();
    void processMono(float* left, int n, float trimTarget, bool trim);
    void rotate(const float* left, const float* right, int n, float target);
    void derotate(float* left, float* right, int n, float trimTarget, bool trim);
    // One step of the trim ramp; returns the gain for this sample.
    float stepTrim(float trimTarget);

    Block rotatedA {}, rotatedB {};
    Block outA {}, outB {};
    Block key {};
    Block rotationCos {}, rotationSin {};
};
} // namespace vesk
