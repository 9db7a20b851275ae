#include "ChildRun.h"
#include "HostedEditorWindow.h"
#include "ScaledWell.h"
#include "QuickstartSeen.h"
#include "ScreenPicture.h"
#include "ScreenReader.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace
{
using namespace kirne::test;

// Squares of 20 canvas units; a square's mean colour follows the picture's
// layout (ground, grid, curve, history), not the spectrum's moment-to-moment
// detail, which the audio playing moves between two pictures.
constexpr int square = 20;
constexpr double levels = 24.0;
// Squares allowed to differ: where the history's newest rows moved between pictures.
constexpr int allowedUnlike = 40;

// The picture at a scale is right when the whole well is drawn and it looks
// like the picture at 1 scaled; what is wrong with it, else empty.
std::string wrongAt (const ScreenReader::Capture& shot, const ScreenReader::Capture* base)
{
    const double scale = shot.width / 1000.0;
    if (auto wrong = scaledwell::wellNotDrawn (shot, scale); ! wrong.empty() || base == nullptr)
        return wrong;
    const int unlike = scaledwell::squaresUnlike (shot, scale, *base, square, levels);
    return unlike > allowedUnlike ? std::to_string (unlike) + " squares of the well are unlike the picture at 1" : "";
}

// The host turning its loop until the picture over its window is right; what is
// still wrong when that does not come within 30 seconds.
std::string turnUntilRight (HostedEditorWindow& hosted, const ScreenReader& screen, const ScreenReader::Capture* base,
                            ScreenReader::Capture& shot)
{
    const auto host = hosted.drillHost();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (30);
    for (;;)
    {
        const auto area = hosted.screenArea();
        shot = screen.capture (area.getX(), area.getY(), area.getWidth(), area.getHeight());
        const auto wrong = wrongAt (shot, base);
        if (wrong.empty() || std::chrono::steady_clock::now() > end)
            return wrong;
        host.turn();
    }
}

// The editor in a host's window while audio plays, its UI scale set by the host
// to each scale in turn and back to 1 after each: the whole well drawn each
// time, and the picture at the scale like the one at 1 after it. The spectrum
// moves between two pictures, so a pair is taken again until they agree or 30
// seconds have gone. The intro is left out (reduced motion): the picture at 1
// is the editor's settled look from the start.
std::string drawAtScales (const juce::File& home, const std::string& renderer)
{
    if (! settleEditorLook (home.getFullPathName().toStdString()))
        return "the settings could not be written";
    HostedEditorWindow hosted (home, 0);
    if (! hosted.problem().empty())
        return hosted.problem();
    const ScreenReader screen (std::getenv ("DISPLAY"));
    if (! screen.isOpen())
        return "the screen cannot be read";

    std::string report;
    for (const float scale : { 2.0f, 1.5f, 1.25f })
    {
        const auto at = "at " + juce::String (scale).toStdString() + ": ";
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (30);
        ScreenReader::Capture shot, base;
        std::string wrong;
        do
        {
            hosted.setScale (scale);
            if (wrong = turnUntilRight (hosted, screen, nullptr, shot); ! wrong.empty())
                break;
            hosted.setScale (1.0f);
            if (wrong = turnUntilRight (hosted, screen, nullptr, base); ! wrong.empty())
            {
                wrong = "back at 1: " + wrong;
                break;
            }
            wrong = wrongAt (shot, &base);
        } while (! wrong.empty() && std::chrono::steady_clock::now() < end);

        const auto name = renderer + "-at-" + std::to_string ((int) std::lround (scale * 100));
        // Written also when wrong, to be looked at.
        report = wrong.empty() ? "" : at + wrong;
        for (const auto& [picture, suffix] : { std::pair { &shot, "" }, std::pair { &base, "-then-100" } })
            if (const auto problem = saveScreenPicture (picture->width, picture->height, picture->rgb, "vst3",
                                                       name + suffix + (report.empty() ? "" : "-wrong"));
                report.empty())
                report = problem;
        if (! report.empty())
            break;
    }
    return hosted.closeEditor (report);
}

class VstHostScaleDrawing : public ::testing::Test
{
protected:
    TempHome home;
};

TEST_F (VstHostScaleDrawing, TheWholeWellFollowsTheHostsScaleThroughOpenGL)
{
    const auto outcome = inChildOnOwnDisplay ([&] { return drawAtScales (home.path(), "opengl"); });
    EXPECT_EQ (outcome.signal, 0);
    EXPECT_EQ (outcome.message, "");
}

TEST_F (VstHostScaleDrawing, TheWholeWellFollowsTheHostsScaleInSoftware)
{
    const auto outcome = inChildOnOwnDisplay ([&] { return drawAtScales (home.path(), "software"); }, 120000,
                                              { "-extension", "GLX" });
    EXPECT_EQ (outcome.signal, 0);
    EXPECT_EQ (outcome.message, "");
}
} // namespace
