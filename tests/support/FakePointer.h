#pragma once

#include <string>

struct _XDisplay;

namespace kirne::test
{
// A mouse a person would move, through the X server's test extension on a
// connection of its own: the events reach whichever window lies under the
// pointer, as real input does. Every call is flushed to the server at once.
class FakePointer
{
public:
    explicit FakePointer (const std::string& display);
    ~FakePointer();
    FakePointer (const FakePointer&) = delete;
    FakePointer& operator= (const FakePointer&) = delete;

    // False when the display or its test extension is missing.
    bool isOpen() const { return connection != nullptr; }
    void moveTo (int x, int y);
    // afterMs: the server holds the press that long after this connection's
    // previous event, so a hand's timing does not hang on how busy the host is.
    void press (unsigned long afterMs = 0);
    void release();

private:
    _XDisplay* connection = nullptr;
};
} // namespace kirne::test
