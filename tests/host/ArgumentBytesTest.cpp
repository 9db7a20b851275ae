/*
 * Runs the host program with arguments as raw bytes and checks its exit code and what it prints.
 * Both tests go through runWithBytes, which spawns the program, reads its output to the end and
 * then reaps it. Malformed UTF-8 must be refused with the argument's position, while well-formed
 * multi-byte text must reach file names and messages unchanged.
 */
#include "HostProgram.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace
{
class ArgumentBytesTest : public kirne::test::HostProgramTest
{
protected:
    // The program run with arguments as raw bytes, which no juce::String can carry.
    Run runWithBytes (const std::vector<std::string>& args)
    {
        // The list points into args without copying, so args must stay alive and unchanged until
        // the spawn.
        std::vector<char*> argv { const_cast<char*> (KIRNE_HOST_PROGRAM) };
        for (const auto& arg : args)
            argv.push_back (const_cast<char*> (arg.c_str()));
        argv.push_back (nullptr);

        Run result;
        int output[2];
        if (::pipe (output) != 0)
            return result;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        // Both streams share one pipe, so a message is seen whichever of them it is written to.
        posix_spawn_file_actions_adddup2 (&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2 (&actions, output[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose (&actions, output[0]);
        pid_t pid = 0;
        const auto spawned = posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy (&actions);
        ::close (output[1]);

        std::string text;
        char buffer[4096];
        // Ends at end of file, which comes only because the parent has closed its own write end.
        // Reading goes before waitpid: a child that filled the pipe would block and never exit.
        for (ssize_t got; (got = ::read (output[0], buffer, sizeof buffer)) > 0;)
            text.append (buffer, (size_t) got);
        ::close (output[0]);

        int status = 0;
        // After a failed spawn or a death by signal, exitCode keeps the default that Run gives it.
        if (spawned == 0 && ::waitpid (pid, &status, 0) == pid && WIFEXITED (status))
            result.exitCode = WEXITSTATUS (status);
        result.output = juce::String::fromUTF8 (text.data(), (int) text.size());
        return result;
    }
};

TEST_F (ArgumentBytesTest, AnArgumentThatIsNotUtf8IsRefusedByPosition)
{
    const std::string strayContinuations (11, '\x80');
    std::string overlongEscapes;
    // Each pair is U+001B spelt in two bytes where one is enough, a form UTF-8 forbids.
    for (int i = 0; i < 10; ++i)
        overlongEscapes += "\xc0\x9b";

    const struct
    {
        // Positions count from 1 after the program's name. The last case has two bad arguments,
        // and the first of them, 2, must be named.
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        { { strayContinuations }, "argument 1 is not valid UTF-8" },
        { { "--block", "64", overlongEscapes }, "argument 3 is not valid UTF-8" },
        { { "--preset", "VOCALS/\xed\xa0\x80", "latency" }, "argument 2 is not valid UTF-8" }, // a surrogate
        { { "params", "--set", "depth=\xf4\x90\x80\x80" }, "argument 3 is not valid UTF-8" }, // past U+10FFFF
        { { "render", "in\xe2\x82", overlongEscapes }, "argument 2 is not valid UTF-8" }, // cut short, then another
    };

    for (const auto& c : cases)
    {
        const auto result = runWithBytes (c.args);
        EXPECT_EQ (result.exitCode, 2) << c.message << "\n" << result.output;
        EXPECT_EQ (result.output.trim(), c.message);
    }
}

TEST_F (ArgumentBytesTest, MultiByteArgumentsArriveWhole)
{
    const auto folder = home.path().getChildFile (juce::String::fromUTF8 ("\xc3\xbcn\xc3\xafk\xe2\x82\xac \xf0\x9f\x8e\x9b"));
    ASSERT_TRUE (folder.createDirectory());
    const auto input = folder.getChildFile ("in.wav");
    const auto output = folder.getChildFile ("out.wav");
    ASSERT_TRUE (writeWav ("in.wav", 2, 4800).moveFileTo (input));

    auto result = runWithBytes ({ "render", input.getFullPathName().toStdString(), output.getFullPathName().toStdString() });
    EXPECT_EQ (result.exitCode, 0) << result.output;
    EXPECT_TRUE (output.existsAsFile());

    // Exit code 1 rather than 2 shows that the name passed the UTF-8 check and failed only in the
    // preset lookup.
    result = runWithBytes ({ "--preset", "VOCALS/CAF\xc3\x89", "latency" });
    EXPECT_EQ (result.exitCode, 1);
    EXPECT_TRUE (result.output.contains (juce::String::fromUTF8 ("unknown preset 'VOCALS/CAF\xc3\x89'"))) << result.output;
}
} // namespace
