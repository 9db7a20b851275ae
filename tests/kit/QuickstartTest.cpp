/*
 * Checks the quickstart panel: when it opens, where its card and buttons land, which callbacks it
 * sends and what it paints. The panel covers the whole area it is given, while the card is a
 * smaller rectangle inside it that holds the text and both buttons. The fixture turns the
 * callbacks into one list of words, so their order can be compared. The pixel tests build on the
 * same fixture, adding a look and feel and an already open panel, and judge painting from
 * snapshots.
 */
#include "DravikLookAndFeel.h"
#include "DravikQuickstart.h"
#include "PixelChecks.h"
#include "RunLoopUntil.h"

#include <gtest/gtest.h>

namespace dravik::ui
{
namespace
{
const juce::Colour productAccent { 0xFFFFBE26u };

class Quickstart : public ::testing::Test
{
protected:
    Quickstart()
    {
        // Notes the visibility at the moment of the call, which tells whether the panel was on
        // screen or already hidden when it reported being seen.
        quickstart.onSeen = [this] { calls.add ("seen " + juce::String (quickstart.isVisible() ? "shown" : "hidden")); };
        quickstart.onStart = [this] { calls.add ("start"); };
        quickstart.onSkip = [this] { calls.add ("skip"); };
    }

    DravikQuickstart quickstart { "Kirne", productAccent };
    juce::StringArray calls;
};

TEST_F (Quickstart, StartsHiddenWithAPrimaryStart)
{
    EXPECT_FALSE (quickstart.isVisible());
    EXPECT_FALSE (quickstart.getWantsKeyboardFocus());
    EXPECT_EQ (quickstart.name, "KIRNE");
    EXPECT_EQ (quickstart.startButton.getButtonText(), "START");
    EXPECT_EQ (quickstart.skipButton.getButtonText(), "SKIP");
    EXPECT_TRUE ((bool) quickstart.startButton.getProperties()["dravikPrimary"]);
    EXPECT_FALSE ((bool) quickstart.skipButton.getProperties()["dravikPrimary"]);
    EXPECT_EQ (quickstart.startButton.getParentComponent(), &quickstart);
    EXPECT_TRUE (quickstart.startButton.isVisible() && quickstart.skipButton.isVisible());
}

TEST_F (Quickstart, FirstRunOpensOnceUnlessSeen)
{
    // The first argument says whether the panel was seen before: if true, the call returns false,
    // shows nothing and reports nothing.
    EXPECT_FALSE (quickstart.openIfFirstRun (true, { 0, 0, 1000, 600 }));
    EXPECT_FALSE (quickstart.isVisible());
    EXPECT_TRUE (calls.isEmpty());

    EXPECT_TRUE (quickstart.openIfFirstRun (false, { 0, 0, 1000, 600 }));
    EXPECT_TRUE (quickstart.isVisible());
    EXPECT_EQ (calls, juce::StringArray { "seen shown" });
    EXPECT_EQ (quickstart.card, juce::Rectangle<int> (240, 180, 520, 240));
}

TEST_F (Quickstart, StartAndSkipHideThenReportSeenThenTheirOwnCallback)
{
    for (auto* button : { &quickstart.startButton, &quickstart.skipButton })
    {
        calls.clear();
        // Calling open() directly adds nothing to the log, unlike openIfFirstRun, so both expected
        // entries come from the click.
        quickstart.open ({ 0, 0, 1000, 600 }, std::nullopt);
        button->triggerClick();
        // A click triggered in code arrives through the message loop.
        EXPECT_TRUE (kirne::test::runLoopUntil ([this] { return calls.size() >= 2; }));

        EXPECT_FALSE (quickstart.isVisible());
        EXPECT_EQ (calls, (juce::StringArray { "seen hidden", button == &quickstart.startButton ? "start" : "skip" }));
    }
}

TEST_F (Quickstart, OpenPlacesTheCardAndItsButtons)
{
    // Without a point the card is centred: (1000 - 520) / 2 = 240 and (600 - 240) / 2 = 180. An
    // area smaller than the card gives negative positions, such as (300 - 520) / 2 = -110, and the
    // card keeps its full size. A given point becomes the card's top left corner.
    const struct
    {
        juce::Rectangle<int> area;
        std::optional<juce::Point<int>> at;
        juce::Rectangle<int> card;
    } cases[] {
        { { 0, 0, 1000, 600 }, std::nullopt, { 240, 180, 520, 240 } },
        { { 30, 40, 1001, 601 }, std::nullopt, { 240, 180, 520, 240 } }, // halves toward zero, in local coordinates
        { { 0, 0, 300, 200 }, std::nullopt, { -110, -20, 520, 240 } },
        { { 0, 0, 301, 201 }, std::nullopt, { -109, -19, 520, 240 } }, // -109.5 and -19.5 rounded toward zero
        { { 0, 0, 1000, 600 }, juce::Point<int> (12, 34), { 12, 34, 520, 240 } },
    };

    for (const auto& c : cases)
    {
        quickstart.open (c.area, c.at);
        EXPECT_EQ (quickstart.getBounds(), c.area);
        EXPECT_EQ (quickstart.card, c.card);
        // START ends 20 from the card's right edge (404 + 96 = 500 of 520) and 16 from its bottom
        // (194 + 30 = 224 of 240). SKIP ends at 396, which leaves a gap of 8 before START.
        EXPECT_EQ (quickstart.startButton.getBounds(), c.card.withTrimmedLeft (404).withTrimmedTop (194).withSize (96, 30));
        EXPECT_EQ (quickstart.skipButton.getBounds(), c.card.withTrimmedLeft (300).withTrimmedTop (194).withSize (96, 30));
        EXPECT_TRUE (quickstart.isVisible());
    }
}

TEST_F (Quickstart, ResizedFollowsTheCard)
{
    quickstart.open ({ 0, 0, 1000, 600 }, std::nullopt);
    const auto start = quickstart.startButton.getBounds();
    const auto skip = quickstart.skipButton.getBounds();
    quickstart.resized();
    EXPECT_EQ (quickstart.startButton.getBounds(), start);
    EXPECT_EQ (quickstart.skipButton.getBounds(), skip);

    // The inner area is the card less 20 on the left and right and 16 at the top and bottom. In
    // the first case it spans x 30 to 190 and y 36 to 84, so START begins at 190 - 96 = 94.
    const struct
    {
        juce::Rectangle<int> card, start, skip;
    } cases[] {
        // inner 160 × 48: START 96, gap 8, SKIP the 56 left
        { { 10, 20, 200, 80 }, { 94, 54, 96, 30 }, { 30, 54, 56, 30 } },
        // inner 100 × 18: buttons as high as the inner area
        { { 0, 0, 140, 50 }, { 24, 16, 96, 18 }, { 20, 16, 0, 18 } },
        // inner 60 × 0: START takes it all, no room for the gap
        { { 0, 0, 100, 20 }, { 20, 16, 60, 0 }, { 20, 16, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        // Set directly, because resized() places the buttons from the card and not from the
        // panel's own bounds.
        quickstart.card = c.card;
        quickstart.resized();
        EXPECT_EQ (quickstart.startButton.getBounds(), c.start) << c.card.toString();
        EXPECT_EQ (quickstart.skipButton.getBounds(), c.skip) << c.card.toString();
    }
}

TEST_F (Quickstart, OnlyTheCardTakesClicks)
{
    juce::Component editor, below;
    editor.setBounds (0, 0, 1000, 600);
    editor.setVisible (true);
    below.setBounds (editor.getLocalBounds());
    editor.addAndMakeVisible (below);
    // Added last, so the panel lies above the other child and would take its clicks if it answered
    // for its whole bounds. It is added hidden, and open() shows it.
    editor.addChildComponent (quickstart);
    quickstart.open (editor.getLocalBounds(), std::nullopt);

    EXPECT_EQ (editor.getComponentAt (100, 100), &below);
    // Inside the card, which spans y 180 to 420, but above the buttons, which start at 374.
    EXPECT_EQ (editor.getComponentAt (500, 250), &quickstart);
    EXPECT_EQ (editor.getComponentAt (quickstart.startButton.getBounds().getCentre()), &quickstart.startButton);
    // The panel belongs to the fixture and outlives the local editor, so it is detached first.
    editor.removeChildComponent (&quickstart);
}

class QuickstartPixels : public Quickstart
{
protected:
    QuickstartPixels()
    {
        look.setAccent (productAccent);
        quickstart.setLookAndFeel (&look);
        quickstart.open ({ 0, 0, 560, 280 }, std::nullopt);
    }

    // The look is a member of this class and is destroyed before the panel in the base class, so
    // the panel must let go of it here.
    ~QuickstartPixels() override { quickstart.setLookAndFeel (nullptr); }

    juce::Image snapshot() { return quickstart.createComponentSnapshot (quickstart.getLocalBounds(), true, 1.0f); }

    // The lowest row below the title where anything but the plate shows, left of the buttons.
    int lowestBodyRow()
    {
        const auto image = snapshot();
        const auto& card = quickstart.card;
        auto lowest = -1;

        // Rows run downwards, so the last match is the lowest, and -1 means that no text was
        // found. The columns stop at 290 because SKIP starts at 300 from the card's left edge.
        for (int y = card.getY() + 70; y < card.getBottom() - 2; ++y)
            for (int x = card.getX() + 20; x < card.getX() + 290; ++x)
                if (! closeTo (image.getPixelAt (x, y), ground::specV1.panelHigh))
                    lowest = y;

        return lowest;
    }

    static juce::String lines (int count)
    {
        juce::StringArray text;

        for (int i = 1; i <= count; ++i)
            text.add ("Line " + juce::String (i) + " of the guidance");

        return text.joinIntoString ("\n");
    }

    DravikLookAndFeel look;
};

TEST_F (QuickstartPixels, PlateAndButtons)
{
    const auto image = snapshot();
    const auto& card = quickstart.card;
    const auto start = quickstart.startButton.getBounds();
    const auto skip = quickstart.skipButton.getBounds();

    // Samples the plate, its left edge and a spot near a lower corner of each button, away from
    // the middle where a label would disturb the colour.
    EXPECT_TRUE (closeTo (image.getPixelAt (card.getX() + 8, card.getY() + 120), ground::specV1.panelHigh));
    EXPECT_TRUE (closeTo (image.getPixelAt (card.getX(), card.getY() + 120), ground::specV1.line));
    EXPECT_TRUE (closeTo (image.getPixelAt (start.getX() + 4, start.getBottom() - 4), productAccent));
    EXPECT_TRUE (closeTo (image.getPixelAt (skip.getX() + 4, skip.getBottom() - 4), ground::specV1.raised));
}

TEST_F (QuickstartPixels, TheBodyStopsAfterSixLines)
{
    quickstart.body = lines (5);
    const auto five = lowestBodyRow();
    quickstart.body = lines (6);
    const auto six = lowestBodyRow();
    quickstart.body = lines (8);
    const auto eight = lowestBodyRow();

    // A sixth line must reach more than 8 pixels lower than the fifth, while lines seven and eight
    // must not move the lowest painted row at all.
    EXPECT_GT (six, five + 8);
    EXPECT_EQ (eight, six);
}
} // namespace
} // namespace dravik::ui
