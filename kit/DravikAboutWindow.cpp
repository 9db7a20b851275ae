/*
 * Lays out, paints and hit-tests a fixed-size card placed somewhere inside a larger component. All
 * layout numbers are in card coordinates: painting moves the graphics origin, while hit tests move
 * the boxes by the position of card. links() is the one source of the footer layout for both, so
 * what is drawn and what can be clicked stay together. The owner sets card and shows the
 * component; close() hides it and calls onClosed.
 */
#include "DravikAboutWindow.h"

#include "Fonts.h"
#include "Lucide.h"
#include "MakerSite.h"
#include "OpenLink.h"

namespace dravik::ui
{
namespace
{
const juce::Colour ink { 0xFFECECEEu };
const juce::Colour dim { 0xFFA2A5AEu };
const juce::Colour rowLabel { 0xFF7A7D86u };

juce::Font linkFont()
{
    return font::figma (0, 10.0f, 0.0f);
}

// A 24-unit icon stroked inside a box, centred, 2 units wide at its scale.
void paintIcon (juce::Graphics& g, lucide::Icon icon, juce::Rectangle<float> box)
{
    // For a box of 9 by 9 the scale is 9 / 24 = 0.375. The transform moves the path's points but
    // not the stroke width, so the width is scaled by hand to 0.75.
    const auto s = juce::jmin (box.getWidth(), box.getHeight()) / 24.0f;
    g.strokePath (lucide::path (icon),
                  juce::PathStrokeType (2.0f * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                  juce::AffineTransform::scale (s).translated (box.getCentreX() - 12.0f * s, box.getCentreY() - 12.0f * s));
}
} // namespace

DravikAboutWindow::DravikAboutWindow (DravikProductInfo productInfo)
    : info (std::move (productInfo))
{
    // Escape reaches keyPressed() only while the component has the keyboard focus.
    setWantsKeyboardFocus (true);
    setVisible (false);
}

DravikAboutWindow::~DravikAboutWindow() = default;

std::vector<DravikAboutWindow::LinkCell> DravikAboutWindow::links() const
{
    // Built anew on each call, so a change to info shows in the next paint and the next hit test.
    const std::pair<juce::String, juce::String> entries[] {
        { juce::URL (family::siteAddress()).getDomain(), info.links.home },
        { "Privacy", info.links.privacy },
        { "Third-party licenses", info.links.licences },
    };

    const auto font = linkFont();
    std::vector<LinkCell> cells;
    auto x = 29.0f;

    for (const auto& [label, target] : entries)
    {
        // The cell is measured with a trailing space to part label and icon. A width of 60 at x =
        // 29 puts the icon at 87.5 to 96.5 and the next cell at 111.
        const auto w = font.getStringWidthFloat (label + " ");
        cells.push_back ({ label, { x, 206.0f, w, 13.0f }, { x + w - 1.5f, 208.0f, 9.0f, 9.0f }, target });
        x += w + 22.0f;
    }

    return cells;
}

const DravikAboutWindow::LinkCell* DravikAboutWindow::cellAt (juce::Point<float> p, const std::vector<LinkCell>& cells) const
{
    // Label and icon count as one target with a margin of 2 around it. Neighbours lie 14.5 apart,
    // so the widened boxes still cannot overlap.
    for (const auto& cell : cells)
        if (cell.text.getUnion (cell.icon).expanded (2.0f).translated (card.getX(), card.getY()).contains (p))
            return &cell;

    return nullptr;
}

juce::String DravikAboutWindow::targetAt (juce::Point<float> p) const
{
    // Kept in a variable because cellAt() returns a pointer into this list.
    const auto cells = links();
    const auto* cell = cellAt (p, cells);
    return cell != nullptr ? cell->target : juce::String();
}

juce::Rectangle<float> DravikAboutWindow::closeBox() const
{
    // Shares its centre, (407, 36) on the card, with the 16-unit cross that paintWindow() draws at
    // (399, 28).
    return juce::Rectangle<float> (393.0f, 22.0f, 28.0f, 28.0f).translated (card.getX(), card.getY());
}

void DravikAboutWindow::close()
{
    // Keeps onClosed to one call for each time the card is shown.
    if (! isVisible())
        return;

    setVisible (false);

    // Calls a copy, so the callback may replace or clear onClosed while it runs.
    if (auto closed = onClosed)
        closed();
}

void DravikAboutWindow::mouseMove (const juce::MouseEvent& e)
{
    // The temporary list lasts until the end of this statement, so the pointer is only compared
    // with null.
    const auto overLink = cellAt (e.position, links()) != nullptr || closeBox().contains (e.position);
    setMouseCursor (overLink ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
}

void DravikAboutWindow::mouseUp (const juce::MouseEvent& e)
{
    // The close mark lies inside the card and has to be tested before the links.
    if (! card.contains (e.position) || closeBox().contains (e.position))
    {
        close();
        return;
    }

    family::openLink (targetAt (e.position));
}

void DravikAboutWindow::paint (juce::Graphics& g)
{
    // Only the position of card is used here, as the painted size is constant. Its size does
    // decide which clicks count as outside, so it should be cardWidth by cardHeight.
    paintWindow (g, card.getPosition(), true);
}

bool DravikAboutWindow::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;

    close();
    return true;
}

void DravikAboutWindow::paintWindow (juce::Graphics& g, juce::Point<float> origin, bool withShadow) const
{
    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (juce::AffineTransform::translation (origin));

    const juce::Rectangle<float> plate { 0.0f, 0.0f, cardWidth, cardHeight };
    const auto accentText = info.accent.interpolatedWith (juce::Colours::white, 0.356f);
    const auto left = juce::Justification::centredLeft;

    if (withShadow)
    {
        // Drawn before the plate, which then covers the part of the shadow beneath it.
        juce::Path shape;
        shape.addRoundedRectangle (plate, 14.0f);
        juce::DropShadow (juce::Colours::black.withAlpha (0.6f), 60, { 0, 24 }).drawForPath (g, shape);
    }

    g.setColour (juce::Colour (0xFF17181Bu));
    g.fillRoundedRectangle (plate, 14.0f);
    g.setColour (juce::Colours::white.withAlpha (0.1f));
    // Inset by half a unit so that the one-unit line stays inside the plate; the radius drops from
    // 14 to 13.5 to match.
    g.drawRoundedRectangle ({ 0.5f, 0.5f, 439.0f, 267.0f }, 13.5f, 1.0f);

    const auto markFont = font::figma (1, 17.0f, 1.36f);
    const auto m = markFont.getStringWidthFloat ("DRAVIK");
    g.setFont (markFont);
    g.setColour (ink);
    g.drawText ("DRAVIK", juce::Rectangle<float> (29.0f, 25.0f, 120.0f, 22.0f), left, true);
    g.setColour (accentText);
    // The name starts 10 after the measured mark, less the 1.36 its font was made with: a mark 80
    // wide puts it at 117.64.
    g.drawText (info.name.toUpperCase(), juce::Rectangle<float> (29.0f + m + 10.0f - 1.36f, 25.0f, 300.0f, 22.0f), left, true);

    g.setColour (dim);
    g.strokePath (lucide::path (lucide::x),
                  juce::PathStrokeType (4.0f / 3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                  juce::AffineTransform::scale (2.0f / 3.0f).translated (399.0f, 28.0f));

    g.setFont (font::figma (2, 14.0f, 0.0f));
    g.drawText (info.tagline, juce::Rectangle<float> (29.0f, 61.0f, 382.0f, 18.0f), left, true);

    g.setColour (juce::Colours::white.withAlpha (0.03f));
    g.fillRoundedRectangle ({ 29.0f, 93.0f, 382.0f, 99.0f }, 8.0f);
    g.setColour (juce::Colours::white.withAlpha (0.07f));
    g.drawRoundedRectangle ({ 29.5f, 93.5f, 381.0f, 98.0f }, 7.5f, 1.0f);

    const auto middleDot = juce::String::fromUTF8 (" \xc2\xb7 ");
    // Optional parts bring their own separators: version "1.2" with build "45" reads "1.2 (build
    // 45)", and without a build just "1.2". Empty formats leave "Intel" alone, without the dot.
    const std::pair<const char*, juce::String> rows[] {
        { "VERSION", info.version + (info.build.isNotEmpty() ? " (build " + info.build + ")" : juce::String()) },
        { "FORMAT", info.formats + (info.formats.isNotEmpty() ? middleDot : juce::String()) + "Intel" },
        { "UPDATES", updateStatus },
    };

    const auto labelFont = font::figma (1, 9.0f, 0.72f);
    const auto valueFont = font::figma (0, 10.0f, 0.0f);
    // The rows start at 106, 126 and 146, so the last ends at 159, inside the panel that ends at
    // 192.
    auto y = 93.0f + 13.0f;

    for (const auto& [label, value] : rows)
    {
        g.setFont (labelFont);
        g.setColour (rowLabel);
        g.drawText (label, juce::Rectangle<float> (44.0f, y, 110.0f, 12.0f), left, true);
        g.setFont (valueFont);
        g.setColour (ink);
        g.drawText (value, juce::Rectangle<float> (162.0f, y, 234.0f, 13.0f), left, true);
        y += 20.0f;
    }

    // Must be the font links() measures with, or the labels would no longer fit their boxes.
    g.setFont (linkFont());
    g.setColour (accentText);

    for (const auto& cell : links())
    {
        g.drawText (cell.label, cell.text, left, true);
        paintIcon (g, lucide::externalLink, cell.icon);
    }
}
} // namespace dravik::ui
