#include "PluginProcessor.h"
#include "RureRuvodu.h"
#include "ScopedEnvironment.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
// A program started from a folder that was deleted has a working folder with no
// name, which the framework reads as empty text: harmless, so the user still gets
// the plug-in's own editor.
TEST (RemovedWorkingFolder, TheProcessorStillOffersItsOwnEditor)
{
    kirne::test::TempHome home;
    const auto gone = home.path().getChildFile ("gone").getFullPathName().toStdString();
    kirne::test::ScopedWorkingFolder work (gone);
    ASSERT_TRUE (work.entered);
    ASSERT_EQ (::rmdir (gone.c_str()), 0);

    reso::ViziVidudodiv proc;
    ASSERT_TRUE (proc.hasEditor());
    std::unique_ptr<juce::AudioProcessorEditor> editor (proc.createEditor());
    EXPECT_NE (dynamic_cast<reso::RureRuvodu*> (editor.get()), nullptr);
}
} // namespace
