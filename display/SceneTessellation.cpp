/*
 * Turns polylines and rectangles into indexed triangles whose coverage values let edges be
 * antialiased. tessellateScene walks the layers in order and item routes each shape to a stroke or
 * fill routine, which appends vertices and then triangles that refer to them by index. Triangles
 * are appended back to front, so ground goes first and a fill precedes its outline. Pixel-based
 * margins are divided by pxScale, which keeps them constant on screen as the canvas is scaled.
 */
#include "SceneTessellation.h"

#include <algorithm>
#include <cmath>

namespace reso::scene
{
namespace
{
using ufuk::Pt;

constexpr std::uint32_t wellColour = 0x121315;
constexpr std::uint32_t bandTopColour = 0x1A1B1F;
constexpr std::uint32_t borderColour = 0x0B0C0E;

// Far beyond any visible pattern; it bounds the work a dash pattern can cause.
constexpr double maxDashes = 10000.0;

struct V2
{
    double x = 0.0;
    double y = 0.0;
};

// Unit normal of the segment p to q, turned so that direction (1, 0) gives (0, 1). Segments
// shorter than 1e-6 give a zero vector instead of a division by almost nothing.
V2 normal(const Pt& p, const Pt& q)
{
    const double dx = (double) q.x - p.x, dy = (double) q.y - p.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    if (len < 1e-6)
        return {};
    return { -dy / len, dx / len };
}

double distance(const Pt& p, const Pt& q)
{
    const double dx = (double) q.x - p.x, dy = (double) q.y - p.y;
    return std::sqrt(dx * dx + dy * dy);
}

// A scale that is not a positive number would put every vertex at infinity.
double sanePx(float pxScale) { return pxScale > 0.0f && std::isfinite(pxScale) ? pxScale : 1.0; }

// Splits 0xRRGGBB into bytes; the colour is not multiplied by alpha. Alpha rounds to the nearest
// step, so 0.5 becomes 128, and zero, negative or NaN gives 0.
Rgba rgba(std::uint32_t c, float alpha)
{
    Rgba out;
    out.r = (std::uint8_t) ((c >> 16) & 0xFF);
    out.g = (std::uint8_t) ((c >> 8) & 0xFF);
    out.b = (std::uint8_t) (c & 0xFF);
    out.a = alpha > 0.0f ? (std::uint8_t) (std::min(alpha, 1.0f) * 255.0f + 0.5f) : 0;
    return out;
}

// Returns the new vertex's index, which callers use for triangles; it counts from the start of the
// whole mesh, not of the shape.
std::uint32_t push(Mesh& mesh, double x, double y, Rgba colour, double cov0, double cov1)
{
    Vtx v;
    v.x = (float) x;
    v.y = (float) y;
    v.col = colour;
    v.cov[0] = (float) cov0;
    v.cov[1] = (float) cov1;
    mesh.vertices.push_back(v);
    return (std::uint32_t) mesh.vertices.size() - 1;
}

void tri(Mesh& mesh, std::uint32_t i, std::uint32_t j, std::uint32_t k)
{
    mesh.indices.push_back(i);
    mesh.indices.push_back(j);
    mesh.indices.push_back(k);
}

// A solid quad with corners top-left, top-right, bottom-right, bottom-left.
void groundQuad(Mesh& mesh, double x0, double y0, double x1, double y1, std::uint32_t top, std::uint32_t bottom)
{
    const auto t = rgba(top, 1.0f), b = rgba(bottom, 1.0f);
    const auto v0 = push(mesh, x0, y0, t, 1000.0, -1.0);
    const auto v1 = push(mesh, x1, y0, t, 1000.0, -1.0);
    const auto v2 = push(mesh, x1, y1, b, 1000.0, -1.0);
    const auto v3 = push(mesh, x0, y1, b, 1000.0, -1.0);
    tri(mesh, v0, v1, v2);
    tri(mesh, v0, v2, v3);
}

void ground(Mesh& mesh)
{
    // The quads overlap, so order matters: the plain well, its 96-unit gradient at the top, then
    // the one-unit border.
    groundQuad(mesh, 12, 48, 712, 548, wellColour, wellColour);
    groundQuad(mesh, 12, 48, 712, 144, bandTopColour, wellColour);
    groundQuad(mesh, 12, 48, 712, 49, borderColour, borderColour);
    groundQuad(mesh, 12, 547, 712, 548, borderColour, borderColour);
    groundQuad(mesh, 12, 49, 13, 547, borderColour, borderColour);
    groundQuad(mesh, 711, 49, 712, 547, borderColour, borderColour);
}

void item(Mesh& mesh, const ufuk::Item& it, float pxScale)
{
    if (it.kind == 1)
    {
        if (it.fill == wellColour || it.fill == ufuk::NO_COLOUR || ! (it.w > 0.0f) || ! (it.h > 0.0f))
            return;
        const Pt corners[4] = { { it.x, it.y }, { it.x + it.w, it.y }, { it.x + it.w, it.y + it.h }, { it.x, it.y + it.h } };
        fillConvex(mesh, corners, 4, rgba(it.fill, it.alpha), pxScale);
        return;
    }
    if (it.kind != 0)
        return;

    const Pt* pts = it.pts.data();
    const int n = (int) it.pts.size();
    if (it.closed && it.fill != ufuk::NO_COLOUR)
    {
        // Nine or more points are taken as a curve closed along a baseline; shorter outlines must
        // be convex.
        if (n >= 9)
            fillUnderCurve(mesh, pts, n, rgba(it.fill, it.alpha));
        else
            fillConvex(mesh, pts, n, rgba(it.fill, it.alpha), pxScale);
    }
    if (it.width > 0.0f)
    {
        if (it.dashed)
            strokeDashed(mesh, pts, n, it.width, rgba(it.colour, it.alpha), pxScale, it.dashOn, it.dashOff);
        else
            strokePolyline(mesh, pts, n, it.closed, it.width, rgba(it.colour, it.alpha), pxScale);
    }
}
} // namespace

void tessellateScene(const ufuk::Frame& frame, Mesh& mesh, float pxScale, bool withGround)
{
    mesh.vertices.clear();
    mesh.indices.clear();
    if (withGround)
        ground(mesh);

    static constexpr int order[] = { 0, 1, 2, 3 };
    for (int layer : order)
    {
        const auto& items = frame.layers[(size_t) layer];
        const int used = std::min(frame.used[(size_t) layer], (int) items.size());
        for (int i = 0; i < used; ++i)
            item(mesh, items[(size_t) i], pxScale);
    }
}

void strokePolyline(Mesh& mesh, const Pt* pts, int n, bool closed, float width, Rgba colour, float pxScale)
{
    if (n < 2 || ! (width > 0.0f))
        return;

    // Scratch storage kept per thread to avoid repeated allocation. strokeDashed passes in its own
    // buffer, which must stay separate because this one is cleared before pts is read.
    thread_local std::vector<Pt> p;
    p.clear();
    // Dropping points within 1e-5 of the last one kept leaves segments above the 1e-6 limit of
    // normal().
    for (int i = 0; i < n; ++i)
        if (p.empty() || distance(pts[i], p.back()) > 1e-5)
            p.push_back(pts[i]);
    if (closed && p.size() > 2 && distance(p.back(), p.front()) <= 1e-5)
        p.pop_back();
    const int m = (int) p.size();
    if (m < 2)
        return;

    const double hw = width / 2.0;
    // The strip reaches 0.75 device pixels past the stroke's edge to give the coverage ramp room:
    // width 2 at scale 2 gives hw 1 and e 1.375.
    const double e = hw + 0.75 / sanePx(pxScale);
    const auto base = (std::uint32_t) mesh.vertices.size();

    // Each segment's normal serves as the outgoing normal of one point and the
    // incoming normal of the next.
    V2 nIn = closed ? normal(p[(size_t) m - 1], p[0]) : V2 {};
    for (int k = 0; k < m; ++k)
    {
        const bool hasOut = closed || k < m - 1;
        const V2 nOut = hasOut ? normal(p[(size_t) k], p[(size_t) ((k + 1) % m)]) : V2 {};
        V2 dir;
        double l = e;
        if (! closed && k == 0)
            dir = nOut;
        else if (! closed && k == m - 1)
            dir = nIn;
        else
        {
            // Two unit normals sum to a length of 2·cos(half the turn), so 2 / len is the miter
            // factor. A straight joint has len 2 and factor 1; a right angle has len 1.414 and
            // factor 1.414.
            const V2 s { nIn.x + nOut.x, nIn.y + nOut.y };
            const double len = std::sqrt(s.x * s.x + s.y * s.y);
            if (len < 1e-4)
                dir = nIn; // a full turn back: no miter spike
            else
            {
                const double h = std::min(2.5, 2.0 / len);
                dir = { h * s.x / len, h * s.y / len };
                // Once the miter is capped at 2.5, the vertex lies closer to the centre line than
                // e. With len 0.4, 2.5 * 0.4 / 2 gives 0.5, so coverage uses half of e.
                l = std::min(1.0, h * len / 2.0) * e;
            }
        }
        nIn = nOut;
        const Pt& q = p[(size_t) k];
        // Each point yields exactly two vertices, which the index arithmetic below relies on.
        push(mesh, q.x + e * dir.x, q.y + e * dir.y, colour, l, hw);
        push(mesh, q.x - e * dir.x, q.y - e * dir.y, colour, -l, hw);
    }

    const int segments = closed ? m : m - 1;
    for (int k = 0; k < segments; ++k)
    {
        const auto a = base + 2 * (std::uint32_t) k;
        const auto b = base + 2 * (std::uint32_t) ((k + 1) % m);
        tri(mesh, a, a + 1, b);
        tri(mesh, b, a + 1, b + 1);
    }
}

void strokeDashed(Mesh& mesh, const Pt* pts, int n, float width, Rgba colour, float pxScale, float dashOn,
                  float dashOff)
{
    if (n < 2 || ! (dashOn > 0.0f))
        return;

    double total = 0.0;
    for (int i = 0; i + 1 < n; ++i)
        total += distance(pts[i], pts[i + 1]);
    // Without a gap, or with a pattern finer than any display shows, the walk
    // below would never end or never be seen: stroke solid instead.
    if (! (dashOff > 0.0f) || ! std::isfinite(total) || total / ((double) dashOn + dashOff) > maxDashes)
    {
        strokePolyline(mesh, pts, n, false, width, colour, pxScale);
        return;
    }

    thread_local std::vector<Pt> seg;
    seg.clear();
    seg.push_back(pts[0]);
    bool on = true;
    // left is what remains of the current dash or gap, and it carries over corners. With 4 on, 2
    // off and a 9-unit segment, splits fall at 4 and 6, and the last 3 units leave 1 for the next
    // segment.
    double left = dashOn;
    for (int i = 0; i + 1 < n; ++i)
    {
        double ax = pts[i].x, ay = pts[i].y;
        const double bx = pts[i + 1].x, by = pts[i + 1].y;
        double len = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
        while (len > left)
        {
            // ax, ay and len all describe the rest of the segment, so t is a fraction of that
            // rest.
            const double t = left / len;
            ax += t * (bx - ax);
            ay += t * (by - ay);
            len -= left;
            const Pt split { (float) ax, (float) ay };
            if (on)
            {
                seg.push_back(split);
                strokePolyline(mesh, seg.data(), (int) seg.size(), false, width, colour, pxScale);
                on = false;
                left = dashOff;
            }
            else
            {
                seg.clear();
                seg.push_back(split);
                on = true;
                left = dashOn;
            }
        }
        if (on)
            seg.push_back(pts[i + 1]);
        left -= len;
    }
    if (on && seg.size() >= 2)
        strokePolyline(mesh, seg.data(), (int) seg.size(), false, width, colour, pxScale);
}

void fillConvex(Mesh& mesh, const Pt* pts, int n, Rgba colour, float pxScale)
{
    if (n < 3)
        return;

    double area = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const Pt& a = pts[i];
        const Pt& b = pts[(i + 1) % n];
        area += (double) a.x * b.y - (double) a.y * b.x;
    }
    // The sign of the doubled area tells the point order, and sigma makes -sigma * normal point
    // outwards either way. For (0,0), (1,0), (1,1), (0,1) the sum is 2 and the first edge's normal
    // (0,1) points inwards, so it is flipped.
    const double sigma = area >= 0.0 ? 1.0 : -1.0;
    const double t = 0.5 / sanePx(pxScale);
    const auto base = (std::uint32_t) mesh.vertices.size();

    for (int j = 0; j < n; ++j)
    {
        const V2 nIn = normal(pts[(j + n - 1) % n], pts[j]);
        const V2 nOut = normal(pts[j], pts[(j + 1) % n]);
        V2 g { -sigma * nIn.x, -sigma * nIn.y };
        const V2 q { -sigma * (nIn.x + nOut.x), -sigma * (nIn.y + nOut.y) };
        const double len = std::sqrt(q.x * q.x + q.y * q.y);
        if (len > 1e-4)
        {
            const double h = std::min(2.5, 2.0 / len);
            g = { h * q.x / len, h * q.y / len };
        }
        // Outer vertex first, inner second: coverage runs from -t to t across the edge, one device
        // pixel in all.
        push(mesh, pts[j].x + t * g.x, pts[j].y + t * g.y, colour, -t, -1.0);
        push(mesh, pts[j].x - t * g.x, pts[j].y - t * g.y, colour, t, -1.0);
    }

    for (int j = 0; j < n; ++j)
    {
        const auto a = base + 2 * (std::uint32_t) j;
        const auto b = base + 2 * (std::uint32_t) ((j + 1) % n);
        tri(mesh, a, a + 1, b);
        tri(mesh, b, a + 1, b + 1);
    }
    // A fan from the first inner vertex covers the interior, which is why the polygon must be
    // convex.
    for (int i = 1; i <= n - 2; ++i)
        tri(mesh, base + 1, base + 2 * (std::uint32_t) i + 1, base + 2 * (std::uint32_t) i + 3);
}

void fillUnderCurve(Mesh& mesh, const Pt* pts, int n, Rgba colour)
{
    if (n < 4)
        return;
    const double base = pts[0].y;
    // Only the y of pts[0] is used and pts[n - 1] is not read, so n points give n - 3 quads: 9
    // points make 6.
    for (int i = 1; i <= n - 3; ++i)
    {
        const Pt& a = pts[i];
        const Pt& b = pts[i + 1];
        const auto v0 = push(mesh, a.x, a.y, colour, 1000.0, -1.0);
        const auto v1 = push(mesh, b.x, b.y, colour, 1000.0, -1.0);
        const auto v2 = push(mesh, b.x, base, colour, 1000.0, -1.0);
        const auto v3 = push(mesh, a.x, base, colour, 1000.0, -1.0);
        tri(mesh, v0, v1, v2);
        tri(mesh, v0, v2, v3);
    }
}
} // namespace reso::scene
