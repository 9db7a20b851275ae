/*
 * Turns the argument list into HostOptions, or into an error text or a request for help. The raw
 * overload checks the encoding of the whole list and then hands it to the other one, which walks
 * it once: options take the word after them, and the remaining words are collected as the command
 * and its files. The command, its file count and the need for a bundle are judged after the walk,
 * so options may stand before or after the command. The first error ends the work, and options may
 * then be half filled, so callers look at error and helpWanted first. Paths are made absolute here
 * but not opened.
 */
#include "CommandLine.h"

#include "NumberText.h"
#include "ProcessPaths.h"
#include "StrictUtf8.h"

namespace kirne::host
{
namespace
{
// A path as given: absolute as it is, anything else from the working folder, read
// with the strict check. A leading "~" is a name in that folder, as the shell has
// already expanded any it meant. Empty, with the error set, when there is no usable
// working folder.
juce::File pathFrom (const juce::String& text, juce::String& error)
{
    if (text.startsWithChar ('/'))
        return juce::File (text);
    const auto folder = dravik::workingFolder();
    if (! folder.has_value())
    {
        error = "the working folder's name is not valid UTF-8 (or it cannot be read), so the relative path '"
                + text + "' cannot be used; give it as an absolute path";
        return {};
    }
    // Joined as plain text so that "~" gets no special meaning: in /work, "~/a.wav" becomes
    // /work/~/a.wav.
    return juce::File (folder->getFullPathName() + "/" + text);
}
} // namespace

juce::String usage()
{
    return "usage: kirne-host [--format inproc|vst3|lv2] [--plugin BUNDLE] COMMAND [options]\n"
           "commands:\n"
           "  params                 list the parameters with their current texts\n"
           "  latency                print the latency in samples\n"
           "  render IN.wav OUT.wav  render a mono or stereo WAV file through the plug-in: 8, 16,\n"
           "                         24 or 32-bit integer or 32 or 64-bit float, 8 to 768 kHz,\n"
           "                         up to 256 MiB; OUT.wav may not be IN.wav or a directory\n"
           "  demo IN.wav OUT.wav    write the built-in test signal to IN.wav, render it to OUT.wav\n"
           "                         and print how far each of its resonances was lowered\n"
           "options:\n"
           "  --block N              host block size in samples (default 512)\n"
           "  --set ID=VALUE         set a parameter to a plain value or choice name (repeatable)\n"
           "  --quality Q            same as --set quality=Q (LOW LAT, NORMAL, HIGH)\n"
           "  --stereo S             same as --set stereo=S (L/R, LINK, M/S)\n"
           "  --preset FOLDER/NAME   load a preset from the preset bank\n"
           "  --state-in FILE        restore the host state from FILE first\n"
           "  --state-out FILE       save the host state to FILE at the end\n"
           "An LV2 plug-in receives parameter values only while it runs, so with --format lv2\n"
           "a quality set here is reached through the plug-in's crossfade in the first samples.\n";
}

ParsedCommandLine parseCommandLine (const juce::StringArray& args)
{
    ParsedCommandLine result;
    auto& o = result.options;
    // The command and its files, in order. A word with a single dash, such as "-x", lands here
    // too; only "-h" is caught before.
    juce::StringArray positional;

    // Sets the error and returns a copy of the result, so a caller can write "return fail (...)"
    // in one step.
    const auto fail = [&result] (const juce::String& message) {
        result.error = message;
        return result;
    };

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        // Each option but --help counts as taking a value, known or not. So a final "--foo" is
        // reported as a missing value, while "--foo x" is reported as an unknown option.
        const auto takesValue = [&] { return arg.startsWith ("--") && arg != "--help"; };
        // Stepping i consumes the value, so the loop does not meet it again as a word of its own.
        // The value is taken whatever it looks like: "--state-in --help" names a file called
        // "--help".
        const auto takePath = [&] (juce::File& target)
        {
            target = pathFrom (args[++i], result.error);
            return result.error.isEmpty();
        };

        // Help ends the walk at once, so nothing after it is checked, but an error in an earlier
        // argument has already been returned.
        if (arg == "--help" || arg == "-h")
        {
            result.helpWanted = true;
            return result;
        }
        // This check has to come before the branches below: each of them reads args[++i] without
        // testing the index again.
        if (takesValue() && ! hasValue)
            return fail ("missing value after " + arg);

        if (arg == "--format")
        {
            // Lower-cased before the comparison, so "VST3" is accepted and stored as "vst3".
            o.format = args[++i].toLowerCase();
            if (o.format != "inproc" && o.format != "vst3" && o.format != "lv2")
                return fail ("unknown format '" + o.format + "' (inproc, vst3 or lv2)");
        }
        else if (arg == "--plugin")
        {
            if (! takePath (o.plugin))
                return result;
        }
        else if (arg == "--block")
        {
            const auto text = args[++i];
            juce::int64 blockSize = 0;
            if (! parseWholeNumber (text, 1, 65536, blockSize))
                return fail ("block size must be a whole number from 1 to 65536, not '" + text + "'");
            // The cast loses nothing, as the number was limited to 65536 above.
            o.blockSize = (int) blockSize;
        }
        else if (arg == "--set")
        {
            const auto text = args[++i];
            if (! text.contains ("="))
                return fail ("--set needs ID=VALUE, not '" + text + "'");
            // Split at the first "=" only: "a=b=c" gives "a" and "b=c", and "a=" gives an empty
            // value. The identifier is not checked here. --quality and --stereo add to the same
            // list, so the order across all three options is kept.
            o.settings.emplace_back (text.upToFirstOccurrenceOf ("=", false, false).trim(),
                                     text.fromFirstOccurrenceOf ("=", false, false).trim());
        }
        else if (arg == "--quality" || arg == "--stereo")
            o.settings.emplace_back (arg.substring (2), args[++i].trim());
        else if (arg == "--preset")
        {
            const auto text = args[++i];
            o.presetFolder = text.upToFirstOccurrenceOf ("/", false, false).trim();
            o.presetName = text.fromFirstOccurrenceOf ("/", false, false).trim();
            // The split is at the first slash, so "A/B/C" means folder "A" and name "B/C". Both
            // parts are tested after trimming, so a part of spaces alone is refused.
            if (! text.contains ("/") || o.presetFolder.isEmpty() || o.presetName.isEmpty())
                return fail ("--preset needs FOLDER/NAME, not '" + text + "'");
        }
        else if (arg == "--state-in")
        {
            if (! takePath (o.stateIn))
                return result;
        }
        else if (arg == "--state-out")
        {
            if (! takePath (o.stateOut))
                return result;
        }
        else if (arg.startsWith ("--"))
            return fail ("unknown option " + arg);
        else
            positional.add (arg);
    }

    if (positional.isEmpty())
        return fail ("no command given\n" + usage());

    o.command = positional[0];
    if (o.command == "render" || o.command == "demo")
    {
        // The count includes the command itself: one word for it and two for the files.
        if (positional.size() != 3)
            return fail (o.command + " needs an input and an output file");
        // The output is resolved only if the input was, so the error of the first path is the one
        // reported.
        o.input = pathFrom (positional[1], result.error);
        if (result.error.isEmpty())
            o.output = pathFrom (positional[2], result.error);
        if (result.error.isNotEmpty())
            return result;
    }
    else if (o.command == "params" || o.command == "latency")
    {
        if (positional.size() != 1)
            return fail (o.command + " takes no file arguments");
    }
    else
        return fail ("unknown command '" + o.command + "'\n" + usage());

    // Tested after the walk, since --plugin may come after --format.
    if (o.format != "inproc" && o.plugin == juce::File())
        return fail ("--format " + o.format + " needs --plugin BUNDLE");

    return result;
}

ParsedCommandLine parseCommandLine (int count, const char* const* arguments)
{
    juce::StringArray args;
    for (int i = 0; i < count; ++i)
    {
        // The whole list is checked before anything is parsed, so a malformed argument is refused
        // even when it follows --help. Positions count from 1: arguments[0] is reported as
        // "argument 1".
        const auto text = dravik::readUtf8 (arguments[i]);
        if (! text)
        {
            ParsedCommandLine refused;
            refused.error = "argument " + juce::String (i + 1) + " is not valid UTF-8";
            return refused;
        }
        args.add (*text);
    }
    return parseCommandLine (args);
}
} // namespace kirne::host
