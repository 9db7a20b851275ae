/*
 * Connects the preset bank to the live parameters: it collects their values for saving, applies
 * stored ones on loading, and remembers which preset is current. That memory is a folder, a name
 * and a file, not an index, because each rescan can move the indices; the index is looked up again
 * when needed. The three are guarded by presetLock, while the bank's entries are read without a
 * lock of their own.
 */
#include "PluginProcessor.h"

#include "Parameters.h"

namespace reso
{
std::pair<juce::String, juce::String> ViziVidudodiv::currentPreset() const
{
    // Returns copies, so callers can use folder and name after the lock is released and still have
    // a matching pair.
    const juce::ScopedLock sl (presetLock);
    return { presetFolder, presetName };
}

void ViziVidudodiv::setCurrentPreset (const juce::String& folder, const juce::String& name, const juce::File& file)
{
    const juce::ScopedLock sl (presetLock);
    presetFolder = folder;
    presetName = name;
    presetFile = file;
}

std::vector<PresetValue> ViziVidudodiv::currentSoundValues() const
{
    std::vector<PresetValue> values;
    // Values are stored in plain units, not 0 to 1, and an id with no parameter behind it is
    // skipped.
    for (const auto& id : soundParamIds())
        if (auto* parameter = apvts.getParameter (id))
            values.push_back ({ id, parameter->convertFrom0to1 (parameter->getValue()) });
    return values;
}

void ViziVidudodiv::applyPresetValues (const std::vector<PresetValue>& values)
{
    for (const auto& value : values)
        if (auto* parameter = apvts.getParameter (value.id))
        {
            // The gesture pair marks each change for the host as one complete edit. Parameters
            // missing from the list keep their current value.
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value.v));
            parameter->endChangeGesture();
        }
}

void ViziVidudodiv::loadPreset (int index)
{
    if (index < 0 || index >= (int) presetBank.entries.size())
        return;

    // A reference into the bank's list: nothing may rescan the bank until the last use of entry
    // below.
    const auto& entry = presetBank.entries[(size_t) index];
    editState.edit ([this, &entry] { applyPresetValues (entry.values); });
    setCurrentPreset (entry.folder, entry.name, entry.file);
}

int ViziVidudodiv::currentPresetIndex() const
{
    // Held for the whole search, so folder, name and file belong to the same preset throughout. If
    // the remembered file is no longer listed, or there is none, the lookup falls back to folder
    // and name.
    const juce::ScopedLock sl (presetLock);
    // Two user files can hold the same name: the loaded file tells them apart.
    if (presetFile != juce::File())
        for (size_t i = 0; i < presetBank.entries.size(); ++i)
        {
            const auto& entry = presetBank.entries[i];
            if (entry.file == presetFile && entry.folder == presetFolder && entry.name == presetName)
                return (int) i;
        }
    return presetBank.indexOf (presetFolder, presetName);
}

void ViziVidudodiv::stepPreset (int direction)
{
    const int n = (int) presetBank.entries.size();
    if (n == 0)
        return;

    // An unknown current preset steps to the first entry going forward and to the last otherwise.
    // The double modulo keeps the result in range when the sum is negative: with n = 5, k = 0 and
    // direction = -7 the inner remainder is -2, and adding 5 gives 3.
    const int k = currentPresetIndex();
    if (k < 0)
        loadPreset (direction < 1 ? n - 1 : 0);
    else
        loadPreset (((direction + n + k) % n + n) % n);
}

bool ViziVidudodiv::saveCurrentAsUser (const juce::String& name, bool overwrite)
{
    const int index = presetBank.saveUser (name, currentSoundValues(), overwrite);
    if (index < 0)
        return false;

    // Name and file come from the entry, not from the argument, as saving may have cleaned the
    // name or added a number.
    const auto& entry = presetBank.entries[(size_t) index];
    setCurrentPreset (entry.folder, entry.name, entry.file);
    return true;
}

bool ViziVidudodiv::deleteCurrentUser()
{
    if (! isUsingUserPreset (nullptr))
        return false;

    const int index = currentPresetIndex();
    if (index < 0)
        return false;

    // The file is deleted through the index before the rescan makes that index stale. The current
    // preset is cleared even if deletion fails; the parameters keep their sound.
    const bool ok = presetBank.entries[(size_t) index].file.deleteFile();
    presetBank.rescan();
    setCurrentPreset ({}, {});
    return ok;
}

bool ViziVidudodiv::isUsingUserPreset (juce::String* nameOut) const
{
    const auto [folder, name] = currentPreset();
    if (folder != PresetBank::userFolder() || name.isEmpty())
        return false;

    if (nameOut != nullptr)
        *nameOut = name;
    return true;
}

bool ViziVidudodiv::setCurrentAsDefault()
{
    return presetBank.writeDefault (currentSoundValues());
}

juce::String ViziVidudodiv::presetLabel() const
{
    const auto [folder, name] = currentPreset();
    // Gives for example "MY PRESETS / BASS 2"; with no current preset it shows the same INIT as
    // the host's program name.
    return name.isNotEmpty() ? folder + " / " + name : juce::String ("INIT");
}
} // namespace reso
