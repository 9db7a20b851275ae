/*
 * Sizes and paints popup menu rows, and paints the closed combo box that opens such a menu. A row
 * is measured first and drawn later in the area it was given, so the paddings in the two methods
 * have to add up to the same total. The alpha of menuDetail selects the detail layout in both
 * steps, and the detail font and its measured width must also match between them.
 */
#include "Drawing.h"
#include "DravikLookAndFeel.h"
#include "Fonts.h"
#include "InkWidth.h"

namespace dravik::ui
{
using namespace drawing;

namespace
{
juce::Font detailFont()
{
    return font::make (0, 0, 9.5f, 0.04f);
}

// Marks a popup row's text as "label   detail" for sizing.
const juce::String& detailSplit()
{
    static const juce::String split { "   " };
    return split;
}
} // namespace

void DravikLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto box = insetBox ({ 0, 0, width, height });
    g.setColour (ground.panel);
    g.fillRect (box);
    g.setColour (ground.line);
    strokeBox (g, box, 1.0f);
}

void DravikLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                           bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                           const juce::String& text, const juce::String& shortcutKeyText,
                                           const juce::Drawable*, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        g.setColour (ground.line);
        // In a 9 px separator row the line sits at offset 4, with 4 px above and below.
        g.fillRect (area.getX() + 10, area.getY() + juce::jmax (area.getHeight(), 0) / 2,
                    juce::jmax (area.getWidth() - 20, 0), 1);
        return;
    }

    const juce::Rectangle<int> r { area.getX() + 4, area.getY() + 1, juce::jmax (area.getWidth() - 8, 0),
                                   juce::jmax (area.getHeight() - 2, 0) };

    // Inactive rows get no highlight, which shows that they cannot be chosen.
    if (isHighlighted && isActive)
    {
        g.setColour (ground.raised);
        g.fillRoundedRectangle (r.toFloat(), 2.0f);
    }

    // Being inactive wins over a colour supplied for the item. Highlighted rows keep their normal
    // text colour because the highlight here is the raised tone, not the accent.
    const auto colour = ! isActive ? ground.textLow : textColour != nullptr ? *textColour : ground.ink;
    // The tick column is reserved whether or not the row is ticked, so labels line up. It shrinks
    // below 18 px only when the row is too narrow.
    const auto tick = juce::jmin (18, juce::jmax (r.getWidth() - 20, 0));
    auto textWidth = juce::jmax (r.getWidth() - 20, 0) - tick;

    if (isTicked)
    {
        const auto cx = r.getX() + 14 + tick / 2;
        const auto cy = r.getY() + r.getHeight() / 2;
        g.setColour (accent);
        g.fillEllipse ((float) cx - 3.0f, (float) cy - 3.0f, 6.0f, 6.0f);
    }

    if (hasSubMenu)
    {
        // The arrow is centred in a 22 px slot at the right edge, and a row with a submenu shows
        // it instead of any shortcut text.
        const auto a = (float) juce::jmin (22, r.getWidth());
        const auto cx = (float) r.getRight() - a + a / 2.0f;
        const auto cy = (float) r.getY() + (float) r.getHeight() / 2.0f;
        juce::Path chevron;
        chevron.startNewSubPath (cx - 1.4f, cy - 3.5f);
        chevron.lineTo (cx + 2.1f, cy);
        chevron.lineTo (cx - 1.4f, cy + 3.5f);
        g.setColour (colour);
        strokeRounded (g, chevron, 1.5f);
    }
    else if (shortcutKeyText.isNotEmpty())
    {
        if (menuDetail.isTransparent())
        {
            g.setColour (ground.textLow);
            g.setFont (getPopupMenuFont().withHeight (11.0f));
        }
        else
        {
            const auto font = detailFont();
            g.setColour (menuDetail);
            g.setFont (font);
            // Takes the detail's width plus a 12 px gap away from the label, so the two cannot
            // overlap. The inner minimum stops the label's width at zero.
            textWidth -= juce::jmin (inkWidth (font, shortcutKeyText) + 12, textWidth);
        }

        g.drawFittedText (shortcutKeyText, { r.getX() + 14, r.getY(), juce::jmax (r.getWidth() - 20, 0), r.getHeight() },
                          juce::Justification::centredRight, 1);
    }

    g.setColour (colour);
    g.setFont (getPopupMenuFont());
    g.drawFittedText (text, { r.getX() + 14 + tick, r.getY(), textWidth, r.getHeight() }, juce::Justification::centredLeft, 1);
}

juce::Font DravikLookAndFeel::getPopupMenuFont()
{
    return font::make (1, 0, 13.0f, 0.0f);
}

void DravikLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                   int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        juce::LookAndFeel_V4::getIdealPopupMenuItemSize (text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight);
        idealHeight = 9;
        return;
    }

    // The framework measures a row with its shortcut text joined on after three spaces. Searching
    // from the end keeps a label whole if it contains three spaces itself. Results of -1 (no
    // detail) and 0 (empty label) go to the ordinary sizing.
    const auto split = text.lastIndexOf (detailSplit());

    if (! menuDetail.isTransparent() && split > 0)
    {
        idealHeight = standardMenuItemHeight > 26 ? standardMenuItemHeight : 26;
        // 58 is the sum of the paddings used when drawing: 8 for the row inset, 20 for the sides,
        // 18 for the tick and 12 for the gap. A 100 px label with a 30 px detail asks for 188;
        // drawing then leaves 188 - 8 - 20 - 18 - 42 = 100 px for the label.
        idealWidth = inkWidth (getPopupMenuFont(), text.substring (0, split))
                     + inkWidth (detailFont(), text.substring (split + detailSplit().length())) + 58;
        return;
    }

    juce::LookAndFeel_V4::getIdealPopupMenuItemSize (text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight);
    // Raises short rows to 26 px, the same minimum as rows with a detail, so both kinds line up in
    // one menu.
    idealHeight = juce::jmax (idealHeight, 26);
    idealWidth += 24;
}

int DravikLookAndFeel::getPopupMenuBorderSizeWithOptions (const juce::PopupMenu::Options&)
{
    return 4;
}

void DravikLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    const auto inset = insetBox ({ 0, 0, width, height });
    g.setColour (ground.raised);
    g.fillRect (inset);
    // Passing false counts focus on the box itself only, not on a child such as its text label.
    g.setColour (box.hasKeyboardFocus (false) ? accent : ground.line);
    strokeBox (g, inset, 1.0f);

    // The arrow is placed 14 px from the right edge, independent of the button rectangle the
    // framework passes in.
    const auto cx = (float) width - 14.0f;
    const auto cy = (float) height / 2.0f;
    juce::Path chevron;
    chevron.startNewSubPath (cx - 3.5f, cy - 1.75f);
    chevron.lineTo (cx, cy + 2.1f);
    chevron.lineTo (cx + 3.5f, cy - 1.75f);
    g.setColour (ground.textMid);
    strokeRounded (g, chevron, 1.6f);
}

juce::Font DravikLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return font::make (1, 0, 13.0f, 0.0f);
}

juce::PopupMenu::Options DravikLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // Starts from the framework's options and then overrides three. Using the top-level component
    // as parent makes the menu a child inside that window instead of a separate desktop window.
    // Item id 0 means no item, which clears the inherited request to keep the selected row in
    // view.
    return juce::LookAndFeel_V4::getOptionsForComboBoxPopupMenu (box, label)
        .withParentComponent (box.getTopLevelComponent())
        .withItemThatMustBeVisible (0)
        .withStandardItemHeight (26);
}
} // namespace dravik::ui
