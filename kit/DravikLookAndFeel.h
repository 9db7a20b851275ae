/*
 * Declares the palette and drawing overrides that give stock widgets the kit's appearance. The
 * overrides read the public colour fields at each paint, while anything that looks a colour up by
 * id sees what applyScheme last copied from accent and ground. Both routes have to agree, so the
 * scheme must run after either field changes. Widgets that paint themselves get the same accent
 * and ground through kitLook.
 */
#pragma once

#include "Ground.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace dravik::ui
{
// The kit look: one accent and one ground mapped onto the framework's colours.
class DravikLookAndFeel : public juce::LookAndFeel_V4
{
public:
    DravikLookAndFeel();
    ~DravikLookAndFeel() override;

    void setAccent (juce::Colour newAccent);
    // Overwrites the same ids on each run, so a colour set by hand on this look for one of them is
    // lost. Colours set on a single component are kept.
    void applyScheme();

    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                        int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea, juce::TextLayout&) override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    int getPopupMenuBorderSizeWithOptions (const juce::PopupMenu::Options&) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isMouseButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;
    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;

    // A direct write needs applyScheme after it; setAccent does both.
    juce::Colour accent { 0xFFFF6A1Fu };
    // Text colour of primary buttons. While empty, they use the ground's base colour.
    std::optional<juce::Colour> primaryInk;
    // After a direct write without applyScheme, a scrollbar thumb shows the new line colour at its
    // next paint, while a label still finds the old text colour in the table.
    Ground ground = ground::specV1;
    // Its alpha works as a switch. The default colour is transparent, which leaves popup shortcuts
    // in the dim text tone; a visible colour draws them in the detail font and also changes how
    // rows are measured.
    juce::Colour menuDetail;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravikLookAndFeel)
};

// The palette a kit widget paints with: its look-and-feel's when that is the
// kit look, otherwise the kit's defaults.
struct KitLook
{
    juce::Colour accent;
    Ground ground;
};

// Works for a component under any look, and returns copies that do not depend on the look's
// lifetime.
KitLook kitLook (const juce::Component& component);
} // namespace dravik::ui
