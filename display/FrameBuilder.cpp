/*
 * Turns the model's spectra, history rows and resonances into drawable items in the six layers of
 * a Frame. Ufuk::frame restarts the layers to be rebuilt and runs a Builder, whose methods each
 * append to fixed layers. The current spectrum and the history rows share one floor array, handed
 * on from front to back, so their order matters. Points collect in per-thread scratch buffers
 * before emitPolyline copies them into the frame. Two amounts steer the styles: b for bypass and d
 * for delta.
 */
#include "FrameItems.h"
#include "SaneValues.h"
#include "Ufuk.h"
#include "VisibleRuns.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace reso::ufuk
{
namespace
{
constexpr std::uint32_t ink = 0xEDE9E1;
constexpr std::uint32_t amber = 0xFFBE26;
constexpr std::uint32_t grey = 0x8C8A85;
constexpr std::uint32_t dim = 0x6A6965;
constexpr std::uint32_t plate = 0x121315;
constexpr std::uint32_t shade = 0x0B0C0E;
constexpr std::uint32_t zeroLine = 0x2E2F35;

constexpr double needleTop = 74.0;

// Per-thread scratch, refilled on every call so that building allocates nothing.
struct Scratch
{
    // floor is handed from curve to curve for as long as one Builder works, while the other
    // buffers are refilled for each curve or shape.
    std::array<double, COLUMNS> floor {};
    std::array<double, COLUMNS> y {};
    std::array<bool, COLUMNS> mask {};
    // The runs are index ranges into pts, so both hold only until the next visibleRuns call.
    std::vector<RunPoint> pts;
    std::vector<Run> runs;
    std::vector<RunPoint> line;

    Scratch()
    {
        pts.reserve(2 * COLUMNS + 2);
        runs.reserve(COLUMNS);
        // The flame is the longest shape built here, with one point per column and two corners.
        line.reserve(COLUMNS + 2);
    }
};

// All Builders on a thread share this one object, so their work must not overlap.
Scratch& scratch()
{
    thread_local Scratch s;
    return s;
}

class Builder
{
public:
    // Keeps references to the model and the frame and must not outlive either; frame makes a new
    // Builder for each call.
    Builder(const Ufuk& model, Frame& frame, double tolerance)
        : m(model), f(frame), tol(tolerance), b(model.bypassLook), d(model.deltaLook), s(scratch())
    {
        // y grows downwards, so 1e9 lies far below the well and the first curve has nothing in
        // front of it.
        s.floor.fill(1e9);
    }

    // Draws the front curve, which moves from post to pre as b goes from 0 to 1. It has to run
    // before history, while the floor is still in its starting state.
    void currentSpectrum()
    {
        for (int i = 0; i < COLUMNS; ++i)
        {
            const auto c = (size_t) i;
            s.y[c] = yOfLevel(m.post[c] + (m.pre[c] - m.post[c]) * b);
        }
        visibleRuns(s.y.data(), s.floor.data(), s.pts, s.runs);
        LineStyle style;
        style.colour = mix(ink, grey, b);
        style.width = 1.5;
        // A full bypass leaves 0.8 of the opacity and a full delta look 0.18, and the two
        // multiply.
        style.alpha = (1.0 - 0.2 * b) * (1.0 - 0.82 * d);
        emitRuns(3, style);
    }

    // Reads the ring buffer from head, whose row stands in front, towards the back and places each
    // row by its age. The rows have to go front to back because they all use the same floor.
    void history()
    {
        // After a push the rows glide back by one place within 320 ms, so 160 ms gives 0.5. Once
        // phi has reached 1, row k stands where row k + 1 starts after the next push, and that
        // push causes no jump.
        const double phi = m.pushed ? std::min(1.0, (m.clock - m.lastPush) * 1000.0 / 320.0) : 0.0;
        for (int k = 0; k < m.rowCount; ++k)
        {
            const double a = k + phi;
            // The glide can carry the last row past the final place, where it is no longer drawn.
            if (a >= HISTORY_ROWS)
                continue;
            const auto& row = m.rows[(size_t) ((m.head + k) % HISTORY_ROWS)];
            const double t = std::clamp(1.0 - a / HISTORY_ROWS, 0.0, 1.0);
            const double p = std::pow(t, 1.7);
            // Gives the rows their perspective: the front row has its base at 452 and full height,
            // while the far end approaches 168 and a height of 0.18. The power of 1.7 packs the
            // rows closer together towards the back.
            const double base = 168.0 + 284.0 * p;
            const double scale = 0.18 + 0.82 * p;
            // Levels below FLOOR_DB are raised to it, so a row does not dip under its own base. In
            // the front row, 10 dB above the floor rise by 20 units.
            for (int i = 0; i < COLUMNS; ++i)
                s.y[(size_t) i] = base - 2.0 * (std::max(row.post[(size_t) i], FLOOR_DB) - FLOOR_DB) * scale;
            visibleRuns(s.y.data(), s.floor.data(), s.pts, s.runs);

            // Stays at 1 until the last two places and then falls to 0, so a leaving row does not
            // vanish abruptly; one place before the end it is 0.5.
            const double fade = std::clamp((HISTORY_ROWS - a) * 0.5, 0.0, 1.0);
            LineStyle ridge;
            ridge.colour = ink;
            ridge.width = 0.6 + 0.9 * t;
            ridge.alpha = (0.16 + 0.47 * std::pow(t, 1.3)) * fade * (1.0 - 0.72 * d);
            emitRuns(0, ridge);

            for (int i = 0; i < COLUMNS; ++i)
                s.mask[(size_t) i] = row.cut[(size_t) i] >= 0.6;
            LineStyle slit;
            slit.colour = mix(amber, grey, b);
            slit.width = 1.6 + 0.9 * t;
            const double slitAlpha = (0.35 + 0.59 * std::pow(t, 1.2)) * fade * (1.0 - 0.4 * b) * (1.0 - 0.72 * d);
            // Splits each visible run into stretches with a cut of 0.6 or more and draws them with
            // the ridge's own points, so the two coincide. The column is found again from x
            // because a run can hold crossing points besides those of the columns.
            for (const auto& run : s.runs)
            {
                int start = -1;
                for (int j = run.first; j < run.first + run.count; ++j)
                {
                    const bool masked = s.mask[(size_t) colOfX(s.pts[(size_t) j].x)];
                    if (masked && start < 0)
                        start = j;
                    else if (! masked && start >= 0)
                    {
                        emitSlit(row, start, j, slit, slitAlpha);
                        start = -1;
                    }
                }
                // A stretch that reaches the end of the run meets no unmasked point that would
                // close it.
                if (start >= 0)
                    emitSlit(row, start, run.first + run.count, slit, slitAlpha);
            }
        }
    }

    // Draws each resonance as a needle that drops from the top of the well to the pre curve. The
    // checks go from the basic stem to the finest detail, so each continue also drops everything
    // after it.
    void needles()
    {
        for (int i = 0; i < m.resCount; ++i)
        {
            const auto slot = (size_t) i;
            const double hz = m.res[slot].freqHz;
            const double x = xOfF(hz);
            // The negated comparison rejects NaN as well as zero and negative values, so colOfX
            // gets only finite positions.
            if (! (hz > 0.0) || ! std::isfinite(x))
                continue;
            const int cP = colOfX(x);
            const double yP = yOfLevel(m.pre[(size_t) cP]);
            const double lambda = m.land[slot];
            // Before the landing begins there is nothing to draw, unless bypass calls for its
            // short stub.
            if (lambda < 0.01 && b < 0.01)
                continue;

            const double sLanded = lambda * (1.0 - b);
            // Without bypass the tip travels from 74 to the curve: with yP at 274 and a landing of
            // 0.5 it stands at 174. Full bypass cancels that travel and leaves a stub of 8 units
            // that ends at 82.
            const double tip = needleTop + std::max((yP - needleTop) * sLanded, 8.0 * b);
            const double w = 0.5 - 0.2 * d;
            LineStyle stem;
            stem.colour = mix(amber, dim, b);
            stem.width = 1.0;
            // The stem has 0.5 normally and 0.3 in the full delta look, and bypass raises either
            // to 1.
            stem.alpha = w + (1.0 - w) * b;
            segment(x, needleTop, x, tip);
            emitLine(3, stem);

            if (b > 0.99)
                continue;
            LineStyle cap;
            cap.colour = amber;
            cap.fill = amber;
            cap.closed = true;
            cap.width = 0.0;
            cap.alpha = 1.0 - b;
            diamond(x, needleTop, 2.5);
            emitLine(3, cap);

            // The details below need a landed needle. sLanded includes the bypass, so a b of 0.02
            // is already enough to remove them.
            if (sLanded <= 0.98 || d >= 0.99)
                continue;
            s.line.clear();
            // Up to 15 columns around the resonance, cut short at the ends of the array.
            for (int j = std::max(0, cP - 7); j <= std::min(COLUMNS - 1, cP + 7); ++j)
                s.line.push_back({ 12.0 + 2.0 * j, yOfLevel(m.pre[(size_t) j]) });
            LineStyle ghost;
            ghost.colour = ink;
            ghost.width = 1.0;
            ghost.alpha = 0.35 * (1.0 - d);
            ghost.dashed = true;
            ghost.dashOn = 1.5;
            ghost.dashOff = 2.0;
            emitLine(3, ghost);

            const double depth = m.depth[slot];
            // emitPolyline drops nearly invisible items itself but emitRect does not, hence the
            // test here. The bar hangs from the curve by 2 units per dB, so a cut of 3 dB gives 6
            // units, and never gets shorter than 1.
            if (1.0 - d > 0.003)
                emitRect(f, 3, x - 1.25, yP, 2.5, std::max(2.0 * depth, 1.0), amber, NO_COLOUR, 1.0 - d);
            if (depth >= 0.5 && inFocus(hz))
            {
                // The plate goes in before the text, as both are appended to the same layer.
                if (0.85 * (1.0 - d) > 0.003)
                    emitRect(f, 3, x - 13.0, yP - 15.0, 26.0, 12.0, plate, NO_COLOUR, 0.85 * (1.0 - d));
                emitDepthText(3, x, yP - 15.0, depth, 1.0 - d);
            }
        }
    }

    void deltaLook()
    {
        // Written as a negated condition, so a NaN in either amount also ends the method.
        if (! (d > 0.003 && b < 0.99))
            return;
        s.line.clear();
        // The corners at 452 close the fill along the base. The outline further down leaves them
        // out by starting at the second point and taking exactly COLUMNS points.
        s.line.push_back({ 12.0, 452.0 });
        for (int i = 0; i < COLUMNS; ++i)
            s.line.push_back({ 12.0 + 2.0 * i, yOfCut(m.cut[(size_t) i]) });
        s.line.push_back({ 712.0, 452.0 });

        LineStyle flameFill;
        flameFill.colour = amber;
        flameFill.fill = amber;
        flameFill.closed = true;
        flameFill.width = 0.0;
        flameFill.alpha = 0.22 * d;
        emitLine(2, flameFill);

        LineStyle flame;
        flame.colour = amber;
        flame.width = 1.5;
        flame.alpha = d;
        emitPolyline(f, 2, s.line.data() + 1, COLUMNS, flame, tol);

        for (int i = 0; i < m.resCount; ++i)
        {
            const auto slot = (size_t) i;
            const double hz = m.res[slot].freqHz;
            const double x = xOfF(hz);
            // The label rises by 9 units per dB: a depth of 4 puts it at 436 - 36 = 400.
            if (m.depth[slot] >= 0.5 && inFocus(hz) && hz > 0.0 && std::isfinite(x))
                emitDepthText(2, x, 436.0 - 9.0 * m.depth[slot], m.depth[slot], d);
        }
    }

    void deltaFrame()
    {
        if (d > 0.003)
            emitRect(f, 5, 12.0, 48.0, 700.0, 500.0, NO_COLOUR, amber, d);
    }

    void sensitivity()
    {
        LineStyle zero;
        zero.colour = zeroLine;
        zero.width = 1.0;
        zero.alpha = 0.9;
        zero.dashed = true;
        zero.dashOn = 2.0;
        zero.dashOff = 4.0;
        segment(12.0, 106.0, 712.0, 106.0);
        emitLine(1, zero);

        const std::uint32_t curveInk = mix(ink, dim, b);
        s.line.clear();
        for (int i = 0; i < COLUMNS; ++i)
            s.line.push_back({ 12.0 + 2.0 * i, yOfSens(saneDb(m.curve.db[(size_t) i], 0.0)) });
        LineStyle curve;
        curve.colour = curveInk;
        curve.width = 1.25;
        curve.alpha = 0.75 - 0.15 * b;
        curve.dashed = true;
        curve.dashOn = 5.0;
        curve.dashOff = 4.0;
        emitLine(1, curve);

        for (int j = 0; j < 5; ++j)
        {
            const auto h = (size_t) j;
            const double hx = xOfF(m.curve.handleHz[h]);
            const double hy = yOfSens(saneDb(m.curve.handleDb[h], 0.0));
            if (! std::isfinite(hx))
                continue;
            // The band number, not the place in the array, decides which handle is active, and the
            // same number is printed below it.
            if (m.curve.handleBand[h] == m.curve.activeBand)
            {
                LineStyle active;
                active.colour = active.fill = mix(amber, grey, b);
                active.closed = true;
                active.width = 1.0;
                active.alpha = 1.0;
                diamond(hx, hy, 6.0);
                emitLine(1, active);
                // The halo copies the active style after its colours are set, then gives up the
                // fill, fades to 0.35 and grows from 6 to 10.
                LineStyle glow = active;
                glow.fill = NO_COLOUR;
                glow.alpha = 0.35;
                diamond(hx, hy, 10.0);
                emitLine(1, glow);
            }
            else
            {
                LineStyle other;
                other.colour = curveInk;
                other.fill = plate;
                other.closed = true;
                other.width = 1.25;
                other.alpha = 1.0;
                diamond(hx, hy, 5.0);
                emitLine(1, other);
            }
            char text[16];
            std::snprintf(text, sizeof text, "%d", m.curve.handleBand[h]);
            emitText(f, 1, hx, hy + 9.0, text, mix(grey, dim, b), 8.0, 1.0);
        }
    }

    // Shades the parts of the well outside the focus range. An edge at the border of the well
    // gives a rectangle of width 0.
    void focusShading()
    {
        const double xl = edgeX(m.params.focusLowHz, 12.0);
        const double xh = edgeX(m.params.focusHighHz, 712.0);
        emitRect(f, 4, 12.0, needleTop, xl - 12.0, 474.0, shade, NO_COLOUR, 0.62);
        emitRect(f, 4, xh, needleTop, 712.0 - xh, 474.0, shade, NO_COLOUR, 0.62);
    }

private:
    // An edge at 0 Hz or below lies left of the well; an unknown edge shades nothing.
    static double edgeX(double hz, double nanX)
    {
        // Only NaN differs from itself, and each caller passes its own border as the fallback.
        if (hz != hz)
            return nanX;
        return hz > 0.0 ? limitTo(xOfF(hz), 12.0, 712.0, nanX) : 12.0;
    }

    bool inFocus(double hz) const { return m.params.focusLowHz <= hz && hz <= m.params.focusHighHz; }

    // Each run becomes a polyline of its own, so hidden gaps are not bridged.
    void emitRuns(int layer, const LineStyle& style)
    {
        for (const auto& run : s.runs)
            emitPolyline(f, layer, s.pts.data() + run.first, run.count, style, tol);
    }

    void emitSlit(const Ufuk::HistoryRow& row, int start, int end, const LineStyle& style, double baseAlpha)
    {
        // end is exclusive, and a single point makes no line.
        if (end - start < 2)
            return;
        const int c0 = colOfX(s.pts[(size_t) start].x);
        const int c1 = colOfX(s.pts[(size_t) end - 1].x);
        double deepest = 0.0;
        for (int c = c0; c <= c1; ++c)
            deepest = std::max(deepest, row.cut[(size_t) c]);
        LineStyle slit = style;
        // The strength follows the deepest cut in the stretch relative to the depth setting: 3 dB
        // of 6 give half of baseAlpha, and 6 or more give all of it. The 0.001 prevents a division
        // by zero.
        slit.alpha = std::min(1.0, deepest / std::max(0.001, m.params.depthDb)) * baseAlpha;
        emitPolyline(f, 0, s.pts.data() + start, end - start, slit, tol);
    }

    // segment and diamond both replace s.line, so the shape has to be emitted before the next one
    // is built.
    void segment(double x0, double y0, double x1, double y1)
    {
        s.line.clear();
        s.line.push_back({ x0, y0 });
        s.line.push_back({ x1, y1 });
    }

    void diamond(double cx, double cy, double r)
    {
        s.line.clear();
        s.line.push_back({ cx, cy - r });
        s.line.push_back({ cx + r, cy });
        s.line.push_back({ cx, cy + r });
        s.line.push_back({ cx - r, cy });
    }

    void emitLine(int layer, const LineStyle& style)
    {
        emitPolyline(f, layer, s.line.data(), (int) s.line.size(), style, tol);
    }

    void emitDepthText(int layer, double x, double y, double depth, double alpha)
    {
        char text[32];
        std::snprintf(text, sizeof text, "-%.1f", depth);
        emitText(f, layer, x, y, text, amber, 9.0, alpha);
    }

    const Ufuk& m;
    Frame& f;
    const double tol;
    const double b;
    const double d;
    Scratch& s;
};
} // namespace

void Ufuk::frame(Frame& out, unsigned layerBits, double tolerance) const
{
    const auto bit = [layerBits](int n) { return (layerBits & (1u << n)) != 0; };
    // A layer left out of the bits keeps its items, so only rebuilt layers restart.
    const bool rebuild[6] = { true, bit(1), bit(2), true, bit(4), bit(5) };
    // Layers 0 and 3 restart whatever the bits say, because the first three calls below append to
    // them on every frame and their items would otherwise pile up. Only the count returns to zero;
    // the items stay as storage for reuse.
    for (size_t l = 0; l < 6; ++l)
        if (rebuild[l])
            out.used[l] = 0;

    Builder builder(*this, out, tolerance);
    builder.currentSpectrum();
    builder.history();
    builder.needles();
    if (rebuild[2])
        builder.deltaLook();
    if (rebuild[5])
        builder.deltaFrame();
    if (rebuild[1])
        builder.sensitivity();
    if (rebuild[4])
        builder.focusShading();
}
} // namespace reso::ufuk
