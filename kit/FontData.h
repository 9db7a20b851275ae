/*
 * Declares the embedded fonts as pointer and size pairs, defined once in FontData.cpp and shared
 * by the files that include this.
 */
#pragma once

#include <cstddef>

namespace dravik::ui::fontdata
{
// One embedded TrueType file.
struct FontFile
{
    const void* data;
    std::size_t size;
};

extern const FontFile k_jetBrainsMonoRegular;
extern const FontFile k_jetBrainsMonoMedium;
extern const FontFile k_jetBrainsMonoBold;
extern const FontFile k_jetBrainsMonoExtraBold;
extern const FontFile k_spaceGroteskMedium;
extern const FontFile k_spaceGroteskBold;
} // namespace dravik::ui::fontdata
