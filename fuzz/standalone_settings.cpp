#include "Harness.h"
#include "ScratchFile.h"

#include "SettingsStore.h"
#include "StandaloneSettings.h"
#include "UntrustedXml.h"

namespace
{
// The framework's message manager for the store's writes, and one settings file.
struct Folder
{
    juce::ScopedJuceInitialiser_GUI juce;
    ScratchFile scratch{"KIRNE.settings"};
    const juce::File& file = scratch.file;
};
} // namespace

// The Standalone program's settings file: whatever passes the check decodes as the
// framework's wrapper decodes it, without surprises, and the store writes it back
// to a file that passes the check again with the same keys, the plain values as
// they were, unless that file would be too large to read.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Folder folder;
    const auto values = reso::standalone::parseSettings(data, size);
    if (!values.has_value())
        return 0;

    if (values->getAllKeys().contains("filterState"))
    {
        const auto text = (*values)["filterState"];
        const auto declared = text.upToFirstOccurrenceOf(".", false, false).getLargeIntValue();
        KIRNE_FUZZ_CHECK(declared >= 0 && declared <= reso::standalone::maxSettingsBytes);
        juce::MemoryBlock state;
        KIRNE_FUZZ_CHECK(state.fromBase64Encoding(text));
        KIRNE_FUZZ_CHECK((juce::int64) state.getSize() == declared);
    }
    if (values->getAllKeys().contains("audioSetup"))
    {
        // The framework's parser takes fewer names than expat (no letters outside
        // ASCII); it then reads no setup and the default device is used.
        const auto setup = juce::parseXML((*values)["audioSetup"]);
        KIRNE_FUZZ_CHECK(setup == nullptr || setup->hasTagName("DEVICESETUP"));
    }

    // Written over an absent file, so any value at all is a change to save.
    const auto& file = folder.file;
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    if (values->size() == 0)
        return 0;
    {
        reso::standalone::SettingsStore store(file);
        store.getAllProperties() = *values;
    }
    if (file.getSize() > reso::standalone::maxSettingsBytes)
        return 0;
    const auto reread = reso::standalone::readSettings(file);
    KIRNE_FUZZ_CHECK(reread.has_value());
    KIRNE_FUZZ_CHECK(reread->size() == values->size());
    for (int i = 0; i < values->size(); ++i)
    {
        const auto& key = values->getAllKeys()[i];
        const auto& value = values->getAllValues()[i];
        KIRNE_FUZZ_CHECK(reread->getAllKeys().contains(key));
        // A value that reads as XML is kept as an element and may come back laid out anew.
        if (dravik::parseUntrustedXml(value.toRawUTF8(), value.getNumBytesAsUTF8()) == nullptr)
            KIRNE_FUZZ_CHECK((*reread)[key] == value);
    }
    return 0;
}
