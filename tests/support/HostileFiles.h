#pragma once

#include <juce_core/juce_core.h>

#include <sys/stat.h>
#include <unistd.h>

namespace kirne::test
{
// Files a careless read would hang on or drown in, made in place of `file`: a FIFO
// (an open for reading waits for a writer), a link to an endless device, and a
// file of 1 GiB that starts with `head` and takes no more room on the disk.
inline bool makeFifo (const juce::File& file)
{
    return ::mkfifo (file.getFullPathName().toRawUTF8(), 0600) == 0;
}

inline bool makeLinkToZeros (const juce::File& file)
{
    return juce::File ("/dev/zero").createSymbolicLink (file, true);
}

inline bool makeSparseHuge (const juce::File& file, const char* head)
{
    return file.replaceWithText (head) && ::truncate (file.getFullPathName().toRawUTF8(), (off_t) 1 << 30) == 0;
}

// Equal entries before and after mean that nothing replaced or wrote the file.
inline bool sameEntry (const struct stat& a, const struct stat& b)
{
    return a.st_ino == b.st_ino && a.st_mode == b.st_mode && a.st_size == b.st_size
           && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// What lies at `file`: the link itself for a link.
inline struct stat entryOf (const juce::File& file)
{
    struct stat info {};
    ::lstat (file.getFullPathName().toRawUTF8(), &info);
    return info;
}
} // namespace kirne::test
