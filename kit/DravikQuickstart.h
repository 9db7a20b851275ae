#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace dravik::ui
{
// The first-run card: a welcome, a few lines of guidance, START and SKIP.
// Laid over the editor; only the card itself takes clicks.
class DravikQuickstart : public juce::Component
{
public:
    DravikQuickstart (juce::String productName, juce::Colour accentColour);
    ~DravikQuickstart() override;

    // Takes the area as bounds and shows the card at `at`, or centred.
    void open (juce::Rectangle<int> area, std::optional<juce::Point<int>> at);
    // Opens the card centred unless it has been seen; true when it opened.
    bool openIfFirstRun (bool seen, juce::Rectangle<int> area);
    void finish (bool started);

    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void paintCard (juce::Graphics& g) const;

    std::function<void()> onStart;
    std::function<void()> onSkip;
    std::function<void()> onSeen;
    juce::TextButton startButton { "START" };
    juce::TextButton skipButton { "SKIP" };
    juce::String name;
    juce::String body;
    juce::Colour accent;
    juce::Rectangle<int> card;

    static constexpr int cardWidth = 520;
    static constexpr int cardHeight = 240;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravikQuickstart)
};
} // namespace dravik::ui
