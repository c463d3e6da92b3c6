# The Debian package: `cpack -G DEB` (in the build folder, after the release build)
# packs what `cmake --install` installs, under /usr, with the dependencies worked
# out from the binaries by dpkg-shlibdeps.

# Debian's documentation files: the copyright and the compressed changelog.
set(KORVANA_DEBIAN_DOCS "${CMAKE_BINARY_DIR}/debian-docs")
add_custom_command(
    OUTPUT "${KORVANA_DEBIAN_DOCS}/changelog.gz"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${KORVANA_DEBIAN_DOCS}"
    COMMAND gzip -9 -n -c "${KORVANA_RESOURCES}/debian/changelog" > "${KORVANA_DEBIAN_DOCS}/changelog.gz"
    DEPENDS "${KORVANA_RESOURCES}/debian/changelog"
    COMMENT "Compressing the package's changelog")
add_custom_target(korvana_debian_docs ALL DEPENDS "${KORVANA_DEBIAN_DOCS}/changelog.gz")
install(FILES "${KORVANA_RESOURCES}/debian/copyright" "${KORVANA_DEBIAN_DOCS}/changelog.gz"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/korvana")

# The program is installed under another name than its target's, so the stripping
# of an installation with --strip (as CPack does) is done here for it.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\"
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/korvana\")
    endif()")

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "korvana")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Korvana")
set(CPACK_PACKAGE_CONTACT "Korvana developers <developers@korvana.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hand gestures to keyboard, mouse and media input")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Korvana reads hand-tracking frames from a motion controller's tracking\n"
    "service, recognises gestures of the left and right hand (swipes, circles,\n"
    "taps, movement, tilt, an open or closed hand) and turns them into real\n"
    "keyboard, mouse, scroll, media and system input, by a profile the user\n"
    "edits. It works on X11 and Wayland desktops, follows the focused program\n"
    "with a profile of its own, and comes with ready-made profiles and a demo\n"
    "that runs without a controller.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Only the program's own files: the tests, benchmarks and tools stay out.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Korvana;ALL;/")
include(CPack)
