/*
 * Checks the path lookups against the real process, by entering folders with valid, malformed and
 * deleted paths under a temporary home and by comparing the loaded binary with the link the kernel
 * provides.
 */
#include "ProcessPaths.h"
#include "ScopedEnvironment.h"
#include "TempHome.h"

#include <gtest/gtest.h>

using kirne::test::ScopedWorkingFolder;

TEST (ProcessPaths, WorkingFolderOnlyAsUtf8AndUnsafeOnlyWithABadName)
{
    kirne::test::TempHome home;
    const auto base = home.path().getFullPathName().toStdString();
    {
        ScopedWorkingFolder work (base + "/w\xc3\xa4rk");
        ASSERT_TRUE (work.entered);
        EXPECT_EQ (dravik::workingFolder().value_or (juce::File()), home.path().getChildFile (juce::String::fromUTF8 ("w\xc3\xa4rk")));
        EXPECT_TRUE (dravik::frameworkWorkingFolderIsSafe());
    }
    // None of these is valid UTF-8: a lone continuation byte, an overlong encoding, and a byte
    // that never occurs in UTF-8, repeated 40 times.
    for (const auto& name : { std::string ("w\x80"), std::string ("\xc0\xaf"), std::string (40, '\xfe') })
    {
        ScopedWorkingFolder work (base + "/" + name);
        ASSERT_TRUE (work.entered);
        EXPECT_FALSE (dravik::workingFolder().has_value());
        EXPECT_FALSE (dravik::frameworkWorkingFolderIsSafe());
    }
    {
        // A working folder that was removed cannot be read at all.
        ScopedWorkingFolder work (base + "/gone");
        ASSERT_TRUE (work.entered);
        ASSERT_EQ (::rmdir ((base + "/gone").c_str()), 0);
        EXPECT_FALSE (dravik::workingFolder().has_value());
        // The framework reads it as empty text, which is harmless.
        EXPECT_TRUE (dravik::frameworkWorkingFolderIsSafe());
    }
}

TEST (ProcessPaths, LoadedBinaryIsThisProgram)
{
    char path[PATH_MAX] {};
    // readlink writes no terminator, so the zero-filled array and the byte held back keep the path
    // a valid C string.
    ASSERT_GT (::readlink ("/proc/self/exe", path, sizeof (path) - 1), 0);
    EXPECT_EQ (dravik::loadedBinary().value_or (juce::File()), juce::File (juce::String::fromUTF8 (path)));
}

