#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace reso::scene
{
struct Rgba
{
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
};

// One vertex, uploaded to the GPU unchanged. cov is the coverage pair: for a
// stroke (signed distance from the centre line, half width); for a fill fringe
// (signed distance inside the edge, -1); solid (1000, -1).
struct Vtx
{
    float x = 0.0f;
    float y = 0.0f;
    Rgba col;
    float cov[2] = { 0.0f, 0.0f };
};

static_assert(sizeof(Vtx) == 20, "the renderer uploads vertices as 20-byte records");
static_assert(offsetof(Vtx, col) == 8 && offsetof(Vtx, cov) == 12, "vertex layout");

// Triangles as index triples; no winding is required.
struct Mesh
{
    std::vector<Vtx> vertices;
    std::vector<std::uint32_t> indices;
};
} // namespace reso::scene
