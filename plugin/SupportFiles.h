#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace dravik
{
// The user's home folder: HOME, or the passwd entry's home when HOME is unset or
// empty. Nothing when that text is not well-formed UTF-8 or not an absolute path:
// JUCE would overrun its buffers on such bytes, so nothing may hand them on.
std::optional<juce::File> userHome();

// The maker's folder in the user's configuration folder, found from userHome() alone
// (the framework's lookup reads ~/.config/user-dirs.dirs unchecked); not created
// here. Nothing without a valid home: then nothing of the maker's lives on the disk.
std::optional<juce::File> supportRoot();

// Reads a whole file, but only a regular file of at most maxBytes. Opening does not
// block and the checks run on the opened descriptor too, so a FIFO, a device or a
// file swapped in after a check can neither stall nor flood the caller. False for
// anything else, with bytes left as they were.
bool readRegularFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& bytes);

enum class WriteOutcome
{
    written = 0,
    busy = 1,   // the target was busy (EBUSY or ETXTBSY); a retry can succeed
    failed = 2, // any other failure, or cancelled; the target is unchanged
};

// Replaces the target through a hidden temporary sibling and one rename, so a
// reader never sees a half-written file. The temporary is written in full and
// synced before the rename; on any shortfall it is removed and the target stays
// as it was. Runs on the caller's thread.
WriteOutcome writeTextAtomically (const juce::File& target, const juce::String& text);

// One attempt now; while the target is busy, up to attempts - 1 more, intervalMs
// apart, on the message thread. done, when set, gets the final outcome exactly once;
// a cancel flag that is set and true ends the write with failed.
void writeTextWithRetry (juce::File target, juce::String text, std::function<void (WriteOutcome)> done,
                         std::shared_ptr<std::atomic<bool>> cancel, int attempts, int intervalMs);

// The retries alone: up to attempts timer-driven attempts, the first intervalMs from now.
void scheduleTextWriteRetries (juce::File target, juce::String text, std::function<void (WriteOutcome)> done,
                               std::shared_ptr<std::atomic<bool>> cancel, int attempts, int intervalMs);

namespace detail
{
// The rename the atomic write uses; tests swap it to simulate a busy target.
using RenameFunction = int (*) (const char* from, const char* to);
extern RenameFunction renameFile;
} // namespace detail
} // namespace dravik
