#pragma once

#include "BassDetector.h"
#include "Detector.h"
#include "EnvelopePath.h"
#include "GainShaper.h"
#include "RealFFT.h"
#include "Records.h"
#include "Tuning.h"

#include <cstdint>
#include <vector>

namespace vesk
{
// One audio channel: the dry signal delayed by one FFT size, a short-time Fourier
// analysis with overlap, a per-bin cut decided on every interval-th frame and
// applied to every frame, and overlap-add resynthesis with the same latency.
// Allocates only in prepare.
class Engine
{
public:
    void prepare(double sampleRate, const Tuning& tuning);
    void reset();

    // out may equal in; key (may be null) feeds the bass detector instead of in.
    void process(const float* in, float* out, int n, const float* key);
    // The per-sample part, for at most the samples left before the next frame.
    void feed(const float* in, float* out, int n, const float* key);

    void frameAnalyse();
    void frameDecide(const float* spectrum);
    void frameSynth();

    void setFollower(bool follow);
    void frameFollow(const Engine& leader);
    void frameShare(const Engine& leader);

    void addBassPeaks();
    void updateFocus();
    void updateCurve();

    bool isDecisionFrame() const { return frameCounter % interval == 0; }
    // Huge samples, infinities and NaN enter the engine as silence.
    static float sanitise(float x) { return x < 1.0e9f && x > -1.0e9f ? x : 0.0f; }
    float binHz() const { return (float) (sampleRate / fftSize); }

    Tuning tuning;
    Params params;
    double sampleRate = 48000.0;
    int fftSize = 0;
    int hop = 1;
    int bins = 0;
    int interval = 1;

    std::vector<float> window;
    float olaNorm = 1.0f;
    float windowGainDb = 0.0f;
    float rampCoef = 1.0f;
    float shareCoef = 1.0f;

    std::int64_t sampleCounter = 0;
    int samplesInHop = 0;
    int ringWrite = 0;
    std::vector<float> analysisRing;
    std::vector<float> dryDelay;
    std::vector<float> olaBuffer;
    std::vector<float> timeBuffer;
    std::vector<float> re, im;
    std::vector<float> spectrumDb;
    std::int64_t frameCounter = 0;

    float mixCurrent = 0.0f;
    float deltaCurrent = 0.0f;
    bool snapRamps = true;

    std::vector<Peak> peaks;
    int peakCount = 0;

    bool focusActive = false;
    float focusLowSeen = -1.0f;
    float focusHighSeen = -1.0f;
    std::vector<float> focusWeights;
    std::vector<float> focusedGainDb;

    std::vector<float> sensCurveDb;
    bool sensActive = false;
    bool sensCacheValid = false;
    SensBand sensCache[sensBandCount];

    std::vector<float> gainCacheDb;
    std::vector<float> gainCacheLin;

    float shareSmoothed = 0.0f;
    float softLimitBlend = 1.0f;
    std::vector<float> softLimitedDb;

    bool follower = false;

    RealFFT fft;
    Detector detector;
    BassDetector bass;
    EnvelopePath envelope;
    GainShaper shaper;

    FrameReport report;
    FrameHook hook = nullptr;
    void* hookContext = nullptr;

private:
    void runFrame();
    void adoptCurves(const Engine& leader);
    void softLimitAndMerge(int lo, int hi);
    void fillReport(const float* applied);
};
} // namespace vesk
