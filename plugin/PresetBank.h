#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace reso
{
struct PresetValue
{
    juce::String id;
    float v = 0.0f; // plain, not normalised
};

struct PresetEntry
{
    juce::String folder;
    juce::String name;
    juce::String description;
    bool factory = false;
    juce::File file;
    std::vector<PresetValue> values;
};

// The factory presets followed by the user presets found in the user folder.
class PresetBank
{
public:
    // An empty root is a bank without a folder: factory presets only, nothing read or written.
    explicit PresetBank (juce::File root);

    // The product folder in the maker's support folder; empty when there is none.
    static juce::File defaultRoot();
    static const juce::StringArray& factoryFolders();
    static const juce::String& userFolder();

    juce::File userDir() const;
    // A file directly in the product folder; empty without one, as a child of an
    // empty folder would be a path from "/".
    juce::File fileInRoot (const juce::String& name) const;

    void rescan();

    static juce::String sanitise (const juce::String& name);
    static juce::String toXml (const juce::String& name, const std::vector<PresetValue>& values);
    static bool parse (const juce::MemoryBlock& bytes, juce::String& name, std::vector<PresetValue>& values);

    int indexOf (const juce::String& folder, const juce::String& name) const;
    int saveUser (const juce::String& name, const std::vector<PresetValue>& values, bool overwrite);
    int importFile (const juce::File& file);
    // Writes over one user file, keeping its file name; returns its index after the rescan.
    int rewriteUser (const juce::File& file, const juce::String& name, const std::vector<PresetValue>& values);

    bool writeDefault (const std::vector<PresetValue>& values) const;
    bool readDefault (std::vector<PresetValue>& values) const;

    // Preset files come from outside: larger ones are refused unread.
    static constexpr juce::int64 maxFileBytes = 1 << 20;

    juce::File root;
    std::vector<PresetEntry> entries;
    int factoryCount = 0;
};
} // namespace reso
