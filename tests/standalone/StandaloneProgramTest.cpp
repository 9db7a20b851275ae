#include "HostileFiles.h"
#include "SettingsFiles.h"
#include "ShownWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
constexpr int deadlineMs = 30000;

// Polls until the condition holds or the deadline passes; true when it held.
template <typename Condition>
bool waitUntil (Condition&& condition, int limitMs = deadlineMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (limitMs);
    while (! condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
    return true;
}

// The Standalone program in a child process with its own HOME, working folder and
// arguments; everything it prints goes to a file, so a full pipe can never stop it.
class Program
{
public:
    Program (const std::string& path, const std::string& home, const std::string& folder, const juce::File& outputFile,
             std::vector<std::string> extraArgs = {})
        : output (outputFile)
    {
        std::vector<std::string> args { path };
        args.insert (args.end(), extraArgs.begin(), extraArgs.end());
        std::vector<std::string> env { "HOME=" + home };
        for (char** e = environ; *e != nullptr; ++e)
            if (std::string (*e).rfind ("HOME=", 0) != 0)
                env.emplace_back (*e);
        std::vector<char*> argv, envp;
        for (auto& a : args)
            argv.push_back (a.data());
        argv.push_back (nullptr);
        for (auto& e : env)
            envp.push_back (e.data());
        envp.push_back (nullptr);
        const auto outputPath = output.getFullPathName().toStdString();

        pid = ::fork();
        if (pid == 0)
        {
            const int fd = ::open (outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0 || ::dup2 (fd, 1) < 0 || ::dup2 (fd, 2) < 0 || ::chdir (folder.c_str()) != 0)
                ::_exit (127);
            ::execve (argv[0], argv.data(), envp.data());
            ::_exit (127);
        }
    }

    ~Program()
    {
        if (pid > 0 && ! status.has_value())
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, nullptr, 0);
        }
    }

    bool finished()
    {
        int s = 0;
        if (! status.has_value() && ::waitpid (pid, &s, WNOHANG) == pid)
            status = s;
        return status.has_value();
    }

    bool finishesInTime() { return waitUntil ([this] { return finished(); }); }
    bool exitedWith (int code) const { return status.has_value() && WIFEXITED (*status) && WEXITSTATUS (*status) == code; }
    juce::String printed() const { return output.loadFileAsString(); }

    pid_t pid = -1;
    std::optional<int> status;
    juce::File output;
};

struct RemovedAfter
{
    ~RemovedAfter() { ::remove (path.c_str()); }
    std::string path;
};

struct Environment
{
    const char* what;
    std::string home, folder;
    std::vector<std::string> args;
    const char* named;
    std::string program = KIRNE_STANDALONE_PROGRAM;
};

struct SettingsFile
{
    const char* what;
    std::function<bool (const juce::File&)> make;
    bool kept;
};

class StandaloneProgram : public ::testing::Test
{
protected:
    StandaloneProgram()
    {
        home.createDirectory();
        settings.getParentDirectory().createDirectory();
    }

    ~StandaloneProgram() override { home.deleteRecursively(); }

    juce::File output() const { return home.getChildFile ("output.txt"); }
    std::string homePath() const { return home.getFullPathName().toStdString(); }

    void expectRefused (const Environment& c)
    {
        SCOPED_TRACE (c.what);
        Program program (c.program, c.home, c.folder, output(), c.args);
        ASSERT_TRUE (program.finishesInTime()) << "still running";
        const auto printed = program.printed();
        EXPECT_TRUE (program.exitedWith (1)) << printed;
        EXPECT_TRUE (printed.startsWith ("KIRNE: ")) << printed;
        EXPECT_TRUE (printed.contains (c.named)) << printed;
        EXPECT_EQ (printed.trimEnd().indexOfChar ('\n'), -1) << printed;
    }

    void expectStartsAndLeaves (const SettingsFile& c)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (c.make (settings));
        const auto before = kirne::test::entryOf (settings);
        const auto bytes = c.kept ? settings.loadFileAsString() : juce::String();

        Program program (KIRNE_STANDALONE_PROGRAM, homePath(), homePath(), output());
        std::optional<kirne::test::WindowPlace> window;
        ASSERT_TRUE (waitUntil ([&] { return program.finished() || (window = kirne::test::shownWindowOf (program.pid)).has_value(); }))
            << "no window and still running\n" << program.printed();
        ASSERT_TRUE (window.has_value()) << "ended before it showed a window\n" << program.printed();
        const bool savedPlace = window->x == 123 && window->y == 77;
        EXPECT_EQ (savedPlace, c.kept) << window->x << ", " << window->y;

        // The keyboard break: the program quits through its usual shutdown.
        ASSERT_EQ (::kill (program.pid, SIGINT), 0);
        ASSERT_TRUE (program.finishesInTime());
        EXPECT_TRUE (program.exitedWith (0)) << program.printed();

        EXPECT_TRUE (kirne::test::sameEntry (before, kirne::test::entryOf (settings)));
        if (c.kept)
        {
            EXPECT_EQ (settings.loadFileAsString(), bytes);
        }
    }

    const juce::File home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("kirne-standalone-" + juce::Uuid().toString());
    const juce::File settings = home.getChildFile (".config/KIRNE.settings");
};

// Refused before the framework reads any of it: one line naming the problem and
// exit code 1, in time, instead of a heap overrun.
TEST_F (StandaloneProgram, RefusesAnEnvironmentTheFrameworkCannotRead)
{
    const auto path = homePath();
    std::string overlong = path + "/x";
    for (int i = 0; i < 40; ++i)
        overlong += "\xc0\x81";
    ASSERT_EQ (::mkdir (overlong.c_str(), 0700), 0);
    // Gone before the fixture's folder walk, which would read its name.
    const RemovedAfter removed { overlong };

    // The program copied into that folder and started through a link whose own
    // name is plain, so only its resolved path shows the bytes.
    const auto copy = overlong + "/KIRNE";
    ASSERT_TRUE (juce::File (KIRNE_STANDALONE_PROGRAM).copyFileTo (juce::File (path + "/copy")));
    ASSERT_EQ (::chmod ((path + "/copy").c_str(), 0700), 0);
    ASSERT_EQ (::rename ((path + "/copy").c_str(), copy.c_str()), 0);
    const RemovedAfter removedCopy { copy };
    ASSERT_EQ (::symlink (copy.c_str(), (path + "/link").c_str()), 0);

    const Environment cases[] = {
        { "HOME with stray continuation bytes", "/tmp/h" + std::string (11, '\x80'), path, {}, "HOME" },
        { "HOME with overlong forms", overlong, path, {}, "HOME" },
        { "a working folder with overlong forms", path, overlong, {}, "working folder" },
        { "an argument that is not UTF-8", path, path, { "J\xfcrgen" }, "argument 1" },
        { "the program's own path", path, path, {}, "own path", path + "/link" },
    };
    for (const auto& c : cases)
        expectRefused (c);
}

// Over a settings file that fails the check the program shows its window at the
// default place and runs; a quit without a change leaves the file exactly as it
// was. A good file's window place is used, and it too stays as it was.
TEST_F (StandaloneProgram, StartsOverHostileSettingsAndLeavesThemUntouched)
{
    ASSERT_NE (std::getenv ("DISPLAY"), nullptr) << "needs an X display (xvfb-run)";
    std::string deep = "<PROPERTIES>";
    for (int i = 0; i < 1000000; ++i)
        deep += "<a>";
    const SettingsFile cases[] = {
        { "a FIFO", kirne::test::makeFifo, false },
        { "1 000 000 nested elements", [&deep] (const juce::File& f) { return f.replaceWithData (deep.data(), deep.size()); }, false },
        { "a negative state size",
          [] (const juce::File& f)
          { return f.replaceWithText ("<PROPERTIES><VALUE name=\"filterState\" val=\"-1.AAAA\"/></PROPERTIES>"); },
          false },
        { "a file the framework wrote",
          [] (const juce::File& f) { return kirne::test::writeFrameworkSettings (f, kirne::test::frameworkSettingsValues()); },
          true },
    };
    for (const auto& c : cases)
    {
        expectStartsAndLeaves (c);
        ::unlink (settings.getFullPathName().toRawUTF8());
    }
}
} // namespace
