#pragma once

#include <string>

struct _XDisplay;

namespace kirne::test
{
// A keyboard a person types on, through the X server's test extension on a
// connection of its own: the keys reach whichever window has the input focus,
// as real typing does.
class FakeKeyboard
{
public:
    explicit FakeKeyboard (const std::string& display);
    ~FakeKeyboard();
    FakeKeyboard (const FakeKeyboard&) = delete;
    FakeKeyboard& operator= (const FakeKeyboard&) = delete;

    // False when the display or its test extension is missing.
    bool isOpen() const { return connection != nullptr; }
    // Each printable ASCII character of `text` pressed and released, then Return,
    // sent to the server in one burst, as a quick typist's keys arrive. False,
    // and nothing sent from there on, when a character has no key on the keymap.
    bool typeLine (const std::string& text);
    // The same without the Return.
    bool type (const std::string& text);
    // Escape pressed and released.
    bool escape();

private:
    _XDisplay* connection = nullptr;
};
} // namespace kirne::test
