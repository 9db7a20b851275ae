enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)

# Linked as objects so the replaced global operator new is always in the binary.
add_library(kirne_test_support OBJECT tests/support/AllocationCounter.cpp)
target_include_directories(kirne_test_support PUBLIC tests/support)
target_link_libraries(kirne_test_support PRIVATE kirne_warnings)

function(kirne_add_test_binary name)
    add_executable(${name} ${ARGN})
    # The code under test is in the libraries; the tests' own code needs no more
    # than light optimisation, which compiles far faster.
    target_compile_options(${name} PRIVATE -O1)
    target_link_libraries(${name} PRIVATE kirne_test_support GTest::gtest GTest::gtest_main kirne_warnings)
    # UI tests write the pictures people look at under build/screenshots/<area>/.
    target_compile_definitions(${name} PRIVATE KIRNE_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()

# Test binaries of code that uses JUCE link the one prebuilt copy of its modules.
function(kirne_add_juce_test_binary name)
    kirne_add_test_binary(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE kirne_juce)
endfunction()

# JUCE's message manager and X error handlers for the tests that need them.
add_library(kirne_test_juce OBJECT tests/support/JuceEnvironment.cpp)
target_link_libraries(kirne_test_juce PRIVATE kirne_juce GTest::gtest)

# Keeps Mesa's software driver loaded for the leak checker (tests/lsan.supp).
add_library(kirne_test_gl_pin OBJECT tests/support/GLDriverPin.cpp)

# Tests of a binary whose names match `pattern` take keyboard focus in a native
# window; they share the display's one input focus and so never run side by side.
function(kirne_share_native_focus name pattern)
    set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}_native_focus.cmake")
    file(WRITE "${script}" "foreach(test \${${name}_TESTS})
    if(test MATCHES \"${pattern}\")
        set_tests_properties(\${test} PROPERTIES RESOURCE_LOCK native_focus)
    endif()
endforeach()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()

add_subdirectory(tests/engine)
add_subdirectory(tests/display)
add_subdirectory(tests/view)
add_subdirectory(tests/kit)
add_subdirectory(tests/chrome)
add_subdirectory(tests/plugin)
add_subdirectory(tests/editor)
add_subdirectory(tests/host)
add_subdirectory(tests/lv2)
add_subdirectory(tests/standalone)
