#pragma once

#include "EntryParam.h"
#include "Records.h"
#include "SceneRenderer.h"
#include "Ufuk.h"
#include "UfukFeed.h"
#include "WellFurniture.h"
#include "WellFurnitureLayer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace dravik::ui
{
class DravikValueEntry;
}

namespace reso::ui
{
// The dragged handle's readout: "1.00 KHZ · +3.0 DB" from 1 kHz on, else "250 HZ · -1.5 DB".
std::string handleReadout(double hz, double gainDb);

// The spectrum display over the well: reads the processor's taps, steps the
// display model, hands frames to a renderer, edits the sensitivity bands and
// focus edges with the mouse, and shows the well's furniture. Message thread
// only; with the OpenGL renderer its paint also runs on the render thread under
// the message-manager lock.
class UfukView : public juce::Component, private juce::Timer
{
public:
    struct BandParams
    {
        juce::RangedAudioParameter* type = nullptr;
        juce::RangedAudioParameter* freq = nullptr;
        juce::RangedAudioParameter* gain = nullptr;
        juce::RangedAudioParameter* q = nullptr;
    };

    // Hover, hover target, press and press target of one focus edge.
    struct EdgeMode
    {
        float hover = 0.0f, hoverTarget = 0.0f, press = 0.0f, pressTarget = 0.0f;
    };

    struct Looks
    {
        double delta = 0.0;
        double bypass = -1.0;
    };

    explicit UfukView(ViziVidudodiv& processor);
    ~UfukView() override;

    void start(juce::Component& host, bool forceSoftware);
    void stop();
    void updateWellBounds();

    void onClock();
    // The timer's period, 0 while it is stopped.
    int clockIntervalMs() const { return isTimerRunning() ? getTimerInterval() : 0; }
    void tick(double dt);
    void syncParams();
    void refreshCurve(bool force);
    void chooseRenderer(bool forceSoftware);
    void rebuildFurniture();
    // Per tick, after the frame: eases the focus edges, then refreshes the
    // furniture when the readout, a look or an eased edge asks for it.
    void easeEdges(bool& eased);
    void refreshFurniture(double dt, bool eased);

    int bandAt(juce::Point<float> p) const;
    int edgeAt(juce::Point<float> p) const;
    void openBandEntry(int band);
    void openEdgeEntry(int edge);

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void parentHierarchyChanged() override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void moved() override;

    ViziVidudodiv& processor;
    UfukFeed feed;
    ufuk::Ufuk model;
    ufuk::Frame frame;
    std::unique_ptr<scene::SceneRenderer> renderer;
    juce::Component* host = nullptr;
    // What the renderer reported when it was last given the well.
    bool wellReady = false;
    float wellScale = 1.0f;
    std::array<BandParams, 5> bandParams {};
    juce::RangedAudioParameter* focusLowParam = nullptr;
    juce::RangedAudioParameter* focusHighParam = nullptr;
    juce::RangedAudioParameter* bypassParam = nullptr;
    juce::RangedAudioParameter* deltaParam = nullptr;
    std::array<vesk::SensBand, 5> curveBands {};
    bool curveValid = false;
    float curveSampleRate = 0.0f;
    WellFurnitureLayer furniture;
    chrome::Face* furnitureFace = nullptr;
    chrome::WellModel wellModel;
    bool furnitureDirty = true;
    double shownCutDb = 0.0;
    double readoutClock = 0.0;
    int selectedBand = 3;
    int hoverBand = -1, hoverEdge = -1, dragBand = -1, dragEdge = -1;
    std::array<EdgeMode, 2> edgeModes {};
    bool idle = false;
    // The display server's last word on whether the window is shown (not
    // minimised, viewable), and when it was asked.
    bool serverShows = true;
    double serverAskedMs = 0.0;
    bool layersDirty = true;
    int fpsCap = 0;
    double lastClock = 0.0, clockAcc = 0.0, stepAcc = 0.0, glCreatedMs = 0.0;
    Looks lastLooks;
    std::uint64_t tickCount = 0;
    dravik::ui::DravikValueEntry* valueEntry = nullptr;
    std::array<EntryParam, 5> bandEntries;
    std::array<EntryParam, 2> edgeEntries;
    juce::Point<float> dragLast, dragPos;
    ufuk::Params params;
    std::array<ufuk::ResIn, ufuk::SLOTS> res {};
    int resCount = 0;

private:
    void timerCallback() override;
    // Whether the window can be seen: visible up to its peer, not minimised, viewable.
    bool windowShows();
    float plain(const juce::RangedAudioParameter* p) const;
    float plain(const char* id) const;
    void writePlain(juce::RangedAudioParameter* p, float value);
    void resetToDefault(juce::RangedAudioParameter* p);
    juce::Point<float> handlePos(int band) const;
    float edgeX(int edge) const;
    juce::RangedAudioParameter* edgeParam(int edge) const;
    float edgeHookNormalised(int edge, float plainHz) const;
    void endOpenGestures();
    void paintMarker(juce::Graphics& g, int band, bool active) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(UfukView)
};
} // namespace reso::ui
