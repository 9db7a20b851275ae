/*
 * Draws the plate and the rows that cross its inner area, reading the menu's fields without
 * changing them. paint() draws the shadowed frame, clips to the inside of the border and hands
 * each visible row to paintRow(). There everything is offset from the row's corner, so scrolling
 * needs no further handling. Text starts 16 px in, while the switches, the size cells' frame and
 * the widest text boxes end at 282.
 */
#include "DravikMainMenu.h"

#include "Fonts.h"
#include "Lucide.h"

namespace dravik::ui
{
namespace
{
// Three strengths: titles, then icons and unchosen sizes, then subtitles and section names.
const juce::Colour ink { 0xFFECECEEu };
const juce::Colour dim { 0xFFA2A5AEu };
const juce::Colour faint { 0xFF7A7D86u };

void title (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box)
{
    g.setColour (ink);
    g.setFont (font::figma (2, 13.0f, 0.0f));
    // The last argument turns the ellipsis off, so text too long for its box simply ends there.
    g.drawText (text, box, juce::Justification::centredLeft, false);
}

void subtitle (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box)
{
    g.setColour (faint);
    g.setFont (font::figma (0, 9.0f, 0.0f));
    g.drawText (text, box, juce::Justification::centredLeft, false);
}

// A 24-unit icon at half size, its top-left at (x, y), stroked one pixel wide.
void halfIcon (juce::Graphics& g, lucide::Icon icon, float x, float y)
{
    g.setColour (dim);
    g.strokePath (lucide::path (icon),
                  juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                  juce::AffineTransform::scale (0.5f).translated (x, y));
}
} // namespace

void DravikMainMenu::paintFrame (juce::Graphics& g) const
{
    const auto plate = panel.toFloat();
    juce::Path shape;
    shape.addRoundedRectangle (plate, 12.0f);
    // The shadow goes first so that the fill covers its inner part; it falls 18 px lower than the
    // plate.
    juce::DropShadow (juce::Colours::black.withAlpha (0.55f), 40, { 0, 18 }).drawForPath (g, shape);
    g.setColour (juce::Colour (0xFF17181Bu));
    g.fillPath (shape);
    g.setColour (juce::Colours::white.withAlpha (0.1f));
    // Pulled in by half a pixel, with the radius cut to match, so the 1 px stroke stays inside the
    // plate's edge.
    g.drawRoundedRectangle (plate.reduced (0.5f), 11.5f, 1.0f);
}

void DravikMainMenu::paint (juce::Graphics& g)
{
    if (panel.isEmpty())
        return;

    // Drawn before the clip, because the border and shadow lie outside the inner area.
    paintFrame (g);

    const auto inner = innerArea();
    juce::Graphics::ScopedSaveState state (g);
    // Rows are 298 px wide whatever the plate's width, and a scrolled row can stick out at the top
    // or bottom; the clip cuts both.
    g.reduceClipRegion (inner);

    if (panel.getWidth() < 3)
        return;

    for (int i = 0; i < static_cast<int> (items.size()); ++i)
    {
        const auto row = rowBounds (i);

        if (row.getHeight() > 0 && juce::jmax (row.getY(), inner.getY()) < juce::jmin (row.getBottom(), inner.getBottom()))
            paintRow (g, items[static_cast<size_t> (i)], row, i == hovered);
    }
}

void DravikMainMenu::paintRow (juce::Graphics& g, const Item& item, juce::Rectangle<int> row, bool isHovered) const
{
    const auto x = static_cast<float> (row.getX());
    const auto y = static_cast<float> (row.getY());
    const auto w = static_cast<float> (row.getWidth());
    const auto h = static_cast<float> (row.getHeight());

    // The size row is left out because it tints single cells instead.
    if (isHovered && item.kind != Row::separator && item.kind != Row::section && item.kind != Row::uiSize)
    {
        g.setColour (juce::Colours::white.withAlpha (0.04f));
        g.fillRoundedRectangle (x + 6.0f, y + 1.0f, w - 12.0f, h - 2.0f, 6.0f);
    }

    switch (item.kind)
    {
        case Row::separator:
            g.setColour (juce::Colours::white.withAlpha (0.07f));
            g.fillRect (row);
            return;

        case Row::section:
            g.setColour (faint);
            g.setFont (font::figma (1, 9.0f, 1.08f));
            g.drawText (item.title, juce::Rectangle<float> (x + 16.0f, y + 12.0f, 266.0f, 12.0f),
                        juce::Justification::centredLeft, false);
            return;

        case Row::uiSize:
        {
            // Starting at 10.5, the 17 px box has its middle at 19, level with the middle of the
            // cell group (6 + 26 / 2).
            title (g, item.title, { x + 16.0f, y + 10.5f, 115.0f, 17.0f });
            const auto cells = scaleCells();
            const auto accentText = info.accent.interpolatedWith (juce::Colours::white, 0.356f);
            // scaleCells() returns at least one cell, so front() and back() hold. The frame leaves
            // 1 px around the chosen cell, which spans 7 to 31 inside 6 to 32.
            const auto left = x + cells.front().x - 1.0f;
            const auto right = x + cells.back().x + cells.back().width + 1.0f;
            const juce::Rectangle<float> group (left, y + 6.0f, right - left, 26.0f);
            g.setColour (juce::Colours::white.withAlpha (0.04f));
            g.fillRoundedRectangle (group, 7.0f);
            g.setColour (juce::Colours::white.withAlpha (0.1f));
            g.drawRoundedRectangle (group.reduced (0.5f), 6.5f, 1.0f);

            const auto chosenScale = nearestShownScale();
            g.setFont (font::figma (1, 9.0f, 0.0f));

            for (const auto& cell : cells)
            {
                const juce::Rectangle<float> box (x + cell.x, y + cell.y, cell.width, cell.height);
                const bool chosen = cell.scale == chosenScale;

                if (chosen)
                {
                    g.setColour (info.accent.withAlpha (0.18f));
                    g.fillRoundedRectangle (box, 6.0f);
                    g.setColour (info.accent.withAlpha (0.7f));
                    g.drawRoundedRectangle (box.reduced (0.5f), 5.5f, 1.0f);
                }
                else if (isHovered && box.contains (lastMouse.toFloat()))
                {
                    // The box and the pointer are both in menu coordinates. The tint stops at the
                    // cell's edge, while activate() also takes clicks 4 px above and below it.
                    g.setColour (juce::Colours::white.withAlpha (0.06f));
                    g.fillRoundedRectangle (box, 6.0f);
                }

                g.setColour (chosen ? accentText : dim);
                // Centres the 12 px line: (24 - 12) / 2 = 6 in the chosen cell, (22 - 12) / 2 = 5
                // in the others.
                g.drawText (juce::String (cell.scale),
                            juce::Rectangle<float> (box.getX(), box.getY() + (chosen ? 6.0f : 5.0f), box.getWidth(), 12.0f),
                            juce::Justification::centred, false);
            }
            return;
        }

        case Row::reduceMotion:
        case Row::showHints:
        {
            title (g, item.title, { x + 16.0f, y + 8.0f, 228.0f, 17.0f });
            subtitle (g, item.subtitle, { x + 16.0f, y + 27.0f, 228.0f, 12.0f });
            const bool on = item.kind == Row::reduceMotion ? reduceMotion : showHints;
            // (47 - 16) / 2 = 15.5 centres the track in the row's height.
            const juce::Rectangle<float> track (x + 252.0f, y + 15.5f, 30.0f, 16.0f);
            g.setColour (on ? info.accent : juce::Colour (0xFF333438u));
            g.fillRoundedRectangle (track, 8.0f);
            g.setColour (on ? juce::Colour (0xFF1F1F21u) : juce::Colour (0xFF6B6E75u));
            // The 12 px knob keeps 2 px from the end it rests at: around 22 it reaches 28 of 30,
            // around 8 it starts at 2.
            g.fillEllipse (juce::Rectangle<float> (12.0f, 12.0f)
                               .withCentre ({ track.getX() + (on ? 22.0f : 8.0f), track.getY() + 8.0f }));
            return;
        }

        case Row::openPresetFolder:
        case Row::userManual:
        case Row::contactSupport:
            title (g, item.title, { x + 16.0f, y + 8.0f, 250.0f, 17.0f });
            // (33 - 12) / 2 = 10.5 centres the 12 px icon; the 47 px about row needs 17.5 for the
            // same.
            halfIcon (g, lucide::externalLink, x + 272.0f, y + 10.5f);
            return;

        case Row::about:
            title (g, item.title, { x + 16.0f, y + 8.0f, 252.0f, 17.0f });
            subtitle (g, item.subtitle, { x + 16.0f, y + 27.0f, 252.0f, 12.0f });
            halfIcon (g, lucide::chevronRight, x + 273.0f, y + 17.5f);
            return;

        case Row::rescan:
        case Row::askZindle:
        case Row::whatsNew:
        case Row::checkForUpdates:
            // The title ends at 25 and the subtitle runs from 27 to 39, which leaves 8 px below,
            // as above, in a 47 px row.
            title (g, item.title, { x + 16.0f, y + 8.0f, 266.0f, 17.0f });
            subtitle (g, item.subtitle, { x + 16.0f, y + 27.0f, 266.0f, 12.0f });
            return;
    }
}
} // namespace dravik::ui
