#pragma once

#include "RealFFT.h"
#include "Records.h"
#include "Tuning.h"

#include <cstdint>
#include <vector>

namespace vesk
{
// A second, high-resolution analysis of the low range: decimates the channel to
// a few kHz, analyses windows of about 1.4 s, finds narrow bass peaks and marks
// bass harmonic series. Active only from the FFT size bassMinFft on.
class BassDetector
{
public:
    // One halving stage of the decimator.
    struct Stage
    {
        float ring[32] = {};
        std::uint32_t count = 0;
        int phase = 0;
        int delay = 2;
        bool binomial = true;
        float centre = 0.5f;
        float side[8] = {}; // odd offsets 1, 3, … 15
    };

    struct Cand
    {
        int bin = 0;
        float depthDb = 0.0f;
    };

    // A candidate partial of the bass series search.
    struct HCand
    {
        int bin = 0;
        float freqHz = 0.0f;
        float promDb = 0.0f;
    };

    void prepare(double sampleRate, const Tuning& tuning);
    void reset();

    // Feeds one input sample; runs an analysis every hop decimated samples.
    void pushOn(float sample);
    float stageTick(int stage, float x, bool& produced);
    void analyze();

    void markHarmonics();
    int matchRanks(float f0, int& lowest, int& highest);

    // True when a bass harmonic mark lies within tolerance of hz.
    bool protectedNear(float hz, float toleranceHz) const;

    Tuning tuning;
    bool active = false;
    bool lowProtectOff = false;

    int decimation = 1;
    double rate = 0.0;
    int fftSize = 0;
    int hop = 1;
    int bins = 0;
    float binHz = 0.0f;
    int lowBin = 0;
    int highBin = -1;
    int topBin = -1;
    int lowFloorBin = -1;
    int harmonicHold = 1;

    std::vector<float> fast, slow;
    std::vector<float> prominence, slewedDepth, depth;
    std::vector<int> harmonicMarks;
    int seriesCount = 0;
    int analysisCount = 0;

    // The bass peaks of the last analysis, in candidate order.
    std::vector<BassPeak> peaks;
    int peakCount = 0;

private:
    void findSeries();
    float parabolaOnSlow(int bin) const;
    float meanProminence5(int centre) const;
    bool marked(int centreBin, int halfWidth) const;

    std::vector<Stage> stages;
    float fastCoef = 1.0f, slowCoef = 1.0f, riseStep = 0.0f, fallStep = 0.0f;
    std::vector<int> refLo, refHi, exclLo, exclHi;

    RealFFT fft;
    std::vector<float> hann, frame, re, im;
    std::vector<float> ring;
    std::uint32_t ringCount = 0;
    int sinceAnalysis = 0;
    std::int64_t total = 0;
    std::vector<double> fastPrefix, slowPrefix;

    std::vector<Cand> cands;
    int candCount = 0;
    std::vector<HCand> seriesCands;
    int seriesCandCount = 0;
    std::vector<int> rankSlots;
    std::vector<std::uint8_t> lowFlags;
};
} // namespace vesk
