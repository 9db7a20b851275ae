#include "Screenshot.h"
#include "GLHost.h"
#include "SceneFrames.h"
#include "ScenePaint.h"
#include "SceneRendererSoft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace reso::scene;
using namespace kirne::test;
using reso::ufuk::Frame;

namespace
{
// Antialiasing differs between the mesh and juce::Graphics; 4 x 4 box averages
// absorb that, a dropped or shifted line does not.
constexpr int box = 4;
constexpr int boxTolerance = 24;
// Where the software picture is flat, the OpenGL one must match closely.
constexpr int flatTolerance = 2;

juce::Image softImage(const Frame& f, float scale)
{
    SceneRendererSoft soft;
    juce::Image image;
    EXPECT_TRUE(soft.renderToImage(f, scale, image));
    return image;
}

// The OpenGL picture with the overlay painted over it, as the view shows it.
juce::Image glImage(SceneRendererGL& gl, const Frame& f, float scale)
{
    juce::Image image;
    EXPECT_TRUE(gl.renderToImage(f, scale, image));
    if (image.isValid())
    {
        juce::Graphics g(image);
        g.addTransform(juce::AffineTransform::translation(-12.0f, -48.0f).scaled(scale));
        paintOverlay(g, f);
    }
    return image;
}

int channel(juce::PixelARGB p, int c) { return c == 0 ? p.getRed() : (c == 1 ? p.getGreen() : p.getBlue()); }

// The largest difference of any channel between the two images' box averages.
int worstBoxDifference(const juce::Image& a, const juce::Image& b, int& atX, int& atY)
{
    const juce::Image::BitmapData da(a, juce::Image::BitmapData::readOnly), db(b, juce::Image::BitmapData::readOnly);
    int worst = 0;
    for (int by = 0; by + box <= a.getHeight(); by += box)
        for (int bx = 0; bx + box <= a.getWidth(); bx += box)
            for (int c = 0; c < 3; ++c)
            {
                int sa = 0, sb = 0;
                for (int y = by; y < by + box; ++y)
                    for (int x = bx; x < bx + box; ++x)
                    {
                        sa += channel(*(const juce::PixelARGB*) da.getPixelPointer(x, y), c);
                        sb += channel(*(const juce::PixelARGB*) db.getPixelPointer(x, y), c);
                    }
                const int d = std::abs(sa - sb) / (box * box);
                if (d > worst)
                {
                    worst = d;
                    atX = bx;
                    atY = by;
                }
            }
    return worst;
}

// Pixels whose 5 x 5 neighbourhood is one colour in the software picture, and
// how many of them differ in the OpenGL one by more than the tolerance.
int flatMismatches(const juce::Image& soft, const juce::Image& gl, int& flat)
{
    int bad = 0;
    flat = 0;
    for (int y = 2; y < soft.getHeight() - 2; y += 3)
        for (int x = 2; x < soft.getWidth() - 2; x += 3)
        {
            const auto centre = soft.getPixelAt(x, y).getARGB();
            bool same = true;
            for (int dy = -2; dy <= 2 && same; ++dy)
                for (int dx = -2; dx <= 2 && same; ++dx)
                    same = soft.getPixelAt(x + dx, y + dy).getARGB() == centre;
            if (! same)
                continue;
            ++flat;
            const auto s = soft.getPixelAt(x, y), g = gl.getPixelAt(x, y);
            if (std::abs(s.getRed() - g.getRed()) > flatTolerance || std::abs(s.getGreen() - g.getGreen()) > flatTolerance
                || std::abs(s.getBlue() - g.getBlue()) > flatTolerance)
                ++bad;
        }
    return bad;
}

// The current line, the brightest polyline of the frame.
reso::ufuk::Item& currentLine(Frame& f) { return f.layers[3][0]; }

class SceneCompare : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(waitReady(gl)); }

    GLWindow gl;
    const Frame busy = busyFrame();
};
} // namespace

TEST_F(SceneCompare, BothRenderersDrawTheSameBusyFrame)
{
    for (float scale : { 1.0f, 2.0f })
    {
        const auto soft = softImage(busy, scale);
        const auto hard = glImage(*gl.renderer, busy, scale);
        ASSERT_EQ(hard.getWidth(), soft.getWidth());
        ASSERT_EQ(hard.getHeight(), soft.getHeight());

        int x = 0, y = 0;
        EXPECT_LE(worstBoxDifference(soft, hard, x, y), boxTolerance) << "scale " << scale << " at " << x << ", " << y;
        int flat = 0;
        EXPECT_EQ(flatMismatches(soft, hard, flat), 0) << "scale " << scale;
        EXPECT_GT(flat, soft.getWidth() * soft.getHeight() / 30) << "most of the well is flat ground";

        const auto tag = juce::String((int) scale) + "x.png";
        kirne::test::saveScreenshot(soft, "display", "busy_software_" + tag);
        kirne::test::saveScreenshot(hard, "display", "busy_opengl_" + tag);
    }
}

TEST_F(SceneCompare, ComparisonCatchesADroppedOrShiftedLine)
{
    const auto soft = softImage(busy, 1.0f);

    auto dropped = busy;
    auto& items = dropped.layers[3];
    items.erase(items.begin());
    dropped.used[3] -= 1;
    auto shifted = busy;
    for (auto& p : currentLine(shifted).pts)
        p.y += 2.0f;

    for (const auto* changed : { &dropped, &shifted })
    {
        int x = 0, y = 0;
        EXPECT_GT(worstBoxDifference(soft, glImage(*gl.renderer, *changed, 1.0f), x, y), boxTolerance);
    }
}

TEST_F(SceneCompare, ScreenshotPixelsShowGroundNeedleCapAndCurve)
{
    // A needle cap: a closed amber four-point polyline with a fill in layer 3.
    const reso::ufuk::Item* cap = nullptr;
    for (int i = 0; i < busy.used[3] && cap == nullptr; ++i)
    {
        const auto& it = busy.layers[3][(size_t) i];
        if (it.kind == 0 && it.closed && it.pts.size() == 4 && it.fill == 0xFFBE26)
            cap = &it;
    }
    ASSERT_NE(cap, nullptr);
    float cx = 0, cy = 0;
    for (const auto& p : cap->pts)
        cx += p.x / 4, cy += p.y / 4;

    // The sensitivity curve: the dashed ink line of layer 1; its first dash
    // runs from the left edge.
    const reso::ufuk::Item* curve = nullptr;
    for (int i = 0; i < busy.used[1] && curve == nullptr; ++i)
        if (busy.layers[1][(size_t) i].dashed && busy.layers[1][(size_t) i].colour == 0xEDE9E1)
            curve = &busy.layers[1][(size_t) i];
    ASSERT_NE(curve, nullptr);
    const auto onCurve = curve->pts[1];

    for (float scale : { 1.0f, 2.0f })
        for (const auto& image : { softImage(busy, scale), glImage(*gl.renderer, busy, scale) })
        {
            const auto at = [&](float x, float y) {
                return image.getPixelAt((int) ((x - 12.0f) * scale), (int) ((y - 48.0f) * scale));
            };
            EXPECT_EQ(at(400, 520).getARGB(), 0xFF121315u) << "ground, scale " << scale;
            const auto amber = at(cx, cy);
            EXPECT_NEAR(amber.getRed(), 0xFF, 8) << "cap, scale " << scale;
            EXPECT_NEAR(amber.getGreen(), 0xBE, 8) << "cap, scale " << scale;
            EXPECT_NEAR(amber.getBlue(), 0x26, 8) << "cap, scale " << scale;
            // Ink at alpha 0.75 over ground, partly covered: well above the ground's 0.08.
            EXPECT_GT(at(onCurve.x, onCurve.y).getBrightness(), 0.2f) << "curve, scale " << scale;
        }
}
