/*
 * Checks how polylines, convex shapes, curve fills and whole frames turn into a triangle mesh
 * whose vertices carry a coverage pair for soft edges. Small cases fix vertex and index counts
 * first, then exact positions at corners, dash ends and fill edges. The primitives append to the
 * mesh they are given, whereas tessellating a scene replaces its contents, and the last test
 * relies on that when it reuses one mesh. Frames are built by hand from items, so layer, fill and
 * alpha can be varied one at a time.
 */
#include "SceneTessellation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace reso::scene;
using reso::ufuk::Pt;

namespace
{
const Rgba white { 255, 255, 255, 255 };

// 700 units long, the length from which the dash counts below follow.
std::vector<Pt> zeroLine() { return { { 12, 106 }, { 712, 106 } }; }

// A closed outline: a baseline point, 351 curve points from x = 12 to 712 in a sawtooth, and a
// baseline point again, 353 in all.
std::vector<Pt> flame()
{
    std::vector<Pt> p { { 12, 452 } };
    for (int i = 0; i < 351; ++i)
        p.push_back({ 12.0f + 2.0f * i, 452.0f - 9.0f * (float) (i % 7) });
    p.push_back({ 712, 452 });
    return p;
}

std::vector<Pt> square() { return { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } }; }

double dist(double x0, double y0, double x1, double y1) { return std::hypot(x1 - x0, y1 - y0); }

// A width of 0 leaves only the fill, and NO_COLOUR as fill leaves only the stroke; the scene test
// uses both.
reso::ufuk::Item polyline(std::vector<Pt> pts, float width, bool closed, std::uint32_t fill)
{
    reso::ufuk::Item it;
    it.kind = 0;
    it.pts = std::move(pts);
    it.colour = 0xEDE9E1;
    it.width = width;
    it.closed = closed;
    it.fill = fill;
    return it;
}

reso::ufuk::Item rect(float x, float y, float w, float h, std::uint32_t fill, float alpha = 1.0f)
{
    reso::ufuk::Item it;
    it.kind = 1;
    it.x = x;
    it.y = y;
    it.w = w;
    it.h = h;
    it.fill = fill;
    it.alpha = alpha;
    return it;
}

// Keeps the used count in step with the vector, since only the first used items of a layer are
// drawn.
void add(reso::ufuk::Frame& f, int layer, reso::ufuk::Item it)
{
    f.layers[(size_t) layer].push_back(std::move(it));
    f.used[(size_t) layer] = (int) f.layers[(size_t) layer].size();
}
} // namespace

TEST(Tessellation, VertexAndIndexCountsOfEachPrimitive)
{
    const auto zigzag = std::vector<Pt> { { 0, 0 }, { 5, 5 }, { 10, 0 }, { 15, 5 }, { 20, 0 } };
    auto repeated = square();
    repeated.push_back(repeated.front());
    const auto hexagon = std::vector<Pt> { { 0, 0 }, { 4, -3 }, { 8, 0 }, { 8, 5 }, { 4, 8 }, { 0, 5 } };
    const auto line = zeroLine();
    const auto fl = flame();
    const float nan = std::nanf("");
    const Pt same[] = { { 5, 5 }, { 5, 5 } };

    // A stroke has 2 vertices per point and 6 indices per segment, so an open line of 5 gives 10
    // and 4 x 6 = 24. A convex fill of n points has 2n vertices and 3(n - 2) + 6n indices: 30 for
    // 4 points, 48 for 6. The flame's 350 segments take 4 vertices and 6 indices each. The dashed
    // line repeats every 6 units, and 700 / 6 rounds up to 117 dashes of 4 vertices. The finest
    // pattern would need 3.5 billion dashes, so it is drawn solid.
    const struct
    {
        const char* what;
        std::function<void(Mesh&)> draw;
        size_t vertices, indices;
    } cases[] = {
        { "open line of 2", [&](Mesh& m) { strokePolyline(m, line.data(), 2, false, 1, white, 1); }, 4, 6 },
        { "open line of 5", [&](Mesh& m) { strokePolyline(m, zigzag.data(), 5, false, 1, white, 1); }, 10, 24 },
        { "closed square", [&](Mesh& m) { strokePolyline(m, square().data(), 4, true, 1, white, 1); }, 8, 24 },
        { "closed, repeat of the first dropped",
          [&](Mesh& m) { strokePolyline(m, repeated.data(), 5, true, 1, white, 1); }, 8, 24 },
        { "two identical points", [&](Mesh& m) { strokePolyline(m, same, 2, false, 1, white, 1); }, 0, 0 },
        { "width 0", [&](Mesh& m) { strokePolyline(m, line.data(), 2, false, 0, white, 1); }, 0, 0 },
        { "convex fill of 4", [&](Mesh& m) { fillConvex(m, square().data(), 4, white, 1); }, 8, 30 },
        { "convex fill of 6", [&](Mesh& m) { fillConvex(m, hexagon.data(), 6, white, 1); }, 12, 48 },
        { "convex fill of 2", [&](Mesh& m) { fillConvex(m, hexagon.data(), 2, white, 1); }, 0, 0 },
        { "delta flame fill", [&](Mesh& m) { fillUnderCurve(m, fl.data(), 353, white); }, 1400, 2100 },
        { "under a curve of 3", [&](Mesh& m) { fillUnderCurve(m, fl.data(), 3, white); }, 0, 0 },
        { "dashed zero line: 117 dashes", [&](Mesh& m) { strokeDashed(m, line.data(), 2, 1, white, 1, 2, 4); }, 468, 702 },
        { "no gap: solid", [&](Mesh& m) { strokeDashed(m, line.data(), 2, 1, white, 1, 2, 0); }, 4, 6 },
        { "negative gap: solid", [&](Mesh& m) { strokeDashed(m, line.data(), 2, 1, white, 1, 2, -1); }, 4, 6 },
        { "NaN gap: solid", [&](Mesh& m) { strokeDashed(m, line.data(), 2, 1, white, 1, 2, nan); }, 4, 6 },
        { "far too fine a pattern: solid",
          [&](Mesh& m) { strokeDashed(m, line.data(), 2, 1, white, 1, 1e-7f, 1e-7f); }, 4, 6 },
        { "no dash length: nothing", [&](Mesh& m) { strokeDashed(m, line.data(), 2, 1, white, 1, 0, 4); }, 0, 0 },
    };
    for (const auto& c : cases)
    {
        Mesh mesh;
        c.draw(mesh);
        EXPECT_EQ(mesh.vertices.size(), c.vertices) << c.what;
        EXPECT_EQ(mesh.indices.size(), c.indices) << c.what;
        // An index past the last vertex would make the mesh unusable even if the counts agree.
        for (auto i : mesh.indices)
            ASSERT_LT(i, mesh.vertices.size()) << c.what;
    }
}

TEST(Tessellation, AppendedIndicesFollowTheVerticesAlreadyThere)
{
    Mesh mesh;
    const auto line = zeroLine();
    strokePolyline(mesh, line.data(), 2, false, 1, white, 1);
    // The temporary square lives until the end of the full expression, so its pointer stays valid
    // throughout the call.
    fillConvex(mesh, square().data(), 4, white, 1);
    ASSERT_EQ(mesh.indices.size(), 6u + 30u);
    // The stroke has used vertices 0 to 3, so the fill's indices start at 4 and its 8 vertices end
    // at 11.
    EXPECT_EQ(mesh.indices[6], 4u);
    EXPECT_EQ(*std::max_element(mesh.indices.begin(), mesh.indices.end()), 11u);
}

TEST(Tessellation, ClosedSquareCornersMiterBySquareRootOfTwo)
{
    Mesh mesh;
    const auto sq = square();
    strokePolyline(mesh, sq.data(), 4, true, 2.0f, white, 1.0f);
    // Half the width plus a margin of 0.75 pixel, at one pixel per unit.
    const double e = 1.0 + 0.75;
    ASSERT_EQ(mesh.vertices.size(), 8u);
    for (int k = 0; k < 4; ++k)
        for (int side = 0; side < 2; ++side)
        {
            const Vtx& v = mesh.vertices[(size_t) (2 * k + side)];
            // The corner moves out along the diagonal, 1.75 x 1.414 = 2.47 units, so that both
            // adjoining edges keep their full 1.75. The coverage value stays at 1.75 because it
            // measures the distance from the edge line, not from the corner.
            EXPECT_NEAR(dist(v.x, v.y, sq[(size_t) k].x, sq[(size_t) k].y), e * std::sqrt(2.0), 1e-5) << k;
            EXPECT_NEAR(v.cov[0], side == 0 ? e : -e, 1e-6) << k;
            EXPECT_EQ(v.cov[1], 1.0f);
        }
    // One side of the ring lies inside the square, the other outside.
    EXPECT_NEAR(mesh.vertices[0].x, 1.75, 1e-5);
    EXPECT_NEAR(mesh.vertices[0].y, 1.75, 1e-5);
    EXPECT_NEAR(mesh.vertices[1].x, -1.75, 1e-5);
    EXPECT_NEAR(mesh.vertices[1].y, -1.75, 1e-5);
}

TEST(Tessellation, HairpinAndSharpAnglesStayWithinTheMiterLimit)
{
    const double e = 0.5 + 0.75;
    {
        Mesh mesh;
        // The two segments run in opposite directions, so their normals cancel and give no
        // direction for a miter.
        const Pt hairpin[] = { { 0, 0 }, { 10, 0 }, { 0, 0 } };
        strokePolyline(mesh, hairpin, 3, false, 1.0f, white, 1.0f);
        // The turning point takes the incoming normal: no spike.
        EXPECT_NEAR(mesh.vertices[2].x, 10.0, 1e-6);
        EXPECT_NEAR(std::abs(mesh.vertices[2].y), e, 1e-6);
        EXPECT_NEAR(std::abs(mesh.vertices[2].cov[0]), e, 1e-6);
    }
    {
        Mesh mesh;
        const Pt sharp[] = { { 0, 0 }, { 10, 0 }, { 0, 2 } };
        strokePolyline(mesh, sharp, 3, false, 1.0f, white, 1.0f);
        const Vtx& v = mesh.vertices[2];
        // The limit is 2.5 times the half extent, here 3.125 units; a full miter at this angle
        // would reach much further.
        EXPECT_NEAR(dist(v.x, v.y, 10, 0), 2.5 * e, 1e-5) << "miter cut at its limit";
        // Coverage distance equals the true distance from the first segment's line (y = 0).
        EXPECT_NEAR(std::abs(v.cov[0]), std::abs(v.y), 1e-5);
        // The cut tip lies nearer to the line than a full miter would, so its coverage distance
        // must shrink with it; keeping the full value would distort the soft edge.
        EXPECT_LT(std::abs(v.cov[0]), e);
    }
}

TEST(Tessellation, StrokeGeometryLeavesRoomForTheCoverageRamp)
{
    // Width 1 at two device pixels per unit: the coverage of a one-pixel box
    // reaches 0 at 1.5 pixels from the centre line; the geometry goes to 1.75.
    Mesh mesh;
    const Pt line[] = { { 0, 0 }, { 10, 0 } };
    strokePolyline(mesh, line, 2, false, 1.0f, white, 2.0f);
    // In scene units the half extent is 0.5 + 0.75 / 2 = 0.875, which is 1.75 device pixels at
    // this scale. The second coverage value holds the half width, 0.5.
    EXPECT_FLOAT_EQ(mesh.vertices[0].y, 0.875f);
    EXPECT_FLOAT_EQ(mesh.vertices[0].cov[0], 0.875f);
    EXPECT_FLOAT_EQ(mesh.vertices[0].cov[1], 0.5f);
    EXPECT_FLOAT_EQ(mesh.vertices[1].y, -0.875f);
    EXPECT_FLOAT_EQ(mesh.vertices[1].cov[0], -0.875f);
}

TEST(Tessellation, DashesFollowThePatternAndRunAcrossCorners)
{
    {
        Mesh mesh;
        const auto line = zeroLine();
        strokeDashed(mesh, line.data(), 2, 1, white, 1, 2, 4);
        ASSERT_EQ(mesh.vertices.size(), 468u);
        // Each dash has four vertices, two at each end, so the last of the 117 dashes begins at
        // vertex 464. It starts at 12 + 116 x 6 = 708 and ends at 710.
        EXPECT_FLOAT_EQ(mesh.vertices[0].x, 12.0f);
        EXPECT_FLOAT_EQ(mesh.vertices[2].x, 14.0f);
        EXPECT_FLOAT_EQ(mesh.vertices[464].x, 708.0f);
        EXPECT_FLOAT_EQ(mesh.vertices[466].x, 710.0f);
    }
    {
        // On 4, off 1 around a corner: (0,0)–(3,0)–(3,1) with a join, then (3,2)–(3,3).
        Mesh mesh;
        const Pt corner[] = { { 0, 0 }, { 3, 0 }, { 3, 3 } };
        strokeDashed(mesh, corner, 3, 1, white, 1, 4, 1);
        // The first dash has three points because of the corner, hence 6 vertices and 12 indices;
        // the second has two points, 4 vertices and 6 indices. The path is 6 units long, so the
        // second dash, which starts at 5, is cut off after 1 unit.
        ASSERT_EQ(mesh.vertices.size(), 10u);
        EXPECT_EQ(mesh.indices.size(), 18u);
        EXPECT_NEAR(mesh.vertices[4].y, 1.0, 1e-6);
        EXPECT_NEAR(mesh.vertices[6].y, 2.0, 1e-6);
        EXPECT_NEAR(mesh.vertices[8].y, 3.0, 1e-6);
    }
}

TEST(Tessellation, ConvexFillFadesAcrossItsEdgeInEitherOrientation)
{
    // Reversing the points turns the outward side around, so the fill has to find the orientation
    // itself; with a fixed normal the fade would lie inside the shape for one of the two.
    for (bool reversed : { false, true })
    {
        auto sq = square();
        if (reversed)
            std::reverse(sq.begin(), sq.end());
        Mesh mesh;
        fillConvex(mesh, sq.data(), 4, white, 1.0f);
        for (size_t j = 0; j < 4; ++j)
        {
            // Vertices come in pairs per corner, the outer one first, each half a pixel from the
            // true edge.
            const Vtx& outer = mesh.vertices[2 * j];
            const Vtx& inner = mesh.vertices[2 * j + 1];
            const bool outerOutside = outer.x < 0 || outer.x > 10 || outer.y < 0 || outer.y > 10;
            EXPECT_TRUE(outerOutside) << reversed << " " << j;
            EXPECT_NEAR(std::abs(outer.x - sq[j].x), 0.5, 1e-6);
            EXPECT_NEAR(std::abs(inner.y - sq[j].y), 0.5, 1e-6);
            EXPECT_TRUE(inner.x > 0 && inner.x < 10 && inner.y > 0 && inner.y < 10) << reversed << " " << j;
            EXPECT_EQ(outer.cov[0], -0.5f);
            EXPECT_EQ(inner.cov[0], 0.5f);
            // A negative second coverage value sets fills apart from strokes, which hold their
            // half width there.
            EXPECT_EQ(outer.cov[1], -1.0f);
        }
    }
}

TEST(Tessellation, ItemAlphaBecomesTheColourByte)
{
    const struct
    {
        float alpha;
        std::uint8_t byte;
    } cases[] = { { 1.5f, 255 }, { 1.0f, 255 }, { 0.5f, 128 }, { 0.0f, 0 }, { -0.2f, 0 }, { std::nanf(""), 0 } };
    // Alpha is clamped to 0..1 and then rounded: 0.5 x 255 = 127.5 becomes 128. NaN becomes 0, and
    // a fully transparent rectangle still yields its 8 vertices.
    for (const auto& c : cases)
    {
        reso::ufuk::Frame f;
        add(f, 3, rect(100, 100, 10, 10, 0xFFBE26, c.alpha));
        Mesh mesh;
        tessellateScene(f, mesh, 1.0f, false);
        ASSERT_EQ(mesh.vertices.size(), 8u);
        const Rgba col = mesh.vertices[0].col;
        EXPECT_EQ(col.a, c.byte) << c.alpha;
        EXPECT_EQ(col.r, 0xFF);
        EXPECT_EQ(col.g, 0xBE);
        EXPECT_EQ(col.b, 0x26);
    }
}

TEST(Tessellation, SceneTakesGroundLinesAndFillsButLeavesTheOverlay)
{
    reso::ufuk::Frame f;
    add(f, 0, polyline(zeroLine(), 1.0f, false, reso::ufuk::NO_COLOUR)); // 4 + 6
    reso::ufuk::Item text;
    text.kind = 2;
    text.text = "4";
    add(f, 1, text);
    auto fl = flame();
    add(f, 2, polyline(fl, 0.0f, true, 0xFFBE26));                   // under the curve: 1400 + 2100
    add(f, 3, polyline(square(), 0.0f, true, 0xFFBE26));             // cap: 8 + 30
    add(f, 3, polyline(square(), 1.0f, true, 0x121315));             // handle: 8 + 30, ring 8 + 24
    // The plate and the cut bar further down are both filled rectangles in layer 3, so the layer
    // alone does not decide what goes to the overlay.
    add(f, 3, rect(10, 10, 26, 12, 0x121315));                       // value plate: overlay
    add(f, 3, rect(10, 10, 0, 474, 0x0B0C0E));                       // empty: nothing
    add(f, 3, rect(10, 10, 5, 5, reso::ufuk::NO_COLOUR));            // no fill: nothing
    add(f, 3, rect(10, 10, 2.5f, 12, 0xFFBE26));                     // cut bar: 8 + 30
    add(f, 4, rect(12, 74, 78, 474, 0x0B0C0E));                      // focus shading: overlay
    f.layers[3].push_back(polyline(zeroLine(), 1.0f, false, reso::ufuk::NO_COLOUR)); // beyond used

    Mesh mesh;
    // Old contents must be discarded but their storage kept: the counts below leave no room for
    // the 5000 vertices, and the capacity must not change.
    mesh.vertices.resize(5000);
    const auto capacity = mesh.vertices.capacity();
    tessellateScene(f, mesh, 1.0f, true);
    EXPECT_EQ(mesh.vertices.capacity(), capacity);
    EXPECT_EQ(mesh.vertices.size(), 24u + 4 + 1400 + 8 + 8 + 8 + 8);
    EXPECT_EQ(mesh.indices.size(), 36u + 6 + 2100 + 30 + 30 + 24 + 30);

    // The ground: the well, then the top band with its gradient, then the border.
    EXPECT_EQ(mesh.vertices[0].col.r, 0x12);
    EXPECT_EQ(mesh.vertices[4].col.r, 0x1A);
    EXPECT_EQ(mesh.vertices[6].col.r, 0x12);
    EXPECT_EQ(mesh.vertices[8].col.r, 0x0B);
    EXPECT_EQ(mesh.vertices[6].y, 144.0f);
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(mesh.vertices[(size_t) i].col.a, 255);
    EXPECT_EQ(mesh.indices[36], 24u);

    // Without the ground the same frame gives just the items, which also shows that the second
    // call did not append to the first.
    tessellateScene(f, mesh, 1.0f, false);
    EXPECT_EQ(mesh.vertices.size(), 4u + 1400 + 8 + 8 + 8 + 8);
}
