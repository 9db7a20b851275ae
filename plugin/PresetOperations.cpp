#include "PluginProcessor.h"

#include "Parameters.h"

namespace reso
{
std::vector<PresetValue> ViziVidudodiv::currentSoundValues() const
{
    std::vector<PresetValue> values;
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
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value.v));
            parameter->endChangeGesture();
        }
}

void ViziVidudodiv::loadPreset (int index)
{
    if (index < 0 || index >= (int) presetBank.entries.size())
        return;

    const auto& entry = presetBank.entries[(size_t) index];
    editState.edit ([this, &entry] { applyPresetValues (entry.values); });
    presetFolder = entry.folder;
    presetName = entry.name;
}

int ViziVidudodiv::currentPresetIndex() const
{
    return presetBank.indexOf (presetFolder, presetName);
}

void ViziVidudodiv::stepPreset (int direction)
{
    const int n = (int) presetBank.entries.size();
    if (n == 0)
        return;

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

    presetFolder = presetBank.entries[(size_t) index].folder;
    presetName = presetBank.entries[(size_t) index].name;
    return true;
}

bool ViziVidudodiv::deleteCurrentUser()
{
    if (presetFolder != PresetBank::userFolder() || presetName.isEmpty())
        return false;

    const int index = currentPresetIndex();
    if (index < 0)
        return false;

    const bool ok = presetBank.entries[(size_t) index].file.deleteFile();
    presetBank.rescan();
    presetFolder = {};
    presetName = {};
    return ok;
}

bool ViziVidudodiv::isUsingUserPreset (juce::String* nameOut) const
{
    if (presetFolder != PresetBank::userFolder() || presetName.isEmpty())
        return false;

    if (nameOut != nullptr)
        *nameOut = presetName;
    return true;
}

bool ViziVidudodiv::setCurrentAsDefault()
{
    return presetBank.writeDefault (currentSoundValues());
}

juce::String ViziVidudodiv::presetLabel() const
{
    return presetName.isNotEmpty() ? presetFolder + " / " + presetName : juce::String ("INIT");
}
} // namespace reso
