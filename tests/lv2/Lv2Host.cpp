/*
 * Loads an LV2 bundle through lilv, reads the plug-in's description and runs it on buffers of its
 * own. The description can be read once the constructor has found the plug-in; running blocks and
 * saving state need a successful instantiate first. Parameter changes are queued and go out as
 * patch messages with the next block. One URID map serves the features, the messages and the saved
 * state, so an id means the same URI in each of them.
 */
#include "Lv2Host.h"

// The framework's copy of the LV2 headers comes first on the include path, and its
// atom helpers do not compile cleanly with our warnings.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wparentheses"
#include <lv2/atom/forge.h>
#pragma GCC diagnostic pop
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/patch/patch.h>
#include <lv2/state/state.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kirne::test
{
namespace
{
// The buffers of this size are made of uint64_t, 65536 / 8 = 8192 of them, which gives atoms the
// 8-byte alignment they need.
constexpr size_t atomCapacityBytes = 1 << 16;

// A LilvNode the caller owns.
struct OwnedNode
{
    explicit OwnedNode (LilvNode* n) : node (n) {}
    ~OwnedNode() { lilv_node_free (node); }
    OwnedNode (const OwnedNode&) = delete;
    OwnedNode& operator= (const OwnedNode&) = delete;
    LilvNode* node;
};

// NAN marks a value the description leaves out, so it cannot be mistaken for a real 0.
float asFloat (const LilvNode* node)
{
    return node != nullptr && lilv_node_is_literal (node) ? lilv_node_as_float (node) : NAN;
}

// Takes ownership of the node.
std::string textOf (LilvNode* node)
{
    // Frees the node on every return, and only after the returned string has been copied from it.
    const OwnedNode owned (node);
    if (node == nullptr)
        return {};
    return lilv_node_is_uri (node) ? lilv_node_as_uri (node) : lilv_node_as_string (node);
}
} // namespace

// Both features carry this object's address, so the map must stay where it is while a plug-in
// holds them. The lambdas capture nothing, which lets them convert to the plain function pointers
// LV2 asks for.
UridMap::UridMap()
{
    mapFeature.handle = this;
    mapFeature.map = [] (LV2_URID_Map_Handle h, const char* uri) { return static_cast<UridMap*> (h)->map (uri); };
    unmapFeature.handle = this;
    unmapFeature.unmap = [] (LV2_URID_Unmap_Handle h, LV2_URID urid) { return static_cast<UridMap*> (h)->unmap (urid); };
}

// An id is the URI's index plus 1, as LV2 keeps 0 for no URID: the first URI gets 1, and asking
// for it again finds index 0 and gives 1 again. Entries are not removed or reordered, which would
// change ids already handed out.
LV2_URID UridMap::map (const char* uri)
{
    const std::lock_guard<std::mutex> guard (lock);
    for (size_t i = 0; i < uris.size(); ++i)
        if (*uris[i] == uri)
            return (LV2_URID) i + 1;
    // Each string has its own allocation, so a pointer given out by unmap stays valid when the
    // vector grows and moves its elements.
    uris.push_back (std::make_unique<std::string> (uri));
    return (LV2_URID) uris.size();
}

const char* UridMap::unmap (LV2_URID urid)
{
    const std::lock_guard<std::mutex> guard (lock);
    // Id 0 and ids not yet handed out give null.
    return urid >= 1 && urid <= uris.size() ? uris[urid - 1]->c_str() : nullptr;
}

Lv2Host::Lv2Host (const std::string& bundleFolder, const std::string& pluginUri)
    : world (lilv_world_new())
{
    // A bundle's URI has to end in a slash, or the relative URIs in its manifest resolve against
    // the folder above.
    const OwnedNode bundle (lilv_new_file_uri (world, nullptr, (bundleFolder + "/").c_str()));
    lilv_world_load_bundle (world, bundle.node);
    const OwnedNode uri (lilv_new_uri (world, pluginUri.c_str()));
    // The plug-in belongs to the world and is not freed on its own.
    plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri.node);
    if (plugin == nullptr)
        error = "no plug-in " + pluginUri + " in " + bundleFolder;
    else if (! lilv_plugin_verify (plugin))
        error = "the description of " + pluginUri + " does not verify";
}

Lv2Host::~Lv2Host()
{
    // The instance goes first, while the world that holds its plug-in's description is still
    // there.
    if (instance != nullptr)
    {
        lilv_instance_deactivate (instance);
        lilv_instance_free (instance);
    }
    lilv_world_free (world);
}

// Walks the plug-in's patch:writable properties and keeps those marked as enumerations.
// Collections from lilv_world_find_nodes and nodes from lilv_world_get are freed here; nodes from
// lilv_nodes_get belong to their collection and must not be.
std::vector<Lv2Host::Parameter> Lv2Host::enumeratedParameters() const
{
    const OwnedNode writable (lilv_new_uri (world, LV2_PATCH__writable));
    const OwnedNode portProperty (lilv_new_uri (world, LV2_CORE__portProperty));
    const OwnedNode enumeration (lilv_new_uri (world, LV2_CORE__enumeration));
    const OwnedNode toggled (lilv_new_uri (world, LV2_CORE__toggled));
    const OwnedNode minimum (lilv_new_uri (world, LV2_CORE__minimum));
    const OwnedNode maximum (lilv_new_uri (world, LV2_CORE__maximum));
    const OwnedNode defaultValue (lilv_new_uri (world, LV2_CORE__default));
    const OwnedNode scalePoint (lilv_new_uri (world, LV2_CORE__scalePoint));
    const OwnedNode label (lilv_new_uri (world, LILV_NS_RDFS "label"));
    const OwnedNode value (lilv_new_uri (world, LILV_NS_RDF "value"));

    std::vector<Parameter> result;
    LilvNodes* parameters = lilv_world_find_nodes (world, lilv_plugin_get_uri (plugin), writable.node, nullptr);
    LILV_FOREACH (nodes, i, parameters)
    {
        const LilvNode* node = lilv_nodes_get (parameters, i);
        if (! lilv_world_ask (world, node, portProperty.node, enumeration.node))
            continue;

        Parameter parameter;
        parameter.uri = lilv_node_as_uri (node);
        parameter.toggled = lilv_world_ask (world, node, portProperty.node, toggled.node);
        // The temporary owner lives to the end of the full expression, so the node is freed after
        // its value is read.
        parameter.minimum = asFloat (OwnedNode (lilv_world_get (world, node, minimum.node, nullptr)).node);
        parameter.maximum = asFloat (OwnedNode (lilv_world_get (world, node, maximum.node, nullptr)).node);
        parameter.defaultValue = asFloat (OwnedNode (lilv_world_get (world, node, defaultValue.node, nullptr)).node);

        LilvNodes* points = lilv_world_find_nodes (world, node, scalePoint.node, nullptr);
        LILV_FOREACH (nodes, p, points)
        {
            const LilvNode* point = lilv_nodes_get (points, p);
            parameter.points.push_back ({ textOf (lilv_world_get (world, point, label.node, nullptr)),
                                          asFloat (OwnedNode (lilv_world_get (world, point, value.node, nullptr)).node) });
        }
        lilv_nodes_free (points);
        // RDF gives scale points no order, so they are put in order of value: 1, 0, 0.5 becomes 0,
        // 0.5, 1.
        std::stable_sort (parameter.points.begin(), parameter.points.end(),
                          [] (const ScalePoint& a, const ScalePoint& b) { return a.value < b.value; });
        result.push_back (std::move (parameter));
    }
    lilv_nodes_free (parameters);
    return result;
}

std::string Lv2Host::makerHomepage() const
{
    // lilv hands over a new node here, which textOf frees; a description without one gives an
    // empty string.
    return textOf (lilv_plugin_get_author_homepage (plugin));
}

std::string Lv2Host::makerMailbox() const
{
    return textOf (lilv_plugin_get_author_email (plugin));
}

std::pair<std::string, std::string> Lv2Host::firstUi() const
{
    LilvUIs* uis = lilv_plugin_get_uis (plugin);
    std::pair<std::string, std::string> found;
    LILV_FOREACH (uis, i, uis)
    {
        const LilvUI* ui = lilv_uis_get (uis, i);
        // Null when the binary's URI is not a file URI, which leaves the pair empty. The path is
        // lilv's allocation, copied into the pair before it is freed.
        char* file = lilv_file_uri_parse (lilv_node_as_uri (lilv_ui_get_binary_uri (ui)), nullptr);
        if (file != nullptr)
            found = { lilv_node_as_uri (lilv_ui_get_uri (ui)), file };
        lilv_free (file);
        break;
    }
    lilv_uis_free (uis);
    return found;
}

// Returns an empty string on success, otherwise what went wrong. The plug-in is activated only
// after every port has been connected.
std::string Lv2Host::instantiate (double sampleRate)
{
    const auto intType = urids.map (LV2_ATOM__Int);
    // Minimum and maximum point at the same value, telling the plug-in to expect one block length.
    // The zeroed entry ends the list.
    options = { { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__minBlockLength), sizeof (int32_t), intType, &maxBlock },
                { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), intType, &maxBlock },
                { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr } };
    mapFeature = { LV2_URID__map, &urids.mapFeature };
    unmapFeature = { LV2_URID__unmap, &urids.unmapFeature };
    // Taken once options is filled, as assigning to it can move its storage.
    optionsFeature = { LV2_OPTIONS__options, options.data() };
    boundedFeature = { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    features = { &mapFeature, &unmapFeature, &optionsFeature, &boundedFeature, nullptr };

    instance = lilv_plugin_instantiate (plugin, sampleRate, features.data());
    if (instance == nullptr)
        return "the plug-in did not instantiate";

    const OwnedNode audioPort (lilv_new_uri (world, LV2_CORE__AudioPort));
    const OwnedNode atomPort (lilv_new_uri (world, LV2_ATOM__AtomPort));
    const OwnedNode inputPort (lilv_new_uri (world, LV2_CORE__InputPort));

    const auto portCount = lilv_plugin_get_num_ports (plugin);
    // Without a latency port this is portCount, an index the loop below never reaches.
    const auto latencyPort = lilv_plugin_has_latency (plugin) ? lilv_plugin_get_latency_port_index (plugin) : portCount;
    controls.assign (portCount, 0.0f);
    // Control ports start at their described defaults; lilv writes NAN for a port without one.
    lilv_plugin_get_port_ranges_float (plugin, nullptr, nullptr, controls.data());
    atomIn.assign (atomCapacityBytes / sizeof (uint64_t), 0);
    atomOut.assign (atomCapacityBytes / sizeof (uint64_t), 0);

    for (uint32_t index = 0; index < portCount; ++index)
    {
        const LilvPort* port = lilv_plugin_get_port_by_index (plugin, index);
        const bool input = lilv_port_is_a (plugin, port, inputPort.node);
        void* data = &controls[index];
        if (index == latencyPort)
            data = &latencyOut;
        else if (lilv_port_is_a (plugin, port, atomPort.node))
            data = input ? atomIn.data() : atomOut.data();
        else if (lilv_port_is_a (plugin, port, audioPort.node))
        {
            auto& buffers = input ? audioIn : audioOut;
            // Adding a buffer may move the earlier ones, but their samples stay in place, so the
            // addresses already connected remain valid.
            buffers.emplace_back (blockSize, 0.0f);
            if (input)
                for (int s = 0; s < blockSize; ++s)
                    buffers.back()[(size_t) s] = 0.3f * std::sin (0.05f * (float) s);
            data = buffers.back().data();
        }
        lilv_instance_connect_port (instance, index, data);
    }
    if (audioIn.size() != 2 || audioOut.size() != 2)
        return "the plug-in does not have two audio inputs and two audio outputs";

    lilv_instance_activate (instance);
    return {};
}

void Lv2Host::setParameter (const std::string& uri, float value)
{
    // Two changes to one property before the next block both go out, in the order they were made.
    pending.emplace_back (urids.map (uri.c_str()), value);
}

// Runs before each block even with nothing pending: the empty sequence then replaces the last one,
// whose events would otherwise be sent again.
void Lv2Host::writeInputSequence()
{
    LV2_Atom_Forge forge;
    lv2_atom_forge_init (&forge, &urids.mapFeature);
    lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (atomIn.data()), atomCapacityBytes);

    LV2_Atom_Forge_Frame sequence;
    lv2_atom_forge_sequence_head (&forge, &sequence, 0);
    for (const auto& [property, value] : pending)
    {
        LV2_Atom_Forge_Frame object;
        // Every change is placed at frame 0, the block's first sample.
        lv2_atom_forge_frame_time (&forge, 0);
        lv2_atom_forge_object (&forge, &object, 0, urids.map (LV2_PATCH__Set));
        lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__property));
        lv2_atom_forge_urid (&forge, property);
        lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__value));
        lv2_atom_forge_float (&forge, value);
        // The forge adds each write to the size of all open frames, so the object is closed before
        // the next event or it would swallow that event.
        lv2_atom_forge_pop (&forge, &object);
    }
    lv2_atom_forge_pop (&forge, &sequence);
    pending.clear();
}

void Lv2Host::runBlocks (int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (inputSignal)
            for (auto& channel : audioIn)
                for (size_t n = 0; n < channel.size(); ++n)
                    channel[n] = inputSignal (played + (long long) n);
        played += blockSize;
        writeInputSequence();
        // An output sequence port is handed over as an empty chunk of its full capacity.
        auto* out = reinterpret_cast<LV2_Atom*> (atomOut.data());
        out->type = urids.map (LV2_ATOM__Chunk);
        // The size leaves out the atom's own header, 65536 - 8 = 65528. It is set again for each
        // block because the plug-in writes its own type and size over it.
        out->size = (uint32_t) (atomCapacityBytes - sizeof (LV2_Atom));
        lilv_instance_run (instance, blockSize);
    }
}

// Positions count from the first block run, not from this call, so a signal set later does not
// start at 0.
void Lv2Host::setInput (std::function<float (long long)> signal)
{
    inputSignal = std::move (signal);
}

// Calls the plug-in's own save and keeps the text it stores, whatever its key; a later string
// replaces an earlier one. Empty when the plug-in offers no state interface or stores no string.
std::string Lv2Host::savedState()
{
    const auto* state = static_cast<const LV2_State_Interface*> (
        lilv_instance_get_extension_data (instance, LV2_STATE__interface));
    if (state == nullptr)
        return {};

    struct Store
    {
        LV2_URID stringType;
        std::string text;
    } store { urids.map (LV2_ATOM__String), {} };

    const auto storeFunction = [] (LV2_State_Handle handle, uint32_t, const void* value, size_t size, uint32_t type,
                                   uint32_t) -> LV2_State_Status
    {
        auto& into = *static_cast<Store*> (handle);
        // An atom string's size counts its closing null, which strnlen drops: "abc" comes with
        // size 4 and is kept as 3 characters. A value without a null is read no further than its
        // size.
        if (type == into.stringType && size > 0)
            into.text.assign (static_cast<const char*> (value), strnlen (static_cast<const char*> (value), size));
        // Values of other types are passed over but still reported as stored, so the plug-in has
        // no error to stop at.
        return LV2_STATE_SUCCESS;
    };
    state->save (lilv_instance_get_handle (instance), storeFunction, &store,
                 LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features.data());
    return store.text;
}
} // namespace kirne::test
