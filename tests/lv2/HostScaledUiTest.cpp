#include "ChildRun.h"
#include "HostedUi.h"
#include "QuickstartSeen.h"
#include "ScaledWell.h"
#include "ScreenPicture.h"
#include "TempHome.h"
#include "WindowSizing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <thread>

namespace
{
using namespace kirne::test;

// A plain LV2 host that gives the UI its UI scale factor of 2 through the
// ui:scaleFactor option, as a host with its own interface at 200 % does. The
// framework's LV2 wrapper reads that option only when the UI is made: it puts the
// scale on the editor and asks the host for a window twice the editor's size. The
// host gives its window that size and idles the UI from a 60 Hz timer with audio
// between; the whole well must then show, drawn at the scale, and the canvas
// fill the UI's window.
std::string showAtTwice (const std::string& home)
{
    if (! settleEditorLook (home))
        return "the settings could not be written";
    HostedUi hosted (2.0f);
    if (const auto problem = hosted.problem(); ! problem.empty())
        return problem;
    // Two ringing tones over a little noise, for the display to show.
    hosted.host.setInput ([noise = 1u] (long long n) mutable {
        noise = noise * 1664525u + 1013904223u;
        const double t = (double) n / 48000.0;
        return (float) (0.2 * std::sin (2 * M_PI * 440 * t) + 0.1 * std::sin (2 * M_PI * 3000 * t)
                        + 0.02 * ((noise >> 8) / 16777216.0 - 0.5));
    });

    std::string wrong = "the UI did not show";
    HostWindow::Capture shot;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (30);
    while (std::chrono::steady_clock::now() < end)
    {
        // The host follows the size the UI's window asks for.
        const auto place = hosted.parent.placeOf (hosted.ui.widget());
        if (place.width > 0)
            hosted.parent.resize (place.width, place.height);
        shot = hosted.parent.capture (hosted.ui.widget());
        const ScreenReader::Capture picture { shot.width, shot.height, shot.rgb };
        const int editorWidth = reso::sizing::openingWidth (1000, reso::sizing::fitWidthFor (2560, 1600, 2.0f));
        if (shot.width != 2 * editorWidth || shot.height != 2 * reso::sizing::heightFor (editorWidth))
            wrong = "the UI is " + std::to_string (shot.width) + " x " + std::to_string (shot.height) + ", not twice "
                    + std::to_string (editorWidth) + " x " + std::to_string (reso::sizing::heightFor (editorWidth));
        else
            wrong = scaledwell::wellNotDrawn (picture, shot.width / 1000.0);
        if (wrong.empty())
            break;
        hosted.ui.idle();
        hosted.host.runBlocks (1);
        std::this_thread::sleep_for (std::chrono::microseconds (16667));
    }
    const auto written = saveScreenPicture (shot.width, shot.height, shot.rgb, "lv2",
                                            std::string ("scale-factor-200") + (wrong.empty() ? "" : "-wrong"));
    return wrong.empty() ? written : wrong;
}

class HostScaledUi : public ::testing::Test
{
protected:
    TempHome home;
};

TEST_F (HostScaledUi, AtTheHostsScaleFactorOfTwoTheWholeWellIsDrawn)
{
    const auto outcome = inChildOnOwnDisplay ([&] { return showAtTwice (home.path().getFullPathName().toStdString()); });
    EXPECT_EQ (outcome.signal, 0) << "the child was killed by " << strsignal (outcome.signal);
    EXPECT_EQ (outcome.message, "");
}
} // namespace
