# SPDX-License-Identifier: GPL-3.0-or-later
# Installing the game the way Linux games are: the program in bin/, its data
# and packs in share/tavrick/, the desktop entry, the metainfo, the icons,
# the manual page and the guides; and a Debian package of all that (cpack).
#
# The installed program finds its data from its own path, bin/../share/tavrick,
# so an install works wherever its tree ends up (a DESTDIR staging tree, a
# prefix under $HOME, an unpacked archive). TAVRICK_DATA_DIR overrides it.
include(GNUInstallDirs)
# Installing and packaging take the program as built (build the target
# tavrick first) instead of building every test and tool on the way.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(TAVRICK_APP_ID example.tavrick.Tavrick)
set(TAVRICK_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/tavrick)

# The path from the program's directory to its data, built into the program.
file(RELATIVE_PATH TAVRICK_DATA_RELPATH
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/tavrick)
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/platform/paths.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS TAVRICK_DATA_RELPATH="${TAVRICK_DATA_RELPATH}")

install(TARGETS tavrick RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data ${CMAKE_SOURCE_DIR}/packs
  DESTINATION ${TAVRICK_INSTALL_DATADIR}
  # Level pictures the image export writes beside a pack's levels are the
  # pack maker's, not the game's.
  PATTERN "*.tga" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/dist/${TAVRICK_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/${TAVRICK_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/dist/icons/hicolor
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_SOURCE_DIR}/dist/tavrick.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The README's pictures and the pack maker's guide keep their places beside it.
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs DESTINATION ${CMAKE_INSTALL_DOCDIR})

# cpack -G DEB: a package for Debian 12 and later. Its dependencies come from
# the libraries the program links (dpkg-shlibdeps): the SDL 1.2 runtime of
# sdl12-compat, SDL_image, SDL_mixer, libpng and the C++ runtime.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavrick)
set(CPACK_PACKAGE_VENDOR "Team Tavrick")
set(CPACK_PACKAGE_CONTACT "Team Tavrick <team@tavrick.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "falling-brick puzzle game")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Slide falling bricks so that twins meet and vanish. Bricks fall, ride on\n\
moving platforms, are pushed along by one-way belts, stick to glue and jump\n\
through teleports; clear every brick of a level before the time runs out.\n\
Level packs are played as campaigns with three lives, and a level editor\n\
makes levels of your own.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.tavrick.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps names SDL 1.2 by its classic package, which apt would pick
# on a fresh system; the game wants sdl12-compat's (its window scaling comes
# from there), whose shim provides the classic name.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl1.2-compat-shim (>= 1.2.60)")
set(CPACK_STRIP_FILES ON)
include(CPack)

# Tests of the install: a prefix and a DESTDIR tree, the installed game run
# from elsewhere with its own $HOME, the validators of the desktop files, and
# the Debian package (not of a sanitizer build, whose program no one ships).
add_test(NAME install_prefix_destdir_and_xdg_run
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/installed_game.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
set_tests_properties(install_prefix_destdir_and_xdg_run PROPERTIES
  ENVIRONMENT "CMAKE_COMMAND=${CMAKE_COMMAND}" TIMEOUT 300)
add_test(NAME desktop_entry_is_valid
  COMMAND desktop-file-validate ${CMAKE_SOURCE_DIR}/dist/${TAVRICK_APP_ID}.desktop)
add_test(NAME metainfo_is_valid
  COMMAND appstreamcli validate --no-net ${CMAKE_SOURCE_DIR}/dist/${TAVRICK_APP_ID}.metainfo.xml)
if(NOT TAVRICK_SANITIZE)
  add_test(NAME debian_package_lists_its_dependencies
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/debian_package.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(debian_package_lists_its_dependencies PROPERTIES
    ENVIRONMENT "CPACK_COMMAND=${CMAKE_CPACK_COMMAND}" TIMEOUT 300)
endif()
# The script that makes the README's and the metainfo's screenshots keeps
# working (into a scratch directory; the committed pictures are left alone).
add_test(NAME screenshot_script_makes_the_pictures
  COMMAND bash -c "out=$(mktemp -d) && trap 'rm -rf \"$out\"' EXIT && \"$0\" \"$1\" \"$out\" && for f in title level-choice playing editor; do test -s \"$out/$f.png\" || { echo \"missing $f.png\"; exit 1; }; done"
    ${CMAKE_SOURCE_DIR}/scripts/screenshots.sh $<TARGET_FILE:tavrick>)
