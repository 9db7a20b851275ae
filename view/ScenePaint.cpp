/*
 * Paints the items of a frame with juce::Graphics, for drawing in software or for laying text and
 * plates over a scene drawn otherwise. Both entry points walk the frame through forEachItem, which
 * fixes the layer order, and choose a painter by the item's kind: 0 is a polyline, 1 a rectangle
 * and 2 text. paintSoftScene draws all three, on the well's ground if asked, while paintOverlay
 * leaves out polylines and some rectangles. Colours pass through sceneColour, which bounds the
 * opacity.
 */
#include "ScenePaint.h"

#include "Text.h"

#include <algorithm>
#include <cmath>

namespace reso::scene
{
namespace
{
using ufuk::Item;
using ufuk::NO_COLOUR;

// The same colour as the base in paintGround. paintOverlay recognises plates by an exact match
// with it, so it must stay equal to the fill those items are given.
constexpr std::uint32_t plate = 0x121315;
// The tessellation's bound on the work a dash pattern may cause.
constexpr double maxDashes = 10000.0;

void paintText(juce::Graphics& g, const Item& it)
{
    chrome::drawFigmaText(g, it.x, it.y, juce::String::fromUTF8(it.text.data(), (int) it.text.size()), it.size,
                          it.tracking, it.align, it.colour, sceneAlpha(it.alpha), nullptr, false);
}

void paintRect(juce::Graphics& g, const Item& it)
{
    const juce::Rectangle<float> r(it.x, it.y, it.w, it.h);
    if (it.fill != NO_COLOUR)
    {
        g.setColour(sceneColour(it.fill, it.alpha));
        g.fillRect(r);
    }
    // Drawn after the fill, which would otherwise cover it.
    if (it.outline != NO_COLOUR)
    {
        g.setColour(sceneColour(it.outline, it.alpha));
        g.drawRect(r, 1.0f);
    }
}

double pathLength(const Item& it)
{
    double total = 0.0;
    const auto& p = it.pts;
    for (size_t i = 1; i < p.size(); ++i)
        total += std::hypot((double) p[i].x - p[i - 1].x, (double) p[i].y - p[i - 1].y);
    // The closing side counts too: (0, 0), (3, 0), (3, 4) measures 7 open and 12 closed. A closed
    // item needs at least one point here; paintPolyline has already turned away those with fewer
    // than two.
    if (it.closed)
        total += std::hypot((double) p.front().x - p.back().x, (double) p.front().y - p.back().y);
    return total;
}

// createDashedStroke never returns without a gap, and a very fine pattern makes
// millions of dashes: those stroke solid, as the mesh does.
bool dashesShow(const Item& it)
{
    if (! (it.dashOff > 0.0f))
        return false;
    // A 700 unit line with a period of 7 makes 100 dashes, while a period of 0.05 would make 14000
    // and is stroked solid. A length that is not finite also fails the test.
    const double total = pathLength(it);
    return std::isfinite(total) && total / ((double) it.dashOn + it.dashOff) <= maxDashes;
}

void paintPolyline(juce::Graphics& g, const Item& it)
{
    if (it.pts.size() < 2)
        return;

    // Kept between calls and so still holding the previous item: without the clearing below its
    // outline would be drawn again.
    thread_local juce::Path path;
    thread_local juce::Path dashed;
    path.clear();
    dashed.clear();

    path.startNewSubPath(it.pts[0].x, it.pts[0].y);
    for (size_t i = 1; i < it.pts.size(); ++i)
        path.lineTo(it.pts[i].x, it.pts[i].y);
    // An open line ignores its fill colour.
    if (it.closed)
    {
        path.closeSubPath();
        if (it.fill != NO_COLOUR)
        {
            g.setColour(sceneColour(it.fill, it.alpha));
            g.fillPath(path);
        }
    }

    // Comes after the fill, so a closed shape without a line width still shows its area. Written
    // this way round, the test also stops a width that is not a number.
    if (! (it.width > 0.0f))
        return;
    g.setColour(sceneColour(it.colour, it.alpha));
    const juce::PathStrokeType stroke(it.width,
                                      it.closed ? juce::PathStrokeType::mitered : juce::PathStrokeType::curved,
                                      juce::PathStrokeType::butt);
    if (it.dashed)
    {
        // A dash with no length draws nothing, whereas a missing gap falls through to the solid
        // stroke at the end.
        if (! (it.dashOn > 0.0f))
            return;
        if (dashesShow(it))
        {
            const float lengths[2] = { it.dashOn, it.dashOff };
            // This produces the outline of the finished dashes, which is why it is filled and not
            // stroked.
            stroke.createDashedStroke(dashed, path, lengths, 2, juce::AffineTransform(), 1.0f);
            g.fillPath(dashed);
            return;
        }
    }
    g.strokePath(path, stroke);
}

template <typename Paint>
void forEachItem(const ufuk::Frame& frame, Paint&& paint)
{
    for (int layer : kPaintOrder)
    {
        const auto& items = frame.layers[(size_t) layer];
        // Items past the used count are not part of this frame, and the smaller of the two numbers
        // keeps the loop inside the list.
        const int used = std::min(frame.used[(size_t) layer], (int) items.size());
        for (int i = 0; i < used; ++i)
            paint(layer, items[(size_t) i]);
    }
}
} // namespace

float sceneAlpha(float alpha) { return alpha > 0.0f ? std::min(alpha, 1.0f) : 0.0f; }

juce::Colour sceneColour(std::uint32_t rgb, float alpha)
{
    // Rounds to the nearest step, so 0.5 becomes 128. Zero, negative and not-a-number opacities
    // all fail the comparison and give 0.
    const auto a = alpha > 0.0f ? (juce::uint8) (std::min(alpha, 1.0f) * 255.0f + 0.5f) : (juce::uint8) 0;
    return juce::Colour((juce::uint8) ((rgb >> 16) & 0xFF), (juce::uint8) ((rgb >> 8) & 0xFF),
                        (juce::uint8) (rgb & 0xFF), a);
}

void paintGround(juce::Graphics& g)
{
    const juce::Rectangle<float> well(12.0f, 48.0f, 700.0f, 500.0f);
    const juce::Colour base(0xFF121315);
    g.setColour(base);
    g.fillRect(well);
    // The gradient ends in the base colour at y 144, exactly where the 96 unit strip ends, so no
    // seam shows there.
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xFF1A1B1F), 0.0f, 48.0f, base, 0.0f, 144.0f, false));
    g.fillRect(juce::Rectangle<float>(12.0f, 48.0f, 700.0f, 96.0f));
    g.setColour(juce::Colour(0xFF0B0C0E));
    g.drawRect(well, 1.0f);
}

void paintOverlay(juce::Graphics& g, const ufuk::Frame& frame)
{
    forEachItem(frame, [&g](int layer, const Item& it) {
        if (it.kind == 2)
            paintText(g, it);
        else if (it.kind == 1 && (layer >= 4 || it.fill == plate))
            paintRect(g, it);
    });
}

void paintSoftScene(juce::Graphics& g, const ufuk::Frame& frame, bool ground)
{
    // Without the ground, the items go over whatever the caller has already drawn.
    if (ground)
        paintGround(g);
    forEachItem(frame, [&g](int, const Item& it) {
        if (it.kind == 2)
            paintText(g, it);
        else if (it.kind == 1)
            paintRect(g, it);
        else if (it.kind == 0)
            paintPolyline(g, it);
    });
}
} // namespace reso::scene
