#pragma once

#include <juce_core/juce_core.h>

namespace kirne::test
{
// The built bundle of a format ("vst3" or "lv2") where the framework's hosting
// finds it. JUCE looks for LV2 bundles in ~/.lv2 only, so that one is copied
// into the HOME given, once.
inline juce::File builtBundle (const juce::String& format, const juce::File& home)
{
    if (format != "lv2")
        // The VST3 binary sits in KIRNE.vst3/Contents/<architecture>.
        return juce::File (KIRNE_VST3_BINARY_DIR).getParentDirectory().getParentDirectory();

    const juce::File built (KIRNE_LV2_BUNDLE);
    const auto bundle = home.getChildFile (".lv2").getChildFile (built.getFileName());
    if (! bundle.isDirectory())
    {
        bundle.getParentDirectory().createDirectory();
        built.copyDirectoryTo (bundle);
    }
    return bundle;
}
} // namespace kirne::test
