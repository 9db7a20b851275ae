#pragma once

#include <juce_core/juce_core.h>

namespace reso::scene
{
// Why the framework could not give this process an OpenGL context on its display,
// or empty where it can. On an X display without GLX, or without a framebuffer
// configuration the framework would pick, its context goes on with no window and
// crashes on the first frame, so the question is asked before attaching one.
// Message thread only. Elsewhere than on X the answer is always yes.
juce::String openGLMissingReason();
} // namespace reso::scene
