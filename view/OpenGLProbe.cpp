// The framework's X declarations, for the display connection it draws through.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "OpenGLProbe.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX || JUCE_BSD
 #include <GL/glx.h>
#endif

namespace reso::scene
{
juce::String openGLMissingReason()
{
#if JUCE_LINUX || JUCE_BSD
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr)
        return "no X display";

    auto* x = juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    int errorBase = 0, eventBase = 0;
    if (! glXQueryExtension(display, &errorBase, &eventBase))
        return "no GLX on this X display";

    // The framework's last try for its context: the default pixel format, on the
    // default screen, without multisampling.
    const int attributes[] = { GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_DOUBLEBUFFER, True, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8,
                               GLX_BLUE_SIZE, 8, GLX_ALPHA_SIZE, 8, GLX_DEPTH_SIZE, 16, GLX_STENCIL_SIZE, 0,
                               GLX_ACCUM_RED_SIZE, 0, GLX_ACCUM_GREEN_SIZE, 0, GLX_ACCUM_BLUE_SIZE, 0,
                               GLX_ACCUM_ALPHA_SIZE, 0, None };
    int count = 0;
    auto* configs = glXChooseFBConfig(display, x->xDefaultScreen(display), attributes, &count);
    const bool found = configs != nullptr && count > 0;
    if (configs != nullptr)
        x->xFree(configs);
    if (! found)
        return "no double-buffered RGBA framebuffer configuration on this X display";
#endif
    return {};
}
} // namespace reso::scene
