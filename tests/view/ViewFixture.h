/*
 * Sets up a processor with a live display view, off screen, and lets tests drive and inspect it.
 * Synthetic spectra go into the processor's taps through publish(), ticks() passes time in fixed
 * steps, event() builds input for the view's mouse handlers, and snapshot() paints the result into
 * an image. The constructor does not start the view, so a test calls startSoftware() once the
 * parameters it wants are in place. GestureLog stands apart: it listens to a processor's
 * parameters and keeps what it hears as text.
 */
#pragma once

#include "ProcessorFixture.h"
#include "Screenshot.h"
#include "UfukView.h"

#include <memory>
#include <vector>

namespace kirne::test
{
// Records every gesture and value change of the processor's parameters, in order.
class GestureLog : public juce::AudioProcessorParameter::Listener
{
public:
    // The processor must outlive the log, whose destructor takes the listener off each parameter
    // again.
    explicit GestureLog(juce::AudioProcessor& p) : processor(p)
    {
        for (auto* param : processor.getParameters())
            param->addListener(this);
    }
    ~GestureLog() override
    {
        for (auto* param : processor.getParameters())
            param->removeListener(this);
    }

    void parameterValueChanged(int index, float) override { events.push_back(name(index) + " set"); }
    void parameterGestureChanged(int index, bool starting) override
    {
        events.push_back(name(index) + (starting ? " begin" : " end"));
    }

    // Every begin has its end, on the same parameter, none left open.
    bool balanced() const
    {
        std::vector<std::string> open;
        for (const auto& e : events)
        {
            // Splitting at the last space keeps an id whole even if it holds spaces itself. "set"
            // events match neither branch below.
            const auto cut = e.rfind(' ');
            const auto id = e.substr(0, cut), what = e.substr(cut + 1);
            if (what == "begin")
                open.push_back(id);
            else if (what == "end")
            {
                // One end closes one begin, so a parameter begun twice needs two ends.
                const auto it = std::find(open.begin(), open.end(), id);
                if (it == open.end())
                    return false;
                open.erase(it);
            }
        }
        return open.empty();
    }

    std::vector<std::string> only(const std::string& what) const
    {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.size() > what.size() && e.compare(e.size() - what.size(), what.size(), what) == 0)
                out.push_back(e);
        return out;
    }

    std::vector<std::string> events;

private:
    std::string name(int index) const
    {
        auto* p = dynamic_cast<juce::AudioProcessorParameterWithID*>(processor.getParameters()[index]);
        return p == nullptr ? std::to_string(index) : p->paramID.toStdString();
    }

    juce::AudioProcessor& processor;
};

// A processor with a display view in a 1000 x 560 editor-sized host, not on screen.
class ViewFixture : public ProcessorFixture
{
protected:
    ViewFixture()
    {
        host.setBounds(0, 0, 1000, 560);
        host.addAndMakeVisible(*view);
    }

    ~ViewFixture() override
    {
        // The view goes first, while the host it sits in and the processor it was built on still
        // exist.
        view.reset();
    }

    void startSoftware() { view->start(host, true); }

    // Publishes a flat spectrum with one cut peak into both taps of the shown engine.
    void publish(float levelDb = -30.0f, double peakHz = 2000.0, float peakCutDb = 6.0f)
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            auto& tap = proc->taps[proc->tapEngine.load()][ch];
            // The sequence number is odd while the tap is being written and even once it is whole:
            // 4 becomes 5 here and 6 after the loop.
            const int odd = tap.seq.load() | 1;
            tap.seq.store(odd);
            tap.bins.store(2049);
            tap.sampleRate.store(48000.0f);
            tap.windowGainDb.store(0.0f);
            for (int k = 0; k < 2049; ++k)
            {
                // Bins lie 48000 / 4096, about 11.7 Hz, apart, so bin 2048 is 24 kHz. The cut is a
                // bell over the logarithm of frequency: some 5 % away from the peak, 6 dB has
                // shrunk to about 2.2. Bin 0 has no logarithm to use and gets a plain 0.
                const double hz = k * 48000.0 / 4096.0;
                const double d = std::log(hz / peakHz) / 0.05;
                tap.spectrumDb[k].store(levelDb - 0.004f * (float) k);
                tap.appliedGainDb[k].store(hz > 0.0 ? (float) (-peakCutDb * std::exp(-d * d)) : 0.0f);
            }
            tap.seq.store(odd + 1);
        }
    }

    void ticks(int n, double dt = 1.0 / 60.0)
    {
        for (int i = 0; i < n; ++i)
            view->tick(dt);
    }

    juce::Image snapshot(float scale = 1.0f)
    {
        return view->createComponentSnapshot(view->getLocalBounds(), true, scale);
    }

    static void screenshot(const juce::Image& image, const juce::String& name)
    {
        saveScreenshot(image, "display", name);
    }

    // Mouse events in the view's own coordinates (canvas minus (12, 48)).
    juce::MouseEvent event(juce::Point<float> canvas, juce::ModifierKeys mods = {}, int clicks = 1)
    {
        const auto p = canvas - juce::Point<float>(12.0f, 48.0f);
        const auto source = juce::Desktop::getInstance().getMainMouseSource();
        // The mouse-down position is the event's own position, so even an event passed to
        // mouseDrag reports no distance from where the drag began.
        return juce::MouseEvent(source, p, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, view.get(), view.get(),
                                juce::Time::getCurrentTime(), p, juce::Time::getCurrentTime(), clicks, false);
    }

    juce::Component host;
    std::unique_ptr<reso::ui::UfukView> view = std::make_unique<reso::ui::UfukView>(*proc);
};
} // namespace kirne::test
