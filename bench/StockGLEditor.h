#pragma once

#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <memory>

namespace kirne::bench
{
// The yardstick for the editor's memory: a plain framework component with an
// OpenGL context set up as the editor sets up its own (GL 3.2 core, swap
// interval 0, a renderer with a shader of its own, component painting on),
// repainted by a 60 Hz timer and detached from the context before it goes.
class StockGLEditor : public juce::Component, private juce::OpenGLRenderer, private juce::Timer
{
public:
    StockGLEditor (int width, int height)
    {
        setOpaque (true);
        setSize (width, height);
        context.setRenderer (this);
        context.setContinuousRepainting (false);
        context.setComponentPaintingEnabled (true);
        context.setOpenGLVersionRequired (juce::OpenGLContext::openGL3_2);
        context.setSwapInterval (0);
        context.attachTo (*this);
        startTimerHz (60);
    }

    ~StockGLEditor() override
    {
        stopTimer();
        context.detach();
    }

    void paint (juce::Graphics& g) override
    {
        g.setGradientFill (juce::ColourGradient (juce::Colours::darkgrey, 0.0f, 0.0f, juce::Colours::black, 0.0f,
                                                 (float) getHeight(), false));
        g.fillAll();
        g.setColour (juce::Colours::white);
        g.setFont (14.0f);
        g.drawText ("frame " + juce::String (frames.load()), getLocalBounds().removeFromTop (40), juce::Justification::centred);
    }

    // Set once the render thread has set the context up.
    std::atomic<bool> created { false };
    // Frames the renderer has drawn since the context was created.
    std::atomic<int> frames { 0 };

private:
    void timerCallback() override
    {
        repaint();
        context.triggerRepaint();
    }

    void newOpenGLContextCreated() override
    {
        context.setSwapInterval (0);
        program = std::make_unique<juce::OpenGLShaderProgram> (context);
        const bool built = program->addVertexShader ("#version 150\n"
                                                     "in vec2 aPos;\n"
                                                     "void main() { gl_Position = vec4(aPos, 0.0, 1.0); }\n")
                           && program->addFragmentShader ("#version 150\n"
                                                          "out vec4 colour;\n"
                                                          "void main() { colour = vec4(1.0, 0.75, 0.15, 1.0); }\n")
                           && program->link();
        if (! built)
            program.reset();
        juce::gl::glGenVertexArrays (1, &vao);
        juce::gl::glGenBuffers (1, &vbo);
        created = true;
    }

    void renderOpenGL() override
    {
        using namespace juce::gl;
        glClearColor (0.0f, 0.0f, 0.0f, 1.0f);
        glClear (GL_COLOR_BUFFER_BIT);
        if (program != nullptr)
        {
            const GLfloat triangle[] = { -0.5f, -0.5f, 0.5f, -0.5f, 0.0f, 0.5f };
            program->use();
            glBindVertexArray (vao);
            glBindBuffer (GL_ARRAY_BUFFER, vbo);
            glBufferData (GL_ARRAY_BUFFER, sizeof (triangle), triangle, GL_STREAM_DRAW);
            glEnableVertexAttribArray (0);
            glVertexAttribPointer (0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
            glDrawArrays (GL_TRIANGLES, 0, 3);
            glBindVertexArray (0);
            glBindBuffer (GL_ARRAY_BUFFER, 0);
        }
        ++frames;
    }

    void openGLContextClosing() override
    {
        program.reset();
        juce::gl::glDeleteBuffers (1, &vbo);
        juce::gl::glDeleteVertexArrays (1, &vao);
        vbo = vao = 0;
    }

    juce::OpenGLContext context;
    std::unique_ptr<juce::OpenGLShaderProgram> program;
    GLuint vao = 0, vbo = 0;
};
} // namespace kirne::bench
