/*
 * Builds frames for tests of the view: small makers fill an Item as a polyline (kind 0), a
 * rectangle (1) or a text (2), and addItem appends it to a layer. busyFrame instead takes a whole
 * frame from a model driven by a script. Fields a maker does not set keep the Item's defaults.
 */
#pragma once

#include "DisplayScript.h"
#include "UfukFrame.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kirne::test
{
inline reso::ufuk::Item rectItem(float x, float y, float w, float h, std::uint32_t fill, std::uint32_t outline,
                                 float alpha = 1.0f)
{
    reso::ufuk::Item it;
    it.kind = 1;
    it.x = x;
    it.y = y;
    it.w = w;
    it.h = h;
    it.fill = fill;
    it.outline = outline;
    it.alpha = alpha;
    return it;
}

inline reso::ufuk::Item lineItem(std::vector<reso::ufuk::Pt> pts, std::uint32_t colour, float width, bool closed,
                                 std::uint32_t fill = reso::ufuk::NO_COLOUR)
{
    reso::ufuk::Item it;
    it.kind = 0;
    it.pts = std::move(pts);
    it.colour = colour;
    it.width = width;
    it.closed = closed;
    it.fill = fill;
    return it;
}

inline reso::ufuk::Item dashedItem(std::vector<reso::ufuk::Pt> pts, std::uint32_t colour, float width, float on,
                                   float off)
{
    // Dashed lines are open and have no fill, as lineItem's default for it is NO_COLOUR.
    auto it = lineItem(std::move(pts), colour, width, false);
    it.dashed = true;
    it.dashOn = on;
    it.dashOff = off;
    return it;
}

inline reso::ufuk::Item textItem(float x, float y, std::string text, std::uint32_t colour, float size = 9.0f)
{
    reso::ufuk::Item it;
    it.kind = 2;
    it.x = x;
    it.y = y;
    it.text = std::move(text);
    it.colour = colour;
    it.size = size;
    it.align = 'L';
    return it;
}

inline void addItem(reso::ufuk::Frame& f, int layer, reso::ufuk::Item it)
{
    f.layers[(size_t) layer].push_back(std::move(it));
    // Takes in the whole vector, so items left beyond the old count become used too: 3 held with 1
    // used gives 4 used after one call.
    f.used[(size_t) layer] = (int) f.layers[(size_t) layer].size();
}

// A model run until every history row is filled, needles landed, the example
// curve shown and the delta look held half-way: every layer carries items.
inline reso::ufuk::Frame busyFrame()
{
    reso::ufuk::Ufuk model(reso::ufuk::Params {});
    DisplayScript script;
    for (int i = 0; i < 600; ++i)
        script.step(model, i);
    // Set after the last step, so that no step can change it before the frame is taken.
    model.deltaLook = 0.5;
    reso::ufuk::Frame frame;
    model.frame(frame, 2 | 4 | 16 | 32, 0.0);
    return frame;
}
} // namespace kirne::test
