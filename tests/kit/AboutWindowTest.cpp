/*
 * Drives an about window without putting it on screen and checks its link layout, hit testing,
 * closing and painting. AboutCard holds one visible window with a hand-placed card and feeds
 * made-up events straight into its mouse and key handlers. What gets opened is read back from the
 * inherited files and urls lists, and closings are counted in closed. AboutRows adds painting into
 * images, where a value row is compared with the same row drawn afresh by the test.
 */
#include "DravikAboutWindow.h"
#include "Fonts.h"
#include "MakerSite.h"
#include "PixelChecks.h"
#include "RecordingOpener.h"

namespace dravik::ui
{
namespace
{
// The build number and the home and privacy links keep their defaults, so tests read those links
// back from about.info. The format text holds a non-ASCII middle dot, which is why it goes through
// fromUTF8.
DravikProductInfo kirne()
{
    DravikProductInfo info;
    info.name = "Kirne";
    info.tagline = "Resonance suppressor";
    info.accent = juce::Colour (0xFFFFBE26u);
    info.version = "1.0.3";
    info.formats = juce::String::fromUTF8 ("VST3 \xc2\xb7 AU");
    info.links.licences = "/opt/kirne/Licenses";
    return info;
}

class AboutCard : public RecordingOpener
{
protected:
    AboutCard()
    {
        about.setBounds (0, 0, 800, 600);
        // Placed by hand, since a new window has an empty card. The position centres a 440 by 268
        // card, the size render() uses: (800 - 440) / 2 = 180 and (600 - 268) / 2 = 166.
        about.card = { 180, 166, DravikAboutWindow::cardWidth, DravikAboutWindow::cardHeight };
        about.onClosed = [this] { ++closed; };
        about.setVisible (true);
    }

    // The press position and time equal the current ones, with one click and no drag, so the event
    // reads as a plain click or hover at that point. Positions are in window coordinates.
    juce::MouseEvent event (juce::Point<float> at)
    {
        const auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        return { source, at, {}, 0, 0, 0, 0, 0, &about, &about, now, at, now, 1, false };
    }

    // Sends only the release, so the window has to act on mouseUp without having seen a press.
    void click (juce::Point<float> at) { about.mouseUp (event (at)); }

    // Turns card coordinates, which links() uses, into window coordinates: (395, 48) on the card
    // becomes (575, 214).
    juce::Point<float> onCard (float x, float y) const { return about.card.getPosition() + juce::Point<float> (x, y); }

    DravikAboutWindow about { kirne() };
    int closed = 0;
};

TEST_F (AboutCard, StartsHiddenAndWantsFocus)
{
    DravikAboutWindow fresh { kirne() };
    EXPECT_FALSE (fresh.isVisible());
    EXPECT_TRUE (fresh.getWantsKeyboardFocus());
    EXPECT_EQ (fresh.updateStatus, "Up to date");
    EXPECT_TRUE (fresh.card.isEmpty());
}

// Each label is measured with a trailing space, and the icon starts 1.5 pixels before that width
// ends. The next cell begins 22 pixels after it. The rectangles are compared exactly, so x is
// summed in floats cell by cell, as any other order could round differently.
TEST_F (AboutCard, LinkCellsAreMeasuredInTheLinkFont)
{
    const auto cells = about.links();
    ASSERT_EQ (cells.size(), 3u);

    const juce::String labels[] { juce::URL (family::siteAddress()).getDomain(), "Privacy", "Third-party licenses" };
    const juce::String targets[] { about.info.links.home, about.info.links.privacy, "/opt/kirne/Licenses" };
    EXPECT_FALSE (labels[0].isEmpty());
    EXPECT_FALSE (labels[0].contains ("/"));

    const auto font = font::figma (0, 10.0f, 0.0f);
    auto x = 29.0f;

    for (size_t i = 0; i < cells.size(); ++i)
    {
        const auto w = font.getStringWidthFloat (labels[i] + " ");
        EXPECT_EQ (cells[i].label, labels[i]);
        EXPECT_EQ (cells[i].target, targets[i]);
        EXPECT_EQ (cells[i].text, juce::Rectangle<float> (x, 206.0f, w, 13.0f)) << i;
        EXPECT_EQ (cells[i].icon, juce::Rectangle<float> (x + w - 1.5f, 208.0f, 9.0f, 9.0f)) << i;
        x += w + 22.0f;
    }
}

TEST_F (AboutCard, TargetsAreHitWithinTwoPixelsOfLabelAndIcon)
{
    const auto cells = about.links();
    const auto& privacy = cells[1];
    // An icon ends 7.5 pixels past its label's width (9 - 1.5) and the next label starts at 22, so
    // the gap is 14.5 wide. Its middle is 7.25 from either side, well beyond the two-pixel margin.
    const auto gapMiddle = (cells[0].icon.getRight() + cells[1].text.getX()) / 2.0f;

    // The point below the icon shows that the target is one box around label and icon, grown by
    // two. The icon alone would end at 217 + 2 = 219, while the label's bottom gives 219 + 2 =
    // 221, which still covers 220.9. The case without the offset lands at y = 212 - 166 = 46 on
    // the card, far above the links.
    const struct
    {
        const char* name;
        juce::Point<float> p;
        juce::String target;
    } cases[] {
        { "label", onCard (privacy.text.getX() + 5.0f, 212.0f), privacy.target },
        { "icon", onCard (privacy.icon.getCentreX(), privacy.icon.getCentreY()), privacy.target },
        { "left margin", onCard (privacy.text.getX() - 1.9f, 212.0f), privacy.target },
        { "beyond the margin", onCard (privacy.text.getX() - 2.1f, 212.0f), {} },
        { "below the icon", onCard (privacy.icon.getCentreX(), 220.9f), privacy.target },
        { "gap", onCard (gapMiddle, 212.0f), {} },
        { "card coordinates without the offset", { privacy.text.getX() + 5.0f, 212.0f }, {} },
        { "last link", onCard (cells[2].text.getCentreX(), 212.0f), "/opt/kirne/Licenses" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (about.targetAt (c.p), c.target) << c.name;
}

TEST_F (AboutCard, PointsAtLinksAndTheCloseBox)
{
    const auto cells = about.links();
    // The last point lies outside the card, where a click would close the window, yet it gets no
    // hand.
    const struct
    {
        juce::Point<float> p;
        bool hand;
    } cases[] {
        { onCard (cells[0].text.getCentreX(), 212), true },
        { onCard (cells[2].icon.getCentreX(), 212), true },
        { onCard (407, 36), true },
        { onCard (220, 150), false },
        { { 20, 20 }, false },
    };

    for (const auto& c : cases)
    {
        about.mouseMove (event (c.p));
        EXPECT_EQ (about.getMouseCursor() == juce::MouseCursor::PointingHandCursor, c.hand) << c.p.toString();
    }
}

TEST_F (AboutCard, AClickOutsideClosesOnce)
{
    click ({ 20, 20 });
    EXPECT_FALSE (about.isVisible());
    EXPECT_EQ (closed, 1);

    // The window is already hidden, so this click must not run onClosed again.
    click ({ 20, 20 });
    EXPECT_EQ (closed, 1);
    EXPECT_TRUE (files.isEmpty() && urls.isEmpty());
}

TEST_F (AboutCard, TheCloseBoxCloses)
{
    // Another point of the close box, 12 pixels left of and 12 below the one used for the cursor.
    click (onCard (395, 48));
    EXPECT_FALSE (about.isVisible());
    EXPECT_EQ (closed, 1);
}

TEST_F (AboutCard, ALinkOpensItsTargetAndTheCardStays)
{
    const auto cells = about.links();
    click (onCard (cells[1].text.getCentreX(), 212));
    click (onCard (cells[2].icon.getCentreX(), 212));
    click (onCard ((cells[0].icon.getRight() + cells[1].text.getX()) / 2.0f, 212)); // the gap
    click (onCard (220, 150));                                                        // the information panel

    // Comparing the whole lists also proves that the gap and the panel opened nothing. The privacy
    // target goes out as a URL and the licence path as a file.
    EXPECT_EQ (urls, juce::StringArray { about.info.links.privacy });
    EXPECT_EQ (files, juce::StringArray { "/opt/kirne/Licenses" });
    EXPECT_TRUE (about.isVisible());
    EXPECT_EQ (closed, 0);
}

TEST_F (AboutCard, EscapeClosesAVisibleCardAndIsAlwaysTaken)
{
    EXPECT_FALSE (about.keyPressed (juce::KeyPress ('a')));
    EXPECT_TRUE (about.isVisible());

    EXPECT_TRUE (about.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (about.isVisible());
    EXPECT_EQ (closed, 1);

    // Escape is still reported as handled when the window is hidden, but the callback does not run
    // a second time.
    EXPECT_TRUE (about.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (closed, 1);
}

// Assigning nullptr replaces the callable while its own call is still running. The count is raised
// first, so the lambda uses no capture after the assignment.
TEST_F (AboutCard, ACallbackMayReplaceItselfWhileClosing)
{
    about.onClosed = [this]
    {
        ++closed;
        about.onClosed = nullptr;
    };
    about.close();
    EXPECT_EQ (closed, 1);
}

class AboutRows : public AboutCard
{
protected:
    // Paints at the origin without a shadow into a cleared image of the card's size, so image and
    // card coordinates agree.
    static juce::Image render (const DravikAboutWindow& window)
    {
        juce::Image image (juce::Image::ARGB, 440, 268, true);
        juce::Graphics g (image);
        window.paintWindow (g, {}, false);
        return image;
    }

    // The card with one value row cleared to the panel and written afresh with the expected text.
    static juce::Image expected (const juce::Image& card, int row, const juce::String& text)
    {
        auto copy = card.createCopy();
        juce::Graphics g (copy);
        // Rows are 20 pixels apart, so row 1 covers y 126 to 139.
        const juce::Rectangle<float> box { 162.0f, 106.0f + 20.0f * (float) row, 234.0f, 13.0f };
        // The sample point is 6 pixels above the first row's box, so it yields the panel's colour
        // and not a text pixel.
        g.setColour (card.getPixelAt (300, 100));
        g.fillRect (box);
        g.setColour (juce::Colour (0xFFECECEEu));
        g.setFont (font::figma (0, 10.0f, 0.0f));
        g.drawText (text, box, juce::Justification::centredLeft, true);
        return copy;
    }

    // Everything outside the row is copied from the card itself, so only the row's box is
    // compared. A result of 0 means the pixels match exactly.
    static int rowDifference (const juce::Image& card, int row, const juce::String& text)
    {
        return largestDifference (card, expected (card, row, text), { 162, 106 + 20 * row, 234, 13 });
    }
};

TEST_F (AboutRows, VersionAndFormatRowsReadAsWritten)
{
    const auto dot = juce::String::fromUTF8 (" \xc2\xb7 ");

    auto card = render (about);
    EXPECT_EQ (rowDifference (card, 0, "1.0.3"), 0);
    EXPECT_EQ (rowDifference (card, 1, "VST3" + dot + "AU" + dot + "Intel"), 0);
    EXPECT_EQ (rowDifference (card, 2, "Up to date"), 0);
    // A wrong text has to give a difference, otherwise the zeros above would prove nothing.
    EXPECT_GT (rowDifference (card, 1, "Intel"), 0);

    // The same window is changed and painted again, so the rows must follow the current info. With
    // no formats, Intel stands alone without a leading dot.
    about.info.build = "42";
    about.info.formats = {};
    about.updateStatus = "Update available";
    card = render (about);
    EXPECT_EQ (rowDifference (card, 0, "1.0.3 (build 42)"), 0);
    EXPECT_EQ (rowDifference (card, 1, "Intel"), 0);
    EXPECT_EQ (rowDifference (card, 2, "Update available"), 0);
}

TEST_F (AboutRows, PlateAndShadow)
{
    const auto draw = [&] (bool shadow)
    {
        // The card sits at (80, 40), which leaves 80 pixels free on the left and right and 132
        // below (440 - 40 - 268) for the shadow to show in.
        juce::Image image (juce::Image::ARGB, 600, 440, true);
        juce::Graphics g (image);
        about.paintWindow (g, { 80, 40 }, shadow);
        return image;
    };

    // The plate has the same colour either way. The points 20 pixels below and 10 pixels left of
    // it are painted only when the shadow is on.
    for (const auto shadow : { false, true })
    {
        const auto image = draw (shadow);
        EXPECT_TRUE (closeTo (image.getPixelAt (80 + 220, 40 + 255), juce::Colour (0xFF17181Bu))) << shadow;
        EXPECT_TRUE (closeTo (image.getPixelAt (80 + 5, 40 + 150), juce::Colour (0xFF17181Bu))) << shadow;
        EXPECT_EQ (image.getPixelAt (80 + 220, 40 + 268 + 20).getAlpha() > 0, shadow);
        EXPECT_EQ (image.getPixelAt (80 - 10, 40 + 150).getAlpha() > 0, shadow);
    }

    EXPECT_EQ (draw (false).getPixelAt (80, 40).getAlpha(), 0); // rounded corner
}
} // namespace
} // namespace dravik::ui
