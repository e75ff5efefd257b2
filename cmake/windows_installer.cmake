# The Windows installer, build-windows/tallyroll-setup-VERSION.exe (NSIS, per user): the
# programs stripped into installer/bin, then makensis on dist/windows/tallyroll.nsi.in. The
# window (target tallyroll) is packed when the build has one.
if(NOT WIN32)
  return()
endif()
find_program(TALLYROLL_MAKENSIS makensis)
if(NOT TALLYROLL_MAKENSIS)
  message(STATUS "makensis not found: no installer (apt install nsis)")
  return()
endif()
# The installer lays the programs out in bin\ and the data in share\tallyroll\, where the
# programs look for it.
if(NOT tallyroll_data_from_bin STREQUAL "../share/tallyroll")
  message(FATAL_ERROR "the installer's layout expects the data in ../share/tallyroll, not "
    "${tallyroll_data_from_bin}")
endif()

set(TALLYROLL_INSTALLER_STAGE ${CMAKE_BINARY_DIR}/installer)
set(TALLYROLL_INSTALLER ${CMAKE_BINARY_DIR}/tallyroll-setup-${PROJECT_VERSION}.exe)
set(TALLYROLL_SHARE ${CMAKE_BINARY_DIR}/share/tallyroll)
configure_file(${CMAKE_SOURCE_DIR}/dist/windows/tallyroll.nsi.in
  ${TALLYROLL_INSTALLER_STAGE}/tallyroll.nsi @ONLY)

add_custom_command(
  OUTPUT ${TALLYROLL_INSTALLER}
  COMMAND ${CMAKE_COMMAND} -DSTAGE=${TALLYROLL_INSTALLER_STAGE}/bin -DSTRIP=${CMAKE_STRIP}
    -DCLI=$<TARGET_FILE:tallyroll-cli>
    "-DWINDOW=$<$<TARGET_EXISTS:tallyroll>:$<TARGET_FILE:tallyroll>>"
    -P ${CMAKE_SOURCE_DIR}/cmake/stage_windows_programs.cmake
  COMMAND ${TALLYROLL_MAKENSIS} -V2 -INPUTCHARSET UTF8 ${TALLYROLL_INSTALLER_STAGE}/tallyroll.nsi
  DEPENDS tallyroll-cli $<TARGET_NAME_IF_EXISTS:tallyroll> shipped_archive user_guide
    ${TALLYROLL_SHARE}/loto6.arc ${TALLYROLL_SHARE}/guide/README.md ${guide_files}
    ${TALLYROLL_INSTALLER_STAGE}/tallyroll.nsi ${CMAKE_SOURCE_DIR}/LICENSE
    ${CMAKE_SOURCE_DIR}/cmake/stage_windows_programs.cmake
  COMMENT "Building the installer tallyroll-setup-${PROJECT_VERSION}.exe"
  VERBATIM)
add_custom_target(installer ALL DEPENDS ${TALLYROLL_INSTALLER})
