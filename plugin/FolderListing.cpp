#include "FolderListing.h"

#include "StrictUtf8.h"

#include <dirent.h>

#include <memory>

namespace dravik
{
juce::Array<juce::File> filesEndingWith (const juce::File& folder, const juce::String& suffix)
{
    juce::Array<juce::File> files;
    const std::unique_ptr<DIR, int (*) (DIR*)> dir (opendir (folder.getFullPathName().toRawUTF8()), &closedir);
    if (dir == nullptr)
        return files;

    while (const auto* entry = readdir (dir.get()))
    {
        const auto name = readUtf8 (entry->d_name);
        if (! name || *name == "." || *name == ".." || ! name->endsWithIgnoreCase (suffix))
            continue;
        const auto file = folder.getChildFile (*name);
        if (! file.isDirectory())
            files.add (file);
    }
    return files;
}
} // namespace dravik
