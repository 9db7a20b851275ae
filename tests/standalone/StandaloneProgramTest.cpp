#include "HostileFiles.h"
#include "LowProtect.h"
#include "Parameters.h"
#include "ScopedEnvironment.h"
#include "SettingsFiles.h"
#include "ShownWindow.h"
#include "WindowInput.h"
#include "WindowSizing.h"
#include "XvfbServer.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    std::string ending() const
    {
        if (! status.has_value())
            return "running";
        return WIFSIGNALED (*status) ? std::string ("killed by ") + strsignal (WTERMSIG (*status))
                                     : "exit code " + std::to_string (WEXITSTATUS (*status));
    }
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

// A file the framework wrote with one value that fails its check.
std::function<bool (const juce::File&)> frameworkFileWith (const char* key, const char* value)
{
    return [key, value] (const juce::File& file)
    {
        auto values = kirne::test::frameworkSettingsValues();
        values.set (key, value);
        return kirne::test::writeFrameworkSettings (file, values);
    };
}

// Where a point of the editor's canvas lies in the program's window: the
// framework's window frames its content with a 4-pixel border, and the editor
// fills the content's width at its bottom, its canvas scaled to that width.
double editorScale (const kirne::test::WindowPlace& window)
{
    constexpr int border = 4;
    return (window.width - 2 * border) / (double) reso::sizing::canvasWidth;
}

juce::Point<int> editorPoint (const kirne::test::WindowPlace& window, juce::Point<float> canvas)
{
    constexpr int border = 4;
    const double scale = editorScale (window);
    const double top = window.height - border - reso::sizing::canvasHeight * scale;
    return { border + (int) std::lround (canvas.x * scale), (int) std::lround (top + canvas.y * scale) };
}

// A point of the framework's title bar between its options button and its title,
// and the colour the framework's default look paints the bar.
constexpr int titleBarX = 80, titleBarY = 10;
unsigned long titleBarColour()
{
    const auto scheme = juce::LookAndFeel_V4::getDarkColourScheme();
    return scheme.getUIColour (juce::LookAndFeel_V4::ColourScheme::widgetBackground).getARGB() & 0xffffff;
}

// The middle of the window's close button: the framework's title bar, 26 pixels
// high inside the border, ends with it, 1.2 times as wide as the bar is high.
juce::Point<int> closeButton (const kirne::test::WindowPlace& window)
{
    constexpr int border = 4, bar = 26;
    return { window.width - border - bar * 6 / 10, border + bar / 2 };
}

// The value a parameter has in the plug-in state the settings file holds, as the
// framework's wrapper saves it: its base-64 block of the processor's state XML.
std::optional<double> savedParameter (const juce::File& settings, const juce::String& id)
{
    juce::MemoryBlock state;
    if (! state.fromBase64Encoding (kirne::test::readFrameworkSettings (settings)["filterState"]))
        return std::nullopt;
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    if (xml == nullptr)
        return std::nullopt;
    for (const auto* parameter : xml->getChildWithTagNameIterator ("PARAM"))
        if (parameter->getStringAttribute ("id") == id)
            return parameter->getDoubleAttribute ("value");
    return std::nullopt;
}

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
        const auto window = windowOnceShown (program);
        ASSERT_TRUE (window.has_value());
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

    // The program's window once shown; nothing, with a failure saying why, when
    // the program ends first or shows none in time.
    static std::optional<kirne::test::WindowPlace> windowOnceShown (Program& program)
    {
        std::optional<kirne::test::WindowPlace> window;
        waitUntil ([&] { return program.finished() || (window = kirne::test::shownWindowOf (program.pid)).has_value(); });
        if (! window.has_value())
            ADD_FAILURE() << (program.finished() ? "ended before it showed a window, " + program.ending() + "\n"
                                                 : "no window and still running\n")
                          << program.printed();
        return window;
    }

    // Moves the window as a user would, turns the low-protect slider by the
    // wheel when asked, clicks the close button and sees the program end cleanly.
    static void moveAndClose (Program& program, int x, int y, int wheelClicks)
    {
        // The framework places its window once more as it first paints it, which
        // undoes a move made before; a user moves a window they can see.
        ASSERT_TRUE (waitUntil ([&] { return kirne::test::showsColourAt (program.pid, titleBarX, titleBarY, titleBarColour()); }))
            << "its title bar never showed";
        ASSERT_TRUE (kirne::test::moveWindowOf (program.pid, x, y));
        const auto window = kirne::test::shownWindowOf (program.pid);
        ASSERT_TRUE (window.has_value());
        ASSERT_EQ (window->x, x);
        ASSERT_EQ (window->y, y);
        if (wheelClicks != 0)
        {
            const auto slider = editorPoint (*window, reso::chrome::lowProtectHit().getCentre());
            ASSERT_TRUE (kirne::test::turnWheelOver (program.pid, slider.x, slider.y, wheelClicks));
        }
        const auto close = closeButton (*window);
        ASSERT_TRUE (kirne::test::clickOn (program.pid, close.x, close.y));
        ASSERT_TRUE (program.finishesInTime()) << "still running after its close button";
        EXPECT_TRUE (program.exitedWith (0)) << program.printed();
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
        { "a file the framework wrote with a bad saved state", frameworkFileWith ("filterState", "-1.AAAA"), true },
        { "a file the framework wrote with a device setup that is not one", frameworkFileWith ("audioSetup", "<X/>"), true },
    };
    for (const auto& c : cases)
    {
        expectStartsAndLeaves (c);
        ::unlink (settings.getFullPathName().toRawUTF8());
    }
}

// A user's first start: no settings file yet and no device ever picked. The
// window's place and a parameter turned with the mouse wheel are back on the next
// start. The parameter shows in the file that start writes once it has a change
// of its own: the plug-in's state as it holds it then, as restored or, had the
// file been refused, as a fresh start makes it.
TEST_F (StandaloneProgram, RestoresItsWindowPlaceAndStateOnTheNextStart)
{
    // An X server of its own: the moves and clicks go by screen position, where
    // another test's window could open meanwhile on a shared one.
    const kirne::test::XvfbServer server ({});
    ASSERT_FALSE (server.display().empty()) << server.problem();
    const kirne::test::ScopedVariable display ("DISPLAY", server.display());
    ASSERT_FALSE (settings.exists());
    {
        Program program (KIRNE_STANDALONE_PROGRAM, homePath(), homePath(), output());
        ASSERT_TRUE (windowOnceShown (program).has_value());
        ASSERT_NO_FATAL_FAILURE (moveAndClose (program, 100, 80, -5));
    }
    const auto first = kirne::test::readFrameworkSettings (settings);
    EXPECT_EQ (first["windowX"], "100");
    EXPECT_EQ (first["windowY"], "80");
    ASSERT_TRUE (first.getAllKeys().contains ("audioSetup"));
    EXPECT_EQ (first["audioSetup"], "");
    const auto turned = savedParameter (settings, "low_protect");
    ASSERT_TRUE (turned.has_value());
    EXPECT_LT (*turned, reso::lowProtectDefaultHz - 1.0);

    {
        Program program (KIRNE_STANDALONE_PROGRAM, homePath(), homePath(), output());
        const auto window = windowOnceShown (program);
        ASSERT_TRUE (window.has_value());
        EXPECT_EQ (window->x, 100);
        EXPECT_EQ (window->y, 80);
        ASSERT_NO_FATAL_FAILURE (moveAndClose (program, 160, 120, 0));
    }
    const auto second = kirne::test::readFrameworkSettings (settings);
    EXPECT_EQ (second["windowX"], "160");
    EXPECT_EQ (second["windowY"], "120");
    EXPECT_EQ (savedParameter (settings, "low_protect"), turned);
}

// On an X server without GLX, as some remote and virtual displays are, the
// framework's OpenGL context goes on without a window and crashes the program;
// its display draws with the software renderer from the start instead, and the
// program quits cleanly both by the keyboard break and by its close button. The
// server is the test's own, so this test needs no turn on the shared one.
TEST_F (StandaloneProgram, DrawsInSoftwareAndQuitsOnADisplayWithoutGlx)
{
    const kirne::test::XvfbServer server ({ "-extension", "GLX" });
    ASSERT_FALSE (server.display().empty()) << server.problem();
    // The program and the window checks alike go to that server.
    const kirne::test::ScopedVariable display ("DISPLAY", server.display());

    for (const bool closeButtonQuits : { false, true })
    {
        SCOPED_TRACE (closeButtonQuits ? "close button" : "keyboard break");
        Program program (KIRNE_STANDALONE_PROGRAM, homePath(), homePath(), output());
        const auto window = windowOnceShown (program);
        ASSERT_TRUE (window.has_value());

        // Most of the lower well in the ground colour: drawn, and not left black.
        const auto origin = editorPoint (*window, { 0.0f, 0.0f });
        double share = 0.0;
        const bool drawn = waitUntil ([&]
        {
            share = kirne::test::wellShareOf (program.pid, origin.x, origin.y, editorScale (*window));
            return program.finished() || share >= 0.5;
        });
        ASSERT_TRUE (drawn && ! program.finished())
            << "share of the ground colour " << share << ", " << program.ending() << "\n" << program.printed();
        EXPECT_TRUE (program.printed().contains ("[Scene] renderer: software (juce::Graphics) (opengl unavailable: no GLX"))
            << program.printed();

        if (closeButtonQuits)
        {
            ASSERT_TRUE (waitUntil ([&] { return kirne::test::showsColourAt (program.pid, titleBarX, titleBarY, titleBarColour()); }))
                << "its title bar never showed";
            const auto close = closeButton (*window);
            ASSERT_TRUE (kirne::test::clickOn (program.pid, close.x, close.y));
        }
        else
        {
            ASSERT_EQ (::kill (program.pid, SIGINT), 0);
        }
        ASSERT_TRUE (program.finishesInTime()) << "still running";
        EXPECT_TRUE (program.exitedWith (0)) << program.printed();
    }
}
} // namespace
