# The C libraries of the WebAssembly build, made once by scripts/web-deps from Debian's
# source packages, as the imported targets the native build gets from find_package.
execute_process(
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/web-deps --print-prefix
  OUTPUT_VARIABLE LARKSPAN_WEB_PREFIX OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE web_deps_result)
if(NOT web_deps_result EQUAL 0)
  message(FATAL_ERROR "scripts/web-deps failed: the web build's libraries are missing")
endif()
message(STATUS "Web libraries: ${LARKSPAN_WEB_PREFIX}")

function(larkspan_web_library target)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;LINK" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(lib ${ARG_LIBS})
    list(APPEND files ${LARKSPAN_WEB_PREFIX}/lib/${lib})
  endforeach()
  set(includes ${LARKSPAN_WEB_PREFIX}/include)
  foreach(dir ${ARG_INCLUDES})
    list(APPEND includes ${LARKSPAN_WEB_PREFIX}/include/${dir})
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_LINK_LIBRARIES "${files};${ARG_LINK}")
endfunction()

larkspan_web_library(SQLite::SQLite3 LIBS libsqlite3.a)
# One thread on the web: the game runs on the page's main thread.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
larkspan_web_library(ZLIB::ZLIB LIBS libz.a)
larkspan_web_library(PNG::PNG LIBS libpng.a LINK ZLIB::ZLIB)
larkspan_web_library(Freetype::Freetype LIBS libfreetype.a INCLUDES freetype2 LINK ZLIB::ZLIB)
# SDL first in the include path: Emscripten's own SDL 1 headers sit in its system root.
larkspan_web_library(PkgConfig::SDL2 LIBS libSDL2_ttf.a libSDL2.a INCLUDES SDL2
  LINK Freetype::Freetype)
larkspan_web_library(PkgConfig::SDL2_MIXER LIBS libSDL2_mixer.a INCLUDES SDL2
  LINK PkgConfig::SDL2)
