/*
 * Sorts the files a run will use into those it reads and those it writes, then tests each written
 * file against the disk, the files read and the other files written. Identity is decided by what
 * stat reports, not by comparing paths, so different spellings of one file are still matched. The
 * first conflict found is returned as text.
 */
#include "FilePaths.h"

#include <sys/stat.h>

#include <vector>

namespace kirne::host
{
namespace
{
// A file with the name it has in messages; isState marks the files that may share one path between
// reading and writing.
struct Role
{
    juce::File file;
    const char* name;
    bool isState = false;
};

// Follows symbolic links. False means that stat failed for whatever reason, not only that the file
// is absent.
bool identify (const juce::File& file, struct stat& info)
{
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0;
}

bool sameFile (const juce::File& a, const juce::File& b)
{
    struct stat x {}, y {};
    const bool hasA = identify (a, x), hasB = identify (b, y);
    // If just one of the two can be found, they are different files. If neither can, the names and
    // the folders' identities decide: with "link" leading to "dir", link/out.wav and dir/out.wav
    // are the same.
    if (hasA || hasB)
        return hasA && hasB && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
    // Two files still to be written are the same when they have one name in one folder.
    return a.getFileName() == b.getFileName() && identify (a.getParentDirectory(), x)
        && identify (b.getParentDirectory(), y) && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}
} // namespace

juce::String checkFilePaths (const HostOptions& options)
{
    std::vector<Role> reads, writes;
    if (options.command == "render")
        reads.push_back ({ options.input, "input" });
    // The demo creates its input file, so that path counts as written and gets the same checks as
    // an output.
    if (options.command == "demo")
        writes.push_back ({ options.input, "demo input" });
    if (options.command == "render" || options.command == "demo")
        writes.push_back ({ options.output, "output" });
    if (options.stateIn != juce::File())
        reads.push_back ({ options.stateIn, "state file", true });
    if (options.stateOut != juce::File())
        writes.push_back ({ options.stateOut, "state output", true });

    for (size_t i = 0; i < writes.size(); ++i)
    {
        const auto& w = writes[i];
        struct stat info {};
        if (identify (w.file, info))
        {
            if (S_ISDIR (info.st_mode))
                return juce::String (w.name) + " " + w.file.getFullPathName() + " is an existing directory";
            if (! S_ISREG (info.st_mode))
                return juce::String (w.name) + " " + w.file.getFullPathName() + " exists and is not a regular file";
        }

        for (const auto& r : reads)
            if (! (w.isState && r.isState) && sameFile (w.file, r.file))
                return juce::String (w.name) + " " + w.file.getFullPathName() + " is the " + r.name + " "
                     + r.file.getFullPathName();
        // Starting at i + 1 compares each pair of written files once and no file with itself.
        for (size_t j = i + 1; j < writes.size(); ++j)
            if (sameFile (w.file, writes[j].file))
                return juce::String (w.name) + " " + w.file.getFullPathName() + " is the " + writes[j].name + " "
                     + writes[j].file.getFullPathName();
    }
    return {};
}
} // namespace kirne::host
