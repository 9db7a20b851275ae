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
)
