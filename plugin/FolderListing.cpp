/*
 * Walks a folder with the POSIX directory calls and tests each name before its type, so names that
 * fail cost no further file lookup.
 */
#include "FolderListing.h"

#include "StrictUtf8.h"

#include <dirent.h>

#include <memory>

namespace dravik
{
juce::Array<juce::File> filesEndingWith (const juce::File& folder, const juce::String& suffix)
{
    juce::Array<juce::File> files;
    // Closes the folder on each way out; a null pointer from a failed open never reaches closedir.
    const std::unique_ptr<DIR, int (*) (DIR*)> dir (opendir (folder.getFullPathName().toRawUTF8()), &closedir);
    if (dir == nullptr)
        return files;

    // The trailing separator lets the name be appended as plain text.
    const auto path = juce::File::addTrailingSeparator (folder.getFullPathName());
    while (const auto* entry = readdir (dir.get()))
    {
        const auto name = readUtf8 (entry->d_name);
        const bool oneComponent = name && *name != "." && *name != ".." && ! name->containsChar ('/');
        if (! oneComponent || ! name->endsWithIgnoreCase (suffix))
            continue;
        // Joined here: getChildFile takes a name that starts with "~" for a path in a home folder.
        const juce::File file (path + *name);
        if (! file.isDirectory())
            files.add (file);
    }
    return files;
}
} // namespace dravik
