# Our code is one core library, compiled once, and one small library per edition, compiled for each with
# NODEWHARF_EFFECT_EDITION 0 or 1: only the files that read the edition (`plugin/Edition.h`). The core calls
# what the edition libraries define, so every binary that links the core's catalogue, document, engine or
# processor links exactly one of them. Folders add their files with `nodewharf_core_sources` or
# `nodewharf_edition_sources`.

set(NODEWHARF_WARNINGS -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)
# No multiply-adds fused by the compiler: the fast functions' scalar and lane forms must round alike wherever
# they are inlined, even in a file built for a processor with FMA.
list(APPEND NODEWHARF_WARNINGS -ffp-contract=off)
set(NODEWHARF_EDITIONS instrument effect)

# Test and benchmark binaries carry line tables only: full debug information doubles their compile time, and
# a failing test's backtrace or a profile needs only lines. Our libraries keep the build type's information.
set(NODEWHARF_LINE_TABLES_ONLY $<$<CONFIG:RelWithDebInfo>:-g1>)

function(nodewharf_apply_code_settings target)
    target_compile_options(${target} PRIVATE ${NODEWHARF_WARNINGS})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} PUBLIC nodewharf_juce_headers)
    set_target_properties(${target} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# The edition as a compile definition, for an edition library or an edition test binary. Private: a target
# that only links an edition library stays edition-free, so `plugin/Edition.h` refuses to compile in it.
function(nodewharf_define_edition target edition)
    if(edition STREQUAL "effect")
        target_compile_definitions(${target} PRIVATE NODEWHARF_EFFECT_EDITION=1)
    else()
        target_compile_definitions(${target} PRIVATE NODEWHARF_EFFECT_EDITION=0)
    endif()
endfunction()

function(nodewharf_add_libraries)
    add_library(nodewharf_core STATIC)
    nodewharf_apply_code_settings(nodewharf_core)
    foreach(edition IN LISTS NODEWHARF_EDITIONS)
        add_library(nodewharf_${edition} STATIC)
        nodewharf_apply_code_settings(nodewharf_${edition})
        nodewharf_define_edition(nodewharf_${edition} ${edition})
        # The core's headers (generated ones too), without linking it: `nodewharf_link_edition` links both.
        target_include_directories(nodewharf_${edition} PRIVATE
            "$<TARGET_PROPERTY:nodewharf_core,INTERFACE_INCLUDE_DIRECTORIES>")
        add_dependencies(nodewharf_${edition} nodewharf_core)
    endforeach()
endfunction()

# Links the core and one edition's library into `target`. They call into each other, so they are one group;
# with WHOLE_CORE every object of the core is linked, which proves that the edition library defines all that
# the core calls.
function(nodewharf_link_edition target edition)
    cmake_parse_arguments(ARG "WHOLE_CORE" "" "" ${ARGN})
    if(ARG_WHOLE_CORE)
        target_link_libraries(${target} PRIVATE
            "$<LINK_LIBRARY:WHOLE_ARCHIVE,nodewharf_core>" nodewharf_${edition})
    else()
        target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,nodewharf_${edition},nodewharf_core>")
    endif()
endfunction()

function(nodewharf_core_sources)
    foreach(file IN LISTS ARGN)
        target_sources(nodewharf_core PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
    endforeach()
endfunction()

# Files of the core compiled for AVX2. Their code runs only after the processor was found to have it, and
# they use no inline function that files for the baseline processor use too (the linker keeps one copy).
function(nodewharf_core_avx2_sources)
    foreach(file IN LISTS ARGN)
        target_sources(nodewharf_core PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
        set_source_files_properties("${CMAKE_CURRENT_SOURCE_DIR}/${file}" TARGET_DIRECTORY nodewharf_core
            PROPERTIES COMPILE_OPTIONS -mavx2)
    endforeach()
endfunction()

# A file that does not read the edition would only compile twice for nothing: it belongs to the core. The
# check runs again whenever one of these files changes.
function(nodewharf_edition_sources)
    foreach(file IN LISTS ARGN)
        set(path "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
        file(STRINGS "${path}" reads REGEX "^#include \"plugin/Edition.h\"")
        if(NOT reads)
            message(FATAL_ERROR
                "${path} does not include plugin/Edition.h: add it with nodewharf_core_sources")
        endif()
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${path}")
        foreach(edition IN LISTS NODEWHARF_EDITIONS)
            target_sources(nodewharf_${edition} PRIVATE "${path}")
        endforeach()
    endforeach()
endfunction()
