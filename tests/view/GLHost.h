#pragma once

#include "GLWindow.h"
#include "SceneRendererGL.h"

#include <gtest/gtest.h>

namespace reso::scene
{
// Reads and reaches the renderer's private state.
struct SceneRendererGLProbe
{
    static const Mesh& pending(SceneRendererGL& r) { return r.pending; }
    static juce::OpenGLContext& context(SceneRendererGL& r) { return r.context; }
    // The rendering scale stored with the well, which the mesh is built for.
    static float wellScale(SceneRendererGL& r)
    {
        const std::lock_guard<std::mutex> guard(r.lock);
        return r.scale;
    }
};
} // namespace reso::scene

namespace kirne::test
{
// Waits for the context; false (with the reason) when it never came.
inline bool waitReady(GLWindow& window, int timeoutMs = 20000)
{
    if (! window.waitSettled(timeoutMs) || ! window.renderer->ready())
        ADD_FAILURE() << "no OpenGL context: " << window.renderer->describe();
    return window.renderer->ready();
}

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
