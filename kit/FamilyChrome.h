#pragma once

namespace dravik::ui
{
class DravikMainMenu;
class DravikQuickstart;
struct DravikUiSettings;
struct DravikWindowSize;

// Applies the stored view flags to the menu and the motion state, and makes the
// menu's switches and the quickstart's seen flag persist: each wrapper stores
// first, then calls the callback that was there before. Call it after setting
// the owner's own callbacks; the store must outlive the menu and the card.
void bindFamilyChrome (DravikUiSettings& settings, DravikMainMenu& menu, DravikQuickstart* quickstart,
                       DravikWindowSize* windowSize);
} // namespace dravik::ui
