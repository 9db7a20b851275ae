/*
 * Wraps a plug-in's state block in a small XML property list and takes it out again. The block is
 * binary, so it travels as Base64 text. Reading refuses a wrong structure and fills state only
 * when the whole block was decoded.
 */
#include "StateFile.h"

#include "UntrustedXml.h"

namespace kirne::host
{
juce::String stateFileText (const juce::MemoryBlock& state)
{
    juce::XmlElement plist ("plist");
    plist.setAttribute ("version", "1.0");
    auto* dict = plist.createNewChildElement ("dict");
    dict->createNewChildElement ("key")->addTextElement ("jucePluginState");
    dict->createNewChildElement ("data")->addTextElement (juce::Base64::toBase64 (state.getData(), state.getSize()));
    return plist.toString();
}

bool parseStateFile (const juce::MemoryBlock& bytes, juce::MemoryBlock& state)
{
    const auto plist = dravik::parseUntrustedXml (bytes.getData(), bytes.getSize());
    if (plist == nullptr || ! plist->hasTagName ("plist"))
        return false;

    const auto* dict = plist->getChildByName ("dict");
    if (dict == nullptr)
        return false;

    // A property list's dict holds keys and values as alternating siblings, so a key's value is
    // the element right after it. Other keys are passed over, and the first "jucePluginState"
    // decides the result.
    for (auto* key = dict->getChildByName ("key"); key != nullptr; key = key->getNextElementWithTagName ("key"))
    {
        if (key->getAllSubText() != "jucePluginState")
            continue;

        const auto* data = key->getNextElement();
        if (data == nullptr || ! data->hasTagName ("data"))
            return false;

        juce::MemoryOutputStream decoded;
        // Trimming allows for line breaks and indentation around the text. An empty data element
        // gives an empty block and still counts as read; checkState refuses it later.
        if (! juce::Base64::convertFromBase64 (decoded, data->getAllSubText().trim()))
            return false;
        state = decoded.getMemoryBlock();
        return true;
    }
    return false;
}
} // namespace kirne::host
