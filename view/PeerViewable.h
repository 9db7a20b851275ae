#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace reso::ui
{
// Whether the display server shows the peer's window. A host may hide its own
// window, holding the plug-in's, rather than close it; the framework still calls
// the plug-in's window showing, as that window is still mapped. On X the window
// counts as shown only when it and every ancestor are mapped (IsViewable). One
// round trip to the server; message thread only. Elsewhere than on X always true.
bool peerViewable(const juce::ComponentPeer& peer);
} // namespace reso::ui
