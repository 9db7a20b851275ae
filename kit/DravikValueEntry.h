#pragma once

#include "KeptTextEditor.h"
#include "OutsidePress.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <functional>
#include <optional>

namespace dravik::ui
{
// The inline numeric entry: a small text box opened over a control. It reads
// typed numbers with or without units and hands an accepted value to the
// target; text that does not parse closes it silently. A press elsewhere in its
// window closes it as a focus loss does, also where the press moves no focus.
class DravikValueEntry : public juce::Component
{
public:
    enum Unit : int
    {
        automatic, // taken from the target's label
        none,
        percent,
        decibels,
        milliseconds,
        seconds,
        hertz,
        kilohertz,
        semitones,
        cents
    };

    struct Typed
    {
        double value = 0.0;
        Unit unit = none;
        bool ok = false;
    };

    using Parse = std::function<std::optional<double> (const juce::String&)>;

    struct Options
    {
        // In the owner's coordinates; empty means the owner's whole bounds.
        juce::Rectangle<int> area;
        Unit unit = automatic;
        // Sees the text as typed; when it gives nothing the standard reading runs.
        Parse parse;
        bool appendUnit = true;
    };

    struct Session
    {
        Parse parse;
        // False when the value could not be written.
        std::function<bool (double)> commit;
    };

    // Draws neither background nor outline: the entry paints its own box.
    class BareLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        void fillTextEditorBackground (juce::Graphics&, int, int, juce::TextEditor&) override {}
        void drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) override {}
    };

    // The framework hands Return, Escape and focus loss over later, through
    // posted messages; hiding the box for a new opening loses focus too. Each
    // event notes the opening it happened in, so a notice that arrives after
    // a newer opening is told apart. While the entry is open the box keeps
    // keyboard focus until it loses it the ordinary way, which closes it.
    class TextBox : public KeptTextEditor
    {
    public:
        int opening = 0;
        int returnOpening = 0;
        int escapeOpening = 0;
        int focusOpening = 0;

    protected:
        void returnPressed() override;
        void escapePressed() override;
        void focusLost (FocusChangeType cause) override;
    };

    DravikValueEntry();
    ~DravikValueEntry() override;

    template <typename Target>
    void openFor (juce::Component& owner, Target& target, const Options& options);

    void open (juce::Component& owner, juce::Rectangle<int> area, const juce::String& text, Session functions);
    void close (bool commit);

    static Typed read (const juce::String& text);
    static Unit unitFromLabel (const juce::String& label);
    static juce::String unitText (Unit unit);
    static std::optional<double> toParameterUnit (const Typed& typed, Unit target, double rangeEnd);
    static juce::String plainNumber (double x, int decimals);

    template <typename Target>
    static juce::String openingText (const Target& target, Unit unit, bool appendUnit);

    // The opening text for a target showing `shown`, with the target's label,
    // range interval and range end.
    static juce::String openingTextFor (const juce::String& shown, const juce::String& label, Unit unit,
                                        double interval, double rangeEnd, bool appendUnit);

    // Typed text with a unitless target's own label taken off its end.
    static juce::String withoutLabel (const juce::String& text, Unit unit, const juce::String& label);

    void paint (juce::Graphics& g) override;
    void resized() override;

    TextBox editor;
    BareLookAndFeel bare;
    OutsidePress outside { *this };
    Session current;
    std::function<void (int)> onClosed;
    int lastResult = 0;
    bool closing = false;
    // Text the current opening showed: closing on it unchanged writes nothing.
    juce::String openedText;

private:
    bool noticeIsCurrent (int eventOpening) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravikValueEntry)
};

template <typename Target>
juce::String DravikValueEntry::openingText (const Target& target, Unit unit, bool appendUnit)
{
    const auto shown = target.displayText ? target.displayText() : target.parameter->getCurrentValueAsText();
    return openingTextFor (shown, target.label, unit, target.range.interval, target.range.end, appendUnit);
}

// A template over the target so the kit needs none of the editor's headers.
template <typename Target>
void DravikValueEntry::openFor (juce::Component& owner, Target& target, const Options& options)
{
    const auto unit = options.unit != automatic ? options.unit : unitFromLabel (target.label);
    const auto label = target.label.trim();
    // The target lives in its owner; an opening that outlives the owner writes nothing.
    const juce::Component::SafePointer<juce::Component> alive (&owner);

    const auto legal = [&target] (double plain)
    {
        const auto& range = target.range;
        const auto clamped = juce::jlimit ((double) range.start, (double) range.end, plain);
        return (double) range.snapToLegalValue ((float) clamped);
    };

    Session session;
    session.parse = [&target, alive, unit, label, legal, hook = options.parse] (const juce::String& text)
        -> std::optional<double>
    {
        if (alive == nullptr)
            return {};

        if (hook)
            if (const auto hooked = hook (text))
                return std::isfinite (*hooked) ? std::optional<double> (legal (*hooked)) : std::nullopt;

        const auto typed = read (withoutLabel (text, unit, label));

        if (! typed.ok)
            return {};

        const auto plain = toParameterUnit (typed, unit, target.range.end);
        return plain ? std::optional<double> (legal (*plain)) : std::nullopt;
    };

    session.commit = [&target, alive] (double plain)
    {
        if (alive == nullptr)
            return false;

        const auto normalised = target.toNormalised ? (double) target.toNormalised ((float) plain)
                                                    : (double) target.parameter->convertTo0to1 ((float) plain);

        if (! std::isfinite (normalised))
            return false;

        target.value = (float) juce::jlimit (0.0, 1.0, normalised);
        target.endChangeGesture();
        return true;
    };

    open (owner, options.area, openingText (target, unit, options.appendUnit), std::move (session));
}
} // namespace dravik::ui
