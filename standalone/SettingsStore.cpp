#include "SettingsStore.h"

#include "StandaloneSettings.h"
#include "SupportFiles.h"
#include "UntrustedXml.h"

namespace reso::standalone
{
namespace
{
// As the framework's properties file waits before it writes a change.
constexpr int saveDelayMs = 3000;

// The framework's properties text: a value that reads as XML is stored as a child
// element, any other, and any the reader would refuse as an element, as a val
// attribute.
juce::String settingsText (const juce::StringPairArray& values)
{
    juce::XmlElement doc ("PROPERTIES");
    for (int i = 0; i < values.size(); ++i)
    {
        auto* entry = doc.createNewChildElement ("VALUE");
        entry->setAttribute ("name", values.getAllKeys()[i]);
        const auto& value = values.getAllValues()[i];
        auto element = dravik::parseUntrustedXml (value.toRawUTF8(), value.getNumBytesAsUTF8());
        if (element != nullptr && ! mixesTextAndElements (*element))
            entry->addChildElement (element.release());
        else
            entry->setAttribute ("val", value);
    }
    return doc.toString();
}
} // namespace

SettingsStore::SettingsStore (juce::File settingsFile)
    : juce::PropertySet (false), file (std::move (settingsFile))
{
    if (auto values = readSettings (file))
    {
        getAllProperties() = *values;
        unchanged = *values;
    }
}

SettingsStore::~SettingsStore()
{
    saveIfChanged();
}

juce::File SettingsStore::defaultFile (const juce::File& home)
{
    return home.getChildFile (".config").getChildFile ("KIRNE.settings");
}

void SettingsStore::markUnchanged()
{
    const juce::ScopedLock sl (getLock());
    stopTimer();
    unchanged = getAllProperties();
}

bool SettingsStore::saveIfChanged()
{
    const juce::ScopedLock sl (getLock());
    stopTimer();
    const auto& values = getAllProperties();
    if (values == unchanged)
        return true;
    if (dravik::writeTextAtomically (file, settingsText (values)) != dravik::WriteOutcome::written)
        return false;
    unchanged = values;
    return true;
}

void SettingsStore::propertyChanged()
{
    startTimer (saveDelayMs);
}

void SettingsStore::timerCallback()
{
    saveIfChanged();
}
} // namespace reso::standalone
