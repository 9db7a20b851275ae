#pragma once

#include <juce_core/juce_core.h>

namespace reso::sizing
{
constexpr int canvasWidth = 1000;
constexpr int canvasHeight = 560;
constexpr int minWidth = 750;
constexpr int minHeight = 420;
constexpr int maxWidth = 2000;
constexpr int maxHeight = 1120;

// The window height for a width: width × 0.56 rounded half up.
int heightFor (int width);

// The tallest window a fit width allows: width × 0.56 rounded up.
int maxHeightFor (int fitWidth);

// The widest window a user area of W × H allows, leaving 48 pixels of height
// and 16 of width free, for a window the host shows at hostScale screen pixels
// per pixel of its own: the widest whose scaled size fits, never below 750.
int fitWidthFor (int areaWidth, int areaHeight, float hostScale = 1.0f);

// A wanted width brought into 750 … fit.
int openingWidth (int wanted, int fitWidth);

// How many pixels a host size of hostWidth × hostHeight is from the smallest
// whole-pixel size that holds a window of width × height at scale, the size the
// framework's wrappers give the host.
int hostSizeError (int width, int height, int hostWidth, int hostHeight, float scale);

// The width, in narrowest … widest, whose window at scale is nearest a host size
// and within a pixel of it; the wanted width where it is as near as any; 0 when
// none is within a pixel.
int widthForHostSize (int hostWidth, int hostHeight, float scale, int wanted, int narrowest, int widest);

// Where the canvas sits in a window of width × height: its scale and its top
// left corner. Where the height is the width's own to within a pixel it fills the
// width from the top left; a window a host sized to another shape gets the canvas
// scaled by the smaller ratio, so that all of it shows, centred on whole pixels.
struct CanvasPlace
{
    float scale = 1.0f;
    int x = 0;
    int y = 0;
};
CanvasPlace canvasPlace (int width, int height);

// The canvas's width in window pixels in a window of width × height: the
// window's own width where the height is its own.
int canvasWidthIn (int width, int height);

// How much wider and taller a window of width × height is than the canvas it
// shows at 1000 : 560; none where the height is the width's own to within a pixel.
struct Letterbox
{
    int width = 0;
    int height = 0;
};
Letterbox letterboxOf (int width, int height);

// The UI scale in percent for a window width, ties to even.
int scalePercent (int width);

// The text of "window.size": a leading integer after trimming, 1000 when below 1
// or too large for an int.
int closedWidthFrom (const juce::String& text);
// The display's frame-rate cap for the number of open editors; 0 means none.
int fpsCapFor (int openEditors);
} // namespace reso::sizing
