#pragma once

#include "PresetBank.h"

#include <vector>

namespace reso
{
// The built-in presets, in the order the bank lists them.
std::vector<PresetEntry> factoryPresets();
} // namespace reso
