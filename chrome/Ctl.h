#pragma once

namespace reso::chrome
{
// The rail's controls (0-11) and the top strip's (12-20), one numbering so a
// model's `hot` table can hold both.
enum class Ctl : int
{
    depth,
    sharpness,
    selectivity,
    attack,
    release,
    mix,
    trim,
    mode,
    stereo,
    quality,
    delta,
    bypass,
    undo,
    redo,
    previousPreset,
    nextPreset,
    presetName,
    slotA,
    slotB,
    copy,
    settings
};

// Where a slider turns a mouse x into a value: start x, centre y, length.
struct Track
{
    float x = 0.0f;
    float y = 0.0f;
    float length = 0.0f;
};
} // namespace reso::chrome
