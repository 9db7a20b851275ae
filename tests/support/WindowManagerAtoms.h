#pragma once

struct _XDisplay;

namespace kirne::test
{
// Interns the atoms a desktop's window manager would have made. JUCE only looks
// them up and sets window properties with them unchecked; on a bare X server
// (Xvfb with no window manager) they do not exist yet and the first window dies
// of BadAtom.
void internWindowManagerAtoms(_XDisplay* display);
} // namespace kirne::test
