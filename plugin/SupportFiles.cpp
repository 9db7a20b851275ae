/*
 * Finds the user's home and support folders, reads regular files up to a size cap, and replaces
 * text files in one step through a temporary file and a rename. When the rename finds the target
 * busy, the write can be repeated from a timer on the message thread. The retrying calls report
 * through a callback, which may run before the call returns or later on the message thread.
 */
#include "SupportFiles.h"

#include "StrictUtf8.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace dravik
{
namespace detail
{
// The rename goes through this pointer so that it can be replaced. A replacement must set errno on
// failure, as writeTextAtomically() reads it to tell busy from failed.
RenameFunction renameFile = ::rename;

// Owns itself: deletes itself once it has reported its outcome.
class RetryingWrite : private juce::Timer
{
public:
    RetryingWrite (juce::File target, juce::String textToWrite, std::function<void (WriteOutcome)> onDone,
                   std::shared_ptr<std::atomic<bool>> cancelFlag, int attempts, int interval)
        : file (std::move (target)), text (std::move (textToWrite)), done (std::move (onDone)),
          cancel (std::move (cancelFlag)), attemptsLeft (attempts), intervalMs (interval)
    {
    }

    // Timers belong to the message thread, so a call from another thread posts the start there.
    // Once posted, the object may already have finished and deleted itself, so nothing here
    // touches it afterwards.
    void start()
    {
        auto* mm = juce::MessageManager::getInstanceWithoutCreating();
        if (mm != nullptr && mm->isThisTheMessageThread())
        {
            startTimer (intervalMs);
            return;
        }
        // Without a message loop to run the retries, report the busy target now
        // rather than never.
        if (! juce::MessageManager::callAsync ([this] { startTimer (intervalMs); }))
            finish (WriteOutcome::busy);
    }

private:
    // Private, so the object can only live on the heap and end through finish().
    ~RetryingWrite() override = default;

    void timerCallback() override
    {
        // Checked before each try, so a cancelled write leaves the target alone and reports
        // failed.
        if (cancel != nullptr && cancel->load())
        {
            finish (WriteOutcome::failed);
            return;
        }
        const auto outcome = writeTextAtomically (file, text);
        // The count drops only on a busy outcome. With 3 attempts the first two busy tries return
        // and wait for the next tick; the third finds 1, stops and reports busy.
        if (outcome == WriteOutcome::busy && attemptsLeft-- > 1)
            return;
        finish (outcome);
    }

    void finish (WriteOutcome outcome)
    {
        // Stopped before the callback, so no further tick can start another write while it runs.
        stopTimer();
        if (done)
            done (outcome);
        // Must stay the last step: no member may be used after it.
        delete this;
    }

    juce::File file;
    juce::String text;
    std::function<void (WriteOutcome)> done;
    // Shared, so the flag outlives the caller for as long as retries are pending; null means the
    // write can't be cancelled.
    std::shared_ptr<std::atomic<bool>> cancel;
    int attemptsLeft;
    int intervalMs;
};
} // namespace detail

namespace
{
// Every byte or nothing: a short write (a full disk, a file-size limit) is a failure.
bool writeAll (int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        const auto n = ::write (fd, data, size);
        // A signal before any byte was written is no error, so the same write is repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        // write() may take only part: if 60 of 100 bytes go out, the next round sends the
        // remaining 40.
        data += n;
        size -= (size_t) n;
    }
    return true;
}
} // namespace

std::optional<juce::File> userHome()
{
    const char* text = std::getenv ("HOME");
    // Large enough for any passwd line in practice; the lookup fails cleanly past it.
    std::vector<char> buffer;
    // Declared outside the block with buffer because the home path found there points into buffer
    // and is still read after the block.
    struct passwd entry {};
    // An empty HOME counts as unset and falls through to the passwd entry.
    if (text == nullptr || *text == 0)
    {
        struct passwd* found = nullptr;
        buffer.resize (1 << 16);
        if (::getpwuid_r (::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
            return std::nullopt;
        text = found->pw_dir;
    }
    const auto path = readUtf8 (text);
    // A relative path is refused, as juce::File needs an absolute one.
    if (! path.has_value() || ! path->startsWithChar ('/'))
        return std::nullopt;
    return juce::File (*path);
}

std::optional<juce::File> supportRoot()
{
    const auto home = userHome();
    if (! home.has_value())
        return std::nullopt;
#if JUCE_MAC
    return home->getChildFile ("Library/Application Support/Dravik");
#else
    return home->getChildFile (".config/Dravik");
#endif
}

bool readRegularFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& bytes)
{
    const auto path = file.getFullPathName();
    const auto fits = [maxBytes] (const struct stat& info) { return S_ISREG (info.st_mode) && info.st_size <= maxBytes; };
    // Checked before opening too: opening some devices has effects of its own.
    struct stat info {};
    if (::stat (path.toRawUTF8(), &info) != 0 || ! fits (info))
        return false;
    // O_NONBLOCK keeps the open from hanging if the path has become a pipe since the check, and
    // O_NOCTTY keeps a terminal from becoming the process's own.
    const int fd = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;

    // Asked again of the open descriptor, since the path may name another file by now.
    bool ok = ::fstat (fd, &info) == 0 && fits (info);
    if (ok)
    {
        // Reading up to one byte past the cap tells a file that grew after the check.
        const auto limit = (size_t) maxBytes + 1;
        // The spare byte lets the end show without growing the buffer: a 10-byte file gets 11
        // bytes, the first read fills 10 and the next returns 0.
        std::vector<char> buffer (std::min ((size_t) info.st_size + 1, limit));
        size_t total = 0;
        while (total < limit)
        {
            // Growing first keeps the requested size above zero, so a read of 0 can only mean the
            // end of the file.
            if (total == buffer.size())
                buffer.resize (std::min (buffer.size() * 2, limit));
            const auto n = ::read (fd, buffer.data() + total, buffer.size() - total);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
            {
                ok = n == 0;
                break;
            }
            total += (size_t) n;
        }
        // Reaching limit means at least maxBytes + 1 bytes were there, too many. The caller's
        // bytes are replaced on success only.
        ok = ok && total < limit;
        if (ok)
            bytes.replaceAll (buffer.data(), total);
    }
    ::close (fd);
    return ok;
}

WriteOutcome writeTextAtomically (const juce::File& target, const juce::String& text)
{
    if (target == juce::File())
        return WriteOutcome::failed;

    // The result isn't checked here: if the folder is still missing, the open below fails.
    target.getParentDirectory().createDirectory();
    // A sibling, because rename can't cross file systems. The random part follows the extension,
    // so a leftover temporary doesn't end like the target and isn't picked up by a listing by
    // extension.
    const auto tempPath = target.getSiblingFile ("." + target.getFileName() + ".tmp"
                                                 + juce::Uuid().toDashedString().substring (0, 8))
                              .getFullPathName();

    // O_EXCL makes the open fail if the name exists, so two writers never share a temporary.
    const int fd = ::open (tempPath.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return WriteOutcome::failed;
    // The temporary must be whole and on the disk before it replaces the target.
    const bool complete = writeAll (fd, text.toRawUTF8(), text.getNumBytesAsUTF8()) && ::fsync (fd) == 0;
    // close() comes first in the test so that it runs even after a failed write; its own error
    // counts as a failure too.
    if (::close (fd) != 0 || ! complete)
    {
        ::unlink (tempPath.toRawUTF8());
        return WriteOutcome::failed;
    }

    if (detail::renameFile (tempPath.toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0)
        return WriteOutcome::written;

    // Saved before unlink(), which may overwrite errno.
    const int error = errno;
    ::unlink (tempPath.toRawUTF8());
    return error == EBUSY || error == ETXTBSY ? WriteOutcome::busy : WriteOutcome::failed;
}

void writeTextWithRetry (juce::File target, juce::String text, std::function<void (WriteOutcome)> done,
                         std::shared_ptr<std::atomic<bool>> cancel, int attempts, int intervalMs)
{
    if (cancel != nullptr && cancel->load())
    {
        if (done)
            done (WriteOutcome::failed);
        return;
    }
    const auto outcome = writeTextAtomically (target, text);
    // The first try has used one attempt: of 3, two go to the timer. With 1 or fewer, busy is
    // reported at once.
    if (outcome == WriteOutcome::busy && attempts > 1)
    {
        scheduleTextWriteRetries (std::move (target), std::move (text), std::move (done), std::move (cancel),
                                  attempts - 1, intervalMs);
        return;
    }
    if (done)
        done (outcome);
}

void scheduleTextWriteRetries (juce::File target, juce::String text, std::function<void (WriteOutcome)> done,
                               std::shared_ptr<std::atomic<bool>> cancel, int attempts, int intervalMs)
{
    // No attempts left reports busy without touching the target.
    if (attempts < 1)
    {
        if (done)
            done (WriteOutcome::busy);
        return;
    }
    (new detail::RetryingWrite (std::move (target), std::move (text), std::move (done), std::move (cancel),
                                attempts, intervalMs))
        ->start();
}
} // namespace dravik
