#include "HostXErrors.h"
#include "HostedEditor.h"
#include "PluginSession.h"
#include "RunLoopUntil.h"
#include "ScopedEnvironment.h"
#include "TempHome.h"
#include "WindowSizing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using kirne::host::PluginSession;
using reso::sizing::heightFor;

// The size the framework's VST3 wrapper gives the host for a logical size at a
// scale: the smallest whole-pixel size that holds it.
juce::String hostSizeFor (int width, float scale)
{
    return juce::String ((int) std::ceil ((float) width * scale)) + " x "
           + juce::String ((int) std::ceil ((float) heightFor (width) * scale));
}

juce::String sizeOf (const juce::Component& c)
{
    return juce::String (c.getWidth()) + " x " + juce::String (c.getHeight());
}

// Counts the sizes the hosted editor takes, from the host's side.
struct ResizeCount : juce::ComponentListener
{
    void componentMovedOrResized (juce::Component&, bool, bool wasResized) override { resizes += wasResized ? 1 : 0; }
    int resizes = 0;
};

// Runs the message queue until everything posted so far has been delivered, twice:
// a call delivered in the first round may post more.
bool drainMessages()
{
    for (int round = 0; round < 2; ++round)
    {
        auto reached = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([reached] { *reached = true; });
        if (! kirne::test::runLoopUntil ([&reached] { return *reached; }))
            return false;
    }
    return true;
}

juce::String describe (const std::vector<float>& scales)
{
    juce::String text ("1");
    for (float s : scales)
        text << " -> " << s;
    return text;
}

// The built VST3's editor in a host window through the framework's own hosting,
// the host's scale factor changed as a desktop's scale setting does. Each case
// opens a new instance at its width from the stored window width.
class VstHostScale : public ::testing::Test
{
protected:
    struct Hosted
    {
        std::unique_ptr<PluginSession> session;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        std::unique_ptr<juce::Component> window;
        ResizeCount count;
    };

    VstHostScale() : bundle (juce::File (KIRNE_VST3_BINARY_DIR).getParentDirectory().getParentDirectory()) {}

    // Its X errors handled as a host's toolkit handles them, before any window.
    struct HostErrorHandling
    {
        HostErrorHandling() { kirne::test::carryOnAfterXErrors(); }
    };

    juce::File storedWidthFile() const { return home.path().getChildFile (".config/Dravik/KIRNE/window.size"); }

    // The fit width of the display the test runs on, at a host's scale.
    static int fitWidth (float scale = 1.0f)
    {
        const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
        return display == nullptr ? reso::sizing::maxWidth
                                  : reso::sizing::fitWidthFor (display->userArea.getWidth(), display->userArea.getHeight(), scale);
    }

    std::unique_ptr<Hosted> openAt (int width)
    {
        storedWidthFile().getParentDirectory().createDirectory();
        storedWidthFile().replaceWithText (juce::String (width));
        auto hosted = std::make_unique<Hosted>();
        juce::String error;
        hosted->session = PluginSession::open ("vst3", bundle, error);
        EXPECT_NE (hosted->session, nullptr) << error;
        if (hosted->session == nullptr || ! show (*hosted))
            return nullptr;
        return hosted;
    }

    // Opens the plug-in's editor in a window of the host's own.
    static bool show (Hosted& hosted)
    {
        hosted.editor.reset (hosted.session->processor().createEditorIfNeeded());
        if (hosted.editor == nullptr)
            return false;
        hosted.window = std::make_unique<juce::Component>();
        hosted.window->addAndMakeVisible (*hosted.editor);
        hosted.window->setSize (hosted.editor->getWidth(), hosted.editor->getHeight());
        hosted.window->addToDesktop (0);
        hosted.window->setVisible (true);
        const bool drained = drainMessages();
        hosted.editor->addComponentListener (&hosted.count);
        return drained;
    }

    // Closes the editor; the width the plug-in's editor stored as it closed.
    int close (std::unique_ptr<Hosted> hosted)
    {
        hosted->editor->removeComponentListener (&hosted->count);
        EXPECT_TRUE (kirne::test::closeHostedEditor (std::move (hosted->editor)));
        hosted.reset();
        return storedWidthFile().loadFileAsString().getIntValue();
    }

    HostErrorHandling errors;
    juce::ScopedJuceInitialiser_GUI juce;
    kirne::test::TempHome home;
    juce::File bundle;
};

// Through any sequence of scales the editor's size is the one its width gives at
// each scale, narrowed where the scaled window would not fit the screen, and back
// at 1 it is the size it opened at, to the pixel. The widths are valid on the
// 1440 × 900 test display; 0 stands for the display's fit width.
class VstHostScaleWidth : public VstHostScale,
                          public ::testing::WithParamInterface<int>
{
};

TEST_P (VstHostScaleWidth, SizeComesBackAfterScaleChanges)
{
    const int width = GetParam() > 0 ? GetParam() : fitWidth();
    const std::vector<std::vector<float>> sequences { { 1.5f, 2.0f, 1.0f }, { 1.25f, 1.0f }, { 2.0f, 1.5f, 1.25f, 1.0f },
                                                      { 1.33f, 1.0f } };
    for (const auto& scales : sequences)
    {
        const auto what = juce::String (width) + " at " + describe (scales);
        auto hosted = openAt (width);
        ASSERT_TRUE (hosted) << what;
        auto& editor = *hosted->editor;
        ASSERT_EQ (sizeOf (editor), hostSizeFor (width, 1.0f)) << what;

        for (float scale : scales)
        {
            editor.setScaleFactor (scale);
            EXPECT_TRUE (drainMessages());
            EXPECT_EQ (sizeOf (editor), hostSizeFor (std::min (width, fitWidth (scale)), scale)) << what << ", at " << scale;
        }
        EXPECT_EQ (close (std::move (hosted)), width) << what;
    }
}

INSTANTIATE_TEST_SUITE_P (Widths, VstHostScaleWidth, ::testing::Values (750, 1000, 1234, 1333, 0));

// A size the host sets that the editor's own rules give at that scale is the one
// the editor keeps: it asks the host for no other, and back at 1 its width is the
// one the host meant. The view's size check, the framework's, may move the host's
// size by a pixel on the way in. The widths are those the rules give at the scale
// on the 1440 × 900 test display, where a scaled window must fit too: up to the
// fit width at that scale. The fit width itself is the one the editor narrowed
// itself to as the scale came, from the 1000 it opened at; a host that sets
// that size changes nothing, and back at 1 the editor is 1000 wide again.
class VstHostSetsSize : public VstHostScale,
                        public ::testing::WithParamInterface<float>
{
};

TEST_P (VstHostSetsSize, KeepsTheSizeTheHostSets)
{
    const float scale = GetParam();
    const int fit = fitWidth (scale);
    std::vector<int> widths { fit };
    for (const int width : { 900, 1100, 1234, 1333 })
        if (width < fit)
            widths.push_back (width);
    for (const int width : widths)
    {
        const int back = width == fit ? std::max (fit, 1000) : width;
        const auto what = juce::String (width) + " at " + juce::String (scale);
        auto hosted = openAt (1000);
        ASSERT_TRUE (hosted) << what;
        auto& editor = *hosted->editor;
        editor.setScaleFactor (scale);
        ASSERT_TRUE (drainMessages());

        const int w = (int) std::ceil ((float) width * scale), h = (int) std::ceil ((float) heightFor (width) * scale);
        editor.setSize (w, h);
        const auto set = editor.getBounds();
        const int resizes = hosted->count.resizes;
        EXPECT_LE (std::abs (set.getWidth() - w) + std::abs (set.getHeight() - h), 1) << what << ": " << sizeOf (editor);
        EXPECT_TRUE (drainMessages());
        EXPECT_EQ (editor.getBounds(), set) << what;
        EXPECT_EQ (hosted->count.resizes, resizes) << what;

        editor.setScaleFactor (1.0f);
        EXPECT_TRUE (drainMessages());
        EXPECT_EQ (sizeOf (editor), hostSizeFor (back, 1.0f)) << what;
        EXPECT_EQ (close (std::move (hosted)), back) << what;
    }
}

INSTANTIATE_TEST_SUITE_P (Scales, VstHostSetsSize, ::testing::Values (1.0f, 1.25f, 1.5f, 2.0f));

// The plain window, offered where the framework may not look HOME up, comes back
// to its size too; 1.33 is a scale that does not hold 1000 × 560 in whole pixels.
TEST_F (VstHostScale, PlainWindowSizeComesBack)
{
    auto hosted = std::make_unique<Hosted>();
    juce::String error;
    hosted->session = PluginSession::open ("vst3", bundle, error);
    ASSERT_NE (hosted->session, nullptr) << error;
    {
        const kirne::test::ScopedVariable oddHome ("HOME", "/tmp/h" + std::string (11, '\x80'));
        ASSERT_TRUE (show (*hosted));
    }
    auto& editor = *hosted->editor;
    ASSERT_EQ (sizeOf (editor), juce::String ("1000 x 560"));

    for (const float scale : { 1.33f, 1.0f, 1.33f, 2.0f, 1.0f })
    {
        editor.setScaleFactor (scale);
        EXPECT_TRUE (drainMessages());
    }
    EXPECT_EQ (sizeOf (editor), juce::String ("1000 x 560"));
    hosted->editor->removeComponentListener (&hosted->count);
    EXPECT_TRUE (kirne::test::closeHostedEditor (std::move (hosted->editor)));
}
} // namespace
