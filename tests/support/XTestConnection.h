#pragma once

#include <string>

struct _XDisplay;

namespace kirne::test
{
// A connection of its own to the display, for faking a person's input through
// the X server's test extension; null when the display or the extension is missing.
_XDisplay* openXTestConnection (const std::string& display);
} // namespace kirne::test
