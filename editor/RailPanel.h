#pragma once

#include "DravikValueEntry.h"
#include "EntryParam.h"
#include "Rail.h"
#include "SliderDrag.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>

namespace reso
{
class ViziVidudodiv;
}

namespace reso::ui
{
// The column of controls on the right. It polls its twelve parameters from the
// editor's tick and writes them through change gestures; no attachments.
class RailPanel : public juce::Component
{
public:
    struct Control
    {
        chrome::Ctl ctl = chrome::Ctl::depth;
        juce::RangedAudioParameter* parameter = nullptr;
        float hover = 0.0f;
        float hoverTarget = 0.0f;
        float press = 0.0f;
        float pressTarget = 0.0f;
    };

    explicit RailPanel (ViziVidudodiv& p);
    ~RailPanel() override;

    bool tick();
    void refreshModel();
    void setHover (int ctl, int cell);
    void openEntry (chrome::Ctl ctl);

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

    // The cut in dB the depth readout shows for a normalised depth in the current mode.
    double depthDbAt (double depth) const;
    // The normalised "depth" whose cut is `db` in the current mode.
    float depthToNormalised (float db) const;
    std::optional<double> parseDepth (const juce::String& text) const;

    static constexpr float originX = 724.0f;
    static constexpr float originY = 48.0f;

    ViziVidudodiv& processor;
    std::array<Control, 12> controls;
    chrome::RailModel model;
    int hoverCtl = -1;
    int hoverCell = -1;
    int dragCtl = -1;
    SliderDrag drag;
    std::array<float, 12> lastValues;
    bool dirty = true;
    dravik::ui::DravikValueEntry* valueEntry = nullptr;
    std::array<EntryParam, 7> entries;

private:
    struct Hit
    {
        int ctl = -1;
        int cell = -1;
    };

    Hit hitTest (juce::Point<float> p) const;
    juce::RangedAudioParameter& param (chrome::Ctl ctl) const;
    float plain (chrome::Ctl ctl) const;
    void write (int ctl, float normalised);
    void writeGesture (int ctl, float normalised);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RailPanel)
};
} // namespace reso::ui
