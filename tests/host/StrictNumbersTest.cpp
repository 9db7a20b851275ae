/*
 * Passes number texts to the host program's --block and --set options and checks which ones it
 * takes. Refused texts must give the right exit code, 2 for a block size and 1 for a parameter,
 * and the right message. Accepted ones are read back through the params command.
 */
#include "HostProgram.h"

namespace
{
class StrictNumbersTest : public kirne::test::HostProgramTest
{
};

TEST_F (StrictNumbersTest, ANumberIsTakenOnlyWhenTheWholeTextIsAFiniteNumberInRange)
{
    // Many of these would pass a looser parser. 4294967808 is 2^32 + 512 and becomes 512 when cut
    // to 32 bits, 512x starts with a valid number, and 0x200 is 512 in hexadecimal. 1e999
    // overflows a double to infinity and so is not a number, while -1e40 is finite as a double but
    // too large for a float, and must be reported as out of range.
    const struct
    {
        juce::StringArray args;
        int exitCode;
        const char* message;
    } refused[] = {
        { { "--block", "4294967808" }, 2, "block size must be" },
        { { "--block", "99999999999999999999999" }, 2, "block size must be" },
        { { "--block", "65537" }, 2, "block size must be" },
        { { "--block", "0" }, 2, "block size must be" },
        { { "--block", "-512" }, 2, "block size must be" },
        { { "--block", "512x" }, 2, "block size must be" },
        { { "--block", " 512" }, 2, "block size must be" },
        { { "--block", "5e2" }, 2, "block size must be" },
        { { "--block", "0x200" }, 2, "block size must be" },
        { { "--set", "depth=1..2" }, 1, "'1..2' for depth is not a number" },
        { { "--set", "depth=0.5abc" }, 1, "is not a number" },
        { { "--set", "depth=0x1" }, 1, "is not a number" },
        { { "--set", "depth=nan" }, 1, "is not a number" },
        { { "--set", "depth=inf" }, 1, "is not a number" },
        { { "--set", "depth=1e999" }, 1, "is not a number" },
        { { "--set", "depth=--0.5" }, 1, "is not a number" },
        { { "--set", "depth=+-0.5" }, 1, "is not a number" },
        { { "--set", "depth=" }, 1, "is not a number" },
        { { "--set", "depth=1e30" }, 1, "out of range" },
        { { "--set", "trim=-1e40" }, 1, "out of range" },
        { { "--set", "quality=1.5" }, 1, "out of range" },
    };
    for (const auto& c : refused)
    {
        auto args = c.args;
        // With a valid command at the end, the number is the only thing left to refuse.
        args.add ("latency");
        const auto result = run (args);
        EXPECT_EQ (result.exitCode, c.exitCode) << args.joinIntoString (" ") << "\n" << result.output;
        EXPECT_TRUE (result.output.contains (c.message)) << args.joinIntoString (" ") << "\n" << result.output;
    }

    // A leading zero, a bare decimal point, a plus sign and an exponent are all fine here, though
    // --block refuses an exponent. A choice can be given by number: quality 2 reads back as HIGH.
    const auto result = run ({ "--block", "0256", "--set", "depth=.25", "--set", "trim=+1.5", "--set", "mix=5e-1",
                               "--set", "quality=2", "params" });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    EXPECT_TRUE (result.output.contains ("25 %")) << result.output;
    EXPECT_TRUE (result.output.contains ("1.5 dB")) << result.output;
    EXPECT_TRUE (result.output.contains ("50 %")) << result.output;
    EXPECT_TRUE (result.output.contains ("HIGH")) << result.output;
}
} // namespace
