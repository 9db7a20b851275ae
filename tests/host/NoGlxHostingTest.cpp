#include "TempHome.h"
#include "XvfbServer.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
struct ChildRun
{
    bool finished = false;
    int status = 0;
    juce::String output;
};

// The child program on the given display, its output in a file so that a full
// pipe can never stop it; killed if it has not finished by the deadline.
ChildRun runOnDisplay (const std::vector<std::string>& args, const std::string& display, const juce::File& output,
                       int deadlineMs = 120000)
{
    std::vector<std::string> env { "DISPLAY=" + display };
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp (*e, "DISPLAY=", 8) != 0)
            env.emplace_back (*e);
    std::vector<std::string> arguments (args);
    std::vector<char*> argv, envp;
    for (auto& a : arguments)
        argv.push_back (a.data());
    argv.push_back (nullptr);
    for (auto& e : env)
        envp.push_back (e.data());
    envp.push_back (nullptr);
    const auto outputPath = output.getFullPathName().toStdString();

    ChildRun run;
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        const int fd = ::open (outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || ::dup2 (fd, 1) < 0 || ::dup2 (fd, 2) < 0)
            ::_exit (127);
        ::execve (argv[0], argv.data(), envp.data());
        ::_exit (127);
    }
    if (pid < 0)
        return run;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (deadlineMs);
    while (! run.finished && std::chrono::steady_clock::now() < end)
    {
        run.finished = ::waitpid (pid, &run.status, WNOHANG) == pid;
        if (! run.finished)
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
    if (! run.finished)
    {
        ::kill (pid, SIGKILL);
        ::waitpid (pid, nullptr, 0);
    }
    run.output = output.loadFileAsString();
    return run;
}

// The plug-in's editor hosted through the framework's VST3 and LV2 hosting on an
// X server without GLX, as some remote and virtual displays are: the framework's
// OpenGL context would go on there without a window and crash, so the display
// must draw with the software renderer from the start. Each run is a process of
// its own on a server of the test's own, so a crash ends that run alone.
class NoGlxHosting : public ::testing::TestWithParam<const char*>
{
protected:
    kirne::test::TempHome home;
};

TEST_P (NoGlxHosting, EditorDrawsItsWellInSoftwareRescalesAndCloses)
{
    const std::string format = GetParam();
    // The VST3 binary sits in KIRNE.vst3/Contents/<architecture>; JUCE looks for
    // LV2 bundles in ~/.lv2 only.
    auto bundle = juce::File (KIRNE_VST3_BINARY_DIR).getParentDirectory().getParentDirectory();
    if (format == "lv2")
    {
        const juce::File built (KIRNE_LV2_BUNDLE);
        bundle = home.path().getChildFile (".lv2").getChildFile (built.getFileName());
        ASSERT_TRUE (bundle.getParentDirectory().createDirectory());
        ASSERT_TRUE (built.copyDirectoryTo (bundle));
    }

    const kirne::test::XvfbServer server ({ "-extension", "GLX" });
    ASSERT_FALSE (server.display().empty()) << server.problem();
    const auto run = runOnDisplay ({ KIRNE_HOSTED_EDITOR_CHILD, format, bundle.getFullPathName().toStdString() },
                                   server.display(), home.path().getChildFile ("output.txt"));

    ASSERT_TRUE (run.finished) << "still running at the deadline\n" << run.output;
    const int signal = WIFSIGNALED (run.status) ? WTERMSIG (run.status) : 0;
    ASSERT_EQ (signal, 0) << "killed by " << strsignal (signal) << "\n" << run.output;
    EXPECT_EQ (WEXITSTATUS (run.status), 0) << run.output;
    EXPECT_TRUE (run.output.contains ("[Scene] renderer: software (juce::Graphics) (opengl unavailable: no GLX"))
        << run.output;
    EXPECT_FALSE (run.output.contains ("[Scene] renderer: opengl")) << run.output;
    EXPECT_TRUE (run.output.contains ("closed")) << run.output;
}

INSTANTIATE_TEST_SUITE_P (Formats, NoGlxHosting, ::testing::Values ("vst3", "lv2"));
} // namespace
