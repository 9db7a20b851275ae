#include "Harness.h"

#include "StateFile.h"

// The stand-in host's state file: read, or refused; a block read back writes the same file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    juce::MemoryBlock state;
    if (!kirne::host::parseStateFile(juce::MemoryBlock(data, size), state))
        return 0;

    const auto text = kirne::host::stateFileText(state);
    juce::MemoryBlock again;
    KIRNE_FUZZ_CHECK(kirne::host::parseStateFile(juce::MemoryBlock(text.toRawUTF8(), text.getNumBytesAsUTF8()), again));
    KIRNE_FUZZ_CHECK(again == state);
    return 0;
}
