#pragma once

#include <utility>
#include <vector>

namespace vesk
{
// Real-input transform of size N by an N/2-point complex radix-2 transform and a
// split step. All tables are built in init; the transforms allocate nothing.
class RealFFT
{
public:
    void init(int n);

    // x: N samples. re, im: N/2 + 1 bins of the unnormalised transform.
    void forward(const float* x, float* re, float* im);
    // Exact inverse for the spectrum of a real signal given by bins 0 … N/2.
    void inverse(const float* re, const float* im, float* x);
    // In-place N/2-point complex transform of the work arrays, unscaled.
    void complexFFT(bool inverse);

    int size = 0;
    int half = 0;

private:
    // The butterfly stages on work arrays already in bit-reversed order.
    void stages(bool inverse);

    std::vector<int> bitReverse;
    std::vector<std::pair<int, int>> swaps; // (j, bitReverse[j]) for j below it
    std::vector<float> stageCos, stageSin;
    std::vector<float> splitCos, splitSin;
    std::vector<float> workRe, workIm;
};
} // namespace vesk
