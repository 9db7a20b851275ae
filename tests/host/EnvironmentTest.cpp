/*
 * Runs the host program in child processes under unusual HOME, TMPDIR, user-dirs.dirs and working
 * folder settings, and checks its exit code, its output and the files it leaves. runHost does the
 * launching: it builds the environment, forks, collects the output and enforces a deadline. The
 * table test saves a state in one process and restores it in a second, or checks that a refused
 * run saved nothing. A last test covers the hosted formats, which must refuse before a plug-in is
 * loaded. Each test works in a scratch folder that the fixture makes and removes.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

extern char** environ;

#if defined(__SANITIZE_ADDRESS__)
 #define KIRNE_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer)
  // Nested rather than joined with the line above, because a preprocessor without __has_feature
  // could not parse the call even behind a defined() check.
  #define KIRNE_TEST_ADDRESS_SANITIZER 1
 #endif
#endif

namespace
{
// Folder names in the bytes a legacy system or a hostile disk can hold. Everything
// here is done with raw system calls: the framework must not see these names.
const std::string shortNonUtf8 = "h" + std::string (11, '\x80');
std::string repeated (const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}
// Each pair is U+0001 in a forbidden two-byte form, so this name is 80 bytes long and the next one
// 16.
const std::string longOverlong = repeated ("\xc0\x81", 40);
const std::string shortOverlong = repeated ("\xc0\x81", 8);
// An overlong "/", an overlong "€", a lone surrogate and a truncated sequence.
const std::string mixedBadForms = "x\xe0\x80\xaf" "y\xf0\x82\x82\xac" "z\xed\xa0\x80" "w\xe2\x82";

// A run that could not start or was killed at the deadline leaves finished false and exitCode -1,
// so tests check finished before they look at the code.
struct Outcome
{
    bool finished = false;
    int exitCode = -1;
    std::string output;
};

// Callback for nftw. remove() deletes files and empty folders alike, and a non-zero result, as on
// a failed delete, stops the walk.
int removeEntry (const char* path, const struct stat*, int, struct FTW*)
{
    return ::remove (path);
}

// The host program in a child process with the given HOME (none: unset), working
// folder and further NAME=value variables; killed if it has not finished by the deadline.
Outcome runHost (const std::vector<std::string>& args, const std::optional<std::string>& home,
                 const std::string& workingFolder, const std::vector<std::string>& variables = {},
                 int deadlineMs = 60000)
{
    std::vector<std::string> environment;
    const auto replaced = [&variables] (const char* entry)
    {
        // Dropped even when no home is given, which is how HOME ends up unset in the child.
        if (std::strncmp (entry, "HOME=", 5) == 0)
            return true;
        // Compares up to and including the '=': for "TMPDIR=/x" that is 7 characters, so TMPDIR is
        // replaced but TMPDIR2 is kept. Every entry of variables therefore needs its '='.
        for (const auto& v : variables)
            if (std::strncmp (entry, v.c_str(), v.find ('=') + 1) == 0)
                return true;
        return false;
    };
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (! replaced (*entry))
            environment.emplace_back (*entry);
    if (home.has_value())
        environment.push_back ("HOME=" + *home);
    environment.insert (environment.end(), variables.begin(), variables.end());

    std::vector<std::string> arguments { KIRNE_HOST_PROGRAM };
    arguments.insert (arguments.end(), args.begin(), args.end());
    // Makes the null-terminated array that execve takes. It points into the strings themselves, so
    // texts must not change or go away afterwards.
    const auto pointers = [] (std::vector<std::string>& texts)
    {
        std::vector<char*> list;
        for (auto& text : texts)
            list.push_back (text.data());
        list.push_back (nullptr);
        return list;
    };
    // Built before the fork, so that the child needs only system calls between fork and execve and
    // no memory allocation.
    auto argv = pointers (arguments);
    auto envp = pointers (environment);

    Outcome outcome;
    int fds[2];
    // Close-on-exec drops both pipe ends when the program starts. The copies dup2 makes as 1 and 2
    // do not inherit the flag, so they stay open.
    if (::pipe2 (fds, O_CLOEXEC) != 0)
        return outcome;
    // The child leads a process group of its own, which lets the deadline kill reach whatever it
    // has started as well.
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::setpgid (0, 0);
        ::dup2 (fds[1], 1);
        ::dup2 (fds[1], 2);
#if ! defined(KIRNE_TEST_ADDRESS_SANITIZER)
        // A run that reads without end must not take the shared machine's memory;
        // the sanitizer needs its large address space, so it goes without.
        const struct rlimit limit { 4ull << 30, 4ull << 30 };
        ::setrlimit (RLIMIT_AS, &limit);
#endif
        // The codes 126 and 127 tell a failed chdir or execve from the program's own results.
        // _exit leaves the test process's exit handlers and buffered output, which the child has
        // copies of, alone.
        if (::chdir (workingFolder.c_str()) != 0)
            ::_exit (126);
        ::execve (argv[0], argv.data(), envp.data());
        ::_exit (127);
    }
    ::close (fds[1]);
    // Must return before the loop: a pid of -1 would make waitpid take any child.
    if (pid < 0)
    {
        ::close (fds[0]);
        return outcome;
    }

    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (deadlineMs);
    int status = 0;
    bool open = true;
    while (true)
    {
        struct pollfd p { fds[0], POLLIN, 0 };
        // Waits at most 50 ms, so the deadline is still checked while the child is silent. A
        // closed pipe also wakes poll, and read then returns 0.
        if (open && ::poll (&p, 1, 50) > 0)
        {
            char buffer[4096];
            const auto n = ::read (fds[0], buffer, sizeof (buffer));
            if (n > 0)
                outcome.output.append (buffer, (size_t) n);
            else if (n == 0 || errno != EINTR)
                open = false;
        }
        else if (! open)
            ::usleep (20000);
        // The exit is collected only after the end of the output, so nothing printed is lost. A
        // descendant that keeps the pipe open counts as still running.
        if (! open && ::waitpid (pid, &status, WNOHANG) == pid)
        {
            outcome.finished = true;
            break;
        }
        // The negative pid addresses the whole group. The waitpid after it may block, since
        // SIGKILL cannot be ignored, and leaves no zombie behind.
        if (std::chrono::steady_clock::now() > end)
        {
            ::kill (-pid, SIGKILL);
            ::waitpid (pid, &status, 0);
            break;
        }
    }
    ::close (fds[0]);
    // A death by signal is reported the way shells do it: SIGSEGV, 11, gives 139.
    if (outcome.finished)
        outcome.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
    return outcome;
}

// The names in a folder, hidden ones too, as raw bytes.
std::vector<std::string> entriesOf (const std::string& folder)
{
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list, just like an empty one. Names come in
    // the order of readdir, unsorted.
    if (DIR* dir = ::opendir (folder.c_str()))
    {
        while (const auto* entry = ::readdir (dir))
            if (std::strcmp (entry->d_name, ".") != 0 && std::strcmp (entry->d_name, "..") != 0)
                names.emplace_back (entry->d_name);
        ::closedir (dir);
    }
    return names;
}

bool isRegularFile (const std::string& path)
{
    // lstat does not follow links, so a symbolic link is not a regular file here, whatever it
    // points to.
    struct stat info {};
    return ::lstat (path.c_str(), &info) == 0 && S_ISREG (info.st_mode);
}

bool writeBytes (const std::string& path, const std::string& bytes)
{
    const int fd = ::open (path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write (fd, bytes.data(), bytes.size()) == (ssize_t) bytes.size();
    // close comes first in the condition so that the descriptor is released even after a failed
    // write. A short write counts as failure.
    return ::close (fd) == 0 && ok;
}

bool hasSanitizerReport (const std::string& output)
{
    // "runtime error" is the wording of the undefined behaviour sanitizer, whose reports need not
    // change the exit code.
    return output.find ("AddressSanitizer") != std::string::npos || output.find ("runtime error") != std::string::npos
           || output.find ("LeakSanitizer") != std::string::npos;
}

// Opening a FIFO for reading blocks until a writer comes, and /dev/zero never ends, so a program
// that simply read the file would run into the deadline or its memory limit.
enum class UserDirs
{
    absent,
    fifo,
    linkToDevZero,
    notUtf8,
};

// One environment: HOME (a folder made under the scratch folder, a text as it
// stands, or unset), what ~/.config/user-dirs.dirs is, the working folder's name,
// and whether the state file is named by an absolute path.
struct Environment
{
    const char* what;
    enum
    {
        homeFolder,
        homeText,
        homeUnset
    } homeKind;
    // A folder name under the scratch folder for homeFolder, the value of HOME itself for
    // homeText, and unused for homeUnset.
    std::string home;
    UserDirs userDirs;
    std::string workingFolder;
    bool absoluteState;
    // Expected: exit code, a text in the output, and whether the support folder is used.
    int exitCode;
    const char* message;
    // Compared only in homeFolder rows, as the other kinds have no home in the scratch folder to
    // look into.
    bool supportFolder;
};

void PrintTo (const Environment& e, std::ostream* out)
{
    *out << e.what;
}

const char* const noSupportFolder = "running without the support folder";
const char* const badWorkingFolder = "the working folder's name is not valid UTF-8";

// The rows copy the strings defined above during static initialization, so those constants have to
// stay above this table. Each bad working folder appears twice: a relative state path needs the
// folder's name and is refused with 2, an absolute one does not and succeeds.
const Environment environments[] = {
    { "HOME not UTF-8, short", Environment::homeFolder, shortNonUtf8, UserDirs::absent, "work", false, 0, noSupportFolder, false },
    { "HOME not UTF-8, overlong pairs", Environment::homeFolder, longOverlong, UserDirs::absent, "work", false, 0, noSupportFolder, false },
    { "HOME not UTF-8, mixed forms", Environment::homeFolder, mixedBadForms, UserDirs::absent, "work", false, 0, noSupportFolder, false },
    { "HOME relative", Environment::homeText, "relative-home", UserDirs::absent, "work", false, 0, noSupportFolder, false },
    { "HOME unset", Environment::homeUnset, "", UserDirs::absent, "work", false, 0, "", true },
    { "user-dirs.dirs a FIFO", Environment::homeFolder, "home", UserDirs::fifo, "work", false, 0, "", true },
    { "user-dirs.dirs a link to /dev/zero", Environment::homeFolder, "home", UserDirs::linkToDevZero, "work", false, 0, "", true },
    { "user-dirs.dirs not UTF-8", Environment::homeFolder, "home", UserDirs::notUtf8, "work", false, 0, "", true },
    { "working folder not UTF-8, relative path", Environment::homeFolder, "home", UserDirs::absent, longOverlong, false, 2, badWorkingFolder, false },
    { "working folder not UTF-8, absolute path", Environment::homeFolder, "home", UserDirs::absent, longOverlong, true, 0, "", true },
    { "short working folder not UTF-8, relative path", Environment::homeFolder, "home", UserDirs::absent, shortOverlong, false, 2, badWorkingFolder, false },
    { "short working folder not UTF-8, absolute path", Environment::homeFolder, "home", UserDirs::absent, shortOverlong, true, 0, "", true },
};

class HostEnvironment : public ::testing::TestWithParam<Environment>
{
protected:
    HostEnvironment()
    {
        // A writable array, because mkdtemp replaces the X's in place. On failure scratch stays
        // empty, which each test asserts against before it builds any path.
        char pattern[] = "/tmp/kirne-env-XXXXXX";
        if (::mkdtemp (pattern) != nullptr)
            scratch = pattern;
    }

    ~HostEnvironment() override
    {
        // FTW_DEPTH visits a folder's contents before the folder, which must be empty to be
        // removed. FTW_PHYS keeps the walk from following links, so the link to /dev/zero is
        // itself deleted.
        if (! scratch.empty())
            ::nftw (scratch.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }

    std::string in (const std::string& name) const { return scratch + "/" + name; }

    std::string scratch;
};

TEST_P (HostEnvironment, RunsSavesAndRestoresOrRefusesClearly)
{
    const auto& e = GetParam();
    ASSERT_FALSE (scratch.empty());

    // Stays empty for homeUnset, and runHost then leaves HOME out.
    std::optional<std::string> home;
    if (e.homeKind == Environment::homeFolder)
    {
        home = in (e.home);
        ASSERT_EQ (::mkdir (home->c_str(), 0755), 0);
    }
    else if (e.homeKind == Environment::homeText)
        home = e.home;

    if (e.userDirs != UserDirs::absent)
    {
        // Needs a home, so a row with a user-dirs.dirs file has to be of the homeFolder kind.
        const auto config = *home + "/.config";
        const auto userDirs = config + "/user-dirs.dirs";
        ASSERT_EQ (::mkdir (config.c_str(), 0755), 0);
        if (e.userDirs == UserDirs::fifo)
            ASSERT_EQ (::mkfifo (userDirs.c_str(), 0644), 0);
        else if (e.userDirs == UserDirs::linkToDevZero)
            ASSERT_EQ (::symlink ("/dev/zero", userDirs.c_str()), 0);
        else
            ASSERT_TRUE (writeBytes (userDirs, "XDG_CONFIG_HOME=\"$HOME/" + repeated ("\x80", 64) + "\"\n"
                                                   "XDG_MUSIC_DIR=\"$HOME/" + longOverlong + "\"\n"));
    }

    // mkdir fails on an existing folder, so a row's working folder and home folder need different
    // names.
    const auto work = in (e.workingFolder);
    ASSERT_EQ (::mkdir (work.c_str(), 0755), 0);
    // The relative name resolves against the working folder, where runHost starts the program. The
    // absolute one lands beside that folder, in the scratch folder.
    const std::string state = e.absoluteState ? in ("state.xml") : "state.xml";

    const auto save = runHost ({ "params", "--set", "depth=0.42", "--state-out", state }, home, work);
    ASSERT_TRUE (save.finished) << e.what << ": still running at the deadline";
    EXPECT_FALSE (hasSanitizerReport (save.output)) << e.what << "\n" << save.output;
    EXPECT_EQ (save.exitCode, e.exitCode) << e.what << "\n" << save.output;
    EXPECT_NE (save.output.find (e.message), std::string::npos) << e.what << "\n" << save.output;

    if (e.exitCode == 0)
    {
        // The processor was built, run and saved; a second process restores what it saved.
        const auto restore = runHost ({ "params", "--state-in", state }, home, work);
        ASSERT_TRUE (restore.finished) << e.what << ": still running at the deadline";
        EXPECT_FALSE (hasSanitizerReport (restore.output)) << e.what << "\n" << restore.output;
        EXPECT_EQ (restore.exitCode, 0) << e.what << "\n" << restore.output;
        // This process was given no --set, so the 42 % can only come from the saved 0.42.
        EXPECT_NE (restore.output.find ("42 %"), std::string::npos) << e.what << "\n" << restore.output;
    }
    else
    {
        // Joining the paths works because the refused rows all use the relative state name.
        EXPECT_FALSE (isRegularFile (work + "/" + state)) << e.what;
    }

    // Nothing of the product's lands in the working folder, nor in a home it may not use.
    const auto inWork = entriesOf (work);
    // The whole listing is compared, so a stray file fails too, such as a "relative-home" folder
    // made from the relative HOME.
    EXPECT_EQ (inWork, (e.exitCode == 0 && ! e.absoluteState ? std::vector<std::string> { "state.xml" } : std::vector<std::string> {}))
        << e.what;
    if (e.homeKind == Environment::homeFolder)
    {
        // The boot log stands as the sign that the support folder was used.
        const auto bootLog = *home + "/.config/Dravik/KIRNE/boot.log";
        EXPECT_EQ (isRegularFile (bootLog), e.supportFolder) << e.what;
        if (! e.supportFolder)
        {
            // Holds because the homeFolder rows that expect no support folder also have no
            // user-dirs.dirs, so the test itself put nothing into the home.
            EXPECT_TRUE (entriesOf (*home).empty()) << e.what;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Table, HostEnvironment, ::testing::ValuesIn (environments),
                          [] (const ::testing::TestParamInfo<Environment>& row)
                          {
                              // GoogleTest wants unique names without spaces or punctuation: "HOME
                              // unset" becomes "HOMEunset". Two rows that differ only in
                              // punctuation would clash.
                              std::string name;
                              for (const char* c = row.param.what; *c != 0; ++c)
                                  if (std::isalnum ((unsigned char) *c))
                                      name += *c;
                              return name;
                          });

// Lends the scratch folder to a plain TEST_F under a suite name of its own. No parameter is set
// there, so GetParam must not be called.
class HostFormatEnvironment : public HostEnvironment
{
};

// The framework's plug-in hosting reads these itself, so the host program refuses
// before it loads anything: HOME and TMPDIR for LV2 (it searches ~/.lv2 and makes
// a temporary folder), the working folder for VST3. The bundle is never reached, so none is needed.
TEST_F (HostFormatEnvironment, RefusesWhereTheFrameworkWouldReadUncheckedText)
{
    ASSERT_FALSE (scratch.empty());
    const auto badHome = in (shortNonUtf8);
    const auto badWork = in (longOverlong);
    const auto goodWork = in ("work");
    ASSERT_EQ (::mkdir (badHome.c_str(), 0755), 0);
    ASSERT_EQ (::mkdir (badWork.c_str(), 0755), 0);
    ASSERT_EQ (::mkdir (goodWork.c_str(), 0755), 0);
    // Only a name, never created. A run that got as far as loading would fail over the absent
    // bundle instead of giving the expected message.
    const auto bundle = in ("missing.bundle");

    const struct
    {
        const char* format;
        // Each case spoils one setting and keeps the others valid, so the message can only be
        // about that one. The second uses goodWork as both HOME and working folder.
        std::string home;
        std::string work;
        std::vector<std::string> variables;
        const char* message;
    } cases[] {
        { "lv2", badHome, goodWork, {}, "HOME is not valid UTF-8" },
        { "lv2", goodWork, goodWork, { "TMPDIR=" + badHome }, "TMPDIR is not valid UTF-8" },
        { "vst3", goodWork, badWork, {}, badWorkingFolder },
    };
    for (const auto& c : cases)
    {
        const auto run = runHost ({ "--format", c.format, "--plugin", bundle, "latency" }, c.home, c.work, c.variables);
        ASSERT_TRUE (run.finished) << c.format;
        EXPECT_FALSE (hasSanitizerReport (run.output)) << c.format << "\n" << run.output;
        EXPECT_EQ (run.exitCode, 2) << c.format << "\n" << run.output;
        EXPECT_NE (run.output.find (c.message), std::string::npos) << c.format << "\n" << run.output;
        EXPECT_TRUE (entriesOf (c.work).empty()) << c.format;
        // badHome serves as HOME in the first case and as TMPDIR in the second, and neither use
        // may leave anything in it.
        EXPECT_TRUE (entriesOf (badHome).empty()) << c.format;
    }
}
} // namespace
