#pragma once

#include <juce_core/juce_core.h>

// Value-to-text and text-to-value functions of the parameters. The value-to-text
// ones take the framework's maximum length and ignore it.
namespace reso
{
juce::String percentText (float v, int maxLength = 0);
float percentValue (const juce::String& t);
juce::String hzText (float v, int maxLength = 0);
float hzValue (const juce::String& t);
juce::String msText (float v, int maxLength = 0);
float plainValue (const juce::String& t);
juce::String dbText (float v, int maxLength = 0);
juce::String qText (float v, int maxLength = 0);
juce::String lowProtectText (float v, int maxLength = 0);
float lowProtectValue (const juce::String& t);
} // namespace reso
