#include "PluginProcessor.h"
#include "RureRuvodu.h"
#include "TempHome.h"
#include "WindowSizing.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// A HOME that is valid text but no absolute path gives no support folder. The
// editor then opens, resizes and closes, presets can be neither saved nor set as
// the default, and nothing appears in the working folder, where the children of
// an empty folder or of a relative one would land.
TEST (NoSupportFolder, EditorAndPresetsWriteNothing)
{
    // JUCE's desktop asks gsettings for the theme when it first starts, and that
    // tool caches under HOME; started here, before HOME turns relative, only
    // KIRNE's own writes are left to see.
    juce::Desktop::getInstance();
    kirne::test::TempHome scratch;
    const auto previous = juce::File::getCurrentWorkingDirectory();
    ASSERT_TRUE (scratch.path().setAsCurrentWorkingDirectory());
    ::setenv ("HOME", "relative-home", 1);
    {
        reso::ViziVidudodiv proc;
        EXPECT_EQ (proc.presetBank.root, juce::File());
        EXPECT_EQ (proc.presetBank.userDir(), juce::File());
        ASSERT_TRUE (proc.hasEditor());
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (proc.createEditor());
            ASSERT_NE (editor, nullptr);
            editor->setSize (1200, reso::sizing::heightFor (1200));
            EXPECT_EQ (editor->getWidth(), 1200);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
        }
        const std::vector<reso::PresetValue> values { { "depth", 0.5f } };
        EXPECT_EQ (proc.presetBank.saveUser ("MINE", values, false), -1);
        EXPECT_FALSE (proc.presetBank.writeDefault (values));
        std::vector<reso::PresetValue> read;
        EXPECT_FALSE (proc.presetBank.readDefault (read));
        EXPECT_EQ (proc.presetBank.entries.size(), (size_t) proc.presetBank.factoryCount);
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    previous.setAsCurrentWorkingDirectory();
    EXPECT_EQ (scratch.path().findChildFiles (juce::File::findFilesAndDirectories, true, "*").size(), 0);
}
} // namespace
