find_package(JUCE CONFIG REQUIRED)

# Settings every JUCE target of ours shares.
add_library(kirne_juce_defaults INTERFACE)
target_compile_definitions(kirne_juce_defaults INTERFACE
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_MODAL_LOOPS_PERMITTED=1
)

# Debian's JUCE links the system's image and compression libraries.
add_library(kirne_juce_system_libs INTERFACE)
target_link_libraries(kirne_juce_system_libs INTERFACE png jpeg z)

set(KIRNE_JUCE_MODULES
    juce::juce_core juce::juce_events juce::juce_data_structures
    juce::juce_graphics juce::juce_gui_basics juce::juce_gui_extra
    juce::juce_audio_basics juce::juce_audio_formats juce::juce_audio_processors
    juce::juce_opengl
)

# JUCE compiled once for everything that is not the plug-in itself: the tests
# and the stand-in host. It can also host VST3 and LV2 plug-ins.
add_library(kirne_juce STATIC)
target_link_libraries(kirne_juce
    PRIVATE ${KIRNE_JUCE_MODULES}
    PUBLIC kirne_juce_defaults kirne_juce_system_libs)
target_compile_definitions(kirne_juce PUBLIC
    JUCE_STANDALONE_APPLICATION=1
    JUCE_PLUGINHOST_VST3=1
    JUCE_PLUGINHOST_LV2=1)
# Re-export what the module targets give their users, without their sources.
# Module-to-module links would carry the modules' sources along, so links to
# the modules above are dropped and only system libraries and header targets stay.
list(TRANSFORM KIRNE_JUCE_MODULES REPLACE "^juce::" "" OUTPUT_VARIABLE module_names)
list(JOIN module_names "|" module_pattern)
foreach(module ${KIRNE_JUCE_MODULES})
    target_include_directories(kirne_juce PUBLIC $<TARGET_PROPERTY:${module},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(kirne_juce PUBLIC $<TARGET_PROPERTY:${module},INTERFACE_COMPILE_DEFINITIONS>)
    target_link_libraries(kirne_juce PUBLIC
        "$<FILTER:$<TARGET_PROPERTY:${module},INTERFACE_LINK_LIBRARIES>,EXCLUDE,^(juce::)?(${module_pattern})$>")
endforeach()

# Product code that uses JUCE is compiled twice, never more: once here into a
# library against the shared JUCE build above, which the tests and tools link,
# and once by the plug-in against its own JUCE configuration (cmake/plugin.cmake),
# since every JUCE binary wants one set of module flags.
#
# JUCE's module headers take about half of a product source's compile time, so
# they are precompiled: once for all the libraries (the first library made owns
# the header, the others reuse it) and once for the plug-in.
set(KIRNE_JUCE_PRECOMPILED <juce_gui_extra/juce_gui_extra.h> <juce_audio_processors/juce_audio_processors.h>)
function(kirne_add_juce_library name type)
    add_library(${name} ${type} ${ARGN})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC kirne_juce PRIVATE kirne_warnings)
    get_property(libraries GLOBAL PROPERTY KIRNE_JUCE_LIBRARIES)
    if(libraries)
        list(GET libraries 0 owner)
        target_precompile_headers(${name} REUSE_FROM ${owner})
    else()
        target_precompile_headers(${name} PRIVATE ${KIRNE_JUCE_PRECOMPILED})
    endif()
    set_property(GLOBAL APPEND PROPERTY KIRNE_JUCE_LIBRARIES ${name})
endfunction()
