# The CLAP bundles: our own wrapper (src/plugin/clap, part of the core) around the same core, edition and editor
# as the VST3s. A Linux CLAP bundle is one shared library named <name>.clap. Unlike the VST3s they need no JUCE
# plug-in target: they link the `nodewharf_juce` library that the tests link, so a build without the VST3s
# (the sanitizer builds) still makes them at the cost of two links.

set(NODEWHARF_CLAP_FOLDER "${PROJECT_BINARY_DIR}/clap")

# nodewharf_add_clap_bundle(<target> EDITION <edition> ID <id> NAME <name> VENDOR <vendor> [INSTRUMENT])
function(nodewharf_add_clap_bundle target)
    cmake_parse_arguments(ARG "INSTRUMENT" "EDITION;ID;NAME;VENDOR" "" ${ARGN})
    add_library(${target} MODULE "${PROJECT_SOURCE_DIR}/src/plugin/clap/ClapEntry.cpp")
    nodewharf_apply_code_settings(${target})
    if(ARG_INSTRUMENT)
        set(is_instrument 1)
    else()
        set(is_instrument 0)
    endif()
    target_compile_definitions(${target} PRIVATE
        NODEWHARF_CLAP_ID="${ARG_ID}"
        NODEWHARF_CLAP_NAME="${ARG_NAME}"
        NODEWHARF_CLAP_VENDOR="${ARG_VENDOR}"
        NODEWHARF_CLAP_VERSION="${PROJECT_VERSION}"
        NODEWHARF_CLAP_IS_INSTRUMENT=${is_instrument})
    nodewharf_link_edition(${target} ${ARG_EDITION})
    target_link_libraries(${target} PRIVATE nodewharf_juce)
    set(exports "${PROJECT_SOURCE_DIR}/src/plugin/clap/ClapExports.map")
    target_link_options(${target} PRIVATE "LINKER:--version-script=${exports}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${exports}")
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME "${ARG_NAME}"
        PREFIX ""
        SUFFIX ".clap"
        LIBRARY_OUTPUT_DIRECTORY "${NODEWHARF_CLAP_FOLDER}")
    # The scanning side looks for the worker beside its own module.
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND "${CMAKE_COMMAND}" -E copy_if_different "$<TARGET_FILE:NodewharfHost>" "${NODEWHARF_CLAP_FOLDER}"
        VERBATIM)
    add_dependencies(${target} NodewharfHost)
    # Both editions' factory banks, beside the bundles that share the folder.
    if(NOT TARGET nodewharf_factory_presets_clap)
        nodewharf_factory_presets(nodewharf_factory_presets_clap "${NODEWHARF_CLAP_FOLDER}" Nodewharf NodewharfFX)
    endif()
    add_dependencies(${target} nodewharf_factory_presets_clap)
endfunction()

# `cmake --build <build> --target nodewharf_install_clap` builds both bundles and copies them, stripped of debug
# information, with the worker and the factory banks into the user's CLAP folder (~/.clap of whoever installs,
# or NODEWHARF_CLAP_INSTALL_DIR), replacing older copies.
function(nodewharf_add_clap_install_target)
    set(NODEWHARF_CLAP_INSTALL_DIR "" CACHE PATH
        "Folder that nodewharf_install_clap copies the CLAP bundles into (empty: ~/.clap when installing)")
    set(files)
    foreach(target IN LISTS ARGN)
        list(APPEND files "$<TARGET_FILE:${target}>")
    endforeach()
    list(APPEND files "$<TARGET_FILE:NodewharfHost>")
    string(REPLACE ";" "|" file_list "${files}")
    add_custom_target(nodewharf_install_clap
        COMMAND "${CMAKE_COMMAND}" "-DFILES=${file_list}" "-DSTRIP=${CMAKE_STRIP}"
            "-DFOLDER=${NODEWHARF_CLAP_FOLDER}/${NODEWHARF_FACTORY_PRESETS_FOLDER_NAME}"
            "-DINSTALL_DIR=${NODEWHARF_CLAP_INSTALL_DIR}" -P "${PROJECT_SOURCE_DIR}/cmake/InstallClap.cmake"
        DEPENDS ${ARGN} NodewharfHost
        COMMENT "Installing the CLAP plug-ins"
        VERBATIM)
endfunction()
