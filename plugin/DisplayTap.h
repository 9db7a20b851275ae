#pragma once

#include <atomic>

namespace reso
{
// One display slot, written by the audio thread and read by the editor without a
// lock. seq is odd while a frame is being written; a reader accepts a copy only
// when seq was even and unchanged around it.
struct DisplayTap
{
    // 4096 / 2 + 1, the bins of the largest FFT.
    static constexpr int maxBins = 2049;

    std::atomic<int> seq { 0 };
    std::atomic<int> bins { 0 };
    std::atomic<float> sampleRate { 48000.0f };
    std::atomic<float> windowGainDb { 0.0f };
    // Atomics so that a read overlapping a write is a detected race, not undefined behaviour.
    std::atomic<float> spectrumDb[maxBins] {};
    std::atomic<float> appliedGainDb[maxBins] {};
};
} // namespace reso
