# Installation (GNUInstallDirs) and the Debian package (CPack).
#   cmake --install build --prefix /opt/tallyroll      everything under one prefix
#   cpack --config build/CPackConfig.cmake -B build     tallyroll_<version>_<arch>.deb
# The programs find share/tallyroll relative to their own folder, so a prefix can be moved.

install(TARGETS tallyroll-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The window: the Qt one on Linux, the Win32 one on Windows.
if(TALLYROLL_GUI OR WIN32)
  install(TARGETS tallyroll RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${CMAKE_BINARY_DIR}/share/tallyroll/loto6.arc
              ${CMAKE_BINARY_DIR}/share/tallyroll/loto6-history.csv
        DESTINATION ${CMAKE_INSTALL_DATADIR}/tallyroll)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/guide/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tallyroll/guide)
install(FILES ${CMAKE_SOURCE_DIR}/docs/man/tallyroll-cli.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tallyroll)
# The unattended cycle after every draw, as systemd user units (systemctl --user enable --now
# tallyroll-cycle.timer).
# systemd finds a program named without a folder in /usr/local/bin and /usr/bin, so the unit
# fits a package for /usr as well as an install into /usr/local.
set(TALLYROLL_CLI_PATH tallyroll-cli)
configure_file(${CMAKE_SOURCE_DIR}/dist/systemd/tallyroll-cycle.service.in
               ${CMAKE_BINARY_DIR}/dist/systemd/tallyroll-cycle.service @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/systemd/tallyroll-cycle.service
              ${CMAKE_SOURCE_DIR}/dist/systemd/tallyroll-cycle.timer
        DESTINATION lib/systemd/user)

if(TALLYROLL_GUI)
  install(FILES ${CMAKE_SOURCE_DIR}/docs/man/tallyroll.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${CMAKE_SOURCE_DIR}/data/tallyroll.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/data/org.tallyroll.Tallyroll.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${CMAKE_SOURCE_DIR}/data/icons/tallyroll.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size 16 24 32 48 64 128 256)
    install(FILES ${CMAKE_SOURCE_DIR}/data/icons/${size}x${size}/tallyroll.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tallyroll)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tallyroll")
set(CPACK_PACKAGE_CONTACT "Tallyroll maintainers <maintainers@tallyroll.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "LOTO6 draw history analysis and prediction tool")
set(CPACK_PACKAGE_DESCRIPTION
    "Tallyroll loads the LOTO6 draw history, derives follow-up sequences, scores number \
selections against past draws and writes CSV reports. It comes as a Qt window (tallyroll) and \
a command-line program (tallyroll-cli).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_LICENSE GPL-3.0-or-later)
# The linked libraries' packages come from dpkg-shlibdeps. The libraries opened at run time
# (libcurl, libxml2, libsecret, libcrypto), Qt's platform plugins (the window's display
# connection), the Japanese fonts the window needs and the desktop hand-over are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4, libxml2, libsecret-1-0, libssl3")
if(TALLYROLL_GUI)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}, qt6-qpa-plugins, fonts-noto-cjk")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
endif()
include(CPack)
