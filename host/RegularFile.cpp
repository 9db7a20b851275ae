/*
 * Reads a file into memory after checking its kind and size, first by path and then on the open
 * descriptor. The first check avoids opening a FIFO or device at all; the second covers the file
 * that was really opened. The read loop enforces the size limit once more, because a file can grow
 * while it is being read. After a failed read, bytes may hold the part that arrived.
 */
#include "RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kirne::host
{
namespace
{
juce::String checkKind (const struct stat& info, const juce::String& role, const juce::File& file, juce::int64 maxBytes)
{
    if (! S_ISREG (info.st_mode))
        return role + " " + file.getFullPathName() + " is not a regular file";
    if (info.st_size > maxBytes)
        return role + " " + file.getFullPathName() + " is larger than " + juce::File::descriptionOfSizeInBytes (maxBytes);
    return {};
}
} // namespace

juce::String readRegularFile (const juce::File& file, const juce::String& role, juce::int64 maxBytes,
                              juce::MemoryBlock& bytes)
{
    const auto path = file.getFullPathName();
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file is accepted.
    if (::stat (path.toRawUTF8(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? role + " not found: " + path : "cannot read " + role + " " + path;
    if (auto error = checkKind (info, role, file, maxBytes); error.isNotEmpty())
        return error;

    // The path may have been swapped for something else since the check above.
    const int fd = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return "cannot read " + role + " " + path;
    juce::String error;
    if (::fstat (fd, &info) != 0)
        error = "cannot read " + role + " " + path;
    else
        error = checkKind (info, role, file, maxBytes);

    if (error.isEmpty())
    {
        // One byte past the cap is asked for, to tell a file that grew since the check.
        bytes.setSize ((size_t) info.st_size + 1);
        // For a 100-byte file the buffer has 101 bytes: the first read can bring 100, and the next
        // returns 0 in the spare byte, which ends the loop without growing the buffer.
        size_t total = 0;
        while (error.isEmpty())
        {
            if (total == bytes.getSize())
            {
                if ((juce::int64) total > maxBytes)
                {
                    error = role + " " + path + " is larger than " + juce::File::descriptionOfSizeInBytes (maxBytes);
                    break;
                }
                // Doubling stops at one byte over the limit, so a file that keeps growing fills
                // that byte and is refused on the next pass.
                bytes.setSize (juce::jmin (total * 2, (size_t) maxBytes + 1));
            }
            const auto n = ::read (fd, static_cast<char*> (bytes.getData()) + total, bytes.getSize() - total);
            // A signal can interrupt a read before any data arrives; that is no error, and the
            // same read is tried again.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                error = "cannot read " + role + " " + path;
            if (n <= 0)
                break;
            total += (size_t) n;
        }
        // Drops the spare space, so the block's size is the number of bytes read.
        bytes.setSize (total);
    }
    ::close (fd);
    return error;
}
} // namespace kirne::host
