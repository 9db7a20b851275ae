#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

namespace dravik::ui
{
// The user's interface preferences in one small JSON file of the product folder.
// Every editor keeps a store over the same file; a change is merged into what the
// file holds at that moment, so two open editors never undo each other's writes.
struct DravikUiSettings
{
    juce::File file;
    juce::var root;

    // Reads the file; anything that is not a JSON object reads as an empty one, and so
    // does a file that is not a regular file of at most 1 MiB. Never writes, so a
    // damaged file stays as it is until a real change.
    void reload();

    int uiWidth() const;
    bool reduceMotion() const;
    bool showHints() const;
    bool quickstartSeen() const;

    // Stores one value, with "version" 1, unless the file (or, when it is not
    // readable, the memory) already holds it. Returns at once; a busy target is retried.
    // Keys whose write is still pending or has failed join what the file holds now.
    void set (const juce::Identifier& key, const juce::var& value);

private:
    // Cancels a retry still pending from the previous write, so it cannot put older text back.
    std::shared_ptr<std::atomic<bool>> pendingWrite;
    // Keys set here that no write has put on the disk yet.
    std::shared_ptr<juce::Array<juce::Identifier>> unsaved = std::make_shared<juce::Array<juce::Identifier>>();
};

// A remembered-window-size controller. This product binds none: its editor sizes
// itself and stores "uiWidth" directly.
struct DravikWindowSize
{
};

void bindWindowSize (DravikWindowSize& controller, DravikUiSettings& settings);
} // namespace dravik::ui
