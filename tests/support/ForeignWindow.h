#pragma once

struct _XDisplay;

namespace kirne::test
{
// A window of another X client, as a host's window that holds a plug-in's: made
// on a connection of its own on the test display, mapped, at the top left of the
// screen. A host may hide it (unmap it) without telling the plug-in. Every call
// returns once the server has done it.
class ForeignWindow
{
public:
    ForeignWindow(int width, int height);
    ~ForeignWindow();

    // The X window, for juce::Component::addToDesktop; 0 without a display.
    void* handle() const;
    void setMapped(bool mapped);

    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;

private:
    _XDisplay* display = nullptr;
    unsigned long window = 0;
};
} // namespace kirne::test
