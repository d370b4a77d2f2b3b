# JUCE is compiled twice at most per configuration:
#  - once into `nodewharf_juce`, a plain static library that tests, tools and the scan worker link;
#  - once inside each edition's plug-in target (all its formats and the standalone share it).
# Our own libraries only see JUCE's headers and definitions (`nodewharf_juce_headers`) and carry none of
# its objects, so either kind of target can link them. Every target that compiles JUCE or our code takes
# the same options from `nodewharf_juce_options`, so class layouts agree on both sides of a link.

find_package(JUCE CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)

# Debian's JUCE carries no codec or image library sources; it links the system ones.
pkg_check_modules(NODEWHARF_SYSTEM_CODECS REQUIRED IMPORTED_TARGET
    flac vorbis vorbisfile vorbisenc ogg libpng libjpeg zlib)
pkg_check_modules(NODEWHARF_CURL REQUIRED IMPORTED_TARGET libcurl)

set(NODEWHARF_JUCE_MODULES
    juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra juce_opengl
    juce_audio_basics juce_audio_devices juce_audio_formats juce_audio_processors juce_audio_utils
    juce_dsp juce_cryptography)

add_library(nodewharf_juce_options INTERFACE)
target_compile_definitions(nodewharf_juce_options INTERFACE
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=1
    JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_PLUGINHOST_VST3=1
    JUCE_PLUGINHOST_VST=1
    JUCE_PLUGINHOST_LADSPA=0
    JUCE_PLUGINHOST_LV2=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_USE_FLAC=1
    JUCE_USE_OGGVORBIS=1
    # Our code never names the MP3 class; JUCE's sources turn the decoder on (nodewharf_juce_module_config).
    JUCE_USE_MP3AUDIOFORMAT=0)

# JUCE's VST2 hosting includes the VST2 interface by the SDK's paths; our own declaration of it answers them.
target_include_directories(nodewharf_juce_options SYSTEM INTERFACE "${PROJECT_SOURCE_DIR}/src/hosting/vst2")

# Headers and definitions of the modules, without their sources.
add_library(nodewharf_juce_headers INTERFACE)
target_link_libraries(nodewharf_juce_headers INTERFACE nodewharf_juce_options)
target_include_directories(nodewharf_juce_headers SYSTEM INTERFACE
    "${JUCE_MODULES_DIR}"
    "${JUCE_MODULES_DIR}/juce_audio_processors/format_types/VST3_SDK")
target_compile_definitions(nodewharf_juce_headers INTERFACE
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    LINUX=1
    $<IF:$<CONFIG:Debug>,DEBUG=1 _DEBUG=1,NDEBUG=1 _NDEBUG=1>)
foreach(module IN LISTS NODEWHARF_JUCE_MODULES)
    target_compile_definitions(nodewharf_juce_headers INTERFACE JUCE_MODULE_AVAILABLE_${module}=1)
endforeach()

# JUCE's headers are most of what each of our files compiles, so the larger targets parse them once into a
# precompiled header (NODEWHARF_PRECOMPILE_JUCE). Every such file then sees all of these modules; a build with
# the option off shows a missing include.
set(NODEWHARF_PRECOMPILED_JUCE_HEADERS
    <juce_core/juce_core.h>
    <juce_events/juce_events.h>
    <juce_data_structures/juce_data_structures.h>
    <juce_graphics/juce_graphics.h>
    <juce_gui_basics/juce_gui_basics.h>
    <juce_audio_basics/juce_audio_basics.h>
    <juce_audio_formats/juce_audio_formats.h>
    <juce_audio_processors/juce_audio_processors.h>
    <juce_dsp/juce_dsp.h>)

# Extra headers (GoogleTest's for a test binary) join JUCE's in the target's precompiled header. Files with
# options of their own (the AVX2 ones) cannot use it and compile as before.
function(nodewharf_precompile_juce target)
    if(NOT NODEWHARF_PRECOMPILE_JUCE)
        return()
    endif()
    target_precompile_headers(${target} PRIVATE ${NODEWHARF_PRECOMPILED_JUCE_HEADERS} ${ARGN})
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
        get_source_file_property(options "${source}" TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
        if(options)
            set_source_files_properties("${source}" TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
    endforeach()
endfunction()

# Settings that only JUCE's own sources read, given where JUCE is compiled: they change no class layout, so
# our code does not take them and keeps its compiled objects. JACK is loaded at run time when present;
# building it needs only the JACK headers. MP3 files are read by JUCE's own decoder, which the basic formats
# register; the options above say 0 for our code, so the setting is replaced after them on the command line.
add_library(nodewharf_juce_module_config INTERFACE)
target_compile_definitions(nodewharf_juce_module_config INTERFACE JUCE_JACK=1)
target_compile_options(nodewharf_juce_module_config INTERFACE
    -UJUCE_USE_MP3AUDIOFORMAT -DJUCE_USE_MP3AUDIOFORMAT=1)

# System libraries that anything linking JUCE objects needs.
add_library(nodewharf_juce_system_libs INTERFACE)
target_link_libraries(nodewharf_juce_system_libs INTERFACE
    PkgConfig::NODEWHARF_SYSTEM_CODECS PkgConfig::NODEWHARF_CURL)

add_library(nodewharf_juce STATIC)
foreach(module IN LISTS NODEWHARF_JUCE_MODULES)
    target_link_libraries(nodewharf_juce PRIVATE juce::${module})
endforeach()
target_link_libraries(nodewharf_juce
    PRIVATE juce::juce_recommended_config_flags nodewharf_juce_module_config
    PUBLIC nodewharf_juce_headers nodewharf_juce_system_libs)
set_target_properties(nodewharf_juce PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)

# A plug-in target of one edition: JUCE compiled once inside it for all its formats.
function(nodewharf_add_plugin target)
    cmake_parse_arguments(ARG "" "EDITION_LIBRARY" "" ${ARGN})
    juce_add_plugin(${target} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${target} PRIVATE
        juce::juce_recommended_config_flags
        nodewharf_juce_options
        nodewharf_juce_module_config
        nodewharf_juce_system_libs)
    foreach(module IN LISTS NODEWHARF_JUCE_MODULES)
        target_link_libraries(${target} PRIVATE juce::${module})
    endforeach()
    # The standalone program is our own application (src/standalone), not JUCE's wrapper; JUCE keeps its
    # entry point, which creates the application that our entry file names.
    target_compile_definitions(${target} PUBLIC JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=1)
    # Our libraries refer to JUCE symbols that live in the shared-code archive, and the shared code
    # refers to createPluginFilter in the core: link them as one group.
    get_target_property(formats ${target} JUCE_ACTIVE_PLUGIN_TARGETS)
    foreach(format_target IN LISTS formats)
        target_link_libraries(${format_target} PRIVATE
            "$<LINK_GROUP:RESCAN,${target},${ARG_EDITION_LIBRARY},nodewharf_core>")
    endforeach()
endfunction()
