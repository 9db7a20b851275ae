#include "RecordingOpener.h"
#include "XdgOpen.h"

#include <cstdlib>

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

TEST_F (OpenLink, AnExecutableFileIsOpenedNotRun)
{
    const juce::TemporaryFile temp;
    const auto script = temp.getFile();
    ASSERT_TRUE (script.replaceWithText ("#!/bin/sh\ntouch ran\n"));
    ASSERT_TRUE (script.setExecutePermission (true));

    family::openLink (script.getFullPathName());
    EXPECT_EQ (files, juce::StringArray { script.getFullPathName() });
    EXPECT_TRUE (urls.isEmpty());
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
} // namespace
} // namespace dravik::ui
