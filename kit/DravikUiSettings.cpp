#include "DravikUiSettings.h"

#include "SupportFiles.h"

namespace dravik::ui
{
namespace
{
// The file's object, or `otherwise` when the file is missing, unreadable or not an object.
juce::var objectIn (const juce::File& file, juce::var otherwise)
{
    auto parsed = juce::JSON::parse (file.loadFileAsString());
    return parsed.isObject() ? parsed : otherwise;
}
} // namespace

void DravikUiSettings::reload()
{
    root = objectIn (file, juce::var (new juce::DynamicObject()));
}

int DravikUiSettings::uiWidth() const
{
    return static_cast<int> (root.getProperty ("uiWidth", 0));
}

bool DravikUiSettings::reduceMotion() const
{
    return static_cast<bool> (root.getProperty ("reduceMotion", false));
}

bool DravikUiSettings::showHints() const
{
    return static_cast<bool> (root.getProperty ("showHints", true));
}

bool DravikUiSettings::quickstartSeen() const
{
    return static_cast<bool> (root.getProperty ("quickstartSeen", false));
}

void DravikUiSettings::set (const juce::Identifier& key, const juce::var& value)
{
    if (! root.isObject())
        root = juce::var (new juce::DynamicObject());

    auto base = objectIn (file, root);
    auto* object = base.getDynamicObject();

    if (object->hasProperty (key) && object->getProperty (key) == value)
    {
        root = base;
        return;
    }

    object->setProperty (key, value);
    object->setProperty ("version", 1);
    root = base;

    file.getParentDirectory().createDirectory();

    if (pendingWrite != nullptr)
        pendingWrite->store (true);

    pendingWrite = std::make_shared<std::atomic<bool>> (false);
    writeTextWithRetry (file, juce::JSON::toString (root, false, 15), {}, pendingWrite, 3, 140);
}

void bindWindowSize (DravikWindowSize&, DravikUiSettings&)
{
}
} // namespace dravik::ui
