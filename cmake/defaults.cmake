set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

# Warnings for our own targets only; JUCE's sources get its own flags.
add_library(kirne_warnings INTERFACE)
target_compile_options(kirne_warnings INTERFACE -Wall -Wextra -Wshadow -Wno-unused-parameter)

if(KIRNE_SANITIZE STREQUAL "thread")
    # ThreadSanitizer for the threads the display shares state across; not part of CI.
    add_compile_options(-O1 -g1 -fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(KIRNE_SANITIZE)
    # -O1 -g1 keeps the sanitized build quick to compile while reports still name lines.
    add_compile_options(-O1 -g1 -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

if(KIRNE_FUZZ)
    # The fuzzing build (clang): coverage for libFuzzer and both sanitizers everywhere.
    add_compile_options(-O1 -g -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# ccache, when it is installed, only speeds rebuilds up. With the source folder as
# its base, a clone in another folder hits the same cache.
find_program(KIRNE_CCACHE ccache)
if(KIRNE_CCACHE)
    # The sloppiness lets it cache sources built with a precompiled header.
    set(launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${KIRNE_CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()
