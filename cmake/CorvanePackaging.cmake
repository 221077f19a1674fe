# Where the app goes on a Linux desktop, and the Debian package that puts it there.

install(TARGETS corvane corvane-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(_desktop ${PROJECT_SOURCE_DIR}/Resources/Desktop)
set(_app_id app.corvane.Corvane)
install(FILES ${_desktop}/${_app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_desktop}/${_app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The app icon: the SVG source as the scalable icon, and PNGs rendered from it for desktops
# and panels that want fixed sizes.
set(_icon_svg ${PROJECT_SOURCE_DIR}/Resources/Art/app-icon.svg)
install(FILES ${_icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${_app_id}.svg)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(_icon_pngs)
foreach(size 16 22 24 32 48 64 128 256 512)
    set(_png ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}/${_app_id}.png)
    add_custom_command(OUTPUT ${_png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}
        COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${_png} ${_icon_svg}
        DEPENDS ${_icon_svg}
        COMMENT "Rendering the ${size} px app icon")
    install(FILES ${_png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    list(APPEND _icon_pngs ${_png})
endforeach()
add_custom_target(corvane_desktop_icons ALL DEPENDS ${_icon_pngs})

# The licences of what the app ships from others: the Inter typeface and the Phosphor icons.
install(FILES ${PROJECT_SOURCE_DIR}/Resources/Fonts/LICENSE.txt
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/corvane RENAME Inter-OFL.txt)
install(FILES ${PROJECT_SOURCE_DIR}/Resources/Icons/LICENSE
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/corvane RENAME Phosphor-LICENSE.txt)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VENDOR "The Corvane developers")
set(CPACK_PACKAGE_CONTACT "The Corvane developers <developers@corvane.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop companion for a home-security drone")
set(CPACK_PACKAGE_DESCRIPTION
    "Shows the grounds, the drone and the visitor live on a map, raises an alert when a camera spots someone unknown and launches only on the user's yes. Includes corvane-server, which plays the simulator behind the app API.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Shared libraries are found by dpkg-shlibdeps; Qt's platform plugins are loaded at run time,
# so the package that holds them is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, dbus-user-session")
set(CPACK_STRIP_FILES ON)
include(CPack)
