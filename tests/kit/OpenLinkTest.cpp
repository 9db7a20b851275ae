#include "ForkingNeighbour.h"
#include "RecordingOpener.h"
#include "ScopedEnvironment.h"
#include "XdgOpen.h"
#include "XdgProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>

namespace dravik::ui
{
namespace
{
using OpenLink = RecordingOpener;

TEST_F (OpenLink, AbsolutePathsOpenAsFilesAndEverythingElseAsUrls)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName();
    const struct
    {
        juce::String link;
        juce::StringArray files;
        juce::StringArray urls;
    } cases[] {
        { "", {}, {} },
        { "/x", { "/x" }, {} },
        { "~/x", { home + "/x" }, {} },
        { "https://example.com/privacy", {}, { "https://example.com/privacy" } },
        { "relative/page", {}, { "relative/page" } },
        { "notes.txt", {}, { "notes.txt" } },
    };

    for (const auto& c : cases)
    {
        files.clear();
        urls.clear();
        family::openLink (c.link);
        EXPECT_EQ (files, c.files) << c.link;
        EXPECT_EQ (urls, c.urls) << c.link;
    }
}

TEST_F (OpenLink, HomeFormsOpenOnlyFromAStrictlyReadHome)
{
    // Valid text, but no home: "~" must not become a path from the working folder.
    const struct
    {
        const char* home;
        const char* link;
        juce::StringArray files;
    } cases[] {
        { "/tmp/kirne-home", "~", { "/tmp/kirne-home" } },
        { "/tmp/kirne-home", "~/notes", { "/tmp/kirne-home/notes" } },
        { "/tmp/kirne-home", "~someone/notes", {} },
        { "relative-home", "~/notes", {} },
        { "/tmp/h\x80\x80", "~/notes", {} },
    };
    for (const auto& c : cases)
    {
        kirne::test::ScopedVariable home ("HOME", std::string (c.home));
        files.clear();
        urls.clear();
        family::openLink (c.link);
        EXPECT_EQ (files, c.files) << c.link;
        EXPECT_TRUE (urls.isEmpty()) << c.link;
    }
}

TEST (XdgOpen, EveryTargetStaysOneArgument)
{
    const juce::String targets[] {
        "https://example.com/a page with spaces",
        "https://example.com/?q=\"quoted\"&r='single'",
        "https://example.com/;rm -rf ~",
        "https://example.com/a&b&&c",
        "https://example.com/$(touch /tmp/owned)`id`",
        "/home/user/Third party/licences; echo",
    };

    for (const auto& target : targets)
        EXPECT_EQ (family::xdg::arguments (target), (juce::StringArray { "xdg-open", target })) << target;
}

class OnPath : public ::testing::Test
{
protected:
    OnPath()
    {
        folder.createDirectory();
        withTool.createDirectory();
        withPlainFile.createDirectory();
        empty.createDirectory();
        tool().replaceWithText ("#!/bin/sh\n");
        tool().setExecutePermission (true);
        withPlainFile.getChildFile ("xdg-open").replaceWithText ("not a program\n");
    }

    ~OnPath() override { folder.deleteRecursively(); }

    juce::File tool() const { return withTool.getChildFile ("xdg-open"); }

    juce::File folder = juce::File::createTempFile ("path");
    juce::File withTool = folder.getChildFile ("bin");
    juce::File withPlainFile = folder.getChildFile ("plain");
    juce::File empty = folder.getChildFile ("empty");
};

TEST_F (OnPath, FindsTheFirstExecutableAndSkipsRelativeFolders)
{
    const auto path = [] (std::initializer_list<juce::File> folders, juce::String prefix = {})
    {
        for (const auto& f : folders)
            prefix += (prefix.isEmpty() ? "" : ":") + f.getFullPathName();

        return prefix;
    };

    EXPECT_EQ (family::xdg::findOnPath ("xdg-open", path ({ empty, withPlainFile, withTool })), tool());
    EXPECT_EQ (family::xdg::findOnPath ("xdg-open", path ({ withTool }, "bin:.")), tool());
    EXPECT_FALSE (family::xdg::findOnPath ("xdg-open", path ({ empty, withPlainFile })).exists());
    EXPECT_FALSE (family::xdg::findOnPath ("xdg-open", "").exists());
    EXPECT_FALSE (family::xdg::findOnPath ("xdg-open", "::").exists());
}

TEST_F (OnPath, WithoutXdgOpenNothingCountsAsOpened)
{
    const juce::String saved = std::getenv ("PATH");
    setenv ("PATH", empty.getFullPathName().toRawUTF8(), 1);

    const auto opener = family::platformOpener();
    const auto openedUrl = opener.openUrl ("https://example.com");
    const auto openedFile = opener.openFile (folder);

    setenv ("PATH", saved.toRawUTF8(), 1);
    EXPECT_FALSE (openedUrl);
    EXPECT_FALSE (openedFile);
}
// Fake xdg-open, xdg-mime and gio in a folder that is the whole PATH while a
// test runs; each fake records what it saw in a file next to that folder.
class FakeXdgTools : public ::testing::Test
{
protected:
    FakeXdgTools()
    {
        bin.createDirectory();
        ::setenv ("PATH", bin.getFullPathName().toRawUTF8(), 1);
    }

    ~FakeXdgTools() override
    {
        ::setenv ("PATH", savedPath.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    void tool (const char* name, const juce::String& text)
    {
        const auto file = bin.getChildFile (name);
        ASSERT_TRUE (file.replaceWithText (text, false, false, "\n"));
        ASSERT_TRUE (file.setExecutePermission (true));
    }

    // A shell tool that runs the commands and writes their output to its record,
    // whole or not at all.
    void recordingTool (const char* name, const juce::String& commands, const juce::String& then = {})
    {
        const auto to = "'" + record (name).getFullPathName() + "'";
        tool (name, "#!/bin/sh\nPATH=/usr/bin:/bin\n{ " + commands + "; } > " + to + ".part && mv " + to + ".part " + to
                        + "\n" + then);
    }

    juce::File record (const char* name) const { return folder.getChildFile (juce::String (name) + ".record"); }

    // A descriptor opened the way a host or another library might: without
    // close-on-exec, and far above those in use.
    static int openInheritable()
    {
        const auto devNull = ::open ("/dev/null", O_RDONLY);
        const auto inherited = ::fcntl (devNull, F_DUPFD, 300);
        ::close (devNull);
        return inherited;
    }

    // Starts each tool while the descriptor is open, and checks that none of
    // them has it; closes it.
    void expectToolsDoNotInherit (int inherited)
    {
        const juce::String listFds = "ls /proc/$$/fd";
        recordingTool ("xdg-open", listFds);
        recordingTool ("gio", listFds);
        recordingTool ("xdg-mime", listFds, "echo dravik-hub.desktop\n");
        const auto entry = folder.getChildFile ("dravik-hub.desktop");
        ASSERT_TRUE (entry.create());

        EXPECT_TRUE (family::xdg::open ("https://example.com"));
        EXPECT_TRUE (family::xdg::launch (entry));
        EXPECT_TRUE (family::xdg::ownsScheme ("vavadevur"));
        ::close (inherited);

        for (const auto* name : { "xdg-open", "gio", "xdg-mime" })
        {
            ASSERT_TRUE (appears (record (name))) << name;
            juce::StringArray fds;
            fds.addLines (record (name).loadFileAsString().trim());
            EXPECT_TRUE (fds.contains ("0") && fds.contains ("1") && fds.contains ("2")) << name;
            EXPECT_FALSE (fds.contains (juce::String (inherited))) << name << ": " << fds.joinIntoString (" ");
        }
    }

    // A detached tool runs on its own time.
    static bool appears (const juce::File& file)
    {
        for (int i = 0; i < 1000 && ! file.exists(); ++i)
            juce::Thread::sleep (10);
        return file.exists();
    }

    juce::File folder = juce::File::createTempFile ("xdg");
    juce::File bin = folder.getChildFile ("bin");
    const juce::String savedPath = std::getenv ("PATH");
};

TEST_F (FakeXdgTools, AnExecutableFileIsOpenedNotRun)
{
    const auto ran = folder.getChildFile ("ran");
    const auto script = folder.getChildFile ("run me");
    ASSERT_TRUE (script.replaceWithText ("#!/bin/sh\n: > '" + ran.getFullPathName() + "'\n", false, false, "\n"));
    ASSERT_TRUE (script.setExecutePermission (true));
    recordingTool ("xdg-open", "printf '%s\\n' \"$@\"");

    family::openLink (script.getFullPathName());
    ASSERT_TRUE (appears (record ("xdg-open")));
    EXPECT_EQ (record ("xdg-open").loadFileAsString(), script.getFullPathName() + "\n");
    EXPECT_FALSE (ran.exists());
}

TEST_F (FakeXdgTools, StartedToolsInheritNoneOfOurDescriptors)
{
    const auto inherited = openInheritable();
    ASSERT_GE (inherited, 300);
    expectToolsDoNotInherit (inherited);
}

TEST_F (FakeXdgTools, WithoutCloseRangeStartedToolsStillInheritNoneOfOurDescriptors)
{
    const auto inherited = openInheritable();
    ASSERT_GE (inherited, 300);

    // A host may lower its descriptor limit below descriptors it has open, so
    // the limit does not bound what a child can inherit.
    rlimit saved {};
    ASSERT_EQ (::getrlimit (RLIMIT_NOFILE, &saved), 0);
    auto lowered = saved;
    lowered.rlim_cur = 64;
    ASSERT_EQ (::setrlimit (RLIMIT_NOFILE, &lowered), 0);
    family::xdg::detail::closeRangeMissing = true;

    expectToolsDoNotInherit (inherited);

    family::xdg::detail::closeRangeMissing = false;
    ::setrlimit (RLIMIT_NOFILE, &saved);
}

// Another thread of the host can open a descriptor, without close-on-exec, while
// a launch is under way: here each one appears just before the fork.
TEST_F (FakeXdgTools, WithoutCloseRangeADescriptorOpenedJustBeforeTheForkIsNotInherited)
{
    static constexpr int late = 333;
    family::xdg::detail::closeRangeMissing = true;
    family::xdg::detail::beforeFork = []
    {
        const auto devNull = ::open ("/dev/null", O_RDONLY);
        ::dup2 (devNull, late);
        ::close (devNull);
    };

    expectToolsDoNotInherit (late);

    family::xdg::detail::beforeFork = nullptr;
    family::xdg::detail::closeRangeMissing = false;
}

TEST_F (FakeXdgTools, AToolThatCannotBeExecutedCountsAsNotStarted)
{
    const auto entry = folder.getChildFile ("dravik-hub.desktop");
    ASSERT_TRUE (entry.create());

    for (const char* text : { "not a program\n", "#!/no/such/shell\necho x.desktop\n" })
    {
        for (const auto* name : { "xdg-open", "gio", "xdg-mime" })
            tool (name, text);

        EXPECT_FALSE (family::xdg::open ("https://example.com")) << text;
        EXPECT_FALSE (family::xdg::launch (entry)) << text;
        EXPECT_FALSE (family::xdg::ownsScheme ("vavadevur")) << text;
    }
}

TEST_F (FakeXdgTools, ASchemeQueryPastItsTimeLimitIsKilledAndReaped)
{
    recordingTool ("xdg-mime", "echo $$", "exec sleep 30\n");

    EXPECT_FALSE (family::xdg::ownsScheme ("vavadevur"));
    ASSERT_TRUE (record ("xdg-mime").exists());
    const auto pid = (pid_t) record ("xdg-mime").loadFileAsString().trim().getIntValue();
    ASSERT_GT (pid, 0);

    // A zombie would still be this process's child and be reaped here.
    int status = 0;
    EXPECT_EQ (::waitpid (pid, &status, WNOHANG), -1);
    EXPECT_EQ (errno, ECHILD);
}

TEST_F (FakeXdgTools, CallsEndWithinTheirTimeLimitWhileAnotherThreadForks)
{
    tool ("xdg-mime", "#!/bin/sh\necho dravik-hub.desktop\n");
    tool ("xdg-open", "#!/bin/sh\n");
    tool ("gio", "#!/bin/sh\n");
    const auto entry = folder.getChildFile ("dravik-hub.desktop");
    ASSERT_TRUE (entry.create());

    // The neighbour's children hold the write end of each call's exec report,
    // so the report never comes in time: a start counts as done, a query as
    // not answered.
    const struct
    {
        const char* name;
        std::function<bool()> call;
        bool expected;
    } cases[] {
        { "query", [] { return family::xdg::ownsScheme ("vavadevur"); }, false },
        { "open", [] { return family::xdg::open ("https://example.com"); }, true },
        { "launch", [&entry] { return family::xdg::launch (entry); }, true },
    };

    // The calls' limit is 2 s and the neighbour's children sleep 8 s: a call that
    // waits for them takes 8 s; the rest of the margin is for a loaded machine.
    ForkingNeighbour neighbour ({ 8, 8, 8 });
    for (const auto& c : cases)
    {
        const auto forked = neighbour.forks();
        using namespace std::chrono;
        const auto start = steady_clock::now();
        const auto result = c.call();
        const auto took = duration_cast<milliseconds> (steady_clock::now() - start);

        EXPECT_EQ (neighbour.forks(), forked + 1) << c.name;
        EXPECT_EQ (result, c.expected) << c.name;
        EXPECT_LT (took.count(), 6000) << c.name;
    }
}

TEST_F (FakeXdgTools, WithTheStandardStreamsClosedToolsStillGetTheirsAndFailuresAreSeen)
{
    // A host may run with its standard streams closed, so that the pipes and
    // /dev/null land on descriptors 0 to 2.
    tool ("xdg-mime", "#!/bin/sh\necho dravik-hub.desktop\n");
    tool ("xdg-open", "not a program\n");
    recordingTool ("gio", "ls /proc/$$/fd");
    const auto entry = folder.getChildFile ("dravik-hub.desktop");
    ASSERT_TRUE (entry.create());

    // The exit code has one bit for each call that went wrong.
    EXPECT_EXIT (
        {
            for (int fd = 0; fd <= 2; ++fd)
                ::close (fd);
            const auto answered = family::xdg::ownsScheme ("vavadevur");
            const auto failureSeen = ! family::xdg::open ("https://example.com");
            const auto launched = family::xdg::launch (entry);
            std::_Exit ((answered ? 0 : 1) | (failureSeen ? 0 : 2) | (launched ? 0 : 4));
        },
        ::testing::ExitedWithCode (0), "");

    ASSERT_TRUE (appears (record ("gio")));
    juce::StringArray fds;
    fds.addLines (record ("gio").loadFileAsString().trim());
    EXPECT_TRUE (fds.contains ("0") && fds.contains ("1") && fds.contains ("2")) << fds.joinIntoString (" ");
}

TEST_F (FakeXdgTools, WithChildSignalsIgnoredCallsAnswerFromWhatTheyRead)
{
    // A host that ignores SIGCHLD has its children reaped by the system, so
    // their exit status is never seen.
    const auto entry = folder.getChildFile ("dravik-hub.desktop");
    ASSERT_TRUE (entry.create());
    const struct
    {
        const char* tool;
        bool owns;
        bool starts;
    } cases[] {
        { "#!/bin/sh\necho dravik-hub.desktop\n", true, true },
        { "#!/bin/sh\necho nothing\n", false, true },
        { "not a program\n", false, false },
    };

    const auto previous = ::signal (SIGCHLD, SIG_IGN);
    for (const auto& c : cases)
    {
        for (const auto* name : { "xdg-open", "gio", "xdg-mime" })
            tool (name, c.tool);

        EXPECT_EQ (family::xdg::ownsScheme ("vavadevur"), c.owns) << c.tool;
        EXPECT_EQ (family::xdg::open ("https://example.com"), c.starts) << c.tool;
        EXPECT_EQ (family::xdg::launch (entry), c.starts) << c.tool;
    }
    ::signal (SIGCHLD, previous);
}
} // namespace
} // namespace dravik::ui
