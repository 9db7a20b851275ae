#pragma once

#include "AskZindle.h"
#include "DravikProductInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace dravik::ui
{
class DravikAboutWindow;
struct DravikWindowSize;

// The family's main menu: a plate dropped over the host area with view
// settings, preset-library actions, help links and the about card. While open
// it covers the host, so a click outside the plate closes it.
class DravikMainMenu : public juce::Component
{
public:
    enum class Row
    {
        separator,
        section,
        uiSize,
        reduceMotion,
        showHints,
        openPresetFolder,
        rescan,
        userManual,
        askZindle,
        whatsNew,
        contactSupport,
        checkForUpdates,
        about
    };

    struct Item
    {
        Row kind;
        int height;
        juce::String title;
        juce::String subtitle;
    };

    // One UI-size cell, in row coordinates.
    struct Cell
    {
        int scale;
        float x, y, width, height;
    };

    explicit DravikMainMenu (DravikProductInfo productInfo);
    ~DravikMainMenu() override;

    void rebuild();
    void open (juce::Point<int> anchor, juce::Rectangle<int> host);
    void chooseScale (int scale);
    int rowAt (juce::Point<int> p) const;
    void activate (Row kind, juce::Point<int> at);
    // Hides a visible menu and then tells the owner; a hidden menu stays as it is.
    void close();
    void fitRememberedToRange();

    std::vector<int> shownScales() const;
    std::vector<Cell> scaleCells() const;
    int contentHeight() const;
    juce::Rectangle<int> rowBounds (int index) const;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;

    void paintFrame (juce::Graphics& g) const;
    void paintRow (juce::Graphics& g, const Item& item, juce::Rectangle<int> row, bool hovered) const;

    DravikProductInfo info;
    juce::String updateStatus { "Up to date" };
    std::vector<Item> items;
    int factoryCount = 0;
    int userCount = 0;
    bool reduceMotion = false;
    bool showHints = true;
    int currentScale = 100;
    int minScale = 1;
    int maxScale = 100000;
    juce::File presetFolder;
    DravikWindowSize* windowSize = nullptr;
    DravikAboutWindow* aboutWindow = nullptr;
    juce::Rectangle<int> hostBounds;
    juce::Rectangle<int> panel;
    juce::Point<int> lastMouse;
    int scroll = 0;
    int hovered = -1;

    std::function<AskZindleContext()> contextProvider;
    std::function<void (int)> onScale;
    std::function<void (bool)> onReduceMotion;
    std::function<void (bool)> onShowHints;
    std::function<void()> onOpenPresetFolder;
    std::function<void()> onRescan;
    std::function<void()> onWhatsNew;
    std::function<void()> onCheckForUpdates;
    std::function<void()> onAbout;
    std::function<void()> onClosed;

private:
    juce::Rectangle<int> innerArea() const;
    int nearestShownScale() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravikMainMenu)
};
} // namespace dravik::ui
