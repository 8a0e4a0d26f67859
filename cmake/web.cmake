# The browser build (emscripten): the same game and engine, with the few files that talk to the
# system replaced by those in src/platform/web. The libraries come from scripts/web-deps, whose
# prefix (include/, lib/) is GLOAM_WEB_PREFIX. Produces gloam.html's companions gloam.js,
# gloam.wasm and gloam.data in the build folder, and the page from web/ beside them.
set(GLOAM_WEB_PREFIX "" CACHE PATH "Libraries built for the browser (scripts/web-deps)")
if(NOT GLOAM_WEB_PREFIX OR NOT EXISTS "${GLOAM_WEB_PREFIX}/lib/libbox2d.a")
  message(FATAL_ERROR "GLOAM_WEB_PREFIX must name the folder scripts/web-deps prints")
endif()

# The desktop's system files; each has a counterpart in src/platform/web.
set(GLOAM_DESKTOP_ONLY
  src/platform/audio/mixer_backend.cpp
  src/platform/input/sdl_input.cpp
  src/platform/render/sdl_presenter.cpp
  src/platform/render/text_font_sdl.cpp
  src/platform/core/paths.cpp
  src/platform/services/prefs_folder.cpp
  src/app/windowed.cpp
  src/app/cli.cpp
  src/app/main.cpp)

file(GLOB_RECURSE GLOAM_PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
file(GLOB_RECURSE GLOAM_GAME_SOURCES CONFIGURE_DEPENDS src/game/*.cpp)
file(GLOB_RECURSE GLOAM_APP_LIB_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
list(FILTER GLOAM_APP_LIB_SOURCES EXCLUDE REGEX "/src/app/web/")
foreach(file ${GLOAM_DESKTOP_ONLY})
  list(REMOVE_ITEM GLOAM_PLATFORM_SOURCES "${CMAKE_SOURCE_DIR}/${file}")
  list(REMOVE_ITEM GLOAM_APP_LIB_SOURCES "${CMAKE_SOURCE_DIR}/${file}")
endforeach()

# The code throws and catches (bad scene files, saves, settings), so exceptions stay on. SIMD
# lets the compiler widen the raster's loops (a fifth off a frame); browsers have it since 2021
# (Safari since 16.4).
set(GLOAM_WEB_FLAGS -fexceptions -msimd128)
add_compile_options(${GLOAM_WEB_FLAGS})
add_link_options(${GLOAM_WEB_FLAGS})
# The floating-point to_chars/from_chars the toolchain's library lacks.
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/src/platform/web/charconv_floating.h")
# Inline JavaScript names its arguments $0, $1...; fields that only the desktop's files read
# (the desktop compiler does not report these) are fine here.
list(APPEND GLOAM_WARNINGS -Wno-dollar-in-identifier-extension -Wno-unused-private-field)

add_library(gloam_web_deps INTERFACE)
target_include_directories(gloam_web_deps SYSTEM INTERFACE "${GLOAM_WEB_PREFIX}/include")
target_link_libraries(gloam_web_deps INTERFACE "${GLOAM_WEB_PREFIX}/lib/libbox2d.a" "${GLOAM_WEB_PREFIX}/lib/libcrypto.a")

add_library(gloam_platform STATIC ${GLOAM_PLATFORM_SOURCES})
target_include_directories(gloam_platform PUBLIC src)
target_compile_options(gloam_platform PRIVATE ${GLOAM_WARNINGS})
target_link_libraries(gloam_platform PUBLIC gloam_web_deps)
target_compile_definitions(gloam_platform PUBLIC GLOAM_SOURCE_ASSETS="/assets")

add_library(gloam_game STATIC ${GLOAM_GAME_SOURCES})
target_include_directories(gloam_game PUBLIC src)
target_compile_options(gloam_game PRIVATE ${GLOAM_WARNINGS})
target_link_libraries(gloam_game PUBLIC gloam_platform)

add_library(gloam_app STATIC ${GLOAM_APP_LIB_SOURCES})
target_include_directories(gloam_app PUBLIC src)
target_compile_options(gloam_app PRIVATE ${GLOAM_WARNINGS})
target_link_libraries(gloam_app PUBLIC gloam_game)

# The assets package: scenes, templates, settings, the hints' ways from beside the stage
# solutions and the font from the system package.
set(GLOAM_FONT_SRC /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(GLOAM_WEB_ASSETS "${CMAKE_BINARY_DIR}/assets")
file(GLOB_RECURSE GLOAM_ASSET_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/scenes/*" "${CMAKE_SOURCE_DIR}/assets/templates/*"
  "${CMAKE_SOURCE_DIR}/assets/settings.json")
file(GLOB GLOAM_HINT_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/e2e/solutions/*.trajectory.json")
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/assets.stamp"
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${GLOAM_WEB_ASSETS}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${GLOAM_WEB_ASSETS}/fonts"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/assets/scenes" "${GLOAM_WEB_ASSETS}/scenes"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/assets/templates" "${GLOAM_WEB_ASSETS}/templates"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/assets/settings.json" "${GLOAM_WEB_ASSETS}/settings.json"
  COMMAND ${CMAKE_COMMAND} -E copy "${GLOAM_FONT_SRC}" "${GLOAM_WEB_ASSETS}/fonts/DejaVuSans.ttf"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${GLOAM_WEB_ASSETS}/hints"
  COMMAND ${CMAKE_COMMAND} -E copy ${GLOAM_HINT_SOURCES} "${GLOAM_WEB_ASSETS}/hints"
  COMMAND ${CMAKE_COMMAND} -E touch "${CMAKE_BINARY_DIR}/assets.stamp"
  DEPENDS ${GLOAM_ASSET_FILES} ${GLOAM_HINT_SOURCES} ${GLOAM_FONT_SRC})
add_custom_target(gloam_web_assets DEPENDS "${CMAKE_BINARY_DIR}/assets.stamp")

add_executable(gloam src/app/web/web_main.cpp)
target_compile_options(gloam PRIVATE ${GLOAM_WARNINGS})
target_link_libraries(gloam PRIVATE gloam_app)
set_target_properties(gloam PROPERTIES SUFFIX ".js")
target_link_options(gloam PRIVATE
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s INITIAL_MEMORY=67108864"
  "SHELL:-s FORCE_FILESYSTEM=1"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall','UTF8ToString','addRunDependency','removeRunDependency']"
  "SHELL:-s EXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  "SHELL:-lidbfs.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  "SHELL:--preload-file ${GLOAM_WEB_ASSETS}@/assets")
set_property(TARGET gloam APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js" "${CMAKE_BINARY_DIR}/assets.stamp")
add_dependencies(gloam gloam_web_assets)

# Our own page (emscripten's generated one is not used) and its manifest. scripts/web adds the
# icons and stamps the build with its version (web/stamp.py writes version.json and sw.js).
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/index.html" "${CMAKE_BINARY_DIR}/manifest.webmanifest"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/web/index.html" "${CMAKE_BINARY_DIR}/index.html"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/web/manifest.webmanifest" "${CMAKE_BINARY_DIR}/manifest.webmanifest"
  DEPENDS "${CMAKE_SOURCE_DIR}/web/index.html" "${CMAKE_SOURCE_DIR}/web/manifest.webmanifest")
add_custom_target(gloam_page ALL DEPENDS "${CMAKE_BINARY_DIR}/index.html" "${CMAKE_BINARY_DIR}/manifest.webmanifest")
