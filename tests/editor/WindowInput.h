#pragma once

#include "EditorFixture.h"

namespace kirne::test
{
// The editor in a native window of its own, given input through that window
// as the window system delivers it.
class WindowInputFixture : public EditorFixture
{
protected:
    juce::ComponentPeer& showFocused (reso::RureRuvodu& e)
    {
        e.addToDesktop (0);
        e.setVisible (true);
        e.view->chooseRenderer (true);
        // The server maps the window through the message loop; until then it
        // cannot take the keyboard focus.
        EXPECT_TRUE (runLoopUntil ([&e] {
            auto* peer = e.getPeer();
            return peer != nullptr && (peer->grabFocus(), peer->isFocused());
        }));
        return *e.getPeer();
    }

    // Presses and releases at a canvas point, a quick click's time apart; `lose`
    // and `gain` put the window's focus loss before and its gain after, as a
    // window manager's focus change on the click arrives.
    void click (juce::ComponentPeer& peer, reso::RureRuvodu& e, juce::Point<float> canvas, bool lose = false,
                bool gain = false)
    {
        const auto at = canvas * ((float) e.getWidth() / 1000.0f);
        const auto mouse = juce::MouseInputSource::InputSourceType::mouse;
        if (lose)
            peer.handleFocusLoss();
        peer.handleMouseEvent (mouse, at, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, clock += 60);
        peer.handleMouseEvent (mouse, at, {}, 0.0f, 0.0f, clock += 30);
        if (gain)
            peer.handleFocusGain();
    }

    // Keys through the window; a newline is Return.
    static void type (juce::ComponentPeer& peer, const juce::String& text)
    {
        for (auto c : text)
            peer.handleKeyPress (c == '\n' ? juce::KeyPress (juce::KeyPress::returnKey) : juce::KeyPress (c, {}, c));
    }

    juce::int64 clock = juce::Time::currentTimeMillis();
};
} // namespace kirne::test
