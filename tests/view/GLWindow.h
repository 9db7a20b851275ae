#pragma once

#include "SceneRendererGL.h"

#include <functional>
#include <memory>

namespace kirne::test
{
// Pumps the message loop until done() or the time runs out.
inline bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 10000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    }
    return true;
}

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

    // Pumps until the renderer is ready or failed; false on time-out.
    bool waitSettled(int timeoutMs = 10000)
    {
        return pumpUntil([this] { return renderer->ready() || renderer->failed(); }, timeoutMs);
    }

    juce::Component host;
    std::unique_ptr<reso::scene::SceneRendererGL> renderer;
};
} // namespace kirne::test
