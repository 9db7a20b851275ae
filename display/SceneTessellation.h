#pragma once

#include "SceneMesh.h"
#include "UfukFrame.h"

namespace reso::scene
{
// The lines and fills of layers 0 to 3 of a frame as one antialiased mesh,
// with the well's background first when ground is set. Empties the mesh first
// and keeps its capacity.
void tessellateScene(const ufuk::Frame& frame, Mesh& mesh, float pxScale, bool ground);

// The functions below append to the mesh.
void strokePolyline(Mesh& mesh, const ufuk::Pt* pts, int n, bool closed, float width, Rgba colour, float pxScale);
// An open dashed stroke; the pattern starts on. An off length of 0 or less, or a
// pattern too fine to show as dashes, strokes solid.
void strokeDashed(Mesh& mesh, const ufuk::Pt* pts, int n, float width, Rgba colour, float pxScale, float dashOn,
                  float dashOff);
// A convex polygon with a half-pixel coverage fringe.
void fillConvex(Mesh& mesh, const ufuk::Pt* pts, int n, Rgba colour, float pxScale);
// The area between pts[1] … pts[n-2] and the horizontal through pts[0], solid.
void fillUnderCurve(Mesh& mesh, const ufuk::Pt* pts, int n, Rgba colour);
} // namespace reso::scene
