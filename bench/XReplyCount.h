#pragma once

namespace kirne::bench
{
// Replies the X server sent on the thread that called startCountingXReplies:
// each one a round trip, which on the message thread reads the input waiting
// on the connection into Xlib's queue. Counts every connection that thread
// uses, the host's and the plug-in's; needs this program linked with libX11.
void startCountingXReplies();
long long xRepliesSoFar();
} // namespace kirne::bench
