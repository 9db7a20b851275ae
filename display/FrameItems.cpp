/*
 * Writes lines, rectangles and texts into the layers of a Frame, and provides the colour blending
 * and rounding used for them. Each emit function takes a slot from nextItem and overwrites the
 * fields it needs. A layer's used count tells how many slots are in use, and the list behind it
 * may be longer, which lets later frames reuse the memory. emitPolyline can thin its points with
 * simplify before it rounds them.
 */
#include "FrameItems.h"

#include "UfukGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace reso::ufuk
{
namespace
{
// Room for the longest polyline the builder makes (a run of every column and
// its two crossings, or the flame), so a reused item never grows again.
constexpr size_t polylineCapacity = COLUMNS + 8;

// A reused slot still carries the values of its last item, so the caller has to set every field
// that matters for its kind. The reference should be finished with before the next slot of the
// same layer is taken, since that may grow the list.
Item& nextItem(Frame& f, int layer)
{
    auto& items = f.layers[(size_t) layer];
    auto& used = f.used[(size_t) layer];
    if ((size_t) used == items.size())
        items.emplace_back();
    return items[(size_t) used++];
}

// Ramer–Douglas–Peucker: marks in keep the points that stay.
void simplify(const RunPoint* p, int n, double tolerance, std::vector<char>& keep)
{
    // Open spans wait on this explicit stack, so long curves need no recursion.
    thread_local std::vector<std::pair<int, int>> spans;
    spans.reserve(polylineCapacity);
    keep.reserve(polylineCapacity);
    keep.assign((size_t) n, 0);
    // Both ends stay whatever the tolerance. n must be at least 1 here, and emitPolyline calls
    // this only from 3 points up.
    keep[0] = keep[(size_t) n - 1] = 1;
    spans.clear();
    spans.emplace_back(0, n - 1);
    while (! spans.empty())
    {
        // This is a copy, so it remains valid after pop_back.
        const auto [a, b] = spans.back();
        spans.pop_back();
        const double dx = p[b].x - p[a].x, dy = p[b].y - p[a].y;
        // The small addend prevents a division by zero when both ends coincide.
        const double len = std::sqrt(dx * dx + dy * dy) + 1e-9;
        int far = -1;
        double farDist = -1.0;
        for (int i = a + 1; i < b; ++i)
        {
            // Cross product over length is the distance to the line through both ends: for (0, 0)
            // and (4, 0), the point (1, 3) lies 12 / 4 = 3 away.
            const double dist = std::abs((p[i].x - p[a].x) * dy - (p[i].y - p[a].y) * dx) / len;
            if (dist > farDist)
            {
                farDist = dist;
                far = i;
            }
        }
        // A span without inner points leaves far at -1 and is finished.
        if (far >= 0 && farDist > tolerance)
        {
            keep[(size_t) far] = 1;
            spans.emplace_back(far, b);
            spans.emplace_back(a, far);
        }
    }
}
} // namespace

// Blends the three 8-bit channels and drops the bits above them. t is not limited here, so the
// clamp on c keeps a channel from spilling into its neighbour. Halfway from 0xEDE9E1 to 0x8C8A85
// gives 0xBCBAB3, because 188.5 and 185.5 both round to the even number.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, double t)
{
    std::uint32_t out = 0;
    for (int shift = 16; shift >= 0; shift -= 8)
    {
        const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        double c = std::nearbyint(ca + (cb - ca) * t);
        c = c < 0.0 ? 0.0 : (c > 255.0 ? 255.0 : c);
        out |= (std::uint32_t) c << shift;
    }
    return out;
}

float round2(double v) { return (float) (std::round(v * 100.0) / 100.0); }
float round3(double v) { return (float) (std::round(v * 1000.0) / 1000.0); }

void emitPolyline(Frame& f, int layer, const RunPoint* pts, int n, const LineStyle& style, double tolerance)
{
    // Returns before a slot is taken, so a skipped line leaves no empty item behind.
    if (style.alpha <= 0.003 || n < 2)
        return;

    thread_local std::vector<char> keep;
    // keep is filled only in this case; otherwise it may hold the marks of an earlier line and is
    // not read.
    const bool simplified = tolerance > 0.0 && n >= 3;
    if (simplified)
        simplify(pts, n, tolerance, keep);

    Item& item = nextItem(f, layer);
    item.kind = 0;
    if (item.pts.capacity() < (size_t) n)
        item.pts.reserve(std::max((size_t) n, polylineCapacity));
    item.pts.clear();
    for (int i = 0; i < n; ++i)
        if (! simplified || keep[(size_t) i])
            item.pts.push_back({ round2(pts[i].x), round2(pts[i].y) });
    item.colour = style.colour;
    item.width = round2(style.width);
    item.alpha = round3(style.alpha);
    item.dashed = style.dashed;
    if (style.dashed)
    {
        item.dashOn = (float) style.dashOn;
        item.dashOff = (float) style.dashOff;
    }
    item.closed = style.closed;
    item.fill = style.fill;
    item.outline = NO_COLOUR;
}

// Adds an item at any alpha, so the callers test for visibility themselves.
void emitRect(Frame& f, int layer, double x, double y, double w, double h, std::uint32_t fill,
              std::uint32_t outline, double alpha)
{
    Item& item = nextItem(f, layer);
    item.kind = 1;
    item.x = round2(x);
    item.y = round2(y);
    item.w = round2(w);
    item.h = round2(h);
    item.fill = fill;
    item.outline = outline;
    item.alpha = round3(alpha);
    item.dashed = false;
    item.closed = false;
}

void emitText(Frame& f, int layer, double x, double y, const char* text, std::uint32_t colour, double size,
              double alpha)
{
    Item& item = nextItem(f, layer);
    item.kind = 2;
    item.x = round2(x);
    item.y = round2(y);
    // Copies the characters, so callers can pass a local buffer.
    item.text.assign(text);
    item.colour = colour;
    item.size = (float) size;
    item.tracking = 0.0f;
    item.align = 'C';
    item.alpha = round3(alpha);
    item.fill = NO_COLOUR;
    item.outline = NO_COLOUR;
    item.dashed = false;
    item.closed = false;
}
} // namespace reso::ufuk
