/*
 * Draws the well's inner shadow and the furniture's draw list, and caches the result as pixels. A
 * repaint of the layer marks its SoftwareComponentCache invalid; the cache's next paint renders
 * the layer again at the physical scale, and later paints just draw the stored image. The shadow
 * has a cache of its own, so a changed draw list does not blur it again.
 */
#include "WellFurnitureLayer.h"

#include "Edge.h"
#include "Paint.h"

#include <cmath>
#include <limits>

namespace reso::ui
{
namespace
{
// ceil(s·(x + w)) − floor(s·x) pixels, saturating instead of overflowing; never below 1.
int pixelSpan(float s, int x, int w)
{
    const double span = std::ceil((double) s * x + (double) s * w) - std::floor((double) s * x);
    constexpr double most = (double) std::numeric_limits<int>::max();
    // NaN and oversized spans are caught before the cast, which would be undefined for them.
    // Normally a scale of 1.5 and a width of 333 give 499.5, hence 500 pixels.
    const int n = span != span ? 0 : (span >= most ? std::numeric_limits<int>::max() : (span <= 0.0 ? 0 : (int) span));
    return n < 2 ? 1 : n;
}
} // namespace

void SoftwareComponentCache::paint(juce::Graphics& g)
{
    const float s = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto bounds = owner.getLocalBounds();
    const int pw = pixelSpan(s, bounds.getX(), bounds.getWidth());
    const int ph = pixelSpan(s, bounds.getY(), bounds.getHeight());

    if (! image.isValid() || image.getWidth() != pw || image.getHeight() != ph)
    {
        image = juce::Image(juce::Image::ARGB, pw, ph, true, juce::SoftwareImageType());
        valid = false;
    }

    if (! valid)
    {
        // The layer is not opaque, so old pixels would show through the new painting.
        image.clear(image.getBounds());
        juce::Graphics ig(image);
        ig.addTransform(juce::AffineTransform::scale(s));
        // Passing true leaves the owner's alpha out of the image; it is applied once, when the
        // image is drawn below.
        owner.paintEntireComponent(ig, true);
        valid = true;
    }

    g.setColour(juce::Colours::black.withAlpha(owner.getAlpha()));
    g.drawImageTransformed(image,
                           juce::AffineTransform::scale((float) bounds.getWidth() / (float) image.getWidth(),
                                                        (float) bounds.getHeight() / (float) image.getHeight()),
                           false);
}

bool SoftwareComponentCache::invalidateAll()
{
    valid = false;
    return true;
}

bool SoftwareComponentCache::invalidate(const juce::Rectangle<int>&)
{
    // Even a small area discards the whole image; returning true lets the repaint carry on to the
    // parent.
    valid = false;
    return true;
}

// valid may stay true here, because paint finds the image null and resets it.
void SoftwareComponentCache::releaseResources() { image = juce::Image(); }

WellFurnitureLayer::WellFurnitureLayer()
{
    setInterceptsMouseClicks(false, false);
    // The component takes ownership of the cache.
    setCachedComponentImage(new SoftwareComponentCache(*this));
    setOpaque(false);
}

void WellFurnitureLayer::paint(juce::Graphics& g)
{
    const float s = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (shadow.isNull() || s != shadowScale)
    {
        shadowScale = s;
        shadow = juce::Image(juce::Image::ARGB, pixelSpan(s, 0, 700), pixelSpan(s, 0, 500), true,
                             juce::SoftwareImageType());
        juce::Graphics sg(shadow);
        // Translation comes before scaling, so the offset is in canvas units and the well's corner
        // lands on pixel (0, 0) at any scale.
        sg.addTransform(juce::AffineTransform::translation(-12.0f, -48.0f).scaled(s));
        juce::Path well;
        well.addRoundedRectangle(12.0f, 48.0f, 700.0f, 500.0f, 0.0f);
        dravik::ui::edge::paintInnerShadow(sg, well, juce::Colours::black.withAlpha(0.6f), 6.0f, 0.0f, 2.0f);
    }
    g.drawImageTransformed(shadow, juce::AffineTransform::scale(700.0f / (float) shadow.getWidth(),
                                                                500.0f / (float) shadow.getHeight()));

    // Set after the shadow, which is drawn in local coordinates; the face's items use canvas ones.
    g.addTransform(juce::AffineTransform::translation(-12.0f, -48.0f));
    chrome::paintFace(g, face, 0, face.items.size());
}

juce::Path diamondPath(float x, float y, float r)
{
    juce::Path p;
    // Runs from the top corner through right, bottom and left, so the shape is 2r wide and high.
    p.startNewSubPath(x, y - r);
    p.lineTo(x + r, y);
    p.lineTo(x, y + r);
    p.lineTo(x - r, y);
    p.closeSubPath();
    return p;
}
} // namespace reso::ui
