#include "Harness.h"
#include "ScratchFile.h"

#include "DravikUiSettings.h"
#include "ExactJson.h"
#include "UntrustedJson.h"

namespace
{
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
    static ScratchFile folder("ui-settings.json");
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
