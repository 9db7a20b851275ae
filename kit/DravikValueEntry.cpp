/*
 * Opens a text box over a control, turns the typed text into a number in the control's unit and
 * hands it to the session's commit function. Opening places and fills the box, then starts
 * watching for presses outside it. Return, focus loss and an outside press lead to a committing
 * close, Escape to a discarding one. The static helpers read and format text without touching the
 * entry's state, so they can be used apart from an open box.
 */
#include "DravikValueEntry.h"

#include "DravikLookAndFeel.h"
#include "Fonts.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace dravik::ui
{
namespace
{
// The number with exactly that many decimals; 0 rounds to a whole number.
juce::String fixed (double x, int decimals)
{
    if (decimals > 0)
        return juce::String (x, decimals);

    // Zero decimals does not make juce::String write a whole number, so the value is rounded,
    // written with one decimal and cut at the point: 2.6 becomes 3.0, then 3.
    return juce::String (std::round (x), 1).upToFirstOccurrenceOf (".", false, false);
}

// Decimals a value on this interval is shown with. A float interval is
// inexact (0.1f is 0.100000001…), so the digits are counted on its text.
int intervalDecimals (double interval)
{
    const auto text = DravikValueEntry::plainNumber (interval, 7);

    // An interval of 0, or one too small to show in seven decimals, counts as seven. An interval
    // of 0.01 gives two.
    if (text == "0")
        return 7;

    return text.containsChar ('.') ? text.length() - text.indexOfChar ('.') - 1 : 0;
}

// Moves a box edge so the box lies inside 0…room where it fits.
int inside (int at, int size, int room)
{
    // A box larger than the room gets an upper limit of 0, which keeps the limits in order and
    // puts it at the near edge.
    return juce::jlimit (0, room - size >= 1 ? room - size : 0, at);
}
} // namespace

void DravikValueEntry::TextBox::returnPressed()
{
    // Noted before the base class handles the key, so the number is in place when the notice is
    // checked.
    returnOpening = opening;
    KeptTextEditor::returnPressed();
}

void DravikValueEntry::TextBox::escapePressed()
{
    escapeOpening = opening;
    KeptTextEditor::escapePressed();
}

void DravikValueEntry::TextBox::focusLost (FocusChangeType cause)
{
    focusOpening = opening;
    KeptTextEditor::focusLost (cause);
}

DravikValueEntry::DravikValueEntry()
{
    using juce::TextEditor;

    setWantsKeyboardFocus (false);
    // Clicks pass through the entry itself and reach only its children.
    setInterceptsMouseClicks (false, true);

    editor.setMultiLine (false);
    editor.setJustification (juce::Justification::centred);
    editor.setSelectAllWhenFocused (true);
    editor.setScrollbarsShown (false);
    editor.setPopupMenuEnabled (false);
    editor.setIndents (0, 0);
    editor.setBorder ({});

    for (auto id : { TextEditor::backgroundColourId, TextEditor::outlineColourId,
                     TextEditor::focusedOutlineColourId, TextEditor::shadowColourId })
        editor.setColour (id, juce::Colours::transparentBlack);

    editor.setLookAndFeel (&bare);

    editor.onReturnKey = [this] { if (noticeIsCurrent (editor.returnOpening)) close (true); };
    editor.onEscapeKey = [this] { if (noticeIsCurrent (editor.escapeOpening)) close (false); };
    editor.onFocusLost = [this] { if (noticeIsCurrent (editor.focusOpening)) close (true); };
    editor.keepable = [this] { return isVisible() && ! closing; };
    outside.onPress = [this] { close (true); };

    addAndMakeVisible (editor);
    setVisible (false);
}

DravikValueEntry::~DravikValueEntry()
{
    // bare is declared after editor and so is destroyed before it; the editor must let go of it
    // first.
    editor.setLookAndFeel (nullptr);
}

bool DravikValueEntry::noticeIsCurrent (int eventOpening) const
{
    // The number drops a notice from opening 4 that arrives during opening 5. The visibility test
    // drops one that arrives after its own opening has closed, such as the focus loss caused by
    // hiding the box.
    return eventOpening == editor.opening && isVisible();
}

DravikValueEntry::Typed DravikValueEntry::read (const juce::String& text)
{
    // The first match wins, so a longer suffix must stand before one it ends with: with "s" ahead
    // of "ms", "5ms" would leave "5m" and be refused.
    static const std::pair<const char*, Unit> suffixes[] {
        { "khz", kilohertz }, { "hz", hertz }, { "ms", milliseconds }, { "st", semitones },
        { "ct", cents }, { "db", decibels }, { "%", percent }, { "s", seconds }
    };

    // A comma is a decimal point, not a thousands mark: "1,200" reads as 1.2, while "1,200.5" ends
    // up with two points and is refused below.
    auto t = text.toLowerCase().replaceCharacter (',', '.').removeCharacters (" \t\r\n");
    auto unit = none;
    auto multiplier = 1.0;

    if (const auto* match = std::find_if (std::begin (suffixes), std::end (suffixes),
                                          [&t] (const auto& s) { return t.endsWith (s.first); });
        match != std::end (suffixes))
    {
        t = t.dropLastCharacters ((int) std::strlen (match->first));
        unit = match->second;
    }
    else if (t.endsWithChar ('k'))
    {
        t = t.dropLastCharacters (1);
        multiplier = 1000.0;
    }

    const auto signedText = t.startsWithChar ('+') || t.startsWithChar ('-');

    if ((signedText ? t.substring (1) : t).containsAnyOf ("+-"))
        return {};

    // Exponents such as "1e3" fail here too, as does a sign or point without digits.
    if (t.isEmpty() || ! t.containsOnly ("+-0123456789.") || ! t.containsAnyOf ("0123456789")
        || t.indexOfChar ('.') != t.lastIndexOfChar ('.'))
        return {};

    const auto value = t.getDoubleValue() * multiplier;

    // A long enough run of digits can pass the checks above and still overflow to infinity.
    if (! std::isfinite (value))
        return {};

    return { value, unit, true };
}

DravikValueEntry::Unit DravikValueEntry::unitFromLabel (const juce::String& label)
{
    const auto l = label.trim().toLowerCase();

    if (l == "%") return percent;
    if (l == "db") return decibels;
    if (l == "ms") return milliseconds;
    if (l == "s" || l == "sec" || l == "seconds") return seconds;
    if (l == "hz") return hertz;
    if (l == "khz") return kilohertz;
    if (l == "st" || l == "semi" || l == "semitones") return semitones;
    if (l == "ct" || l == "cent" || l == "cents") return cents;
    return none;
}

juce::String DravikValueEntry::unitText (Unit unit)
{
    switch (unit)
    {
        case percent: return "%";
        case decibels: return "dB";
        case milliseconds: return "ms";
        case seconds: return "s";
        case hertz: return "Hz";
        case kilohertz: return "kHz";
        case semitones: return "st";
        case cents: return "ct";
        case automatic:
        case none: break;
    }

    return {};
}

std::optional<double> DravikValueEntry::toParameterUnit (const Typed& typed, Unit target, double rangeEnd)
{
    // A range ending at 1 or below holds fractions: 50 % and a bare 50 mean 0.5.
    const auto fraction = rangeEnd <= 1.0;
    const auto v = typed.value;

    // With a percent target ending at 1.0, a bare number is still a percentage: 50 gives 0.5, and
    // 0.5 gives 0.005.
    if (typed.unit == none)
        return target == percent && fraction ? v / 100.0 : v;

    // A target without a known unit takes the number whatever unit was typed, so "3 ms" gives 3. A
    // typed percentage is still divided on a fraction range.
    if (target == automatic || target == none || typed.unit == target)
        return typed.unit == percent && fraction ? v / 100.0 : v;

    const auto from = typed.unit;

    if (from == milliseconds && target == seconds) return v / 1000.0;
    if (from == seconds && target == milliseconds) return v * 1000.0;
    if (from == hertz && target == kilohertz) return v / 1000.0;
    if (from == kilohertz && target == hertz) return v * 1000.0;
    if (from == semitones && target == cents) return v * 100.0;
    if (from == cents && target == semitones) return v / 100.0;
    // Units that do not convert into each other, such as decibels typed for hertz, are refused
    // rather than read as bare numbers.
    return std::nullopt;
}

juce::String DravikValueEntry::plainNumber (double x, int decimals)
{
    auto text = fixed (x, decimals);

    // Without a point the zeros belong to the number: trimming would turn 100 into 1.
    if (text.containsChar ('.'))
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");

    // A small negative value can round away: -0.0001 at three decimals is "-0.000", trimmed to
    // "-0".
    return text == "-0" ? juce::String ("0") : text;
}

juce::String DravikValueEntry::openingTextFor (const juce::String& shown, const juce::String& label, Unit unit,
                                               double interval, double rangeEnd, bool appendUnit)
{
    if (! appendUnit || shown.isEmpty() || ! shown.containsOnly ("-0123456789."))
        return shown;

    // Only a text that is the plain value as the parameter formats it gets a
    // unit; anything the parameter dressed up itself is kept.
    const auto v = shown.getDoubleValue();

    // With an interval of 0.01, "0.50" matches and goes on to get a unit, while "0.5" differs from
    // "0.50" and is kept as shown.
    if (shown != fixed (v, intervalDecimals (interval)))
        return shown;

    const auto resolved = unit != automatic ? unit : unitFromLabel (label.trim());

    if (resolved == percent && rangeEnd <= 1.0)
        return plainNumber (v * 100.0, 3) + "%";

    // A label that is no known unit serves as its own suffix, and withoutLabel takes it off again
    // before reading.
    const auto suffix = resolved == none ? label.trim() : unitText (resolved);

    if (suffix.isEmpty())
        return plainNumber (v, 3);

    return plainNumber (v, 3) + (suffix == "%" ? "" : " ") + suffix;
}

juce::String DravikValueEntry::withoutLabel (const juce::String& text, Unit unit, const juce::String& label)
{
    const auto t = text.trim();

    if (unit == none && label.isNotEmpty() && t.endsWithIgnoreCase (label))
        return t.dropLastCharacters (label.length()).trim();

    return t;
}

void DravikValueEntry::open (juce::Component& owner, juce::Rectangle<int> area, const juce::String& text,
                             Session functions)
{
    // An entry still open is committed first, with its own session, before the new one replaces
    // it.
    if (isVisible())
        close (true);

    if (getParentComponent() == nullptr)
        if (auto* top = owner.getTopLevelComponent(); top != this)
            top->addChildComponent (this);

    auto* parent = getParentComponent();

    if (parent == nullptr)
        return;

    // The owner may sit in a scaled canvas and the entry does not: the area
    // goes through every transform between them.
    const auto a = parent->getLocalArea (&owner, area.getWidth() > 0 && area.getHeight() > 0 ? area
                                                                                              : owner.getLocalBounds());
    // Small areas grow to at least 64 by 22 around their centre: a 40-wide area at x 100 gives a
    // 64-wide box at x 88, then shifted to lie inside the parent.
    const auto w = std::max (64, a.getWidth());
    const auto h = std::max (22, a.getHeight());
    const auto x = inside (a.getX() + (a.getWidth() - w) / 2, w, parent->getWidth());
    const auto y = inside (a.getY() + (a.getHeight() - h) / 2, h, parent->getHeight());
    const juce::Rectangle<int> box (x, y, std::min (w, parent->getWidth()), std::min (h, parent->getHeight()));

    current = std::move (functions);
    lastResult = 0;
    openedText = text;
    // Raised after the earlier opening has closed, so notices noted under it no longer match.
    ++editor.opening;

    const auto look = kitLook (owner);
    editor.setColour (juce::TextEditor::textColourId, look.ground.ink);
    editor.setColour (juce::TextEditor::highlightedTextColourId, look.ground.ink);
    editor.setColour (juce::TextEditor::highlightColourId, look.accent.withAlpha (0.3f));
    editor.setColour (juce::CaretComponent::caretColourId, look.accent);
    editor.setText (text, false);
    // Set after the text, on all of it: the text editor's font reaches only
    // text put in later, and the same text as last time is not put in again.
    // This also gives the text the colour set above.
    const auto height = juce::jlimit (12.0f, 20.0f, (float) box.getHeight() * 0.55f);
    editor.applyFontToAllText (font::make (0, 1, height, 0.0f));

    // The box must be showing before it can take keyboard focus, so focus and selection come last.
    setBounds (box);
    setVisible (true);
    toFront (false);
    editor.grabKeyboardFocus();
    editor.selectAll();
    // Openings come from a double-click's release, so the press that opened
    // this one has passed the listeners already.
    outside.watch();
}

void DravikValueEntry::close (bool commit)
{
    // Hiding the box and the callbacks below can lead back here; closing turns such calls away
    // until the first has finished.
    if (! isVisible() || closing)
        return;

    closing = true;
    outside.stop();
    // Moved out first, so an opening from inside a callback starts clean.
    auto session = std::move (current);
    current = {};

    const auto text = editor.getText();
    setVisible (false);

    // 1 means written, 2 refused by parse or commit, 3 nothing tried: cancelled, unchanged or
    // without functions. lastResult is 0 from opening until then.
    auto result = 3;

    // The opening text may be rounded: a value of 0.123456 can open as 0.123, and committing it
    // untouched would change the value.
    if (commit && session.parse && session.commit && text != openedText)
    {
        const auto plain = session.parse (text);
        result = plain && session.commit (*plain) ? 1 : 2;
    }

    lastResult = result;

    // Called through a copy, so the callback may replace onClosed while it runs.
    if (auto notify = onClosed)
        notify (result);

    closing = false;
}

void DravikValueEntry::paint (juce::Graphics& g)
{
    const auto look = kitLook (*this);
    const auto w = getWidth();
    const auto h = getHeight();
    // The half-pixel inset centres the one-pixel outline on whole pixels; a width of 100 spans 0.5
    // to 99.5.
    const juce::Rectangle<float> box (0.5f, 0.5f, (float) std::max (w - 1, 0), (float) std::max (h - 1, 0));

    g.setColour (look.ground.sunk);
    g.fillRoundedRectangle (box, 2.0f);

    if (w - 2 > 0 && h - 2 > 0)
    {
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.fillRect (1, 1, w - 2, std::min (h - 2, 1));
    }

    g.setColour (look.accent);
    g.drawRoundedRectangle (box, 2.0f, 1.0f);
}

void DravikValueEntry::resized()
{
    // Leaves the outline and rounded ends uncovered, and stops at zero size when the entry is
    // tiny.
    editor.setBounds (4, 1, std::max (getWidth() - 8, 0), std::max (getHeight() - 2, 0));
}
} // namespace dravik::ui
