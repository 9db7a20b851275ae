#include "RureRuvodu.h"

#include "DravikResizeCorner.h"
#include "OpeningWidth.h"
#include "Paint.h"
#include "QueuedXEvents.h"
#include "WindowSizing.h"

#include <cmath>

namespace reso
{
namespace
{
constexpr juce::uint32 accent = 0xFFFFBE26;

dravik::ui::DravikUiSettings openSettings (const juce::File& file)
{
    dravik::ui::DravikUiSettings settings;
    settings.file = file;
    settings.reload();
    return settings;
}
} // namespace

std::atomic<int> RureRuvodu::openEditors { 0 };

RureRuvodu::Content::Content()
{
    setOpaque (true);
    setInterceptsMouseClicks (false, true);
}

void RureRuvodu::Content::paint (juce::Graphics& g)
{
    if (hole)
        g.excludeClipRegion ({ 12, 48, 700, 500 });
    g.fillAll (chrome::col (0x16171A, 1.0f));
}

void RureRuvodu::Content::paintOverChildren (juce::Graphics& g)
{
    if (paintOver)
        paintOver (g);
}

RureRuvodu::RureRuvodu (ViziVidudodiv& p)
    : juce::AudioProcessorEditor (p),
      processor (p),
      settings (openSettings (p.presetBank.fileInRoot ("ui-settings.json"))),
      menu (productInfo()),
      about (productInfo()),
      quickstart ("KIRNE", juce::Colour (accent))
{
    constrainer.setFixedAspectRatio ((double) sizing::canvasWidth / sizing::canvasHeight);
    constrainer.setSizeLimits (sizing::minWidth, sizing::minHeight, sizing::maxWidth, sizing::maxHeight);

    lookAndFeel.setAccent (juce::Colour (accent));
    setLookAndFeel (&lookAndFeel);

    content = std::make_unique<Content>();
    addAndMakeVisible (*content);
    content->setBounds (0, 0, sizing::canvasWidth, sizing::canvasHeight);

    strip = std::make_unique<ui::StripPanel>();
    content->addAndMakeVisible (*strip);
    view = std::make_unique<ui::UfukView> (processor);
    content->addAndMakeVisible (*view);
    rail = std::make_unique<ui::RailPanel> (processor);
    content->addAndMakeVisible (*rail);
    lowProtect = std::make_unique<ui::LowProtectPanel> (processor);
    content->addAndMakeVisible (*lowProtect);
    browser = std::make_unique<ui::BrowserPanel> (processor);
    content->addChildComponent (*browser);
    gear = std::make_unique<ui::GearPanel> (processor);
    content->addChildComponent (*gear);

    browser->onClose = [this] { closeOverlays(); };
    browser->onChanged = [this] { refreshStrip(); };
    gear->onClose = [this] { closeOverlays(); };
    gear->onSaveAs = [this]
    {
        closeOverlays();
        browser->setVisible (true);
        browser->toFront (true);
        browser->open();
        refreshStrip();
        browser->beginSaveAs();
    };
    gear->onDelete = [this]
    {
        processor.deleteCurrentUser();
        closeOverlays();
    };
    gear->onQuickstart = [this]
    {
        closeOverlays();
        showQuickstart();
    };
    strip->onHit = [this] (ui::StripPanel::Hit hit) { onStripHit (hit); };
    processor.editState.onChange = [this] { refreshStrip(); };

    refreshStrip();

    wireFamily();

    applyStartingWidth();

    ++processor.openEditorCount;
    ++openEditors;
    view->start (*this, false);

    content->hole = view->renderer != nullptr && ! view->renderer->paintsInWell();
    content->setOpaque (! content->hole);
    content->repaint();

    startTimerHz (60);
}

RureRuvodu::~RureRuvodu()
{
    stopTimer();
    rememberClosedWidth (shownCanvasWidth());
    view->stop();
    processor.editState.onChange = nullptr;
    --openEditors;
    --processor.openEditorCount;
    setConstrainer (nullptr);
    setLookAndFeel (nullptr);
    gear.reset();
    browser.reset();
    lowProtect.reset();
    rail.reset();
    view.reset();
    strip.reset();
    content.reset();
}

void RureRuvodu::applyStartingWidth()
{
    const int wanted = wantedOpeningWidth (processor);

    // In this order: the framework's setConstrainer makes a new corner of its own.
    // The LV2 wrapper lays the host's whole area down through the editor's
    // constrainer, which would snap it back to the ratio and leave the rest of the
    // host's window black; there the editor takes any size and letterboxes the
    // canvas, and only the resize corner keeps the ratio.
    const bool hostLaysOut = processor.wrapperType == juce::AudioProcessor::wrapperType_LV2;
    setConstrainer (hostLaysOut ? nullptr : &constrainer);
    setResizable (true, true);
    dravik::ui::DravikResizeCorner::adopt (*this, &constrainer);

    const int width = sizing::openingWidth (wanted, fitMaxWidth());
    setSize (width, sizing::heightFor (width));
    limitToFit();

    menu.currentScale = sizing::scalePercent (shownCanvasWidth());
    menu.repaint();
}

// The canvas's width, which is the window's wherever the host kept the ratio.
int RureRuvodu::shownCanvasWidth() const
{
    return sizing::canvasWidthIn (getWidth(), getHeight());
}

// A window too wide for the screen is narrowed to the widest that fits; its
// width before is kept, and given back as far as the screen later lets it (a
// host's scale that goes back down, say).
void RureRuvodu::limitToFit()
{
    const int fit = fitMaxWidth();
    constrainer.setSizeLimits (sizing::minWidth, sizing::minHeight, fit, sizing::maxHeightFor (fit));
    const int wanted = widthBeforeFit > 0 ? widthBeforeFit : getWidth();
    const int width = std::min (wanted, fit);
    widthBeforeFit = wanted > fit ? wanted : 0;
    fittedWidth = width;
    if (width != getWidth())
        setSize (width, sizing::heightFor (width));
}

int RureRuvodu::fitMaxWidth() const
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const juce::Displays::Display* display = nullptr;
    if (isOnDesktop() || getPeer() != nullptr)
        display = displays.getDisplayForRect (getScreenBounds());
    if (display == nullptr)
        display = displays.getPrimaryDisplay();
    return fitWidthOn (display, hostScaledSize.hostScale());
}

void RureRuvodu::resized()
{
    // Hosts may lay the view out at 0 × 0 for a moment: that size is neither
    // scaled to nor remembered.
    if (getWidth() < 1)
        return;
    // A size the host's window laid down is read as the size that window holds;
    // the wrapper is still in its own layout here, so the host is not asked again.
    // Any width the editor's rules allow counts, also one the screen would not
    // take at the host's scale: a host that lays the window out itself may give it.
    if (const auto kept = hostScaledSize.sizeAfterResize (*this, sizing::minWidth, sizing::maxWidth);
        kept != juce::Point<int> { getWidth(), getHeight() })
    {
        setSize (kept.x, kept.y);
        return;
    }

    // A size set since by the user or the host is the one to keep.
    if (getWidth() != fittedWidth)
        widthBeforeFit = 0;

    const auto place = sizing::canvasPlace (getWidth(), getHeight());
    content->setTransform (juce::AffineTransform::scale (place.scale).translated ((float) place.x, (float) place.y));
    content->setBounds (0, 0, sizing::canvasWidth, sizing::canvasHeight);
    processor.uiW.exchange (getWidth());
    processor.uiH.exchange (getHeight());
    processor.uiSizeKnown.store (true);
    view->updateWellBounds();
    layoutFamily();
}

void RureRuvodu::paint (juce::Graphics& g)
{
    // Around a canvas that does not fill the window, and under its edge where it
    // covers a pixel only in part, the window shows the canvas's own ground.
    const auto canvas = content->getLocalBounds().toFloat().transformedBy (content->getTransform());
    const auto covered = juce::Rectangle<int>::leftTopRightBottom ((int) std::ceil (canvas.getX()),
                                                                   (int) std::ceil (canvas.getY()),
                                                                   (int) std::floor (canvas.getRight()),
                                                                   (int) std::floor (canvas.getBottom()));
    g.excludeClipRegion (covered);
    g.fillAll (chrome::col (0x16171A, 1.0f));
}

void RureRuvodu::setScaleFactor (float newScale)
{
    hostScaledSize.scaleChanging (*this, newScale);
    juce::AudioProcessorEditor::setScaleFactor (newScale);
    // The scale makes the window that much larger on the screen. The wrappers
    // lay the editor out again after this call, at the size it had, so the
    // width that fits is taken once they are done.
    juce::MessageManager::callAsync ([editor = juce::Component::SafePointer<RureRuvodu> (this)] {
        if (editor != nullptr)
            editor->limitToFit();
    });
}

void RureRuvodu::parentSizeChanged()
{
    hostScaledSize.parentChanged (*this);
}

void RureRuvodu::parentHierarchyChanged()
{
    hostScaledSize.parentChanged (*this);
}

void RureRuvodu::visibilityChanged()
{
    if (isShowing())
        limitToFit();
}

void RureRuvodu::timerCallback()
{
    tickUi();
    ui::deliverQueuedXEvents();
}

void RureRuvodu::tickUi()
{
    intro.update();
    firstRunRule();

    const int scale = sizing::scalePercent (shownCanvasWidth());
    if (scale != lastScale)
    {
        lastScale = scale;
        menu.currentScale = scale;
        menu.repaint();
    }

    rail->tick();
    lowProtect->tick();
    refreshStrip();
    strip->tick();

    const int n = openEditors.load();
    if (n != lastOpenCount)
    {
        lastOpenCount = n;
        view->fpsCap = sizing::fpsCapFor (n);
    }

    followRenderer();
}

// The OpenGL renderer draws the well itself, so the canvas leaves it unpainted;
// after a fall-back to software the canvas paints it again.
void RureRuvodu::followRenderer()
{
    const bool paintsInWell = view->renderer == nullptr || view->renderer->paintsInWell();
    if (paintsInWell == content->isOpaque())
        return;
    content->hole = ! paintsInWell;
    content->setOpaque (paintsInWell);
    content->repaint();
}

// Message thread only: the edit state hands a change made on another thread
// (a host's state restore) over to the message thread before it calls here.
void RureRuvodu::refreshStrip()
{
    JUCE_ASSERT_MESSAGE_THREAD

    const auto label = processor.presetLabel();
    juce::String folder, name = label;
    if (label.contains (" / "))
    {
        folder = label.upToFirstOccurrenceOf (" / ", false, false);
        name = label.fromFirstOccurrenceOf (" / ", false, false);
    }
    auto& edits = processor.editState;
    strip->setState (folder, name, edits.undoAvailable(), edits.redoAvailable(), edits.slotBActive(), browser->isVisible());
}

void RureRuvodu::closeOverlays()
{
    browser->setVisible (false);
    gear->setVisible (false);
    refreshStrip();
}

void RureRuvodu::onStripHit (ui::StripPanel::Hit hit)
{
    auto& edits = processor.editState;
    switch (hit)
    {
        case ui::StripPanel::undo: edits.undo(); break;
        case ui::StripPanel::redo: edits.redo(); break;
        case ui::StripPanel::previous: processor.stepPreset (-1); break;
        case ui::StripPanel::next: processor.stepPreset (1); break;
        case ui::StripPanel::slotA: edits.selectSlot (false); break;
        case ui::StripPanel::slotB: edits.selectSlot (true); break;
        case ui::StripPanel::copy: edits.copyActiveToOther(); break;
        case ui::StripPanel::presetName:
        {
            const bool wasOpen = browser->isVisible();
            closeOverlays();
            if (wasOpen)
                return;
            browser->setVisible (true);
            browser->toFront (true);
            browser->open();
            break;
        }
        case ui::StripPanel::settings:
        {
            const bool wasOpen = gear->isVisible();
            closeOverlays();
            if (! wasOpen)
                gear->open();
            return;
        }
        default: return;
    }
    refreshStrip();
}
} // namespace reso
