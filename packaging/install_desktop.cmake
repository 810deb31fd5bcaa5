# Install-time part of the desktop integration: runs with the final prefix, so
# "cmake --install <build> --prefix <folder>" gets entries that point into
# <folder>. Expects SELVANE_PACKAGING_DIR, SELVANE_INSTALL_SUITE_DIR,
# SELVANE_REGISTER_DESKTOP, SELVANE_PROGRAMS and SELVANE_STAGING_DIR.

set(suite_dir "${CMAKE_INSTALL_PREFIX}/${SELVANE_INSTALL_SUITE_DIR}")

# The program path as one quoted argument of an Exec key: first the quoting
# rules of the command line, then the escapes of a string value.
function(selvane_exec_value path out)
  string(REPLACE "\\" "\\\\" quoted "${path}")
  string(REPLACE "\"" "\\\"" quoted "${quoted}")
  string(REPLACE "`" "\\`" quoted "${quoted}")
  string(REPLACE "$" "\\$" quoted "${quoted}")
  set(quoted "\"${quoted}\"")
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  string(REPLACE "%" "%%" quoted "${quoted}")
  set(${out} "${quoted}" PARENT_SCOPE)
endfunction()

# One staging folder per destination, so installs to different places can run at once.
string(MD5 destination_key "$ENV{DESTDIR}|${CMAKE_INSTALL_PREFIX}")
set(staging "${SELVANE_STAGING_DIR}/${destination_key}")
file(MAKE_DIRECTORY "${staging}")
foreach(program selvane tobrin)
  selvane_exec_value("${suite_dir}/${program}" EXEC)
  configure_file("${SELVANE_PACKAGING_DIR}/${program}.desktop.in"
                 "${staging}/${program}.desktop" @ONLY)
  file(INSTALL "${staging}/${program}.desktop"
       DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")
endforeach()

# Command-line users find the programs on PATH.
foreach(program ${SELVANE_PROGRAMS})
  if(NOT EXISTS "$ENV{DESTDIR}${suite_dir}/${program}")
    continue()
  endif()
  set(link "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/${program}")
  file(MAKE_DIRECTORY "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
  file(RELATIVE_PATH target "${CMAKE_INSTALL_PREFIX}/bin" "${suite_dir}/${program}")
  message(STATUS "Linking: ${link} -> ${target}")
  file(CREATE_LINK "${target}" "${link}" SYMBOLIC)
endforeach()

# A staged install (DESTDIR, as packagers use) leaves registration to the
# package's own scripts.
if(NOT SELVANE_REGISTER_DESKTOP OR NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()

function(selvane_run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(WARNING "Desktop integration: '${ARGN}' failed (${rc}): ${err}")
  endif()
endfunction()

find_program(UPDATE_MIME_DATABASE update-mime-database)
find_program(UPDATE_DESKTOP_DATABASE update-desktop-database)
find_program(XDG_MIME xdg-mime)
if(UPDATE_MIME_DATABASE)
  selvane_run(${UPDATE_MIME_DATABASE} "${CMAKE_INSTALL_PREFIX}/share/mime")
endif()
if(UPDATE_DESKTOP_DATABASE)
  selvane_run(${UPDATE_DESKTOP_DATABASE} "${CMAKE_INSTALL_PREFIX}/share/applications")
endif()
if(XDG_MIME)
  selvane_run(${XDG_MIME} default tobrin.desktop application/x-selvane-document)
  selvane_run(${XDG_MIME} default selvane.desktop application/x-selvane-contact)
  selvane_run(${XDG_MIME} default selvane.desktop application/x-selvane-address-book)
else()
  message(WARNING "Desktop integration: xdg-mime not found; default handlers not set")
endif()
