#pragma once

#include "CommandLine.h"

namespace kirne::host
{
// Checks, before anything is read or written, that every file the run writes may
// be replaced: none is an existing directory or anything else but a regular file,
// none is a file the run reads (by device and inode, so hard and symbolic links
// count) and no two are the same. A state file may be saved over the one it was
// restored from. Returns an empty text when the paths are fine, else the error.
juce::String checkFilePaths (const HostOptions& options);
} // namespace kirne::host
