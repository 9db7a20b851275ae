#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <ostream>
#include <string>

namespace juce
{
// Failed comparisons of settings show their keys and values, not their bytes.
inline void PrintTo (const StringPairArray& values, std::ostream* out)
{
    *out << "{";
    for (int i = 0; i < values.size(); ++i)
        *out << (i == 0 ? " " : ", ") << values.getAllKeys()[i] << "=\"" << values.getAllValues()[i].substring (0, 60)
             << (values.getAllValues()[i].length() > 60 ? "...\"" : "\"");
    *out << " }";
}
} // namespace juce

namespace kirne::test
{
// A settings file as the framework's own properties file writes it, with the keys
// its Standalone wrapper uses: a saved state of stateBytes bytes, a device setup,
// the mute switch and the window's place.
inline juce::StringPairArray frameworkSettingsValues (int stateBytes = 300)
{
    juce::MemoryBlock state;
    juce::Random random (11);
    state.setSize ((size_t) stateBytes);
    for (int i = 0; i < stateBytes; ++i)
        state[i] = (char) random.nextInt (256);

    juce::XmlElement setup ("DEVICESETUP");
    setup.setAttribute ("deviceType", "ALSA");
    setup.setAttribute ("audioOutputDeviceName", "Built-in Audio \xc3\xa9");
    setup.setAttribute ("audioInputDeviceName", "Built-in Audio");
    setup.setAttribute ("audioDeviceRate", 48000.0);
    setup.setAttribute ("audioDeviceBufferSize", 512);
    setup.setAttribute ("audioDeviceInChans", "11");
    setup.setAttribute ("audioDeviceOutChans", "11");
    setup.createNewChildElement ("MIDIINPUT")->setAttribute ("name", "Keys");

    juce::StringPairArray values (false);
    values.set ("filterState", state.toBase64Encoding());
    values.set ("audioSetup", setup.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));
    values.set ("shouldMuteInput", "0");
    values.set ("windowX", "123");
    values.set ("windowY", "77");
    values.set ("lastStateFile", "/home/someone/state \xc3\xa9.bin");
    return values;
}

// Writes the values through the framework's own properties file.
inline bool writeFrameworkSettings (const juce::File& file, const juce::StringPairArray& values)
{
    juce::PropertiesFile::Options options;
    options.millisecondsBeforeSaving = -1;
    juce::PropertiesFile props (file, options);
    for (int i = 0; i < values.size(); ++i)
        props.setValue (values.getAllKeys()[i], values.getAllValues()[i]);
    return props.save();
}

// The values the framework's own properties file reads from a file; only for files
// known to be safe for it.
inline juce::StringPairArray readFrameworkSettings (const juce::File& file)
{
    juce::PropertiesFile::Options options;
    options.millisecondsBeforeSaving = -1;
    options.doNotSave = true;
    juce::PropertiesFile props (file, options);
    return props.getAllProperties();
}

// A properties text with one VALUE element holding the given attributes or child.
inline std::string propertiesWith (const std::string& value)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  " + value + "\n</PROPERTIES>\n";
}
} // namespace kirne::test
