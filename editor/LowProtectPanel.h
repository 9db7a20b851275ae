/*
 * Declares a component with one slider that takes its own mouse input and keeps a model for
 * drawing. The hover and press levels each sit beside the target they move towards, and the last
 * readings of the two parameters sit beside a dirty flag, so a poll through tick() can tell
 * whether anything changed. Event positions are local to the panel, while its hit test works on
 * the canvas.
 */
#pragma once

#include "DravikValueEntry.h"
#include "EntryParam.h"
#include "LowProtect.h"
#include "SliderDrag.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace reso
{
class ViziVidudodiv;
}

namespace reso::ui
{
// The low-protect slider under the well; polled from the editor's tick like
// one control of the rail.
class LowProtectPanel : public juce::Component
{
public:
    explicit LowProtectPanel (ViziVidudodiv& p);
    ~LowProtectPanel() override;

    bool tick();
    void refreshModel();
    void openEntry();
    juce::String valueText() const;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

    // "off" in any case, blanks around it allowed, means the bottom of the range.
    static std::optional<double> parseOff (const juce::String& text);

    // Top left of the panel in canvas units. onRow takes a canvas point, so a local position needs
    // these added first.
    static constexpr float originX = 246.0f;
    static constexpr float originY = 498.0f;

    ViziVidudodiv& processor;
    juce::RangedAudioParameter* lowProtectParam = nullptr;
    juce::RangedAudioParameter* bypassParam = nullptr;
    float hover = 0.0f;
    float hoverTarget = 0.0f;
    float press = 0.0f;
    float pressTarget = 0.0f;
    chrome::LowProtectModel model;
    bool dragging = false;
    bool hovered = false;
    bool dirty = true;
    SliderDrag drag;
    // Both start outside the normalised range of 0 to 1, so neither can equal a real reading
    // before the first poll.
    float lastValue = -1.0f;
    float lastBypass = -1.0f;
    dravik::ui::DravikValueEntry* valueEntry = nullptr;
    EntryParam entry;

private:
    static bool onRow (juce::Point<float> canvas);
    void write (float normalised);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LowProtectPanel)
};
} // namespace reso::ui
