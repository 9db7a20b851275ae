/*
 * Runs the linked harness on saved inputs without a fuzzing engine: paths are gathered first and
 * sorted, then each file is read whole and handed to LLVMFuzzerTestOneInput.
 */
#include "Harness.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

// Runs the harness once on every file named, or in a folder named, in name order.
int main(int argc, char* argv[])
{
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i)
    {
        if (fs::is_directory(argv[i]))
        {
            for (const auto& entry : fs::directory_iterator(argv[i]))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
        }
        else
            files.emplace_back(argv[i]);
    }
    // Directory iteration has no set order, so whole paths are sorted; the order of the arguments
    // is not kept.
    std::sort(files.begin(), files.end());
    if (files.empty())
    {
        std::cerr << "no inputs\n";
        return 1;
    }

    for (const auto& file : files)
    {
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Flushed before the call, so if the harness ends the process, the last name printed is
        // the input that did it.
        std::cout << "Running: " << file.string() << std::endl;
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::cout << files.size() << " inputs" << std::endl;
    return 0;
}
