/*
 * Checks the value entry that opens over a control: which text it starts with, what typed text
 * turns into, and how it looks on screen. Parameters come from a HostedParameters instance,
 * plainEntry ties one to an entry target, and the host's event log records the gestures that reach
 * it. A commit gives its result at once in lastResult, 1 for written and 2 for rejected, while the
 * write to the host is posted and arrives when the message loop runs. A test that looks at the
 * written parameter therefore has to run the loop first.
 */
#include "Screenshot.h"
#include "DravikLookAndFeel.h"
#include "DravikValueEntry.h"
#include "EntryParam.h"
#include "HostedParameters.h"
#include "RunLoopUntil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace reso::ui
{
namespace
{
using Entry = dravik::ui::DravikValueEntry;

// Bare numbers are reformatted with the unit, so -12.0 opens as -12 dB, while other text, such as
// Off or 1.00 kHz, is kept as it is. A percent range of 0 to 1 with steps of 0.01 shows 0.25 as
// 25%, but the same range without a step keeps 0.25.
TEST (ValueEntryOpeningText, FromTheTarget)
{
    struct Case
    {
        const char* parameterText;
        const char* label;
        juce::NormalisableRange<float> range;
        // Null leaves the target's displayText unset, so the parameter's text is used; otherwise
        // this text wins, as 250 does over 999.
        const char* displayText;
        const char* expected;
    };

    const Case cases[] {
        { "-12.0", "dB", { -24.0f, 24.0f, 0.1f }, nullptr, "-12 dB" },
        { "0.25", "%", { 0.0f, 1.0f, 0.01f }, nullptr, "25%" },
        { "0.25", "%", { 0.0f, 1.0f, 0.0f }, nullptr, "0.25" },
        { "Off", "Hz", { 0.0f, 500.0f, 1.0f }, nullptr, "Off" },
        { "1.00 kHz", "Hz", { 20.0f, 20000.0f, 1.0f }, nullptr, "1.00 kHz" },
        { "31 %", "%", { 0.0f, 1.0f, 0.01f }, nullptr, "31 %" },
        { "999", "Hz", { 0.0f, 500.0f, 1.0f }, "250", "250 Hz" },
        { "999", "Hz", { 0.0f, 500.0f, 1.0f }, "Off", "Off" },
    };

    for (const auto& c : cases)
    {
        HostedParameters host;
        juce::Component owner;
        auto* p = host.add (c.range, [text = juce::String (c.parameterText)] (float, int) { return text; });
        auto target = plainEntry (p, c.label, owner);

        if (c.displayText != nullptr)
            target.displayText = [text = juce::String (c.displayText)] { return text; };

        EXPECT_EQ (Entry::openingText (target, Entry::automatic, true), c.expected) << c.parameterText << " " << c.label;
    }
}

// Typed text committed through an entry opened for a target over its owner.
class ValueEntryCommit : public ::testing::Test
{
protected:
    void TearDown() override { entry.close (false); }

    // Runs a whole opening in one call and returns 1 for accepted text and 2 for rejected text.
    // The target goes in by reference because the new normalised value is written back to it,
    // where the tests read it.
    int commit (EntryParam& target, const juce::String& text, Entry::Options options = {})
    {
        entry.openFor (owner, target, options);
        entry.editor.setText (text, false);
        entry.close (true);
        return entry.lastResult;
    }

    HostedParameters host;
    juce::Component owner;
    Entry entry;
};

// Sends each row's text to a fresh parameter. A typed number is read in the label's unit unless it
// carries its own, then clamped to the range and snapped to its step: 2k is 2000 Hz, 0.2s is 200
// ms, 30 dB stops at 24, and -6.04 dB lands on -6.0. A unit that doesn't fit, as in 3 dB for Hz,
// is rejected.
TEST_F (ValueEntryCommit, TypedTextsIntoTargets)
{
    using Hook = std::function<std::optional<double> (const juce::String&)>;
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const Hook fixedValue = [] (const juce::String&) { return std::optional<double> (3.04); };
    const Hook nothing = [] (const juce::String&) { return std::optional<double>(); };
    const Hook notANumber = [nan] (const juce::String&) { return std::optional<double> (nan); };

    struct Case
    {
        const char* label;
        juce::NormalisableRange<float> range;
        const char* text;
        std::optional<double> plain; // none: rejected
        // A value from the hook replaces the built-in reading, an empty optional falls back to it,
        // and NaN is rejected.
        Hook parse = {};
        std::function<float (float)> toNormalised = {};
    };

    const Case cases[] {
        { "%", { 0.0f, 1.0f }, "50", 0.5 },
        { "%", { 0.0f, 1.0f }, "50%", 0.5 },
        { "%", { 0.0f, 1.0f }, "50 %", 0.5 },
        { "%", { 0.0f, 100.0f }, "50", 50.0 },
        { "Hz", { 20.0f, 20000.0f, 1.0f }, "2k", 2000.0 },
        { "Hz", { 20.0f, 20000.0f, 1.0f }, "2khz", 2000.0 },
        { "Hz", { 20.0f, 20000.0f, 1.0f }, "250", 250.0 },
        { "Hz", { 20.0f, 20000.0f, 1.0f }, "3 dB", std::nullopt },
        { "Hz", { 20.0f, 1000.0f, 1.0f }, "2k", 1000.0 },
        { "ms", { 1.0f, 1000.0f }, "0.2s", 200.0 },
        { "dB", { -24.0f, 24.0f, 0.1f }, "-6", -6.0 },
        { "dB", { -24.0f, 24.0f, 0.1f }, "-6 dB", -6.0 },
        { "dB", { -24.0f, 24.0f, 0.1f }, "-6.04", -6.0 },
        { "dB", { -24.0f, 24.0f, 0.1f }, "30", 24.0 },
        { "x", { -24.0f, 24.0f }, "-6 dB", -6.0 },
        { "x", { -24.0f, 24.0f }, "5 X", 5.0 },
        { "x", { -24.0f, 24.0f }, "", std::nullopt },
        // The hook sees the raw text; its value is clamped and snapped too.
        { "dB", { -24.0f, 24.0f, 0.1f }, "no number", 3.0, fixedValue },
        { "dB", { -24.0f, 24.0f, 0.1f }, "-6 dB", -6.0, nothing },
        { "dB", { -24.0f, 24.0f, 0.1f }, "1", std::nullopt, notANumber },
        { "dB", { -24.0f, 24.0f, 0.1f }, "1", std::nullopt, {}, [nan] (float) { return (float) nan; } },
    };

    for (const auto& c : cases)
    {
        auto* p = host.add (c.range);
        auto target = plainEntry (p, c.label, owner);
        target.toNormalised = c.toNormalised;
        // The log is shared by the rows, so the events of earlier ones must go before this row's
        // are counted.
        host.log.events.clear();

        Entry::Options options;
        options.parse = c.parse;
        const auto result = commit (target, c.text, options);
        const auto where = juce::String (c.label) + " " + c.text;

        // Nothing reaches the host before the posted call runs.
        EXPECT_TRUE (host.log.events.empty()) << where;

        if (! c.plain)
        {
            host.pump(); // a fixed time: it shows that nothing reaches the host
            EXPECT_EQ (result, 2) << where;
            EXPECT_TRUE (host.log.events.empty()) << where;
            EXPECT_EQ (p->get(), c.range.start) << where;
            continue;
        }

        EXPECT_EQ (result, 1) << where;
        // Waits for begin, set and end, and leaves early once they are there; the exact count
        // below then fails if more events came with them.
        ASSERT_TRUE (kirne::test::runLoopUntil ([this] { return host.log.events.size() >= 3; })) << where;
        // The tolerance grows with the value, 0.2 for 2000 Hz and 0.0001 for 0.5, because the
        // parameter's value has passed through a normalised float.
        EXPECT_NEAR (p->get(), *c.plain, 1e-4 * std::max (1.0, std::abs (*c.plain))) << where;
        // The target holds the normalised value, so -6 dB in -24 to 24 must read 18 / 48 = 0.375.
        EXPECT_FLOAT_EQ (target.value, c.range.convertTo0to1 ((float) *c.plain)) << where;
        ASSERT_EQ (host.log.events.size(), 3u) << where;
        EXPECT_EQ (host.log.events.front(), "begin") << where;
        EXPECT_TRUE (host.log.events[1].startsWith ("set ")) << where;
        EXPECT_EQ (host.log.events.back(), "end") << where;
    }
}

// The hook's result replaces the range's own conversion: 1 becomes 1 / 4 = 0.25 rather than 0.1,
// and 8 gives 2, which is clamped to 1 and so reaches the parameter as 10.
TEST_F (ValueEntryCommit, TheNormalisingHookDecidesTheWrittenValue)
{
    auto* p = host.add ({ 0.0f, 10.0f });
    auto target = plainEntry (p, "x", owner);
    target.toNormalised = [] (float plain) { return plain / 4.0f; };

    EXPECT_EQ (commit (target, "1"), 1);
    EXPECT_FLOAT_EQ (target.value, 0.25f);
    EXPECT_EQ (commit (target, "8"), 1);
    EXPECT_FLOAT_EQ (target.value, 1.0f); // clamped to 0…1
    ASSERT_TRUE (kirne::test::runLoopUntil ([this] { return host.log.events.size() >= 6; }));
    EXPECT_FLOAT_EQ (p->get(), 10.0f);
    EXPECT_EQ (host.log.events.size(), 6u);
}

// Destroys the owner between typing and committing. The close must come back as rejected, 2,
// without posting a write, although the text 5 is valid for the range.
TEST_F (ValueEntryCommit, AnOpeningWhoseOwnerIsGoneWritesNothing)
{
    auto* p = host.add ({ 0.0f, 10.0f });
    juce::Component top;
    auto gone = std::make_unique<juce::Component>();
    top.addAndMakeVisible (*gone);
    auto target = plainEntry (p, "x", *gone);

    entry.openFor (*gone, target, {});
    entry.editor.setText ("5", false);
    gone.reset();
    entry.close (true);
    host.pump(); // a fixed time: it shows that nothing reaches the host

    EXPECT_EQ (entry.lastResult, 2);
    EXPECT_TRUE (host.log.events.empty());
    // The entry is a fixture member and outlives the local parent, so it is taken out before that
    // parent is destroyed.
    top.removeChildComponent (&entry);
}

// A control in a kit-look window, with the entry open over its value.
class ValueEntryLook : public ::testing::Test
{
protected:
    struct Control : juce::Component
    {
        void paint (juce::Graphics& g) override
        {
            const auto look = dravik::ui::kitLook (*this);
            g.setColour (look.ground.raised);
            g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
            g.setColour (look.ground.textMid);
            g.setFont (13.0f);
            // Both removeFrom calls work on a fresh copy of the bounds, so the strips don't shrink
            // one another: the title gets y 0 to 26 and the value 40 to 80.
            g.drawText ("TRIM", getLocalBounds().removeFromTop (26), juce::Justification::centred);
            g.setColour (look.ground.ink);
            g.drawText ("-12.0 dB", getLocalBounds().removeFromBottom (40), juce::Justification::centred);
        }
    };

    void SetUp() override
    {
        window.setLookAndFeel (&look);
        window.setOpaque (true);
        window.setBounds (100, 100, 240, 120);
        window.addAndMakeVisible (control);
        control.setBounds (60, 20, 120, 80);
        window.addToDesktop (0);
        window.setVisible (true);
        // The server maps the window through the message loop; until then it
        // cannot take the keyboard focus.
        ASSERT_TRUE (kirne::test::runLoopUntil ([this] {
            auto* peer = window.getPeer();
            return peer != nullptr && (peer->grabFocus(), peer->isFocused());
        }));
    }

    void TearDown() override
    {
        entry.close (false);
        window.removeChildComponent (&entry);
        window.removeFromDesktop();
        // The look must be detached before it is destroyed, as JUCE expects no component to refer
        // to a dead look-and-feel.
        window.setLookAndFeel (nullptr);
    }

    struct Window : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (dravik::ui::kitLook (*this).ground.base); }
    };

    dravik::ui::DravikLookAndFeel look;
    Window window;
    Control control;
    HostedParameters host;
    Entry entry;
};

TEST_F (ValueEntryLook, OpenOverAControlShowingTheValueSelected)
{
    auto* trim = host.add ({ -24.0f, 24.0f, 0.1f }, [] (float v, int) { return juce::String (v, 1); });
    trim->setValueNotifyingHost (trim->convertTo0to1 (-12.0f));
    auto target = plainEntry (trim, "dB", control);

    Entry::Options options;
    // Relative to the control, inside the strip where it paints its value; with the control at 60,
    // 20 the entry must sit at 70, 64 in the window.
    options.area = { 10, 44, 100, 28 };
    entry.openFor (control, target, options);
    HostedParameters::pump();

    ASSERT_TRUE (entry.isVisible());
    EXPECT_EQ (entry.editor.getText(), "-12 dB");
    EXPECT_EQ (entry.editor.getHighlightedRegion(), juce::Range<int> (0, 6));
    EXPECT_TRUE (entry.editor.hasKeyboardFocus (false));
    EXPECT_EQ (entry.getBounds(), juce::Rectangle<int> (70, 64, 100, 28));

    const auto image = window.createComponentSnapshot (window.getLocalBounds());
    kirne::test::saveScreenshot (image, "chrome", "value-entry.png");

    const auto near = [] (juce::Colour a, juce::Colour b, int tolerance = 3)
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
            && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
    };
    const auto box = entry.getBounds();
    const auto midY = box.getCentreY();

    EXPECT_TRUE (near (image.getPixelAt (box.getX(), midY), look.accent));
    EXPECT_TRUE (near (image.getPixelAt (box.getRight() - 1, midY), look.accent));
    EXPECT_TRUE (near (image.getPixelAt (box.getX() + 2, midY), look.ground.sunk));
    // The control still shows around the entry.
    EXPECT_TRUE (near (image.getPixelAt (box.getX() - 4, midY), look.ground.raised));

    // The selected text: highlight over the sunk fill, with ink glyphs on it.
    const auto highlight = look.ground.sunk.overlaidWith (look.accent.withAlpha (0.3f));
    int highlighted = 0, inked = 0;

    // Scans one row through the middle of the text, staying 4 pixels inside the frame so that its
    // accent border isn't counted.
    for (int x = box.getX() + 4; x < box.getRight() - 4; ++x)
    {
        const auto pixel = image.getPixelAt (x, midY);
        highlighted += near (pixel, highlight) ? 1 : 0;
        inked += near (pixel, look.ground.ink, 24) ? 1 : 0;
    }

    EXPECT_GT (highlighted, 20);
    EXPECT_GT (inked, 2);
}
} // namespace
} // namespace reso::ui
