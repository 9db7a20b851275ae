#pragma once

namespace reso::ui
{
// Moves a hover or press amount one frame towards its target; true when that
// marks a change to repaint. `still` snaps without marking (reduce motion).
bool easeToward (float& amount, float target, float rate, bool still);
} // namespace reso::ui
