// The framework's X declarations, for the display connection it draws through.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "PeerViewable.h"

namespace reso::ui
{
bool peerViewable(const juce::ComponentPeer& peer)
{
#if JUCE_LINUX || JUCE_BSD
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    const auto window = (::Window) peer.getNativeHandle();
    if (display == nullptr || window == 0)
        return true;

    const juce::XWindowSystemUtilities::ScopedXLock lock;
    XWindowAttributes attributes {};
    // A window gone from the server is not shown either.
    if (juce::X11Symbols::getInstance()->xGetWindowAttributes(display, window, &attributes) == 0)
        return false;
    return attributes.map_state == IsViewable;
#else
    juce::ignoreUnused(peer);
    return true;
#endif
}
} // namespace reso::ui
