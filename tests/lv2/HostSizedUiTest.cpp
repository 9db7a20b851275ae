#include "ChildRun.h"
#include "HostWindow.h"
#include "HostedUi.h"
#include "TempHome.h"
#include "UiBinary.h"
#include "QuickstartSeen.h"
#include "ScreenPicture.h"
#include "WindowSizing.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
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

std::string savePicture (const HostWindow::Capture& shot, const std::string& name)
{
    return saveScreenPicture (shot.width, shot.height, shot.rgb, "lv2", name);
}

// The quick-start card kept off the canvas, and a folder for the pictures; empty
// when both are ready.
std::string prepare (const std::string& home)
{
    if (! markQuickstartSeen (home))
        return "the quick-start card could not be marked seen";
    // Made alongside other tests' pictures: the folder counts once it is there.
    const auto pictures = juce::File (KIRNE_SCREENSHOT_DIR).getChildFile ("lv2");
    pictures.createDirectory();
    return pictures.isDirectory() ? "" : "no folder for the pictures";
}

// The host's idle callback from a 60 Hz timer, until the condition holds.
template <typename Condition>
bool idleUntil (HostedUi& hosted, const Condition& condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (30);
    while (! condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        hosted.ui.idle();
        hosted.host.runBlocks (1);
        std::this_thread::sleep_for (std::chrono::microseconds (16667));
    }
    return true;
}

// The host idling until the screen over the UI, captured into shot, is right for
// the size; what is still wrong with it when that does not come.
std::string idleUntilShown (HostedUi& hosted, const HostSize& size, HostWindow::Capture& shot)
{
    std::string wrong;
    const auto shown = [&] { return (wrong = lookAt (shot = hosted.parent.capture (hosted.ui.widget()), size)).empty(); };
    return idleUntil (hosted, shown) ? "" : wrong;
}

// The host sizes its window, and the UI with it, to each size in turn; after
// each the screen over the UI is looked at and BYPASS clicked where the canvas
// places it.
std::string sizeAndClick (const std::string& home, const std::vector<HostSize>& sizes)
{
    if (const auto problem = prepare (home); ! problem.empty())
        return problem;
    HostedUi hosted;
    if (const auto problem = hosted.problem(); ! problem.empty())
        return problem;

    double bypass = savedValue (hosted.host, "bypass");
    for (const auto& size : sizes)
    {
        hosted.parent.resize (size.width, size.height);
        hosted.ui.resize (size.width, size.height);
        HostWindow::Capture shot;
        if (const auto wrong = idleUntilShown (hosted, size, shot); ! wrong.empty())
            return "at " + nameOf (size) + ": " + wrong;
        if (size.pictured)
            if (const auto problem = savePicture (shot, "host-sized-" + nameOf (size)); ! problem.empty())
                return problem;

        const auto place = reso::sizing::canvasPlace (size.width, size.height);
        hosted.pointer.moveTo (shot.x + place.x + (int) std::lround (bypassX * place.scale),
                               shot.y + place.y + (int) std::lround (bypassY * place.scale));
        hosted.pointer.press();
        hosted.pointer.release();
        bypass = 1.0 - bypass;
        if (! idleUntil (hosted, [&] { return savedValue (hosted.host, "bypass") == bypass; }))
            return "at " + nameOf (size) + " the click at BYPASS's centre did not reach it";
    }
    return "";
}

// The host sizes the UI off the canvas's shape and the resize corner is dragged
// 6 pixels out, in steps as a hand moves it, the host idling between them. The
// host's window leaves room below the UI, as a host's window with more in it does.
std::string dragCorner (const std::string& home)
{
    if (const auto problem = prepare (home); ! problem.empty())
        return problem;
    HostedUi hosted;
    if (const auto problem = hosted.problem(); ! problem.empty())
        return problem;

    const HostSize size { 1900, 700, true };
    hosted.parent.resize (size.width, size.height + 100);
    hosted.ui.resize (size.width, size.height);
    HostWindow::Capture shot;
    if (const auto wrong = idleUntilShown (hosted, size, shot); ! wrong.empty())
        return "at " + nameOf (size) + ": " + wrong;
    const int before = reso::sizing::canvasWidthIn (size.width, size.height);

    int x = shot.x + shot.width - 5, y = shot.y + shot.height - 5;
    hosted.pointer.moveTo (x, y);
    hosted.pointer.press();
    for (int step = 1; step <= 3; ++step)
    {
        const auto from = hosted.parent.placeOf (hosted.ui.widget());
        hosted.pointer.moveTo (x += 2, y += 2);
        const auto moved = [&] {
            const auto now = hosted.parent.placeOf (hosted.ui.widget());
            return now.width != from.width || now.height != from.height;
        };
        if (! idleUntil (hosted, moved))
        {
            hosted.pointer.release();
            return "step " + std::to_string (step) + " of the drag left the UI at " + std::to_string (from.width) + " x "
                   + std::to_string (from.height);
        }
    }
    hosted.pointer.release();

    // The canvas about as much wider as the drag, the window at 1000 : 560
    // around it, and all of it shown.
    std::string wrong;
    const auto settled = [&] {
        shot = hosted.parent.capture (hosted.ui.widget());
        const int after = reso::sizing::canvasWidthIn (shot.width, shot.height);
        const auto box = reso::sizing::letterboxOf (shot.width, shot.height);
        const auto shown = std::to_string (shot.width) + " x " + std::to_string (shot.height);
        if (std::abs (after - before) >= 40)
            wrong = "the canvas went from " + std::to_string (before) + " to " + std::to_string (after)
                    + " pixels wide, the UI to " + shown;
        else if (box.width != 0 || box.height != 0)
            wrong = "the UI is " + shown + ", off 1000 : 560";
        else
            wrong = lookAt (shot, { shot.width, shot.height, false });
        return wrong.empty();
    };
    if (! idleUntil (hosted, settled))
        return "after the drag: " + wrong;
    return savePicture (shot, "corner-dragged-from-" + nameOf (size));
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

// A corner drag in a window the host sized to another shape starts from the
// canvas shown, changes it by about the drag and brings the window back to
// 1000 : 560 around it.
TEST_F (HostSizedUi, ACornerDragStartsFromTheCanvasShown)
{
    const auto outcome = inChildOnOwnDisplay ([&] { return dragCorner (home.path().getFullPathName().toStdString()); }, 300000);
    EXPECT_EQ (outcome.signal, 0) << "the child was killed by " << strsignal (outcome.signal);
    EXPECT_EQ (outcome.message, "");
}
} // namespace
