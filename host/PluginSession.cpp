/*
 * Loads the plug-in in this process or from a bundle and drives it through our parameter
 * identifiers and plain values. The reference processor supplies identifiers, ranges and order,
 * the instance receives the changes, and mapped joins the two by index when they are different
 * objects. open hands out a session only once these are in place, so the other methods use them
 * without checking. State read from a file is checked before the plug-in gets it, because
 * setStateInformation reports nothing back.
 */
#include "PluginSession.h"

#include "NumberText.h"
#include "PluginProcessor.h"
#include "RegularFile.h"
#include "StateFile.h"
#include "SupportFiles.h"

#include <cmath>

namespace kirne::host
{
namespace
{
// The plain value a command-line text stands for, or an error.
juce::String plainValueFor (const juce::RangedAudioParameter& parameter, const juce::String& text, float& value)
{
    const auto& id = parameter.paramID;

    // Choice and on/off parameters are ranged parameters too, so they have to be recognised before
    // the general numeric case at the end.
    if (auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter))
    {
        // Names are tried before indices. With the choices "2" and "4", the text "2" therefore
        // means the first entry, index 0, and not an index of 2.
        for (int i = 0; i < choice->choices.size(); ++i)
            if (choice->choices[i].equalsIgnoreCase (text))
            {
                value = (float) i;
                return {};
            }
        double index = 0.0;
        // An index counts from zero and must be whole: with three choices "2" picks the last one,
        // while "3", "-1" and "1.5" are refused.
        if (parseFiniteNumber (text, index) && index == std::round (index) && index >= 0.0 && index < choice->choices.size())
        {
            value = (float) index;
            return {};
        }
        return "value '" + text + "' out of range for " + id + " (one of: " + choice->choices.joinIntoString (", ") + ")";
    }

    if (dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr)
    {
        const auto t = text.toLowerCase();
        if (t == "on" || t == "true" || t == "1")
            value = 1.0f;
        else if (t == "off" || t == "false" || t == "0")
            value = 0.0f;
        else
            return "value '" + text + "' out of range for " + id + " (on or off)";
        return {};
    }

    const auto range = parameter.getNormalisableRange();
    double number = 0.0;
    if (! parseFiniteNumber (text, number))
        return "value '" + text + "' for " + id + " is not a number";
    // A number outside the range is refused rather than clamped, so the user learns that the
    // setting was not taken.
    if (number < range.start || number > range.end)
        return "value " + text + " out of range for " + id + " (" + juce::String (range.start) + " to " + juce::String (range.end) + ")";
    value = (float) number;
    return {};
}

// The plug-in in process and JUCE's VST3 hosting keep their state as the framework's
// XML block: a magic number, the length of the text, the text. An LV2 state is text.
juce::String checkState (const juce::MemoryBlock& state, bool isXmlBlock)
{
    const auto size = state.getSize();
    if (size == 0)
        return "an empty state";
    const auto* data = state.getData();
    // The size test comes first because the two header reads need 8 bytes. The sum is made in 64
    // bits: a claimed length of 0xffffffff plus 8 would wrap to 7 in 32 bits and pass. A claim of
    // 100 needs a block of at least 108 bytes; extra bytes after the text are accepted.
    if (isXmlBlock
        && (size < 8 || juce::ByteOrder::littleEndianInt (data) != 0x21324356
            || 8 + (juce::uint64) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)) > size))
        return "no usable plug-in state (" + juce::String (size) + " bytes)";
    return {};
}

// A host state is a few kilobytes.
constexpr juce::int64 maxStateFileBytes = 1 << 20;
} // namespace

// Our parameter layout and presets without an audio road behind them: a hosted
// plug-in is addressed through these, and a whole processor would also start up.
class LayoutSource : public juce::AudioProcessor
{
public:
    const juce::String getName() const override { return "layout"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    // Building the tree adds the layout's parameters to this processor, which is what makes
    // getParameters() on a LayoutSource list ours, in layout order.
    juce::AudioProcessorValueTreeState tree { *this, nullptr, "ZUVA", reso::ViziVidudodiv::createLayout() };
    reso::PresetBank presetBank { reso::PresetBank::defaultRoot() };
};

PluginSession::~PluginSession()
{
    // The instance is released before the format that created it. Left to the declaration order,
    // members would go in reverse and the format would go first. The destructor is defined in this
    // file because LayoutSource is only declared in the header.
    instance.reset();
    pluginFormat.reset();
    layoutSource.reset();
}

std::unique_ptr<PluginSession> PluginSession::open (const juce::String& format, const juce::File& bundle, juce::String& error)
{
    std::unique_ptr<PluginSession> session (new PluginSession());

    if (format == "inproc")
    {
        // In process the instance is its own reference. mapped stays empty, which hostParameter
        // takes as the sign that both share one parameter list, and the bundle is not looked at.
        session->instance.reset (createPluginFilter());
        session->reference = session->instance.get();
        return session;
    }

    if (! bundle.exists())
    {
        error = "plug-in bundle not found: " + bundle.getFullPathName();
        return nullptr;
    }

    juce::OwnedArray<juce::PluginDescription> types;
    if (format == "vst3")
    {
        session->pluginFormat = std::make_unique<juce::VST3PluginFormat>();
        session->pluginFormat->findAllTypesForFile (types, bundle.getFullPathName());
    }
    else if (format == "lv2")
    {
        session->pluginFormat = std::make_unique<juce::LV2PluginFormat>();
        // LV2 plug-ins are identified by URI and not by path. The folder around the bundle is
        // scanned so that the format knows the bundle, and the plug-in is then asked for by its
        // URI.
        session->pluginFormat->searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), false, false);
        session->pluginFormat->findAllTypesForFile (types, KIRNE_LV2_URI);
    }
    else
    {
        error = "unknown format '" + format + "'";
        return nullptr;
    }

    if (types.isEmpty())
    {
        error = "no plug-in found in " + bundle.getFullPathName();
        return nullptr;
    }

    // The reference must exist before mapParameters runs, since that walks its parameters.
    session->layoutSource = std::make_unique<LayoutSource>();
    session->reference = session->layoutSource.get();

    juce::String loadError;
    // Only the first type found is loaded. The rate and block size are starting values;
    // preparePlugin sets its own.
    session->instance = session->pluginFormat->createInstanceFromDescription (*types[0], 48000.0, 512, loadError);
    if (session->instance == nullptr)
    {
        error = "cannot load " + bundle.getFullPathName() + ": " + loadError;
        return nullptr;
    }

    // mapParameters leaves only the end of a sentence in error, such as "has no parameter gain",
    // and the line below puts the bundle in front. A plug-in that lacks one of our parameters is
    // refused as a whole, so later lookups need not handle gaps.
    if (! session->mapParameters (error))
    {
        error = "the plug-in in " + bundle.getFullPathName() + " " + error;
        return nullptr;
    }
    return session;
}

bool PluginSession::mapParameters (juce::String& error)
{
    // A hosted parameter is found by its identifier: LV2 hosting gives our URI with
    // the identifier last, and orders the parameters by it; VST3 hosting gives a
    // number, so there the name decides.
    const auto& hosted = instance->getParameters();
    // Identifiers are tried over the whole list before any name is. The colon in the suffix test
    // keeps "gain" from matching an identifier that ends in ":drygain".
    const auto find = [&hosted] (const juce::RangedAudioParameter& ours) -> juce::AudioProcessorParameter* {
        for (auto* p : hosted)
            if (auto* h = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
                if (h->getParameterID() == ours.paramID || h->getParameterID().endsWith (":" + ours.paramID))
                    return p;
        juce::AudioProcessorParameter* byName = nullptr;
        for (auto* p : hosted)
            if (p->getName (64) == ours.getName (64))
            {
                // Two hosted parameters with the same name leave no way to tell which is meant, so
                // neither is taken and the mapping fails.
                if (byName != nullptr)
                    return nullptr;
                byName = p;
            }
        return byName;
    };

    for (auto* p : reference->getParameters())
    {
        auto* ours = dynamic_cast<juce::RangedAudioParameter*> (p);
        auto* match = ours != nullptr ? find (*ours) : nullptr;
        if (match == nullptr)
        {
            error = "has no parameter " + (ours != nullptr ? ours->paramID : p->getName (64));
            return false;
        }
        // Exactly one entry is added for each reference parameter, in order, so that mapped[i]
        // belongs to reference parameter i. hostParameter depends on this.
        mapped.push_back (match);
    }
    return true;
}

juce::AudioProcessorParameter* PluginSession::hostParameter (const juce::String& id, juce::RangedAudioParameter*& ranged)
{
    // Looks the identifier up among our parameters and turns its index into the loaded plug-in's
    // parameter. ranged is set to our own parameter, whose range converts plain values, and is
    // left alone when null is returned.
    const auto& params = reference->getParameters();
    for (int i = 0; i < params.size(); ++i)
        if (auto* r = dynamic_cast<juce::RangedAudioParameter*> (params[i]); r != nullptr && r->paramID == id)
        {
            ranged = r;
            return mapped.empty() ? instance->getParameters()[i] : mapped[(size_t) i];
        }
    return nullptr;
}

juce::AudioProcessorParameter* PluginSession::parameter (const juce::String& id)
{
    juce::RangedAudioParameter* ranged = nullptr;
    return hostParameter (id, ranged);
}

juce::String PluginSession::setParameter (const juce::String& id, const juce::String& valueText)
{
    juce::RangedAudioParameter* ranged = nullptr;
    auto* target = hostParameter (id, ranged);
    if (target == nullptr)
        return "unknown parameter '" + id + "'";

    // The text is converted in full before the plug-in is touched, so a refused value changes
    // nothing.
    float value = 0.0f;
    const auto error = plainValueFor (*ranged, valueText, value);
    if (error.isNotEmpty())
        return error;

    // Hosts exchange values scaled to 0 to 1, so our range converts the plain value first: index 1
    // of three choices becomes 0.5. The gesture calls mark the change as one complete edit and
    // must stay paired.
    target->beginChangeGesture();
    target->setValueNotifyingHost (ranged->convertTo0to1 (value));
    target->endChangeGesture();
    return {};
}

juce::String PluginSession::loadPreset (const juce::String& folder, const juce::String& name)
{
    // The cast gives null for a hosted plug-in, in which case layoutSource exists and its bank is
    // used. The index found is valid only for the bank that was searched.
    auto* own = dynamic_cast<reso::ViziVidudodiv*> (instance.get());
    const auto& bank = own != nullptr ? own->presetBank : layoutSource->presetBank;
    const int index = bank.indexOf (folder, name);
    if (index < 0)
        return "unknown preset '" + folder + "/" + name + "'";

    if (own != nullptr)
    {
        own->loadPreset (index);
        return {};
    }

    // A hosted plug-in is reached only through its parameters.
    for (const auto& value : bank.entries[(size_t) index].values)
    {
        juce::RangedAudioParameter* ranged = nullptr;
        // A preset value whose identifier is not among our parameters is skipped, and the rest of
        // the preset is still applied.
        if (auto* target = hostParameter (value.id, ranged))
        {
            target->beginChangeGesture();
            target->setValueNotifyingHost (ranged->convertTo0to1 (value.v));
            target->endChangeGesture();
        }
    }
    return {};
}

juce::String PluginSession::saveState (const juce::File& file)
{
    juce::MemoryBlock state;
    instance->getStateInformation (state);
    // Any outcome other than a completed write is reported as the same error.
    if (dravik::writeTextAtomically (file, stateFileText (state)) != dravik::WriteOutcome::written)
        return "cannot write state file " + file.getFullPathName();
    return {};
}

juce::String PluginSession::restoreState (const juce::File& file)
{
    juce::MemoryBlock bytes;
    // The size cap of 1048576 bytes applies before any content is parsed.
    if (auto error = readRegularFile (file, "state file", maxStateFileBytes, bytes); error.isNotEmpty())
        return error;

    juce::MemoryBlock state;
    if (! parseStateFile (juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize()), state))
        return file.getFullPathName() + " is not a readable host state file";
    // In process pluginFormat is null, so the cast gives null as well and the block is rightly
    // treated as XML. Only LV2 hosting turns the header check off.
    const bool isXmlBlock = dynamic_cast<juce::LV2PluginFormat*> (pluginFormat.get()) == nullptr;
    if (auto error = checkState (state, isXmlBlock); error.isNotEmpty())
        return "state file " + file.getFullPathName() + " holds " + error;

    instance->setStateInformation (state.getData(), (int) state.getSize());
    return {};
}

juce::StringArray PluginSession::describeParameters()
{
    // Names and values are taken from the loaded plug-in, identifiers and order from the
    // reference. Padding widens short columns but does not cut long ones.
    juce::StringArray lines;
    for (auto* p : reference->getParameters())
    {
        juce::RangedAudioParameter* ranged = nullptr;
        const auto id = static_cast<juce::RangedAudioParameter*> (p)->paramID;
        if (auto* hosted = hostParameter (id, ranged))
            lines.add (id.paddedRight (' ', 13) + hosted->getName (32).paddedRight (' ', 14) + hosted->getCurrentValueAsText());
    }
    return lines;
}

void PluginSession::settle()
{
    // Hosted VST3 parameters travel on a 60 Hz timer; the latency comes back asynchronously.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (150);
}
} // namespace kirne::host
