#pragma once

#include "SceneMesh.h"
#include "SceneRenderer.h"

#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace reso::scene
{
// Draws the frame's lines and fills as one antialiased mesh on the OpenGL
// context's render thread, clipped to the well. The message thread tessellates
// into build and swaps it with pending under the lock; the render thread swaps
// pending into drawn under the same lock. Neither waits for the other's work.
class SceneRendererGL : public SceneRenderer, private juce::OpenGLRenderer
{
public:
    SceneRendererGL() = default;
    ~SceneRendererGL() override;

    const char* name() const override { return "opengl"; }
    bool attach(juce::Component& host, juce::Component* view) override;
    void detach() override;
    bool ready() const override { return isReady; }
    bool failed() const override { return hasFailed; }
    juce::String describe() const override;
    void setWellBounds(juce::Rectangle<float> rect) override;
    float renderingScale() const override { return renderScale; }
    void setFrame(const ufuk::Frame& frame) override;
    void requestFrame() override;
    bool renderToImage(const ufuk::Frame& frame, float scale, juce::Image& image) override;

private:
    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;
    void setUp();
    void draw(const Mesh& mesh, int pw, int ph);
    void fail(const juce::String& text);

    // Reads the renderer's private state in tests.
    friend struct SceneRendererGLProbe;

    juce::OpenGLContext context;
    std::unique_ptr<juce::OpenGLShaderProgram> program;
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLint uXformLoc = -1;
    GLint uPxLoc = -1;
    std::mutex lock;
    Mesh build;
    Mesh pending;
    bool fresh = false;
    juce::Rectangle<float> well;
    float scale = 1.0f;
    // The width of the component the context draws into, in its own logical pixels.
    float hostWidth = 0.0f;
    juce::Component* hostComponent = nullptr;
    Mesh drawn;
    std::atomic<bool> isReady { false };
    std::atomic<bool> hasFailed { false };
    std::atomic<bool> attached { false };
    // Device pixels per logical pixel of the host, from the viewport the context
    // draws into, set on the render thread before every render; the message
    // thread takes it only from here.
    std::atomic<float> renderScale { 1.0f };
    // A re-created context rewrites info while describe may be reading it.
    mutable std::mutex textLock;
    juce::String info;
    juce::String error;
    // Why attach refused, where the display can give no context.
    juce::String missing;
};
} // namespace reso::scene
