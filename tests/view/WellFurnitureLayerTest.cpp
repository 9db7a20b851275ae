/*
 * Checks the software component cache, the furniture layer that uses it, and the view code that
 * fills and refreshes the furniture. The cache tests paint a small owner through the cache and
 * count how often it is asked to paint. The Furniture tests set parameters or write the view's
 * state directly, run a tick or a single refresh step, and then read the items of the layer's face
 * by name. The last test goes through the whole view in one sequence of states, judging each by a
 * few pixels of a snapshot.
 */
#include "ViewFixture.h"

#include "Motion.h"
#include "UfukGeometry.h"
#include "WellFurnitureLayer.h"

#include <algorithm>

using namespace kirne::test;
using reso::ui::SoftwareComponentCache;

namespace
{
// Counts how often the cache asks for a real paint, and fills itself with red so that a pixel
// shows whether the cached image reached the target.
class CountingOwner : public juce::Component
{
public:
    void paint(juce::Graphics& g) override
    {
        ++paints;
        g.fillAll(juce::Colours::red);
    }
    int paints = 0;
};

juce::Image paintAt(SoftwareComponentCache& cache, float scale, int w = 40, int h = 20)
{
    // Room for the owner at scale 2 with a small margin, and cleared to transparent, so any colour
    // found in it came from this one paint.
    juce::Image target(juce::Image::ARGB, w * 2 + 2, h * 2 + 2, true);
    juce::Graphics g(target);
    // The cache is handed nothing but the Graphics, so the transform is its only source for the
    // scale.
    g.addTransform(juce::AffineTransform::scale(scale));
    cache.paint(g);
    return target;
}

class Furniture : public ViewFixture
{
protected:
    Furniture()
    {
        // The focus range is set before the view starts, so the first tick already builds the
        // furniture with edges at 100 Hz and 10 kHz.
        setPlain("focus_low", 100.0f);
        setPlain("focus_high", 10000.0f);
        startSoftware();
        view->tick(1.0 / 60.0);
    }

    // Gives the first item of that name, or nullptr. The pointer leads into the face's own list,
    // so look the item up again after anything that may rebuild the furniture.
    const reso::chrome::Item* item(const std::string& name) const
    {
        for (const auto& i : view->furniture.face.items)
            if (i.name == name)
                return &i;
        return nullptr;
    }

    // The reduction readout's text after a readout period at the given deepest cut.
    void setDeepest(double db)
    {
        auto& m = view->model;
        // The same cut goes into the resonance and into depth[0], so the two agree. The text
        // changes only when a refresh follows.
        m.resCount = 1;
        m.res[0] = { 1000.0, db, -20.0 };
        m.depth[0] = db;
    }
};
} // namespace

TEST(SoftwareComponentCache, ImageSizeFollowsThePhysicalPixels)
{
    // Part pixels round to the nearest whole one, as 11 units at 1.5 make 16.5 and then 17, and an
    // owner of no width still gets an image one pixel wide.
    struct Case
    {
        int x, w;
        float scale;
        int pixels;
    };
    // The owner's local bounds start at 0, so only the width and the scale count.
    for (const auto& c : { Case { 0, 40, 1.0f, 40 }, Case { 0, 40, 2.0f, 80 }, Case { 0, 0, 2.0f, 1 }, Case { 0, 1, 2.0f, 2 },
                           Case { 0, 1, 1.0f, 1 }, Case { 3, 10, 1.5f, 15 }, Case { 0, 11, 1.5f, 17 } })
    {
        CountingOwner owner;
        owner.setBounds(c.x, 0, c.w, 10);
        SoftwareComponentCache cache(owner);
        paintAt(cache, c.scale);
        EXPECT_EQ(cache.image.getWidth(), c.pixels) << c.x << " " << c.w << " at " << c.scale;
    }
}

TEST(SoftwareComponentCache, RepaintsTheOwnerOnlyAfterAnInvalidateOrAScaleChange)
{
    CountingOwner owner;
    owner.setBounds(0, 0, 40, 20);
    SoftwareComponentCache cache(owner);

    const auto first = paintAt(cache, 1.0f);
    EXPECT_EQ(owner.paints, 1);
    EXPECT_EQ(first.getPixelAt(10, 10).getARGB(), 0xFFFF0000u);
    // Same scale and nothing invalidated, so this paint has to come from the stored image.
    paintAt(cache, 1.0f);
    EXPECT_EQ(owner.paints, 1);

    // Even a 2 by 2 area brings the owner one more paint.
    EXPECT_TRUE(cache.invalidate({ 0, 0, 2, 2 }));
    paintAt(cache, 1.0f);
    EXPECT_EQ(owner.paints, 2);
    EXPECT_TRUE(cache.invalidateAll());
    paintAt(cache, 1.0f);
    EXPECT_EQ(owner.paints, 3);

    // No invalidate comes before this paint: the new scale alone must force it. Pixel (79, 39) is
    // the last one of a 40 x 20 owner at scale 2, so the image has to fill the whole doubled area.
    const auto sharp = paintAt(cache, 2.0f);
    EXPECT_EQ(owner.paints, 4);
    EXPECT_EQ(cache.image.getWidth(), 80);
    EXPECT_EQ(sharp.getPixelAt(79, 39).getARGB(), 0xFFFF0000u);

    // Releasing drops the image itself, so the next paint has to rebuild it although the scale is
    // still 2.
    cache.releaseResources();
    EXPECT_FALSE(cache.image.isValid());
    paintAt(cache, 2.0f);
    EXPECT_EQ(owner.paints, 5);
    EXPECT_EQ(cache.image.getWidth(), 80);

    // The owner's opacity must reach the target too: half of 255 is 127.5, hence 128 give or take
    // one.
    owner.setAlpha(0.5f);
    cache.invalidateAll();
    const auto faded = paintAt(cache, 1.0f);
    EXPECT_NEAR(faded.getPixelAt(10, 10).getAlpha(), 128, 1);
}

TEST(WellFurnitureLayer, IsACachedLayerThatTakesNoMouse)
{
    reso::ui::WellFurnitureLayer layer;
    // Both start as true, so reading false proves that the layer wrote them.
    bool self = true, children = true;
    layer.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_FALSE(children);
    EXPECT_FALSE(layer.isOpaque());
    EXPECT_NE(dynamic_cast<SoftwareComponentCache*>(layer.getCachedComponentImage()), nullptr);
    EXPECT_EQ(layer.face.group, "root");

    const auto d = reso::ui::diamondPath(10.0f, 20.0f, 5.0f);
    EXPECT_EQ(d.getBounds(), juce::Rectangle<float>(5.0f, 15.0f, 10.0f, 10.0f));
    EXPECT_TRUE(d.contains(10.0f, 20.0f));
    // This point lies inside the bounding square but 4 + 4 = 8 units from the centre when measured
    // along the axes, beyond the radius of 5.
    EXPECT_FALSE(d.contains(6.0f, 16.0f));
}

TEST_F(Furniture, RebuildFillsTheModelFromTheViewAndTheSelectedBand)
{
    setPlain("b2_type", 1.0f);
    setPlain("b2_freq", 250.0f);
    // Too small a gain to show: the model must hold exactly 0, so that the text reads +0.0.
    setPlain("b2_gain", 0.003f);
    setPlain("b2_q", 0.7f);
    // The selection counts from 0 while parameter ids and the label count from 1, so index 1 is
    // band 2.
    view->selectedBand = 1;
    view->rebuildFurniture();

    // A reference, so the rebuilds further down show through it.
    const auto& m = view->wellModel;
    EXPECT_EQ(m.bandNo, 2);
    EXPECT_TRUE(m.shelf);
    EXPECT_EQ(m.typeLabel, "LOW SHELF");
    EXPECT_EQ(m.gainDb, 0.0);
    EXPECT_NEAR(m.freqHz, 250.0, 0.01);
    EXPECT_NEAR(m.focusLowHz, 100.0, 0.01);
    EXPECT_FALSE(view->furnitureDirty);
    ASSERT_NE(item("secili bant bilgisi"), nullptr);
    EXPECT_EQ(item("secili bant bilgisi")->text, "BAND 2 · LOW SHELF · 250 HZ · +0.0 DB · Q 0.70");

    // The high edge wins while both show.
    view->edgeModes[0].hover = 1.0f;
    // A press of 0.02 is enough for the high edge to count as showing, and it wins over a fully
    // hovered low edge. At 0.01 it no longer counts and the low edge takes over.
    view->edgeModes[1].press = 0.02f;
    view->rebuildFurniture();
    EXPECT_EQ(m.edge, 1);
    EXPECT_EQ(m.edgeMode.press, 0.02f);
    view->edgeModes[1].press = 0.01f;
    view->rebuildFurniture();
    EXPECT_EQ(m.edge, 0);
    EXPECT_EQ(m.edgeMode.hover, 1.0f);
}

TEST_F(Furniture, TheReductionReadoutMovesInTenthsAtMostTenTimesASecond)
{
    view->model.params.focusLowHz = 20.0;
    view->model.params.focusHighHz = 20000.0;
    setDeepest(3.449);
    // Emptying the clock and calling refreshFurniture directly, without a tick, makes the elapsed
    // time exactly what the test passes in.
    view->readoutClock = 0.0;
    view->refreshFurniture(0.1, false);
    EXPECT_EQ(view->shownCutDb, 3.4);
    EXPECT_EQ(item("toplam deger")->text, "-3.4");

    // 0.05 and 0.04 add up to 0.09 s, short of the 0.1 s period, so the text stays although the
    // cut has moved. The next 0.02 s completes the period and 3.451 shows as 3.5.
    view->refreshFurniture(0.05, false);
    setDeepest(3.451);
    view->refreshFurniture(0.04, false);
    EXPECT_EQ(item("toplam deger")->text, "-3.4");
    view->refreshFurniture(0.02, false);
    EXPECT_EQ(view->shownCutDb, 3.5);
    EXPECT_EQ(item("toplam deger")->text, "-3.5");

    setDeepest(0.05);
    view->refreshFurniture(0.1, false);
    EXPECT_EQ(view->shownCutDb, 0.0) << "below 0.3 a needle does not count";
    view->model.depth[0] = 0.35;
    // Set by hand beside depth[0], as setDeepest does, to keep the two equal.
    view->model.res[0].depthDb = 0.35;
    view->refreshFurniture(0.1, false);
    EXPECT_EQ(view->shownCutDb, 0.4); // 0.35 rounds away from zero
}

TEST_F(Furniture, EdgesEaseOrSnapWithReducedMotion)
{
    view->edgeModes[0].hoverTarget = 1.0f;
    bool eased = false;
    // The counter is shared rather than the view's own, so the test compares it with its earlier
    // value instead of expecting a fixed number.
    const auto before = dravik::ui::motion::detail::counter().load();
    view->easeEdges(eased);
    EXPECT_TRUE(eased);
    // One step covers 0.22 of the way to the target for hover; press below is quicker, with 0.35.
    EXPECT_NEAR(view->edgeModes[0].hover, 0.22f, 1e-6);
    EXPECT_EQ(dravik::ui::motion::detail::counter().load(), before + 1);

    view->edgeModes[0].pressTarget = 1.0f;
    eased = false;
    view->easeEdges(eased);
    EXPECT_NEAR(view->edgeModes[0].press, 0.35f, 1e-6);

    // Within 0.002 of its target the value lands on it exactly and no longer reports easing, so
    // the animation comes to an end.
    view->edgeModes[0] = { 0.998f, 1.0f, 0.0f, 0.0f };
    eased = false;
    view->easeEdges(eased);
    EXPECT_FALSE(eased);
    EXPECT_EQ(view->edgeModes[0].hover, 1.0f);

    dravik::ui::motion::setReduced(true);
    // Edge 0 already rests on its targets, so the two counts expected below are the hover and the
    // press of edge 1, both jumping from 0 to 1.
    view->edgeModes[1] = { 0.0f, 1.0f, 0.0f, 1.0f };
    eased = false;
    const auto counted = dravik::ui::motion::detail::counter().load();
    view->easeEdges(eased);
    // Switched back right after the one call that needs it, since the setting does not belong to
    // this view and would carry over into later tests.
    dravik::ui::motion::setReduced(false);
    EXPECT_FALSE(eased);
    EXPECT_EQ(view->edgeModes[1].hover, 1.0f);
    EXPECT_EQ(view->edgeModes[1].press, 1.0f);
    EXPECT_EQ(dravik::ui::motion::detail::counter().load(), counted + 2);
}

// Edges that move without a drag: the furniture's lines, handles and values
// follow within the tick, as the focus shading does.
TEST_F(Furniture, EdgesFollowAPresetLoadAndAPlainParameterChange)
{
    const auto expectEdgesAt = [this](const char* what) {
        for (const auto& [part, id] : { std::pair { "alt", "focus_low" }, std::pair { "ust", "focus_high" } })
        {
            const double hz = plain(id);
            // An edge past either end of the frequency axis is held half a unit inside the well,
            // which runs from 12 to 712.
            const double x = std::clamp(reso::ufuk::xOfF(hz), 12.5, 711.5);
            const auto name = std::string("focus ") + part;
            ASSERT_NE(item(name + " sinir"), nullptr);
            EXPECT_NEAR(item(name + " sinir")->x, x - 0.5, 0.006) << what << " " << part;
            EXPECT_NEAR(item(name + " tutamak")->points[0].x, x, 0.006) << what << " " << part;
            EXPECT_EQ(item(name + " deger")->text, reso::chrome::fmtHz(hz)) << what << " " << part;
        }
    };
    // The low handle's inside, 1.5 units right of its edge line, in view pixels.
    const auto lowHandlePixel = [this](double hz) {
        const auto x = juce::roundToInt(reso::ufuk::xOfF(hz) + 1.5 - 12.0);
        return snapshot().getPixelAt(x, 486 - 48).getBrightness();
    };

    proc->loadPreset(proc->presetBank.indexOf("DRUMS", "SNARE RING"));
    // A single tick has to be enough for the edges to catch up with the preset.
    view->tick(1.0 / 60.0);
    expectEdgesAt("SNARE RING");
    const double snareLow = plain("focus_low");
    EXPECT_GT(lowHandlePixel(snareLow), 0.6f);

    proc->stepPreset(1);
    ASSERT_EQ(proc->presetName, "TOM BOX");
    // Without a different low edge the last two pixel checks would ask the same spot to be both
    // bright and dark.
    ASSERT_NE(plain("focus_low"), snareLow);
    view->tick(1.0 / 60.0);
    expectEdgesAt("TOM BOX");
    screenshot(snapshot(), "view_edges_after_preset_step.png");
    EXPECT_GT(lowHandlePixel(plain("focus_low")), 0.6f);
    // The old place must have gone dark, which shows that the handle moved and was not merely
    // drawn a second time.
    EXPECT_LT(lowHandlePixel(snareLow), 0.3f);

    setPlain("focus_high", 2500.0f);
    view->tick(1.0 / 60.0);
    expectEdgesAt("a plain change");
    EXPECT_EQ(item("focus ust deger")->text, "2.5 KHZ");
}

TEST(HandleReadout, FormatsFrequencyAndGain)
{
    // From 1000 Hz up the frequency is given in kilohertz with two decimals, below that in whole
    // hertz. A gain that rounds to nothing always reads +0.0, even when it is slightly negative.
    EXPECT_EQ(reso::ui::handleReadout(1000.0, 3.0), "1.00 KHZ · +3.0 DB");
    EXPECT_EQ(reso::ui::handleReadout(999.4, 0.003), "999 HZ · +0.0 DB");
    EXPECT_EQ(reso::ui::handleReadout(250.0, -0.004), "250 HZ · +0.0 DB");
    EXPECT_EQ(reso::ui::handleReadout(12500.0, -11.96), "12.50 KHZ · -12.0 DB");
}

TEST_F(Furniture, ScreenshotsOfTheWholeView)
{
    publish(-24.0f, 2500.0, 7.0f);
    setPlain("b4_freq", 4000.0f);
    setPlain("b4_gain", 3.0f);
    setPlain("b4_q", 1.4f);
    // Two seconds of ticks let the display settle on the published spectrum before the first
    // picture.
    for (int i = 0; i < 120; ++i)
        view->tick(1.0 / 60.0);

    const auto rest = snapshot();
    screenshot(rest, "view_rest.png");
    EXPECT_EQ(rest.getPixelAt(300, 300).getAlpha(), 255);
    // The floor line across the well, y 452 in canvas units.
    EXPECT_GT(rest.getPixelAt(300, 404).getBrightness(), rest.getPixelAt(300, 420).getBrightness());

    // Band 4 dragged: the amber diamond at its handle.
    const auto& c = view->model.curve;
    // Band 4 is index 3. Zero decibels lie at y 106 and each decibel takes 4 units, so +3 dB is at
    // y 94. The limits stop the handle at +9.5 dB above and -81.5 dB below.
    const juce::Point<float> h((float) reso::ufuk::xOfF(c.handleHz[3]),
                               (float) juce::jlimit(68.0, 432.0, 106.0 - 4.0 * c.handleDb[3]));
    view->mouseDown(event(h, juce::ModifierKeys::leftButtonModifier));
    view->mouseDrag(event(h + juce::Point<float>(-40.0f, -8.0f), juce::ModifierKeys::leftButtonModifier));
    view->tick(1.0 / 60.0);
    const auto dragged = snapshot();
    screenshot(dragged, "view_band4_dragged.png");
    const auto hd = h + juce::Point<float>(-40.0f, -8.0f) - juce::Point<float>(12.0f, 48.0f);
    const auto handlePixel = dragged.getPixelAt(juce::roundToInt(hd.x), juce::roundToInt(hd.y));
    EXPECT_GT(handlePixel.getRed(), 200);
    EXPECT_LT(handlePixel.getBlue(), 120);
    // Ends the drag, so that the next mouse move is a plain hover.
    view->mouseUp(event(h + juce::Point<float>(-40.0f, -8.0f)));

    // The low edge hovered: its line brightens.
    const float xl = (float) reso::ufuk::xOfF(100.0);
    const auto lineBefore = snapshot().getPixelAt(juce::roundToInt(xl - 12.0f), 200);
    // The pointer is 2 units beside the line, so the edge must respond to a pointer near it and
    // not only to a direct hit.
    view->mouseMove(event({ xl + 2.0f, 250.0f }));
    for (int i = 0; i < 20; ++i)
        view->tick(1.0 / 60.0);
    const auto hovered = snapshot();
    screenshot(hovered, "view_low_edge_hovered.png");
    EXPECT_GT(hovered.getPixelAt(juce::roundToInt(xl - 12.0f), 200).getBrightness(), lineBefore.getBrightness());
    // Leaving the view takes the hover away before the next pictures.
    view->mouseExit(event({ 900.0f, 250.0f }));

    setPlain("delta", 1.0f);
    for (int i = 0; i < 60; ++i)
        view->tick(1.0 / 60.0);
    const auto delta = snapshot();
    screenshot(delta, "view_delta.png");
    EXPECT_EQ(view->wellModel.delta, true);
    const auto badge = delta.getPixelAt(30 - 12, 498 - 48);
    EXPECT_GT(badge.getRed(), 200);
    EXPECT_GT(badge.getGreen(), 150);
    EXPECT_LT(badge.getBlue(), 90);

    // Delta goes off before bypass comes on, so the plate checked below can show bypass alone.
    setPlain("delta", 0.0f);
    setPlain("bypass", 1.0f);
    for (int i = 0; i < 60; ++i)
        view->tick(1.0 / 60.0);
    const auto bypass = snapshot();
    screenshot(bypass, "view_bypass.png");
    // The test has not published since the 7 dB cut at its start, yet under bypass the readout has
    // to show no reduction, and without a minus sign.
    EXPECT_EQ(item("toplam deger")->text, "0.0");
    const auto plate = bypass.getPixelAt(30 - 12, 498 - 48);
    EXPECT_GT(plate.getBlue(), 200);
}
