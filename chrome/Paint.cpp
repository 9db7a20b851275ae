/*
 * Draws a slice of a Face's item list in list order, so a later item covers an earlier one.
 * paintFace drops items whose geometry is not finite, then picks a painter by the item's numeric
 * kind: rectangle, text, polyline or icon. The shape and icon painters turn 0xRRGGBB values into
 * JUCE colours through col, with the item's opacity as alpha. They only read the item, and what
 * outlasts a call is two icon paths built on first use.
 */
#include "Paint.h"

#include "Edge.h"
#include "Gear.h"
#include "Lucide.h"
#include "Mark.h"
#include "Text.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>

namespace reso::chrome
{
namespace
{
float clamp01 (float v)
{
    // NaN fails the comparison and becomes 0, where a plain min and max pair could let it through.
    return v > 0.0f ? std::min (v, 1.0f) : 0.0f;
}

juce::Colour black (float alpha)
{
    return juce::Colours::black.withAlpha (clamp01 (alpha));
}

// A NaN passes every "≤ 0" test and would reach the rasteriser's integer maths.
bool drawable (const Item& item)
{
    const auto finite = [] (float v) { return std::isfinite (v); };

    // Opacity is tested for NaN only, because clamp01 later turns an infinite one into 0 or 1.
    if (! finite (item.x) || ! finite (item.y) || ! finite (item.w) || ! finite (item.h)
        || ! finite (item.size) || std::isnan (item.opacity))
        return false;

    return std::all_of (item.points.begin(), item.points.end(), [&] (const P2& p) { return finite (p.x) && finite (p.y); });
}

void paintRect (juce::Graphics& g, const Item& item)
{
    // An empty rectangle loses its shadow and stroke too; slider2's fill at value 0 has zero width
    // and ends here.
    if (item.w <= 0.0f || item.h <= 0.0f)
        return;

    const juce::Rectangle<float> r { item.x, item.y, item.w, item.h };

    if (item.dropShadow)
    {
        // The shadow goes down first so that the body covers its middle. Its radius, offset and
        // rectangle are integers in JUCE, hence the rounding.
        juce::DropShadow shadow (black (item.dropAlpha * item.opacity), juce::roundToInt (item.dropRadius),
                                 { juce::roundToInt (item.dropDx), juce::roundToInt (item.dropDy) });
        shadow.drawForRectangle (g, { juce::roundToInt (item.x), juce::roundToInt (item.y),
                                      juce::roundToInt (item.w), juce::roundToInt (item.h) });
    }

    if (item.gradient)
    {
        // A gradient takes precedence over a flat fill. Both ends share x = 0, so it runs straight
        // down from the item's top edge to its bottom edge.
        g.setGradientFill (juce::ColourGradient (col (item.gradTop, item.opacity), 0.0f, item.y,
                                                 col (item.gradBottom, item.opacity), 0.0f, item.y + item.h, false));
        g.fillRect (r);
    }
    else if (item.fill != none)
    {
        g.setColour (col (item.fill, item.opacity));
        g.fillRect (r);
    }

    if (item.innerShadow)
    {
        // Painted after the fill, which would otherwise hide it, and before the stroke, which
        // stays crisp on top.
        juce::Path shape;
        shape.addRectangle (r);
        dravik::ui::edge::paintInnerShadow (g, shape, black (item.innerAlpha * item.opacity),
                                            item.innerRadius, item.innerDx, item.innerDy);
    }

    if (item.stroke != none)
    {
        g.setColour (col (item.stroke, item.opacity));
        g.drawRect (r, item.strokeWidth);
    }
}

void paintPolyline (juce::Graphics& g, const Item& item)
{
    // Also protects front() and begin() + 1 below from an empty list.
    if (item.points.size() < 2)
        return;

    juce::Path path;
    path.startNewSubPath (item.points.front().x, item.points.front().y);

    for (auto p = item.points.begin() + 1; p != item.points.end(); ++p)
        path.lineTo (p->x, p->y);

    // An open line ignores its fill colour.
    if (item.closed)
    {
        path.closeSubPath();

        if (item.fill != none)
        {
            g.setColour (col (item.fill, item.opacity));
            g.fillPath (path);
        }
    }

    if (item.strokeWidth > 0.0f)
    {
        // The line takes its colour from colour, not from stroke as rectangles do.
        g.setColour (col (item.colour, item.opacity));
        g.strokePath (path, juce::PathStrokeType (item.strokeWidth,
                                                  item.closed ? juce::PathStrokeType::mitered : juce::PathStrokeType::curved,
                                                  juce::PathStrokeType::butt));
    }
}

// A 24-unit outline icon fitted into the item's box, centred, stroked 2 units of its grid wide.
void strokeGridIcon (juce::Graphics& g, const juce::Path& outline, const Item& item, bool mirrored)
{
    // The shorter side sets the scale and the longer one is centred: a 20 by 12 box gives side 12,
    // s 0.5 and an x shift of 10 - 6 = 4.
    const float side = std::min (item.w, item.h);
    const float s = side / 24.0f;
    const auto place = juce::AffineTransform::scale (s).translated (item.x + item.w / 2.0f - side / 2.0f,
                                                                    item.y + item.h / 2.0f - side / 2.0f);
    // Maps x to 24 - x inside the grid, so it has to run before place moves the icon to its box.
    const auto mirror = mirrored ? juce::AffineTransform (-1.0f, 0.0f, 24.0f, 0.0f, 1.0f, 0.0f) : juce::AffineTransform();

    // JUCE transforms the path before stroking it, so the width is not scaled along and needs its
    // own factor s.
    g.strokePath (outline,
                  juce::PathStrokeType (2.0f * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                  mirror.followedBy (place));
}

void paintMagnifier (juce::Graphics& g, const Item& item)
{
    // The item's width and height are not used: the drawing has a fixed size, reaching 10.8 units
    // from the item's origin.
    const auto at = juce::AffineTransform::translation (item.x, item.y);

    juce::Path lens;
    lens.addRectangle (1.5f, 1.5f, 6.0f, 6.0f);
    g.strokePath (lens, juce::PathStrokeType (1.0f), at);

    juce::Path handle;
    handle.startNewSubPath (7.2f, 7.2f);
    handle.lineTo (10.8f, 10.8f);
    g.strokePath (handle, juce::PathStrokeType (1.2f), at);
}

void paintIcon (juce::Graphics& g, const Item& item)
{
    const auto colour = col (item.colour, item.opacity);
    g.setColour (colour);

    // A name matched by no branch falls through to the magnifier; the preset menu's "lens" arrives
    // that way.
    if (item.icon == "mark")
    {
        dravik::ui::paintMark (g, { item.x, item.y, item.w, item.h }, colour);
    }
    else if (item.icon == "bars")
    {
        for (const float top : { 3.25f, 7.0f, 10.75f })
            g.fillRect (juce::Rectangle<float> { item.x, item.y + top, item.w, 1.5f });
    }
    else if (item.icon == "chevR" || item.icon == "chevL")
    {
        strokeGridIcon (g, dravik::ui::lucide::path (dravik::ui::lucide::chevronRight), item, item.icon == "chevL");
    }
    else if (item.icon == "arrowR")
    {
        static const juce::Path arrow = juce::Drawable::parseSVGPath ("M5 12h14 M12 5l7 7-7 7");
        strokeGridIcon (g, arrow, item, false);
    }
    else if (item.icon == "gear")
    {
        static const juce::Path gear = gearPath();
        // The gear is moved but not scaled, so the item's box size has no effect on it.
        g.fillPath (gear, juce::AffineTransform::translation (item.x, item.y));
    }
    else
    {
        paintMagnifier (g, item);
    }
}
} // namespace

juce::Colour col (std::uint32_t rgb, float alpha)
{
    // Each cast keeps the low byte only: 0xFFBE26 shifted by 8 is 0xFFBE, which leaves 0xBE for
    // green.
    return juce::Colour (static_cast<juce::uint8> (rgb >> 16), static_cast<juce::uint8> (rgb >> 8),
                         static_cast<juce::uint8> (rgb), clamp01 (alpha));
}

void paintFace (juce::Graphics& g, const Face& face, std::size_t from, std::size_t to)
{
    // A caller may pass a huge to for "up to the end"; a from at or past the end paints nothing.
    const auto end = std::min (to, face.items.size());

    for (auto i = from; i < end; ++i)
    {
        const auto& item = face.items[i];

        if (! drawable (item))
            continue;

        switch (item.kind)
        {
            case 0: paintRect (g, item); break;
            case 1:
                drawFigmaText (g, item.x, item.y, juce::String::fromUTF8 (item.text.data(), static_cast<int> (item.text.size())),
                               item.size, item.tracking, item.align, item.colour, item.opacity, &item.runs, item.bold);
                break;
            case 2: paintPolyline (g, item); break;
            case 3: paintIcon (g, item); break;
            default: break;
        }
    }
}
} // namespace reso::chrome
