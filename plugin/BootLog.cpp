#include "BootLog.h"

#include "ProcessPaths.h"
#include "SupportFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace reso
{
namespace
{
constexpr const char* versionText = "1.0.3";

// Appends to a regular file only: a link there could point anywhere, and a FIFO or
// a device is not a log. The checks hold the opened descriptor, not the name.
void appendToRegularFile (const juce::File& file, const juce::String& text)
{
    const int fd = ::open (file.getFullPathName().toRawUTF8(),
                           O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    struct stat info {};
    if (::fstat (fd, &info) == 0 && S_ISREG (info.st_mode))
    {
        const auto* data = text.toRawUTF8();
        auto size = text.getNumBytesAsUTF8();
        while (size > 0)
        {
            const auto n = ::write (fd, data, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            data += n;
            size -= (size_t) n;
        }
    }
    ::close (fd);
}
} // namespace

juce::String bootLine()
{
    auto line = juce::String ("[Boot] Dravik KIRNE ") + versionText + " engine " + versionText + " vst3 build "
                + __DATE__ + " " + __TIME__ + " at " + juce::Time::getCurrentTime().toISO8601 (true);
    // Why the window will show no text, where someone looking into the log will find it.
    if (const auto reason = dravik::unsafeLookupReason())
        line << "; plain window without text: " << juce::String (*reason);
    return line;
}

juce::File bootLogFile()
{
    const auto support = dravik::supportRoot();
    return support.has_value() ? support->getChildFile ("KIRNE").getChildFile ("boot.log") : juce::File();
}

void writeBootOnce()
{
    static std::once_flag once;
    std::call_once (once, [] {
        const auto line = bootLine();
        juce::Logger::outputDebugString (line);
        const auto file = bootLogFile();
        if (file == juce::File() || ! file.getParentDirectory().createDirectory())
            return;
        appendToRegularFile (file, line + "\r\n");
    });
}
} // namespace reso
