/*
 * Keeps one list of presets, the built-in ones first and the user's files after them, with
 * factoryCount marking the border. A rescan cuts the list back to that border and reads the user
 * folder again, so it moves user indices and leaves earlier references into entries dangling.
 * Saving, importing and rewriting write a file, rescan, and then look the file up to return its
 * new index, with -1 for failure. Every preset file read here passes through the size cap and then
 * parse, which keeps just the known sound parameters.
 */
#include "PresetBank.h"

#include "FactoryPresets.h"
#include "FolderListing.h"
#include "Parameters.h"
#include "StrictNumber.h"
#include "SupportFiles.h"
#include "UntrustedXml.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace reso
{
namespace
{
const char* const presetExtension = ".kirnepreset";

// Decides which ids parse keeps; an id outside soundParamIds() never reaches a PresetValue read
// from a file.
bool isSoundParam (const juce::String& id)
{
    const auto& ids = soundParamIds();
    return std::find (ids.begin(), ids.end(), id) != ids.end();
}
} // namespace

PresetBank::PresetBank (juce::File rootFolder) : root (std::move (rootFolder)), entries (factoryPresets())
{
    // Must be set before rescan(), which cuts entries to this length: at its initial 0 the factory
    // presets would be dropped.
    factoryCount = (int) entries.size();
    rescan();
}

juce::File PresetBank::defaultRoot()
{
    // Without a support folder the empty File makes the bank run on factory presets alone instead
    // of failing.
    const auto support = dravik::supportRoot();
    return support.has_value() ? support->getChildFile ("KIRNE") : juce::File();
}

const juce::StringArray& PresetBank::factoryFolders()
{
    static const juce::StringArray folders { "BASS", "DRUMS", "GUITARS", "KEYS", "MASTERING", "MIX BUS", "VOCALS" };
    return folders;
}

const juce::String& PresetBank::userFolder()
{
    // This text is both the folder label in each user entry and the directory name on disk, so
    // changing it would leave presets already saved out of the list.
    static const juce::String folder ("MY PRESETS");
    return folder;
}

juce::File PresetBank::userDir() const
{
    // The empty result is what rescan() and saveUser() test for: the first finds no directory, the
    // second returns -1.
    return root == juce::File() ? juce::File() : root.getChildFile ("UserPresets").getChildFile (userFolder());
}

juce::File PresetBank::fileInRoot (const juce::String& name) const
{
    return root == juce::File() ? juce::File() : root.getChildFile (name);
}

void PresetBank::rescan()
{
    // Dropping the old user entries first lets a rescan run any number of times without listing a
    // file twice.
    entries.resize ((size_t) factoryCount);
    const auto dir = userDir();
    if (! dir.isDirectory())
        return;

    auto files = dravik::filesEndingWith (dir, presetExtension);
    // Sorted so that user indices don't depend on the order in which the file system lists the
    // folder.
    files.sort();
    for (const auto& file : files)
    {
        juce::MemoryBlock bytes;
        juce::String name;
        std::vector<PresetValue> values;
        // A file that is too large, unreadable or malformed is left out by itself; the others
        // still load.
        if (! dravik::readRegularFile (file, maxFileBytes, bytes) || ! parse (bytes, name, values))
            continue;
        PresetEntry e;
        e.folder = userFolder();
        // The name stored in the file wins and is taken as it stands, so it can differ from the
        // file name and two entries can share it.
        e.name = name.isNotEmpty() ? name : file.getFileNameWithoutExtension();
        e.file = file;
        e.values = std::move (values);
        entries.push_back (std::move (e));
    }
}

juce::String PresetBank::sanitise (const juce::String& name)
{
    // The second trim is needed because dropping characters can expose new spaces at the ends: "/
    // bass" becomes "/ BASS", then " BASS", then "BASS". No slash survives, so the result names a
    // file inside the folder it is joined to. The cut to 40 characters comes last.
    return name.trim().toUpperCase().retainCharacters ("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 _.+&()#").trim().substring (0, 40);
}

juce::String PresetBank::toXml (const juce::String& name, const std::vector<PresetValue>& values)
{
    juce::XmlElement xml ("VOZI_ZERAVU");
    xml.setAttribute ("format", 1);
    xml.setAttribute ("name", name);
    for (const auto& value : values)
    {
        auto* p = xml.createNewChildElement ("P");
        p->setAttribute ("id", value.id);
        p->setAttribute ("v", (double) value.v);
    }
    return xml.toString();
}

bool PresetBank::parse (const juce::MemoryBlock& bytes, juce::String& name, std::vector<PresetValue>& values)
{
    const auto xml = dravik::parseUntrustedXml (bytes.getData(), bytes.getSize());
    if (xml == nullptr || ! xml->hasTagName ("VOZI_ZERAVU"))
        return false;

    // Set before the values are checked, so name can change even when the result is false; callers
    // use it after success only.
    name = xml->getStringAttribute ("name");
    values.clear();
    bool hasLowProtect = false;
    for (auto* p : xml->getChildWithTagNameIterator ("P"))
    {
        const auto id = p->getStringAttribute ("id");
        // Unknown ids are skipped rather than refused, so a file with additional parameters still
        // loads the ones known here.
        if (! isSoundParam (id))
            continue;
        // A value that is no finite number would reach the parameters as garbage.
        const auto v = p->hasAttribute ("v") ? dravik::readFiniteNumber (p->getStringAttribute ("v")) : 0.0;
        // A missing v counts as 0, but one that is present must be a finite decimal within float
        // range, as the cast below is undefined beyond it. 1e39 fits a double yet exceeds the
        // float limit of about 3.4e38, so it refuses the whole file.
        if (! v || std::abs (*v) > std::numeric_limits<float>::max())
        {
            // Values gathered before the bad one are dropped, so a refused file never hands back
            // half a preset.
            values.clear();
            return false;
        }
        // Repeated ids are all kept in file order; applied in turn, the last one wins.
        values.push_back ({ id, (float) *v });
        hasLowProtect = hasLowProtect || id == "low_protect";
    }
    // Loading changes the listed parameters only, so a preset without low_protect would otherwise
    // keep whatever value was set before. An empty list stays empty and so is still refused below.
    if (! values.empty() && ! hasLowProtect)
        values.push_back ({ "low_protect", lowProtectDefaultHz });
    return ! values.empty();
}

int PresetBank::indexOf (const juce::String& folder, const juce::String& name) const
{
    // The first match wins, so a user file that repeats another's name can't be reached this way;
    // callers that need one exact file compare files.
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].folder == folder && entries[i].name == name)
            return (int) i;
    return -1;
}

int PresetBank::saveUser (const juce::String& name, const std::vector<PresetValue>& values, bool overwrite)
{
    auto s = sanitise (name);
    if (s.isEmpty())
        return -1;
    const auto dir = userDir();
    if (dir == juce::File() || ! dir.createDirectory())
        return -1;

    auto target = dir.getChildFile (s + presetExtension);
    if (! overwrite)
    {
        // With BASS taken this tries "BASS 2", "BASS 3" and so on up to 999. It starts from the
        // given name each time, or the numbers would pile up as "BASS 2 3". Cutting to 36 leaves
        // room for a space and three digits within the 40 characters.
        for (int i = 2; target.exists() && i < 1000; ++i)
        {
            s = sanitise (name).substring (0, 36) + " " + juce::String (i);
            target = dir.getChildFile (s + presetExtension);
        }
        // Without overwrite an existing preset is never replaced, even when every number is taken.
        if (target.exists())
            return -1;
    }

    // The stored name is the final s, number included, so the list shows the same name as the
    // file.
    if (dravik::writeTextAtomically (target, toXml (s, values)) != dravik::WriteOutcome::written)
        return -1;
    rescan();
    // By file: another user file can carry the same name.
    for (size_t i = (size_t) factoryCount; i < entries.size(); ++i)
        if (entries[i].file == target)
            return (int) i;
    return -1;
}

int PresetBank::importFile (const juce::File& file)
{
    juce::MemoryBlock bytes;
    juce::String name;
    std::vector<PresetValue> values;
    if (! dravik::readRegularFile (file, maxFileBytes, bytes) || ! parse (bytes, name, values))
        return -1;
    if (name.isEmpty())
        name = file.getFileNameWithoutExtension();
    // Saving a copy leaves the source file alone, and a name already taken gets a number instead
    // of replacing the user's preset.
    return saveUser (name, values, false);
}

int PresetBank::rewriteUser (const juce::File& file, const juce::String& name, const std::vector<PresetValue>& values)
{
    // The name is written as given, without sanitise(), and the file stays where it is even if the
    // two no longer agree.
    if (dravik::writeTextAtomically (file, toXml (name, values)) != dravik::WriteOutcome::written)
        return -1;
    rescan();
    for (size_t i = (size_t) factoryCount; i < entries.size(); ++i)
        if (entries[i].file == file)
            return (int) i;
    return -1;
}

bool PresetBank::writeDefault (const std::vector<PresetValue>& values) const
{
    // Kept beside the user folder, not in it, so rescan() never lists the default as a preset.
    // With no root the path is empty and the write reports failure.
    return dravik::writeTextAtomically (fileInRoot ("default.kirnepreset"), toXml ("DEFAULT", values))
           == dravik::WriteOutcome::written;
}

bool PresetBank::readDefault (std::vector<PresetValue>& values) const
{
    juce::MemoryBlock bytes;
    juce::String name;
    return dravik::readRegularFile (fileInRoot ("default.kirnepreset"), maxFileBytes, bytes)
           && parse (bytes, name, values);
}
} // namespace reso
