#pragma once

#include "DravikProductInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace dravik::ui
{
// The product's about card: word mark, tagline, version, formats and update
// status, and a footer of links. It covers the host area while shown; a click
// outside the card, its close mark or Escape hides it.
class DravikAboutWindow : public juce::Component
{
public:
    // One footer link; boxes are in card coordinates.
    struct LinkCell
    {
        juce::String label;
        juce::Rectangle<float> text;
        juce::Rectangle<float> icon;
        juce::String target;
    };

    explicit DravikAboutWindow (DravikProductInfo productInfo);
    ~DravikAboutWindow() override;

    std::vector<LinkCell> links() const;
    // The target of the link under a point in component coordinates; empty when none.
    juce::String targetAt (juce::Point<float> p) const;

    void paintWindow (juce::Graphics& g, juce::Point<float> origin, bool withShadow) const;

    // Hides a visible card and tells the owner; does nothing on a hidden card.
    void close();

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;

    std::function<void()> onClosed;
    DravikProductInfo info;
    juce::String updateStatus { "Up to date" };
    juce::Rectangle<float> card;

    static constexpr float cardWidth = 440.0f;
    static constexpr float cardHeight = 268.0f;

private:
    const LinkCell* cellAt (juce::Point<float> p, const std::vector<LinkCell>& cells) const;
    juce::Rectangle<float> closeBox() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravikAboutWindow)
};
} // namespace dravik::ui
