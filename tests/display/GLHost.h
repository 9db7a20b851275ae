#pragma once

#include "SceneRendererGL.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace reso::scene
{
// Reads and reaches the renderer's private state.
struct SceneRendererGLProbe
{
    static const Mesh& pending(SceneRendererGL& r) { return r.pending; }
    static juce::OpenGLContext& context(SceneRendererGL& r) { return r.context; }
};
} // namespace reso::scene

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
class GLHost
{
public:
    GLHost()
    {
        host.setBounds(40, 40, 1000, 560);
        host.setOpaque(false);
        host.addToDesktop(0);
        host.setVisible(true);
        renderer = std::make_unique<reso::scene::SceneRendererGL>();
        renderer->attach(host, &host);
        renderer->setWellBounds({ 12, 48, 700, 500 });
    }

    ~GLHost() { renderer.reset(); }

    // Waits for the context; false (with the reason printed) when it never came.
    bool waitReady(int timeoutMs = 10000)
    {
        const bool settled = pumpUntil([this] { return renderer->ready() || renderer->failed(); }, timeoutMs);
        if (! settled || ! renderer->ready())
            ADD_FAILURE() << "no OpenGL context: " << renderer->describe();
        return renderer->ready();
    }

    juce::Component host;
    std::unique_ptr<reso::scene::SceneRendererGL> renderer;
};

// Collects log lines from any thread.
class LogCapture : public juce::Logger
{
public:
    LogCapture() { juce::Logger::setCurrentLogger(this); }
    ~LogCapture() override { juce::Logger::setCurrentLogger(nullptr); }

    void logMessage(const juce::String& message) override
    {
        const juce::ScopedLock guard(lock);
        lines.add(message);
    }

    juce::StringArray all() const
    {
        const juce::ScopedLock guard(lock);
        return lines;
    }

private:
    juce::CriticalSection lock;
    juce::StringArray lines;
};
} // namespace kirne::test
