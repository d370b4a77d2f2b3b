# Copies one VST3 bundle into the user's VST3 folder, replacing an older copy, with its plug-in binaries
# stripped of debug information. The nodewharf_install_vst3 target runs it once per bundle:
#   cmake -DBUNDLE=<bundle> -DSTRIP=<strip program> [-DINSTALL_DIR=<folder>] -P InstallVst3.cmake
# Without INSTALL_DIR the folder is .vst3 in the home folder of whoever installs, read now, not when the
# build was configured.
if(NOT INSTALL_DIR)
    if("$ENV{HOME}" STREQUAL "")
        message(FATAL_ERROR "HOME is not set: configure with -DNODEWHARF_VST3_INSTALL_DIR=<folder>")
    endif()
    set(INSTALL_DIR "$ENV{HOME}/.vst3")
endif()
if(NOT STRIP)
    message(FATAL_ERROR "No strip program was found: the bundles would carry their debug information")
endif()

get_filename_component(name "${BUNDLE}" NAME)
set(installed "${INSTALL_DIR}/${name}")
file(MAKE_DIRECTORY "${INSTALL_DIR}")
file(REMOVE_RECURSE "${installed}")
file(COPY "${BUNDLE}" DESTINATION "${INSTALL_DIR}")
file(GLOB_RECURSE binaries "${installed}/Contents/*.so")
foreach(binary IN LISTS binaries)
    execute_process(COMMAND "${STRIP}" --strip-unneeded "${binary}" RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "Could not strip ${binary}")
    endif()
endforeach()
message(STATUS "Installed ${installed}")
