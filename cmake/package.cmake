# The installed game, as the Debian package lays it out (scripts/package): the binary in
# games/, its assets in share/games/gloam/assets, the menu entry with the game's own icon at the
# usual sizes, the man page made from the README, and the licences. Every binary looks for the
# installed layout from where it lies, so the tree works wherever it is unpacked; failing that a
# packaged build (GLOAM_PACKAGE) looks under the prefix compiled in, never in the source tree it
# was built from, and only a packaged build has the install rules.
include(GNUInstallDirs)

set(GLOAM_INSTALL_BINDIR games CACHE STRING "Where the binary goes, under the prefix")
set(GLOAM_INSTALL_DATADIR share/games/gloam CACHE STRING "Where the game's data goes, under the prefix")
set(GLOAM_RELEASE_DATE "" CACHE STRING "The release's date for the man page (YYYY-MM-DD); empty: today")
if(NOT GLOAM_RELEASE_DATE)
  string(TIMESTAMP GLOAM_RELEASE_DATE "%Y-%m-%d" UTC)
endif()

file(RELATIVE_PATH GLOAM_ASSETS_FROM_BINARY "${CMAKE_INSTALL_PREFIX}/${GLOAM_INSTALL_BINDIR}"
  "${CMAKE_INSTALL_PREFIX}/${GLOAM_INSTALL_DATADIR}/assets")
if(GLOAM_PACKAGE)
  set(GLOAM_FALLBACK_ASSETS "${CMAKE_INSTALL_PREFIX}/${GLOAM_INSTALL_DATADIR}/assets")
else()
  set(GLOAM_FALLBACK_ASSETS "${CMAKE_SOURCE_DIR}/assets")
endif()
set_property(SOURCE src/platform/core/paths.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  GLOAM_ASSETS_FROM_BINARY="${GLOAM_ASSETS_FROM_BINARY}" GLOAM_FALLBACK_ASSETS="${GLOAM_FALLBACK_ASSETS}")
if(NOT GLOAM_PACKAGE)
  return()
endif()

file(WRITE ${CMAKE_BINARY_DIR}/version "${PROJECT_VERSION}\n")

install(TARGETS gloam RUNTIME DESTINATION ${GLOAM_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${GLOAM_INSTALL_DATADIR}/assets)

# The icon at the sizes desktops look for, drawn by the game itself once it is built.
set(GLOAM_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(GLOAM_ICONS)
foreach(size ${GLOAM_ICON_SIZES})
  set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/gloam.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND gloam --icon ${size} ${icon}
    DEPENDS gloam
    COMMENT "Drawing the ${size}x${size} icon")
  list(APPEND GLOAM_ICONS ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The man page, from the README's usage.
set(GLOAM_MAN ${CMAKE_BINARY_DIR}/gloam.6)
find_program(GLOAM_AWK NAMES awk REQUIRED)
add_custom_command(OUTPUT ${GLOAM_MAN}
  COMMAND ${GLOAM_AWK} -v version=${PROJECT_VERSION} -v date=${GLOAM_RELEASE_DATE}
    -v assets=${CMAKE_INSTALL_PREFIX}/${GLOAM_INSTALL_DATADIR}/assets
    -f ${CMAKE_SOURCE_DIR}/packaging/readme-to-man.awk ${CMAKE_SOURCE_DIR}/README.md > ${GLOAM_MAN}
  DEPENDS ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/packaging/readme-to-man.awk
  COMMENT "Making the man page from the README")
install(FILES ${GLOAM_MAN} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

add_custom_target(gloam_package_files ALL DEPENDS ${GLOAM_ICONS} ${GLOAM_MAN})

# The libraries the game loads when it first needs them, linked by a program of their own so
# that the package's dependencies can be read off it (not installed).
add_executable(gloam_loaded_libraries packaging/loaded_libraries.cpp)
target_compile_options(gloam_loaded_libraries PRIVATE ${GLOAM_WARNINGS})
target_link_libraries(gloam_loaded_libraries PRIVATE SDL2::SDL2 SDL2_mixer::SDL2_mixer SDL2_image::SDL2_image)

set(GLOAM_EXEC "${CMAKE_INSTALL_PREFIX}/${GLOAM_INSTALL_BINDIR}/gloam")
configure_file(packaging/gloam.desktop.in ${CMAKE_BINARY_DIR}/gloam.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/gloam.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The licences, in the form Debian reads: the game's own, and the font's as its package gives it.
set(GLOAM_FONT_COPYRIGHT /usr/share/doc/fonts-dejavu-core/copyright)
file(READ LICENSE GLOAM_LICENSE_TEXT)
file(READ ${GLOAM_FONT_COPYRIGHT} GLOAM_FONT_COPYRIGHT_TEXT)
# The font's stanza for its own files ("Files: *"), up to the stanza for its packaging.
string(REGEX MATCH "Files: \\*\n(.*)\nFiles: debian" GLOAM_FONT_STANZA "${GLOAM_FONT_COPYRIGHT_TEXT}")
if(NOT GLOAM_FONT_STANZA)
  message(FATAL_ERROR "${GLOAM_FONT_COPYRIGHT}: no stanza for the font's files")
endif()
set(GLOAM_FONT_STANZA "${CMAKE_MATCH_1}")
# The licence's text in the copyright file's form: each line indented, empty lines as " .".
string(REGEX REPLACE "\n+$" "" GLOAM_LICENSE_TEXT "${GLOAM_LICENSE_TEXT}")
string(REPLACE "\n" "\n " GLOAM_LICENSE_TEXT " ${GLOAM_LICENSE_TEXT}")
string(REPLACE "\n \n" "\n .\n" GLOAM_LICENSE_TEXT "${GLOAM_LICENSE_TEXT}")
string(REPLACE "\n \n" "\n .\n" GLOAM_LICENSE_TEXT "${GLOAM_LICENSE_TEXT}")
string(REGEX REPLACE "\n+$" "" GLOAM_FONT_STANZA "${GLOAM_FONT_STANZA}")
file(WRITE ${CMAKE_BINARY_DIR}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: gloam

Files: *
Copyright: 2026-2027 the gloam developers
License: MIT
${GLOAM_LICENSE_TEXT}

Files: assets/fonts/*
${GLOAM_FONT_STANZA}
")
install(FILES ${CMAKE_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
