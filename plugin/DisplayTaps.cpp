/*
 * Carries analysis frames from the audio thread to the editor without a lock. The engines call
 * frameHook, which drops frames nobody would see and passes the rest to publish; that writes them
 * into the slot of their engine and channel between two steps of seq. readTap copies the slot of
 * the engine on display and keeps the copy if seq stood still meanwhile.
 */
#include "PluginProcessor.h"

#include <algorithm>

namespace reso
{
void ViziVidudodiv::frameHook (const vesk::FrameReport& report, void* context)
{
    auto& hookContext = *static_cast<HookContext*> (context);
    auto& owner = *hookContext.owner;

    if (owner.openEditorCount.load (std::memory_order_relaxed) < 1)
        return;
    // Two engines run during a quality switch; frames of the one not on display stop here, before
    // they count towards the decimation.
    if (hookContext.engine != owner.tapEngine.load (std::memory_order_relaxed))
        return;
    if (++hookContext.counter < owner.tapDecimation[hookContext.engine])
        return;

    hookContext.counter = 0;
    owner.publish (hookContext, report);
}

void ViziVidudodiv::publish (const HookContext& context, const vesk::FrameReport& report)
{
    auto& tap = taps[context.engine][context.channel];
    const auto& channel = engines[(size_t) context.engine].engines[(size_t) context.channel];
    constexpr auto relaxed = std::memory_order_relaxed;

    tap.seq.fetch_add (1);
    // Keeps the payload stores below from becoming visible before the odd count.
    std::atomic_thread_fence (std::memory_order_release);

    const int bins = std::min (report.bins, DisplayTap::maxBins);
    tap.bins.store (bins, relaxed);
    tap.sampleRate.store ((float) report.sampleRate, relaxed);
    tap.windowGainDb.store (channel.windowGainDb, relaxed);

    for (int k = 0; k < bins; ++k)
    {
        tap.spectrumDb[k].store (report.spectrumDb[k], relaxed);
        tap.appliedGainDb[k].store (report.appliedGainDb[k], relaxed);
    }

    // Makes the count even again; the release order keeps the payload stores ahead of it.
    tap.seq.fetch_add (1, std::memory_order_release);
}

bool ViziVidudodiv::readTap (int tap, float* spectrum, float* gain, int& binsOut, float& sampleRateOut,
                             float& windowGainDbOut) const
{
    constexpr auto relaxed = std::memory_order_relaxed;
    const auto& slot = taps[tapEngine.load()][tap > 0 ? 1 : 0];

    int n = 0;
    bool good = false;
    // Gives up after four tries rather than waiting for the writer, so a caller must cope with
    // false.
    for (int attempt = 0; attempt < 4 && ! good; ++attempt)
    {
        const int s = slot.seq.load (std::memory_order_acquire);
        if ((s & 1) != 0)
            continue;

        n = std::min (slot.bins.load (relaxed), DisplayTap::maxBins);
        if (n < 1)
            return false;

        for (int k = 0; k < n; ++k)
        {
            spectrum[k] = slot.spectrumDb[k].load (relaxed);
            gain[k] = slot.appliedGainDb[k].load (relaxed);
        }

        // Orders the payload loads above before the second look at the counter.
        std::atomic_thread_fence (std::memory_order_acquire);
        good = slot.seq.load (relaxed) == s;
    }

    // The three reference outputs are untouched on failure, but spectrum and gain may already hold
    // part of a rejected copy.
    if (! good)
        return false;

    binsOut = n;
    sampleRateOut = slot.sampleRate.load (relaxed);
    windowGainDbOut = slot.windowGainDb.load (relaxed);
    return true;
}
} // namespace reso
