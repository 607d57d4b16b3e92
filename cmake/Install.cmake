# SPDX-License-Identifier: GPL-3.0-or-later
# Installing the game the way Linux games are: the program in bin/, its data
# and packs in share/tavrick/, the desktop entry, the metainfo, the icons,
# the manual pages, the guides and the licences. The Debian packages (debian/)
# are built from this with the places a distribution gives games:
# -DCMAKE_INSTALL_BINDIR=games -DTAVRICK_INSTALL_DATADIR=share/games/tavrick.
#
# The installed program finds its data from its own path (by default
# bin/../share/tavrick), so an install works wherever its tree ends up (a
# DESTDIR staging tree, a prefix under $HOME, an unpacked archive).
# TAVRICK_DATA_DIR overrides it.
include(GNUInstallDirs)
# Installing and packaging take the program as built (build the target
# tavrick first) instead of building every test and tool on the way.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(TAVRICK_APP_ID example.tavrick.Tavrick)
set(TAVRICK_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/tavrick CACHE STRING
  "Where the game's data and packs go, below the prefix")

# The path from the program's directory to its data, built into the program.
file(RELATIVE_PATH TAVRICK_DATA_RELPATH
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${TAVRICK_INSTALL_DATADIR})
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/platform/paths.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS TAVRICK_DATA_RELPATH="${TAVRICK_DATA_RELPATH}")

install(TARGETS tavrick RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The level checker and solver goes beside the game under a name of the game's.
install(PROGRAMS $<TARGET_FILE:levelsolve> DESTINATION ${CMAKE_INSTALL_BINDIR}
  RENAME tavrick-levelsolve)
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
install(FILES ${CMAKE_SOURCE_DIR}/dist/tavrick.6 ${CMAKE_SOURCE_DIR}/dist/tavrick-levelsolve.6
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The README's pictures and the pack maker's guide keep their places beside it.
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/NEWS.md ${CMAKE_SOURCE_DIR}/LICENSE
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/LICENSES DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs DESTINATION ${CMAKE_INSTALL_DOCDIR})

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
  COMMAND appstreamcli validate --no-net --pedantic ${CMAKE_SOURCE_DIR}/dist/${TAVRICK_APP_ID}.metainfo.xml)
# The manual page describes exactly the options --help lists, within 80
# columns.
add_test(NAME manual_page_matches_the_options
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/manpage.sh $<TARGET_FILE:tavrick> ${CMAKE_SOURCE_DIR})
# One version everywhere: the program, the Debian changelog, the metainfo's
# newest release, the manual pages and NEWS.md all say project()'s.
add_test(NAME version_is_the_same_everywhere
  COMMAND bash -c "v=$0; src=$1; ok=1; \
\"$2\" --version | grep -qx \"Tavrick $v\" || { echo 'tavrick --version'; ok=0; }; \
head -n 1 \"$src/debian/changelog\" | grep -q \"^tavrick ($v)\" || { echo debian/changelog; ok=0; }; \
grep -m 1 '<release ' \"$src/dist/${TAVRICK_APP_ID}.metainfo.xml\" | grep -q \"version=\\\"$v\\\"\" || { echo metainfo; ok=0; }; \
for m in tavrick.6 tavrick-levelsolve.6; do grep -q \"\\\"Tavrick $v\\\"\" \"$src/dist/$m\" || { echo $m; ok=0; }; done; \
grep -q \"^## $v \" \"$src/NEWS.md\" || { echo NEWS.md; ok=0; }; \
test $ok = 1"
    ${PROJECT_VERSION} ${CMAKE_SOURCE_DIR} $<TARGET_FILE:tavrick>)
# The Debian source package: built with dpkg-buildpackage from a copy of the
# tree, checked by lintian, unpacked into a scratch root and started from
# there. It builds the game once more (through ccache when there is one), so
# it runs once per ./test.sh, not under the sanitizers. The ceiling only
# catches a hang: beside a CPU hog and other builds the package took over
# 20 minutes, so it is well above that.
if(NOT TAVRICK_SANITIZE)
  add_test(NAME debian_source_package
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/debian_package.sh ${CMAKE_SOURCE_DIR})
  set_tests_properties(debian_source_package PROPERTIES
    LABELS "once;slow" TIMEOUT 3000)
endif()
# The script that makes the README's and the metainfo's screenshots keeps
# working (into a scratch directory; the committed pictures are left alone).
add_test(NAME screenshot_script_makes_the_pictures
  COMMAND bash -c "out=$(mktemp -d) && trap 'rm -rf \"$out\"' EXIT && \"$0\" \"$1\" \"$out\" && for f in title level-choice playing editor; do test -s \"$out/$f.png\" || { echo \"missing $f.png\"; exit 1; }; test \"$(identify -format %wx%h \"$out/960x720/$f.png\")\" = 960x720 || { echo \"$f.png is not 960x720\"; exit 1; }; done"
    ${CMAKE_SOURCE_DIR}/scripts/screenshots.sh $<TARGET_FILE:tavrick>)
# test.sh's stages, with stub tools in a scratch copy: a failing stage never
# hides the others. The same in every build, so run once.
add_test(NAME test_sh_runs_every_stage
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scripts/test_sh_stages.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(test_sh_runs_every_stage PROPERTIES LABELS once TIMEOUT 120)
