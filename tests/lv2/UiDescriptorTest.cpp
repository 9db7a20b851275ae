#include "HostWindow.h"
#include "Lv2Host.h"
#include "ScopedEnvironment.h"
#include "TempHome.h"
#include "XvfbServer.h"

#include <lv2/atom/atom.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/ui/ui.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
using kirne::test::Lv2Host;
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

const LV2UI_Descriptor* findDescriptor (void* library, const std::string& uri)
{
    const auto descriptorAt = reinterpret_cast<LV2UI_DescriptorFunction> (::dlsym (library, "lv2ui_descriptor"));
    if (descriptorAt == nullptr)
        return nullptr;
    for (uint32_t i = 0;; ++i)
    {
        const auto* descriptor = descriptorAt (i);
        if (descriptor == nullptr || uri == descriptor->URI)
            return descriptor;
    }
}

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
    if (! host.loadError().empty())
        return host.loadError();
    if (const auto error = host.instantiate (48000.0); ! error.empty())
        return error;
    const auto [uiUri, binary] = host.firstUi();
    if (binary.empty())
        return "the bundle declares no UI";
    void* library = ::dlopen (binary.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return "the UI's binary did not load: " + std::string (::dlerror());
    const auto* descriptor = findDescriptor (library, uiUri);
    if (descriptor == nullptr)
        return "no UI descriptor for " + uiUri;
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

struct ChildOutcome
{
    int signal = 0;      // what ended the child, if a signal did
    int exitCode = -1;   // its exit code, if it exited
    std::string message; // what it reported; empty: all went well
};

// Runs one case in a child process, so that a crash ends that case alone; its
// report comes back through a pipe. A child still running at the deadline is killed.
ChildOutcome inChild (const std::function<std::string()>& run, int deadlineMs = 120000)
{
    ChildOutcome outcome;
    int fds[2];
    if (::pipe2 (fds, O_CLOEXEC) != 0)
        return { 0, -1, "no pipe" };
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::close (fds[0]);
        const auto message = run();
        [[maybe_unused]] const auto written = ::write (fds[1], message.data(), message.size());
        ::_exit (message.empty() ? 0 : 1);
    }
    ::close (fds[1]);
    if (pid < 0)
    {
        ::close (fds[0]);
        return { 0, -1, "no child" };
    }

    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (deadlineMs);
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (end - std::chrono::steady_clock::now()).count();
        struct pollfd p { fds[0], POLLIN, 0 };
        if (left <= 0 || ::poll (&p, 1, (int) left) == 0)
        {
            ::kill (pid, SIGKILL);
            outcome.message = "no answer within the deadline";
            break;
        }
        char buffer[512];
        const auto n = ::read (fds[0], buffer, sizeof (buffer));
        if (n > 0)
            outcome.message.append (buffer, (size_t) n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close (fds[0]);
    int status = 0;
    ::waitpid (pid, &status, 0);
    if (WIFSIGNALED (status))
        outcome.signal = WTERMSIG (status);
    if (WIFEXITED (status))
        outcome.exitCode = WEXITSTATUS (status);
    return outcome;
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
} // namespace
