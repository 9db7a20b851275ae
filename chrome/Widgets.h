#pragma once

#include "Face.h"
#include "State.h"

#include <cstdint>
#include <string>
#include <vector>

namespace reso::chrome
{
// A raised push button with a centred label.
void raised (Face& face, const std::string& name, float x, float y, float w, float h, const std::string& label,
             std::uint32_t colour, Mode m, bool active, bool disabled, float size);

// A horizontal slider; `y` is the track's centre line, `value` the normalised position.
void slider2 (Face& face, const std::string& name, float x, float y, float w, double value, bool primary, bool enabled,
              int ticks, float thumbH, Mode m, std::uint32_t accent);

// A row of equal cells, one of them selected.
void segmented2 (Face& face, const std::string& name, float x, float y, float w, const std::vector<std::string>& labels,
                 int selected, float h, bool enabled, const Hot& hot);

// A large toggle with a lamp; `state` is "on", "disabled" or anything else for off.
void bigButton2 (Face& face, const std::string& name, float x, float y, float w, float h, const std::string& label,
                 const std::string& state, bool accent, Mode m);
} // namespace reso::chrome
