/*
 * Eases the hover and press amounts of the two focus edges and rebuilds the well's draw list when
 * something it shows has moved. easeEdges runs first, and its eased flag goes to refreshFurniture,
 * which rebuilds on that flag, on a changed look or on furnitureDirty. rebuildFurniture copies the
 * current state into wellModel, which then also serves as the record of the looks last drawn.
 */
#include "UfukView.h"

#include "Motion.h"

#include <cmath>

namespace reso::ui
{
namespace
{
constexpr float SNAP = 0.004f;
constexpr float HOVER_EASE = 0.22f;
constexpr float PRESS_EASE = 0.35f;
constexpr double READOUT_PERIOD = 0.1;
constexpr double LOOK_MOVED = 0.001;

// Tenths of a dB, halves away from zero.
double toTenth(double db) { return std::round(db * 10.0) / 10.0; }
} // namespace

void UfukView::easeEdges(bool& eased)
{
    namespace motion = dravik::ui::motion;
    const bool reduced = motion::detail::flag().load();
    // The ancestor walk is only needed while motion is not reduced anyway.
    const bool snap = reduced || motion::isStill(*this);

    for (auto& m : edgeModes)
    {
        // Rates apply per call, whatever time has passed: a hover heading for 1 goes 0, 0.22,
        // 0.3916 and lands exactly once within 0.004.
        for (auto [amount, target, rate] : { std::tuple { &m.hover, m.hoverTarget, HOVER_EASE },
                                             std::tuple { &m.press, m.pressTarget, PRESS_EASE } })
        {
            if (std::abs(*amount - target) <= SNAP)
            {
                *amount = target;
                continue;
            }
            ++motion::detail::counter();
            if (snap)
            {
                *amount = target;
                continue;
            }
            *amount += rate * (target - *amount);
            eased = true;
        }
    }
}

void UfukView::refreshFurniture(double dt, bool eased)
{
    readoutClock += dt;
    if (readoutClock >= READOUT_PERIOD)
    {
        readoutClock = 0.0;
        const double v = toTenth(model.deepestCut());
        // Exact comparison works because both values are rounded alike: cuts of -3.04 and -2.96
        // both give -3.0 and cause no rebuild.
        if (v != shownCutDb)
        {
            shownCutDb = v;
            furnitureDirty = true;
        }
    }

    // wellModel keeps the looks of the last rebuild, so slow drift adds up until it passes 0.001.
    if (eased || std::abs(model.bypassLook - wellModel.bypassLook) > LOOK_MOVED
        || std::abs(model.deltaLook - wellModel.deltaLook) > LOOK_MOVED || furnitureDirty)
        rebuildFurniture();
}

void UfukView::rebuildFurniture()
{
    furnitureDirty = false;
    auto& m = wellModel;
    m.focusLowHz = params.focusLowHz;
    m.focusHighHz = params.focusHighHz;
    m.delta = params.delta;
    m.bypass = params.bypass;
    m.bypassLook = model.bypassLook;
    m.deltaLook = model.deltaLook;
    m.deepestCutDb = shownCutDb;

    const auto& bp = bandParams[(size_t) selectedBand];
    const int t = juce::roundToInt(plain(bp.type));
    const float gain = plain(bp.gain);
    m.bandNo = selectedBand + 1;
    m.shelf = t > 0;
    m.freqHz = plain(bp.freq);
    m.q = plain(bp.q);
    m.gainDb = std::abs(gain) < 0.005f ? 0.0 : (double) gain;
    m.typeLabel = t >= 2 ? "HIGH SHELF" : (t == 1 ? "LOW SHELF" : "BELL");

    // wellModel outlives the call, so the old edge is cleared first; if both edges are lit, the
    // high one wins by coming last.
    m.edge = -1;
    m.edgeMode = {};
    for (int e = 0; e < 2; ++e)
    {
        const auto& em = edgeModes[(size_t) e];
        if (em.hover > 0.01f || em.press > 0.01f)
        {
            m.edge = e;
            m.edgeMode = { em.hover, em.press };
        }
    }

    furnitureFace->items.clear();
    furnitureFace->group = "root";
    chrome::wellFurniture(*furnitureFace, m);
    furniture.repaint();
}
} // namespace reso::ui
