#include "Harness.h"

#include "DravikUiSettings.h"
#include "ExactJson.h"
#include "UntrustedJson.h"

#include <unistd.h>

namespace
{
// One settings file for the whole run, in memory where the system has such a
// folder, so the writes' syncs cost nothing.
juce::File settingsFile()
{
    const juce::File shm("/dev/shm");
    const auto base = shm.isDirectory() ? shm : juce::File::getSpecialLocation(juce::File::tempDirectory);
    return base.getChildFile("kirne-fuzz-" + juce::String(::getpid())).getChildFile("ui-settings.json");
}

struct Folder
{
    ~Folder() { file.getParentDirectory().deleteRecursively(); }
    juce::File file = settingsFile();
};

dravik::ui::DravikUiSettings storeOver(const juce::File& file)
{
    dravik::ui::DravikUiSettings store;
    store.file = file;
    store.reload();
    return store;
}
} // namespace

// The settings file's bytes: whatever they hold reads as an object, and a change
// then writes a file that reads back with that change and, unless that file would
// be too large or hold too many members to read, every key read before.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Folder folder;
    const auto& file = folder.file;
    file.getParentDirectory().createDirectory();
    KIRNE_FUZZ_CHECK(file.replaceWithData(data, size));

    auto store = storeOver(file);
    KIRNE_FUZZ_CHECK(store.root.getDynamicObject() != nullptr);
    (void) store.uiWidth();
    (void) store.reduceMotion();
    (void) store.showHints();
    const bool wanted = ! store.quickstartSeen();
    auto expected = store.root.clone();
    expected.getDynamicObject()->setProperty("quickstartSeen", wanted);
    expected.getDynamicObject()->setProperty("version", 1);
    const bool fits = dravik::ui::toExactJson(expected).getNumBytesAsUTF8() <= 1 << 20
                      && dravik::ui::jsonMembersIn(expected) <= dravik::ui::maxJsonMembers;

    store.set("quickstartSeen", wanted);
    const auto reread = storeOver(file);
    KIRNE_FUZZ_CHECK(reread.quickstartSeen() == wanted);
    if (fits)
        for (const auto& property : expected.getDynamicObject()->getProperties())
            KIRNE_FUZZ_CHECK(reread.root.getDynamicObject()->hasProperty(property.name));
    return 0;
}
