/*
 * Runs the host program with output paths that would overwrite something or cannot be written, and
 * checks that it refuses them. A refusal means exit code 1, a message giving the reason, and no
 * change on disk. The last test covers an overlap that is allowed, a state file that one run both
 * reads and writes.
 */
#include "HostProgram.h"

#include <sys/stat.h>
#include <unistd.h>

namespace
{
class OutputPathTest : public kirne::test::HostProgramTest
{
};

TEST_F (OutputPathTest, OutputsThatAreFoldersOtherFilesOrTheInputAreRefusedAndNothingIsTouched)
{
    const auto input = writeWav ("in.wav", 2, 4800);
    const auto in = input.getFullPathName();
    file ("empty").createDirectory();
    file ("full").createDirectory();
    file ("full/keep.txt").replaceWithText ("kept");
    // A hard link has a path of its own and nothing in it to resolve, so only the identity of the
    // file shows that it is the input. The symbolic link below can be found by following it.
    ASSERT_EQ (::link (in.toRawUTF8(), file ("hard.wav").getFullPathName().toRawUTF8()), 0);
    ASSERT_TRUE (input.createSymbolicLink (file ("soft.wav"), true));
    // Opening a FIFO for writing blocks until a reader comes, so the program has to look at the
    // file type before it opens the path.
    ASSERT_EQ (::mkfifo (file ("pipe").getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_TRUE (file ("full").createSymbolicLink (file ("folder-link"), true));
    const auto path = [this] (const char* name) { return file (name).getFullPathName(); };

    // The message is a fragment looked for in the output. Neither out.wav nor a.wav exists when
    // its case runs, so those clashes must be found between paths that name no file yet. The path
    // through full/.. reaches the input because full exists. /proc takes no new files even from
    // the superuser, so that case needs no skip.
    const struct
    {
        const char* name;
        juce::StringArray args;
        const char* message;
    } cases[] = {
        { "an empty directory", { "render", in, path ("empty") }, "is an existing directory" },
        { "a directory with files", { "render", in, path ("full") }, "is an existing directory" },
        { "a link to a directory", { "render", in, path ("folder-link") }, "is an existing directory" },
        { "the input itself", { "render", in, in }, "is the input" },
        { "the input by another path", { "render", in, path ("full") + "/../in.wav" }, "is the input" },
        { "a hard link to the input", { "render", in, path ("hard.wav") }, "is the input" },
        { "a symbolic link to the input", { "render", in, path ("soft.wav") }, "is the input" },
        // A FIFO stands for every special file: a device here would be at risk if the check failed.
        { "a FIFO", { "render", in, path ("pipe") }, "pipe exists and is not a regular file" },
        { "a state output that is the input", { "--state-out", path ("soft.wav"), "render", in, path ("out.wav") }, "is the input" },
        { "a state output that is the output", { "--state-out", path ("out.wav"), "render", in, path ("out.wav") },
          "is the state output" },
        { "a state output that is a directory", { "--state-out", path ("empty"), "latency" }, "is an existing directory" },
        { "a demo writing its input over its output", { "demo", path ("a.wav"), path ("a.wav") }, "is the output" },
        { "a folder nothing can be written into", { "render", in, "/proc/kirne-out.wav" }, "cannot write" },
        { "a missing folder", { "render", in, path ("missing/out.wav") }, "cannot write" },
    };

    juce::MemoryBlock original;
    input.loadFileAsData (original);
    // Taken once everything above is in place, and compared after each run, so a file left behind
    // is reported under the case that made it.
    const auto before = filesInHome();
    for (const auto& c : cases)
    {
        const auto result = run (c.args);
        EXPECT_EQ (result.exitCode, 1) << c.name << "\n" << result.output;
        EXPECT_TRUE (result.output.contains (c.message)) << c.name << "\n" << result.output;
        EXPECT_EQ (filesInHome(), before) << c.name;
        // A list of files need not show an input truncated or rewritten in place, so its bytes are
        // compared too.
        juce::MemoryBlock now;
        input.loadFileAsData (now);
        EXPECT_EQ (now, original) << c.name;
    }
    EXPECT_TRUE (file ("empty").isDirectory());
    EXPECT_EQ (file ("full/keep.txt").loadFileAsString(), "kept");
}

TEST_F (OutputPathTest, AReadOnlyFolderGetsNoOutput)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    const auto input = writeWav ("in.wav", 1, 4800);
    const auto folder = file ("locked");
    folder.createDirectory();
    folder.setReadOnly (true);
    const auto result = run ({ "render", input.getFullPathName(), folder.getChildFile ("out.wav").getFullPathName() });
    // Write permission returns before the checks, so a file that got in despite the lock can still
    // be deleted.
    folder.setReadOnly (false);
    EXPECT_EQ (result.exitCode, 1);
    EXPECT_TRUE (result.output.contains ("cannot write")) << result.output;
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST_F (OutputPathTest, AStateMaySaveOverTheFileItWasRestoredFrom)
{
    const auto state = file ("state.plist");
    ASSERT_EQ (run ({ "--set", "depth=0.3", "--state-out", state.getFullPathName(), "latency" }).exitCode, 0);
    // This run must read the state before it writes to the same path. If the file were emptied
    // first, the depth of 0.3 would be lost and the last run would not show 30 %. The trim of -2.0
    // dB shows that the new state was really written.
    auto result = run ({ "--state-in", state.getFullPathName(), "--set", "trim=-2", "--state-out", state.getFullPathName(), "latency" });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    result = run ({ "--state-in", state.getFullPathName(), "params" });
    EXPECT_TRUE (result.output.contains ("30 %")) << result.output;
    EXPECT_TRUE (result.output.contains ("-2.0 dB")) << result.output;
}
} // namespace
