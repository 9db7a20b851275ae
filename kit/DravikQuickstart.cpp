/*
 * Shows a welcome card over a given area and reports how the user leaves it. open() places and
 * shows the card, and openIfFirstRun() calls it when the caller says the card is still unseen.
 * Either button ends in finish(), which hides the card and runs the callbacks. Painting, hit
 * testing and resized() all work from the card rectangle, so open() has to set it first.
 */
#include "DravikQuickstart.h"

#include "Fonts.h"
#include "Ground.h"
#include "Ids.h"
#include "SectionFrame.h"

namespace dravik::ui
{
namespace
{
// Wrapped text from the top-left of a box, cut after maxLines lines. The
// framework's fitted text ignores its line limit once the text holds line breaks.
void drawLines (juce::Graphics& g, const juce::String& text, const juce::Font& font, juce::Rectangle<int> box, int maxLines)
{
    juce::GlyphArrangement glyphs;
    // The text is placed by its first baseline, so adding the ascent puts its top at the box's
    // top. The box's height is not used: the width and maxLines set the limits.
    glyphs.addJustifiedText (font, text, (float) box.getX(), (float) box.getY() + font.getAscent(), (float) box.getWidth(),
                             juce::Justification::left);

    auto lines = 0;
    auto baseline = 0.0f;

    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
    {
        const auto y = glyphs.getGlyph (i).getBaselineY();

        // A changed baseline marks a new line. With maxLines at 6, the first glyph of the seventh
        // line and everything after it are removed.
        if (i == 0 || y != baseline)
        {
            baseline = y;

            if (++lines > maxLines)
            {
                glyphs.removeRangeOfGlyphs (i, -1);
                break;
            }
        }
    }

    glyphs.draw (g);
}
} // namespace

DravikQuickstart::DravikQuickstart (juce::String productName, juce::Colour accentColour)
    : name (productName.toUpperCase()),
      accent (accentColour)
{
    startButton.getProperties().set (ids::primary(), true);
    startButton.onClick = [this] { finish (true); };
    skipButton.onClick = [this] { finish (false); };
    addAndMakeVisible (startButton);
    addAndMakeVisible (skipButton);

    // Clicked, not typed at: none of the card's parts holds keyboard focus.
    for (auto* button : { &startButton, &skipButton })
        button->setWantsKeyboardFocus (false);
    setWantsKeyboardFocus (false);
    setVisible (false);
}

DravikQuickstart::~DravikQuickstart() = default;

void DravikQuickstart::open (juce::Rectangle<int> area, std::optional<juce::Point<int>> at)
{
    setBounds (area);

    // Integer division rounds the halves toward zero, also for an area smaller than the card.
    const auto local = getLocalBounds();
    const auto corner = at.value_or (juce::Point<int> (local.getX() + (local.getWidth() - cardWidth) / 2,
                                                       local.getY() + (local.getHeight() - cardHeight) / 2));
    card = { corner.x, corner.y, cardWidth, cardHeight };

    // setBounds() above can run resized() while the card still has its old place, so the buttons
    // are placed again for the new one.
    startButton.setBounds (card.getX() + 404, card.getY() + 194, 96, 30);
    skipButton.setBounds (card.getX() + 300, card.getY() + 194, 96, 30);

    setVisible (true);
    toFront (false);
}

bool DravikQuickstart::openIfFirstRun (bool seen, juce::Rectangle<int> area)
{
    if (seen)
        return false;

    open (area, std::nullopt);

    // onSeen runs here and again in finish(), so the callback has to bear being called twice for
    // one first run.
    if (auto seenNow = onSeen)
        seenNow();

    return true;
}

void DravikQuickstart::finish (bool started)
{
    setVisible (false);

    // Both callbacks are copied before either runs, so onSeen may replace the members without
    // changing what follows it.
    const auto seen = onSeen;
    const auto then = started ? onStart : onSkip;

    if (seen)
        seen();

    if (then)
        then();
}

bool DravikQuickstart::hitTest (int x, int y)
{
    // Outside the card the mouse reaches whatever lies behind this component.
    return card.contains (x, y);
}

void DravikQuickstart::paint (juce::Graphics& g)
{
    paintCard (g);
}

void DravikQuickstart::resized()
{
    const auto innerWidth = juce::jmax (card.getWidth() - 40, 0);
    const auto innerHeight = juce::jmax (card.getHeight() - 32, 0);
    const auto buttonHeight = juce::jmin (innerHeight, 30);
    const auto top = card.getY() + 16 + innerHeight - buttonHeight;

    const auto startWidth = juce::jmin (innerWidth, 96);
    const auto startRight = card.getX() + 20 + innerWidth;
    startButton.setBounds (startRight - startWidth, top, startWidth, buttonHeight);

    // Start takes its width first, then the gap, then Skip: an inner width of 180 gives 96, 8 and
    // 76, and 100 gives 96, 4 and 0, so none turns negative.
    const auto remaining = innerWidth - startWidth;
    const auto gap = juce::jmin (remaining, 8);
    const auto skipWidth = juce::jmin (remaining - gap, 96);
    const auto skipRight = startButton.getX() - gap;
    skipButton.setBounds (skipRight - skipWidth, top, skipWidth, buttonHeight);
}

void DravikQuickstart::paintCard (juce::Graphics& g) const
{
    SectionFrame::paintOverlay (g, card.toFloat(), ground::specV1);

    const auto x = card.getX() + 20;
    const auto w = juce::jmax (card.getWidth() - 40, 0);
    auto y = card.getY() + 16;
    auto r = juce::jmax (card.getHeight() - 32, 0);

    // Each box and gap takes the next part of the height left, as much as remains.
    const auto take = [&] (int size)
    {
        const auto part = juce::jmin (r, size);
        const juce::Rectangle<int> box { x, y, w, part };
        y += part;
        r -= part;
        return box;
    };

    g.setColour (accent);
    g.setFont (font::make (0, 0, 9.5f, 0.0f));
    g.drawFittedText ("// QUICKSTART", take (16), juce::Justification::centredLeft, 1, 1.0f);
    take (8);

    g.setColour (juce::Colour (0xFFE8E9ECu));
    g.setFont (font::make (0, 2, 17.0f, 0.0f));
    g.drawFittedText ("WELCOME TO " + name, take (22), juce::Justification::centredLeft, 1, 1.0f);
    take (8);

    // Keeps room for the 30 px buttons and an 8 px gap; y stays put because that room lies below
    // the text. A card 240 px high has 208 inside, of which 54 go to the headings and gaps and 116
    // are left for the body.
    r -= juce::jmin (r, 38);

    g.setColour (juce::Colour (0xFF9DA1A9u));
    drawLines (g, body, font::make (1, 0, 12.0f, 0.0f), { x, y, w, r }, 6);
}
} // namespace dravik::ui
