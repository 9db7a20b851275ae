/*
 * Runs the spectrum display from one timer. Each callback checks that the window shows and
 * collects elapsed time; when a tick is due, parameters, curve and tap columns go into the model,
 * and the frame it builds goes to the renderer. Drawing uses OpenGL where a context can be had,
 * and moves to software painting when that fails or stays unready too long. Dirty flags carry
 * parameter and curve changes to the layers and the furniture. start supplies the host component
 * and must come before any tick can draw; stop ends open gestures and detaches the renderer.
 */
#include "UfukView.h"

#include "BandResponse.h"
#include "DepthCurves.h"
#include "Motion.h"
#include "Paint.h"
#include "Parameters.h"
#include "PeerViewable.h"
#include "PluginProcessor.h"
#include "QueuedXEvents.h"
#include "ScenePaint.h"
#include "SceneRendererGL.h"
#include "SceneRendererSoft.h"
#include "Text.h"
#include "ViewPacing.h"

#include <cmath>
#include <cstdio>

namespace reso::ui
{
namespace
{
constexpr double FALLBACK_MS = 3000.0;
// How long the display server's word that the window is shown holds while drawing.
constexpr double SERVER_ASK_MS = 250.0;

double nowMs() { return juce::Time::getMillisecondCounterHiRes(); }
} // namespace

std::string handleReadout(double hz, double gainDb)
{
    // A gain of -0.003 would print as -0.0; it reads +0.0 instead. refreshCurve flattens gains by
    // the same threshold.
    const double gain = std::abs(gainDb) < 0.005 ? 0.0 : gainDb;
    char text[48];
    if (hz >= 1000.0)
        std::snprintf(text, sizeof text, "%.2f KHZ · %+.1f DB", hz / 1000.0, gain);
    else
        std::snprintf(text, sizeof text, "%.0f HZ · %+.1f DB", hz, gain);
    return text;
}

UfukView::UfukView(ViziVidudodiv& p)
    : processor(p), feed(p), model(ufuk::Params {}), furnitureFace(&furniture.face)
{
    auto& tree = processor.apvts;
    for (int b = 0; b < 5; ++b)
        bandParams[(size_t) b] = { tree.getParameter(bandId(b, "type")), tree.getParameter(bandId(b, "freq")),
                                   tree.getParameter(bandId(b, "gain")), tree.getParameter(bandId(b, "q")) };
    focusLowParam = tree.getParameter("focus_low");
    focusHighParam = tree.getParameter("focus_high");
    bypassParam = tree.getParameter("bypass");
    deltaParam = tree.getParameter("delta");

    for (int b = 0; b < 5; ++b)
        bandEntries[(size_t) b] = plainEntry(bandParams[(size_t) b].gain, "dB", *this);
    for (int e = 0; e < 2; ++e)
    {
        edgeEntries[(size_t) e] = plainEntry(edgeParam(e), "Hz", *this);
        // This captures e by value, because the hook runs after the loop variable is gone.
        edgeEntries[(size_t) e].toNormalised = [this, e](float v) { return edgeHookNormalised(e, v); };
    }

    setTitle("Spectrum history, suppression needles, sensitivity curve and focus range");
    setBounds(12, 48, 700, 500);
    setOpaque(false);
    setInterceptsMouseClicks(true, false);
    addAndMakeVisible(furniture);
    furniture.setBounds(getLocalBounds());
    // This needs the parameter pointers looked up above, and gives the model real settings before
    // the first tick.
    syncParams();
    model.params = params;
}

UfukView::~UfukView() { stop(); }

void UfukView::start(juce::Component& hostComponent, bool forceSoftware)
{
    host = &hostComponent;
    chooseRenderer(forceSoftware);
    // Zero means there is no earlier reading, so the first callback only records the time.
    lastClock = 0.0;
    clockAcc = 0.0;
    idle = false;
    serverAskedMs = 0.0;
    startTimerHz(60);
    updateWellBounds();
}

void UfukView::stop()
{
    // The timer stops first, so that no tick meets a renderer being taken down. The destructor
    // calls stop again, hence the null test below.
    stopTimer();
    endOpenGestures();
    if (renderer != nullptr)
    {
        renderer->detach();
        renderer.reset();
    }
}

void UfukView::updateWellBounds()
{
    if (renderer == nullptr || host == nullptr)
        return;
    // Readiness and scale are noted before the bounds are sent. If the render thread changes
    // either in between, the next tick sees a difference and sends the bounds again.
    wellReady = renderer->ready();
    wellScale = renderer->renderingScale();
    renderer->setWellBounds(host->getLocalArea(this, getLocalBounds().toFloat()));
}

void UfukView::resized()
{
    furniture.setBounds(getLocalBounds());
    updateWellBounds();
}

void UfukView::moved() { updateWellBounds(); }

void UfukView::parentHierarchyChanged() { updateWellBounds(); }

void UfukView::chooseRenderer(bool forceSoftware)
{
    // The old renderer lets go of the host before another one is made.
    if (renderer != nullptr)
    {
        renderer->detach();
        renderer.reset();
    }

    // Why OpenGL was not taken, where it was wanted and refused.
    juce::String refused;
    if (! forceSoftware && host != nullptr)
    {
        auto gl = std::make_unique<scene::SceneRendererGL>();
        if (gl->attach(*host, this))
        {
            renderer = std::move(gl);
            // The wait for the context to become ready is measured from here.
            glCreatedMs = nowMs();
        }
        else
            refused = " (" + gl->describe() + ")";
    }

    // The software renderer gets the view through its constructor, so it needs no attach and this
    // step cannot be refused.
    if (renderer == nullptr)
        renderer = std::make_unique<scene::SceneRendererSoft>(this);

    juce::Logger::writeToLog("[Scene] renderer: " + renderer->describe() + refused);
    updateWellBounds();
    // The new renderer holds no frame yet; the flag has the next tick ask for the layers again.
    layersDirty = true;
    repaint();
}

void UfukView::timerCallback()
{
    onClock();
    // This follows onClock, whose questions to the display server may have pulled input into
    // Xlib's queue. It runs even when onClock returned without a tick.
    deliverQueuedXEvents();
}

void UfukView::onClock()
{
    if (! windowShows())
    {
        // A hidden view drops to 4 callbacks a second, so drawing resumes within about 250 ms of
        // the window showing again.
        if (! idle)
        {
            idle = true;
            startTimerHz(4);
        }
        // Forgetting the last reading keeps the hidden time out of the next tick.
        lastClock = 0.0;
        return;
    }

    if (idle)
    {
        idle = false;
        startTimerHz(60);
        // The framework re-creates the OpenGL context on show: it gets a fresh deadline.
        glCreatedMs = nowMs();
    }

    if (dravik::ui::motion::isStill(*this))
    {
        // As when hidden, the pause must not count as elapsed time once motion resumes.
        lastClock = 0.0;
        return;
    }

    const double now = nowMs() * 0.001;
    if (lastClock == 0.0)
    {
        lastClock = now;
        return;
    }
    clockAcc += now - lastClock;
    lastClock = now;

    const int rate = frameRate(renderer != nullptr && renderer->paintsInWell(), fpsCap);
    if (! dueForTick(clockAcc, rate))
        return;

    // The accumulator also holds the time of callbacks that were not due, so it must be read
    // before it is cleared.
    const double dt = tickSeconds(clockAcc);
    clockAcc = 0.0;
    tick(dt);
}

// The framework's visible flags are read on every callback. The display
// server's answers (minimised, viewable) each cost a round trip on the
// connection the host's loop watches, and input that arrives during one is read
// into Xlib's queue and waits there: so they are asked on every idle callback,
// for drawing to come back within one, and while drawing at most every
// SERVER_ASK_MS, not once a frame.
bool UfukView::windowShows()
{
    auto* peer = getPeer();
    if (peer == nullptr)
        return false;
    for (const juce::Component* c = this; c != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return false;

    const double now = nowMs();
    if (idle || now - serverAskedMs >= SERVER_ASK_MS)
    {
        serverAskedMs = now;
        serverShows = ! peer->isMinimised() && peerViewable(*peer);
    }
    return serverShows;
}

// The order matters: the renderer is settled first, parameters and curve reach the model before it
// steps, and the frame is built from the stepped model.
void UfukView::tick(double dt)
{
    if (renderer == nullptr)
        return;

    const double now = nowMs();
    if (renderer->ready())
        glCreatedMs = now; // the deadline counts from the last tick the context was there
    // A failure switches at once; a context that is merely not ready gets 3 seconds. The software
    // renderer paints in the well and is exempt. The log line comes first because chooseRenderer
    // destroys the renderer it describes.
    if (renderer->failed() || (! renderer->paintsInWell() && ! renderer->ready() && now - glCreatedMs > FALLBACK_MS))
    {
        juce::Logger::writeToLog("[Scene] falling back to the software renderer: " + renderer->describe());
        chooseRenderer(true);
    }
    // An OpenGL context learns its pixel scale only when it first draws, and
    // again on another screen; the mesh is built for the scale sent with the well.
    if (renderer->ready() != wellReady || renderer->renderingScale() != wellScale)
        updateWellBounds();

    syncParams();
    refreshCurve(false);

    // The model advances in fixed steps of 1000 / 60 ms, whatever the tick rate; stepAcc is kept
    // between ticks for this count.
    const int steps = modelSteps(dt, stepAcc);
    // When no tap can be read, the last columns and resonances stay in use and the model still
    // steps.
    if (feed.update())
        resCount = feed.tracker.update(feed.cut.data(), feed.pre.data(), res.data());
    const int count = feed.hasData ? resCount : 0;
    for (int i = 0; i < steps; ++i)
    {
        model.beginStep(1000.0 / 60.0);
        model.setResonances(res.data(), count, false);
        model.endStep({ feed.pre.data(), feed.post.data(), feed.cut.data() });
    }

    // syncParams and refreshCurve must already have run, as they set layersDirty. It is cleared
    // right after use, so a mark set later waits for the next tick. The looks are saved only after
    // they have been compared.
    const unsigned bits = layerBits(layersDirty, tickCount == 0, model.deltaLook, lastLooks.delta, model.bypassLook,
                                    lastLooks.bypass);
    layersDirty = false;
    lastLooks = { model.deltaLook, model.bypassLook };

    model.frame(frame, bits, 0.0);
    // The software renderer keeps a pointer to this member, while the OpenGL one builds its mesh
    // from it during the call.
    renderer->setFrame(frame);
    renderer->requestFrame();

    bool eased = false;
    easeEdges(eased);
    refreshFurniture(dt, eased);

    ++tickCount;
    // Needed with OpenGL too: plates, texts and the upper layers come from this view's own paint,
    // not from the mesh.
    repaint();
}

float UfukView::plain(const juce::RangedAudioParameter* p) const
{
    // A missing parameter reads as 0 instead of being dereferenced.
    return p == nullptr ? 0.0f : p->convertFrom0to1(p->getValue());
}

float UfukView::plain(const char* id) const { return plain(processor.apvts.getParameter(id)); }

void UfukView::syncParams()
{
    const double d = juce::jlimit(0.0, 1.0, (double) plain("depth"));
    // The depth is looked up between table entries: 0.53 gives a = 10.6, so entries 10 and 11 are
    // mixed at 0.6. At full depth i stays at 19 and the fraction is 1, which gives entry 20
    // without reading past it.
    const auto& table = plain("mode") > 0.5f ? depthcurve::kHardDb : depthcurve::kSoftDb;
    const double a = 20.0 * d;
    const int i = std::min((int) a, 19);
    const double depthDb = table[(size_t) i] + (a - i) * (table[(size_t) i + 1] - table[(size_t) i]);

    const double low = plain(focusLowParam);
    const double high = plain(focusHighParam);
    // Edges moved by anything but a drag (a preset, the host, undo) reach the
    // focus layer and the furniture's lines, handles and values alike.
    if (low != params.focusLowHz || high != params.focusHighHz)
    {
        // The comparison needs the old edges, so it must stay ahead of the assignments below.
        layersDirty = true;
        furnitureDirty = true;
    }

    params.depthDb = depthDb;
    params.attackMs = plain("attack");
    params.releaseMs = plain("release");
    params.focusLowHz = low;
    params.focusHighHz = high;
    params.delta = plain(deltaParam) > 0.5f;
    params.bypass = plain(bypassParam) > 0.5f;
    model.params = params;
}

// Recomputes the curve only when a band, the sample rate or the selection has changed, or when
// forced. The tick calls it every time, so the early return spares evaluating five bands at each
// column.
void UfukView::refreshCurve(bool force)
{
    const auto positive = [](double v) { return std::isfinite(v) && v > 0.0; };
    const double procRate = processor.sampleRate.load();
    // An unusable rate would divide by zero in the band responses.
    const float sr = positive(feed.sampleRate) ? feed.sampleRate : (positive(procRate) ? (float) procRate : 48000.0f);

    std::array<vesk::SensBand, 5> bands {};
    for (size_t j = 0; j < bands.size(); ++j)
    {
        const auto& bp = bandParams[j];
        const float gain = plain(bp.gain);
        bands[j] = { juce::jlimit(0, 2, juce::roundToInt(plain(bp.type))), plain(bp.freq),
                     std::abs(gain) < 0.005f ? 0.0f : gain, plain(bp.q) };
    }

    const auto same = [](const vesk::SensBand& x, const vesk::SensBand& y) {
        return x.type == y.type && x.freqHz == y.freqHz && x.gainDb == y.gainDb && x.q == y.q;
    };
    // activeBand counts bands from 1 and selectedBand from 0, so a selected index of 2 is stored
    // as 3.
    bool unchanged = curveValid && sr == curveSampleRate && ! force && model.curve.activeBand == selectedBand + 1;
    for (size_t j = 0; j < bands.size() && unchanged; ++j)
        unchanged = same(bands[j], curveBands[j]);
    if (unchanged)
        return;

    curveBands = bands;
    curveSampleRate = sr;
    curveValid = true;
    // Band responses in decibels add up: +3 dB and -1 dB at one frequency give +2 dB.
    const auto sum = [&](double hz) {
        double db = 0.0;
        for (const auto& b : bands)
            db += vesk::sensBandDb(b, sr, hz);
        return db;
    };
    const auto& colF = ufuk::colF();
    for (size_t i = 0; i < colF.size(); ++i)
        model.curve.db[i] = sum(colF[i]);
    for (size_t j = 0; j < bands.size(); ++j)
    {
        model.curve.handleHz[j] = bands[j].freqHz;
        // A handle sits on the summed curve at its band's frequency, not at the band's own gain,
        // so moving one band can shift the others' handles.
        model.curve.handleDb[j] = sum(bands[j].freqHz);
        model.curve.handleBand[j] = (int) j + 1;
    }
    model.curve.activeBand = selectedBand + 1;
    layersDirty = true;
    furnitureDirty = true;
}

juce::Point<float> UfukView::handlePos(int band) const
{
    const auto& c = model.curve;
    // The height is limited to 68 … 432, which keeps the handle inside the well when the summed
    // curve runs beyond it.
    return { (float) ufuk::xOfF(c.handleHz[(size_t) band]),
             (float) juce::jlimit(68.0, 432.0, ufuk::yOfSens(c.handleDb[(size_t) band])) };
}

void UfukView::paint(juce::Graphics& g)
{
    // Everything below is drawn in canvas units, where this view's top left corner is (12, 48).
    g.addTransform(juce::AffineTransform::translation(-12.0f, -48.0f));
    // A software renderer paints the whole well here. With OpenGL the mesh lies underneath, so
    // only the overlay is added; a ground painted here would lie over the mesh.
    if (renderer != nullptr && renderer->paintsInWell())
        renderer->paintWell(g);
    else if (renderer != nullptr)
        scene::paintOverlay(g, frame);
    else
    {
        scene::paintGround(g);
        scene::paintOverlay(g, frame);
    }

    // A drag takes precedence over hovering, and the selected band gets no hover marker.
    if (dragBand >= 0)
        paintMarker(g, dragBand, true);
    else if (hoverBand >= 0 && hoverBand != selectedBand)
        paintMarker(g, hoverBand, false);
}

void UfukView::paintMarker(juce::Graphics& g, int band, bool active) const
{
    constexpr std::uint32_t amber = 0xFFBE26;
    const std::uint32_t ink = model.bypassLook > 0.5 ? 0x8C8A85 : 0xEDE9E1;
    const auto h = handlePos(band);

    if (! active)
    {
        g.setColour(chrome::col(ink, 0.25f));
        g.strokePath(diamondPath(h.x, h.y, 10.0f), juce::PathStrokeType(1.0f));
        g.setColour(chrome::col(0x121315, 1.0f));
        g.fillPath(diamondPath(h.x, h.y, 6.0f));
        g.setColour(chrome::col(ink, 1.0f));
        g.strokePath(diamondPath(h.x, h.y, 6.0f), juce::PathStrokeType(1.25f));
        return;
    }

    g.setColour(chrome::col(amber, 0.35f));
    g.strokePath(diamondPath(h.x, h.y, 10.0f), juce::PathStrokeType(1.0f));
    g.setColour(chrome::col(amber, 1.0f));
    g.fillPath(diamondPath(h.x, h.y, 6.0f));
    g.setColour(chrome::col(amber, 0.5f));
    // One-unit dots, three units apart, run down from the handle: from y = 200 they go from 212 to
    // 449. Even at the lowest handle, 432, three dots remain.
    for (float y = h.y + 12.0f; y < 452.0f; y += 3.0f)
        g.fillRect(h.x - 0.5f, y, 1.0f, 1.0f);

    // The text gives the band's own gain, which can differ from the summed level that sets the
    // marker's height.
    const auto text = handleReadout(model.curve.handleHz[(size_t) band], plain(bandParams[(size_t) band].gain));
    chrome::drawFigmaText(g, h.x + 14.0f, h.y - 22.0f, juce::String::fromUTF8(text.c_str()), 9.0f, 10.0f, 'L', amber,
                          1.0f, nullptr, false);
}
} // namespace reso::ui
