/*
 * Supplies the two widths an opening window is settled from: the wanted one and the most the
 * display can take.
 */
#include "OpeningWidth.h"

#include "SupportFiles.h"
#include "WindowSizing.h"

namespace reso
{
namespace
{
// "window.size" holds a few digits; a longer file is not ours to read.
constexpr juce::int64 maxWindowFileBytes = 64;
} // namespace

int storedClosedWidth (const PresetBank& bank)
{
    juce::MemoryBlock bytes;
    // A missing or overlong file counts as empty text.
    if (! dravik::readRegularFile (bank.fileInRoot ("window.size"), maxWindowFileBytes, bytes))
        return sizing::closedWidthFrom ({});
    return sizing::closedWidthFrom (bytes.toString());
}

int wantedOpeningWidth (const ViziVidudodiv& processor)
{
    // The flag decides, because restoring a state without a size still puts 1000 in uiW.
    return processor.uiSizeKnown.load() ? processor.uiW.load() : storedClosedWidth (processor.presetBank);
}

int fitWidthOn (const juce::Displays::Display* display, float hostScale)
{
    if (display == nullptr)
        return sizing::maxWidth;
    return sizing::fitWidthFor (display->userArea.getWidth(), display->userArea.getHeight(), hostScale);
}
} // namespace reso
