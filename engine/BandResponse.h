#pragma once

#include "Records.h"

namespace vesk
{
// Magnitude response in dB of one sensitivity band (an Audio EQ Cookbook biquad)
// at hz, for the given sample rate.
double sensBandDb(const SensBand& band, double sampleRate, double hz);

// True when all five bands match exactly; a NaN never matches.
bool sensEqual(const SensBand* a, const SensBand* b);
} // namespace vesk
