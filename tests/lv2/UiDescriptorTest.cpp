#include "ChildRun.h"
#include "HostWindow.h"
#include "Lv2Host.h"
#include "ScopedEnvironment.h"
#include "TempHome.h"
#include "UiBinary.h"
#include "XvfbServer.h"
#include "WindowSizing.h"

#include <lv2/atom/atom.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/ui/ui.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
using kirne::test::inChild;
using kirne::test::Lv2Host;
using kirne::test::loadUi;
using kirne::test::ScopedVariable;
using kirne::test::ScopedWorkingFolder;

// What the UI is opened in: HOME and the working folder as a host may hand them on.
struct Surroundings
{
    const char* what;
    std::optional<std::string> home; // HOME while the UI is open; none: the test's own
    bool oddWorkingFolder = false;   // a working folder whose name is not UTF-8
};

void PrintTo (const Surroundings& s, std::ostream* os) { *os << s.what; }

// Looks at the open UI, idling it through `idle` as long as it needs; a problem it
// returns ends the run.
using OpenCheck = std::function<std::string (const kirne::test::HostWindow& parent, void* widget,
                                              const std::function<void()>& idle)>;

// Loads the plug-in, then, in the surroundings given, opens the bundle's UI as a
// plain LV2 host does: parent window, instance access and a scale factor among
// its options, agreeing to every size the UI asks for. It then sets another
// scale factor through the options interface, idles a few times and closes the
// UI. A check given looks at the UI once it is open and again after the new
// scale factor. Empty when all of that went well.
std::string openRescaleAndClose (const Surroundings& surroundings, const std::string& oddFolder,
                                 const OpenCheck& check = nullptr)
{
    Lv2Host host (KIRNE_LV2_BUNDLE, KIRNE_LV2_URI);
    void* library = nullptr;
    const LV2UI_Descriptor* descriptor = nullptr;
    if (const auto error = loadUi (host, library, descriptor); ! error.empty())
        return error;
    const kirne::test::HostWindow parent;
    if (! parent.isOpen())
        return "no X display";

    auto& urids = host.uridMap();
    const auto scaleFactor = urids.map (LV2_UI__scaleFactor);
    const auto floatType = urids.map (LV2_ATOM__Float);
    const float opening = 1.0f, rescaled = 1.5f;
    const LV2_Options_Option options[] { { LV2_OPTIONS_INSTANCE, 0, scaleFactor, sizeof (float), floatType, &opening },
                                         { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr } };
    const LV2_Options_Option change[] { { LV2_OPTIONS_INSTANCE, 0, scaleFactor, sizeof (float), floatType, &rescaled },
                                        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr } };
    const LV2_Feature map { LV2_URID__map, &urids.mapFeature };
    const LV2_Feature unmap { LV2_URID__unmap, &urids.unmapFeature };
    const LV2_Feature instanceAccess { LV2_INSTANCE_ACCESS_URI, host.instanceHandle() };
    const LV2_Feature parentWindow { LV2_UI__parent, parent.parentHandle() };
    const LV2_Feature optionsFeature { LV2_OPTIONS__options, const_cast<LV2_Options_Option*> (options) };
    const LV2_Feature idleFeature { LV2_UI__idleInterface, nullptr };
    // The host agrees to every size the UI asks for, as its window follows the UI's.
    LV2UI_Resize resize { nullptr, [] (LV2UI_Feature_Handle, int, int) { return 0; } };
    const LV2_Feature resizeFeature { LV2_UI__resize, &resize };
    const LV2_Feature* features[] { &map, &unmap, &instanceAccess, &parentWindow, &optionsFeature, &idleFeature,
                                    &resizeFeature, nullptr };
    const auto ignoreWrites = [] (LV2UI_Controller, uint32_t, uint32_t, uint32_t, const void*) {};

    std::string problem;
    {
        std::optional<ScopedVariable> home;
        std::optional<ScopedWorkingFolder> folder;
        if (surroundings.home.has_value())
            home.emplace ("HOME", surroundings.home);
        if (surroundings.oddWorkingFolder && ! folder.emplace (oddFolder).entered)
            return "the odd working folder could not be entered";

        LV2UI_Widget widget = nullptr;
        LV2UI_Handle ui = descriptor->instantiate (descriptor, KIRNE_LV2_URI, KIRNE_LV2_BUNDLE "/", ignoreWrites, nullptr,
                                                   &widget, features);
        if (ui == nullptr)
            return "the UI did not instantiate";
        if (widget == nullptr)
            problem = "the UI set no widget";
        const auto* optionsInterface = static_cast<const LV2_Options_Interface*> (descriptor->extension_data (LV2_OPTIONS__interface));
        const auto* idleInterface = static_cast<const LV2UI_Idle_Interface*> (descriptor->extension_data (LV2_UI__idleInterface));
        if (optionsInterface == nullptr || idleInterface == nullptr)
            problem = "the UI offers no options or no idle interface";
        else
        {
            const auto idle = [&] { idleInterface->idle (ui); };
            if (check != nullptr && problem.empty())
                problem = check (parent, widget, idle);
            optionsInterface->set (ui, change);
            for (int i = 0; i < 5; ++i)
                idle();
            if (check != nullptr && problem.empty())
                problem = check (parent, widget, idle);
        }
        descriptor->cleanup (ui);
    }
    ::dlclose (library);
    return problem;
}

// The sizes the UI asked the host's window for, as the host's ui:resize feature saw them.
struct SizeRequests
{
    int count = 0;
    std::string last;
};

int recordRequest (LV2UI_Feature_Handle handle, int width, int height)
{
    auto* requests = static_cast<SizeRequests*> (handle);
    ++requests->count;
    requests->last = std::to_string (width) + " x " + std::to_string (height);
    return 0;
}

// The size the framework's LV2 wrapper asks for a width at a scale: the smallest
// whole-pixel size that holds the window.
std::string hostSizeFor (int width, float scale)
{
    return std::to_string ((int) std::ceil ((float) width * scale)) + " x "
           + std::to_string ((int) std::ceil ((float) reso::sizing::heightFor (width) * scale));
}

// The widest window on the 1440 × 900 test display at a host's scale.
int fitOnTestDisplay (float scale)
{
    return reso::sizing::fitWidthFor (1440, 900, scale);
}

// One row of the scale table: the UI opens at width (the stored window width) and
// the host sets each scale in turn. With hostWidth, the host then sets the size
// that width gives at the last scale through the UI's resize interface, and the
// scale goes back to 1.
struct ScaleSteps
{
    int width;
    std::vector<float> scales;
    int hostWidth = 0;
};

// "1333_by_1_5_2_1", "1000_by_1_5_host_1333".
std::string nameOf (const ScaleSteps& steps)
{
    std::string name = std::to_string (steps.width) + "_by";
    for (float s : steps.scales)
    {
        char text[16];
        std::snprintf (text, sizeof (text), "_%g", (double) s);
        name += text;
    }
    if (steps.hostWidth > 0)
        name += "_host_" + std::to_string (steps.hostWidth);
    std::replace (name.begin(), name.end(), '.', '_');
    return name;
}

void PrintTo (const ScaleSteps& steps, std::ostream* os) { *os << nameOf (steps); }

// Runs one row; empty when every size the UI asked for was the one expected.
std::string runScaleSteps (const ScaleSteps& steps)
{
    const auto folder = std::filesystem::path (std::getenv ("HOME")) / ".config/Dravik/KIRNE";
    std::error_code folderError; // a folder that could not be made shows in the write below
    std::filesystem::create_directories (folder, folderError);
    if (! (std::ofstream (folder / "window.size") << steps.width))
        return "the stored window width could not be written";

    Lv2Host host (KIRNE_LV2_BUNDLE, KIRNE_LV2_URI);
    void* library = nullptr;
    const LV2UI_Descriptor* descriptor = nullptr;
    if (const auto error = loadUi (host, library, descriptor); ! error.empty())
        return error;
    const kirne::test::HostWindow parent;
    if (! parent.isOpen())
        return "no X display";

    auto& urids = host.uridMap();
    const auto scaleFactor = urids.map (LV2_UI__scaleFactor);
    const auto floatType = urids.map (LV2_ATOM__Float);
    float scale = 1.0f;
    const LV2_Options_Option options[] { { LV2_OPTIONS_INSTANCE, 0, scaleFactor, sizeof (float), floatType, &scale },
                                         { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr } };
    SizeRequests requests;
    LV2UI_Resize hostResize { &requests, recordRequest };
    const LV2_Feature map { LV2_URID__map, &urids.mapFeature };
    const LV2_Feature unmap { LV2_URID__unmap, &urids.unmapFeature };
    const LV2_Feature instanceAccess { LV2_INSTANCE_ACCESS_URI, host.instanceHandle() };
    const LV2_Feature parentWindow { LV2_UI__parent, parent.parentHandle() };
    const LV2_Feature optionsFeature { LV2_OPTIONS__options, const_cast<LV2_Options_Option*> (options) };
    const LV2_Feature resizeFeature { LV2_UI__resize, &hostResize };
    const LV2_Feature* features[] { &map, &unmap, &instanceAccess, &parentWindow, &optionsFeature, &resizeFeature, nullptr };
    const auto ignoreWrites = [] (LV2UI_Controller, uint32_t, uint32_t, uint32_t, const void*) {};

    LV2UI_Widget widget = nullptr;
    LV2UI_Handle ui = descriptor->instantiate (descriptor, KIRNE_LV2_URI, KIRNE_LV2_BUNDLE "/", ignoreWrites, nullptr,
                                               &widget, features);
    if (ui == nullptr)
        return "the UI did not instantiate";
    const auto* optionsInterface = static_cast<const LV2_Options_Interface*> (descriptor->extension_data (LV2_OPTIONS__interface));
    const auto* idleInterface = static_cast<const LV2UI_Idle_Interface*> (descriptor->extension_data (LV2_UI__idleInterface));
    const auto* uiResize = static_cast<const LV2UI_Resize*> (descriptor->extension_data (LV2_UI__resize));
    if (optionsInterface == nullptr || idleInterface == nullptr || uiResize == nullptr)
    {
        descriptor->cleanup (ui);
        return "the UI offers no options, idle or resize interface";
    }

    std::string problems;
    const auto idle = [&] {
        for (int i = 0; i < 5; ++i)
            idleInterface->idle (ui);
    };
    const auto expect = [&] (const std::string& what, const std::string& expected) {
        if (requests.last != expected)
            problems += what + ": asked for " + requests.last + ", not " + expected + "; ";
    };
    const auto setScale = [&] (float s) {
        scale = s;
        optionsInterface->set (ui, options);
        idle();
        char what[32];
        std::snprintf (what, sizeof (what), "at %g", (double) s);
        expect (what, hostSizeFor (std::min (steps.width, fitOnTestDisplay (s)), s));
    };

    idle();
    expect ("opening", hostSizeFor (steps.width, 1.0f));
    if (steps.hostWidth == 0)
        for (float s : steps.scales)
            setScale (s);
    else
    {
        scale = steps.scales.back();
        optionsInterface->set (ui, options);
        idle();
        const auto set = hostSizeFor (steps.hostWidth, scale);
        const int before = requests.count;
        uiResize->ui_resize (ui, std::stoi (set), std::stoi (set.substr (set.find ('x') + 1)));
        idle();
        if (requests.count != before)
            problems += "after the host set " + set + " the UI asked for " + requests.last + "; ";
        scale = 1.0f;
        optionsInterface->set (ui, options);
        idle();
        expect ("back at 1", hostSizeFor (steps.hostWidth, 1.0f));
    }
    descriptor->cleanup (ui);
    ::dlclose (library);
    return problems;
}

class UiDescriptorTest : public ::testing::TestWithParam<Surroundings>
{
protected:
    kirne::test::TempHome home;
};

// Where the framework may not look its paths up, the UI still opens a window of
// its own and takes a new scale factor: a host never gets a UI without a widget.
TEST_P (UiDescriptorTest, OpensRescalesAndClosesInAnySurroundings)
{
    const auto oddFolder = home.path().getFullPathName().toStdString() + "/" + std::string (8, '\x80');
    const auto outcome = inChild ([&] { return openRescaleAndClose (GetParam(), oddFolder); });
    // A child that crashed left its folder behind; the name is not for the framework to read.
    ::rmdir (oddFolder.c_str());

    EXPECT_EQ (outcome.signal, 0) << "the child was killed by " << strsignal (outcome.signal);
    EXPECT_EQ (outcome.message, "");
    EXPECT_EQ (outcome.exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P (Surroundings, UiDescriptorTest,
                          ::testing::Values (Surroundings { "Normal", std::nullopt, false },
                                             Surroundings { "HomeNotUtf8", "/tmp/h" + std::string (11, '\x80'), false },
                                             Surroundings { "WorkingFolderNotUtf8", std::nullopt, true }),
                          [] (const auto& row) { return std::string (row.param.what); });

// On an X server without GLX, as some remote and virtual displays are, the
// framework's OpenGL context goes on without a window and crashes, so the UI
// draws its well with the software renderer from the start; it takes the new
// scale factor and closes. The server is the test's own, so this test needs no
// turn on the shared one.
class UiWithoutGlx : public ::testing::Test
{
protected:
    kirne::test::TempHome home;
};

TEST_F (UiWithoutGlx, DrawsInSoftwareRescalesAndCloses)
{
    const kirne::test::XvfbServer server ({ "-extension", "GLX" });
    ASSERT_FALSE (server.display().empty()) << server.problem();
    const auto log = home.path().getChildFile ("ui.log").getFullPathName().toStdString();

    std::vector<int> widths;
    const OpenCheck wellDrawn = [&widths] (const kirne::test::HostWindow& parent, void* widget,
                                           const std::function<void()>& idle) -> std::string
    {
        // Most of the lower well in the ground colour: drawn, and not left black.
        double share = 0.0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (20);
        while ((share = parent.wellShareOf (widget)) < 0.5)
        {
            if (std::chrono::steady_clock::now() > end)
                return "the well was not drawn at width " + std::to_string (parent.widthOf (widget))
                       + "; share of its ground colour " + std::to_string (share);
            idle();
            ::usleep (10000);
        }
        widths.push_back (parent.widthOf (widget));
        if (widths.size() == 2 && std::abs (widths[1] - widths[0] * 3 / 2) > 2)
            return "not rescaled: " + std::to_string (widths[0]) + " -> " + std::to_string (widths[1]);
        return "";
    };
    const auto outcome = inChild ([&]
    {
        // The UI's framework logs to standard error.
        const int fd = ::open (log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || ::dup2 (fd, 2) < 0)
            return std::string ("no log file");
        const ScopedVariable display ("DISPLAY", server.display());
        return openRescaleAndClose (Surroundings { "NoGlx", std::nullopt, false }, "", wellDrawn);
    });
    const auto printed = juce::File (log).loadFileAsString();

    EXPECT_EQ (outcome.signal, 0) << "the child was killed by " << strsignal (outcome.signal) << "\n" << printed;
    EXPECT_EQ (outcome.message, "") << printed;
    EXPECT_EQ (outcome.exitCode, 0);
    EXPECT_TRUE (printed.contains ("[Scene] renderer: software (juce::Graphics) (opengl unavailable: no GLX")) << printed;
}

// The UI through the host's scale factor: the sizes it asks the host for are the
// ones its width gives at each scale, narrowed where the scaled window would not
// fit the screen, the size the host sets is kept without a request of the UI's
// own, also one wider than the screen takes, and back at 1 the width is the one
// the host meant. The opening widths are valid on the 1440 × 900 test display.
class UiScale : public ::testing::TestWithParam<ScaleSteps>
{
protected:
    kirne::test::TempHome home;
};

TEST_P (UiScale, AsksForTheSizeItsWidthGives)
{
    const auto outcome = inChild ([] { return runScaleSteps (GetParam()); });
    EXPECT_EQ (outcome.signal, 0) << "the child was killed by " << strsignal (outcome.signal);
    EXPECT_EQ (outcome.message, "");
}

INSTANTIATE_TEST_SUITE_P (Steps, UiScale,
                          ::testing::Values (ScaleSteps { 750, { 1.25f, 1.0f } }, ScaleSteps { 1000, { 1.5f, 2.0f, 1.0f } },
                                             ScaleSteps { 1234, { 1.5f, 2.0f, 1.0f } }, ScaleSteps { 1234, { 1.25f, 1.0f } },
                                             ScaleSteps { 1333, { 1.5f, 2.0f, 1.0f } },
                                             ScaleSteps { 1333, { 2.0f, 1.5f, 1.25f, 1.0f } },
                                             ScaleSteps { 1424, { 1.5f, 2.0f, 1.0f } }, ScaleSteps { 1000, { 1.25f }, 1234 },
                                             ScaleSteps { 1000, { 1.5f }, 1234 }, ScaleSteps { 1000, { 1.5f }, 1333 },
                                             ScaleSteps { 1000, { 2.0f }, 1333 }, ScaleSteps { 1000, { 1.0f }, 1100 }),
                          [] (const auto& row) { return nameOf (row.param); });
} // namespace
