#include "PlainEditor.h"

#include "OpeningWidth.h"
#include "ProcessPaths.h"
#include "WindowSizing.h"

#include <cstdio>

namespace reso
{
namespace
{
// The kit's ground and the editor's accent, written out here, as the
// processor's library comes before the kit's.
constexpr juce::uint32 base = 0xFF17181Bu;
constexpr juce::uint32 panel = 0xFF1E2024u;
constexpr juce::uint32 line = 0xFF2E3138u;
constexpr juce::uint32 textMid = 0xFF9DA1A9u;
constexpr juce::uint32 accent = 0xFFFFBE26u;

// The sign, on a 24 × 24 grid: a "T" for the text this window leaves out ...
const juce::Path& letter()
{
    static const juce::Path path = [] {
        juce::Path p;
        p.startNewSubPath (7.5f, 9.0f);
        p.lineTo (7.5f, 7.5f);
        p.lineTo (16.5f, 7.5f);
        p.lineTo (16.5f, 9.0f);
        p.startNewSubPath (12.0f, 7.5f);
        p.lineTo (12.0f, 16.5f);
        p.startNewSubPath (10.0f, 16.5f);
        p.lineTo (14.0f, 16.5f);
        return p;
    }();
    return path;
}

// ... struck through by a circle and a bar.
const juce::Path& strike()
{
    static const juce::Path path = [] {
        juce::Path p;
        p.addEllipse (1.5f, 1.5f, 21.0f, 21.0f);
        p.startNewSubPath (4.6f, 4.6f);
        p.lineTo (19.4f, 19.4f);
        return p;
    }();
    return path;
}
} // namespace

PlainEditor::PlainEditor (ViziVidudodiv& p)
    : juce::AudioProcessorEditor (p),
      width (sizing::openingWidth (wantedOpeningWidth (p),
                                   fitWidthOn (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())))
{
    setOpaque (true);
    setSize (width, sizing::heightFor (width));

    if (const auto reason = dravik::unsafeLookupReason())
        std::fprintf (stderr, "KIRNE: %s; the window shows no text, as the framework would read that unchecked to find fonts\n",
                      reason->c_str());
}

void PlainEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (base));

    const auto bounds = getLocalBounds().toFloat();
    const float size = bounds.getHeight() * 0.2f;
    const auto card = bounds.withSizeKeepingCentre (size * 2.0f, size * 2.0f);
    const float radius = size / 14.0f;
    g.setColour (juce::Colour (panel));
    g.fillRoundedRectangle (card, radius);
    g.setColour (juce::Colour (line));
    g.drawRoundedRectangle (card.reduced (0.5f), radius, 1.0f);

    const float unit = size / 24.0f;
    const auto toSign = juce::AffineTransform::scale (unit).translated (card.getCentreX() - size / 2.0f,
                                                                        card.getCentreY() - size / 2.0f);
    const juce::PathStrokeType stroke (1.75f * unit, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    g.setColour (juce::Colour (textMid));
    g.strokePath (letter(), stroke, toSign);
    g.setColour (juce::Colour (accent));
    g.strokePath (strike(), stroke, toSign);
}

// The host's window sizes this one through the framework's rounding too: a size
// that window holds to within a pixel is this window's own.
void PlainEditor::resized()
{
    if (const auto kept = hostScaledSize.sizeAfterResize (*this, width, width); kept != juce::Point<int> { getWidth(), getHeight() })
        setSize (kept.x, kept.y);
}

void PlainEditor::setScaleFactor (float newScale)
{
    hostScaledSize.scaleChanging (*this, newScale);
    juce::AudioProcessorEditor::setScaleFactor (newScale);
}

void PlainEditor::parentSizeChanged()
{
    hostScaledSize.parentChanged (*this);
}

void PlainEditor::parentHierarchyChanged()
{
    hostScaledSize.parentChanged (*this);
}
} // namespace reso
