#include "HostWindow.h"
#include "Lv2Host.h"
#include "ScopedEnvironment.h"
#include "TempHome.h"

#include <lv2/atom/atom.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/ui/ui.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Loads the plug-in, then, in the surroundings given, opens the bundle's UI as a
// plain LV2 host does: parent window, instance access and a scale factor among
// its options. It then sets another scale factor through the options interface,
// idles a few times and closes the UI. Empty when all of that went well.
std::string openRescaleAndClose (const Surroundings& surroundings, const std::string& oddFolder)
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
    const LV2_Feature* features[] { &map, &unmap, &instanceAccess, &parentWindow, &optionsFeature, &idleFeature, nullptr };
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
            optionsInterface->set (ui, change);
            for (int i = 0; i < 5; ++i)
                idleInterface->idle (ui);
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
} // namespace
