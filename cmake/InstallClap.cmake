# Copies the CLAP bundles and the scan worker into the user's CLAP folder, replacing older copies, stripped of
# debug information, and the folder of factory banks beside them. The nodewharf_install_clap target runs it:
#   cmake -DFILES=<file>|<file>... -DFOLDER=<folder> -DSTRIP=<strip program> [-DINSTALL_DIR=<folder>] -P InstallClap.cmake
# Without INSTALL_DIR the folder is .clap in the home folder of whoever installs, read now.
if(NOT INSTALL_DIR)
    if("$ENV{HOME}" STREQUAL "")
        message(FATAL_ERROR "HOME is not set: configure with -DNODEWHARF_CLAP_INSTALL_DIR=<folder>")
    endif()
    set(INSTALL_DIR "$ENV{HOME}/.clap")
endif()
if(NOT STRIP)
    message(FATAL_ERROR "No strip program was found: the bundles would carry their debug information")
endif()

string(REPLACE "|" ";" files "${FILES}")
file(MAKE_DIRECTORY "${INSTALL_DIR}")
foreach(file IN LISTS files)
    get_filename_component(name "${file}" NAME)
    set(installed "${INSTALL_DIR}/${name}")
    file(REMOVE "${installed}")
    file(COPY "${file}" DESTINATION "${INSTALL_DIR}")
    execute_process(COMMAND "${STRIP}" --strip-unneeded "${installed}" RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "Could not strip ${installed}")
    endif()
    message(STATUS "Installed ${installed}")
endforeach()

if(FOLDER)
    get_filename_component(name "${FOLDER}" NAME)
    file(REMOVE_RECURSE "${INSTALL_DIR}/${name}")
    file(COPY "${FOLDER}" DESTINATION "${INSTALL_DIR}")
    message(STATUS "Installed ${INSTALL_DIR}/${name}")
endif()
