# Installing the desktop game: the binary, its assets, a menu entry with icons, AppStream data and
# a manual page under one prefix, and the Debian package CPack makes from the same install. The
# binary finds its assets relative to its own path (bin/../share/eggfarm), so the prefix can move.
set(EGGFARM_APP_ID com.example.eggfarm)
set(packaging ${CMAKE_SOURCE_DIR}/packaging)
set(staged ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS eggfarm RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${EGGFARM_DATA_DIR})

# The menu icon is the game's own art, rasterised by the SVG loader the game draws with. The
# helper is a build tool: it is built without the sanitizers of the build it serves.
enable_language(C)
add_executable(eggfarm_svg_png tools/art/sdl_render.c)
target_link_libraries(eggfarm_svg_png PRIVATE PkgConfig::SDL2)
set_target_properties(eggfarm_svg_png PROPERTIES COMPILE_OPTIONS "-Wall" LINK_OPTIONS "")
set(icon_svg ${CMAKE_SOURCE_DIR}/assets/art/app_icon.svg)
set(icons_dir ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
set(icon_pngs "")
foreach(size 16 24 32 48 64 128 256 512)
  set(dir ${staged}/icons/${size}x${size})
  add_custom_command(OUTPUT ${dir}/app_icon.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND eggfarm_svg_png ${size} ${dir} ${icon_svg}
    DEPENDS eggfarm_svg_png ${icon_svg} VERBATIM)
  list(APPEND icon_pngs ${dir}/app_icon.png)
  install(FILES ${dir}/app_icon.png DESTINATION ${icons_dir}/${size}x${size}/apps
          RENAME ${EGGFARM_APP_ID}.png)
endforeach()
install(FILES ${icon_svg} DESTINATION ${icons_dir}/scalable/apps RENAME ${EGGFARM_APP_ID}.svg)

# The manual page is printed by the game from the options it parses.
find_program(GZIP gzip REQUIRED)
set(run_game "")
if(EGGFARM_TSAN)
  set(run_game setarch ${CMAKE_HOST_SYSTEM_PROCESSOR} -R)  # as tools/test.sh runs it
endif()
add_custom_command(OUTPUT ${staged}/eggfarm.6.gz
  COMMAND ${run_game} $<TARGET_FILE:eggfarm> --man-page > ${staged}/eggfarm.6
  COMMAND ${GZIP} -9nf ${staged}/eggfarm.6
  DEPENDS eggfarm)
install(FILES ${staged}/eggfarm.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

configure_file(${packaging}/app.desktop.in ${staged}/${EGGFARM_APP_ID}.desktop @ONLY)
configure_file(${packaging}/app.metainfo.xml.in ${staged}/${EGGFARM_APP_ID}.metainfo.xml @ONLY)
install(FILES ${staged}/${EGGFARM_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${staged}/${EGGFARM_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# What Debian asks of every package: the copyright and a changelog, compressed.
configure_file(${packaging}/changelog.in ${staged}/changelog @ONLY)
add_custom_command(OUTPUT ${staged}/changelog.gz
  COMMAND ${GZIP} -9nkf ${staged}/changelog
  DEPENDS ${staged}/changelog)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/eggfarm)
install(FILES ${packaging}/copyright ${staged}/changelog.gz DESTINATION ${doc_dir})

add_custom_target(eggfarm_install_files ALL
  DEPENDS ${icon_pngs} ${staged}/eggfarm.6.gz ${staged}/changelog.gz)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME eggfarm)
set(CPACK_PACKAGE_VENDOR "Egg Farm Studio")
set(CPACK_PACKAGE_CONTACT "Egg Farm Studio <games@eggfarm.example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle clicker: an egg farm that reaches the moon")
file(READ ${packaging}/description.txt CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://eggfarm.example.com/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The game draws its texts in DejaVu Sans, which it opens from the system's fonts.
# libcurl is opened at run time for a cloud link, so dpkg-shlibdeps does not see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libcurl4")
include(CPack)
