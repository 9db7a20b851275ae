#pragma once

#include "FakeKeyboard.h"
#include "FakePointer.h"
#include "PointerDrill.h"
#include "ScreenReader.h"

#include <string>

namespace kirne::test
{
// A person typing a cut into DEPTH's value entry: a quick double-click on
// DEPTH's readout, whose second press and release reach the editor together,
// then, once the entry shows on the screen, `typed` and Return in one burst.
// The host must then read DEPTH at `cutDb` on the SOFT curve and the entry must
// have closed. Returns what went wrong; empty when all did as the person meant.
std::string typeIntoDepth (FakePointer& pointer, FakeKeyboard& keyboard, const ScreenReader& screen,
                           const DrillHost& host, const std::string& typed, double cutDb);
} // namespace kirne::test
