#include "BootLog.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <regex>

namespace
{
// One process start in which three processors write the start-up line together.
bool runChildProcess()
{
    juce::ChildProcess child;
    if (! child.start (KIRNE_BOOT_LOG_CHILD))
        return false;
    child.readAllProcessOutput();
    return child.waitForProcessToFinish (30000) && child.getExitCode() == 0;
}

juce::StringArray linesOf (const juce::File& file)
{
    return juce::StringArray::fromTokens (file.loadFileAsString(), "\n", "");
}
} // namespace

TEST (BootLog, OneLinePerProcessEndingInCrLf)
{
    kirne::test::TempHome home;
    const auto log = reso::bootLogFile();
    EXPECT_EQ (log, home.path().getChildFile (".config/Dravik/KIRNE/boot.log"));
    ASSERT_FALSE (log.getParentDirectory().exists());

    ASSERT_TRUE (runChildProcess());
    auto lines = linesOf (log);
    ASSERT_EQ (lines.size(), 2); // one line and the empty piece after its end
    EXPECT_TRUE (lines[0].endsWith ("\r"));
    EXPECT_TRUE (lines[1].isEmpty());

    ASSERT_TRUE (runChildProcess());
    lines = linesOf (log);
    ASSERT_EQ (lines.size(), 3);
    EXPECT_TRUE (lines[1].endsWith ("\r"));
    EXPECT_NE (lines[0], juce::String());
    EXPECT_TRUE (lines[1].startsWith ("[Boot] Dravik KIRNE 1.0.3 engine 1.0.3 vst3 build "));
}

TEST (BootLog, LineNamesTheBuildAndTheMoment)
{
    const std::regex form (R"(\[Boot\] Dravik KIRNE 1\.0\.3 engine 1\.0\.3 vst3 build )"
                           R"([A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2} at )"
                           R"([0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}(Z|[+-][0-9]{2}:[0-9]{2}))");
    const auto line = reso::bootLine().toStdString();
    EXPECT_TRUE (std::regex_match (line, form)) << line;
}
