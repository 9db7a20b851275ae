/*
 * Gets a UI ready for instantiation and reads parameter values back from saved state. loadUi
 * instantiates the plug-in, opens the binary the bundle names and picks the descriptor with the
 * matching URI; savedValue decodes the host's saved text to XML and searches its children.
 */
#include "UiBinary.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <dlfcn.h>

namespace kirne::test
{
namespace
{
const LV2UI_Descriptor* findDescriptor (void* library, const std::string& uri)
{
    const auto descriptorAt = reinterpret_cast<LV2UI_DescriptorFunction> (::dlsym (library, "lv2ui_descriptor"));
    if (descriptorAt == nullptr)
        return nullptr;
    // Indices run upwards until the library returns null, which then also serves as the not-found
    // result.
    for (uint32_t i = 0;; ++i)
    {
        const auto* descriptor = descriptorAt (i);
        if (descriptor == nullptr || uri == descriptor->URI)
            return descriptor;
    }
}
} // namespace

// Once dlopen has succeeded the caller owns library and closes it, even when the descriptor is
// missing.
std::string loadUi (Lv2Host& host, void*& library, const LV2UI_Descriptor*& descriptor)
{
    if (! host.loadError().empty())
        return host.loadError();
    if (const auto error = host.instantiate (48000.0); ! error.empty())
        return error;
    const auto [uiUri, binary] = host.firstUi();
    if (binary.empty())
        return "the bundle declares no UI";
    // RTLD_NOW makes an unresolved function fail here rather than at a later call.
    library = ::dlopen (binary.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return "the UI's binary did not load: " + std::string (::dlerror());
    descriptor = findDescriptor (library, uiUri);
    return descriptor == nullptr ? "no UI descriptor for " + uiUri : "";
}

double savedValue (Lv2Host& host, const std::string& id)
{
    juce::MemoryBlock block;
    if (! block.fromBase64Encoding (host.savedState()))
        return NAN;
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    if (xml == nullptr)
        return NAN;
    // The first child with this id decides; without a value attribute it gives NaN too.
    for (const auto* child : xml->getChildIterator())
        if (child->getStringAttribute ("id") == juce::String (id))
            return child->getDoubleAttribute ("value", NAN);
    return NAN;
}
} // namespace kirne::test
