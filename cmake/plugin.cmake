# The plug-in: one shared-code target feeding every format. Names, maker and
# codes are set here once.
set(KIRNE_FORMATS VST3 LV2 Standalone)
if(APPLE)
    set(KIRNE_FORMATS AU VST3 Standalone)
endif()
if(KIRNE_SANITIZE)
    # The sanitizer builds exist for the tests, which load the plug-in formats only.
    list(REMOVE_ITEM KIRNE_FORMATS Standalone)
endif()

# Debian's JUCE defines JucePlugin_LV2URI itself before LV2URI is read, so the
# URI also goes in as a compile definition. A URN never reads as a path.
set(KIRNE_LV2_URI "urn:dravik:kirne")

juce_add_plugin(KIRNE
    PRODUCT_NAME "KIRNE"
    PLUGIN_NAME "KIRNE"
    COMPANY_NAME "Dravik"
    COMPANY_WEBSITE "${KIRNE_MAKER_SITE}"
    BUNDLE_ID "com.dravik.kirne"
    PLUGIN_MANUFACTURER_CODE Drvk
    PLUGIN_CODE Kirn
    DESCRIPTION "Resonance suppressor"
    VERSION ${PROJECT_VERSION}
    FORMATS ${KIRNE_FORMATS}
    LV2URI ${KIRNE_LV2_URI}
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    COPY_PLUGIN_AFTER_BUILD FALSE
    VST3_CATEGORIES Fx EQ
    AU_MAIN_TYPE kAudioUnitType_Effect
    # The Audio Unit's factory is then exported as Dravik_KIRNEAUFactory.
    AU_EXPORT_PREFIX Dravik_KIRNEAU
    AU_SANDBOX_SAFE TRUE)

target_compile_definitions(KIRNE PUBLIC
    JucePlugin_LV2URI="${KIRNE_LV2_URI}")

# JUCE's helper rewrites dsp.ttl after every link of the LV2 binary; the mend runs
# right after it, and a change to the mend relinks so that it runs again.
if(TARGET KIRNE_LV2)
    set(mend_lv2 "${CMAKE_SOURCE_DIR}/cmake/mend-lv2-dsp-ttl.cmake")
    add_custom_command(TARGET KIRNE_LV2 POST_BUILD
        COMMAND "${CMAKE_COMMAND}" "-DTTL=$<TARGET_FILE_DIR:KIRNE_LV2>/dsp.ttl" -P "${mend_lv2}"
        VERBATIM)
    set_property(TARGET KIRNE_LV2 APPEND PROPERTY LINK_DEPENDS "${mend_lv2}")
endif()

# The plug-in's own copy of the product code, compiled against its JUCE modules.
get_property(juce_libraries GLOBAL PROPERTY KIRNE_JUCE_LIBRARIES)
# Only each library's own settings are read, not those it takes from the shared
# JUCE build it links.
foreach(library ${juce_libraries})
    get_target_property(sources ${library} SOURCES)
    get_target_property(folder ${library} SOURCE_DIR)
    list(TRANSFORM sources PREPEND "${folder}/")
    target_sources(KIRNE PRIVATE ${sources})
    # A source that leaves the precompiled header out there does so here too.
    foreach(source ${sources})
        get_source_file_property(skip "${source}" DIRECTORY "${folder}" SKIP_PRECOMPILE_HEADERS)
        if(skip)
            set_source_files_properties("${source}" TARGET_DIRECTORY KIRNE PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
    endforeach()
    target_include_directories(KIRNE PRIVATE ${folder})
    foreach(property COMPILE_DEFINITIONS INTERFACE_COMPILE_DEFINITIONS)
        get_target_property(definitions ${library} ${property})
        if(definitions)
            target_compile_definitions(KIRNE PRIVATE ${definitions})
        endif()
    endforeach()
endforeach()
# JUCE's own module sources must see nothing before their first line.
target_precompile_headers(KIRNE PRIVATE ${KIRNE_JUCE_PRECOMPILED})
file(GLOB juce_module_sources "${JUCE_MODULES_DIR}/*/*.cpp" "${JUCE_MODULES_DIR}/*/*.mm")
set_source_files_properties(${juce_module_sources} TARGET_DIRECTORY KIRNE PROPERTIES SKIP_PRECOMPILE_HEADERS ON)

if("Standalone" IN_LIST KIRNE_FORMATS)
    target_link_libraries(KIRNE PRIVATE juce::juce_audio_utils)
    # Our own application and entry point in place of the framework's, so that the
    # environment and the settings file are checked before its wrapper runs. The
    # framework compiles its Standalone wrapper in this target only, so the
    # switches go here and leave the shared code as the other formats use it.
    target_compile_definitions(KIRNE_Standalone PRIVATE
        JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=1
        JUCE_USE_CUSTOM_PLUGIN_STANDALONE_ENTRYPOINT=1)
    target_sources(KIRNE_Standalone PRIVATE "${CMAKE_SOURCE_DIR}/standalone/StandaloneApp.cpp")
endif()
if(APPLE)
    # Which application owns a URL scheme.
    target_link_libraries(KIRNE PRIVATE "-framework CoreFoundation" "-framework CoreServices")
endif()

target_link_libraries(KIRNE
    PRIVATE
        vesk
        kirne_display_core
        kirne_scene_shaders
        kirne_kit_fonts
        EXPAT::EXPAT
        ${KIRNE_JUCE_MODULES}
    PUBLIC
        kirne_juce_defaults
        kirne_juce_system_libs
        juce::juce_recommended_config_flags)
