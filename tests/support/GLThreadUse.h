#pragma once

#include <juce_core/juce_core.h>

#include <unistd.h>

namespace kirne::test
{
// What this process's OpenGL threads have done so far, read from /proc/self/task:
// the framework's render threads ("OpenGL Renderer", and the driver's threads they start)
// and the software driver's workers ("llvmpipe-N"). A render thread sleeps until
// a frame is asked for, so its voluntary context switches grow only while frames are.
struct GLThreadUse
{
    int renderThreads = 0;
    long long renderWakes = 0;
    double cpuSeconds = 0.0; // user and system time of all of them

    static GLThreadUse now()
    {
        GLThreadUse use;
        const double tick = (double) ::sysconf (_SC_CLK_TCK);
        for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        {
            const auto name = task.getChildFile ("comm").loadFileAsString().trim();
            const bool render = name == "OpenGL Renderer";
            if (! render && ! name.startsWith ("llvmpipe"))
                continue;

            // Fields after the parenthesised name, from the third on: utime and stime are the 14th and 15th.
            const auto stat = juce::StringArray::fromTokens (
                task.getChildFile ("stat").loadFileAsString().fromLastOccurrenceOf (")", false, false).trim(), " ", "");
            if (stat.size() > 12)
                use.cpuSeconds += (double) (stat[11].getLargeIntValue() + stat[12].getLargeIntValue()) / tick;
            if (! render)
                continue;

            ++use.renderThreads;
            for (const auto& line : juce::StringArray::fromLines (task.getChildFile ("status").loadFileAsString()))
                if (line.startsWith ("voluntary_ctxt_switches:"))
                    use.renderWakes += line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();
        }
        return use;
    }
};
} // namespace kirne::test
