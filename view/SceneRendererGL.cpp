#include "SceneRendererGL.h"

#include "OpenGLProbe.h"
#include "SceneShaders.h"
#include "SceneTessellation.h"
#include "SceneViewport.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

namespace reso::scene
{
using namespace juce::gl;

namespace
{
// How long the message thread waits for an image from the render thread.
constexpr int imageTimeoutMs = 2000;
// Far beyond any screen; larger sizes would not fit a frame buffer.
constexpr double maxSide = 16384.0;

juce::String glText(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text != nullptr ? juce::String(text) : juce::String();
}

void log(const juce::String& line) { juce::Logger::writeToLog(line); }

// Everything one image job touches; shared so that a job that finishes after
// its caller gave up writes only into storage of its own.
struct ImageJob
{
    Mesh mesh;
    int pw = 0;
    int ph = 0;
    std::vector<juce::PixelARGB> pixels;
    bool ok = false;
    juce::WaitableEvent done;
};
} // namespace

SceneRendererGL::~SceneRendererGL() { detach(); }

bool SceneRendererGL::attach(juce::Component& host, juce::Component*)
{
    if (auto reason = openGLMissingReason(); reason.isNotEmpty())
    {
        const std::lock_guard<std::mutex> guard(textLock);
        missing = std::move(reason);
        return false;
    }
    context.setRenderer(this);
    context.setContinuousRepainting(false);
    context.setComponentPaintingEnabled(true);
    context.setOpenGLVersionRequired(juce::OpenGLContext::openGL3_2);
    context.setMultisamplingEnabled(false);
    context.setSwapInterval(0);
    {
        const std::lock_guard<std::mutex> guard(lock);
        hostComponent = &host;
        hostWidth = (float) host.getWidth();
    }
    context.attachTo(host);
    attached = true;
    return true;
}

void SceneRendererGL::detach()
{
    if (attached.exchange(false))
        context.detach();
    isReady = false;
}

juce::String SceneRendererGL::describe() const
{
    {
        const std::lock_guard<std::mutex> guard(textLock);
        if (missing.isNotEmpty())
            return "opengl unavailable: " + missing;
    }
    if (hasFailed)
    {
        const std::lock_guard<std::mutex> guard(textLock);
        return "opengl FAILED: " + error;
    }
    if (isReady)
    {
        const std::lock_guard<std::mutex> guard(textLock);
        return info;
    }
    return "opengl (context pending)";
}

void SceneRendererGL::setWellBounds(juce::Rectangle<float> rect)
{
    const std::lock_guard<std::mutex> guard(lock);
    well = rect;
    if (hostComponent != nullptr)
        hostWidth = (float) hostComponent->getWidth();
    scale = renderScale.load();
}

void SceneRendererGL::setFrame(const ufuk::Frame& frame)
{
    float pxScale = 1.0f;
    {
        const std::lock_guard<std::mutex> guard(lock);
        pxScale = meshPixelScale(well.getWidth(), well.getHeight(), scale);
    }
    tessellateScene(frame, build, pxScale, true);
    const std::lock_guard<std::mutex> guard(lock);
    std::swap(build, pending);
    fresh = true;
}

void SceneRendererGL::requestFrame()
{
    if (attached && isReady)
        context.triggerRepaint();
}

bool SceneRendererGL::renderToImage(const ufuk::Frame& frame, float imageScale, juce::Image& image)
{
    const double w = std::round(700.0 * imageScale), h = std::round(500.0 * imageScale);
    if (! isReady || hasFailed || ! (w >= 1.0 && h >= 1.0 && w <= maxSide && h <= maxSide))
        return false;

    auto job = std::make_shared<ImageJob>();
    job->pw = (int) w;
    job->ph = (int) h;
    tessellateScene(frame, job->mesh, pixelsPerUnit(job->pw), true);

    context.executeOnGLThread(
        [this, job](juce::OpenGLContext& glContext) {
            if (program != nullptr && ! hasFailed)
            {
                juce::OpenGLFrameBuffer buffer;
                if (buffer.initialise(glContext, job->pw, job->ph))
                {
                    buffer.makeCurrentRenderingTarget();
                    glViewport(0, 0, job->pw, job->ph);
                    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
                    glClear(GL_COLOR_BUFFER_BIT);
                    draw(job->mesh, job->pw, job->ph);
                    job->pixels.resize((size_t) job->pw * (size_t) job->ph);
                    job->ok = buffer.readPixels(job->pixels.data(), { 0, 0, job->pw, job->ph });
                    buffer.releaseAsRenderingTarget();
                }
            }
            job->done.signal();
        },
        false);

    // A stalled or paused context must not hang the message thread.
    if (! job->done.wait(imageTimeoutMs) || ! job->ok)
        return false;

    image = juce::Image(juce::Image::ARGB, job->pw, job->ph, true);
    const juce::Image::BitmapData bits(image, juce::Image::BitmapData::writeOnly);
    // GL rows run bottom-up; both hold premultiplied ARGB.
    for (int r = 0; r < job->ph; ++r)
        std::memcpy(bits.getLinePointer(r), job->pixels.data() + (size_t) (job->ph - 1 - r) * (size_t) job->pw,
                    (size_t) job->pw * sizeof(juce::PixelARGB));
    return true;
}

void SceneRendererGL::newOpenGLContextCreated()
{
    setUp();
    // The framework may end the frame that created the context without drawing
    // and without releasing it (when the message thread is changing its list of
    // windows), so it stays current on the render thread. A window closed then
    // cannot take the context back to shut it down: Mesa keeps it and its
    // drawable for good, and that thread's next switch to another window's
    // context runs into the destroyed one. Every frame makes it current again.
    juce::OpenGLContext::deactivateCurrentContext();
}

void SceneRendererGL::setUp()
{
    // The framework sets interval 1 while creating the context, after attach
    // asked for 0. The driver may refuse; that is not a failure.
    context.setSwapInterval(0);
    const juce::String description = "opengl " + glText(GL_VERSION) + " / " + glText(GL_RENDERER);
    {
        const std::lock_guard<std::mutex> guard(textLock);
        info = description;
    }

    program = std::make_unique<juce::OpenGLShaderProgram>(context);
    if (! program->addVertexShader(shaderSource(ShaderStage::vertex))
        || ! program->addFragmentShader(shaderSource(ShaderStage::fragment)))
    {
        fail("shader: " + program->getLastError());
        return;
    }
    const auto id = program->getProgramID();
    glBindAttribLocation(id, 0, "aPos");
    glBindAttribLocation(id, 1, "aCol");
    glBindAttribLocation(id, 2, "aCov");
    if (! program->link())
    {
        fail("link: " + program->getLastError());
        return;
    }
    uXformLoc = glGetUniformLocation(id, "uXform");
    uPxLoc = glGetUniformLocation(id, "uPx");

    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    const auto stride = (GLsizei) sizeof(Vtx);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vtx, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(Vtx, col)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vtx, cov)));
    // The vertex array keeps its index buffer when the buffers are unbound after it.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

    if (glGetError() != GL_NO_ERROR)
        log("[Scene] GL error during setup");
    log("[Scene] " + description);
    isReady = true;
}

void SceneRendererGL::fail(const juce::String& text)
{
    {
        const std::lock_guard<std::mutex> guard(textLock);
        error = text;
    }
    // Everything settled before the flag goes up, so whoever sees the failure
    // also finds its line in the log and no longer sees the renderer ready.
    log("[Scene] opengl renderer failed: " + text);
    isReady = false;
    hasFailed = true;
    program.reset();
}

void SceneRendererGL::renderOpenGL()
{
    // The framework's rendering scale on Linux is the display's alone; a host that
    // scales the editor's window leaves it out, while the viewport it set already
    // spans the window's device pixels. So the scale is the one the viewport shows.
    GLint vp[4] = {};
    glGetIntegerv(GL_VIEWPORT, vp);
    juce::Rectangle<float> area;
    float width = 0.0f;
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (fresh)
        {
            std::swap(drawn, pending);
            fresh = false;
        }
        area = well;
        width = hostWidth;
    }
    const double s = contextScale(vp[2], width, context.getRenderingScale());
    renderScale = (float) s;
    if (program == nullptr || hasFailed)
        return;
    if (! (area.getWidth() > 0.0f && area.getHeight() > 0.0f) || drawn.indices.empty())
        return;

    WellViewport v;
    if (! wellViewport(area.getX(), area.getY(), area.getWidth(), area.getHeight(), s, vp[3], v))
        return;

    glViewport(vp[0] + v.x, vp[1] + v.y, v.w, v.h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp[0] + v.x, vp[1] + v.y, v.w, v.h);
    draw(drawn, v.w, v.h);
    glDisable(GL_SCISSOR_TEST);
    glViewport(vp[0], vp[1], vp[2], vp[3]);
}

void SceneRendererGL::draw(const Mesh& mesh, int pw, int)
{
    if (mesh.indices.empty())
        return;

    program->use();
    glUniform4f(uXformLoc, 2.0f / 700.0f, -2.0f / 500.0f, -1.0f - 24.0f / 700.0f, 1.0f + 96.0f / 500.0f);
    glUniform1f(uPxLoc, pixelsPerUnit(pw));

    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr) (mesh.vertices.size() * sizeof(Vtx)), mesh.vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr) (mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STREAM_DRAW);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawElements(GL_TRIANGLES, (GLsizei) mesh.indices.size(), GL_UNSIGNED_INT, nullptr);

    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glUseProgram(0);
}

void SceneRendererGL::openGLContextClosing()
{
    isReady = false;
    program.reset();
    if (vbo != 0)
        glDeleteBuffers(1, &vbo);
    if (ibo != 0)
        glDeleteBuffers(1, &ibo);
    if (vao != 0)
        glDeleteVertexArrays(1, &vao);
    vbo = ibo = vao = 0;
}
} // namespace reso::scene
