/*
 * Gives editor tests a processor and lets them open and close an editor on it as often as they
 * like, while the processor and its state live on. Parameters are read and written in their own
 * units.
 */
#pragma once

#include "PluginProcessor.h"
#include "RunLoopUntil.h"
#include "RureRuvodu.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <memory>

namespace kirne::test
{
// A processor in a temporary HOME and, on demand, its editor.
class EditorFixture : public ::testing::Test
{
protected:
    void TearDown() override { closeEditor(); }

    reso::RureRuvodu& openEditor()
    {
        // The new editor is built before an earlier one is released, so call closeEditor first if
        // two must not overlap.
        editor = std::make_unique<reso::RureRuvodu> (*proc);
        return *editor;
    }

    void closeEditor() { editor.reset(); }

    juce::File productFile (const char* name) const { return proc->presetBank.root.getChildFile (name); }

    float plain (const char* id)
    {
        auto& p = *proc->apvts.getParameter (id);
        return p.convertFrom0to1 (p.getValue());
    }

    void setPlain (const char* id, float value)
    {
        auto& p = *proc->apvts.getParameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }

    static void pump (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    // The order matters: the home exists before the processor is made, and destruction runs
    // backwards, from editor to processor to home.
    TempHome home;
    std::unique_ptr<reso::ViziVidudodiv> proc = std::make_unique<reso::ViziVidudodiv>();
    std::unique_ptr<reso::RureRuvodu> editor;
};
} // namespace kirne::test
