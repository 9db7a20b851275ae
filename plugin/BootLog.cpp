#include "BootLog.h"

#include "SupportFiles.h"

#include <mutex>

namespace reso
{
namespace
{
constexpr const char* versionText = "1.0.3";
} // namespace

juce::String bootLine()
{
    return juce::String ("[Boot] Dravik KIRNE ") + versionText + " engine " + versionText + " vst3 build "
           + __DATE__ + " " + __TIME__ + " at " + juce::Time::getCurrentTime().toISO8601 (true);
}

juce::File bootLogFile()
{
    return dravik::supportRoot().getChildFile ("KIRNE").getChildFile ("boot.log");
}

void writeBootOnce()
{
    static std::once_flag once;
    std::call_once (once, [] {
        const auto line = bootLine();
        juce::Logger::outputDebugString (line);
        const auto file = bootLogFile();
        if (! file.getParentDirectory().createDirectory())
            return;
        file.appendText (line + "\n", false, false, "\r\n");
    });
}
} // namespace reso
