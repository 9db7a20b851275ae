#pragma once

#include "BrowserPanel.h"
#include "DravikAboutWindow.h"
#include "DravikIntro.h"
#include "DravikLookAndFeel.h"
#include "DravikMainMenu.h"
#include "DravikMenuButton.h"
#include "DravikProductInfo.h"
#include "DravikQuickstart.h"
#include "DravikUiSettings.h"
#include "DravikValueEntry.h"
#include "GearPanel.h"
#include "HelpButton.h"
#include "HostScaledSize.h"
#include "LowProtectPanel.h"
#include "PluginProcessor.h"
#include "RailPanel.h"
#include "RatioConstrainer.h"
#include "StripPanel.h"
#include "UfukView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>

namespace reso
{
// The plug-in's one view: a 1000 × 560 canvas scaled by width / 1000, kept at
// that ratio between 750 and the widest the screen allows, driven by one 60 Hz
// timer. A window the host sizes to another shape shows all of the canvas.
class RureRuvodu : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    // The canvas every panel lives on, in canvas units.
    class Content : public juce::Component
    {
    public:
        Content();
        void paint (juce::Graphics& g) override;
        void paintOverChildren (juce::Graphics& g) override;

        std::function<void (juce::Graphics&)> paintOver;
        bool hole = false; // the display's renderer draws the well itself
    };

    explicit RureRuvodu (ViziVidudodiv& processor);
    ~RureRuvodu() override;

    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void setScaleFactor (float newScale) override;
    void parentSizeChanged() override;
    void parentHierarchyChanged() override;

    dravik::ui::DravikProductInfo productInfo() const;
    // The licences link for a plug-in binary: its bundle's Resources/Licenses
    // folder when there is one, else the maker's home page.
    static juce::String licencesLink (const juce::File& executable, const juce::String& home);

    juce::File settingsFile() const;
    void rememberClosedWidth (int width);
    bool oldQuickstartSeen() const;
    int fitMaxWidth() const;
    void tickUi();
    void refreshStrip();
    void refreshFamilyMenu();
    void showQuickstart();
    void layoutFamily();

    static std::atomic<int> openEditors;

    ViziVidudodiv& processor;
    dravik::ui::DravikLookAndFeel lookAndFeel;
    dravik::ui::DravikUiSettings settings;
    dravik::ui::DravikMenuButton menuButton;
    ui::HelpButton helpButton;
    dravik::ui::DravikMainMenu menu;
    dravik::ui::DravikAboutWindow about;
    dravik::ui::DravikQuickstart quickstart;
    dravik::ui::DravikValueEntry valueEntry;
    dravik::ui::DravikIntro intro;
    dravik::ui::DravikIntroLayers introLayers;
    bool quickstartTried = false;
    int lastScale = -1;
    RatioConstrainer constrainer;
    HostScaledSize hostScaledSize;
    std::unique_ptr<Content> content;
    std::unique_ptr<ui::StripPanel> strip;
    std::unique_ptr<ui::UfukView> view;
    std::unique_ptr<ui::RailPanel> rail;
    std::unique_ptr<ui::LowProtectPanel> lowProtect;
    std::unique_ptr<ui::BrowserPanel> browser;
    std::unique_ptr<ui::GearPanel> gear;
    int lastOpenCount = -1;
    // The width the editor had before the screen made it narrower (a host's
    // scale, say), to go back to as far as the screen later lets it; 0 for none.
    int widthBeforeFit = 0;
    // The width it was then given.
    int fittedWidth = 0;

private:
    void timerCallback() override;
    void applyStartingWidth();
    void limitToFit();
    int shownCanvasWidth() const;
    void onStripHit (ui::StripPanel::Hit hit);
    void closeOverlays();
    void followRenderer();
    void wireFamily();
    void migrateLegacyWidth();
    void firstRunRule();
    void menuButtonClicked();
    void applyScale (int percent);
    void hideMenu();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RureRuvodu)
};
} // namespace reso
