/*
 * Checks an inline text box for parameter values in three layers: text and unit functions from
 * tables, geometry and painting without a window, and the cycle from opening to closing in a
 * native window. read() yields a number with its unit, toParameterUnit() converts such a result
 * for the parameter, and openingTextFor() makes the text the box starts with. In the cycle, open()
 * takes a session of parse and commit callbacks, which a close, a key, a focus loss or another
 * open() brings to an end with a result. Keys and focus losses act through the message loop, so
 * those tests run it before they look.
 */
#include "DravikLookAndFeel.h"
#include "DravikValueEntry.h"
#include "RunLoopUntil.h"

#include <gtest/gtest.h>

#include <vector>

namespace dravik::ui
{
namespace
{
using Entry = DravikValueEntry;

// Runs the loop for a fixed time, for tests that must show that something does not happen and so
// have no condition to wait for.
void pump (int ms = 60)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

struct ReadCase
{
    const char* text;
    bool ok;
    double value;
    Entry::Unit unit;
};

TEST (ValueEntryRead, TypedTexts)
{
    // A lone k multiplies, so "2k" is 2000 without a unit, while in "2khz" it belongs to the unit
    // and the number stays 2. The long row of digits is refused because that same factor of 1000
    // takes it past the largest double.
    const ReadCase cases[] {
        { "2,5 KHz", true, 2.5, Entry::kilohertz },
        { "150ms", true, 150.0, Entry::milliseconds },
        { "1.5s", true, 1.5, Entry::seconds },
        { "-3.5 dB", true, -3.5, Entry::decibels },
        { "+12st", true, 12.0, Entry::semitones },
        { "5 ct", true, 5.0, Entry::cents },
        { "440Hz", true, 440.0, Entry::hertz },
        { "2k", true, 2000.0, Entry::none },
        { "50%", true, 50.0, Entry::percent },
        { " \t7\r\n ", true, 7.0, Entry::none },
        { ".5", true, 0.5, Entry::none },
        // The suffix order: "ms" before "s", "khz" before "hz".
        { "3ms", true, 3.0, Entry::milliseconds },
        { "2khz", true, 2.0, Entry::kilohertz },
        { "1e3", false, 0.0, Entry::none },
        { "5-", false, 0.0, Entry::none },
        { "--5", false, 0.0, Entry::none },
        { "+-5", false, 0.0, Entry::none },
        { "1.2.3", false, 0.0, Entry::none },
        { ".", false, 0.0, Entry::none },
        { "-", false, 0.0, Entry::none },
        { "k", false, 0.0, Entry::none },
        { "3 kk", false, 0.0, Entry::none },
        { "", false, 0.0, Entry::none },
        { "dB", false, 0.0, Entry::none },
        // The s is taken as seconds, and "5k" is no number.
        { "5ks", false, 0.0, Entry::none },
        // Finite digits whose value is not.
        { "9999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
          "9999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
          "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999k",
          false, 0.0, Entry::none },
    };

    for (const auto& c : cases)
    {
        const auto typed = Entry::read (c.text);
        EXPECT_EQ (typed.ok, c.ok) << c.text;

        // For a refused text only ok is compared; the value and unit in those rows are not looked
        // at.
        if (c.ok)
        {
            EXPECT_DOUBLE_EQ (typed.value, c.value) << c.text;
            EXPECT_EQ (typed.unit, c.unit) << c.text;
        }
    }
}

TEST (ValueEntryUnits, FromLabelWithAliases)
{
    // Case and surrounding spaces do not matter, but the alias must match whole: "sec" and
    // "seconds" are known, "secs" is not and gives none.
    const std::pair<const char*, Entry::Unit> cases[] {
        { "%", Entry::percent }, { " dB ", Entry::decibels }, { "MS", Entry::milliseconds },
        { "s", Entry::seconds }, { "sec", Entry::seconds }, { "Seconds", Entry::seconds },
        { "Hz", Entry::hertz }, { "kHz", Entry::kilohertz }, { "st", Entry::semitones },
        { "semi", Entry::semitones }, { "semitones", Entry::semitones }, { "ct", Entry::cents },
        { "cent", Entry::cents }, { "cents", Entry::cents }, { "x", Entry::none }, { "", Entry::none },
        { "secs", Entry::none },
    };

    for (const auto& [label, unit] : cases)
        EXPECT_EQ (Entry::unitFromLabel (label), unit) << label;

    EXPECT_EQ (Entry::unitText (Entry::kilohertz), "kHz");
    EXPECT_EQ (Entry::unitText (Entry::decibels), "dB");
    EXPECT_EQ (Entry::unitText (Entry::none), "");
    // Both none and automatic have no text of their own, so neither adds anything behind a number.
    EXPECT_EQ (Entry::unitText (Entry::automatic), "");
}

TEST (ValueEntryUnits, ToParameterUnit)
{
    struct Case
    {
        double value;
        Entry::Unit typed, target;
        double rangeEnd;
        std::optional<double> expected;
    };

    // A number without a unit is taken to be in the target's unit. Percent depends on the range's
    // end: 50 becomes 0.5 where the range ends at 1 and stays 50 where it ends at 100. Units
    // convert within time, frequency or pitch, as 0.2 s into 200 ms, and a unit of another kind
    // gives no value. Decibels into a parameter without a unit pass unchanged.
    const Case cases[] {
        { 50, Entry::none, Entry::percent, 1, 0.5 },
        { 50, Entry::none, Entry::percent, 100, 50 },
        { 50, Entry::percent, Entry::percent, 1, 0.5 },
        { 50, Entry::percent, Entry::percent, 100, 50 },
        { 50, Entry::percent, Entry::none, 1, 0.5 },
        { 50, Entry::percent, Entry::automatic, 100, 50 },
        { -6, Entry::decibels, Entry::none, 1, -6 },
        { 7, Entry::none, Entry::hertz, 20000, 7 },
        { 0.2, Entry::seconds, Entry::milliseconds, 1000, 200 },
        { 150, Entry::milliseconds, Entry::seconds, 2, 0.15 },
        { 2, Entry::kilohertz, Entry::hertz, 20000, 2000 },
        { 2500, Entry::hertz, Entry::kilohertz, 20, 2.5 },
        { 2, Entry::semitones, Entry::cents, 100, 200 },
        { 50, Entry::cents, Entry::semitones, 12, 0.5 },
        { -6, Entry::decibels, Entry::decibels, 0, -6 },
        { 3, Entry::decibels, Entry::hertz, 20000, std::nullopt },
        { 3, Entry::milliseconds, Entry::hertz, 20000, std::nullopt },
        { 3, Entry::percent, Entry::decibels, 12, std::nullopt },
    };

    for (const auto& c : cases)
    {
        const auto got = Entry::toParameterUnit ({ c.value, c.typed, true }, c.target, c.rangeEnd);
        // Stops at the first mismatch, because the comparison below dereferences both optionals.
        ASSERT_EQ (got.has_value(), c.expected.has_value()) << c.typed << " into " << c.target;

        if (got)
        {
            EXPECT_DOUBLE_EQ (*got, *c.expected) << c.typed << " into " << c.target;
        }
    }
}

TEST (ValueEntryUnits, PlainNumber)
{
    // Three is the most decimals kept, and trailing zeros are dropped: 1234.5678 gives "1234.568"
    // but 3.0 gives "3". A value that rounds to zero must lose its sign as well, so -0.0001 is "0"
    // and not "-0".
    const std::pair<double, const char*> cases[] {
        { 2.5, "2.5" }, { 3.0, "3" }, { -0.0001, "0" }, { -0.0, "0" }, { 100.0, "100" },
        { 1234.5678, "1234.568" }, { -12.25, "-12.25" }, { 0.0005, "0.001" },
    };

    for (const auto& [x, text] : cases)
        EXPECT_EQ (Entry::plainNumber (x, 3), text) << x;
}

TEST (ValueEntryUnits, OpeningTextFromTheShownValue)
{
    struct Case
    {
        const char* shown;
        const char* label;
        double interval, rangeEnd;
        const char* expected;
    };

    // The shown text is rebuilt only if it equals its own value written with the interval's
    // decimals. Interval 0.1 wants one decimal, so "-12.0" matches and becomes "-12 dB", while
    // "-12" does not and is kept. A percent value in a range up to 1 is multiplied by 100, so
    // "0.25" opens as "25%". The percent sign follows without a space, other units after one, and
    // an unknown label such as "x" is kept as it is.
    const Case cases[] {
        { "-12.0", "dB", 0.1f, 24, "-12 dB" },
        { "0.25", "%", 0.01f, 1, "25%" },
        // Interval 0 wants 7 decimals; "0.25" is then not the plain value.
        { "0.25", "%", 0, 1, "0.25" },
        { "0.2500000", "%", 0, 1, "25%" },
        { "50", "%", 1, 100, "50%" },
        { "250", "Hz", 1, 20000, "250 Hz" },
        { "5.0", "x", 0.1f, 10, "5 x" },
        { "5.0", "", 0.1f, 10, "5" },
        { "1.5", "dB", 0.5f, 10, "1.5 dB" },
        // Not the value at the interval's decimals: the parameter's own text.
        { "-12", "dB", 0.1f, 24, "-12" },
        { "Off", "Hz", 1, 20000, "Off" },
        { "1.00 kHz", "Hz", 1, 20000, "1.00 kHz" },
        { "+3.0", "dB", 0.1f, 12, "+3.0" },
        { "", "dB", 0.1f, 12, "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Entry::openingTextFor (c.shown, c.label, Entry::automatic, c.interval, c.rangeEnd, true), c.expected)
            << c.shown << " " << c.label;

    // With the last argument false the shown text is kept, even though it would pass the decimals
    // test.
    EXPECT_EQ (Entry::openingTextFor ("-12.0", "dB", Entry::automatic, 0.1f, 24, false), "-12.0");
    // An explicit unit wins over the label: "x" is dropped for dB.
    EXPECT_EQ (Entry::openingTextFor ("-12.0", "x", Entry::decibels, 0.1f, 24, true), "-12 dB");
}

// A parent in the kit look with an owner control, headless.
class ValueEntryGeometry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parent.setLookAndFeel (&look);
        parent.setBounds (0, 0, 400, 300);
        parent.addAndMakeVisible (owner);
    }

    void TearDown() override
    {
        // Closes without committing, so a box left open by a test writes nothing while the fixture
        // is taken down.
        entry.close (false);
        parent.setLookAndFeel (nullptr);
    }

    // Declared before the components, so it is destroyed after them.
    DravikLookAndFeel look;
    juce::Component parent, owner;
    Entry entry;
};

TEST_F (ValueEntryGeometry, BoxAroundTheArea)
{
    struct Case
    {
        juce::Rectangle<int> ownerBounds, area, box;
    };

    // The area is relative to the owner, the box to the parent. In the first row the area's centre
    // lies at 105, 105; half of 64 and half of 22 taken off give 73, 94. In the third row the
    // centre 395, 295 would put the box at 363, 284, so it is pushed back to 400 - 64 = 336 and
    // 300 - 22 = 278.
    const Case cases[] {
        // Small areas get the minimum box, centred on them.
        { { 100, 100, 50, 50 }, { 0, 0, 10, 10 }, { 73, 94, 64, 22 } },
        // Moved inside the parent at either end.
        { { 0, 0, 50, 50 }, { 0, 0, 10, 10 }, { 0, 0, 64, 22 } },
        { { 390, 290, 10, 10 }, { 0, 0, 10, 10 }, { 336, 278, 64, 22 } },
        { { 10, 10, 300, 40 }, { 0, 0, 300, 40 }, { 10, 10, 300, 40 } },
        // An empty area means the owner's bounds.
        { { 20, 30, 120, 30 }, {}, { 20, 30, 120, 30 } },
        // Wider than the parent: limited to it.
        { { 0, 0, 400, 300 }, { -50, 0, 500, 400 }, { 0, 0, 400, 300 } },
    };

    for (const auto& c : cases)
    {
        owner.setBounds (c.ownerBounds);
        // The same entry is opened again for each row without a close between, so a new opening
        // must also replace the old bounds. The session is empty, which is enough here because no
        // text is typed.
        entry.open (owner, c.area, "1", {});
        EXPECT_EQ (entry.getParentComponent(), &parent);
        EXPECT_TRUE (entry.isVisible());
        EXPECT_EQ (entry.getBounds(), c.box) << c.ownerBounds.toString() << " / " << c.area.toString();
        // The text box is inset by 4 pixels at the sides and 1 above and below: a box of 64 x 22
        // holds one of 56 x 20.
        EXPECT_EQ (entry.editor.getBounds(), juce::Rectangle<int> (4, 1, c.box.getWidth() - 8, c.box.getHeight() - 2));
    }
}

TEST_F (ValueEntryGeometry, FontFollowsTheBoxHeight)
{
    // The font is 0.55 of the box height, at most 20: 30 gives 16.5, while 40 would give 22 and is
    // capped. An owner 10 high still gets the minimum box of 22, hence 12.1.
    const std::pair<int, float> cases[] { { 40, 20.0f }, { 30, 16.5f }, { 22, 12.1f }, { 10, 12.1f }, { 100, 20.0f } };

    for (const auto& [height, font] : cases)
    {
        owner.setBounds (10, 10, 300, height);
        entry.open (owner, {}, "-12 dB", {});
        EXPECT_FLOAT_EQ (entry.editor.getFont().getHeight(), font) << height;
        // One line of that height, centred in the text box. (The laid-out
        // height follows the font setting; the drawn text is checked below.)
        EXPECT_NEAR (entry.editor.getTextHeight(), (entry.editor.getHeight() + font) / 2.0f, 1.0) << height;
    }
}

TEST_F (ValueEntryGeometry, ReopeningWithTheSameTextDrawsItInTheNewFont)
{
    // The entry as painted, text and all.
    const auto drawn = [] (Entry& e)
    {
        juce::Image image (juce::Image::ARGB, e.getWidth(), e.getHeight(), true);
        juce::Graphics g (image);
        e.paintEntireComponent (g, false);
        return image;
    };
    // Rows of the text box (inside the accent edge) that hold text.
    const auto inkRows = [this] (const juce::Image& image)
    {
        int rows = 0;
        // The bounds skip the edge and the text box's inset, so a bright accent is not counted as
        // text.
        for (int y = 1; y < image.getHeight() - 1; ++y)
            for (int x = 4; x < image.getWidth() - 4; ++x)
                if (image.getPixelAt (x, y).getBrightness() > 0.5f * look.ground.ink.getBrightness())
                {
                    ++rows;
                    // One bright pixel is enough for the row, so the count measures the height of
                    // the text and not its amount.
                    break;
                }
        return rows;
    };

    // Box heights of the first and the second opening: 20 px font, then 12.1, and back.
    const std::pair<int, int> cases[] { { 40, 22 }, { 22, 40 }, { 100, 30 } };

    for (const auto& [first, second] : cases)
    {
        // Made anew for each pair: the second entry has never been open at another size and so
        // serves as the reference for the reused one.
        Entry reused, fresh;
        owner.setBounds (10, 10, 300, first);
        reused.open (owner, {}, "-12 dB", {});
        reused.close (false);
        owner.setBounds (10, 10, 300, second);
        // The text equals that of the first opening, so the new font has to reach the drawn text
        // without a change of text to bring it along.
        reused.open (owner, {}, "-12 dB", {});
        fresh.open (owner, {}, "-12 dB", {});
        // The pixel loops below index both images with one size, so the bounds must agree first.
        ASSERT_EQ (fresh.getBounds(), reused.getBounds());

        const auto reopened = drawn (reused), wanted = drawn (fresh);
        // Guards the comparisons that follow: two pictures without text would also be equal.
        EXPECT_GT (inkRows (wanted), 5) << second;
        EXPECT_EQ (inkRows (reopened), inkRows (wanted)) << first << " then " << second;
        // Equal row counts could still hide a sideways shift or other glyph shapes, so each pixel
        // is compared too.
        int differing = 0;
        for (int y = 0; y < wanted.getHeight(); ++y)
            for (int x = 0; x < wanted.getWidth(); ++x)
                differing += reopened.getPixelAt (x, y) != wanted.getPixelAt (x, y) ? 1 : 0;
        EXPECT_EQ (differing, 0) << first << " then " << second;
    }
}

TEST_F (ValueEntryGeometry, FollowsTheScaleOfTheOwnersCanvas)
{
    juce::Component canvas;
    parent.addAndMakeVisible (canvas);
    canvas.setBounds (0, 0, 200, 150);
    canvas.setTransform (juce::AffineTransform::scale (1.5f));
    canvas.addAndMakeVisible (owner);
    owner.setBounds (20, 20, 100, 30);

    entry.open (owner, {}, "1", {});
    EXPECT_EQ (entry.getParentComponent(), &parent);
    // The entry sits beside the canvas, not in it, so its bounds are the owner's multiplied by
    // 1.5: 20 becomes 30, 100 becomes 150 and 30 becomes 45.
    EXPECT_EQ (entry.getBounds(), juce::Rectangle<int> (30, 30, 150, 45));
    parent.removeChildComponent (&entry);
}

TEST_F (ValueEntryGeometry, PaletteFromTheOwnersKitLook)
{
    // Changed before the opening, since the colours are read right after it. The owner has no look
    // of its own and finds this one through its parent.
    look.setAccent (juce::Colour (0xFF2080FFu));
    owner.setBounds (10, 10, 100, 30);
    entry.open (owner, {}, "1", {});

    EXPECT_EQ (entry.editor.findColour (juce::TextEditor::textColourId), look.ground.ink);
    EXPECT_EQ (entry.editor.findColour (juce::TextEditor::highlightedTextColourId), look.ground.ink);
    EXPECT_EQ (entry.editor.findColour (juce::TextEditor::highlightColourId), look.accent.withAlpha (0.3f));
    EXPECT_EQ (entry.editor.findColour (juce::CaretComponent::caretColourId), look.accent);
}

TEST_F (ValueEntryGeometry, WithoutAParentNothingOpens)
{
    Entry lone;
    // The entry is its own owner here and has no parent, so there is no component to put the box
    // in.
    lone.open (lone, { 0, 0, 100, 30 }, "1", {});
    EXPECT_FALSE (lone.isVisible());
    EXPECT_EQ (lone.getParentComponent(), nullptr);
    EXPECT_EQ (lone.lastResult, 0);
}

TEST_F (ValueEntryGeometry, PaintsASunkBoxWithAnAccentEdge)
{
    owner.setBounds (10, 10, 120, 30);
    // Opened with empty text, so that no glyph covers the pixels sampled below.
    entry.open (owner, {}, "", {});

    juce::Image image (juce::Image::ARGB, entry.getWidth(), entry.getHeight(), true);
    {
        juce::Graphics g (image);
        entry.paintEntireComponent (g, false);
    }

    // Allows a difference of 2 in each channel, for rounding when colours are blended.
    const auto near = [] (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) <= 2 && std::abs (a.getGreen() - b.getGreen()) <= 2
            && std::abs (a.getBlue() - b.getBlue()) <= 2;
    };
    const auto midY = image.getHeight() / 2;

    // Left of the text box, and inside it: the text box draws no background.
    EXPECT_TRUE (near (image.getPixelAt (2, midY), look.ground.sunk));
    EXPECT_TRUE (near (image.getPixelAt (30, midY), look.ground.sunk));
    EXPECT_TRUE (near (image.getPixelAt (0, midY), look.accent));
    EXPECT_TRUE (near (image.getPixelAt (image.getWidth() - 1, midY), look.accent));
    EXPECT_TRUE (near (image.getPixelAt (60, 0), look.accent));
    // The row just under the top edge is a shadow: the sunk colour mixed 45 percent towards black.
    EXPECT_TRUE (near (image.getPixelAt (60, 1), look.ground.sunk.interpolatedWith (juce::Colours::black, 0.45f)));
    EXPECT_TRUE (entry.editor.findColour (juce::TextEditor::backgroundColourId).isTransparent());
    EXPECT_FALSE (entry.getWantsKeyboardFocus());

    // Both start at the opposite of what is expected, so a call that left them alone would fail
    // the test.
    bool clicksSelf = true, clicksChildren = false;
    entry.getInterceptsMouseClicks (clicksSelf, clicksChildren);
    EXPECT_FALSE (clicksSelf);
    EXPECT_TRUE (clicksChildren);
}

// A native window in the kit look with two controls and a third focus taker;
// focus and the framework's posted key notices need it (run under xvfb).
class ValueEntryWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.setLookAndFeel (&look);
        window.setBounds (100, 100, 400, 300);
        for (auto* c : { &first, &second, &elsewhere })
            window.addAndMakeVisible (c);
        first.setBounds (20, 20, 120, 30);
        second.setBounds (20, 100, 120, 30);
        elsewhere.setBounds (20, 200, 120, 30);
        elsewhere.setWantsKeyboardFocus (true);
        window.addToDesktop (0);
        window.setVisible (true);
        // The server maps the window through the message loop; until then it
        // cannot take the keyboard focus.
        ASSERT_TRUE (kirne::test::runLoopUntil ([this] {
            auto* peer = window.getPeer();
            // The focus is requested again on each poll, since a request made before the window is
            // mapped has no effect.
            return peer != nullptr && (peer->grabFocus(), peer->isFocused());
        }));
        entry.onClosed = [this] (int result) { closed.push_back (result); };
    }

    void TearDown() override
    {
        // Cleared first, so that the close below does not report to the test any more.
        entry.onClosed = nullptr;
        entry.close (false);
        window.removeChildComponent (&entry);
        window.removeFromDesktop();
        window.setLookAndFeel (nullptr);
    }

    // An opening whose commits are recorded and whose texts read as numbers.
    Entry::Session recording()
    {
        // The callbacks hold the fixture's address, so a session must not be used after the
        // fixture is gone. The parse counter lets a test show that a text was not even read, and
        // the true from the second callback accepts the value.
        return { [this] (const juce::String& text) -> std::optional<double>
                 {
                     ++parses;
                     const auto typed = Entry::read (text);
                     return typed.ok ? std::optional<double> (typed.value) : std::nullopt;
                 },
                 [this] (double v)
                 {
                     commits.push_back (v);
                     return true;
                 } };
    }

    // Hands the keys straight to the text box, whichever component has the keyboard focus.
    void type (const juce::String& text)
    {
        for (auto c : text)
            entry.editor.keyPressed (juce::KeyPress (c, {}, c));
    }

    // For Return and Escape this only starts the closing: the text box posts the notice, and the
    // entry closes once the loop has delivered it.
    void press (int key) { entry.editor.keyPressed (juce::KeyPress (key)); }

    DravikLookAndFeel look;
    juce::Component window, first, second, elsewhere;
    Entry entry;
    std::vector<double> commits;
    // Results in the order they were reported: 1 for a committed value, 2 for a rejected text, 3
    // for an end without writing, by Escape or with the text untouched.
    std::vector<int> closed;
    int parses = 0;
};

TEST_F (ValueEntryWindow, OpensFocusedWithAllSelected)
{
    entry.open (first, {}, "-12 dB", recording());
    EXPECT_EQ (entry.getParentComponent(), &window);
    EXPECT_TRUE (entry.editor.hasKeyboardFocus (false));
    // The range covers all six characters of "-12 dB", so the first key typed replaces the whole
    // text.
    EXPECT_EQ (entry.editor.getHighlightedRegion(), juce::Range<int> (0, 6));
    EXPECT_EQ (entry.editor.getText(), "-12 dB");
    EXPECT_EQ (entry.lastResult, 0);
}

TEST_F (ValueEntryWindow, SecondOpeningCommitsTheFirstAndStaysOpen)
{
    entry.open (first, {}, "1", recording());
    type ("5");
    entry.open (second, {}, "2", recording());
    // No loop has run since the typing, so the second open() must itself commit the first text
    // before it returns.
    EXPECT_EQ (commits, std::vector<double> { 5.0 });
    EXPECT_EQ (closed, std::vector<int> { 1 });

    // The focus loss of hiding the first opening is delivered now; it must
    // not close the second.
    pump();
    EXPECT_TRUE (entry.isVisible());
    EXPECT_TRUE (entry.editor.hasKeyboardFocus (false));
    EXPECT_EQ (entry.editor.getText(), "2");
    EXPECT_EQ (closed.size(), 1u);

    type ("7");
    press (juce::KeyPress::returnKey);
    ASSERT_TRUE (kirne::test::runLoopUntil ([this] { return ! entry.isVisible(); }));
    EXPECT_EQ (commits, (std::vector<double> { 5.0, 7.0 }));
    EXPECT_EQ (closed, (std::vector<int> { 1, 1 }));
}

TEST_F (ValueEntryWindow, LateReturnOfAnEarlierOpeningIsIgnored)
{
    entry.open (first, {}, "1", recording());
    type ("4");
    press (juce::KeyPress::returnKey);
    // Reopened before the Return notice is delivered.
    entry.open (second, {}, "2", recording());
    pump(); // a fixed time: the notice is delivered and changes nothing
    EXPECT_TRUE (entry.isVisible());
    // The 4 was written once, by the second open(); the late Return neither repeats it nor commits
    // the "2".
    EXPECT_EQ (commits, std::vector<double> { 4.0 });
    EXPECT_EQ (closed, std::vector<int> { 1 });
}

TEST_F (ValueEntryWindow, EscapeCancels)
{
    entry.open (first, {}, "1", recording());
    type ("9");
    press (juce::KeyPress::escapeKey);
    ASSERT_TRUE (kirne::test::runLoopUntil ([this] { return ! entry.isVisible(); }));
    EXPECT_EQ (entry.lastResult, 3);
    EXPECT_TRUE (commits.empty());
    // Escape ends the opening without reading the text at all.
    EXPECT_EQ (parses, 0);
    EXPECT_EQ (closed, std::vector<int> { 3 });
}

TEST_F (ValueEntryWindow, FocusLossCommits)
{
    entry.open (first, {}, "1", recording());
    type ("-3.5");
    elsewhere.grabKeyboardFocus();
    ASSERT_TRUE (elsewhere.hasKeyboardFocus (false));
    ASSERT_TRUE (kirne::test::runLoopUntil ([this] { return ! entry.isVisible(); }));
    EXPECT_EQ (entry.lastResult, 1);
    EXPECT_EQ (commits, std::vector<double> { -3.5 });
    // The box keeps focus only while it holds it: a real move stays moved.
    EXPECT_TRUE (elsewhere.hasKeyboardFocus (false));
}

// Under a window manager a click moves the system's focus to the host's window
// before the press reaches the plug-in, and the framework's press takes it back;
// that focus gain comes only after the release has opened the entry. The
// framework then hands focus to whatever held it at the loss, without telling
// the box. Keys typed through the window once the box shows must still reach it.
TEST_F (ValueEntryWindow, KeepsTheKeysWhenTheWindowHandsFocusBackAfterOpening)
{
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);
    elsewhere.grabKeyboardFocus();
    // The loss comes while another component holds the focus, which makes that component the one
    // the later gain returns to.
    peer->handleFocusLoss();
    entry.open (first, {}, "1", recording());
    peer->handleFocusGain();

    // Everything posted so far is delivered before the person types.
    ASSERT_TRUE (kirne::test::runPostedMessages());

    // Sent through the window's peer and not with type(), so that the keys land wherever the focus
    // really is. The commit of -5 also shows that the old "1" was still selected and was replaced.
    for (auto c : juce::String ("-5"))
        peer->handleKeyPress (juce::KeyPress (c, {}, c));
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (kirne::test::runLoopUntil ([this] { return ! entry.isVisible(); })) << "the entry was left open";
    EXPECT_EQ (commits, std::vector<double> { -5.0 });
}

// Presses that move no keyboard focus, as where no window manager moves it on a
// click: one in another window leaves the entry open, one in its own window
// outside its box commits it.
TEST_F (ValueEntryWindow, APressElsewhereInItsWindowCommits)
{
    juce::Component other;
    other.setBounds (600, 100, 200, 200);
    other.addToDesktop (0);
    other.setVisible (true);
    // Carried on from press to press, so that event times keep increasing: 60 ms before each press
    // and 30 ms before its release.
    auto clock = juce::Time::currentTimeMillis();
    const auto press = [&clock] (juce::Component& in, juce::Point<float> at)
    {
        auto* peer = in.getPeer();
        ASSERT_NE (peer, nullptr);
        const auto mouse = juce::MouseInputSource::InputSourceType::mouse;
        peer->handleMouseEvent (mouse, at, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, clock += 60);
        peer->handleMouseEvent (mouse, at, {}, 0.0f, 0.0f, clock += 30);
    };

    entry.open (first, {}, "1", recording());
    type ("4");
    press (other, { 50.0f, 50.0f });
    ASSERT_TRUE (kirne::test::runPostedMessages());
    EXPECT_TRUE (entry.isVisible());
    EXPECT_TRUE (commits.empty());

    // The point is 80, 115, well below the entry's box, which covers 20 to 50 from the top.
    press (window, second.getBounds().getCentre().toFloat());
    ASSERT_TRUE (kirne::test::runLoopUntil ([this] { return ! entry.isVisible(); })) << "the entry was left open";
    EXPECT_EQ (commits, std::vector<double> { 4.0 });
    EXPECT_EQ (closed, std::vector<int> { 1 });
}

TEST_F (ValueEntryWindow, UntouchedTextWritesNothing)
{
    entry.open (first, {}, "1.00 kHz", recording());
    press (juce::KeyPress::returnKey);
    ASSERT_TRUE (kirne::test::runLoopUntil ([this] { return ! entry.isVisible(); }));
    // Return over an untouched text ends like a cancel. Reading "1.00 kHz" back could otherwise
    // replace the parameter's value with the rounded one on show.
    EXPECT_EQ (entry.lastResult, 3);
    EXPECT_EQ (parses, 0);
    EXPECT_TRUE (commits.empty());
}

TEST_F (ValueEntryWindow, EmptyOrUnreadableTextIsRejected)
{
    for (const auto* keys : { "", "abc" })
    {
        entry.open (first, {}, "1", recording());
        // Deletes the selected opening text, which for the first case leaves the box empty when
        // Return comes.
        press (juce::KeyPress::deleteKey);
        type (keys);
        press (juce::KeyPress::returnKey);
        ASSERT_TRUE (kirne::test::runLoopUntil ([this] { return ! entry.isVisible(); })) << keys;
        EXPECT_EQ (entry.lastResult, 2) << keys;
    }

    EXPECT_TRUE (commits.empty());
}

TEST_F (ValueEntryWindow, AnOpeningFromACallbackStartsClean)
{
    auto session = recording();
    session.commit = [this] (double v)
    {
        commits.push_back (v);
        // Opens the entry again from inside its own close(), while the first opening is still
        // being committed. The session given here is a plain one, so its commit opens nothing
        // further.
        entry.open (second, {}, "2", recording());
        return true;
    };

    entry.open (first, {}, "1", std::move (session));
    type ("6");
    entry.close (true);
    // This is the first opening's result, although the second is already on screen.
    EXPECT_EQ (entry.lastResult, 1);
    EXPECT_TRUE (entry.isVisible());
    // The outer close() must not clear the session that the nested open() has just installed;
    // without it the 8 below could not be committed.
    ASSERT_TRUE (entry.current.commit);
    type ("8");
    entry.close (true);
    EXPECT_EQ (commits, (std::vector<double> { 6.0, 8.0 }));
    EXPECT_FALSE (entry.isVisible());
}
} // namespace
} // namespace dravik::ui
