#include "Harness.h"

#include "PresetBank.h"

#include <cmath>

// A preset file's bytes: parsed, or refused; whatever is accepted is a known
// parameter with a finite value.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    juce::String name;
    std::vector<reso::PresetValue> values;
    if (reso::PresetBank::parse(juce::MemoryBlock(data, size), name, values))
        for (const auto& value : values)
            KIRNE_FUZZ_CHECK(std::isfinite(value.v));
    return 0;
}
