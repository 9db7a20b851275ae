#include "PlainEditor.h"
#include "PluginProcessor.h"
#include "RureRuvodu.h"
#include "ScopedEnvironment.h"
#include "Screenshot.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <unistd.h>

namespace
{
using kirne::test::ScopedVariable;
using kirne::test::ScopedWorkingFolder;

// Collects what the process writes to stderr during its life.
class StderrCapture
{
public:
    StderrCapture()
    {
        std::fflush (stderr);
        ::dup2 (::fileno (file), 2);
    }

    ~StderrCapture()
    {
        std::fflush (stderr);
        ::dup2 (saved, 2);
        ::close (saved);
        std::fclose (file);
    }

    StderrCapture (const StderrCapture&) = delete;
    StderrCapture& operator= (const StderrCapture&) = delete;

    std::string text()
    {
        std::fflush (stderr);
        std::string result;
        std::rewind (file);
        for (int c = std::fgetc (file); c != EOF; c = std::fgetc (file))
            result += (char) c;
        return result;
    }

private:
    FILE* file = std::tmpfile();
    int saved = ::dup (2);
};

// Surroundings in which the framework may not look its paths up, each with the
// reason the plain editor gives; set for the life of the returned object.
struct Unsafe
{
    const char* reason;
    std::function<std::shared_ptr<void> (const juce::File& scratch)> enter;
};

std::shared_ptr<void> variable (const char* name, const std::string& value)
{
    return std::make_shared<ScopedVariable> (name, value);
}

const Unsafe unsafeSurroundings[] {
    { "HOME is not UTF-8", [] (const juce::File&) { return variable ("HOME", "/tmp/h" + std::string (11, '\x80')); } },
    { "XDG_DATA_HOME is not UTF-8", [] (const juce::File&) { return variable ("XDG_DATA_HOME", "/tmp/\x80"); } },
    { "JUCE_FONT_PATH is not UTF-8", [] (const juce::File&) { return variable ("JUCE_FONT_PATH", "/tmp/\xc0\x81"); } },
    { "the working folder's name is not UTF-8",
      [] (const juce::File& scratch)
      {
          auto folder = std::make_shared<ScopedWorkingFolder> (scratch.getFullPathName().toStdString() + "/"
                                                               + std::string (8, '\x80'));
          return folder->entered ? std::shared_ptr<void> (folder) : nullptr;
      } },
};

// Where the framework may not look its paths up, the editor's factory hands out
// the plain editor, at the size the full one opens at (the host's last size for
// the instance, else the last closed width), and it says why on stderr, once;
// elsewhere the full editor.
TEST (PlainEditor, StandsInForTheFullEditorAtItsSize)
{
    const struct
    {
        const char* what;
        std::optional<int> hostWidth;
        std::optional<int> closedWidth;
    } openings[] {
        { "nothing known", std::nullopt, std::nullopt },
        { "last closed width", std::nullopt, 1100 },
        { "host's size", 1200, 900 },
    };
    for (const auto& opening : openings)
    {
        kirne::test::TempHome home;
        reso::ViziVidudodiv processor;
        if (opening.closedWidth.has_value())
        {
            ASSERT_TRUE (processor.presetBank.root.createDirectory());
            ASSERT_TRUE (processor.presetBank.fileInRoot ("window.size").replaceWithText (juce::String (*opening.closedWidth)));
        }
        if (opening.hostWidth.has_value())
        {
            processor.uiW = *opening.hostWidth;
            processor.uiSizeKnown = true;
        }

        // The plain ones first: the full editor leaves its own size behind.
        std::vector<juce::Rectangle<int>> plainBounds;
        for (const auto& unsafe : unsafeSurroundings)
        {
            StderrCapture capture;
            const auto entered = unsafe.enter (home.path());
            ASSERT_NE (entered, nullptr) << unsafe.reason;
            EXPECT_TRUE (processor.hasEditor()) << unsafe.reason;
            std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
            ASSERT_NE (dynamic_cast<reso::PlainEditor*> (editor.get()), nullptr) << opening.what << ", " << unsafe.reason;
            plainBounds.push_back (editor->getLocalBounds());
            editor.reset();

            const auto written = capture.text();
            EXPECT_NE (written.find (unsafe.reason), std::string::npos) << written;
            EXPECT_EQ (std::count (written.begin(), written.end(), '\n'), 1) << written;
        }

        std::unique_ptr<juce::AudioProcessorEditor> full (processor.createEditor());
        ASSERT_NE (dynamic_cast<reso::RureRuvodu*> (full.get()), nullptr) << opening.what;
        for (const auto& bounds : plainBounds)
            EXPECT_EQ (bounds, full->getLocalBounds()) << opening.what;
    }
}

// The picture people look at, drawn where the framework may not read its font folders.
TEST (PlainEditor, Screenshot)
{
    kirne::test::TempHome home;
    reso::ViziVidudodiv processor;
    ScopedVariable unsafe ("XDG_DATA_HOME", "/tmp/\x80");
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    ASSERT_NE (dynamic_cast<reso::PlainEditor*> (editor.get()), nullptr);
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
    EXPECT_EQ (image.getWidth(), editor->getWidth());
    kirne::test::saveScreenshot (image, "editor", "plain-editor.png");
}
} // namespace
