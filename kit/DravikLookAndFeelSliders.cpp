/*
 * Paints labels, sliders, tooltips and the resize corner, and builds the value box that sliders
 * use. That box is a chip made in createSliderTextBox; it comes back through drawLabel, which
 * paints it in its own style unless it is being edited. A knob without a text box shows its value
 * in its centre instead, with centreFade moving the emphasis from pointer to text. Helpers hold
 * the shapes and tests shared by these methods.
 */
#include "Drawing.h"
#include "DravikKnob.h"
#include "DravikLookAndFeel.h"
#include "DravikResizeCorner.h"
#include "DravikValueChip.h"
#include "Fonts.h"
#include "Ids.h"

#include <cmath>

namespace dravik::ui
{
using namespace drawing;

namespace
{
bool isVerticalStyle (juce::Slider::SliderStyle style)
{
    return style == juce::Slider::LinearVertical || style == juce::Slider::LinearBarVertical
           || style == juce::Slider::TwoValueVertical || style == juce::Slider::ThreeValueVertical;
}

// Looks at the direct parent only. A label without a parent gives false, since casting a null
// pointer yields null.
bool isIn (const juce::Component& child, bool comboBoxToo)
{
    const auto* parent = child.getParentComponent();
    return dynamic_cast<const juce::Slider*> (parent) != nullptr
           || (comboBoxToo && dynamic_cast<const juce::ComboBox*> (parent) != nullptr);
}

void paintChip (juce::Graphics& g, DravikValueChip& chip, juce::Font font, const Ground& ground, juce::Colour accent)
{
    // A pinned chip is fully opaque whatever its fade value. Each colour below is scaled by this
    // alpha so that the chip fades as one piece.
    const auto a = chip.pinned ? 1.0f : chip.fade;

    if (a <= 0.01f)
        return;

    const auto w = chip.getWidth();
    const auto h = chip.getHeight();
    const auto box = insetBox (chip.getLocalBounds());

    g.setColour (ground.sunk.withAlpha (a));
    g.fillRoundedRectangle (box, 2.0f);

    // A dark line under the top edge makes the chip look sunken. Chips of 2 px or less have no
    // interior to hold it.
    if (w > 2 && h > 2)
    {
        g.setColour (juce::Colours::black.withAlpha (0.45f * a));
        g.fillRect (1, 1, w - 2, juce::jmin (h - 2, 1));
    }

    const auto* parent = chip.getParentComponent();
    // The press is tested on the slider, so the outline takes the accent while the slider itself
    // is held, not while the chip is clicked.
    const auto held = dynamic_cast<const juce::Slider*> (parent) != nullptr && parent->isMouseButtonDown();
    g.setColour ((held ? accent : ground.deep).withAlpha (a));
    g.drawRoundedRectangle (box, 2.0f, 1.0f);

    g.setColour (ground.ink.withAlpha (a));
    g.setFont (font);
    g.drawFittedText (chip.getText(), { 5, 0, juce::jmax (w - 10, 0), h }, juce::Justification::centred, 1);
}

// The round thumb of linear sliders, lit from the upper left.
void paintThumb (juce::Graphics& g, const Ground& ground, float px, float py)
{
    juce::Path thumb;
    thumb.addEllipse (px - 6.0f, py - 6.0f, 12.0f, 12.0f);
    juce::DropShadow (juce::Colours::black.withAlpha (0.3f), 4, { 0, 1 }).drawForPath (g, thumb);

    const auto [light, dark] = lighterThenDarker (ground.line, ground.panel);
    g.setGradientFill (juce::ColourGradient (light, px - 2.4f, py - 3.0f, dark, px + 2.4f, py + 4.2f, true));
    g.fillPath (thumb);
    g.setColour (ground.deep);
    g.strokePath (thumb, juce::PathStrokeType (1.0f));

    g.setColour (juce::Colours::white.withAlpha (0.18f));
    g.drawLine (px - 3.0f, py - 4.32f, px + 1.8f, py - 5.16f, 1.0f);
}

// Angles are radians clockwise from the top, the same convention as the slider's rotary angles, so
// those can be passed in unchanged.
juce::Path arc (float cx, float cy, float radius, float from, float to)
{
    juce::Path path;
    path.addCentredArc (cx, cy, radius, radius, 0.0f, from, to, true);
    return path;
}
} // namespace

void DravikLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // A chip being edited skips its own painting and takes the plain route below, where its
    // transparent background and outline leave the view to the text editor.
    if (auto* chip = dynamic_cast<DravikValueChip*> (&label); chip != nullptr && ! label.isBeingEdited())
    {
        paintChip (g, *chip, getLabelFont (label), ground, accent);
        return;
    }

    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    if (! label.isBeingEdited())
    {
        const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
        const auto font = getLabelFont (label);
        // Labels inside sliders and combo boxes show values or choices, so their case is kept;
        // other labels are set in capitals.
        const auto text = isIn (label, true) ? label.getText() : label.getText().toUpperCase();
        const auto area = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());

        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (font);
        // Allows as many lines as fit the height: 40 px with a 13 px font gives 3. The minimum of
        // 1 keeps text in a label lower than its font.
        g.drawFittedText (text, area, label.getJustificationType(),
                          juce::jmax (1, (int) ((float) area.getHeight() / font.getHeight())),
                          label.getMinimumHorizontalScale());
        // Sets the colour for the outline drawn after the branches, dimmed along with the text
        // when disabled.
        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }

    g.drawRect (label.getLocalBounds());
}

juce::Font DravikLookAndFeel::getLabelFont (juce::Label& label)
{
    // Combo box labels are not included here, so they keep the font they were given, which the
    // framework takes from getComboBoxFont.
    return isIn (label, false) ? font::make (0, 1, 12.0f, 0.0f) : label.getFont();
}

void DravikLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float, float, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // The accent is opt-in through a property; without it the filled part uses a neutral tone.
    const auto fill = (bool) slider.getProperties().getWithDefault (ids::accentTrack(), false) ? accent : ground.textMid;
    const auto fx = (float) x;
    const auto fy = (float) y;
    const auto w = (float) width;
    const auto h = (float) height;

    juce::Rectangle<float> rail, outline, value;
    juce::Point<float> thumb;

    if (isVerticalStyle (style))
    {
        const auto cx = fx + w / 2.0f;
        rail = { cx - 2.0f, fy, 4.0f, h };
        outline = { cx - 1.5f, fy + 0.5f, 3.0f, juce::jmax (h - 1.0f, 0.0f) };
        // The position is a pixel coordinate and y grows downwards, so the filled part runs from
        // the thumb to the bottom. With a 100 px rail from 0 and the thumb at 30, it is 70 px
        // tall.
        value = { cx - 2.0f, sliderPos, 4.0f, juce::jmax (fy + h - sliderPos, 0.0f) };
        thumb = { cx, sliderPos };
    }
    else
    {
        const auto cy = fy + h / 2.0f;
        rail = { fx, cy - 2.0f, w, 4.0f };
        outline = { fx + 0.5f, cy - 1.5f, juce::jmax (w - 1.0f, 0.0f), 3.0f };
        // Horizontally the filled part runs from the left end to the thumb, and the clamp covers a
        // thumb left of the rail.
        value = { fx, cy - 2.0f, juce::jmax (sliderPos - fx, 0.0f), 4.0f };
        thumb = { sliderPos, cy };
    }

    g.setColour (ground.sunk);
    g.fillRoundedRectangle (rail, 2.0f);
    g.setColour (ground.deep);
    g.drawRoundedRectangle (outline, 2.0f, 1.0f);
    g.setColour (fill);
    g.fillRoundedRectangle (value, 2.0f);

    paintThumb (g, ground, thumb.x, thumb.y);
}

void DravikLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                          float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                          juce::Slider& slider)
{
    auto u = 0.0f;
    juce::String text;

    // Only a kit knob without a text box shows centre text. For other sliders the fade stays 0,
    // which keeps the pointer fully opaque.
    if (auto* knob = dynamic_cast<DravikKnob*> (&slider); knob != nullptr && slider.getTextBoxPosition() == juce::Slider::NoTextBox)
    {
        u = knob->centreFade;

        if (u > 0.001f)
            text = knob->centreText();
    }

    const auto cx = (float) x + (float) width / 2.0f;
    const auto cy = (float) y + (float) height / 2.0f;
    // Leaves 1 px of margin and stops growing at a radius of 44. A 60 by 60 area gives an outer
    // radius of 29 and a body radius of 23; the 3 px ring, centred on 27.5, then covers 26 to 29.
    const auto outer = juce::jmin ((float) width / 2.0f - 1.0f, (float) height / 2.0f - 1.0f, 44.0f);
    const auto r = juce::jmax (outer - 6.0f, 2.0f);

    juce::Path body;
    body.addEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r);
    juce::DropShadow (juce::Colours::black.withAlpha (0.7f), 9, { 0, 4 }).drawForPath (g, body);

    // The pair is used in light and dark order, not as line and panel, so the highlight stays at
    // the upper left on grounds where their brightness is reversed.
    const auto [light, dark] = lighterThenDarker (ground.line, ground.panel);
    g.setGradientFill (juce::ColourGradient (light, cx - 0.4f * r, cy - 0.45f * r, dark, cx + 0.35f * r, cy + 0.75f * r, true));
    g.fillPath (body);
    g.setColour (ground.deep);
    g.strokePath (body, juce::PathStrokeType (1.0f));

    g.setColour (juce::Colours::white.withAlpha (0.2f));
    // Runs from about 290 to 430 degrees, so 70 degrees either side of the top. The end lies
    // beyond a full turn so that the arc crosses the top instead of going the long way round.
    g.strokePath (arc (cx, cy, r - 1.0f, 5.06142f, 7.504951f), juce::PathStrokeType (1.6f));

    g.setColour (ground.line);
    strokeRounded (g, arc (cx, cy, outer - 1.5f, rotaryStartAngle, rotaryEndAngle), 3.0f);

    // Linear between the end angles. With a range from 1.2 pi to 2.8 pi, a proportion of 0.5 gives
    // 2 pi, which points straight up.
    const auto angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);

    // At the minimum there is no arc to show, and a disabled slider keeps just the background
    // ring.
    if (angle > rotaryStartAngle + 0.001f && slider.isEnabled())
    {
        auto colour = (bool) slider.getProperties().getWithDefault (ids::neutralArc(), false) ? ground.textMid : accent;

        if (slider.isMouseOverOrDragging())
            colour = colour.brighter (0.15f);

        g.setColour (colour);
        strokeRounded (g, arc (cx, cy, outer - 1.5f, rotaryStartAngle, angle), 3.0f);
    }

    const auto sine = std::sin (angle);
    const auto cosine = std::cos (angle);
    // The pointer gives way to the text but does not vanish: at full fade its alpha is still 0.18.
    g.setColour (ground.ink.withAlpha (1.0f - 0.82f * u));
    // Sine goes with x and negative cosine with y because the angle starts at the top and y grows
    // downwards. The line spans 30 to 84 percent of the body radius.
    g.drawLine (cx + sine * 0.3f * r, cy - cosine * 0.3f * r, cx + sine * 0.84f * r, cy - cosine * 0.84f * r, 2.75f);

    if (u > 0.01f && text.isNotEmpty())
    {
        g.setColour (ground.ink.withAlpha (u));
        g.setFont (font::make (0, 1, 12.0f, 0.0f));
        g.drawFittedText (text, juce::Rectangle<float> (cx - r, cy - r / 2.0f, 2.0f * r, r).getSmallestIntegerContainer(),
                          juce::Justification::centred, 1);
    }
}

juce::Label* DravikLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    // The slider takes ownership of the returned label and deletes it.
    auto* chip = new DravikValueChip();
    chip->setJustificationType (juce::Justification::centred);
    chip->setKeyboardType (juce::TextInputTarget::decimalKeyboard);

    // These colours are copied when the box is created, so a later palette change does not alter
    // them in an existing box.
    chip->setColour (juce::Label::textColourId, slider.findColour (juce::Slider::textBoxTextColourId));
    chip->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    chip->setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    chip->setColour (juce::TextEditor::textColourId, ground.ink);
    chip->setColour (juce::TextEditor::backgroundColourId, ground.sunk);
    chip->setColour (juce::TextEditor::outlineColourId, slider.findColour (juce::Slider::textBoxOutlineColourId));
    chip->setColour (juce::TextEditor::highlightColourId, accent.withAlpha (0.3f));
    return chip;
}

juce::Slider::SliderLayout DravikLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    auto layout = juce::LookAndFeel_V4::getSliderLayout (slider);

    // Opens a gap of up to 6 px between the text box and the knob below it.
    if (slider.isRotary() && slider.getTextBoxPosition() == juce::Slider::TextBoxAbove)
        layout.sliderBounds.removeFromTop (juce::jmin (6, layout.sliderBounds.getHeight()));

    return layout;
}

void DravikLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const auto box = insetBox ({ 0, 0, width, height });
    g.setColour (ground.sunk);
    g.fillRoundedRectangle (box, 2.0f);
    g.setColour (ground.line);
    g.drawRoundedRectangle (box, 2.0f, 1.0f);

    g.setColour (ground.ink);
    g.setFont (font::make (1, 0, 13.0f, 0.0f).withHeight (10.5f));
    // Allows up to 10 lines before the text is squeezed or cut.
    g.drawFittedText (text, { 7, 3, juce::jmax (width - 14, 0), juce::jmax (height - 6, 0) }, juce::Justification::centred, 10);
}

void DravikLookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging)
{
    const auto s = (float) juce::jmin (w, h);

    if (s < 8.0f)
        return;

    // The glyph is scaled as a 24 unit square. The transform is applied to the path before it is
    // stroked, so the line width has to be scaled separately: a 12 px corner gives a scale of 0.5
    // and a 1 px line. The translation keeps the glyph in the bottom right corner when the area is
    // not square.
    const auto scale = s / 24.0f;
    g.setColour (isMouseOver || isMouseDragging ? accent : ground.textMid);
    g.strokePath (DravikResizeCorner::glyph(),
                  juce::PathStrokeType (2.0f * scale, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                  juce::AffineTransform::scale (scale).translated ((float) w - s, (float) h - s));
}
} // namespace dravik::ui
