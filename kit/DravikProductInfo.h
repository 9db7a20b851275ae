#pragma once

#include <juce_graphics/juce_graphics.h>

namespace dravik::ui
{
// The product description the kit's menu and about card are built from.
struct DravikProductInfo
{
    // Each link is a URL or an absolute file path.
    struct Links
    {
        Links();

        juce::String home;
        juce::String privacy;
        juce::String support;
        juce::String productPage;
        juce::String notesPage;
        juce::String licences;
    };

    juce::String name;
    juce::String tagline;
    juce::Colour accent;
    juce::String version;
    juce::String build;
    juce::String format;
    juce::String formats;
    Links links;
};
} // namespace dravik::ui
