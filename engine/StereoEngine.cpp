/*
 * Runs one engine, or two side by side, over a block in place. A stereo block is cut into pieces
 * that never cross a hop: rotate turns the input pair into scratch arrays, both engines take them
 * in and fill the output arrays, a frame runs once the hop is full, and derotate turns the output
 * back and applies the trim. The history of angles, with one slot per sample of the FFT size, ties
 * the two rotations together. Until prepare has been given a usable rate, process returns without
 * touching the audio.
 */
#include "StereoEngine.h"

#include "FlushDenormals.h"
#include "ParamLimits.h"

#include <algorithm>
#include <cmath>

namespace vesk
{
namespace
{
constexpr float quarterPi = 0.7853982f;
// 0.7853982 / 4096 is about 0.00019175, so going from angle 0 to π/4 takes 4096 samples, about 85
// ms at 48 kHz.
constexpr float rotationStep = 0.00019174760f; // a quarter turn over 4096 samples
} // namespace

float StereoEngine::startAngle() const
{
    return params.stereoMode == 2 ? quarterPi : 0.0f;
}

void StereoEngine::prepare(double sampleRate, const Tuning& tuning, int channels)
{
    channelCount = channels >= 2 ? 2 : 1;
    for (int i = 0; i < channelCount; ++i)
        engines[(size_t) i].prepare(sampleRate, tuning);
    if (!isUsableSampleRate(sampleRate))
    {
        // Inactive: process leaves the audio as it is until a prepare with a usable rate.
        cosHistory.clear();
        sinHistory.clear();
        return;
    }

    const int n = std::max(1, tuning.fftSize);
    // Masking stands in for a modulo, which holds only when the FFT size is a power of two: with
    // 2048, position 2050 & 2047 gives slot 2.
    historyMask = n - 1;
    angle = startAngle();
    angleStep = rotationStep;
    cosHistory.assign((size_t) n, std::cos(angle));
    sinHistory.assign((size_t) n, std::sin(angle));
    // One-pole coefficient with rampMs as time constant: 8 ms at 48 kHz gives 1 - exp(-1/384),
    // about 0.0026 per sample. The floor of 0.1 ms keeps a zero ramp from dividing by zero.
    trimCoef = (float) (1.0 - std::exp(-1000.0 / (std::max((double) tuning.rampMs, 0.1) * sampleRate)));
    trimSnap = true;
    historyPos = 0;
}

void StereoEngine::reset()
{
    for (int i = 0; i < channelCount; ++i)
        engines[(size_t) i].reset();
    // Jumps straight to the angle of the current mode, and the history is filled to match, so no
    // gradual turn follows a reset.
    angle = startAngle();
    std::fill(cosHistory.begin(), cosHistory.end(), std::cos(angle));
    std::fill(sinHistory.begin(), sinHistory.end(), std::sin(angle));
    trimSnap = true;
    historyPos = 0;
}

// Leaves the angle alone: a new mode only changes the target that process hands to rotate, which
// then walks there sample by sample.
void StereoEngine::setParams(const StereoParams& newParams)
{
    params = limitedParams(newParams);
    for (int i = 0; i < channelCount; ++i)
    {
        Engine& e = engines[(size_t) i];
        e.params = params;
        e.bass.lowProtectOff = params.lowProtectHz <= 0.0f;
    }
}

void StereoEngine::process(float* left, float* right, int n)
{
    if (cosHistory.empty())
        return; // not prepared
    const FlushDenormals flush;

    const float trimTarget = std::pow(10.0f, params.trimDb / 20.0f);
    if (trimSnap)
    {
        trimCurrent = trimTarget;
        trimSnap = false;
    }
    // Both must be exactly 1 before the gain is skipped, or a ramp back to 0 dB would be cut off
    // midway.
    const bool trim = trimTarget != 1.0f || trimCurrent != 1.0f;

    if (right == nullptr || channelCount == 1)
    {
        processMono(left, n, trimTarget, trim);
        return;
    }

    const bool linked = params.stereoMode == 1;
    engines[1].setFollower(linked);
    engines[0].setFollower(false);
    const float target = params.stereoMode == 2 ? quarterPi : 0.0f;

    Engine& first = engines[0];
    Engine& second = engines[1];
    int done = 0;
    while (done < n)
    {
        // Ends the piece at the hop and within the scratch arrays: with hop 256, 200 samples in
        // and 1000 left, it is min(56, 1000, 512) = 56. Both engines get equal pieces, so the
        // first one's counter serves for both.
        const int len = std::min({ first.hop - first.samplesInHop, n - done, blockSize });
        rotate(left + done, right + done, len, target);
        first.feed(rotatedA.data(), outA.data(), len, linked ? key.data() : nullptr);
        second.feed(rotatedB.data(), outB.data(), len, nullptr);
        if (first.samplesInHop >= first.hop)
        {
            if (linked)
                frameLinked();
            else
                runFrame();
        }
        derotate(left + done, right + done, len, trimTarget, trim);
        shareCountdown = std::max(0, shareCountdown - len);
        done += len;
    }
}

// Call once per sample, not once per side: both sides must share the returned gain, and a second
// call would double the ramp's speed.
float StereoEngine::stepTrim(float trimTarget)
{
    if (trimCurrent != trimTarget)
    {
        trimCurrent += (trimTarget - trimCurrent) * trimCoef;
        if (std::fabs(trimTarget - trimCurrent) < 1.0e-6f)
            trimCurrent = trimTarget;
    }
    return trimCurrent;
}

void StereoEngine::processMono(float* left, int n, float trimTarget, bool trim)
{
    // The trim comes after the engine, so it does not alter the level the engine sees.
    engines[0].process(left, left, n, nullptr);
    if (!trim)
        return;
    for (int j = 0; j < n; ++j)
        left[j] *= stepTrim(trimTarget);
}

// Rotates the input pair into the engines' scratch inputs, recording each
// sample's rotation and, in linked mode, the key signal.
void StereoEngine::rotate(const float* left, const float* right, int n, float target)
{
    const bool linked = params.stereoMode == 1;
    // process takes the piece's length, at most blockSize, off right after rotate. The extra
    // blockSize therefore leaves at least one full FFT size of shared frames after the last
    // part-way angle.
    const int countdown = engines[0].fftSize + blockSize;
    // The angle stays between 0 and π/4, so -1 matches none and forces the first cosine and sine;
    // a steady angle then costs one pair per piece.
    float cachedAngle = -1.0f;
    float ca = 1.0f;
    float sa = 0.0f;
    for (int j = 0; j < n; ++j)
    {
        // Sanitised before mixing, so a bad sample on one side cannot leak into the other.
        const float l = Engine::sanitise(left[j]);
        const float r = Engine::sanitise(right[j]);

        if (angle != target)
        {
            angle += std::clamp(target - angle, -angleStep, angleStep);
            // Rounding may leave the angle a hair off the target, while the tests below compare
            // exactly with 0 and π/4.
            if (std::fabs(target - angle) < 1.0e-6f)
                angle = target;
        }
        if (angle != 0.0f && angle != quarterPi)
            shareCountdown = countdown;

        if (angle == 0.0f)
        {
            rotatedA[(size_t) j] = l;
            rotatedB[(size_t) j] = r;
            rotationCos[(size_t) j] = 1.0f;
            rotationSin[(size_t) j] = 0.0f;
        }
        else
        {
            if (angle != cachedAngle)
            {
                cachedAngle = angle;
                ca = std::cos(angle);
                sa = std::sin(angle);
            }
            // At π/4, l = 1 and r = 0.5 give 1.061 (mid) and -0.354 (side, right minus left);
            // derotate turns these back into 1 and 0.5.
            rotatedA[(size_t) j] = l * ca + r * sa;
            rotatedB[(size_t) j] = r * ca - l * sa;
            rotationCos[(size_t) j] = ca;
            rotationSin[(size_t) j] = sa;
        }
        if (linked)
            key[(size_t) j] = (l + r) * 0.5f;
    }
}

// Undoes the rotation in force N samples earlier, when the engines took in what
// they now put out, then applies the trim.
void StereoEngine::derotate(float* left, float* right, int n, float trimTarget, bool trim)
{
    for (int j = 0; j < n; ++j)
    {
        const int slot = (int) ((historyPos + j) & historyMask);
        // Read before overwriting: the slot still holds the rotation from one FFT size ago, and
        // this sample's own takes its place.
        const float c0 = cosHistory[(size_t) slot];
        const float s0 = sinHistory[(size_t) slot];
        cosHistory[(size_t) slot] = rotationCos[(size_t) j];
        sinHistory[(size_t) slot] = rotationSin[(size_t) j];

        const float a = outA[(size_t) j];
        const float b = outB[(size_t) j];
        float l = a;
        float r = b;
        if (s0 != 0.0f)
        {
            l = c0 * a - s0 * b;
            r = s0 * a + c0 * b;
        }
        if (trim)
        {
            const float gain = stepTrim(trimTarget);
            l *= gain;
            r *= gain;
        }
        left[j] = l;
        right[j] = r;
    }
    historyPos += n;
}

void StereoEngine::runFrame()
{
    Engine& first = engines[0];
    Engine& second = engines[1];
    // While part-way angles are recent, the second engine takes its decision from the first, which
    // must therefore have decided already. Otherwise each decides on its own spectrum.
    if (shareCountdown > 0)
    {
        first.frameAnalyse();
        second.frameAnalyse();
        first.frameDecide(first.spectrumDb.data());
        second.frameShare(first);
        first.frameSynth();
        second.frameSynth();
        return;
    }
    first.frameAnalyse();
    first.frameDecide(first.spectrumDb.data());
    first.frameSynth();
    second.frameAnalyse();
    second.frameDecide(second.spectrumDb.data());
    second.frameSynth();
}

void StereoEngine::frameLinked()
{
    Engine& first = engines[0];
    Engine& second = engines[1];
    first.frameAnalyse();
    second.frameAnalyse();
    // Keeps the louder side of each bin, so -30 dB and -18 dB count as -18 dB and a resonance on
    // one side is still seen. Both analyses must have run before this, and the decision must come
    // after.
    if (first.isDecisionFrame())
        for (int k = 0; k < first.bins; ++k)
            first.spectrumDb[(size_t) k] = std::max(first.spectrumDb[(size_t) k], second.spectrumDb[(size_t) k]);
    first.frameDecide(first.spectrumDb.data());
    second.frameFollow(first);
    first.frameSynth();
    second.frameSynth();
}
} // namespace vesk
