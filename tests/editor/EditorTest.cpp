/*
 * Opens editors over a processor and checks what they take from disk and host state, what they
 * leave behind on closing, and how size, frame rate and preset changes pass between editor,
 * processor and renderer. Window width runs through many of the cases: it can come from the
 * processor or from window.size, and closing writes an accepted width to window.size and to the
 * settings file. Cases that compare openings replace proc or delete files in between, since either
 * would carry a width over. Where another thread or a timer is involved, the message loop runs
 * until a condition holds, and a fixed wait serves only to show that nothing happens.
 */
#include "EditorFixture.h"
#include "RecordingRenderer.h"
#include "Screenshot.h"
#include "HostileFiles.h"
#include "WindowSizing.h"

#include <string>
#include <thread>

namespace
{
using Editor = kirne::test::EditorFixture;

TEST_F (Editor, StartingWidthComesFromTheHostStateOrTheWindowFile)
{
    // How wide a window the screen holds depends on the machine, so an editor is asked first.
    // Closing it can leave a window.size behind, which is why the file is deleted before the first
    // case.
    const int fit = openEditor().fitMaxWidth();
    closeEditor();
    productFile ("window.size").deleteFile();
    struct Case
    {
        const char* file; // nullptr: none
        int expected;
    };
    // Text that gives no positive number falls back to 1000, while a positive number is clamped:
    // 700 rises to 750 and 3000 drops to what the screen holds. The spaces and line end around
    // 1234 must not matter.
    for (const auto& c : { Case { nullptr, 1000 }, Case { " 1234\n", std::min (1234, fit) }, Case { "letters", 1000 },
                           Case { "0", 1000 }, Case { "-5", 1000 }, Case { "3000", fit }, Case { "700", 750 } })
    {
        // A processor remembers the width of its last editor, so each case starts with a new one
        // that has only the file to go by.
        proc = std::make_unique<reso::ViziVidudodiv>();
        if (c.file != nullptr)
        {
            ASSERT_TRUE (productFile ("window.size").replaceWithText (c.file));
        }
        auto& e = openEditor();
        EXPECT_EQ (e.getWidth(), c.expected) << (c.file ? c.file : "none");
        EXPECT_EQ (e.getHeight(), reso::sizing::heightFor (c.expected));
        EXPECT_EQ (e.menu.currentScale, reso::sizing::scalePercent (c.expected));
        editor->setSize (1, 1); // closing below 750 leaves the file as it was
        closeEditor();
        productFile ("window.size").deleteFile();
    }

    // A restored size wins over the file, clamped the same way.
    for (const auto& [stored, expected] : { std::pair { 5000, std::min (2000, fit) }, std::pair { 300, 750 } })
    {
        proc = std::make_unique<reso::ViziVidudodiv>();
        // The width is put into a copy of the state and sent through the binary form a host
        // stores, so it enters by setStateInformation as it would when a project loads. 5000 must
        // come down to 2000 or less, and 300 must come up to 750.
        auto state = proc->apvts.copyState();
        state.setProperty ("uiW", stored, nullptr);
        juce::MemoryBlock block;
        proc->copyXmlToBinary (*state.createXml(), block);
        proc->setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_EQ (openEditor().getWidth(), expected) << stored;
        closeEditor();
    }
}

// A file the editor reads at open, made hostile: written text, or a special file.
struct HostileFile
{
    const char* label;
    std::string text;
    // When set, this creates the file and text is ignored; when null, text is written as it
    // stands.
    bool (*make) (const juce::File&) = nullptr;
};

// Removes whatever the case before left at the path, so that a FIFO or a link never stands in for
// the next file. Returns false when the file could not be made, and callers assert on that,
// because a missing file would give the default values too and the case would prove nothing.
bool makeHostile (const HostileFile& c, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    return c.make != nullptr ? c.make (file) : file.replaceWithData (c.text.data(), c.text.size());
}

TEST_F (Editor, OpensAndClosesOverHostileSettingsFiles)
{
    // Opens 100000 objects inside one another and closes none, so a parser that calls itself for
    // each level would go that deep before finding the text incomplete.
    std::string deepObjects;
    for (int i = 0; i < 100000; ++i)
        deepObjects += "{\"a\":";
    // The texts cover a wrong root type, deep nesting and numbers beyond the range of an int or a
    // double. The last three are files that must not simply be read to the end: a FIFO without a
    // writer blocks, /dev/zero has no end, and the sparse file is 1 GiB long.
    const HostileFile cases[] = {
        { "array root", "[]" },
        { "deep arrays", std::string (100000, '[') },
        { "deep objects", deepObjects },
        { "width out of range", "{\"uiWidth\": 1e10}" },
        { "huge integer", "{\"a\": 99999999999999999999}" },
        { "huge exponent", "1e9999999999" },
        { "FIFO", {}, kirne::test::makeFifo },
        { "link to /dev/zero", {}, kirne::test::makeLinkToZeros },
        { "1 GiB file", {}, [] (const juce::File& f) { return kirne::test::makeSparseHuge (f, "{\"showHints\":0}"); } },
    };
    const auto settings = productFile ("ui-settings.json");
    for (const auto& c : cases)
    {
        ASSERT_TRUE (makeHostile (c, settings)) << c.label;
        auto& e = openEditor();
        // These are the values used when the file gives none. The 1 GiB case carries showHints 0
        // in its text, so a true here also shows that its content was not taken.
        EXPECT_FALSE (e.settings.reduceMotion()) << c.label;
        EXPECT_TRUE (e.settings.showHints()) << c.label;
        // Both changes differ from the defaults, so the reload below can tell a newly written file
        // from one that could not be read.
        e.menu.onShowHints (false);
        e.setSize (1100, reso::sizing::heightFor (1100));
        closeEditor();

        // A separate settings object has only the disk to read from, so it sees what closing
        // stored and not what the editor held in memory.
        dravik::ui::DravikUiSettings stored;
        stored.file = settings;
        stored.reload();
        EXPECT_FALSE (stored.showHints()) << c.label;
        EXPECT_EQ (stored.uiWidth(), 1100) << c.label;
    }
}

TEST_F (Editor, HostileWindowFilesOpenAtTheDefaultWidth)
{
    const int expected = std::min (1000, openEditor().fitMaxWidth());
    closeEditor();
    // 4294968530 is 2^32 + 1234, so cutting it to 32 bits would give a believable width of 1234.
    // The 1 GiB file carries the same 1234, so in both cases a wrongly accepted value shows up as
    // a width other than the default.
    const HostileFile cases[] = {
        { "wraps to 1234 as an int", "4294968530" },
        { "FIFO", {}, kirne::test::makeFifo },
        { "link to /dev/zero", {}, kirne::test::makeLinkToZeros },
        { "1 GiB file", {}, [] (const juce::File& f) { return kirne::test::makeSparseHuge (f, "1234"); } },
    };
    const auto window = productFile ("window.size");
    for (const auto& c : cases)
    {
        // The case before left 1100 in its processor, and that would decide the width ahead of the
        // file.
        proc = std::make_unique<reso::ViziVidudodiv>();
        ASSERT_TRUE (makeHostile (c, window)) << c.label;
        EXPECT_EQ (openEditor().getWidth(), expected) << c.label;
        editor->setSize (1100, reso::sizing::heightFor (1100));
        closeEditor();
        // This can read 1100 only if closing put an ordinary file where the FIFO or the link was.
        EXPECT_EQ (window.loadFileAsString(), "1100") << c.label;
    }
}

TEST_F (Editor, ASecondEditorOpensAtTheFirstOnesLastWidth)
{
    openEditor().setSize (1100, reso::sizing::heightFor (1100));
    EXPECT_EQ (proc->uiW.load(), 1100);
    closeEditor();
    // With the file gone, the second editor has to take its width from what proc kept in uiW.
    productFile ("window.size").deleteFile();
    EXPECT_EQ (openEditor().getWidth(), 1100);
}

TEST_F (Editor, ClosingRemembersOnlyWidthsInRange)
{
    // The two widths just outside 750 to 2000 come first, while no file exists, so finding one
    // afterwards would mean that they were written. 1999 comes last because it does create the
    // file.
    for (int width : { 749, 2001, 1999 })
    {
        openEditor().setSize (width, reso::sizing::heightFor (width));
        closeEditor();
        const auto file = productFile ("window.size");
        if (width == 1999)
        {
            // The loop runs until the text appears, so the write need not be complete when
            // closeEditor returns.
            EXPECT_TRUE (kirne::test::runLoopUntil ([&file] { return file.loadFileAsString() == "1999"; }));
            EXPECT_EQ ((int) juce::JSON::parse (productFile ("ui-settings.json")).getProperty ("uiWidth", 0), 1999);
        }
        else
        {
            pump (20); // a fixed time: it shows that nothing is written
            EXPECT_FALSE (file.exists()) << width;
        }
    }
}

TEST_F (Editor, AZeroSizeLayoutChangesNothing)
{
    auto& e = openEditor();
    const auto transform = e.content->getTransform();
    // The canvas scale is width / 1000, so laying out at width 0 would give a transform that
    // cannot be inverted. The editor has to skip such a layout and keep the last size and
    // transform.
    e.setSize (0, 0);
    EXPECT_EQ (proc->uiW.load(), 1000);
    EXPECT_EQ (proc->uiH.load(), 560);
    EXPECT_TRUE (e.content->getTransform().isIdentity() == transform.isIdentity());
    EXPECT_FALSE (e.content->getTransform().isSingularity());

    // 1280 * 0.56 is 716.8, which rounds to 717. The scale comes from the width alone: 717 / 560
    // would give about 1.2804 and fail the check for 1.28.
    e.setSize (1280, 717);
    EXPECT_FLOAT_EQ (e.content->getTransform().mat00, 1.28f);
    EXPECT_EQ (proc->uiW.load(), 1280);
    EXPECT_EQ (proc->uiH.load(), 717);
}

TEST_F (Editor, OpenEditorCountsRiseAndFall)
{
    // openEditors is shared by all editors in the process, so it is compared with its starting
    // value, while proc counts only its own. The editors are made directly because two must be
    // open at once.
    const int before = reso::RureRuvodu::openEditors.load();
    auto first = std::make_unique<reso::RureRuvodu> (*proc);
    auto second = std::make_unique<reso::RureRuvodu> (*proc);
    EXPECT_EQ (reso::RureRuvodu::openEditors.load(), before + 2);
    EXPECT_EQ (proc->openEditorCount.load(), 2);
    first.reset();
    EXPECT_EQ (reso::RureRuvodu::openEditors.load(), before + 1);
    EXPECT_EQ (proc->openEditorCount.load(), 1);
    second.reset();
    EXPECT_EQ (reso::RureRuvodu::openEditors.load(), before);
    EXPECT_EQ (proc->openEditorCount.load(), 0);
}

TEST_F (Editor, ProductInfoAndLicencesLink)
{
    const auto info = openEditor().productInfo();
    EXPECT_EQ (info.name, "KIRNE");
    EXPECT_EQ (info.tagline, "Resonance suppressor");
    EXPECT_EQ (info.accent, juce::Colour (0xFFFFBE26));
    EXPECT_EQ (info.version, "1.0.3");
    EXPECT_TRUE (info.build.isEmpty());
    EXPECT_EQ (info.format, juce::AudioProcessor::getWrapperTypeDescription (proc->wrapperType));
    EXPECT_EQ (info.formats, juce::String (juce::CharPointer_UTF8 ("VST3 \xc2\xb7 AU")));
    EXPECT_EQ (info.links.productPage, info.links.home + "/products/kirne");
    EXPECT_EQ (info.links.notesPage, info.links.productPage);

    const auto bundle = home.path().getChildFile ("KIRNE.vst3/Contents");
    const auto binary = bundle.getChildFile ("x86_64-linux/KIRNE.so");
    ASSERT_TRUE (binary.create());
    // The licences folder is found from the binary's place in the bundle: from
    // Contents/x86_64-linux up to Contents, then down to Resources/Licenses. Until that folder
    // exists the link given as second argument comes back unchanged.
    EXPECT_EQ (reso::RureRuvodu::licencesLink (binary, "https://home"), "https://home");
    const auto licences = bundle.getChildFile ("Resources/Licenses");
    ASSERT_TRUE (licences.createDirectory());
    EXPECT_EQ (reso::RureRuvodu::licencesLink (binary, "https://home"), juce::URL (licences).toString (false));
}

TEST_F (Editor, CanvasLeavesTheWellToTheOpenGLRendererAndPaintsItForSoftware)
{
    auto& e = openEditor();
    ASSERT_NE (e.view, nullptr);
    // Which renderer an editor gets depends on the machine, so the expectations follow the one in
    // use. With OpenGL the canvas leaves a hole and must not claim to be opaque, because it does
    // not fill its whole area.
    const bool gl = e.view->renderer != nullptr && ! e.view->renderer->paintsInWell();
    EXPECT_EQ (e.content->hole, gl);
    EXPECT_EQ (e.content->isOpaque(), ! gl);
    if (gl)
    {
        // At scale 1 the well spans x 12 to 712 and y 48 to 548, so (300, 300) lies inside it and
        // must be clear, while (5, 300) lies on the canvas to its left and must be painted.
        const auto holed = e.content->createComponentSnapshot ({ 0, 0, 1000, 560 }, false);
        EXPECT_EQ (holed.getPixelAt (300, 300).getAlpha(), 0);
        EXPECT_EQ (holed.getPixelAt (5, 300).getARGB(), 0xFF16171Au);
    }

    // Asks for the software renderer whatever the machine offers; the tick then lets the editor
    // bring the canvas into line before it is checked.
    e.view->chooseRenderer (true);
    e.tickUi();
    EXPECT_TRUE (e.content->isOpaque());
    EXPECT_FALSE (e.content->hole);
    const auto image = e.createComponentSnapshot (e.getLocalBounds());
    EXPECT_EQ (image.getPixelAt (5, 300).getARGB(), 0xFF16171Au);
    EXPECT_EQ (image.getPixelAt (300, 300).getAlpha(), 255);
}

// The canvas is scaled by width / 1000: at fractional scales the well must reach
// the renderer unrounded, or the OpenGL picture sits off the painted texts.
TEST_F (Editor, TheWellReachesTheRendererAsTheExactScaledRectangle)
{
    auto& e = openEditor();
    auto recording = std::make_unique<kirne::test::RecordingRenderer>();
    // The view owns the renderer after the move, so this reference holds only as long as the view
    // keeps it.
    auto& r = *recording;
    e.view->renderer = std::move (recording);

    // The editor opens at 1000, and setting a size it already has lays nothing out, so 1280 has to
    // come first. 1111 gives edges that are not whole pixels, such as 12 * 1.111 = 13.332.
    for (const int width : { 1280, 1000, 1111, 750 })
    {
        // Cleared so that the last entry belongs to this resize and a size that sends no well is
        // noticed.
        r.wells.clear();
        e.setSize (width, reso::sizing::heightFor (width));
        ASSERT_FALSE (r.wells.empty()) << width;
        const auto well = r.wells.back();
        const double s = width / 1000.0;
        EXPECT_NEAR (well.getX(), 12.0 * s, 1e-3) << width;
        EXPECT_NEAR (well.getY(), 48.0 * s, 1e-3) << width;
        EXPECT_NEAR (well.getWidth(), 700.0 * s, 1e-3) << width;
        EXPECT_NEAR (well.getHeight(), 500.0 * s, 1e-3) << width;
    }
    // At 0.75 the four values come out whole, so they can be compared exactly.
    EXPECT_EQ (r.wells.back(), juce::Rectangle<float> (9.0f, 36.0f, 525.0f, 375.0f));
}

TEST_F (Editor, FrameRateCapFollowsOpenEditorsOnTheNextTick)
{
    auto& e = openEditor();
    // The test writes the shared count directly instead of opening nine editors, so the true value
    // must go back before this editor closes and lowers it.
    const int own = reso::RureRuvodu::openEditors.load();
    // The pairs sit on both sides of the steps, 2 against 3 and 8 against 9; the last one shows
    // that the cap goes back to 0 when editors close.
    for (const auto& [open, cap] : { std::pair { 2, 0 }, std::pair { 3, 40 }, std::pair { 8, 30 }, std::pair { 9, 20 },
                                     std::pair { 1, 0 } })
    {
        reso::RureRuvodu::openEditors.store (open);
        e.tickUi();
        EXPECT_EQ (e.view->fpsCap, cap) << open;
    }
    reso::RureRuvodu::openEditors.store (own);
}

TEST_F (Editor, StateRestoredOnAnotherThreadRefreshesTheStripOnTheMessageThread)
{
    auto& e = openEditor();
    proc->loadPreset (proc->presetBank.indexOf ("VOCALS", "SIBILANT SOFT"));
    juce::MemoryBlock block;
    proc->getStateInformation (block);
    // Clearing the names brings the strip to INIT, so the restored preset shows up as a visible
    // change.
    proc->presetFolder = {};
    proc->presetName = {};
    e.refreshStrip();
    EXPECT_EQ (e.strip->model.presetName, "INIT");

    std::thread host ([&] { proc->setStateInformation (block.getData(), (int) block.getSize()); });
    host.join();
    // The host thread has finished but the message loop has not run since, so a changed strip here
    // would mean that it was updated from the wrong thread.
    EXPECT_EQ (e.strip->model.presetName, "INIT");
    EXPECT_TRUE (kirne::test::runLoopUntil ([&e] { return e.strip->model.presetName != "INIT"; }));
    EXPECT_EQ (e.strip->model.folder, "VOCALS");
    EXPECT_EQ (e.strip->model.presetName, "SIBILANT SOFT");

    // A notice queued when the editor closes before it arrives does nothing.
    std::thread late ([&] { proc->setStateInformation (block.getData(), (int) block.getSize()); });
    late.join();
    closeEditor();
    pump (50); // a fixed time: the notice arrives and does nothing
}

TEST_F (Editor, ClosingWithWorkPendingIsSafe)
{
    auto& e = openEditor();
    e.browser->setVisible (true);
    e.browser->open();
    e.browser->say ("DEFAULT SET");
    juce::MemoryBlock block;
    proc->getStateInformation (block);
    std::thread host ([&] { proc->setStateInformation (block.getData(), (int) block.getSize()); });
    // Joining first makes sure that the restore is over and its notice queued, and no loop runs
    // before the editor closes.
    host.join();
    e.setSize (1200, reso::sizing::heightFor (1200));
    closeEditor();
    // Timers run in the order they fall due: one set now, as long as the status
    // message's, fires after it, so every callback left behind has run.
    auto past = std::make_shared<bool> (false);
    // The flag is shared with the callback because that may still fire after a failed wait has
    // ended the test.
    juce::Timer::callAfterDelay (reso::ui::BrowserPanel::statusMs, [past] { *past = true; });
    ASSERT_TRUE (kirne::test::runLoopUntil ([&past] { return *past; }));
    EXPECT_EQ (productFile ("window.size").loadFileAsString(), "1200");
}
} // namespace
