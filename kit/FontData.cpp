/*
 * Pairs embedded font bytes with their sizes. Each entry points at the kitfonts data and copies
 * nothing.
 */
#include "FontData.h"

#include "KitFontFiles.h"

namespace dravik::ui::fontdata
{
const FontFile k_jetBrainsMonoRegular { kitfonts::JetBrainsMonoRegular_ttf, (std::size_t) kitfonts::JetBrainsMonoRegular_ttfSize };
const FontFile k_jetBrainsMonoMedium { kitfonts::JetBrainsMonoMedium_ttf, (std::size_t) kitfonts::JetBrainsMonoMedium_ttfSize };
const FontFile k_jetBrainsMonoBold { kitfonts::JetBrainsMonoBold_ttf, (std::size_t) kitfonts::JetBrainsMonoBold_ttfSize };
const FontFile k_jetBrainsMonoExtraBold { kitfonts::JetBrainsMonoExtraBold_ttf, (std::size_t) kitfonts::JetBrainsMonoExtraBold_ttfSize };
const FontFile k_spaceGroteskMedium { kitfonts::SpaceGroteskMedium_ttf, (std::size_t) kitfonts::SpaceGroteskMedium_ttfSize };
const FontFile k_spaceGroteskBold { kitfonts::SpaceGroteskBold_ttf, (std::size_t) kitfonts::SpaceGroteskBold_ttfSize };
} // namespace dravik::ui::fontdata
