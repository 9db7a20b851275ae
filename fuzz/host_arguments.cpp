#include "Harness.h"

#include "CommandLine.h"
#include "StrictUtf8.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// An oracle apart from the validator: JUCE's lenient decoder turns well-formed
// bytes, and only those, into characters that are no surrogates, lie within
// U+10FFFF and encode back to exactly the same bytes.
bool decodesBackExactly(const std::string& bytes)
{
    juce::CharPointer_UTF8 read(bytes.c_str());
    std::string again;
    while (!read.isEmpty())
    {
        const auto c = read.getAndAdvance();
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            return false;
        char encoded[8];
        juce::CharPointer_UTF8 write(encoded);
        write.write(c);
        again.append(encoded, (std::size_t) (write.getAddress() - encoded));
    }
    return again == bytes;
}

bool isOneOf(const juce::String& text, const juce::StringArray& choices)
{
    return choices.contains(text);
}
} // namespace

// kirne-host's argument list: the input split at NUL bytes, as the system passes
// arguments. An argument that is not well-formed UTF-8 is refused by position;
// help is wanted only when asked for; an accepted command line asks for something
// the program can do.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> args;
    if (size > 0)
    {
        const std::string bytes(reinterpret_cast<const char*>(data), size);
        for (std::size_t start = 0; start <= bytes.size();)
        {
            const auto end = std::min(bytes.find('\0', start), bytes.size());
            args.push_back(bytes.substr(start, end - start));
            start = end + 1;
        }
    }

    std::vector<const char*> argv;
    int firstRefused = 0;
    for (size_t i = 0; i < args.size(); ++i)
    {
        argv.push_back(args[i].c_str());
        const bool wellFormed = decodesBackExactly(args[i]);
        KIRNE_FUZZ_CHECK(dravik::isStrictUtf8(args[i].data(), args[i].size()) == wellFormed);
        if (!wellFormed && firstRefused == 0)
            firstRefused = (int) i + 1;
    }

    const auto parsed = kirne::host::parseCommandLine((int) argv.size(), argv.data());
    if (firstRefused > 0)
    {
        KIRNE_FUZZ_CHECK(parsed.error == "argument " + juce::String(firstRefused) + " is not valid UTF-8");
        return 0;
    }
    if (parsed.helpWanted)
    {
        KIRNE_FUZZ_CHECK(parsed.error.isEmpty());
        KIRNE_FUZZ_CHECK(std::find(args.begin(), args.end(), "--help") != args.end()
                         || std::find(args.begin(), args.end(), "-h") != args.end());
        return 0;
    }
    if (parsed.error.isNotEmpty())
        return 0;

    const auto& o = parsed.options;
    KIRNE_FUZZ_CHECK(isOneOf(o.command, { "params", "latency", "render", "demo" }));
    KIRNE_FUZZ_CHECK(isOneOf(o.format, { "inproc", "vst3", "lv2" }));
    KIRNE_FUZZ_CHECK(o.format == "inproc" || o.plugin != juce::File());
    KIRNE_FUZZ_CHECK(o.blockSize >= 1 && o.blockSize <= 65536);
    const bool rendering = o.command == "render" || o.command == "demo";
    KIRNE_FUZZ_CHECK(rendering == (o.input != juce::File() && o.output != juce::File()));
    return 0;
}
