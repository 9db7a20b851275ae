#include "ChildRun.h"
#include "FakePointer.h"
#include "HostWindow.h"
#include "Lv2Host.h"
#include "OpenedUi.h"
#include "TempHome.h"
#include "UiBinary.h"
#include "QuickstartSeen.h"
#include "WindowSizing.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <thread>

namespace
{
using namespace kirne::test;

// BYPASS's centre on the canvas, and the canvas's ground colour.
constexpr double bypassX = 915.0, bypassY = 520.0;
constexpr std::uint32_t ground = 0x16171A;
constexpr int cornerSize = 24;

struct HostSize
{
    int width, height;
    bool pictured; // written for people to look at
};

std::string nameOf (const HostSize& size)
{
    return std::to_string (size.width) + "x" + std::to_string (size.height);
}

// What is wrong with the screen over the UI for the host's size; empty when the
// UI fills it with no black pixel, the wrapper's colour where the editor does not
// reach, and shows the canvas's ground all round the place the canvas is given,
// which a canvas still laid out for another size covers; the resize corner aside.
std::string lookAt (const HostWindow::Capture& shot, const HostSize& size)
{
    if (shot.width != size.width || shot.height != size.height)
        return "the UI is " + std::to_string (shot.width) + " x " + std::to_string (shot.height);
    const auto place = reso::sizing::canvasPlace (size.width, size.height);
    const int left = place.x, top = place.y;
    const int right = (int) std::ceil (place.x + reso::sizing::canvasWidth * place.scale);
    const int bottom = (int) std::ceil (place.y + reso::sizing::canvasHeight * place.scale);
    int black = 0, firstRow = -1, offGround = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
        {
            const auto rgb = shot.rgb[(size_t) (y * shot.width + x)];
            if (rgb == 0 && black++ == 0)
                firstRow = y;
            // The resize corner sits in the window's corner, wherever the canvas is.
            const bool corner = x >= shot.width - cornerSize && y >= shot.height - cornerSize;
            const bool around = (x < left || x >= right || y < top || y >= bottom) && ! corner;
            offGround += around && rgb != ground ? 1 : 0;
        }
    if (black > 0)
        return std::to_string (black) + " black pixels, the first in row " + std::to_string (firstRow);
    if (offGround > 0)
        return std::to_string (offGround) + " pixels around the canvas's place are not its ground";
    return "";
}

std::string savePicture (const HostWindow::Capture& shot, const HostSize& size)
{
    juce::Image image (juce::Image::RGB, shot.width, shot.height, false);
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            image.setPixelAt (x, y, juce::Colour (0xFF000000u | shot.rgb[(size_t) (y * shot.width + x)]));
    const auto folder = juce::File (KIRNE_SCREENSHOT_DIR).getChildFile ("lv2");
    const auto file = folder.getChildFile ("host-sized-" + nameOf (size) + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (! folder.isDirectory() || ! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
        return "the picture could not be written to " + file.getFullPathName().toStdString();
    return "";
}

// The host sizes its window, and the UI with it, to each size in turn; after
// each the screen over the UI is looked at and BYPASS clicked where the canvas
// places it.
std::string sizeAndClick (const std::string& home, const std::vector<HostSize>& sizes)
{
    if (! markQuickstartSeen (home))
        return "the quick-start card could not be marked seen";
    // Made alongside other tests' pictures: the folder counts once it is there.
    const auto pictures = juce::File (KIRNE_SCREENSHOT_DIR).getChildFile ("lv2");
    pictures.createDirectory();
    if (! pictures.isDirectory())
        return "no folder for the pictures";
    Lv2Host host (KIRNE_LV2_BUNDLE, KIRNE_LV2_URI);
    HostWindow parent;
    OpenedUi ui (host, parent);
    if (! ui.problem().empty())
        return ui.problem();
    FakePointer pointer (std::getenv ("DISPLAY"));
    if (! pointer.isOpen())
        return "no XTest on the display";

    // The host's idle callback from a 60 Hz timer, until the condition holds.
    const auto idleUntil = [&] (const auto& condition) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (30);
        while (! condition())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            ui.idle();
            host.runBlocks (1);
            std::this_thread::sleep_for (std::chrono::microseconds (16667));
        }
        return true;
    };

    double bypass = savedValue (host, "bypass");
    for (const auto& size : sizes)
    {
        parent.resize (size.width, size.height);
        ui.resize (size.width, size.height);
        HostWindow::Capture shot;
        std::string wrong;
        if (! idleUntil ([&] { return (wrong = lookAt (shot = parent.capture (ui.widget()), size)).empty(); }))
            return "at " + nameOf (size) + ": " + wrong;
        if (size.pictured)
            if (const auto problem = savePicture (shot, size); ! problem.empty())
                return problem;

        const auto place = reso::sizing::canvasPlace (size.width, size.height);
        pointer.moveTo (shot.x + place.x + (int) std::lround (bypassX * place.scale),
                        shot.y + place.y + (int) std::lround (bypassY * place.scale));
        pointer.press();
        pointer.release();
        bypass = 1.0 - bypass;
        if (! idleUntil ([&] { return savedValue (host, "bypass") == bypass; }))
            return "at " + nameOf (size) + " the click at BYPASS's centre did not reach it";
    }
    return "";
}

class HostSizedUi : public ::testing::Test
{
protected:
    TempHome home;
};

// A host that sizes the UI's window off the canvas's shape gets the whole
// canvas, centred and scaled by the smaller ratio, with the canvas's ground
// around it; and the controls are where they are drawn.
TEST_F (HostSizedUi, FillsTheHostsWindowAndShowsTheWholeCanvas)
{
    const std::vector<HostSize> sizes { { 1900, 1000, true }, { 1300, 1000, true }, { 1200, 700, false }, { 1000, 560, false } };
    const auto outcome = inChildOnOwnDisplay ([&] { return sizeAndClick (home.path().getFullPathName().toStdString(), sizes); }, 300000);
    EXPECT_EQ (outcome.signal, 0) << "the child was killed by " << strsignal (outcome.signal);
    EXPECT_EQ (outcome.message, "");
}
} // namespace
