#include "FakeKeyboard.h"
#include "XTestConnection.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace kirne::test
{
namespace
{
// Presses and releases the key that gives `symbol`, with Shift held where the
// keymap puts the symbol on the key's shifted level.
bool tap (Display* x, KeySym symbol)
{
    const KeyCode code = XKeysymToKeycode (x, symbol);
    if (code == 0)
        return false;
    const bool shifted = XkbKeycodeToKeysym (x, code, 0, 0) != symbol;
    const KeyCode shift = XKeysymToKeycode (x, XK_Shift_L);
    if (shifted)
        XTestFakeKeyEvent (x, shift, True, CurrentTime);
    XTestFakeKeyEvent (x, code, True, CurrentTime);
    XTestFakeKeyEvent (x, code, False, CurrentTime);
    if (shifted)
        XTestFakeKeyEvent (x, shift, False, CurrentTime);
    return true;
}

bool tapAll (Display* x, const std::string& text, bool andReturn)
{
    bool typed = true;
    // Printable ASCII characters are their own keysyms.
    for (const char c : text)
        typed = typed && tap (x, (KeySym) (unsigned char) c);
    if (andReturn)
        typed = typed && tap (x, XK_Return);
    XFlush (x);
    return typed;
}
} // namespace

FakeKeyboard::FakeKeyboard (const std::string& display) : connection (openXTestConnection (display)) {}

FakeKeyboard::~FakeKeyboard()
{
    if (connection != nullptr)
        XCloseDisplay (connection);
}

bool FakeKeyboard::typeLine (const std::string& text)
{
    return tapAll (connection, text, true);
}

bool FakeKeyboard::type (const std::string& text)
{
    return tapAll (connection, text, false);
}

bool FakeKeyboard::escape()
{
    const bool typed = tap (connection, XK_Escape);
    XFlush (connection);
    return typed;
}
} // namespace kirne::test
