#pragma once

#include "RunLoopUntil.h"
#include "SceneRendererGL.h"

#include <memory>

namespace kirne::test
{
// A 1000 x 560 window on the (virtual) screen with an OpenGL renderer attached.
class GLWindow
{
public:
    GLWindow()
    {
        host.setBounds(40, 40, 1000, 560);
        host.setOpaque(false);
        host.addToDesktop(0);
        host.setVisible(true);
        renderer = std::make_unique<reso::scene::SceneRendererGL>();
        renderer->attach(host, &host);
        renderer->setWellBounds({ 12, 48, 700, 500 });
    }

    ~GLWindow() { renderer.reset(); }

    // Runs the message loop until the renderer is ready or failed; false on time-out.
    bool waitSettled(int timeoutMs = 20000)
    {
        return runLoopUntil([this] { return renderer->ready() || renderer->failed(); }, timeoutMs);
    }

    juce::Component host;
    std::unique_ptr<reso::scene::SceneRendererGL> renderer;
};
} // namespace kirne::test
