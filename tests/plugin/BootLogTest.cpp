#include "BootLog.h"
#include "ScopedEnvironment.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// One process start in which three processors write the start-up line together.
bool runChildProcess()
{
    juce::ChildProcess child;
    if (! child.start (KIRNE_BOOT_LOG_CHILD))
        return false;
    // Its one line fits in the pipe, so waiting first cannot stall it; a child that
    // hangs is killed at the deadline.
    if (! child.waitForProcessToFinish (30000))
    {
        child.kill();
        return false;
    }
    child.readAllProcessOutput();
    return child.getExitCode() == 0;
}

juce::StringArray linesOf (const juce::File& file)
{
    return juce::StringArray::fromTokens (file.loadFileAsString(), "\n", "");
}
} // namespace

TEST (BootLog, OneLinePerProcessEndingInCrLf)
{
    kirne::test::TempHome home;
    const auto log = reso::bootLogFile();
    EXPECT_EQ (log, home.path().getChildFile (".config/Dravik/KIRNE/boot.log"));
    ASSERT_FALSE (log.getParentDirectory().exists());

    ASSERT_TRUE (runChildProcess());
    auto lines = linesOf (log);
    ASSERT_EQ (lines.size(), 2); // one line and the empty piece after its end
    EXPECT_TRUE (lines[0].endsWith ("\r"));
    EXPECT_TRUE (lines[1].isEmpty());

    ASSERT_TRUE (runChildProcess());
    lines = linesOf (log);
    ASSERT_EQ (lines.size(), 3);
    EXPECT_TRUE (lines[1].endsWith ("\r"));
    EXPECT_NE (lines[0], juce::String());
    EXPECT_TRUE (lines[1].startsWith ("[Boot] Dravik KIRNE 1.0.3 engine 1.0.3 vst3 build "));
}

TEST (BootLog, LineNamesTheBuildAndTheMoment)
{
    const std::regex form (R"(\[Boot\] Dravik KIRNE 1\.0\.3 engine 1\.0\.3 vst3 build )"
                           R"([A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2} at )"
                           R"([0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}(Z|[+-][0-9]{2}:[0-9]{2}))");
    const auto line = reso::bootLine().toStdString();
    EXPECT_TRUE (std::regex_match (line, form)) << line;
}

// Only a regular file takes the line. A link there is not followed, even when it
// points at a file or at nothing; a FIFO or a folder is left alone; the process
// still starts in time.
TEST (BootLog, NothingButARegularFileIsWritten)
{
    kirne::test::TempHome home;
    const auto log = reso::bootLogFile();
    ASSERT_TRUE (log.getParentDirectory().createDirectory());
    const auto path = log.getFullPathName().toStdString();
    const auto outside = home.path().getChildFile ("outside.txt");
    const auto missing = home.path().getChildFile ("missing.txt");

    const struct
    {
        const char* what;
        std::function<bool()> make;
        mode_t kind;
    } cases[] {
        { "link to a file", [&] { return ::symlink (outside.getFullPathName().toRawUTF8(), path.c_str()) == 0; }, S_IFLNK },
        { "link to nothing", [&] { return ::symlink (missing.getFullPathName().toRawUTF8(), path.c_str()) == 0; }, S_IFLNK },
        { "FIFO", [&] { return ::mkfifo (path.c_str(), 0644) == 0; }, S_IFIFO },
        { "folder", [&] { return ::mkdir (path.c_str(), 0755) == 0; }, S_IFDIR },
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (outside.replaceWithText ("kept"));
        missing.deleteFile();
        ASSERT_TRUE (c.make()) << c.what;
        EXPECT_TRUE (runChildProcess()) << c.what;

        EXPECT_EQ (outside.loadFileAsString(), "kept") << c.what;
        EXPECT_FALSE (missing.exists()) << c.what;
        struct stat info {};
        ASSERT_EQ (::lstat (path.c_str(), &info), 0) << c.what;
        EXPECT_EQ (info.st_mode & S_IFMT, c.kind) << c.what;
        if (c.kind == S_IFDIR)
            EXPECT_EQ (::rmdir (path.c_str()), 0) << c.what; // fails unless still empty
        else
            ::unlink (path.c_str());
    }

    // The same process start writes its line once the path is free again.
    ASSERT_TRUE (runChildProcess());
    EXPECT_TRUE (linesOf (log)[0].startsWith ("[Boot] Dravik KIRNE "));
}

// Without a support folder there is no log file, and nothing is created anywhere.
TEST (BootLog, NoFileWithoutAHome)
{
    kirne::test::TempHome home;
    const auto previous = juce::File::getCurrentWorkingDirectory();
    ASSERT_TRUE (home.path().setAsCurrentWorkingDirectory());
    ::setenv ("HOME", "relative-home", 1);
    EXPECT_EQ (reso::bootLogFile(), juce::File());
    EXPECT_TRUE (runChildProcess());
    previous.setAsCurrentWorkingDirectory();
    EXPECT_EQ (home.path().findChildFiles (juce::File::findFilesAndDirectories, true, "*").size(), 0);
}

// Where the window will be the plain one, the line says why, for whoever looks
// into the log to find out where the editor went.
TEST (BootLog, LineSaysWhyTheWindowShowsNoText)
{
    kirne::test::TempHome home;
    const auto log = reso::bootLogFile();
    const struct
    {
        const char* variable;
        const char* value;
        const char* reason;
    } cases[] {
        { "XDG_DATA_HOME", "/tmp/\x80", "XDG_DATA_HOME is not UTF-8" },
        { "JUCE_FONT_PATH", "/tmp/\xc0\x81", "JUCE_FONT_PATH is not UTF-8" },
        { nullptr, nullptr, "the working folder's name is not UTF-8" },
    };
    for (const auto& c : cases)
    {
        log.deleteFile();
        std::optional<kirne::test::ScopedVariable> variable;
        std::optional<kirne::test::ScopedWorkingFolder> folder;
        if (c.variable != nullptr)
            variable.emplace (c.variable, std::string (c.value));
        else
            ASSERT_TRUE (folder.emplace (home.path().getFullPathName().toStdString() + "/" + std::string (8, '\x80')).entered);

        ASSERT_TRUE (runChildProcess()) << c.reason;
        const auto lines = linesOf (log);
        ASSERT_EQ (lines.size(), 2) << c.reason;
        EXPECT_TRUE (lines[0].startsWith ("[Boot] Dravik KIRNE 1.0.3 ")) << lines[0];
        EXPECT_TRUE (lines[0].trimEnd().endsWith (juce::String ("; plain window without text: ") + c.reason)) << lines[0];
    }
}
