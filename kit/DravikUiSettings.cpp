#include "DravikUiSettings.h"

#include "ExactJson.h"
#include "SupportFiles.h"
#include "UntrustedJson.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace dravik::ui
{
namespace
{
// The settings take a few hundred bytes; anything far larger is not ours to read.
constexpr juce::int64 maxFileBytes = 1 << 20;

// The file's object; void when the file is missing, not a regular file, too large,
// or holds anything but a JSON object.
juce::var objectIn (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (! readRegularFile (file, maxFileBytes, bytes))
        return {};
    auto parsed = parseUntrustedJson (bytes.getData(), bytes.getSize());
    return parsed.getDynamicObject() != nullptr ? parsed : juce::var();
}

// The store's own keys that hold plain values, and the key just set.
juce::var ownKeysOf (const juce::var& root, const juce::Identifier& key)
{
    static const juce::Identifier own[] = { "uiWidth", "reduceMotion", "showHints", "quickstartSeen", "version" };
    auto* kept = new juce::DynamicObject();
    const juce::var result (kept);
    for (const auto& property : root.getDynamicObject()->getProperties())
    {
        const auto& v = property.value;
        const bool plain = v.isBool() || v.isInt() || v.isInt64() || v.isDouble();
        const bool ours = std::find (std::begin (own), std::end (own), property.name) != std::end (own);
        if (property.name == key || (plain && ours))
            kept->setProperty (property.name, v);
    }
    return result;
}
} // namespace

void DravikUiSettings::reload()
{
    root = objectIn (file);
    if (root.isVoid())
        root = juce::var (new juce::DynamicObject());
    unsaved->clear();
}

int DravikUiSettings::uiWidth() const
{
    // Only a number an int can hold counts; anything else reads as absent.
    const auto value = root.getProperty ("uiWidth", 0);
    if (! (value.isInt() || value.isInt64() || value.isDouble()))
        return 0;
    const auto number = static_cast<double> (value);
    const bool fits = std::isfinite (number) && number >= (double) std::numeric_limits<int>::min()
                      && number <= (double) std::numeric_limits<int>::max();
    return fits ? static_cast<int> (number) : 0;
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
    if (root.getDynamicObject() == nullptr)
        root = juce::var (new juce::DynamicObject());

    auto base = objectIn (file);
    if (base.isVoid())
        base = root;
    auto* object = base.getDynamicObject();
    // What an earlier write has not yet put on the disk is only in memory.
    for (const auto& name : *unsaved)
        object->setProperty (name, root[name]);

    // Of the same type too: the framework's equality takes a tiny number for false.
    if (object->hasProperty (key) && object->getProperty (key).equalsWithSameType (value))
    {
        root = base;
        return;
    }

    object->setProperty (key, value);
    object->setProperty ("version", 1);
    root = base;
    unsaved->addIfNotAlreadyThere (key);

    file.getParentDirectory().createDirectory();

    if (pendingWrite != nullptr)
        pendingWrite->store (true);

    auto text = toExactJson (root);
    // Escapes and indents make the written form longer than the one read, and the
    // store's own keys add members to the file's. A file this store could not read
    // back would lose every key, so others' keys go.
    if ((juce::int64) text.getNumBytesAsUTF8() > maxFileBytes || jsonMembersIn (root) > maxJsonMembers)
    {
        root = ownKeysOf (root, key);
        text = toExactJson (root);
    }

    pendingWrite = std::make_shared<std::atomic<bool>> (false);
    // Only the newest write can end written, as it cancels every older one.
    auto written = [keys = std::weak_ptr<juce::Array<juce::Identifier>> (unsaved)] (WriteOutcome outcome)
    {
        if (auto names = keys.lock(); names != nullptr && outcome == WriteOutcome::written)
            names->clear();
    };
    writeTextWithRetry (file, text, std::move (written), pendingWrite, 3, 140);
}

void bindWindowSize (DravikWindowSize&, DravikUiSettings&)
{
}
} // namespace dravik::ui
