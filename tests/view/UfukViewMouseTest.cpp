/*
 * Drives the view's mouse handlers with made-up events and checks which handle or edge they hit,
 * what they write to the parameters and which begin and end gestures come out. The fixture spreads
 * five bands, starts the software renderer and runs one tick, so that the curve and the focus
 * edges have places before a test points at them. Points are in the host's coordinates, where the
 * view sits at (12, 48). A handle's place is read from the view's curve, not from the parameters,
 * so a band that changes needs a curve refresh before its handle is asked for.
 */
#include "ViewFixture.h"

#include "DravikValueEntry.h"
#include "Text.h"

using namespace kirne::test;
using reso::ufuk::fOfX;
using reso::ufuk::xOfF;

namespace
{
const auto shift = juce::ModifierKeys(juce::ModifierKeys::shiftModifier | juce::ModifierKeys::leftButtonModifier);
const auto ctrl = juce::ModifierKeys(juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier);
const auto alt = juce::ModifierKeys(juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier);
const auto button = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier);

class Mouse : public ViewFixture
{
protected:
    Mouse()
    {
        // Both edges are kept well inside the picture, so that they can be hit from either side
        // and dragged in both directions.
        setPlain("focus_low", 100.0f);
        setPlain("focus_high", 10000.0f);
        // Handles apart from each other, at 0 dB.
        const float spread[] { 40.0f, 250.0f, 600.0f, 2500.0f, 8000.0f };
        for (int b = 0; b < 5; ++b)
        {
            // Band indices start at 0 and parameter ids at 1: index 3 is "b4" in the tests below.
            setPlain(reso::bandId(b, "freq").toRawUTF8(), spread[b]);
            setPlain(reso::bandId(b, "gain").toRawUTF8(), 0.0f);
        }
        startSoftware();
        view->tick(1.0 / 60.0);
    }

    // The height comes from the curve at the band's frequency, 4 px per dB around y 106 and held
    // to 68..432: +5 dB lies at 86, while +12 dB would be 58 and is held at 68. The curve is the
    // sum of the bands, so raising a neighbour can move this handle too.
    juce::Point<float> handle(int band) const
    {
        const auto& c = view->model.curve;
        return { (float) xOfF(c.handleHz[(size_t) band]),
                 (float) juce::jlimit(68.0, 432.0, 106.0 - 4.0 * c.handleDb[(size_t) band]) };
    }

    // Reads the view's own copy of the focus values. After a focus parameter is written,
    // syncParams has to run before this gives the new place.
    float edgeX(int edge) const { return (float) xOfF(edge == 0 ? view->params.focusLowHz : view->params.focusHighHz); }

    void moveTo(juce::Point<float> p) { view->mouseMove(event(p)); }
    void down(juce::Point<float> p, juce::ModifierKeys m = button) { view->mouseDown(event(p, m)); }
    void drag(juce::Point<float> p, juce::ModifierKeys m = button) { view->mouseDrag(event(p, m)); }
    void up(juce::Point<float> p) { view->mouseUp(event(p, {})); }
    void wheel(juce::Point<float> p, float dy, juce::ModifierKeys m = {})
    {
        juce::MouseWheelDetails w {};
        w.deltaY = dy;
        view->mouseWheelMove(event(p, m), w);
    }

    // The forced refresh moves the handle at once; without it handle() would still give the place
    // from the last curve.
    void setBand(int band, float hz, float gain)
    {
        setPlain(reso::bandId(band, "freq").toRawUTF8(), hz);
        setPlain(reso::bandId(band, "gain").toRawUTF8(), gain);
        view->refreshCurve(true);
    }

    float plainOf(const juce::String& id) { return plain(id.toRawUTF8()); }

    // Belongs to the fixture and not to the view, so it can still be read after view.reset() for
    // gestures that the destructor ended.
    GestureLog gestures { *proc };
};
} // namespace

TEST_F(Mouse, HitTestsHandlesBeforeEdges)
{
    setBand(1, 1000.0f, 0.0f);
    setBand(2, 1000.0f, 0.0f);
    const auto h = handle(1);
    ASSERT_EQ(h, handle(2));
    EXPECT_EQ(view->bandAt(h), 1) << "same spot: the lower band";

    setBand(4, 16000.0f, 6.0f);
    const auto far = handle(4);
    // The reach is strict: 11.99 px from the centre hits and exactly 12 px misses.
    EXPECT_EQ(view->bandAt(far + juce::Point<float>(11.99f, 0.0f)), 4);
    EXPECT_EQ(view->bandAt(far + juce::Point<float>(12.0f, 0.0f)), -1);
    EXPECT_EQ(view->bandAt(far + juce::Point<float>(0.0f, -12.0f)), -1);

    const float xl = edgeX(0);
    // Makes sure float rounding leaves the offset at exactly 7, because the next checks sit right
    // on the limit: 7 px still hits, 7.01 px does not.
    ASSERT_EQ((xl + 7.0f) - xl, 7.0f);
    EXPECT_EQ(view->edgeAt({ xl + 7.0f, 300.0f }), 0);
    EXPECT_EQ(view->edgeAt({ xl - 7.0f, 300.0f }), 0);
    EXPECT_EQ(view->edgeAt({ xl + 7.01f, 300.0f }), -1);
    EXPECT_EQ(view->edgeAt({ xl, 60.0f }), -1) << "above the edge zone";
    EXPECT_EQ(view->edgeAt({ xl, 74.0f }), 0);
    EXPECT_EQ(view->edgeAt({ xl, 548.0f }), 0);
    EXPECT_EQ(view->edgeAt({ edgeX(1) + 3.0f, 200.0f }), 1);

    // A handle on an edge line wins.
    setBand(0, 100.0f, 0.0f);
    moveTo(handle(0));
    EXPECT_EQ(view->hoverBand, 0);
    EXPECT_EQ(view->hoverEdge, -1);
    moveTo({ xl, 300.0f });
    EXPECT_EQ(view->hoverBand, -1);
    EXPECT_EQ(view->hoverEdge, 0);
    EXPECT_EQ(view->edgeModes[0].hoverTarget, 1.0f);
    view->mouseExit(event({ 900.0f, 300.0f }));
    EXPECT_EQ(view->hoverEdge, -1);
    EXPECT_EQ(view->edgeModes[0].hoverTarget, 0.0f);
}

TEST_F(Mouse, DraggingABandSetsItsFrequencyAndGainInsideOneGesturePair)
{
    setBand(3, 1000.0f, 0.0f);
    const auto h = handle(3);
    down(h);
    EXPECT_EQ(view->dragBand, 3);
    EXPECT_EQ(view->selectedBand, 3);

    struct Case
    {
        juce::Point<float> to;
        double hz, gain;
    };
    // Gain is (106 - y) / 4, held to -12..+12: y 86 gives 5 dB, while y 0 would give 26.5 and ends
    // at 12. The last two cases enclose the snap to zero, since 0.14 dB becomes 0 and 0.16 dB
    // stays.
    const Case cases[] {
        { { 300.0f, 86.0f }, fOfX(300.0), 5.0 },
        { { 900.0f, 0.0f }, fOfX(712.0), 12.0 },    // x held at the well's side, gain at +12
        { { -50.0f, 500.0f }, fOfX(12.0), -12.0 },
        { { 400.0f, 106.5f }, fOfX(400.0), 0.0 },  // -0.125 dB snaps to 0
        { { 400.0f, 105.44f }, fOfX(400.0), 0.0 }, // +0.14
        { { 400.0f, 105.36f }, fOfX(400.0), 0.16 },
    };
    for (const auto& c : cases)
    {
        drag(c.to);
        // Compared as a ratio, since one absolute tolerance in hertz would be too loose for low
        // frequencies or too tight for high ones.
        EXPECT_NEAR(plainOf("b4_freq") / c.hz, 1.0, 1e-3) << c.to.toString();
        EXPECT_NEAR(plainOf("b4_gain"), c.gain, 1e-3) << c.to.toString();
    }
    EXPECT_TRUE(view->furnitureDirty);
    up({ 400.0f, 105.36f });
    EXPECT_EQ(view->dragBand, -1);
    EXPECT_TRUE(gestures.balanced());
    // Six drags still give one begin and one end per parameter, so the whole move reads as a
    // single edit.
    EXPECT_EQ(gestures.only("begin"), (std::vector<std::string> { "b4_freq begin", "b4_gain begin" }));
    EXPECT_EQ(gestures.only("end"), (std::vector<std::string> { "b4_freq end", "b4_gain end" }));
}

TEST_F(Mouse, FineModeMovesATenthAndReleasingShiftJumpsBack)
{
    for (const auto mods : { shift, ctrl })
    {
        setBand(3, 1000.0f, 0.0f);
        const auto h = handle(3);
        down(h, mods);
        // The offset is measured from the press point: with the key held 100 px count as 10. The
        // same pointer place without the key counts in full, so letting go in mid-drag makes the
        // handle jump by 90 px.
        drag(h + juce::Point<float>(100.0f, 0.0f), mods);
        EXPECT_NEAR(view->dragPos.x, h.x + 10.0f, 1e-3);
        EXPECT_NEAR(plainOf("b4_freq") / fOfX(h.x + 10.0), 1.0, 1e-3);
        drag(h + juce::Point<float>(100.0f, 0.0f));
        EXPECT_NEAR(view->dragPos.x, h.x + 100.0f, 1e-3);
        up(h);
    }
    EXPECT_TRUE(gestures.balanced());
}

TEST_F(Mouse, EdgeDragsKeepTheRatioOfOnePointOne)
{
    down({ edgeX(0), 300.0f });
    EXPECT_EQ(view->dragEdge, 0);
    EXPECT_EQ(view->edgeModes[0].pressTarget, 1.0f);
    // 50 kHz lies beyond the high edge, so the low one stops at 10000 / 1.1, about 9090.9 Hz.
    drag({ (float) xOfF(50000.0), 300.0f });
    EXPECT_NEAR(plainOf("focus_low"), 10000.0 / 1.1, 0.5);
    drag({ (float) xOfF(300.0), 300.0f });
    EXPECT_NEAR(plainOf("focus_low"), 300.0, 0.1);
    up({ (float) xOfF(300.0), 300.0f });
    EXPECT_EQ(view->edgeModes[0].pressTarget, 0.0f);
    // Brings the view's copy of the low edge to 300 Hz. The high edge is then dragged to the far
    // left and stops at 300 * 1.1 = 330 Hz.
    view->syncParams();

    down({ edgeX(1), 300.0f });
    EXPECT_EQ(view->dragEdge, 1);
    drag({ 12.0f, 300.0f });
    EXPECT_NEAR(plainOf("focus_high"), 330.0, 0.1);
    up({ 12.0f, 300.0f });

    EXPECT_TRUE(gestures.balanced());
    EXPECT_EQ(gestures.only("begin"), (std::vector<std::string> { "focus_low begin", "focus_high begin" }));
}

TEST_F(Mouse, AltClickResetsToTheDefault)
{
    setBand(3, 1000.0f, 6.0f);
    gestures.events.clear();
    // The whole reset happens on the press: begin, set and end arrive without a release, no drag
    // stays open, and the frequency is not written.
    down(handle(3), alt);
    EXPECT_EQ(plainOf("b4_gain"), 0.0f);
    EXPECT_EQ(view->dragBand, -1);
    EXPECT_EQ(gestures.events, (std::vector<std::string> { "b4_gain begin", "b4_gain set", "b4_gain end" }));

    gestures.events.clear();
    down({ edgeX(0), 300.0f }, alt);
    EXPECT_NEAR(plainOf("focus_low"), 20.0, 1e-3);
    EXPECT_EQ(view->dragEdge, -1);
    EXPECT_EQ(gestures.events, (std::vector<std::string> { "focus_low begin", "focus_low set", "focus_low end" }));
}

TEST_F(Mouse, WheelSetsQOnAHandleAndNudgesAnEdge)
{
    setBand(3, 1000.0f, 0.0f);
    struct Case
    {
        float q, dy;
        juce::ModifierKeys mods;
        double expected;
    };
    // One notch multiplies or divides Q by exp(0.12), about 1.127, and Shift cuts the exponent to
    // a tenth. On a handle a dy of 0 counts as down, so 1.0 becomes about 0.887. The last two
    // cases start at the limits 8 and 0.3 and stay there, yet still give one gesture pair.
    const Case cases[] {
        { 1.0f, 1.0f, {}, std::exp(0.12) },   { 1.0f, -1.0f, {}, std::exp(-0.12) },
        { 1.0f, 0.0f, {}, std::exp(-0.12) },  { 1.0f, 1.0f, shift, std::exp(0.012) },
        { 8.0f, 1.0f, {}, 8.0 },              { 0.3f, -1.0f, {}, 0.3 },
    };
    for (const auto& c : cases)
    {
        setPlain("b4_q", c.q);
        gestures.events.clear();
        // Another band is selected first, so that finding 3 afterwards shows the wheel itself
        // selected the band under the pointer.
        view->selectedBand = 0;
        wheel(handle(3), c.dy, c.mods);
        EXPECT_NEAR(plainOf("b4_q"), c.expected, 1e-3) << c.q << " " << c.dy;
        EXPECT_EQ(view->selectedBand, 3);
        EXPECT_EQ(gestures.only("begin").size(), 1u);
        EXPECT_TRUE(gestures.balanced());
    }

    auto* low = view->focusLowParam;
    const float before = low->getValue();
    gestures.events.clear();
    wheel({ edgeX(0), 300.0f }, 1.0f);
    // An edge moves by 0.02 of the parameter's normalised range per notch, not by a step in hertz.
    EXPECT_NEAR(low->getValue(), before + 0.02f, 1e-5);
    EXPECT_EQ(gestures.events, (std::vector<std::string> { "focus_low begin", "focus_low set", "focus_low end" }));
    wheel({ edgeX(0), 300.0f }, 0.0f);
    EXPECT_EQ(gestures.events.size(), 3u) << "an edge ignores dy 0";

    // At the ratio already: the hook gives the same value and nothing is written.
    setPlain("focus_low", 10000.0f / 1.1f);
    view->syncParams();
    gestures.events.clear();
    wheel({ edgeX(0), 300.0f }, 1.0f);
    EXPECT_TRUE(gestures.events.empty());
}

TEST_F(Mouse, TheTypeWordCyclesOncePerClick)
{
    view->selectedBand = 3;
    setBand(3, 4000.0f, 3.0f);
    setPlain("b4_q", 1.4f);
    // Has to match the line the view draws for the values set above: the line ends at a fixed x,
    // so its full width decides where the type word starts.
    const juce::String line = juce::String::fromUTF8("BAND 4 · BELL · 4.00 KHZ · +3.0 DB · Q 1.40");
    const float w = reso::chrome::figmaTextWidth(line, 10.0f, 10.0f);
    const float p = reso::chrome::figmaTextWidth(juce::String::fromUTF8("BAND 4 · "), 10.0f, 10.0f);
    // The left side of the type word: the line's start, 702 - (w - 1), plus the width of the text
    // before the word. It is worked out for BELL and reused while the word changes.
    const float s = 702.0f - (w - 1.0f) + p;

    for (const int expected : { 1, 2, 0 })
    {
        down({ s + 2.0f, 60.0f });
        up({ s + 2.0f, 60.0f });
        EXPECT_EQ(juce::roundToInt(plainOf("b4_type")), expected);
        // The view's cached band is already up to date when the click returns, with no tick in
        // between.
        EXPECT_EQ(view->curveBands[3].type, expected);
    }
    down({ s - 4.5f, 60.0f });
    down({ 690.0f, 60.0f }); // the Q at the line's end
    EXPECT_EQ(juce::roundToInt(plainOf("b4_type")), 0);
    EXPECT_EQ(view->dragEdge, -1);
    EXPECT_TRUE(gestures.balanced());
}

TEST_F(Mouse, DoubleClickOpensTheValueEntryOnlyWhenThereIsOne)
{
    setBand(2, 1000.0f, 0.0f);
    const auto h = handle(2);
    view->mouseDoubleClick(event(h, {}, 2));
    EXPECT_EQ(view->selectedBand, 3); // nothing happened

    dravik::ui::DravikValueEntry entry;
    view->valueEntry = &entry;
    view->mouseDoubleClick(event(h, {}, 2));
    EXPECT_EQ(view->selectedBand, 2);
    ASSERT_TRUE(entry.isVisible());
    EXPECT_EQ(entry.getParentComponent(), &host);
    // The box is 80 by 22, 12 px right of the handle and 30 px above it, first in the view's
    // coordinates. For a handle at y 106 the top is 106 - 48 - 30 = 28 in the view and 76 in the
    // host.
    const juce::Rectangle<int> band(juce::roundToInt(h.x - 12.0f) + 12, juce::roundToInt(h.y - 48.0f) - 30, 80, 22);
    EXPECT_EQ(entry.getBounds(), band + juce::Point<int>(12, 48));
    entry.close(false);

    view->mouseDoubleClick(event({ edgeX(1), 300.0f }, {}, 2));
    ASSERT_TRUE(entry.isVisible());
    const int x0 = juce::roundToInt(xOfF(10000.0) - 12.0);
    // At the high edge the box goes to the left: 86 px back leaves a gap of 6 beside its width of
    // 80.
    EXPECT_EQ(entry.getBounds(), juce::Rectangle<int>(x0 - 86 + 12, 428 + 48, 80, 22));
    entry.close(false);
    // The entry is a local and is destroyed before the fixture's view and host, so both let go of
    // it first.
    view->valueEntry = nullptr;
    host.removeChildComponent(&entry);
}

TEST_F(Mouse, StoppingMidDragEndsTheOpenGestures)
{
    setBand(3, 1000.0f, 0.0f);
    down(handle(3));
    drag({ 300.0f, 90.0f });
    // No mouseUp follows, so stop() itself has to end the gestures that the press began.
    view->stop();
    EXPECT_EQ(view->dragBand, -1);
    EXPECT_TRUE(gestures.balanced());

    view->start(host, true);
    down({ edgeX(0), 300.0f });
    // Destroys the view while an edge is still held; the destructor has to end that gesture as
    // well.
    view.reset();
    EXPECT_TRUE(gestures.balanced());
    EXPECT_EQ(gestures.only("end").back(), "focus_low end");
}

TEST_F(Mouse, AHoveredHandleIsMarkedUnlessItIsTheSelectedOne)
{
    // Snapshot pixels count from the view's own corner, hence the (12, 48) taken off.
    const auto h = handle(1) - juce::Point<float>(12.0f, 48.0f);
    const auto centre = [&](const juce::Image& image) {
        return image.getPixelAt(juce::roundToInt(h.x), juce::roundToInt(h.y)).getARGB();
    };
    const auto before = centre(snapshot());

    moveTo(handle(1));
    ASSERT_EQ(view->hoverBand, 1);
    const auto hovered = snapshot();
    EXPECT_EQ(centre(hovered), 0xFF121315u);
    EXPECT_GT(hovered.getPixelAt(juce::roundToInt(h.x), juce::roundToInt(h.y - 6.0f)).getBrightness(), 0.6f);

    // The pointer has not moved, but the centre returns to its colour from before the hover: the
    // mark gives way once the band is selected.
    view->selectedBand = 1;
    EXPECT_EQ(centre(snapshot()), before);
}
