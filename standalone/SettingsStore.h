#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

namespace reso::standalone
{
// The Standalone program's settings, kept in the file and format the framework's
// properties file uses, so settings saved before carry over. The file is read once,
// through readSettings; a file it refuses reads as empty, one with values that fail
// their checks reads without those, and either is left as it is. The framework's
// own properties file is not used: it reads the file again itself, trusting
// whatever is there by then.
//
// A save writes only values that differ from those marked as unchanged, so
// quitting without a change never rewrites the file, whatever was or was not read
// from it. A save after a real change writes every value as the program holds it,
// those it set for values left out included. Writes replace the file in one
// rename; a change is saved a few seconds after it is made and when the store goes.
class SettingsStore final : public juce::PropertySet, private juce::Timer
{
public:
    explicit SettingsStore (juce::File settingsFile);
    ~SettingsStore() override;

    // What the program would write now counts as no change: called once its
    // window has set its values at start-up.
    void markUnchanged();

    // Writes the values when they differ from those last written, read or marked;
    // false when a write was needed and failed.
    bool saveIfChanged();

    const juce::File& getFile() const noexcept { return file; }

    // The framework's path for these settings: ~/.config/KIRNE.settings on Linux.
    static juce::File defaultFile (const juce::File& home);

private:
    void propertyChanged() override;
    void timerCallback() override;

    juce::File file;
    juce::StringPairArray unchanged { false };
};
} // namespace reso::standalone
