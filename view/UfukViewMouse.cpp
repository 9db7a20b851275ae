/*
 * Turns mouse input on the well into parameter changes for the five bands and two focus edges.
 * Events are first shifted into canvas coordinates and hit-tested, with band handles taking
 * precedence over edges. A press opens host gestures and records its target in dragBand or
 * dragEdge, drags write through those gestures, and the release closes them. Handlers draw nothing
 * themselves: they set dirty flags, refresh the curve or ask for a repaint.
 */
#include "UfukView.h"

#include "DravikValueEntry.h"
#include "Text.h"

#include <cmath>
#include <cstdio>

namespace reso::ui
{
namespace
{
constexpr float HANDLE_HIT = 12.0f;
constexpr float EDGE_HIT = 7.0f;
constexpr double EDGE_RATIO = 1.1;
constexpr double MIN_HZ = 20.0, MAX_HZ = 20000.0;

// The component's origin sits at (12, 48) on the canvas, where handles, edges and the readout are
// placed.
juce::Point<float> canvasPoint(const juce::MouseEvent& e) { return e.position + juce::Point<float>(12.0f, 48.0f); }

bool fine(const juce::MouseEvent& e) { return e.mods.isShiftDown() || e.mods.isCommandDown(); }

const char* typeWord(int t) { return t <= 0 ? "BELL" : (t == 1 ? "LOW SHELF" : "HIGH SHELF"); }
} // namespace

juce::RangedAudioParameter* UfukView::edgeParam(int edge) const { return edge == 0 ? focusLowParam : focusHighParam; }

float UfukView::edgeX(int edge) const
{
    return (float) juce::jlimit(12.0, 712.0, ufuk::xOfF(edge == 0 ? params.focusLowHz : params.focusHighHz));
}

float UfukView::edgeHookNormalised(int edge, float plainHz) const
{
    const double other = plain(edgeParam(1 - edge));
    // The edges stay a factor of 1.1 apart: with the high edge at 1100 Hz, a low edge asked to go
    // to 1050 stops at 1000. The 20 Hz to 20 kHz limit is applied last and so has the final say.
    double v = edge == 0 ? std::min((double) plainHz, other / EDGE_RATIO) : std::max((double) plainHz, other * EDGE_RATIO);
    v = juce::jlimit(MIN_HZ, MAX_HZ, v);
    return edgeParam(edge)->convertTo0to1((float) v);
}

void UfukView::writePlain(juce::RangedAudioParameter* p, float value)
{
    // Opens no gesture of its own; callers bracket the write with begin and end.
    p->setValueNotifyingHost(p->convertTo0to1(value));
}

void UfukView::resetToDefault(juce::RangedAudioParameter* p)
{
    p->beginChangeGesture();
    // getDefaultValue is already normalised, so it must not go through writePlain, which would
    // convert it again.
    p->setValueNotifyingHost(p->getDefaultValue());
    p->endChangeGesture();
}

int UfukView::bandAt(juce::Point<float> p) const
{
    int best = -1;
    float bestDist = HANDLE_HIT;
    for (int b = 0; b < 5; ++b)
    {
        const auto h = handlePos(b);
        const float d = std::hypotf(p.x - h.x, p.y - h.y);
        // The strict test makes the nearest handle under 12 units win, and on a tie the lower band
        // index.
        if (d < bestDist)
        {
            best = b;
            bestDist = d;
        }
    }
    return best;
}

int UfukView::edgeAt(juce::Point<float> p) const
{
    if (p.y < 74.0f || p.y > 548.0f)
        return -1;
    const float dl = std::abs(p.x - edgeX(0));
    const float dh = std::abs(p.x - edgeX(1));
    if (std::min(dl, dh) > EDGE_HIT)
        return -1;
    return dl <= dh ? 0 : 1;
}

void UfukView::mouseMove(const juce::MouseEvent& e)
{
    // Handles are tested first, so an edge running beneath one cannot be hovered there.
    const auto p = canvasPoint(e);
    const int band = bandAt(p);
    const int edge = band < 0 ? edgeAt(p) : -1;

    if (band != hoverBand || edge != hoverEdge)
    {
        hoverBand = band;
        if (edge != hoverEdge)
        {
            // Only the targets change here; easeEdges moves the amounts, so one edge can fade out
            // while the other lights up.
            if (hoverEdge >= 0)
                edgeModes[(size_t) hoverEdge].hoverTarget = 0.0f;
            if (edge >= 0)
                edgeModes[(size_t) edge].hoverTarget = 1.0f;
            hoverEdge = edge;
        }
        furnitureDirty = true;
        repaint();
    }

    setMouseCursor(band >= 0 ? juce::MouseCursor::PointingHandCursor
                             : (edge >= 0 ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::NormalCursor));
}

void UfukView::mouseExit(const juce::MouseEvent&)
{
    // A drag may leave the component, so its hover is kept until mouseUp works it out afresh.
    if (dragBand >= 0 || dragEdge >= 0)
        return;
    hoverBand = -1;
    if (hoverEdge >= 0)
        edgeModes[(size_t) hoverEdge].hoverTarget = 0.0f;
    hoverEdge = -1;
    furnitureDirty = true;
    repaint();
}

void UfukView::mouseDown(const juce::MouseEvent& e)
{
    const auto p = canvasPoint(e);

    if (const int b = bandAt(p); b >= 0)
    {
        selectedBand = b;
        layersDirty = true;
        furnitureDirty = true;
        curveValid = false;
        auto& bp = bandParams[(size_t) b];
        // The Alt reset brings its own gesture and must return before the drag gestures below are
        // opened on the same gain.
        if (e.mods.isAltDown())
        {
            resetToDefault(bp.gain);
            refreshCurve(true);
            return;
        }
        dragBand = b;
        dragLast = dragPos = p;
        // Both gestures stay open across the whole drag until endOpenGestures, so the host can
        // treat it as one edit.
        bp.freq->beginChangeGesture();
        bp.gain->beginChangeGesture();
        repaint();
        return;
    }

    if (const int edge = edgeAt(p); edge >= 0)
    {
        if (e.mods.isAltDown())
        {
            resetToDefault(edgeParam(edge));
            layersDirty = true;
            return;
        }
        dragEdge = edge;
        dragLast = dragPos = p;
        edgeParam(edge)->beginChangeGesture();
        edgeModes[(size_t) edge].pressTarget = 1.0f;
        edgeModes[(size_t) edge].hoverTarget = 1.0f;
        return;
    }

    dragEdge = -1;
    dragLast = dragPos = p;
    if (! (p.y > 54.0f && p.y < 72.0f))
        return;

    // The type word of the readout line, placed as the furniture draws the line.
    auto& bp = bandParams[(size_t) selectedBand];
    const int type = juce::roundToInt(plain(bp.type));
    const double hz = plain(bp.freq);
    const float rawGain = plain(bp.gain);
    char freq[32];
    if (hz >= 1000.0)
        std::snprintf(freq, sizeof freq, "%.2f KHZ", hz / 1000.0);
    else
        std::snprintf(freq, sizeof freq, "%.0f HZ", hz);
    char tail[96];
    // A gain within 0.005 of zero becomes plain 0, as in rebuildFurniture, so -0.004 is measured
    // as "+0.0" and not "-0.0".
    std::snprintf(tail, sizeof tail, " · %s · %+.1f DB · Q %.2f", freq, std::abs(rawGain) < 0.005f ? 0.0 : (double) rawGain,
                  (double) plain(bp.q));
    const juce::String prefix = "BAND " + juce::String(selectedBand + 1) + juce::String::fromUTF8(" · ");
    const juce::String word = typeWord(type);
    const juce::String line = prefix + word + juce::String::fromUTF8(tail);

    const float w = chrome::figmaTextWidth(line, 10.0f, 10.0f);
    const float t = chrome::figmaTextWidth(word, 10.0f, 10.0f);
    // The line is right-aligned at 702: with a line width of 301 and a prefix of 60 it starts at
    // 402 and the word at 462.
    const float s = 702.0f - (w - 1.0f) + chrome::figmaTextWidth(prefix, 10.0f, 10.0f);
    if (p.x < s - 4.0f || p.x > s + t + 4.0f)
        return;

    bp.type->beginChangeGesture();
    // Cycles bell, low shelf, high shelf and back to bell; the clamp keeps an out-of-range type
    // from upsetting the modulo.
    writePlain(bp.type, (float) ((juce::jlimit(0, 2, type) + 1) % 3));
    bp.type->endChangeGesture();
    refreshCurve(true);
}

void UfukView::mouseDrag(const juce::MouseEvent& e)
{
    if (dragBand < 0 && dragEdge < 0)
        return;

    const auto p = canvasPoint(e);
    auto v = p;
    // dragPos is the effective position and dragLast the real pointer. In fine mode 20 units of
    // travel move dragPos by 2; letting go of the modifier makes it jump back to the pointer.
    if (fine(e))
        v = dragPos + (p - dragLast) * 0.1f;
    dragLast = p;
    dragPos = { juce::jlimit(12.0f, 712.0f, v.x), v.y };

    if (dragBand >= 0)
    {
        auto& bp = bandParams[(size_t) dragBand];
        const double hz = juce::jlimit(MIN_HZ, MAX_HZ, ufuk::fOfX(dragPos.x));
        // A quarter dB per unit around y = 106: y = 94 gives +3 dB, and 58 and 154 reach the
        // limits. Within about 0.6 units of the centre the gain locks to 0.
        double gain = juce::jlimit(-12.0, 12.0, (106.0 - dragPos.y) * 0.25);
        if (std::abs(gain) < 0.15)
            gain = 0.0;
        writePlain(bp.freq, (float) hz);
        writePlain(bp.gain, (float) gain);
        refreshCurve(true);
    }
    else
    {
        const double f = ufuk::fOfX(dragPos.x);
        const double other = plain(edgeParam(1 - dragEdge));
        // Same spacing rule as edgeHookNormalised, kept in Hz because writePlain does the
        // conversion.
        double hz = dragEdge == 0 ? std::min(f, other / EDGE_RATIO) : std::max(f, other * EDGE_RATIO);
        hz = juce::jlimit(MIN_HZ, MAX_HZ, hz);
        writePlain(edgeParam(dragEdge), (float) hz);
        layersDirty = true;
    }
    furnitureDirty = true;
}

void UfukView::endOpenGestures()
{
    // dragBand and dragEdge tell which gestures are open; resetting them to -1 below keeps a
    // second call from ending them twice.
    if (dragBand >= 0)
    {
        bandParams[(size_t) dragBand].freq->endChangeGesture();
        bandParams[(size_t) dragBand].gain->endChangeGesture();
    }
    if (dragEdge >= 0)
    {
        edgeParam(dragEdge)->endChangeGesture();
        edgeModes[(size_t) dragEdge].pressTarget = 0.0f;
    }
    dragBand = dragEdge = -1;
}

void UfukView::mouseUp(const juce::MouseEvent& e)
{
    endOpenGestures();
    furnitureDirty = true;
    // Hover is not updated during a drag, so the release position is run through mouseMove, after
    // the gestures have closed.
    mouseMove(e);
}

void UfukView::mouseDoubleClick(const juce::MouseEvent& e)
{
    const auto p = canvasPoint(e);
    if (const int b = bandAt(p); b >= 0)
        openBandEntry(b);
    else if (const int edge = edgeAt(p); edge >= 0)
        openEdgeEntry(edge);
}

void UfukView::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const auto p = canvasPoint(e);
    const float dy = wheel.deltaY;

    if (const int b = bandAt(p); b >= 0)
    {
        const double step = fine(e) ? 0.012 : 0.12;
        auto* q = bandParams[(size_t) b].q;
        // Q changes by a ratio, so it feels even over the range: one step up takes 1.0 to about
        // 1.127, or 1.012 in fine mode. The size of deltaY plays no part.
        const double value = juce::jlimit(0.3, 8.0, plain(q) * std::exp(dy > 0.0f ? step : -step));
        q->beginChangeGesture();
        writePlain(q, (float) value);
        q->endChangeGesture();
        selectedBand = b;
        layersDirty = true;
        furnitureDirty = true;
        curveValid = false;
        refreshCurve(true);
        return;
    }

    const int edge = edgeAt(p);
    if (edge < 0 || dy == 0.0f)
        return;
    auto* param = edgeParam(edge);
    const float step = fine(e) ? 0.002f : 0.02f;
    const float n = juce::jlimit(0.0f, 1.0f, param->getValue() + (dy > 0.0f ? step : -step));
    // The step is taken in normalised units, but the spacing rule needs Hz, hence the conversion
    // there and back.
    const float next = juce::jlimit(0.0f, 1.0f, edgeHookNormalised(edge, param->convertFrom0to1(n)));
    // An edge already at its limit opens no empty gesture on the host.
    if (next == param->getValue())
        return;
    param->beginChangeGesture();
    param->setValueNotifyingHost(next);
    param->endChangeGesture();
    layersDirty = true;
}

void UfukView::openBandEntry(int band)
{
    if (valueEntry == nullptr)
        return;
    selectedBand = juce::jlimit(0, 4, band);
    layersDirty = true;
    furnitureDirty = true;
    curveValid = false;

    const auto h = handlePos(selectedBand);
    dravik::ui::DravikValueEntry::Options options;
    // Back to component coordinates: a handle at canvas (312, 106) gets a box at (312, 28), up and
    // to the right of it.
    options.area = { juce::roundToInt(h.x - 12.0f) + 12, juce::roundToInt(h.y - 48.0f) - 30, 80, 22 };
    valueEntry->openFor(*this, bandEntries[(size_t) selectedBand], options);
}

void UfukView::openEdgeEntry(int edge)
{
    if (valueEntry == nullptr)
        return;
    const double hz = edge == 0 ? params.focusLowHz : params.focusHighHz;
    const int x0 = juce::roundToInt(juce::jlimit(12.5, 711.5, ufuk::xOfF(hz)) - 12.0);
    dravik::ui::DravikValueEntry::Options options;
    // Both boxes lie on the inner side of their edge with a gap of 6: for x0 = 300 the low box
    // starts at 306 and the high one ends at 294.
    options.area = { edge == 0 ? x0 + 6 : x0 - 86, 428, 80, 22 };
    valueEntry->openFor(*this, edgeEntries[(size_t) edge], options);
}
} // namespace reso::ui
