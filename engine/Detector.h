#pragma once

#include "Records.h"
#include "Tuning.h"

#include <cstdint>
#include <vector>

namespace vesk
{
// Decides once per decision how far each bin stands out of its neighbourhood,
// how much of that may be cut and which bins must be left alone (members of
// harmonic series, steady or strong low partials). Works on the engine's dB
// spectrum and owns no transform.
class Detector
{
public:
    // A candidate partial of the harmonic series search.
    struct Cand
    {
        int bin = 0;
        float freqHz = 0.0f;
        float promDb = 0.0f;
        float power = 0.0f;
    };

    void prepare(int fftSize, double sampleRate, const Tuning& tuning, int samplesPerDecision);
    void reset();

    // One decision update on the raw dB spectrum.
    void analyze(const float* spectrumDb);
    // Writes at most min(max, 64) peaks whose depth (plus sensitivity, when
    // given) exceeds threshold - knee / 2; returns how many. Peak frequencies are
    // refined on the smoothed spectrum, so spectrumDb itself is not read.
    int findPeaks(const float* spectrumDb, float threshold, float knee, Peak* out, int max, const float* sensitivity) const;

    void markHarmonics();
    void findSeries();
    // Matches the candidates to the partials of f0; returns the distinct ranks matched.
    int matchRanks(float f0, int& lowest, int& highest);
    void markTonal(const float* spectrumDb);

    Tuning tuning;
    int bins = 0;
    float binHz = 0.0f;
    int lowBin = 0;
    int highBin = -1;
    int tonalTopBin = -1;
    int tonalCount = 0;

    std::vector<int> refLo, refHi, exclLo, exclHi;

    float riseStep = 0.0f;
    float fallStep = 0.0f;
    float holdDecay = 0.0f;
    float smoothCoef = 1.0f;
    float longCoef = 1.0f;
    float riseCoef = 1.0f;
    float fallCoef = 1.0f;
    int lowHold = 1;
    int harmonicHold = 1;
    int spacing = 1;
    int window = 1;
    int need = 1;
    bool harmonicMarkingOn = false;

    std::vector<float> smoothed;
    std::vector<float> peakHold;
    std::vector<float> longAverage;
    std::vector<float> prominence;
    std::vector<float> slewedDepth;
    std::vector<float> depth;
    std::vector<float> likelihood;
    std::vector<int> harmonicMarks;
    std::vector<int> lowMarks;
    std::vector<std::uint8_t> membership;

    // Set by the channel engine before every analyze.
    int lowZoneTop = -1;
    int markLimit = -1;
    bool lowProtectOff = false;

    // Counters of the last series search.
    int seriesCandidates = 0;
    int seriesFound = 0;
    int maxSeriesMembers = 0;
    float harmonicShare = 0.0f;

    // Series search state: the candidates and the rank slots of the last match.
    std::vector<Cand> candidates;
    int candidateCount = 0;
    std::vector<int> rankSlots;
    std::vector<std::uint8_t> lowFlags;

private:
    // Slews bin i's depth towards its prominence, unless a mark holds it at 0.
    void slew(int i);

    bool firstSmooth = true;
    bool firstHold = true;
    std::vector<double> prefix;
    std::vector<float> ground;            // per bin: the neighbourhood level of the last update
    std::vector<std::uint8_t> sideCapped; // per bin: the side cap applies
    std::vector<double> inverses;         // per bin: 1 / the bin counts of the reference, left and right side
    std::vector<float> levelRing;
    std::vector<std::uint8_t> stableRing;
    std::vector<int> stableCount;
    std::uint64_t updateCounter = 0;
};
} // namespace vesk
