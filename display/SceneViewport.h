#pragma once

namespace reso::scene
{
// Device pixels per logical pixel of a component that an OpenGL context draws
// into through a viewport viewportWidth pixels wide: the display's scale and any
// host's scale of the component's window alike. The fallback while either is empty.
double contextScale(int viewportWidth, float componentWidth, double fallback);

// Device-pixel rectangle of the well in a GL viewport, rows counted from the bottom.
struct WellViewport
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// The well (x, y, w, h in logical pixels of the host, rows from the top) at
// rendering scale s in a viewport vh pixels high. Sizes round half to even;
// false when either side rounds below 1 pixel.
bool wellViewport(float x, float y, float w, float h, double s, int vh, WellViewport& out);

// Device pixels per canvas unit of a well drawn pw pixels wide.
inline float pixelsPerUnit(int pw) { return (float) pw / 700.0f; }

// Device pixels per canvas unit the mesh is tessellated for: the well's width
// at the rendering scale, or 1 while the well is empty.
float meshPixelScale(float w, float h, float scale);
} // namespace reso::scene
