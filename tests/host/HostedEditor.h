#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace kirne::test
{
// Closes the editor of a plug-in hosted through the framework's hosting; call it
// while the editor is still in its window. On Linux that hosting holds the
// plug-in's window in XEmbedComponents, which answer each move of that window
// with a call posted to the message queue that points back at themselves; one
// still queued when the editor is deleted runs on freed memory. So the X events
// still waiting are handed over, the embedded windows are let go, which stops
// new calls, the editor leaves its window, the queue is run up to a marker posted
// behind the calls already in it, and only then is the editor deleted. False when
// the marker did not come round within timeoutMs; the editor is deleted either way.
bool closeHostedEditor (std::unique_ptr<juce::AudioProcessorEditor> editor, int timeoutMs = 10000);

// Lets the hosting settle as it does before a person can close a window: the X
// events waiting are handed to the framework and the message queue is run up to
// a marker posted behind the calls they made. False when the marker did not come
// round within timeoutMs.
bool settleHostedWindows (int timeoutMs = 10000);
} // namespace kirne::test
