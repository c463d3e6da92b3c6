# Desktop installation: `cmake --install BUILD --prefix PREFIX` puts Korvana where
# Linux desktops look for it.
#   bin/korvana                                      the program
#   bin/korvana-replay                               replays recorded hand motion (serves it too)
#   share/applications/org.korvana.Korvana.desktop   desktop entry (opens .kvn files)
#   share/mime/packages/korvana.xml                  the application/x-korvana type
#   share/icons/hicolor/scalable/apps/korvana.svg    the icon, and PNGs of the usual sizes
#   share/metainfo/org.korvana.Korvana.metainfo.xml  AppStream description
#   share/korvana/help, share/korvana/translations   help pages, release notes, translations
#   lib/udev/rules.d/60-korvana-uinput.rules         uinput access (copied by the user)
include(GNUInstallDirs)

set(KORVANA_RESOURCES "${PROJECT_SOURCE_DIR}/resources")
set(KORVANA_ICON_SIZES 16 22 24 32 48 64 128 256)

# The PNG sizes are rendered from the SVG by the same code that draws the tray icon.
add_executable(korvana-render-icons "${KORVANA_RESOURCES}/icons/RenderIcons.cpp")
target_link_libraries(korvana-render-icons PRIVATE korvana_core juce::juce_recommended_warning_flags)

set(KORVANA_ICON_FOLDER "${CMAKE_BINARY_DIR}/icons/hicolor")
set(KORVANA_ICON_FILES "")
foreach(size IN LISTS KORVANA_ICON_SIZES)
    list(APPEND KORVANA_ICON_FILES "${KORVANA_ICON_FOLDER}/${size}x${size}/apps/korvana.png")
endforeach()
add_custom_command(
    OUTPUT ${KORVANA_ICON_FILES}
    COMMAND korvana-render-icons "${KORVANA_ICON_FOLDER}" ${KORVANA_ICON_SIZES}
    DEPENDS korvana-render-icons "${KORVANA_RESOURCES}/icons/korvana.svg"
    COMMENT "Rendering Korvana's icon sizes"
    VERBATIM)
add_custom_target(korvana_icons ALL DEPENDS ${KORVANA_ICON_FILES})

install(PROGRAMS "$<TARGET_FILE:Korvana>" DESTINATION "${CMAKE_INSTALL_BINDIR}" RENAME korvana)
# The help's "trying it without a controller" serves recorded motion with it.
install(TARGETS korvana-replay RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

install(FILES "${KORVANA_RESOURCES}/desktop/org.korvana.Korvana.desktop"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${KORVANA_RESOURCES}/desktop/org.korvana.Korvana.mime.xml"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/mime/packages" RENAME korvana.xml)
install(FILES "${KORVANA_RESOURCES}/desktop/org.korvana.Korvana.metainfo.xml"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${KORVANA_RESOURCES}/icons/korvana.svg"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
install(DIRECTORY "${KORVANA_ICON_FOLDER}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor")

install(DIRECTORY "${KORVANA_RESOURCES}/help" DESTINATION "${CMAKE_INSTALL_DATADIR}/korvana")
install(FILES "${KORVANA_RESOURCES}/translations/korvana_trans_ko.txt"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/korvana/translations")

# The udev rule that lets the user at the seat use /dev/uinput (uinput input on
# Wayland desktops). Installed for the user to copy to /etc/udev/rules.d, never
# activated by the installation or the program.
install(FILES "${KORVANA_RESOURCES}/udev/60-korvana-uinput.rules"
    DESTINATION "lib/udev/rules.d")

# The ready-made profiles offered by "File > New from Template...", written at
# build time by korvana-make-templates.
install(DIRECTORY "${CMAKE_BINARY_DIR}/templates/" DESTINATION "${CMAKE_INSTALL_DATADIR}/korvana/templates"
    FILES_MATCHING PATTERN "*.kvn")

# The recorded hand motion "Try Korvana Without a Controller" and `korvana --demo`
# play, with the note on its origin and licence.
set(KORVANA_DEMO_RECORDINGS "${PROJECT_SOURCE_DIR}/tests/data/recordings")
install(FILES "${KORVANA_DEMO_RECORDINGS}/grab.json" "${KORVANA_DEMO_RECORDINGS}/wave.json"
    "${KORVANA_DEMO_RECORDINGS}/hello-circles.json" "${KORVANA_DEMO_RECORDINGS}/README.md"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/korvana/demo")
