/*
 * Checks that startProblem gives no value when the program can start and otherwise a text naming
 * the input at fault. The tests feed it good and malformed bytes through the environment, the
 * argument list and the working folder, then look at what came back. Environment and working
 * folder belong to the whole process, so what a test changes is put back: HOME by the fixture, the
 * font variables and the folder by hand.
 */
#include "StartChecks.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using reso::standalone::startProblem;

// Runs the check with HOME set to the bytes, or unset for nullptr.
std::optional<std::string> problemWithHome (const char* home)
{
    const char* args[] = { "/usr/bin/KIRNE" };
    if (home != nullptr)
        ::setenv ("HOME", home, 1);
    else
        ::unsetenv ("HOME");
    return startProblem (1, args);
}

// std::string can fill itself with one char but not with a sequence, hence the loop; two bytes 40
// times give 80.
std::string repeated (const char* bytes, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += bytes;
    return text;
}

class StartChecks : public ::testing::Test
{
protected:
    kirne::test::TempHome home; // restores HOME afterwards
};

TEST_F (StartChecks, RefusesAHomeTheFrameworkCannotRead)
{
    const std::string good = home.path().getFullPathName().toStdString();
    const struct
    {
        const char* what;
        std::string home;
        bool starts;
    } cases[] = {
        { "a plain home", good, true },
        { "a home with accents", "/home/J\xc3\xbcrgen", true },
        { "eleven stray continuation bytes", "/tmp/h" + std::string (11, '\x80'), false },
        { "a Latin-1 name", "/home/J\xfcrgen", false },
        { "an overlong slash", "/tmp/\xc0\xaf", false },
        { "forty overlong controls", "/tmp/" + repeated ("\xc0\x81", 40), false },
        { "a surrogate", "/tmp/\xed\xa0\x80", false },
        { "a relative path", "home/user", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto problem = problemWithHome (c.home.c_str());
        EXPECT_EQ (problem.has_value(), ! c.starts);
        // EXPECT carries on after a failure, so a missing text must not be dereferenced.
        if (problem.has_value())
        {
            EXPECT_NE (problem->find ("HOME"), std::string::npos) << *problem;
            EXPECT_EQ (problem->find ('\n'), std::string::npos);
        }
    }
}

// Without HOME the passwd entry's home counts, as the framework reads it then.
TEST_F (StartChecks, AnUnsetHomeFallsBackOnThePasswdEntry)
{
    EXPECT_FALSE (problemWithHome (nullptr).has_value());
    // An empty HOME has to count as unset, not as a relative path.
    EXPECT_FALSE (problemWithHome ("").has_value());
}

TEST_F (StartChecks, RefusesFontFolderVariablesThatAreNotUtf8)
{
    const char* args[] = { "/usr/bin/KIRNE" };
    for (const char* name : { "XDG_DATA_HOME", "JUCE_FONT_PATH" })
    {
        SCOPED_TRACE (name);
        const char* previous = std::getenv (name);
        // Copied, because setenv may overwrite or free the string getenv pointed to.
        const std::string kept = previous != nullptr ? previous : "";
        ::setenv (name, "/usr/share/fonts;/home/J\xc3\xbcrgen", 1);
        EXPECT_FALSE (startProblem (1, args).has_value());
        ::setenv (name, "/home/J\xfcrgen", 1);
        const auto problem = startProblem (1, args);
        // Put back ahead of the ASSERT below, which returns from the test on failure; a variable
        // that was unset is removed, not left empty.
        if (previous != nullptr)
            ::setenv (name, kept.c_str(), 1);
        else
            ::unsetenv (name);
        ASSERT_TRUE (problem.has_value());
        EXPECT_NE (problem->find (name), std::string::npos) << *problem;
    }
}

TEST_F (StartChecks, RefusesAWorkingFolderOrArgumentThatIsNotUtf8)
{
    const char* good[] = { "/usr/bin/KIRNE", "--flag", "J\xc3\xbcrgen" };
    EXPECT_FALSE (startProblem (3, good).has_value());

    const char* badArgument[] = { "/usr/bin/KIRNE", "ok", "J\xfcrgen" };
    const auto argumentProblem = startProblem (3, badArgument);
    ASSERT_TRUE (argumentProblem.has_value());
    // Arguments are counted from the program path as 0, so the third entry is argument 2.
    EXPECT_NE (argumentProblem->find ("argument 2"), std::string::npos) << *argumentProblem;

    // The program path at index 0 is checked too; C0 81 is an overlong form of U+0001.
    const char* badProgramPath[] = { "/opt/\xc0\x81/KIRNE" };
    EXPECT_TRUE (startProblem (1, badProgramPath).has_value());

    const auto folder = home.path().getFullPathName().toStdString() + "/x" + repeated ("\xc0\x81", 40);
    ASSERT_EQ (::mkdir (folder.c_str(), 0700), 0);
    // Gone before TempHome's folder walk, which would read its name.
    const struct Removed
    {
        ~Removed() { ::rmdir (path.c_str()); }
        std::string path;
    } removed { folder };
    char previous[4096];
    ASSERT_NE (::getcwd (previous, sizeof (previous)), nullptr);
    ASSERT_EQ (::chdir (folder.c_str()), 0);
    const auto folderProblem = startProblem (1, good);
    // Leaves the folder before the result is judged, so that a failed check does not strand the
    // process in a removed folder.
    ASSERT_EQ (::chdir (previous), 0);
    ASSERT_TRUE (folderProblem.has_value());
    EXPECT_NE (folderProblem->find ("working folder"), std::string::npos) << *folderProblem;
}
} // namespace
