#pragma once

namespace reso::ui
{
// Hands the framework the X events Xlib already holds for its connection.
// Inside a plug-in the host's loop wakes the framework only when the
// connection's socket has bytes; a call that waits for the X server's reply (a
// property read on the message thread, a buffer swap on the OpenGL render
// thread) reads the input waiting behind it into Xlib's queue, and a click
// left there waits for the next event to arrive. Called on every tick of the
// editor's clocks; message thread only. Elsewhere than on X it does nothing.
void deliverQueuedXEvents();
} // namespace reso::ui
