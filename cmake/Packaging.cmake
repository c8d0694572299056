# The Debian package of the game (`cmake --build build --target package`): what
# `cmake --install` lays out, under /usr, with what a Debian package carries besides (its
# copyright, changelog and manual page) and the dependencies dpkg-shlibdeps cannot see.
if(NOT TARGET larkspan)
  return()
endif()

set(LARKSPAN_PACKAGE_MAINTAINER "Larkspan Cube developers <developers@larkspan-cube.example>"
  CACHE STRING "The Debian package's maintainer, as Name <address>")

set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(staged ${PROJECT_BINARY_DIR}/packaging)
set(docdir ${CMAKE_INSTALL_DATADIR}/doc/larkspan-cube)

# The package's revision comes from the changelog's newest entry, whose upstream part must be
# the project's version: a new version needs an entry there.
file(STRINGS ${packaging}/changelog.Debian newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^larkspan-cube \\(([^-]+)-([^)]+)\\)")
  message(FATAL_ERROR "packaging/changelog.Debian: no version in its first line: ${newest}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(WARNING "packaging/changelog.Debian starts at ${CMAKE_MATCH_1}, the project is at "
    "${PROJECT_VERSION}: add an entry for it")
endif()
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CMAKE_MATCH_2})

# Debian wants its documents compressed at the highest level, with no name or time inside.
configure_file(${packaging}/larkspan.6.in ${staged}/larkspan.6 @ONLY)
configure_file(${packaging}/changelog.Debian ${staged}/changelog.Debian COPYONLY)
add_custom_command(OUTPUT ${staged}/larkspan.6.gz ${staged}/changelog.Debian.gz
  COMMAND gzip -9nkf larkspan.6 changelog.Debian
  DEPENDS ${staged}/larkspan.6 ${staged}/changelog.Debian
  WORKING_DIRECTORY ${staged}
  COMMENT "Compressing the manual page and the changelog")
add_custom_target(larkspan_package_docs ALL
  DEPENDS ${staged}/larkspan.6.gz ${staged}/changelog.Debian.gz)

install(FILES ${packaging}/copyright ${staged}/changelog.Debian.gz DESTINATION ${docdir})
install(FILES ${staged}/larkspan.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
if(TARGET larkspan_host_program)
  file(CREATE_LINK larkspan.6.gz ${staged}/larkspan-host.6.gz SYMBOLIC)
  install(FILES ${staged}/larkspan-host.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME larkspan-cube)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# What cmake/PackageLayout.cmake needs to know of the build.
set(CPACK_LARKSPAN_BINDIR ${CMAKE_INSTALL_BINDIR})
set(CPACK_LARKSPAN_STRIP ${CMAKE_STRIP})
set(CPACK_LARKSPAN_FONT ${LARKSPAN_INSTALL_DATA}/assets/fonts/MyriadPro-Bold.otf)
set(CPACK_LARKSPAN_SYSTEM_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageLayout.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${LARKSPAN_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "puzzle game: cover the figure on the board with pieces")
set(CPACK_PACKAGE_DESCRIPTION "\
Larkspan Cube is a portrait puzzle game: cover the target figure on a
12 x 10 board with pieces of one to five cells. Drag a piece to move it, tap
it to turn it a quarter turn, and it snaps to the board when let go.

There are 300 stages in three zones of rising difficulty, with pictures,
voices and music in traditional Chinese, simplified Chinese and English.

The game starts as on the phone, through its Java host (larkspan-host, the
menu's entry), or natively (larkspan).")

# Libraries the programs link are found by dpkg-shlibdeps; what they load by name is not.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(depends
  # SDL_mixer, opened when a sound device opens; 2.6 brought Mix_LoadWAV and
  # Mix_PlayChannel as functions.
  "libsdl2-mixer-2.0-0 (>= 2.6.0)"
  # Labels in the players' languages are drawn in a system font, found through fontconfig,
  # that has their characters; the font of the game's own pictures first.
  "fonts-wqy-microhei | fonts-noto-cjk | fonts-wqy-zenhei"
  # The game's own font, when the package points to Debian's copy of it.
  "fonts-dejavu-core")
if(TARGET larkspan_host_program)
  # The host is built for Java 17 and uses no desktop module.
  list(APPEND depends "default-jre-headless (>= 2:1.17) | java17-runtime-headless")
endif()
list(JOIN depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# Its system-wide font cache saves a start the scan of the fonts (about 13 ms with the fonts
# above) when the player's own cache cannot be written. Without the colour emoji font, emoji
# the label's font lacks show as its empty boxes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fontconfig, fonts-noto-color-emoji")

include(CPack)
