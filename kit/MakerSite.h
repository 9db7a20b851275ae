#pragma once

#include <juce_core/juce_core.h>

namespace dravik::ui::family
{
// The maker's web site, set by the build (KIRNE_MAKER_SITE); pages are this
// address followed by their path, so a trailing slash is dropped.
inline juce::String siteAddress()
{
#ifdef DRAVIK_SITE_ADDRESS
    return juce::String (DRAVIK_SITE_ADDRESS).trimCharactersAtEnd ("/");
#else
    return "https://example.com";
#endif
}
} // namespace dravik::ui::family
