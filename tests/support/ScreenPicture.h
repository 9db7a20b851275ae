#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kirne::test
{
// Writes pixels read off the screen (0xRRGGBB, row by row) as a picture for
// people to look at: build/screenshots/<area>/<name>.png. Empty when written;
// what went wrong otherwise.
inline std::string saveScreenPicture (int width, int height, const std::vector<std::uint32_t>& rgb,
                                      const std::string& area, const std::string& name)
{
    if (width < 1 || height < 1 || rgb.size() != (size_t) width * (size_t) height)
        return "no picture of " + name + " to write";
    juce::Image image (juce::Image::RGB, width, height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, juce::Colour (0xFF000000u | rgb[(size_t) (y * width + x)]));
    // Made alongside other tests' pictures: the folder counts once it is there.
    const auto folder = juce::File (KIRNE_SCREENSHOT_DIR).getChildFile (area);
    folder.createDirectory();
    const auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (! folder.isDirectory() || ! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
        return "the picture could not be written to " + file.getFullPathName().toStdString();
    return "";
}
} // namespace kirne::test
