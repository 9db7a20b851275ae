/*
 * Draws the well on the CPU. A requested frame only marks the view dirty; the view's next paint
 * calls back into paintWell, which paints the frame last handed over. Image rendering takes its
 * own frame and uses neither the view nor that pointer.
 */
#include "SceneRendererSoft.h"

#include "ScenePaint.h"

#include <cmath>

namespace reso::scene
{
namespace
{
// Far beyond any screen; larger sizes would not fit an image.
constexpr double maxSide = 16384.0;
} // namespace

bool SceneRendererSoft::attach(juce::Component&, juce::Component* viewToPaint)
{
    view = viewToPaint;
    return true;
}

void SceneRendererSoft::requestFrame()
{
    if (view != nullptr)
        view->repaint();
}

void SceneRendererSoft::paintWell(juce::Graphics& g)
{
    if (frame != nullptr)
        paintSoftScene(g, *frame, true);
}

bool SceneRendererSoft::renderToImage(const ufuk::Frame& frameToRender, float scale, juce::Image& image)
{
    const double pw = std::round(700.0 * scale), ph = std::round(500.0 * scale);
    // Negated so that a NaN scale fails as well.
    if (! (pw >= 1.0 && ph >= 1.0 && pw <= maxSide && ph <= maxSide))
        return false;

    image = juce::Image(juce::Image::ARGB, (int) pw, (int) ph, true);
    juce::Graphics g(image);
    // Canvas (12, 48) lands on pixel (0, 0); at scale 2, (712, 548) lands on (1400, 1000).
    g.addTransform(juce::AffineTransform::translation(-12.0f, -48.0f).scaled(scale));
    paintSoftScene(g, frameToRender, true);
    return true;
}
} // namespace reso::scene
