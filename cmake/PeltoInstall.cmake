# Install rules and the Debian package: `cmake --install build --prefix P`
# puts the program, its desktop entry, icons, AppStream metainfo and the
# display font's licence under P; `cpack -G DEB` in the build tree makes a
# .deb whose dependencies dpkg-shlibdeps reads from the program itself.
include(GNUInstallDirs)

set(PELTO_APP_ID com.peltosynth.PeltoApp)
set(PELTO_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR}/../packaging/linux)
set(PELTO_ICON_SIZES 16 24 32 48 64 128 256 512)

install(TARGETS PeltoApp RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PELTO_PACKAGING_DIR}/${PELTO_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(${PELTO_PACKAGING_DIR}/${PELTO_APP_ID}.metainfo.xml
  ${CMAKE_CURRENT_BINARY_DIR}/${PELTO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${PELTO_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

foreach(size IN LISTS PELTO_ICON_SIZES)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/../resources/icons/peltoapp-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${PELTO_APP_ID}.png)
endforeach()

install(FILES ${CMAKE_CURRENT_LIST_DIR}/../resources/OFL-Oxanium.txt
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/peltoapp)

# The Debian package.
set(CPACK_PACKAGE_NAME peltoapp)
set(CPACK_PACKAGE_VENDOR "Pelto")
set(CPACK_PACKAGE_CONTACT "Pelto support <support@peltosynth.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor, patch librarian and firmware updater for the Pelto synthesiser")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# JUCE opens the X libraries at run time (dlopen), where dpkg-shlibdeps cannot
# see them: only these are named by hand, beside what it computes.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libx11-6, libxext6, libxrandr2, libxinerama1, libxcursor1, libxrender1")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.peltosynth.com/")
set(CPACK_STRIP_FILES ON)
include(CPack)

if(BUILD_TESTING)
  # The validators come from Debian's desktop-file-utils and appstream.
  find_program(PELTO_DESKTOP_FILE_VALIDATE desktop-file-validate)
  find_program(PELTO_APPSTREAMCLI appstreamcli)
  add_test(NAME Install.ValidDesktopEntryAndMetainfo
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../packaging/linux/install_test.sh
            ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/install-test ${PROJECT_VERSION})
  add_test(NAME Install.DebianPackageRuns
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../packaging/linux/deb_test.sh
            ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/deb-test ${PROJECT_VERSION})
  # Both install from the same build tree; cpack also runs the install step.
  set_tests_properties(Install.ValidDesktopEntryAndMetainfo Install.DebianPackageRuns PROPERTIES
    RESOURCE_LOCK pelto_install TIMEOUT 300)
endif()
