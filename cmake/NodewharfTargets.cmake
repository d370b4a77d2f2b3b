# Our code is one core library (nothing in it depends on the edition) and one library per edition
# (everything whose behaviour the edition changes, compiled once for each). Folders add their files with
# `nodewharf_core_sources` or `nodewharf_edition_sources`. An edition library links the core; the core
# never calls into an edition library (the core tests link it whole to prove it).

set(NODEWHARF_WARNINGS -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)
# No multiply-adds fused by the compiler: the fast functions' scalar and lane forms must round alike wherever
# they are inlined, even in a file built for a processor with FMA.
list(APPEND NODEWHARF_WARNINGS -ffp-contract=off)
set(NODEWHARF_EDITIONS instrument effect)

function(nodewharf_apply_code_settings target)
    target_compile_options(${target} PRIVATE ${NODEWHARF_WARNINGS})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} PUBLIC nodewharf_juce_headers)
    set_target_properties(${target} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
endfunction()

function(nodewharf_add_libraries)
    add_library(nodewharf_core STATIC)
    nodewharf_apply_code_settings(nodewharf_core)
    foreach(edition IN LISTS NODEWHARF_EDITIONS)
        add_library(nodewharf_${edition} STATIC)
        nodewharf_apply_code_settings(nodewharf_${edition})
        target_link_libraries(nodewharf_${edition} PUBLIC nodewharf_core)
        if(edition STREQUAL "effect")
            target_compile_definitions(nodewharf_${edition} PUBLIC NODEWHARF_EFFECT_EDITION=1)
        else()
            target_compile_definitions(nodewharf_${edition} PUBLIC NODEWHARF_EFFECT_EDITION=0)
        endif()
    endforeach()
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

function(nodewharf_edition_sources)
    foreach(edition IN LISTS NODEWHARF_EDITIONS)
        foreach(file IN LISTS ARGN)
            target_sources(nodewharf_${edition} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
        endforeach()
    endforeach()
endfunction()
