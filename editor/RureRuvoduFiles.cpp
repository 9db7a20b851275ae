/*
 * Reads and writes the editor's small files in the preset bank's root folder and fills in the
 * product details. The closed width is stored twice, in window.size and in the settings.
 */
#include "RureRuvodu.h"

#include "ProcessPaths.h"
#include "SupportFiles.h"
#include "WindowSizing.h"

namespace reso
{
juce::File RureRuvodu::settingsFile() const
{
    return processor.presetBank.fileInRoot ("ui-settings.json");
}

void RureRuvodu::rememberClosedWidth (int width)
{
    // A width out of range changes neither store, so the last good one stays.
    if (width < sizing::minWidth || width > sizing::maxWidth)
        return;
    dravik::writeTextAtomically (processor.presetBank.fileInRoot ("window.size"), juce::String (width));
    settings.set ("uiWidth", width);
}

bool RureRuvodu::oldQuickstartSeen() const
{
    return processor.presetBank.fileInRoot ("quickstart.seen").existsAsFile();
}

juce::String RureRuvodu::licencesLink (const juce::File& executable, const juce::String& home)
{
    // For a binary at Contents/MacOS/Name this gives Contents/Resources/Licenses, since Resources
    // is a sibling of the binary's own folder.
    const auto licences = executable.getParentDirectory().getSiblingFile ("Resources").getChildFile ("Licenses");
    return licences.isDirectory() ? juce::URL (licences).toString (false) : home;
}

dravik::ui::DravikProductInfo RureRuvodu::productInfo() const
{
    dravik::ui::DravikProductInfo info;
    info.name = "KIRNE";
    info.tagline = "Resonance suppressor";
    info.accent = juce::Colour (0xFFFFBE26);
    info.version = KIRNE_VERSION;
    info.format = juce::AudioProcessor::getWrapperTypeDescription (processor.wrapperType);
    info.formats = juce::CharPointer_UTF8 ("VST3 \xc2\xb7 AU");
    info.links.productPage = info.links.home + "/products/kirne";
    info.links.notesPage = info.links.productPage;
    // Found by our own lookup: the framework's joins the name to the working folder unchecked.
    const auto binary = dravik::loadedBinary();
    // When the loaded binary can't be determined, the link falls back to the home page.
    info.links.licences = binary.has_value() ? licencesLink (*binary, info.links.home) : info.links.home;
    return info;
}
} // namespace reso
