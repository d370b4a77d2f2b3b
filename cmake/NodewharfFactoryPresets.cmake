# The factory banks (presets/<edition>) go beside every binary that looks for them (the standalone program,
# the plug-ins, the renderers), in a folder "Nodewharf Presets": framework/platform/InstalledFolders.h finds
# them there, in a build folder as where the install targets copy them.

set(NODEWHARF_FACTORY_PRESETS "${PROJECT_SOURCE_DIR}/presets")
set(NODEWHARF_FACTORY_PRESETS_FOLDER_NAME "Nodewharf Presets")
file(GLOB_RECURSE NODEWHARF_FACTORY_PRESET_FILES CONFIGURE_DEPENDS "${NODEWHARF_FACTORY_PRESETS}/*")

# nodewharf_factory_presets(<target> <folder> <edition>...): a target that keeps
# <folder>/Nodewharf Presets/<edition> a copy of each edition's bank. Make the binaries in <folder> depend on it.
function(nodewharf_factory_presets target folder)
    string(REPLACE ";" "|" editions "${ARGN}")
    set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}.stamp")
    add_custom_command(OUTPUT "${stamp}"
        COMMAND "${CMAKE_COMMAND}" "-DSOURCE=${NODEWHARF_FACTORY_PRESETS}"
            "-DDESTINATION=${folder}/${NODEWHARF_FACTORY_PRESETS_FOLDER_NAME}" "-DEDITIONS=${editions}"
            -P "${PROJECT_SOURCE_DIR}/cmake/SyncFactoryPresets.cmake"
        COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
        DEPENDS ${NODEWHARF_FACTORY_PRESET_FILES} "${PROJECT_SOURCE_DIR}/cmake/SyncFactoryPresets.cmake"
        COMMENT "Copying the factory presets to ${folder}"
        VERBATIM)
    add_custom_target(${target} DEPENDS "${stamp}")
endfunction()
