/*
 * Drives a whole processor through loading, stepping, saving, deleting and restoring presets, and
 * checks the bank, the label and the undo stack after these operations. The fixture gives each
 * test a temporary home, so files written to the user folder affect that test alone. Files written
 * by hand become entries only after a rescan, and user entries follow the factory ones, which
 * makes factoryCount the index of the first user preset.
 */
#include "ProcessorFixture.h"

namespace
{
class PresetOperationsTest : public kirne::test::ProcessorFixture
{
protected:
    // Gives -1 when the bank has no such entry, and loadPreset ignores that value.
    int indexOf (const char* folder, const char* name) { return proc->presetBank.indexOf (folder, name); }
    int entryCount() { return (int) proc->presetBank.entries.size(); }
};

TEST_F (PresetOperationsTest, LoadingAPresetIsOneUndoStep)
{
    const int index = indexOf ("VOCALS", "AIRY TOP");
    ASSERT_GE (index, 0);
    const auto before = proc->currentSoundValues();

    proc->loadPreset (index);
    EXPECT_EQ (proc->editState.undoStack.size(), 1u);
    EXPECT_EQ (proc->presetLabel(), "VOCALS / AIRY TOP");
    EXPECT_NEAR (plain ("focus_low"), 6000.0f, 0.5f);
    EXPECT_NEAR (plain ("release"), 280.0f, 0.01f);

    // The same preset again changes nothing and records nothing, but stays current.
    proc->presetFolder = {};
    // Clearing folder and name leaves no preset current, so the index check below shows that the
    // second load sets them again although no value changes.
    proc->presetName = {};
    proc->loadPreset (index);
    EXPECT_EQ (proc->editState.undoStack.size(), 1u);
    EXPECT_EQ (proc->currentPresetIndex(), index);

    proc->editState.undo();
    const auto after = proc->currentSoundValues();
    ASSERT_EQ (after.size(), before.size());
    // The tolerance is absolute up to a value of 1 and relative above it: 0.001 for 0.2, but 6 for
    // 6000.
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_NEAR (after[i].v, before[i].v, 1e-3f * std::max (1.0f, std::abs (before[i].v))) << after[i].id;
}

TEST_F (PresetOperationsTest, LoadIgnoresIndicesOutsideTheBank)
{
    // entryCount() is the first index past the end, so it catches a bound that is off by one.
    for (int index : { -1, entryCount(), 1000 })
    {
        proc->loadPreset (index);
        EXPECT_TRUE (proc->editState.undoStack.empty()) << index;
        EXPECT_EQ (proc->presetLabel(), "INIT") << index;
    }
}

TEST_F (PresetOperationsTest, SteppingWraps)
{
    const int last = entryCount() - 1;
    struct Case
    {
        int from; // -1: no current preset
        int direction;
        int expected;
    };
    // Without a current preset, adding the direction to -1 gives 0 going forward but -2 going
    // back, so the backward case needs its own route to the last entry.
    for (const auto& c : { Case { -1, 1, 0 }, Case { -1, -1, last }, Case { 0, -1, last }, Case { last, 1, 0 },
                           Case { 3, 1, 4 }, Case { 3, -1, 2 } })
    {
        // Setting the fields directly picks the starting point without a load. The test for a
        // negative value comes first because -1 cast to size_t would index far outside the vector.
        proc->presetFolder = c.from < 0 ? juce::String() : proc->presetBank.entries[(size_t) c.from].folder;
        proc->presetName = c.from < 0 ? juce::String() : proc->presetBank.entries[(size_t) c.from].name;
        proc->stepPreset (c.direction);
        EXPECT_EQ (proc->currentPresetIndex(), c.expected) << "from " << c.from << " by " << c.direction;
    }
}

TEST_F (PresetOperationsTest, SteppingVisitsUserPresetsWithTheSameNameEachOnce)
{
    // Files named after anything, holding the names VOX, VOX and ZED.
    const auto dir = proc->presetBank.userDir();
    ASSERT_TRUE (dir.createDirectory());
    // The two VOX presets can't be told apart by name, so each file gets its own depth to show
    // which one was loaded.
    const std::pair<const char*, float> files[] = { { "a", 0.1f }, { "b", 0.2f }, { "c", 0.3f } };
    for (const auto& [file, depth] : files)
        ASSERT_TRUE (dir.getChildFile (juce::String (file) + ".kirnepreset")
                         .replaceWithText (reso::PresetBank::toXml (file[0] == 'c' ? "ZED" : "VOX",
                                                                    { { "depth", depth } })));
    proc->presetBank.rescan();
    const int factory = proc->presetBank.factoryCount;
    ASSERT_EQ (entryCount(), factory + 3);

    // Starting on the last factory entry, four steps cross all three user files and wrap to 0. A
    // search by name alone would find the first VOX again from the second one and never reach ZED.
    proc->loadPreset (factory - 1);
    for (int expected : { factory, factory + 1, factory + 2, 0 })
    {
        proc->stepPreset (1);
        EXPECT_EQ (proc->currentPresetIndex(), expected);
        if (expected >= factory)
        {
            EXPECT_NEAR (plain ("depth"), files[expected - factory].second, 1e-6f);
        }
    }

    // Backwards as well, and deleting removes the file that is loaded.
    proc->stepPreset (-1);
    proc->stepPreset (-1);
    // From 0 the first step back wraps to ZED at factory + 2, and the second lands on the later
    // VOX, which is b.
    EXPECT_EQ (proc->currentPresetIndex(), factory + 1);
    EXPECT_TRUE (proc->deleteCurrentUser());
    EXPECT_FALSE (dir.getChildFile ("b.kirnepreset").exists());
    EXPECT_TRUE (dir.getChildFile ("a.kirnepreset").exists());
}

TEST_F (PresetOperationsTest, SavingAndDeletingUserPresets)
{
    setPlain ("depth", 0.66f);
    // Cleaning trims the outer spaces, converts to upper case and drops the exclamation mark, but
    // keeps the parentheses and the inner space.
    ASSERT_TRUE (proc->saveCurrentAsUser ("  Pad (second)! ", false));
    EXPECT_EQ (proc->presetLabel(), "MY PRESETS / PAD (SECOND)");
    juce::String name;
    EXPECT_TRUE (proc->isUsingUserPreset (&name));
    EXPECT_EQ (name, "PAD (SECOND)");
    EXPECT_TRUE (proc->editState.undoStack.empty());

    // The path is copied now because the entry is gone from the bank once the preset is deleted.
    const auto file = proc->presetBank.entries[(size_t) proc->currentPresetIndex()].file;
    EXPECT_TRUE (file.existsAsFile());

    // A name with nothing left after cleaning saves nothing and keeps the current preset.
    EXPECT_FALSE (proc->saveCurrentAsUser ("!?", false));
    EXPECT_EQ (proc->presetLabel(), "MY PRESETS / PAD (SECOND)");

    EXPECT_TRUE (proc->deleteCurrentUser());
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (proc->presetLabel(), "INIT");
    EXPECT_FALSE (proc->isUsingUserPreset (nullptr));
    EXPECT_EQ (proc->presetBank.indexOf ("MY PRESETS", "PAD (SECOND)"), -1);
}

// Two user files carrying one name: saving and deleting act on the loaded one.
class TwinPresetsTest : public PresetOperationsTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (dir.createDirectory());
        ASSERT_TRUE (a.replaceWithText (reso::PresetBank::toXml ("TWIN", { { "depth", 0.1f } })));
        ASSERT_TRUE (b.replaceWithText (reso::PresetBank::toXml ("TWIN", { { "depth", 0.2f } })));
        proc->presetBank.rescan();
        factory = proc->presetBank.factoryCount;
        ASSERT_EQ (entryCount(), factory + 2);
    }

    // Reads the depth back from disk, not from the bank, so it shows what was really written. The
    // -1 returned when there is no depth value matches none of the depths used here.
    float savedDepth (const juce::File& file)
    {
        juce::String name;
        std::vector<reso::PresetValue> values;
        juce::MemoryBlock bytes;
        EXPECT_TRUE (file.loadFileAsData (bytes));
        EXPECT_TRUE (reso::PresetBank::parse (bytes, name, values));
        EXPECT_EQ (name, "TWIN");
        for (const auto& value : values)
            if (value.id == "depth")
                return value.v;
        return -1.0f;
    }

    // Members are initialised in the order of declaration: a and b are built from dir, and dir
    // needs the processor of the base class, so this order must stay.
    juce::File dir = proc->presetBank.userDir();
    juce::File a = dir.getChildFile ("a.kirnepreset");
    juce::File b = dir.getChildFile ("b.kirnepreset");
    int factory = 0;
};

TEST_F (TwinPresetsTest, SaveRewritesTheLoadedFileAndDeleteRemovesOnlyIt)
{
    proc->loadPreset (factory + 1);
    ASSERT_EQ (proc->presetBank.entries[(size_t) factory + 1].file, b);
    setPlain ("depth", 0.7f);

    // With overwriting allowed and the name unchanged, the save goes to the loaded file b and not
    // to one named after the preset, so the entry count stays the same.
    ASSERT_TRUE (proc->saveCurrentAsUser ("TWIN", true));
    EXPECT_NEAR (savedDepth (b), 0.7f, 1e-5f);
    EXPECT_NEAR (savedDepth (a), 0.1f, 1e-5f);
    EXPECT_FALSE (dir.getChildFile ("TWIN.kirnepreset").exists());
    EXPECT_EQ (entryCount(), factory + 2);
    EXPECT_EQ (proc->currentPresetIndex(), factory + 1);
    EXPECT_EQ (proc->presetLabel(), "MY PRESETS / TWIN");

    EXPECT_TRUE (proc->deleteCurrentUser());
    EXPECT_FALSE (b.exists());
    EXPECT_TRUE (a.existsAsFile());
    EXPECT_EQ (proc->presetLabel(), "INIT");
}

TEST_F (TwinPresetsTest, SaveUnderAnotherNameOrWithoutOverwriteLeavesTheLoadedFile)
{
    proc->loadPreset (factory + 1);
    setPlain ("depth", 0.7f);
    // Without overwriting, the same name goes to a file of its own and b keeps its 0.2.
    ASSERT_TRUE (proc->saveCurrentAsUser ("TWIN", false));
    EXPECT_TRUE (dir.getChildFile ("TWIN.kirnepreset").existsAsFile()); // a third file
    EXPECT_NEAR (savedDepth (b), 0.2f, 1e-5f);

    proc->loadPreset (factory + 1);
    // Permission to overwrite doesn't carry over to a different name: the preset gets a new file
    // named after the cleaned text.
    ASSERT_TRUE (proc->saveCurrentAsUser ("other", true));
    EXPECT_TRUE (dir.getChildFile ("OTHER.kirnepreset").existsAsFile());
    EXPECT_NEAR (savedDepth (b), 0.2f, 1e-5f);
}

TEST_F (TwinPresetsTest, AfterAStateRestoreTheFirstFileWithTheNameIsUsed)
{
    proc->loadPreset (factory + 1);
    juce::MemoryBlock saved;
    proc->getStateInformation (saved);
    // The restored state doesn't tell the twins apart, so the current index moves from factory + 1
    // to factory and the deletion below hits a.
    proc->setStateInformation (saved.getData(), (int) saved.getSize());

    EXPECT_EQ (proc->currentPresetIndex(), factory);
    EXPECT_TRUE (proc->deleteCurrentUser());
    EXPECT_FALSE (a.exists());
    EXPECT_TRUE (b.existsAsFile());
}

TEST_F (PresetOperationsTest, DeletingAFactoryPresetIsRefused)
{
    // If this lookup failed, the load would be ignored and the label check below would fail.
    const int index = indexOf ("BASS", "BOX CUT");
    proc->loadPreset (index);
    const int count = entryCount();
    EXPECT_FALSE (proc->deleteCurrentUser());
    EXPECT_EQ (entryCount(), count);
    EXPECT_EQ (proc->presetLabel(), "BASS / BOX CUT");
    EXPECT_FALSE (proc->isUsingUserPreset (nullptr));
}

TEST_F (PresetOperationsTest, DefaultPresetStartsNewProcessorsButHostStateWins)
{
    setPlain ("depth", 0.5f);
    ASSERT_TRUE (proc->setCurrentAsDefault());
    EXPECT_EQ (proc->presetLabel(), "INIT");

    // Moving on to 0.9 keeps the default and the host state distinct, so a depth of 0.5 in the new
    // processor can only come from the stored default.
    setPlain ("depth", 0.9f);
    juce::MemoryBlock saved;
    proc->getStateInformation (saved);

    // The second processor is built in the same temporary home, where it finds the default stored
    // by the first.
    auto next = std::make_unique<reso::ViziVidudodiv>();
    auto& depth = *next->apvts.getParameter ("depth");
    EXPECT_NEAR (depth.convertFrom0to1 (depth.getValue()), 0.5f, 1e-4f);
    EXPECT_EQ (next->presetLabel(), "INIT");
    EXPECT_TRUE (next->editState.undoStack.empty());

    next->setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_NEAR (depth.convertFrom0to1 (depth.getValue()), 0.9f, 1e-4f);
}
} // namespace
