#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace dravik::ui
{
// The kit's window resize corner: a rounded bracket glyph, accent while used.
class DravikResizeCorner : public juce::ResizableCornerComponent
{
public:
    DravikResizeCorner (juce::Component* componentToResize, juce::ComponentBoundsConstrainer* boundsConstrainer);
    ~DravikResizeCorner() override;

    // Replaces the framework corner an audio plug-in editor made for itself
    // (setResizable) by a kit corner in the same place, which drags through the
    // editor's constrainer or, when given, its own. False when the editor has no
    // corner; true when it already has a kit corner.
    template <typename Editor>
    static bool adopt (Editor& editor, juce::ComponentBoundsConstrainer* constrainer = nullptr);

    static const juce::Path& glyph();
    static juce::Colour restColour (const juce::Component& component);
    static juce::Colour hoverColour (const juce::Component& component);

    std::function<void (const juce::MouseEvent&)> onDragStart;
    std::function<void()> onDragEnd;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravikResizeCorner)
};

template <typename Editor>
bool DravikResizeCorner::adopt (Editor& editor, juce::ComponentBoundsConstrainer* constrainer)
{
    auto& corner = editor.resizableCorner;

    if (corner == nullptr)
        return false;

    if (dynamic_cast<DravikResizeCorner*> (corner.get()) != nullptr)
        return true;

    const auto bounds = corner->getBounds();
    const auto visible = corner->isVisible();
    corner = std::make_unique<DravikResizeCorner> (&editor, constrainer != nullptr ? constrainer : editor.getConstrainer());

    editor.addChildComponent (corner.get());
    corner->setAlwaysOnTop (true);
    corner->setBounds (bounds);
    corner->setVisible (visible);
    return true;
}
} // namespace dravik::ui
