#pragma once

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

namespace kirne::test
{
// Writes a picture for people to look at: build/screenshots/<area>/<name>.
inline void saveScreenshot (const juce::Image& image, const juce::String& area, const juce::String& name)
{
    const auto folder = juce::File (KIRNE_SCREENSHOT_DIR).getChildFile (area);
    // Tests that run side by side may make the shared folder at the same moment,
    // and then the slower one's mkdir fails: the folder counts once it is there.
    folder.createDirectory();
    ASSERT_TRUE (folder.isDirectory()) << folder.getFullPathName();
    const auto file = folder.getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}
} // namespace kirne::test
